/*
 * Keeps text as 32-bit code points, so that indexes, lengths and searches count code points rather
 * than bytes. UTF-8 is decoded on the way in by FromUtf8 and encoded on the way out by AppendUtf8.
 * Conversions from and to numbers pass through UTF-8 and the C library, once IsNumberFormat has
 * accepted the caller's format. A number conversion that fails answers 0 and leaves its target as
 * it was.
 */
#include "KOVUnicodeString.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwctype>
#include <string>

#include "KOVCollection.h"

namespace {
// A malformed sequence yields one 0xFFFD for its first byte and decoding resumes at the very next
// byte, so a bad lead byte does not swallow good text after it.
std::u32string FromUtf8(const std::string& text) {
  std::u32string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // This value stays for a byte that cannot start a sequence; with extra at 0 it is stored and
    // one byte is consumed.
    char32_t code = 0xFFFD;
    std::size_t extra = 0;
    if (c < 0x80) {
      code = c;
    } else if ((c & 0xE0) == 0xC0) {
      code = c & 0x1F, extra = 1;
    } else if ((c & 0xF0) == 0xE0) {
      code = c & 0x0F, extra = 2;
    } else if ((c & 0xF8) == 0xF0) {
      code = c & 0x07, extra = 3;
    }
    // A sequence cut off by the end of the text is caught here, because the loop below reads
    // text[i + k] without a bounds test.
    if (extra && i + extra >= text.size()) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    bool valid = true;
    for (std::size_t k = 1; k <= extra; ++k) {
      const unsigned char next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) {
        valid = false;
        break;
      }
      // Each continuation byte adds six bits: E2 82 AC starts as 2, becomes 0x82, then 0x20AC.
      code = (code << 6) | (next & 0x3F);
    }
    if (!valid) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    out.push_back(code);
    i += extra + 1;
  }
  return out;
}

// The size of the code picks one to four bytes: 0xE9 takes two, C3 (0xC0 | 3) and A9 (0x80 |
// 0x29).
void AppendUtf8(std::string& out, char32_t code) {
  if (code < 0x80) {
    out.push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (code >> 6)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else if (code < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (code >> 12)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (code >> 18)));
    out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
}

// The mapping is one code point to one and follows the C locale in force, so the length of a text
// does not change with its case.
char32_t Lower(char32_t c) {
  return static_cast<char32_t>(std::towlower(static_cast<wint_t>(c)));
}
char32_t Upper(char32_t c) {
  return static_cast<char32_t>(std::towupper(static_cast<wint_t>(c)));
}
// A number format is used only when it holds exactly one conversion of the expected kind, so
// that a format can never make the scan or the print touch anything but the one number.
bool IsNumberFormat(const char* format, const char* conversions, bool needsLong) {
  if (!format)
    return false;
  int count = 0;
  for (const char* c = format; *c; ++c) {
    if (*c != '%')
      continue;
    if (c[1] == '%') {
      ++c;
      continue;
    }
    ++count;
    const char* spec = c + 1;
    // The test for the end comes first because strchr also finds the terminating zero; the same
    // holds for the conversion test below.
    while (*spec && std::strchr("0123456789.+- #", *spec))
      ++spec;
    const bool isLong = *spec == 'l';
    if (isLong)
      ++spec;
    // A star or a second l is not among the conversions, so "%*d" and "%lld" are refused here.
    if (!*spec || !std::strchr(conversions, *spec) || isLong != needsLong)
      return false;
    // The scan goes on after this conversion, so that a second one, as in "%d %d", raises the
    // count to 2 and is refused.
    c = spec;
  }
  return count == 1;
}

