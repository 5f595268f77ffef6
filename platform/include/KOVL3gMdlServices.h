#pragma once
// Model services of the layout geometry modeler: the part container and part behind an
// object, and the frame of a route node.
#include "KOVBaseUnknown.h"
#include "KOVIL3gGeomRoute.h"
#include "KOVISpecObject.h"
#include "KOVMathAxis.h"

class KOV_PLATFORM_API KOVL3gMdlServices {
 public:
  // The part's feature container (one reference) of a feature, of a container itself, or of
  // an occurrence (its first representation). E_INVALIDARG for null, E_FAIL when none.
  static long GetPartContainer(KOVBaseUnknown* object, KOVBaseUnknown*& container);
  // The part feature of that container (one reference).
  static long GetPart(KOVBaseUnknown* object, KOVISpecObject*& part);
  // The frame of node index (from 1) of the route, in the route part's frame: its origin the
  // point, its first direction along the segment that leaves the node (the last segment at
  // the last point), its third direction as near the global Z axis as it can be (the global
  // Y axis for a vertical segment). E_FAIL outside the points or on a zero-length segment.
  static long GetNodeAxisSystem(KOVIL3gGeomRoute* route, int index, KOVMathAxis& axis);
  // The axis system feature a route point is built on (one reference): the one it links as
  // "NodeAxisSystem", else the axis system that aggregates it. S_FALSE with null when none.
  static long GetNodeAxisSystem(KOVISpecObject* point, KOVISpecObject*& axisSystem);
  // The sweep that runs the geometric route's section along its route curve (one reference):
  // the first one of the route's sweep sets. E_FAIL with null when it has none.
  static long GetSweepFromRoute(KOVISpecObject* geometricRoute, KOVISpecObject*& sweep);
  // The sweep's two orientation vectors: its reference orientation (the section orientation of
  // the route it sweeps) and the side direction (the route's start direction crossed with it,
  // unit). E_FAIL for a feature that is no sweep of a route.
  static long GetOreintationforSweep(KOVISpecObject* sweep, KOVMathVector& reference,
                                     KOVMathVector& side);
};
