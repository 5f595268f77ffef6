// The points an imported port brings onto the route: its directional points, the insertion
// list of port points, offset points and directional points in the order that gives the
// route its shape at the part, the list's reversal and the directional lengths at a hole
// port on a route end.
#include "KOVAL3dRoute.h"
#include "KOVIL3gGeomDirectionalPoint.h"
#include "KOVIL3gGeomPortPoint.h"
#include "KOVIL3gRoundSection.h"
#include "KOVIL3gSketchSection.h"
#include "KOVL3dCreateGeoServices.h"
#include "KOVL3dGeometryServices.h"
#include "KOVL3dGuarded.h"
#include "KOVL3dIdioms.h"
#include "KOVL3dMathServices.h"
#include "KOVL3dPortServices.h"
#include "KOVL3dRouteNodeData.h"
#include "KOVTevSpecUpdate.h"
#include "PortImportRun.h"

using KOVL3d::Guarded;
using KOVL3d::Into;
using KOVL3dPortImport::Coordinates;

namespace {

// Parallel within the parallel tolerance, in the same sense (opposite = false) or not.
bool ParallelInSense(const KOVMathVector& a, const KOVMathVector& b, bool opposite) {
  // Both flags start at 0, so a check that writes nothing reads as not parallel, whichever sense
  // was asked for.
  unsigned char parallel = 0, reversed = 0;
  KOVL3dMathServices::CheckIfVectorsAreParallel(a, b, parallel, KOVL3d::kParallelToleranceRad,
                                                nullptr, &reversed);
  return parallel == 1 && (reversed == 1) == opposite;
}

// Dropping nulls here lets callers name points that may not have been created; the entries after a
// missing one simply move up.
void Add(KOVListValKOVISpecObject_var& list, const KOVISpecObject_var& point) {
  if (point != NULL_var)
    list.Append(point);
}

// The list of the points given, each one that exists.
KOVListValKOVISpecObject_var ListOf(std::initializer_list<const KOVISpecObject_var*> points) {
  // With D1 null, ListOf({&D1, &P}) gives a list of one entry with P at position 1, so later code
  // cannot rely on fixed positions.
  KOVListValKOVISpecObject_var list;
  for (const KOVISpecObject_var* point : points)
    Add(list, *point);
  return list;
}

// A length parameter's value in millimetres; the default without a value.
double ParameterLength(KOVIVrqParm* parameter, double length) {
  return parameter->HasValue() ? parameter->Value() * 1000.0 : length;
}

// 1.1 times the route section's size; the default without a section.
double SectionLength(const KOVISpecObject_var& geometricRoute, double length) {
  KOVIL3gRoundSection_var round = geometricRoute;
  if (round != NULL_var) {
    round->GetDiameter(length);
    return length * 1.1;
  }
  KOVIL3gSketchSection_var sketch = geometricRoute;
  if (sketch == NULL_var)
    return length;
  // The larger side decides: 40 by 60 gives 66. If only the first size can be read, 40 gives 44;
  // if neither can, the default comes back without the 1.1 factor.
  double first = 0.0, second = 0.0;
  if (FAILED(sketch->GetFirstSize(first)))
    return length;
  if (FAILED(sketch->GetSecondSize(second)))
    return first * 1.1;
  return std::max(first, second) * 1.1;
}

// Whether the node already carries directional points of its port or offset point.
bool NodeHasDirectionalPoints(KOVIL3dRoute* route, const KOVIPLMNavOccurrence_var& occurrence,
                              int node) {
  const KOVISpecObject_var point = KOVL3d::PointAt(route, node);
  if (point == NULL_var)
    return false;
  // raw stays null for a point that is neither a port point nor an offset point, and the answer is
  // then false.
  KOVL3dRouteNodeData* raw = nullptr;
  KOVIL3gGeomPortPoint_var portPoint = point;
  unsigned char offset = 0;
  if (portPoint != NULL_var)
    route->ListAssociatedNodes(node, occurrence, raw);
  else if (SUCCEEDED(
               KOVL3dPortServices::IsOffSetPoint(point, offset, nullptr, nullptr, occurrence)) &&
           offset == 1)
    route->ListAssociatedNodesFromOffestPoint(node, occurrence, raw);
  const KOVSmartPtr<KOVL3dRouteNodeData> record = KOVL3d::Adopt(raw);
  if (record == NULL_var)
    return false;
  KOVRawCollint directional;
  record->GetRelatedDirectionalPoints(directional);
  return directional.Size() > 0;
}

}  // namespace

