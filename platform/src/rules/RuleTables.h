#pragma once
// The design-rule tables of the stand-in's specifications. A table registers itself under its
// application, specification type, specification name and role while it lives; the model that
// holds it decides how long that is.
#include <string>
#include <vector>

#include "KOVBaseUnknown.h"
#include "KOVITevPRMTable.h"

namespace KOVStandIn {

struct RuleTableKey {
  std::string application;
  std::string specificationType;
  std::string specification;
  std::string role;
  friend auto operator<=>(const RuleTableKey&, const RuleTableKey&) = default;
};

// A new table (one reference) of the columns and rows of cell texts, an empty text being no
// cell; it answers KOVITevConnectionTechnoTable when told. It replaces, in the lookup, a table
// of the same key.
KOV_PLATFORM_API KOVBaseUnknown* MakeRuleTable(const RuleTableKey& key,
                                               const std::vector<std::string>& columns,
                                               const std::vector<std::vector<std::string>>& rows,
                                               bool connectionTechno);
// The live table of the key (one reference), or null.
KOVITevPRMTable* FindRuleTable(const RuleTableKey& key);

}  // namespace KOVStandIn
