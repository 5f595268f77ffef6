// The last stage of a port import: when a two-port part lands between a node and the
// directional point that keeps the route straight beside it, the directional points are
// repaired: moved back next to their node with the lengths exchanged, re-based on the part's
// first point, or frozen where they stand as coordinate points.
#include <cstdlib>

#include "KOVAL3dRoute.h"
#include "KOVIL3dGeometryFactory.h"
#include "KOVIL3gGeomComputedPoint.h"
#include "KOVIL3gGeomDirectionalPoint.h"
#include "KOVIL3gGeomPortPoint.h"
#include "KOVIPrtContainer.h"
#include "KOVL3dGeometryServices.h"
#include "KOVL3dGuarded.h"
#include "KOVL3dIdioms.h"
#include "KOVL3dPortServices.h"
#include "KOVL3dRouteNodeData.h"
#include "KOVTevSpecUpdate.h"
#include "PortImportRun.h"

using KOVL3d::Into;
using KOVL3dPortImport::Coordinates;

// Tests against the sphere that has first and second as the ends of a diameter, so points beside
// the line count too. For ends at 0 and 100 on one axis the radius is 50: a point 40 to the side
// of the middle passes, one at 120 on the axis fails. Zero indices and missing points are skipped,
// and an empty list returns 1.
unsigned char KOVAL3dRoute::IsInsertPartInBetween(const KOVMathPoint& first,
                                                  const KOVMathPoint& second,
                                                  const KOVRawCollint& indices) {
  const KOVMathPoint middle((first.GetX() + second.GetX()) / 2, (first.GetY() + second.GetY()) / 2,
                            (first.GetZ() + second.GetZ()) / 2);
  const double radius = middle.DistanceTo(second);
  for (int i = 1; i <= indices.Size(); ++i) {
    if (indices[i] == 0)
      continue;
    const KOVISpecObject_var point = KOVL3d::PointAt(this, indices[i]);
    if (point != NULL_var && Coordinates(point).DistanceTo(middle) > radius)
      return 0;
  }
  return 1;
}

