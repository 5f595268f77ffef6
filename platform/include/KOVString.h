/*
 * Wraps one std::string by value, so copies are independent, and the comparison operators work on
 * its exact bytes, case included.
 */
#pragma once
// The platform's byte text, for catalogue names, keys and feature-flag names.
#include <string>

#include "KOVPlatformExport.h"

class KOV_PLATFORM_API KOVString {
 public:
  KOVString() = default;
  // A null pointer becomes empty text, so IsNull answers 1 for both null and "".
  KOVString(const char* text) : _text(text ? text : "") {}
  KOVString(std::string text) : _text(std::move(text)) {}

  // 2 identical, 1 equal ignoring case, 0 different (as KOVUnicodeString::Compare).
  int Compare(const KOVString& other) const;
  int GetLengthInByte() const { return static_cast<int>(_text.size()); }
  int IsNull() const { return _text.empty() ? 1 : 0; }
  // The pointer belongs to this object; Append or destruction can invalidate it.
  const char* CastToCharPtr() const { return _text.c_str(); }
  const std::string& str() const { return _text; }

  KOVString& Append(const KOVString& other) {
    _text += other._text;
    return *this;
  }
  // The left operand is taken by value, so Append changes only the copy.
  friend KOVString operator+(KOVString a, const KOVString& b) { return a.Append(b); }
  friend bool operator==(const KOVString& a, const KOVString& b) { return a._text == b._text; }
  friend bool operator!=(const KOVString& a, const KOVString& b) { return a._text != b._text; }
  // Byte order puts "B" (66) before "a" (97).
  friend bool operator<(const KOVString& a, const KOVString& b) { return a._text < b._text; }

 private:
  std::string _text;
};