// Reads the integer of a format IsNumberFormat accepted for "dixo": the text before the
// conversion is matched by the format itself, the number by strtol, so that a number out of
// range is no number rather than a wrapped one. A signed conversion (d, i) takes int's range;
// an unsigned one (o, x) takes unsigned's, wrapped to int as the C library does.
bool ReadInteger(const std::string& text, const char* format, long& read) {
  const char* conversion = format;
  // Steps over plain characters and "%%" pairs. The loop has no test for the end, so the format
  // must have passed IsNumberFormat first.
  while (!(conversion[0] == '%' && conversion[1] != '%'))
    conversion += conversion[0] == '%' ? 2 : 1;
  int width = 0;
  const char* spec = conversion + 1;
  for (; *spec && std::strchr("0123456789.+- #", *spec); ++spec)
    if (*spec >= '0' && *spec <= '9')
      width = width * 10 + (*spec - '0');
  // For "L=%d" this gives "L=%n": at receives the number of characters matched, or stays -1 when
  // the text does not begin with the prefix.
  const std::string lead = std::string(format, conversion) + "%n";
  int at = -1;
  std::sscanf(text.c_str(), lead.c_str(), &at);
  if (at < 0)
    return false;
  std::size_t start = static_cast<std::size_t>(at);
  // Leading blanks are dropped before the width is applied, as scanf does not count them in the
  // width.
  while (start < text.size() && std::isspace(static_cast<unsigned char>(text[start])))
    ++start;
  std::string digits = text.substr(start);
  // With "%3d" the text 12345 is cut to 123.
  if (width > 0 && digits.size() > static_cast<std::size_t>(width))
    digits.resize(static_cast<std::size_t>(width));
  // Base 0 lets the prefix decide for i: 0x1F reads as 31 and 017 as 15.
  const int base = *spec == 'd' ? 10 : *spec == 'i' ? 0 : *spec == 'x' ? 16 : 8;
  if (digits.empty() || std::isspace(static_cast<unsigned char>(digits[0])))
    return false;
  // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would reject
  // a good number.
  errno = 0;
  char* end = nullptr;
  const long long number = std::strtoll(digits.c_str(), &end, base);
  if (end == digits.c_str() || errno == ERANGE)
    return false;
  const bool isSigned = *spec == 'd' || *spec == 'i';
  // Negative input is allowed for o and x too, because the C library negates it within unsigned.
  const long long lowest = isSigned ? INT_MIN : -static_cast<long long>(UINT_MAX);
  const long long highest = isSigned ? INT_MAX : static_cast<long long>(UINT_MAX);
  if (number < lowest || number > highest)
    return false;
  // FFFFFFFF read with "%x" is 4294967295 and ends as -1, while 3000000000 read with "%d" has
  // already been refused.
  read = isSigned ? static_cast<long>(number)
                  : static_cast<long>(static_cast<int>(static_cast<unsigned>(number)));
  return true;
}

bool IsBlank(char32_t c) {
  return c == U' ' || c == U'\t' || c == U'\n' || c == U'\r';
}
}  // namespace

// A null pointer gives an empty text.
KOVUnicodeString::KOVUnicodeString(const char* utf8) : _text(FromUtf8(utf8 ? utf8 : "")) {}
KOVUnicodeString::KOVUnicodeString(const std::string& utf8) : _text(FromUtf8(utf8)) {}
KOVUnicodeString::KOVUnicodeString(KOVUnicodeChar c) : _text(1, c.GetCode()) {}

// Answers 2 for identical texts, 1 when they differ in case alone and 0 otherwise: Pipe against
// PIPE is 1. Both kinds of match are nonzero, so a caller that needs the exact one must test for
// 2.
int KOVUnicodeString::Compare(const KOVUnicodeString& other) const {
  if (_text == other._text)
    return 2;
  if (_text.size() != other._text.size())
    return 0;
  for (std::size_t i = 0; i < _text.size(); ++i)
    if (Lower(_text[i]) != Lower(other._text[i]))
      return 0;
  return 1;
}

// Orders by code point with case counted, so Z (0x5A) sorts before a (0x61).
int KOVUnicodeString::SortCompare(const KOVUnicodeString& other) const {
  const int order = _text.compare(other._text);
  return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

KOVUnicodeChar KOVUnicodeString::operator[](int index) const {
  if (index < 0 || index >= GetLengthInChar())
    KOVRaiseIndexOutOfRange(index, GetLengthInChar());
  return KOVUnicodeChar(_text[static_cast<std::size_t>(index)]);
}

// A length past the end is clipped: from pipe, start 2 and length 10 give pe. A start outside the
// text or a length below 1 gives an empty result.
KOVUnicodeString KOVUnicodeString::SubString(int start, int length) const {
  KOVUnicodeString result;
  if (start < 0 || length <= 0 || start >= GetLengthInChar())
    return result;
  result._text = _text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(length));
  return result;
}

// Answers the index of the match or -1; an empty sub is not found. Forward, a negative start means
// the beginning. Backward, it means the end, and otherwise the match may begin at start or before
// it.
int KOVUnicodeString::SearchSubString(const KOVUnicodeString& sub, int start, int forward) const {
  if (sub._text.empty())
    return -1;
  std::size_t found;
  if (forward) {
    if (start < 0)
      start = 0;
    found = _text.find(sub._text, static_cast<std::size_t>(start));
  } else {
    found =
        _text.rfind(sub._text, start < 0 ? std::u32string::npos : static_cast<std::size_t>(start));
  }
  return found == std::u32string::npos ? -1 : static_cast<int>(found);
}

