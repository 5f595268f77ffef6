// The attribute service component and its registration by class name.
#include "KOVEL3dAttributeServ.h"

#include "KOVDictionary.h"
#include "KOVISptSupportDefinition.h"
#include "KOVISptSupportDefinitionOcc.h"
#include "KOVITevObject.h"
#include "KOVITevPLMAttrAccess.h"
#include "KOVL3dAttributeServices.h"
#include "KOVL3dIdioms.h"
#include "KOVL3dRegistration.h"

using KOVL3d::Query;

namespace {

KOVBaseUnknown* MakeKOVEL3dAttributeServ() {
  return static_cast<KOVIL3dAttributeServ*>(new KOVEL3dAttributeServ);
}

// By class name, for KOVInstantiateComponent.
KOVOMModule* RegisterKOVEL3dAttributeServ() {
  KOVFillDictionary("KOVEL3dAttributeServ", MakeKOVEL3dAttributeServ);
  return KOVL3dModelerModule();
}

// As the implementation of the interface for objects of the class.
KOVOMModule* RegisterKOVEL3dAttributeServInterface() {
  KOVFillDictionary("KOVEL3dAttributeServ", IID_KOVIL3dAttributeServ, MakeKOVEL3dAttributeServ);
  return KOVL3dModelerModule();
}

}  // namespace

KOV_L3D_REGISTRATION(RegisterKOVEL3dAttributeServ);
KOV_L3D_REGISTRATION(RegisterKOVEL3dAttributeServInterface);

KOVEL3dAttributeServ* KOVEL3dAttributeServ::CreateItself() {
  return nullptr;
}

// A support whose sub-type parameter cannot be read answers S_FALSE through the component (the
// layout service passes the read's failure on).
long KOVEL3dAttributeServ::GetSubType(KOVBaseUnknown* object, KOVUnicodeString& subType) {
  subType = KOVUnicodeString();
  const long rc = KOVL3dAttributeServices::GetSubType(object, subType);
  if (SUCCEEDED(rc) || !object)
    return rc;
  const bool support = Query<KOVISptSupportDefinition>(object) != NULL_var ||
                       Query<KOVISptSupportDefinitionOcc>(object) != NULL_var;
  const bool readable =
      Query<KOVITevObject>(object) != NULL_var && Query<KOVITevPLMAttrAccess>(object) != NULL_var;
  return support && readable ? S_FALSE : rc;
}
