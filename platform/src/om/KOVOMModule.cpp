#include "KOVOMModule.h"

#include <cstring>
#include <set>
#include <vector>

#include "control/World.h"

namespace {
// The records are the loader's: one per loaded module, for the whole process. Never
// destroyed, like the records themselves: they stay reachable until the process ends.
std::vector<KOVOMModule*>& Modules() {
  static auto* modules = new std::vector<KOVOMModule*>;
  return *modules;
}

// The modules whose registration functions have run in a world: their dictionary entries are
// that world's, so each fresh Model runs them again the first time it consults its dictionary.
struct Registered {
  std::set<const KOVOMModule*> modules;
};

bool RegisteredIn(const KOVStandIn::World& world, const KOVOMModule* module) {
  const Registered* registered = world.Existing<Registered>();
  return registered && registered->modules.count(module);
}
}  // namespace

KOVOMModule::KOVOMModule(const KOVOMModuleInfo& info) : _info(info) {
  Modules().push_back(this);
  KOVStandIn::WorldsChanged();  // its registrations are still to run
}

int KOVOMModule::IsRegistered() const {
  // What the default world holds every world sees.
  return RegisteredIn(KOVStandIn::CurrentWorld(), this) ||
                 RegisteredIn(KOVStandIn::DefaultWorld(), this)
             ? 1
             : 0;
}

int KOVOMModule::GetRegistrationCount() const {
  int count = 0;
  for (auto entry = _info.first; entry && entry < _info.last; ++entry)
    if (*entry)
      ++count;
  return count;
}

KOVOMModule* KOVOMModule::Find(const char* name) {
  if (!name)
    return nullptr;
  for (KOVOMModule* module : Modules())
    if (module->_info.name && std::strcmp(module->_info.name, name) == 0)
      return module;
  return nullptr;
}

void KOVOMModule::RegisterPending() {
  // A registration function may itself consult the dictionary: mark first, then run.
  for (std::size_t i = 0; i < Modules().size(); ++i) {
    KOVOMModule* module = Modules()[i];
    if (module->IsRegistered())
      continue;
    KOVStandIn::CurrentWorld().Get<Registered>().modules.insert(module);
    for (auto entry = module->_info.first; entry && entry < module->_info.last; ++entry)
      if (*entry)
        (*entry)();
  }
}