// ---------------------------------------------------------------- directional points

void KOVAL3dRoute::MakeDirectionalPoints(PortImportRun& run) {
  // Leaving here keeps d1 and d2 null, so a node that already has directional points gets no
  // second set.
  if (run.mode == 1 && NodeHasDirectionalPoints(this, run.routeOccurrence, run.node))
    return;
  // A parameter that is given but has no value leaves the length as it was, 5.0 unless set
  // earlier; the section is consulted only when there is no parameter at all.
  run.length1 = run.firstLength ? ParameterLength(run.firstLength, run.length1)
                                : SectionLength(run.geometricRoute, run.length1);
  run.length2 = run.secondLength ? ParameterLength(run.secondLength, run.length2)
                                 : SectionLength(run.geometricRoute, run.length2);
  const auto make = [&](const KOVISpecObject_var& start, const KOVISpecObject_var& direction,
                        double length, unsigned char invert, KOVISpecObject_var& point) {
    // Without a start or a direction the point stays null, and ListOf later leaves it out of the
    // insertion list.
    if (start == NULL_var || direction == NULL_var)
      return;
    KOVL3dCreateGeoServices::CreateDirectionalPoint(run.geometricRoute, start, direction, length,
                                                    Into(point), invert, run.visibility);
    // Each created point is recorded for the undo, which deletes it if the import fails before
    // anything is inserted.
    if (point != NULL_var)
      run.undo.made.push_back(point);
  };
  // Types 3 and 4 start from the offset point when it lies ahead of the port.
  const auto startOf = [](int type, const KOVIL3dPort_var& geometry,
                          const KOVISpecObject_var& point, const KOVISpecObject_var& offset,
                          long wanted) {
    // The result is compared with one exact code. The main directional point passes E_FAIL and the
    // second passes S_OK, so on a type 3 port the two start from different points: when the test
    // returns S_OK, d1 starts from the port point and d2 from the offset point, and with E_FAIL it
    // is the other way round.
    if ((type == 3 || type == 4) && geometry != NULL_var && geometry->TestOffsetPoint() == wanted)
      return offset;
    return point;
  };
  if (run.typeA != -1)
    make(startOf(run.typeA, run.geometryA, run.pointA, run.offsetA, E_FAIL), run.directionA,
         run.length1, 0, run.d1);
  // A single port of type 2 or 3 can get a second directional point, inverted and with length2.
  // Type 2 passes 0 to startOf and so starts from the port point. Because this needs portB to be
  // null and the next block needs it set, d2 is filled at most once.
  if ((run.typeA == 2 || run.typeA == 3) && run.portB == NULL_var && run.bothSides == 1)
    make(startOf(run.typeA == 3 ? 3 : 0, run.geometryA, run.pointA, run.offsetA, S_OK),
         run.directionA, run.length2, 1, run.d2);
  if (run.portB != NULL_var && run.typeB != -1)
    make(startOf(run.typeB, run.geometryB, run.pointB, run.offsetB, E_FAIL), run.directionB,
         run.length2, 0, run.d2);
}

// ---------------------------------------------------------------- the insertion list

namespace {
// Whether P lies nearer than the other point to the reference route's point at the node.
bool NearerToReference(KOVIL3dRoute* reference, int node, const KOVISpecObject_var& nearer,
                       const KOVISpecObject_var& other, long& status) {
  KOVISpecObject_var q;
  // The caller's status takes the result of this call. A missing reference point counts as not
  // nearer, and so does a tie in distance.
  status = reference->GetPoint(node, Into(q));
  if (q == NULL_var)
    return false;
  const KOVMathPoint at = Coordinates(q);
  return Coordinates(nearer).DistanceTo(at) < Coordinates(other).DistanceTo(at);
}
}  // namespace

