// Contextual links of representations and the context informations that re-anchor them. The
// stand-in's representations keep no contextual links of their own (their imports are the
// "External References" copies), so their managers list none and a change of context has
// nothing to move; the context informations keep what they are given.
#include "KOVDictionary.h"
#include "KOVIPLOInfo.h"
#include "KOVIPLOInfoFactory.h"
#include "control/Faults.h"

namespace KOVStandIn {
namespace {

class ContextInformation : public KOVImplements<KOVIPLOInfo> {
  KOV_DECLARE_CLASS(ContextInformation, KOVBaseUnknown)

 public:
  long SetPath(const KOVListValKOVBaseUnknown_var& products) override {
    KOVStandIn::StandInCall standInCall("KOVIPLOInfo::SetPath");
    if (standInCall.Fails())
      return E_FAIL;
    _path = products;
    return S_OK;
  }
  long SetTarget(KOVILinkableObject* target) override {
    KOVStandIn::StandInCall standInCall("KOVIPLOInfo::SetTarget");
    if (standInCall.Fails())
      return E_FAIL;
    if (!target)
      return E_INVALIDARG;
    _target = target;
    return S_OK;
  }
  long GetPath(KOVListValKOVBaseUnknown_var& products) override {
    for (const KOVBaseUnknown_var& product : _path)
      products.Append(product);
    return S_OK;
  }
  long GetTarget(KOVILinkableObject*& target) override {
    target = _target.get();
    if (target)
      target->AddRef();
    return S_OK;
  }

 private:
  KOVListValKOVBaseUnknown_var _path;
  KOVILinkableObject_var _target;
};

class ContextInformationFactory : public KOVImplements<KOVIPLOInfoFactory> {
  KOV_DECLARE_CLASS(ContextInformationFactory, KOVBaseUnknown)

 public:
  long CreateInfo(KOVIPLOInfo*& information) override {
    information = nullptr;
    KOVStandIn::StandInCall standInCall("KOVIPLOInfoFactory::CreateInfo");
    if (standInCall.Fails())
      return E_FAIL;
    information = new ContextInformation;  // the creation's reference goes to the caller
    return standInCall.Done(S_OK, information);
  }
};

KOVBaseUnknown* MakeFactory() {
  return static_cast<KOVIPLOInfoFactory*>(new ContextInformationFactory);
}

struct Registration {
  Registration() { KOVFillDictionary("KOVPrdLOFactory", MakeFactory); }
} registration;

}  // namespace

}  // namespace KOVStandIn
