// The occurrence services: a synchronisation that keeps the occurrence as it is (the stand-in's
// occurrences always follow their references) and journals the occurrence's part number; the
// occurrence of an object under a root, where a line (any object that is no occurrence) is its
// own occurrence under every root.
#include "KOVIOccurrenceServices.h"
#include "KOVIPrdObject.h"
#include "control/Faults.h"
#include "control/Journal.h"

namespace {

class OccurrenceServices : public KOVImplements<KOVIOccurrenceServices> {
 public:
  long Synchronize(KOVIPLMNavOccurrence*& occurrence, int) override {
    KOVStandIn::StandInCall standInCall("KOVIOccurrenceServices::Synchronize");
    if (standInCall.Fails())
      return E_FAIL;
    KOVIPrdObject_var product(occurrence);
    KOVStandIn::Record("KOVIOccurrenceServices::Synchronize",
                       {product ? product->GetPartNumber().ToUtf8() : std::string()});
    return S_OK;
  }

  long GetOccurrence(KOVBaseUnknown* object, KOVIPLMNavOccurrence* root,
                     KOVBaseUnknown*& occurrence) override {
    occurrence = nullptr;
    KOVStandIn::StandInCall standInCall("KOVIOccurrenceServices::GetOccurrence");
    if (standInCall.Fails())
      return E_FAIL;
    if (!object || !root)
      return E_INVALIDARG;
    occurrence = object->GetImpl();
    occurrence->AddRef();
    return S_OK;
  }
};

}  // namespace

long KOVGetOccurrenceServices(KOVIOccurrenceServices*& services) {
  KOVStandIn::StandInCall standInCall("KOVGetOccurrenceServices");
  services = nullptr;
  if (standInCall.Fails())
    return E_FAIL;
  services = new OccurrenceServices();
  return standInCall.Done(S_OK, services);
}
