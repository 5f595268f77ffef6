#pragma once
// The platform's text: a sequence of Unicode characters, built from and given back as UTF-8.
// Indices are 0-based character positions.
#include <string>

#include "KOVPlatformExport.h"
#include "KOVUnicodeChar.h"

class KOV_PLATFORM_API KOVUnicodeString {
 public:
  KOVUnicodeString() = default;
  KOVUnicodeString(const char* utf8);
  KOVUnicodeString(const std::string& utf8);
  KOVUnicodeString(KOVUnicodeChar c);

  // Comparison kinds: 2 when both texts are identical; 1 when they match, that is they are
  // equal once letters are folded to lower case; 0 when they differ.
  int Compare(const KOVUnicodeString& other) const;
  // Order: negative, 0 or positive as this text sorts before, with or after the other one
  // (by code points; a prefix sorts first).
  int SortCompare(const KOVUnicodeString& other) const;
  friend bool operator==(const KOVUnicodeString& a, const KOVUnicodeString& b) {
    return a._text == b._text;
  }
  friend bool operator!=(const KOVUnicodeString& a, const KOVUnicodeString& b) {
    return a._text != b._text;
  }
  friend bool operator<(const KOVUnicodeString& a, const KOVUnicodeString& b) {
    return a._text < b._text;
  }

  int GetLengthInChar() const { return static_cast<int>(_text.size()); }
  int IsNull() const { return _text.empty() ? 1 : 0; }
  KOVUnicodeChar operator[](int index) const;

  // The characters from start, length at most; clipped to the text. Empty when start is out.
  KOVUnicodeString SubString(int start, int length) const;
  // Position of the first occurrence at or after start (forward), or of the last one that
  // begins at or before start (backward, start -1 meaning the end); -1 when there is none.
  int SearchSubString(const KOVUnicodeString& sub, int start = 0, int forward = 1) const;
  // Replaces every occurrence of what by with; gives the number of replacements.
  int ReplaceAll(const KOVUnicodeString& what, const KOVUnicodeString& with);
  KOVUnicodeString& ToUpper();
  KOVUnicodeString& ToLower();
  // Removes blanks at both ends.
  KOVUnicodeString& Strip();

  KOVUnicodeString& Append(const KOVUnicodeString& other);
  KOVUnicodeString& operator+=(const KOVUnicodeString& other) { return Append(other); }
  friend KOVUnicodeString operator+(KOVUnicodeString a, const KOVUnicodeString& b) {
    return a.Append(b);
  }

  // Reads a number with a scanf format ("%d" into an int, "%le" or "%lf" into a double) from
  // the start of the text. Gives 1 when a number was read, 0 otherwise (the value is then
  // untouched).
  int ConvertToNum(int* value, const char* format = "%d") const;
  int ConvertToNum(double* value, const char* format = "%le") const;
  // Writes a number with a printf format; gives 1 on success.
  int BuildFromNum(int value, const char* format = "%d");
  int BuildFromNum(unsigned int value, const char* format = "%u");
  int BuildFromNum(long value, const char* format = "%ld");
  int BuildFromNum(double value, const char* format = "%g");
  static KOVUnicodeString FromNum(double value, const char* format = "%g");

  // The text as UTF-8, valid until the string is next changed or destroyed.
  const char* ConvertToChar() const;
  std::string ToUtf8() const;

 private:
  std::u32string _text;
  mutable std::string _utf8;
};
