#pragma once
// The product service component, registered by its class name as the implementation of
// KOVIL3dProductServ; other modules make it with KOVInstantiateComponent. No state.
#include "KOVIL3dProductServ.h"
#include "KOVL3dModelerExport.h"

class ExportedByKOVL3dModeler KOVEL3dProductServ : public KOVImplements<KOVIL3dProductServ> {
  KOV_DECLARE_CLASS(KOVEL3dProductServ, KOVBaseUnknown)

 public:
  KOVEL3dProductServ() = default;
  KOVEL3dProductServ(const KOVEL3dProductServ&) = delete;
  KOVEL3dProductServ& operator=(const KOVEL3dProductServ&) = delete;

  // Null: instances come only from the creation function registered under the class name.
  static KOVEL3dProductServ* CreateItself();

  // The parts on a route, or the insulations of an insulated part (S_OK with no list when it
  // has none); E_FAIL for a support definition occurrence, an equipment or another object.
  long GetRelatedObject(KOVBaseUnknown* object, KOVListPtrKOVBaseUnknown*& related) override;
  // The first group of the object; S_FALSE when it is in none.
  long GetLogicalLine(KOVBaseUnknown* object, KOVBaseUnknown*& line) override;
  // The supports on the route, with the indices of the route points around each.
  long GetLinkedSupportsFromRoute(KOVBaseUnknown* route, KOVListPtrKOVBaseUnknown& supports,
                                  KOVRawCollint* firstIndices,
                                  KOVRawCollint* secondIndices) override;
  // The branch routes whose first or last point lies on the route, with the position of that
  // point along the route's curve; S_FALSE when the route has no branch.
  long ListGeometricalBranch(KOVBaseUnknown* route, KOVListPtrKOVBaseUnknown*& branches,
                             KOVRawColldouble& positions) override;
};
