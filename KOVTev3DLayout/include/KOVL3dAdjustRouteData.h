#pragma once
// What a part move must adjust on a route: a stretch of pipe beside a moved node, the move, and
// optionally the point the stretch must reach. The move services make these records while they
// search the objects a move affects, keep them in pointer lists and delete them when the move
// ends.
//
// The two integers keep their places in the record (the node index first, the side second),
// and the move services give them these meanings: the node index is the route point (from 1)
// the stretch is adjusted at, a route end when it is 1 or the route's point count; the side
// tells from which side of that node the stretch starts (1 or -1), 0 for a route moved as a
// whole (a rotation).
#include "KOVBaseUnknown.h"
#include "KOVL3dModelerExport.h"
#include "KOVMathPoint.h"
#include "KOVMathVector.h"

class ExportedByKOVL3dModeler KOVL3dAdjustRouteData : public KOVBaseUnknown {
 public:
  // Holds the route; keeps a copy of its own of the target point when one is given.
  KOVL3dAdjustRouteData(const KOVBaseUnknown_var& route, int side, int nodeIndex,
                        const KOVMathVector& move, const KOVMathPoint* target);
  // Every field is copied: the route with a reference of its own, the target point as a copy
  // of its own. The reference count is the copy's own.
  KOVL3dAdjustRouteData(const KOVL3dAdjustRouteData& other);
  KOVL3dAdjustRouteData& operator=(const KOVL3dAdjustRouteData& other);
  ~KOVL3dAdjustRouteData() override;

  // Fills the route, the side, the node index and the move. When the record has a target
  // point and target is not null, *target becomes a new copy that the caller deletes;
  // otherwise *target is left as it was.
  void GetRouteData(KOVBaseUnknown_var& route, int& side, int& nodeIndex, KOVMathVector& move,
                    KOVMathPoint** target) const;

 private:
  int _NodeIndex;
  int _Side;
  KOVMathVector _MoveVector;
  KOVBaseUnknown_var _Route;
  KOVMathPoint* _TargetPoint;  // owned; null when the stretch has no point to reach
};
