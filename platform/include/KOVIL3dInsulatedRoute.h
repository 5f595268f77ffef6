#pragma once
// A route that carries insulation: it keeps its insulation routes in step with its points.
#include "KOVBaseUnknown.h"
#include "KOVISpecObject.h"
#include "KOVListPtrKOVBaseUnknown.h"
#include "KOVRawCollint.h"

KOV_DECLARE_IID(KOVIL3dInsulatedRoute);

class KOV_PLATFORM_API KOVIL3dInsulatedRoute : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVIL3dInsulatedRoute, KOVBaseUnknown)

 public:
  // Brings the insulation up to date with the route.
  virtual long UpdateInsulation() = 0;
  // Notices of the route's point edits, by point index from 1 (-1: the point was appended),
  // with the role (kind) the route gave the point, the insulation objects that go with an
  // added point, and the point that took a replaced one's place.
  virtual long PointAdded(int index, int kind = 0,
                          const KOVListPtrKOVBaseUnknown* related = nullptr) = 0;
  virtual long PointRemoved(int index, int kind = 0) = 0;
  virtual long PointReplaced(int index, const KOVISpecObject* newPoint = nullptr) = 0;
  // The insulation objects at the node, for the points that go there: a new list the caller
  // releases (each entry holds one reference) and deletes.
  virtual long GetInsulationsAtNode(int index, KOVListPtrKOVBaseUnknown*& insulations) = 0;
  // Notice that the points at the node are about to go.
  virtual long InsulationsAtRemovedNode(int index) = 0;
  // The insulations whose extremity rests on the route's point at the index (the route is the
  // context they are read in): found 1 when the point carries insulation, and three parallel
  // lists appended: the insulations, their reference points (each entry of both holds one
  // reference the caller releases) and the side each reference is anchored on (1 forward,
  // on the point that begins its segment; any other value backward).
  virtual long ListInsulationsAtPoint(int index, KOVBaseUnknown* route, unsigned char& found,
                                      KOVListPtrKOVBaseUnknown& insulations,
                                      KOVListPtrKOVBaseUnknown& referencePoints,
                                      KOVRawCollint& sides) = 0;
};
KOV_DECLARE_VAR(KOVIL3dInsulatedRoute);
