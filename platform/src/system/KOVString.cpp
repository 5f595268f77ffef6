/*
 * Compares two texts in three grades: 2 when identical, 1 when only letter case differs, 0
 * otherwise.
 */
#include "KOVString.h"

#include <cctype>

int KOVString::Compare(const KOVString& other) const {
  if (_text == other._text)
    return 2;
  if (_text.size() != other._text.size())
    return 0;
  for (std::size_t i = 0; i < _text.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(_text[i])) !=
        std::tolower(static_cast<unsigned char>(other._text[i])))
      return 0;
  return 1;
}
