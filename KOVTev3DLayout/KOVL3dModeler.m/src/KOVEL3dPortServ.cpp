// The port service component and its registration by class name.
#include "KOVEL3dPortServ.h"

#include "KOVDictionary.h"
#include "KOVL3dPortServices.h"
#include "KOVL3dRegistration.h"

namespace {

KOVBaseUnknown* MakeKOVEL3dPortServ() {
  return static_cast<KOVIL3dPortServ*>(new KOVEL3dPortServ);
}

// By class name, for KOVInstantiateComponent.
KOVOMModule* RegisterKOVEL3dPortServ() {
  KOVFillDictionary("KOVEL3dPortServ", MakeKOVEL3dPortServ);
  return KOVL3dModelerModule();
}

// As the implementation of the interface for objects of the class.
KOVOMModule* RegisterKOVEL3dPortServInterface() {
  KOVFillDictionary("KOVEL3dPortServ", IID_KOVIL3dPortServ, MakeKOVEL3dPortServ);
  return KOVL3dModelerModule();
}

}  // namespace

KOV_L3D_REGISTRATION(RegisterKOVEL3dPortServ);
KOV_L3D_REGISTRATION(RegisterKOVEL3dPortServInterface);

KOVEL3dPortServ* KOVEL3dPortServ::CreateItself() {
  return nullptr;
}

long KOVEL3dPortServ::CreatePort(KOVBaseUnknown* part, const KOVUnicodeString& application,
                                 const KOVMathPoint& position, const KOVMathVector& direction,
                                 const KOVMathVector& up, const KOVL3gGeomPortTypeEnum& portType,
                                 const KOVUnicodeString& name, KOVBaseUnknown*& port,
                                 KOVMathPoint* offsetPoint) {
  return KOVL3dPortServices::CreatePort(part, application, position, direction, up, portType, name,
                                        port, offsetPoint);
}
