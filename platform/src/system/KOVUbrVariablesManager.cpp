#include "KOVUbrVariablesManager.h"

#include <set>
#include <string>
#include <utility>

#include "control/Faults.h"
#include "control/World.h"
#include "system/Variables.h"

namespace {
struct Variables {
  std::set<std::pair<std::string, std::string>> active;
};
}  // namespace

namespace KOVStandIn {

void SetVariable(const std::string& domain, const std::string& flag, bool active) {
  auto& variables = CurrentWorld().Get<Variables>().active;
  if (active)
    variables.emplace(domain, flag);
  else
    variables.erase({domain, flag});
}

}  // namespace KOVStandIn

// A failing call answers 0, as an unset flag does.
int KOVUbrVariablesManager::IsActive(const char* domain, const char* flag) {
  KOVStandIn::StandInCall standInCall("KOVUbrVariablesManager::IsActive");
  if (standInCall.Fails() || !domain || !flag)
    return 0;
  const Variables* variables = KOVStandIn::CurrentWorld().Existing<Variables>();
  return variables && variables->active.count({domain, flag}) ? 1 : 0;
}
