/*
 * Stores a pair of on/off options per application name in the current world and answers them
 * through KOVIL3dSettings. SetMaintainStraight writes the pair into the world's Options, and the
 * component looks it up again on each query under the type name its object gives from IsA, so a
 * later change is seen by components that already exist. The maker is registered during static
 * initialisation for the three application types listed there.
 */
#include "tev/LayoutSettings.h"

#include <map>
#include <string>
#include <utility>

#include "KOVDictionary.h"
#include "KOVIL3dSettings.h"
#include "KOVObject.h"
#include "control/Faults.h"
#include "control/World.h"

namespace KOVStandIn {

namespace {

struct Options {
  std::map<std::string, std::pair<bool, bool>> byApplication;  // general, flexible
};

// The settings of the application named by the component's late type.
class SettingsComponent : public KOVImplements<KOVIL3dSettings> {
 public:
  long GetMaintainStraightOption(unsigned char& on) override {
    KOVStandIn::StandInCall standInCall("KOVIL3dSettings::GetMaintainStraightOption");
    if (standInCall.Fails())
      return E_FAIL;
    on = Read().first ? 1 : 0;
    return S_OK;
  }
  long GetFlexibleMaintainStraightOption(unsigned char& on) override {
    KOVStandIn::StandInCall standInCall("KOVIL3dSettings::GetFlexibleMaintainStraightOption");
    if (standInCall.Fails())
      return E_FAIL;
    on = Read().second ? 1 : 0;
    return S_OK;
  }

 private:
  // Both options read as off when the world holds no Options or the map has no entry for the type.
  // The lookup uses find, not operator[], so a query never adds an entry.
  std::pair<bool, bool> Read() {
    const Options* options = CurrentWorld().Existing<Options>();
    if (!options)
      return {false, false};
    auto it = options->byApplication.find(GetImpl()->IsA());
    return it == options->byApplication.end() ? std::pair<bool, bool>{false, false} : it->second;
  }
};

KOVBaseUnknown* MakeSettings() {
  return static_cast<KOVIL3dSettings*>(new SettingsComponent);
}

// The lambda runs for its side effect, filling the dictionary; the constant only gives it a place
// to run, hence maybe_unused.
[[maybe_unused]] const bool registered = [] {
  for (const char* application : {"KOVPiping", "KOVHVAC", "KOVRaceway"})
    KOVFillDictionary(application, IID_KOVIL3dSettings, MakeSettings);
  return true;
}();

}  // namespace

void SetMaintainStraight(const std::string& application, bool general, bool flexible) {
  CurrentWorld().Get<Options>().byApplication[application] = {general, flexible};
}

}  // namespace KOVStandIn
