/*
 * Gives features named extensions and keeps text and real values on them. AddApplExtension and
 * GetApplExtension hand an extension out as a base interface; the value methods take it back,
 * check it through ExtensionOf and use the attributes of the Feature behind it. Feature's rules
 * therefore apply, such as E_FAIL when a name holds another type.
 */
#include "KOVTevSpecServices.h"

#include "control/Faults.h"
#include "specs/Feature.h"

namespace {
// Refuses an ordinary feature, so the value methods answer E_INVALIDARG for it and leave its
// attributes alone.
KOVStandIn::Feature* ExtensionOf(KOVBaseUnknown* extension) {
  auto* feature = KOVStandIn::Feature::FromInterface(extension);
  return feature && feature->HasType("ApplExtension") ? feature : nullptr;
}

// The reference added is the caller's to release; the feature keeps its own, so that release does
// not end the extension.
long HandOut(KOVStandIn::Feature* extension, KOVBaseUnknown*& out) {
  out = static_cast<KOVISpecObject*>(extension);
  out->AddRef();
  return S_OK;
}
}  // namespace

long KOVTevSpecServices::AddApplExtension(KOVISpecObject* feature, const KOVUnicodeString& name,
                                          KOVBaseUnknown*& extension) {
  // Cleared before the early returns, so a failed call leaves null.
  extension = nullptr;
  KOVStandIn::StandInCall standInCall("KOVTevSpecServices::AddApplExtension");
  if (standInCall.Fails())
    return E_FAIL;
  auto* model = KOVStandIn::Feature::FromInterface(feature);
  if (!model || name.IsNull())
    return E_INVALIDARG;
  // A second call with the same name hands out the same extension, with its values kept.
  return standInCall.Done(HandOut(model->AddExtension(name.ToUtf8()), extension), extension);
}

long KOVTevSpecServices::GetApplExtension(KOVISpecObject* feature, const KOVUnicodeString& name,
                                          KOVBaseUnknown*& extension) {
  extension = nullptr;
  KOVStandIn::StandInCall standInCall("KOVTevSpecServices::GetApplExtension");
  if (standInCall.Fails())
    return E_FAIL;
  auto* model = KOVStandIn::Feature::FromInterface(feature);
  if (!model)
    return E_FAIL;
  KOVStandIn::Feature* found = model->Extension(name.ToUtf8());
  // S_FALSE means the feature has no such extension, and none is made; E_FAIL above means the
  // object is not a Feature.
  return found ? HandOut(found, extension) : S_FALSE;
}

long KOVTevSpecServices::SetExtStringValue(KOVBaseUnknown* extension, const char* attribute,
                                           const KOVUnicodeString& value) {
  KOVStandIn::StandInCall standInCall("KOVTevSpecServices::SetExtStringValue");
  if (standInCall.Fails())
    return E_FAIL;
  KOVStandIn::Feature* holder = ExtensionOf(extension);
  return standInCall.Done(holder ? holder->SetString(attribute, value) : E_INVALIDARG);
}

long KOVTevSpecServices::GetExtStringValue(KOVBaseUnknown* extension, const char* attribute,
                                           KOVUnicodeString& value) {
  KOVStandIn::Feature* holder = ExtensionOf(extension);
  return holder ? holder->GetString(attribute, value) : E_INVALIDARG;
}

long KOVTevSpecServices::SetExtDoubleValue(KOVBaseUnknown* extension, const char* attribute,
                                           double value) {
  KOVStandIn::StandInCall standInCall("KOVTevSpecServices::SetExtDoubleValue");
  if (standInCall.Fails())
    return E_FAIL;
  KOVStandIn::Feature* holder = ExtensionOf(extension);
  // A real set under a name that held text replaces it, and GetExtStringValue then gives E_FAIL.
  return standInCall.Done(holder ? holder->SetDouble(attribute, value) : E_INVALIDARG);
}

long KOVTevSpecServices::GetExtDoubleValue(KOVBaseUnknown* extension, const char* attribute,
                                           double& value) {
  KOVStandIn::StandInCall standInCall("KOVTevSpecServices::GetExtDoubleValue");
  if (standInCall.Fails())
    return E_FAIL;
  KOVStandIn::Feature* holder = ExtensionOf(extension);
  // A failed read leaves the caller's value unchanged, so a default set beforehand survives.
  return holder ? holder->GetDouble(attribute, value) : E_INVALIDARG;
}
