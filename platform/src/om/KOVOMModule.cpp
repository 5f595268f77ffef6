#include "KOVOMModule.h"

#include <cstring>
#include <vector>

namespace {
// Never destroyed, like the records it holds: they stay reachable until the process ends.
std::vector<KOVOMModule*>& Modules() {
  static auto* modules = new std::vector<KOVOMModule*>;
  return *modules;
}
}  // namespace

KOVOMModule::KOVOMModule(const KOVOMModuleInfo& info) : _info(info) {
  Modules().push_back(this);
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
    if (module->_registered)
      continue;
    module->_registered = 1;
    for (auto entry = module->_info.first; entry && entry < module->_info.last; ++entry)
      if (*entry)
        (*entry)();
  }
}
