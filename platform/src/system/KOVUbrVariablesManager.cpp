/*
 * Answers feature flags and record versions from values kept in the current world. The setters
 * write through Get, while the queries read through Existing and treat a missing store like an
 * unset value.
 */
#include "KOVUbrVariablesManager.h"

#include <map>
#include <set>
#include <string>
#include <utility>

#include "control/Faults.h"
#include "control/World.h"
#include "system/Variables.h"

namespace {
// A flag is on while its domain and name pair is in the set; clearing it removes the pair.
struct Variables {
  std::set<std::pair<std::string, std::string>> active;
  std::map<std::string, int> versions;
};
}  // namespace

namespace KOVStandIn {

// Setting a flag twice or clearing an unset one changes nothing.
void SetVariable(const std::string& domain, const std::string& flag, bool active) {
  auto& variables = CurrentWorld().Get<Variables>().active;
  if (active)
    variables.emplace(domain, flag);
  else
    variables.erase({domain, flag});
}

void SetRecordVersion(const std::string& record, int version) {
  CurrentWorld().Get<Variables>().versions[record] = version;
}

}  // namespace KOVStandIn

// A failing call answers 0, as an unset flag does.
int KOVUbrVariablesManager::IsActive(const char* domain, const char* flag) {
  KOVStandIn::StandInCall standInCall("KOVUbrVariablesManager::IsActive");
  // Null names must be refused before std::string keys are built from them.
  if (standInCall.Fails() || !domain || !flag)
    return 0;
  const Variables* variables = KOVStandIn::CurrentWorld().Existing<Variables>();
  return variables && variables->active.count({domain, flag}) ? 1 : 0;
}

// A failing call answers 0, as a record never set does.
int KOVUbrVariablesManager::GetRecordYRVVersion(const char* record, int) {
  KOVStandIn::StandInCall standInCall("KOVUbrVariablesManager::GetRecordYRVVersion");
  if (standInCall.Fails() || !record)
    return 0;
  const Variables* variables = KOVStandIn::CurrentWorld().Existing<Variables>();
  if (!variables)
    return 0;
  // The lookup adds no entry for an unknown record.
  auto it = variables->versions.find(record);
  return it == variables->versions.end() ? 0 : it->second;
}
