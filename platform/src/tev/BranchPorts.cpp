// The branch ports manager of a product: its reference's ports of kind 3.
#include "KOVITevBranchPortsMgr.h"
#include "KOVITevObject.h"
#include "control/Faults.h"
#include "product/Port.h"
#include "product/Product.h"
#include "tev/TevObjects.h"

namespace KOVStandIn {
namespace {

class BranchPortsMgr : public KOVImplements<KOVITevBranchPortsMgr> {
  KOV_DECLARE_CLASS(BranchPortsMgr, KOVBaseUnknown)

 public:
  explicit BranchPortsMgr(Product* reference) : _reference(reference) {
    static_cast<KOVIPrdObject*>(_reference)->AddRef();
  }
  long ListBranchPorts(KOVListValKOVBaseUnknown_var& ports, KOVListValKOVBaseUnknown_var&,
                       KOVListValKOVBaseUnknown_var&) override {
    KOVStandIn::StandInCall standInCall("KOVITevBranchPortsMgr::ListBranchPorts");
    if (standInCall.Fails())
      return E_FAIL;
    for (Port* port : _reference->Ports())
      if (port->Kind() == 3)
        ports.Append(KOVBaseUnknown_var(static_cast<KOVIPLMPort*>(port)));
    return S_OK;
  }

 protected:
  ~BranchPortsMgr() override { static_cast<KOVIPrdObject*>(_reference)->Release(); }

 private:
  Product* _reference;  // one reference
};

// Every product in an application gives one, a reference or an occurrence of it.
KOVBaseUnknown* MakeBranchPortsMgr(KOVBaseUnknown* object, const KOVUnicodeString&) {
  Product* reference = Product::FromInterface(object);
  if (!reference)
    if (Occurrence* occurrence = Occurrence::FromInterface(object))
      reference = occurrence->Reference();
  if (!reference)
    return nullptr;
  return static_cast<KOVITevBranchPortsMgr*>(new BranchPortsMgr(reference));
}

[[maybe_unused]] const bool registered = [] {
  RegisterTevSubObject(IID_KOVITevBranchPortsMgr, MakeBranchPortsMgr);
  return true;
}();

}  // namespace
}  // namespace KOVStandIn
