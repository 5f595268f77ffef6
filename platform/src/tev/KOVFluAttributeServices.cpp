/*
 * Reduces a size written as several dimensions joined by a capital X to the dimension with the
 * largest number. The text is cut at each X, the parts are trimmed, and the first number in each
 * decides; "100 X 250" becomes "250".
 */
#include "KOVFluAttributeServices.h"

#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

#include "control/Faults.h"

namespace {

// Strips spaces only, not tabs. A blank text gives an empty one, which holds no number and so can
// never be chosen.
std::string Trim(const std::string& text) {
  const auto begin = text.find_first_not_of(' ');
  if (begin == std::string::npos)
    return std::string();
  return text.substr(begin, text.find_last_not_of(' ') - begin + 1);
}

// The first number written in the size, if any.
bool NumberOf(const std::string& size, double& number) {
  // Leading text and signs are skipped, so "DN80" gives 80.
  for (std::size_t i = 0; i < size.size(); ++i)
    if (std::isdigit(static_cast<unsigned char>(size[i]))) {
      number = std::strtod(size.c_str() + i, nullptr);
      return true;
    }
  return false;
}

}  // namespace

long KOVFluAttributeServices::GetLargerSizeClassificationAttribute(KOVBaseUnknown* object,
                                                                   KOVUnicodeString& size,
                                                                   const KOVUnicodeString*) {
  KOVStandIn::StandInCall standInCall(
      "KOVFluAttributeServices::GetLargerSizeClassificationAttribute");
  if (standInCall.Fails())
    return E_FAIL;
  if (!object)
    return E_INVALIDARG;
  const std::string text = size.ToUtf8();
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t found; (found = text.find('X', start)) != std::string::npos; start = found + 1)
    parts.push_back(Trim(text.substr(start, found - start)));
  // The rest after the last X, or the whole text when there is none, so parts is never empty.
  parts.push_back(Trim(text.substr(start)));

  const std::string* larger = nullptr;
  double largest = 0.0;
  for (const std::string& part : parts) {
    double number = 0.0;
    // The first numbered part is taken whatever its value, even 0. The strict comparison keeps the
    // earlier part on a tie.
    if (NumberOf(part, number) && (!larger || number > largest)) {
      larger = &part;
      largest = number;
    }
  }
  if (!larger)
    return E_FAIL;
  // A size of one part is left exactly as given, blanks included.
  if (parts.size() > 1)
    size = KOVUnicodeString(*larger);
  return S_OK;
}