int KOVUnicodeString::ReplaceAll(const KOVUnicodeString& what, const KOVUnicodeString& with) {
  if (what._text.empty())
    return 0;
  int count = 0;
  // The search resumes behind the inserted text, so a replacement that contains the sought text is
  // not replaced again: a to aa turns aba into aabaa with a count of 2.
  for (std::size_t at = _text.find(what._text); at != std::u32string::npos;
       at = _text.find(what._text, at + with._text.size())) {
    _text.replace(at, what._text.size(), with._text);
    ++count;
  }
  return count;
}

KOVUnicodeString& KOVUnicodeString::ToUpper() {
  for (char32_t& c : _text)
    c = Upper(c);
  return *this;
}

KOVUnicodeString& KOVUnicodeString::ToLower() {
  for (char32_t& c : _text)
    c = Lower(c);
  return *this;
}

KOVUnicodeString& KOVUnicodeString::Strip() {
  std::size_t begin = 0, end = _text.size();
  while (begin < end && IsBlank(_text[begin]))
    ++begin;
  while (end > begin && IsBlank(_text[end - 1]))
    --end;
  _text = _text.substr(begin, end - begin);
  return *this;
}

KOVUnicodeString& KOVUnicodeString::Append(const KOVUnicodeString& other) {
  _text += other._text;
  return *this;
}

int KOVUnicodeString::ConvertToNum(int* value, const char* format) const {
  if (!value || !IsNumberFormat(format, "dixo", false))
    return 0;
  long read = 0;
  if (!ReadInteger(ToUtf8(), format, read))
    return 0;
  *value = static_cast<int>(read);
  return 1;
}

// The format must carry the l, since sscanf stores a double for "%lf" but a float for "%f".
int KOVUnicodeString::ConvertToNum(double* value, const char* format) const {
  if (!value || !IsNumberFormat(format, "efg", true))
    return 0;
  double read = 0.0;
  if (std::sscanf(ToUtf8().c_str(), format, &read) != 1)
    return 0;
  *value = read;
  return 1;
}

// A null format means "%d"; "%05d" turns 42 into 00042.
int KOVUnicodeString::BuildFromNum(int value, const char* format) {
  char buffer[64];
  if (!format)
    format = "%d";
  if (!IsNumberFormat(format, "dixX", false))
    return 0;
  const int n = std::snprintf(buffer, sizeof buffer, format, value);
  // snprintf answers the length the full text needs, so 64 or more means it was cut; the cut text
  // is dropped.
  if (n < 0 || n >= static_cast<int>(sizeof buffer))
    return 0;
  *this = KOVUnicodeString(buffer);
  return 1;
}

int KOVUnicodeString::BuildFromNum(unsigned int value, const char* format) {
  char buffer[64];
  if (!format)
    format = "%u";
  if (!IsNumberFormat(format, "uoxX", false))
    return 0;
  const int n = std::snprintf(buffer, sizeof buffer, format, value);
  if (n < 0 || n >= static_cast<int>(sizeof buffer))
    return 0;
  *this = KOVUnicodeString(buffer);
  return 1;
}

int KOVUnicodeString::BuildFromNum(long value, const char* format) {
  char buffer[64];
  if (!format)
    format = "%ld";
  if (!IsNumberFormat(format, "dixX", true))
    return 0;
  const int n = std::snprintf(buffer, sizeof buffer, format, value);
  if (n < 0 || n >= static_cast<int>(sizeof buffer))
    return 0;
  *this = KOVUnicodeString(buffer);
  return 1;
}

int KOVUnicodeString::BuildFromNum(double value, const char* format) {
  char buffer[64];
  if (!format)
    format = "%g";
  // For printing, the l makes no difference to a double, so both spellings are accepted.
  if (!IsNumberFormat(format, "efgEG", false) && !IsNumberFormat(format, "efgEG", true))
    return 0;
  const int n = std::snprintf(buffer, sizeof buffer, format, value);
  if (n < 0 || n >= static_cast<int>(sizeof buffer))
    return 0;
  *this = KOVUnicodeString(buffer);
  return 1;
}

// The outcome of the conversion is not passed on: a refused format gives the text as
// default-constructed.
KOVUnicodeString KOVUnicodeString::FromNum(double value, const char* format) {
  KOVUnicodeString text;
  text.BuildFromNum(value, format);
  return text;
}

std::string KOVUnicodeString::ToUtf8() const {
  std::string out;
  out.reserve(_text.size());
  for (char32_t c : _text)
    AppendUtf8(out, c);
  return out;
}

// The pointer leads into a buffer of this object, which the next call on the same object
// overwrites; copy the text to keep it longer.
const char* KOVUnicodeString::ConvertToChar() const {
  _utf8 = ToUtf8();
  return _utf8.c_str();
}
