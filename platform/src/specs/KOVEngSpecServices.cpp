#include "KOVEngSpecServices.h"

#include "control/Faults.h"
#include "specs/Feature.h"

long KOVEngSpecServices::IsAKindOf(KOVBaseUnknown* feature, const char* type) {
  KOVStandIn::StandInCall standInCall("KOVEngSpecServices::IsAKindOf");
  if (standInCall.Fails())
    return E_FAIL;
  if (!feature || !type)
    return E_INVALIDARG;
  // A feature type of the model, or an implementation class.
  KOVStandIn::Feature* model = KOVStandIn::Feature::FromInterface(feature);
  if ((model && model->HasType(type)) || feature->GetImpl()->IsAKindOf(type))
    return S_OK;
  return E_FAIL;
}
