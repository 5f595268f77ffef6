/*
 * Creates points for the modeler through two lower services. A directional point is built step by
 * step with a KOVL3gDirPointServices object: creation, start and direction, length and inversion,
 * update, then visibility. The remaining methods pass their arguments unchanged to
 * KOVFluCreateGeoServices and return its result.
 */
#include "KOVL3dCreateGeoServices.h"

#include "KOVFluCreateGeoServices.h"
#include "KOVL3dGeometryServices.h"
#include "KOVL3dGuarded.h"
#include "KOVL3dIdioms.h"
#include "KOVL3gDirPointServices.h"
#include "KOVTevSpecUpdate.h"

long KOVL3dCreateGeoServices::CreateDirectionalPoint(const KOVISpecObject_var& owner,
                                                     const KOVISpecObject_var& start,
                                                     const KOVISpecObject_var& direction,
                                                     double length, KOVISpecObject*& point,
                                                     unsigned char invert, int visibility) {
  // The incoming pointer must be null or a reference the caller gives up. It is released before
  // the arguments are checked, so a refused call also leaves it null.
  if (point) {
    point->Release();
    point = nullptr;
  }
  if (!owner || !start || !direction)
    return E_INVALIDARG;
  return KOVL3d::Guarded([&]() -> long {
    KOVL3gDirPointServices services;
    // The owner stands as the reference too until the start point is set.
    if (FAILED(services.CreatePointInDirection(owner, owner, point)) || !point)
      return E_FAIL;
    // From here on a failure is only recorded and the later steps still run. E_FAIL can therefore
    // come back with a point that is not null, which the caller has to handle.
    long rc = S_OK;
    if (FAILED(services.SetStartPoint(start)) || FAILED(services.SetDirection(direction)))
      rc = E_FAIL;
    // The direction element gets visibility 0 whatever the caller asked for; the visibility
    // argument applies to the point alone.
    KOVBaseUnknown_var directionElement;
    services.GetRPFDirection(KOVL3d::Into<KOVISpecObject>(directionElement));
    if (directionElement)
      KOVL3dGeometryServices::SetVisibility(directionElement, 0);
    // The length is set before any inversion, and a failure to set it skips the inversion.
    if (FAILED(services.SetLength(length)) || (invert && FAILED(services.InvertDirection())))
      rc = E_FAIL;
    // A point whose update fails or raises stands without it; the creation goes on.
    if (FAILED(KOVL3d::Guarded(
            [&]() -> long { return KOVTevSpecUpdate::UpdateP(point, 1, KOVUnicodeString()); })))
      rc = E_FAIL;
    KOVL3dGeometryServices::SetVisibility(KOVBaseUnknown_var(point), visibility);
    return rc;
  });
}

// Unlike the method above, this one neither releases the incoming point nor checks for null
// arguments; the service receives everything as given.
long KOVL3dCreateGeoServices::CreatePOFPoint(const KOVISpecObject_var& curve,
                                             const KOVIVrqParm_var& offset,
                                             const KOVMathPoint& first, const KOVMathPoint& second,
                                             KOVBaseUnknown_var& point) {
  return KOVFluCreateGeoServices::CreatePOFPoint(curve, offset, first, second, point);
}

long KOVL3dCreateGeoServices::IsPOFPoint(const KOVISpecObject_var& point, unsigned char& flag) {
  return KOVFluCreateGeoServices::IsPOFPoint(point, flag);
}

long KOVL3dCreateGeoServices::UpdateAsPOFPoint(const KOVISpecObject_var& point,
                                               const KOVISpecObject_var& curve,
                                               const KOVISpecObject_var& reference,
                                               const KOVIVrqParm_var& offset) {
  return KOVFluCreateGeoServices::UpdateAsPOFPoint(point, curve, reference, offset);
}
