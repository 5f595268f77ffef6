/*
 * Tests the type of objects and reads or sets their attributes by turning the given interface into
 * a Feature. Both attribute methods fail when the object is not a Feature, while IsAKindOf can
 * still judge it by its implementation class. Attribute storage and link upkeep stay with Feature.
 */
#include "KOVEngSpecServices.h"

#include <string>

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
  // The answer is the return code: S_OK for yes, E_FAIL for no.
  if ((model && model->HasType(type)) || feature->GetImpl()->IsAKindOf(type))
    return S_OK;
  return E_FAIL;
}

// A feature of the stand-in is its own type object ("TypeObject"); any other name is one of its
// links.
long KOVEngSpecServices::GetSpecAttr(KOVBaseUnknown* feature, const char* name,
                                     KOVBaseUnknown*& value) {
  value = nullptr;
  KOVStandIn::StandInCall standInCall("KOVEngSpecServices::GetSpecAttr");
  if (standInCall.Fails())
    return E_FAIL;
  KOVStandIn::Feature* model = KOVStandIn::Feature::FromInterface(feature);
  if (!model || !name)
    return E_FAIL;
  // An empty link fails like a missing one, unlike GetSpecObject, which gives S_FALSE for it.
  KOVStandIn::Feature* held = std::string(name) == "TypeObject" ? model : model->Link(name);
  if (!held)
    return E_FAIL;
  value = held;
  value->AddRef();
  return standInCall.Done(S_OK, value);
}

long KOVEngSpecServices::SetSpecAttr(KOVBaseUnknown* feature, const char* name,
                                     unsigned char value) {
  KOVStandIn::StandInCall standInCall("KOVEngSpecServices::SetSpecAttr");
  if (standInCall.Fails())
    return E_FAIL;
  KOVStandIn::Feature* model = KOVStandIn::Feature::FromInterface(feature);
  if (!model || !name)
    return E_FAIL;
  // The byte is kept as an integer attribute, so GetInteger reads it back; a link or text under
  // that name is replaced.
  return standInCall.Done(model->SetInteger(name, value));
}
