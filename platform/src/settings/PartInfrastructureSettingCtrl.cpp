// The product editor's part-infrastructure settings controller, made by class name. Its
// keep-link option is the integer key "KeepLinkOption" of the repository "PartInfrastructure"
// (0 when the key holds none).
#include <memory>

#include "KOVDictionary.h"
#include "KOVIMmiPartInfrastructureSettingAtt.h"
#include "KOVSysSettingRepository.h"
#include "control/Faults.h"

namespace KOVStandIn {
namespace {

class PartInfrastructureSettingCtrl : public KOVImplements<KOVIMmiPartInfrastructureSettingAtt> {
  KOV_DECLARE_CLASS(PartInfrastructureSettingCtrl, KOVBaseUnknown)

 public:
  long GetKeepLinkOption(unsigned char& keepLink) override {
    KOVStandIn::StandInCall standInCall("KOVIMmiPartInfrastructureSettingAtt::GetKeepLinkOption");
    if (standInCall.Fails())
      return E_FAIL;
    keepLink = 0;
    std::unique_ptr<KOVSysSettingRepository> repository(
        KOVSysSettingRepository::GetRepository("PartInfrastructure", 0));
    int option = 0;
    if (repository && repository->ReadAttr("KeepLinkOption", &option, 1) > 0)
      keepLink = option ? 1 : 0;
    return S_OK;
  }
};

KOVBaseUnknown* MakeController() {
  return static_cast<KOVIMmiPartInfrastructureSettingAtt*>(new PartInfrastructureSettingCtrl);
}

[[maybe_unused]] const bool registered = [] {
  KOVFillDictionary("KOVMmuPartInfrastructureSettingCtrl", MakeController);
  return true;
}();

}  // namespace
}  // namespace KOVStandIn