// Fills run.list with port A's points for modes -1 and 0 and hands other modes to ImportOntoNode.
// It assigns the list rather than extending it, so it has to run before ListPortB. In mode 0 it
// may also raise run.reverse, which marks the list for turning but does not turn it here.
void KOVAL3dRoute::ListPortA(PortImportRun& run) {
  const KOVISpecObject_var &P = run.pointA, &O = run.offsetA, &D1 = run.d1, &D2 = run.d2;
  if (run.mode != -1 && run.mode != 0) {
    ImportOntoNode(run);
    return;
  }
  if (run.typeA == 0 || run.typeA == 2) {
    const bool hole = run.OnePortHole();
    if (run.mode == -1) {
      run.list = hole ? ListOf({&D1, &P, &D2}) : ListOf({&P, &D1});
      return;
    }
    // Mode 0 starts from the mirror image of the mode -1 list: P, D1 becomes D1, P, and for a hole
    // D1, P, D2 becomes D2, P, D1.
    run.list = hole ? ListOf({&D2, &P, &D1}) : ListOf({&D1, &P});
    // For a hole, a given otherOrder settles the order alone: the reference route and the node 0
    // rule are then not consulted, and reverse keeps its value.
    if (hole && run.otherOrder) {
      if (*run.otherOrder == 1)
        run.list = ListOf({&D1, &P, &D2});
    } else if (run.referenceRoute != NULL_var && D1 != NULL_var) {
      if (NearerToReference(run.referenceRoute, run.node, P, D1, run.status))
        run.reverse = 1;
    } else if (run.node == 0) {
      run.reverse = 1;
    }
    // This must come after reverse is settled, since reverse selects which end of the list is
    // measured. The call takes run.node by reference and can move it past existing directional
    // points.
    if (!run.flexible && run.typeA == 2)
      run.status =
          ManageDirectionalLengthForHolePort(run.node, run.routeOccurrence, run.reverse, run.list);
    return;
  }
  if (run.typeA != 3 && run.typeA != 4)
    return;
  // The offset test is asked anew for each decision.
  const auto behind = [&] {
    return run.geometryA != NULL_var && SUCCEEDED(run.geometryA->TestOffsetPoint());
  };
  const KOVISpecObject_var none;
  // With two ports, D2 belongs to port B and is added by ListPortB; naming it here as well would
  // put it in the list twice.
  const KOVISpecObject_var& D2t = run.OnePortType3() ? D2 : none;
  const bool rebuild = run.OnePortType3() && run.otherOrder && *run.otherOrder == 1;
  if (run.mode == -1) {
    run.list = behind() ? ListOf({&D2t, &O, &P, &D1}) : ListOf({&D2t, &P, &O, &D1});
    return;
  }
  if (!behind()) {
    run.list = ListOf({&D1, &O, &P, &D2t});
    if (run.referenceRoute != NULL_var && run.portB == NULL_var) {
      if (NearerToReference(run.referenceRoute, run.node, P, O, run.status))
        run.reverse = 1;
    } else if (run.node == 0) {
      run.reverse = 1;
    } else if (rebuild) {
      // This is the mirror of D1, O, P, D2, written out directly, so reverse stays unset. It is
      // reached only when neither the reference route nor node 0 has decided.
      run.list = ListOf({&D2, &P, &O, &D1});
    }
  } else {
    run.list = ListOf({&D1, &P, &O, &D2t});
    if (run.referenceRoute != NULL_var) {
      if (NearerToReference(run.referenceRoute, run.node, O, P, run.status))
        run.reverse = 1;
    } else if (run.node == 0) {
      run.reverse = 1;
    } else if (rebuild) {
      // Again the mirrored list without the reverse flag: D1, P, O, D2 becomes D2, O, P, D1.
      run.list = ListOf({&D2, &O, &P, &D1});
    }
  }
  if (!run.flexible && run.typeA == 3)
    run.status =
        ManageDirectionalLengthForHolePort(run.node, run.routeOccurrence, run.reverse, run.list);
}

// Joins port B's points to the list ListPortA left, so that the two port sides meet in the middle.
// With plain ports, mode 0 gives D1, PA, PB, D2 and mode -1 gives D2, PB, PA, D1. Other modes and
// types leave the list alone.
void KOVAL3dRoute::ListPortB(PortImportRun& run) {
  const KOVISpecObject_var &PB = run.pointB, &OB = run.offsetB, &D2 = run.d2;
  if (run.mode != -1 && run.mode != 0)
    return;
  KOVListValKOVISpecObject_var share;
  if (run.typeB == 3 || run.typeB == 4) {
    const bool behind = run.geometryB != NULL_var && SUCCEEDED(run.geometryB->TestOffsetPoint());
    if (run.mode == -1)
      share = behind ? ListOf({&D2, &PB, &OB}) : ListOf({&D2, &OB, &PB});
    else
      share = behind ? ListOf({&OB, &PB, &D2}) : ListOf({&PB, &OB, &D2});
  } else if (run.typeB == 0 || run.typeB == 2) {
    // After a moved support the insertion node shifts: 1 becomes 0, 3 becomes 4, and 0 stays.
    // ListPortA has already used the unshifted node for its own decisions.
    if (run.mode == 0 && run.supportMoved) {
      if (run.node == 1)
        run.node = 0;
      else if (run.node >= 2)
        run.node += 1;
    }
    share = run.mode == -1 ? ListOf({&D2, &PB}) : ListOf({&PB, &D2});
  } else {
    return;
  }
  // In mode -1 port B's share goes in front, so it is built up first and then replaces the list.
  if (run.mode == -1) {
    share.Append(run.list);
    run.list = share;
  } else {
    run.list.Append(share);
  }
}

