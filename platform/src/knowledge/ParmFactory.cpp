// The knowledge parameter factory of a part: every part container answers it, as a feature
// container of the host does.
#include "KOVDictionary.h"
#include "KOVIVrqParmFactory.h"
#include "control/Faults.h"
#include "knowledge/Parameter.h"

namespace KOVStandIn {
namespace {

class ParmFactory : public KOVImplements<KOVIVrqParmFactory> {
  KOV_DECLARE_CLASS(ParmFactory, KOVBaseUnknown)

 public:
  long CreateLength(const KOVUnicodeString& name, double value, KOVIVrqParm*& parameter) override {
    parameter = nullptr;
    KOVStandIn::StandInCall standInCall("KOVIVrqParmFactory::CreateLength");
    if (standInCall.Fails())
      return E_FAIL;
    if (name.IsNull())
      return E_INVALIDARG;
    auto* made = new Parameter(name, KOVUnicodeString("LENGTH"));
    made->Valuate(value);
    parameter = made;
    return standInCall.Done(S_OK, parameter);
  }
};

[[maybe_unused]] const bool registered = [] {
  KOVFillDictionary("PartContainer", IID_KOVIVrqParmFactory, []() -> KOVBaseUnknown* {
    return static_cast<KOVIVrqParmFactory*>(new ParmFactory);
  });
  return true;
}();

}  // namespace
}  // namespace KOVStandIn
