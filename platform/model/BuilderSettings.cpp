// The builder's settings and feature flags.
#include "model/Builder.h"
#include "system/Variables.h"
#include "tev/LayoutSettings.h"

namespace KOVStandIn {

void Builder::SetVariable(const std::string& domain, const std::string& flag, bool active) {
  KOVStandIn::SetVariable(domain, flag, active);
}

void Builder::SetMaintainStraight(const std::string& application, bool general, bool flexible) {
  KOVStandIn::SetMaintainStraight(application, general, flexible);
}

}  // namespace KOVStandIn
