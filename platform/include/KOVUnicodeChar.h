#pragma once
// One character of a KOVUnicodeString: a Unicode code point.
#include "KOVPlatformExport.h"

class KOV_PLATFORM_API KOVUnicodeChar {
 public:
  KOVUnicodeChar() = default;
  KOVUnicodeChar(char c) : _code(static_cast<unsigned char>(c)) {}
  explicit KOVUnicodeChar(char32_t code) : _code(code) {}

  char32_t GetCode() const { return _code; }
  // The character as an ASCII char, or '?' when it has none.
  char ConvertToChar() const { return _code < 0x80 ? static_cast<char>(_code) : '?'; }
  // 1 for the decimal digits 0 to 9.
  int IsDigit() const { return _code >= U'0' && _code <= U'9' ? 1 : 0; }

  friend bool operator==(KOVUnicodeChar a, KOVUnicodeChar b) { return a._code == b._code; }
  friend bool operator!=(KOVUnicodeChar a, KOVUnicodeChar b) { return a._code != b._code; }

 private:
  char32_t _code = 0;
};
