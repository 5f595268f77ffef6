#include "system/SharedText.h"

#include <set>

namespace KOVStandIn {
namespace {
// The texts given so far. Never destroyed: objects that outlive main may still read theirs.
const KOVUnicodeString& Kept(const KOVUnicodeString& text) {
  static auto* kept = new std::set<KOVUnicodeString>;
  return *kept->insert(text).first;
}
}  // namespace

const std::string& SharedName(const std::string& name) {
  static auto* kept = new std::set<std::string>;  // never destroyed, as the texts above
  return *kept->insert(name).first;
}

SharedText::SharedText() : _text(&Kept(KOVUnicodeString())) {}

SharedText& SharedText::operator=(const KOVUnicodeString& text) {
  _text = &Kept(text);
  return *this;
}

}  // namespace KOVStandIn