// Works in three steps: find the node (owner) and the directional point that belongs to it
// (target), check that the new points lie between them, then choose a repair by the kind of the
// new point next to the target. It needs run.newIndices filled, and changes nothing when there is
// no port B.
void KOVAL3dRoute::RepairAroundNode(PortImportRun& run) {
  KOVL3d::Guarded([&] {
    KOVL3dRouteNodeData* raw = nullptr;
    ListAssociatedNodes(run.node, run.routeOccurrence, raw);
    KOVSmartPtr<KOVL3dRouteNodeData> record = KOVL3d::Adopt(raw);
    int owner = run.node;
    bool ownerFound = false;
    // No record means the node is not a port point with associated nodes. If it is a directional
    // point, the search moves to the point it starts from, which becomes owner.
    if (record == NULL_var) {
      const KOVISpecObject_var atNode = KOVL3d::PointAt(this, run.node);
      KOVIL3gGeomDirectionalPoint_var directional = atNode;
      unsigned char offset = 0;
      if (directional != NULL_var) {
        KOVISpecObject_var start;
        KOVListValKOVISpecObject_var points;
        GetAllPoints(points);
        const long asked = directional->GetStartPoint(Into(start));
        const int at = start != NULL_var ? points.Locate(start) : 0;
        if (SUCCEEDED(asked) && points.Size() > 0 && at >= 1 && at <= points.Size()) {
          owner = at;
          unsigned char support = 0;
          // The start point may be a port point, an offset point or a support node; each lookup
          // runs only if the one before left raw null.
          ListAssociatedNodes(owner, run.routeOccurrence, raw);
          if (!raw)
            ListAssociatedNodesFromOffestPoint(owner, run.routeOccurrence, raw);
          if (!raw)
            ListAssociatedNodesForSupport(owner, run.routeOccurrence, raw, support);
          record = KOVL3d::Adopt(raw);
          ownerFound = record != NULL_var;
        }
      } else if (KOVIL3gGeomPortPoint_var(atNode) == NULL_var &&
                 SUCCEEDED(KOVL3dPortServices::IsOffSetPoint(atNode, offset, nullptr, nullptr,
                                                             run.routeOccurrence)) &&
                 offset == 1) {
        ListAssociatedNodesFromOffestPoint(run.node, run.routeOccurrence, raw);
        record = KOVL3d::Adopt(raw);
      }
    }
    if (run.portB == NULL_var)
      return;

    int target = -1;
    const KOVIL3dRoute_var self(static_cast<KOVIL3dRoute*>(this));
    // Without a record, the candidates are the directional points that IsDirPtFromSupport
    // attributes to a support.
    if (record == NULL_var) {
      KOVIPrdObject_var support;
      unsigned char indirect = 0;
      int position = 0;
      GetSupportFromRouteNode(self, owner, support, indirect, position, nullptr,
                              run.routeOccurrence);
      if (support != NULL_var) {
        int n = 0;
        GetNumberOfPoints(n);
        std::vector<int> collected;
        for (int i = 1; i <= n; ++i) {
          if (KOVIL3gGeomDirectionalPoint_var(KOVL3d::PointAt(this, i)) == NULL_var)
            continue;
          unsigned char fromSupport = 0;
          KOVIVrqParm_var length;
          KOVIPrdObject_var any;
          unsigned char anyIndirect = 0;
          IsDirPtFromSupport(self, i, fromSupport, length, any, anyIndirect, run.routeOccurrence);
          if (fromSupport == 1)
            collected.push_back(i);
        }
        if (collected.size() == 1) {
          target = collected[0];
        } else if (collected.size() >= 2) {
          // Only the last two candidates are compared, and the one farther from owner by index is
          // taken, the later one on a tie. With owner 4 and candidates 3 and 7 the result is 7.
          const int a = collected[collected.size() - 2], b = collected.back();
          target = std::abs(a - owner) <= std::abs(b - owner) ? b : a;
        }
      }
    } else if (ownerFound) {
      // Here run.node is itself the directional point, and owner is the node it starts from.
      target = run.node;
    } else {
      KOVRawCollint directional;
      record->GetRelatedDirectionalPoints(directional);
      if (directional.Size() > 0)
        target = directional[1];
    }

    int n = 0;
    GetNumberOfPoints(n);
    // target is still -1 when no directional point was found, so this also ends the repair in that
    // case.
    if (target < 1 || target > n)
      return;
    const KOVISpecObject_var T = KOVL3d::PointAt(this, target);
    const KOVISpecObject_var N = KOVL3d::PointAt(this, owner);
    // The empty list has to be caught here, because IsInsertPartInBetween would accept it and the
    // indexing below needs an entry.
    if (T == NULL_var || run.newIndices.Size() == 0)
      return;
    const KOVMathPoint A = Coordinates(N), B = Coordinates(T);
    if (!IsInsertPartInBetween(A, B, run.newIndices))
      return;
    // f is the new point next to the target: the first one when the target precedes the part, the
    // last one when it follows. The f - 1 and f + 1 used below rest on this.
    const int f = ownerFound ? run.newIndices[1] : run.newIndices[run.newIndices.Size()];
    if (f <= 0)
      return;
    const KOVISpecObject_var F = KOVL3d::PointAt(this, f);
    KOVIL3gGeomDirectionalPoint_var newDirectional = F, oldDirectional = T;
    if (newDirectional != NULL_var) {
      if (oldDirectional == NULL_var)
        return;
      // The lengths are exchanged so that F takes over the target's place. If F had length 30 and
      // its start is 200 from B, F gets 200 and the old point gets 30. The old length must be read
      // before SetLength overwrites it.
      double previous = 0.0;
      newDirectional->GetLength(previous);
      KOVISpecObject_var start;
      newDirectional->GetStartPoint(Into(start));
      if (start != NULL_var)
        newDirectional->SetLength(Coordinates(start).DistanceTo(B));
      oldDirectional->SetLength(previous);
      // Removal comes before insertion because the positions depend on it. With the target at 4,
      // new points at 5 to 7 and owner at 8, removing 4 moves owner to 7, which is the owner - 1
      // passed to AddPoint.
      RemovePoint(ownerFound ? f - 1 : f + 1, run.routeOccurrence, 0, 0, nullptr, nullptr, 1);
      AddPoint(T, ownerFound ? owner - 1 : owner + 1, run.routeOccurrence, 1, nullptr,
               run.pointFlag);
      KOVTevSpecUpdate::UpdateP(F, 1, KOVUnicodeString());
      run.status = KOVTevSpecUpdate::UpdateP(T, 1, KOVUnicodeString());
      return;
    }
    if (KOVIL3gGeomComputedPoint_var(F) == NULL_var && run.keepStraightMode == 2 &&
        (run.typeA == 2 || run.typeA == 3)) {
      // The old directional point is re-based on the part's last point, where it stands.
      KOVISpecObject_var start;
      if (oldDirectional != NULL_var)
        oldDirectional->GetStartPoint(Into(start));
      // Only a point that starts from N is re-based. With N at 0, F at 60 and B at 100 on one
      // line, the length becomes 40 and the point stays at 100. Otherwise it is left as it is, and
      // no frozen point is made.
      if (start != NULL_var && KOVComCmp(start, N)) {
        oldDirectional->SetLength(Coordinates(F).DistanceTo(B));
        oldDirectional->SetStartPoint(F);
      }
      return;
    }
    // Frozen where it stands.
    KOVBaseUnknown_var container;
    run.geometricRoute->GetFeatContainer(Into(container));
    KOVIL3dGeometryFactory_var factory = container;
    KOVIPrtContainer_var parts = container;
    if (factory == NULL_var)
      return;
    // The part is optional and stays null if the container gives none; only the factory is
    // required.
    KOVISpecObject_var part;
    if (parts != NULL_var)
      parts->GetPart(Into(part));
    KOVISpecObject_var frozen;
    factory->CreatePoint(B, Into(frozen), part);
    if (frozen == NULL_var)
      return;
    // The new point is updated before it enters the route. This branch has added and removed
    // nothing, so target is still the index of the point being replaced.
    run.status = KOVTevSpecUpdate::UpdateSP(frozen, 1, KOVUnicodeString());
    ReplacePoint(frozen, target, run.routeOccurrence, 1, 0);
  });
}
