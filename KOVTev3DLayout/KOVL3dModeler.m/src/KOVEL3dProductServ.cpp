// The product service component and its registration by class name.
#include "KOVEL3dProductServ.h"

#include "KOVDictionary.h"
#include "KOVL3dProductServices.h"
#include "KOVL3dRegistration.h"

namespace {

// Both registrations below use this factory. The cast makes the base pointer the one belonging to
// KOVIL3dProductServ.
KOVBaseUnknown* MakeKOVEL3dProductServ() {
  return static_cast<KOVIL3dProductServ*>(new KOVEL3dProductServ);
}

// By class name, for KOVInstantiateComponent.
KOVOMModule* RegisterKOVEL3dProductServ() {
  KOVFillDictionary("KOVEL3dProductServ", MakeKOVEL3dProductServ);
  return KOVL3dModelerModule();
}

// As the implementation of the interface for objects of the class.
KOVOMModule* RegisterKOVEL3dProductServInterface() {
  // Keyed by class name and interface identifier, where the entry above has the class name alone.
  KOVFillDictionary("KOVEL3dProductServ", IID_KOVIL3dProductServ, MakeKOVEL3dProductServ);
  return KOVL3dModelerModule();
}

}  // namespace

KOV_L3D_REGISTRATION(RegisterKOVEL3dProductServ);
KOV_L3D_REGISTRATION(RegisterKOVEL3dProductServInterface);

// Gives no object; the registered factory creates the component.
KOVEL3dProductServ* KOVEL3dProductServ::CreateItself() {
  return nullptr;
}

// Like the other methods below, this adds no checks: null arguments and preset outputs reach
// KOVL3dProductServices as they are, and its result code is returned unchanged.
long KOVEL3dProductServ::GetRelatedObject(KOVBaseUnknown* object,
                                          KOVListPtrKOVBaseUnknown*& related) {
  return KOVL3dProductServices::GetRelatedObject(object, related);
}

long KOVEL3dProductServ::GetLogicalLine(KOVBaseUnknown* object, KOVBaseUnknown*& line) {
  return KOVL3dProductServices::GetLogicalLine(object, line);
}

// The two index lists are passed on as pointers without a test, so a null one is left to the
// service to handle.
long KOVEL3dProductServ::GetLinkedSupportsFromRoute(KOVBaseUnknown* route,
                                                    KOVListPtrKOVBaseUnknown& supports,
                                                    KOVRawCollint* firstIndices,
                                                    KOVRawCollint* secondIndices) {
  return KOVL3dProductServices::GetLinkedSupportsFromRoute(route, supports, firstIndices,
                                                           secondIndices);
}

// The branch list is a pointer the service may replace, while positions is the caller's own list.
long KOVEL3dProductServ::ListGeometricalBranch(KOVBaseUnknown* route,
                                               KOVListPtrKOVBaseUnknown*& branches,
                                               KOVRawColldouble& positions) {
  return KOVL3dProductServices::ListGeometricalBranch(route, branches, positions);
}
