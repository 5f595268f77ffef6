#pragma once
// An insulation laid on a route: its insulation type and thickness, and the reference points
// that tie its extremities to the route's points.
#include "KOVBaseUnknown.h"
#include "KOVISpecObject.h"
#include "KOVListValKOVISpecObject_var.h"
#include "KOVUnicodeString.h"

KOV_DECLARE_IID(KOVIL3dInsulationRoute);

class KOV_PLATFORM_API KOVIL3dInsulationRoute : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVIL3dInsulationRoute, KOVBaseUnknown)

 public:
  virtual long GetInsulationType(KOVUnicodeString& type) = 0;
  // Millimetres.
  virtual long GetThickness(double& thickness) = 0;
  // The position (from 1) of the point among the points, 0 when it is not one of them. The
  // option is not read.
  virtual long LocatePoint(KOVISpecObject* point, const KOVListValKOVISpecObject_var& points,
                           unsigned char option, int& position) = 0;
  // The reference point (a point on the route's curve) is anchored on the route's point, in the
  // reference's own part, at the offset (metres) from it. E_FAIL for a reference point that is
  // no point on a curve or a missing anchor.
  virtual long UpdateReferencePoint(KOVBaseUnknown* referencePoint, KOVISpecObject* anchor,
                                    KOVBaseUnknown* route, double offset) = 0;
};
KOV_DECLARE_VAR(KOVIL3dInsulationRoute);