long KOVAL3dRoute::ReverseList(KOVListValKOVISpecObject_var& list) {
  // The copy is needed because the list is emptied before it is refilled. Nulls are dropped on the
  // way: A, null, B becomes B, A. A list of nothing but nulls ends empty and returns E_FAIL.
  const KOVListValKOVISpecObject_var copy = list;
  if (copy.Size() == 0)
    return E_FAIL;
  list.RemoveAll();
  for (int i = copy.Size(); i >= 1; --i)
    if (copy[i] != NULL_var)
      list.Append(copy[i]);
  return list.Size() > 0 ? S_OK : E_FAIL;
}

// Applies only when the node is the first or last point of the route and is a port point with
// directional points. It adjusts lengths there and then moves node past those directional points;
// the early returns leave node unchanged.
long KOVAL3dRoute::ManageDirectionalLengthForHolePort(
    int& node, const KOVIPLMNavOccurrence_var& routeOccurrence, int reverse,
    const KOVListValKOVISpecObject_var& list) {
  if (node < 1 || routeOccurrence == NULL_var || list.Size() == 0)
    return E_INVALIDARG;
  return Guarded([&]() -> long {
    const KOVISpecObject_var Pn = KOVL3d::PointAt(this, node);
    int n = 0;
    GetNumberOfPoints(n);
    KOVIL3gGeomPortPoint_var portPoint = Pn;
    if (portPoint == NULL_var)
      return S_FALSE;
    KOVL3dRouteNodeData* raw = nullptr;
    long status = ListAssociatedNodes(node, routeOccurrence, raw);
    const KOVSmartPtr<KOVL3dRouteNodeData> record = KOVL3d::Adopt(raw);
    if (record == NULL_var)
      return S_FALSE;
    KOVRawCollint directional;
    record->GetRelatedDirectionalPoints(directional);
    if (directional.Size() == 0)
      return S_FALSE;
    const KOVISpecObject_var E = KOVL3d::PointAt(this, directional[1]);
    KOVIL3gGeomDirectionalPoint_var existing = E;
    if (existing == NULL_var)
      return S_FALSE;
    KOVISpecObject_var C;
    // C is the entry that comes first at node 1, or last at node n, once reverse is taken into
    // account. For D1, P with reverse set, node 1 takes P and node n takes D1.
    if (node == 1)
      C = reverse == 1 ? list[list.Size()] : list[1];
    else if (node == n)
      C = reverse == 1 ? list[1] : list[list.Size()];
    else
      return S_FALSE;
    if (C == NULL_var)
      return S_FALSE;
    // The coordinates are read before any length changes, so the second measurement below uses the
    // place where E stood on entry.
    const KOVMathPoint pn = Coordinates(Pn), e = Coordinates(E), c = Coordinates(C);
    // True when C and the port point lie on the same side of E. E's length then becomes half the
    // distance from port point to C: 100 apart gives 50.
    if (ParallelInSense(c - e, pn - e, false)) {
      existing->SetLength(0.5 * pn.DistanceTo(c));
      status = KOVTevSpecUpdate::UpdateP(E, 0, KOVUnicodeString());
    }
    KOVIL3gGeomDirectionalPoint_var next = C;
    if (next != NULL_var && list.Size() >= 2) {
      const KOVMathPoint q2 = Coordinates(list[2]);
      // Opposite senses mean that the port point lies between C and the list's second entry.
      if (ParallelInSense(c - pn, q2 - pn, true))
        next->SetLength(0.5 * e.DistanceTo(q2));
    }
    // The step is taken even if no length was changed. With two directional points, node 1 becomes
    // 3, and node 10 of 10 becomes 7.
    if (node == 1)
      node = 1 + directional.Size();
    else
      node = n - directional.Size() - 1;
    return status;
  });
}
