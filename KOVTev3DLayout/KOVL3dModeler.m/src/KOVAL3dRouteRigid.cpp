/*
 * Reads and edits a rigid route through the geometry object that Geometry() returns, and derives
 * directions, bend angles and straight lengths from the positions of its points. Geometry is
 * fetched again for each operation rather than kept, and Guarded turns an error raised on the way
 * into a result code. The edits that use their context also tell the insulated route found there,
 * so the insulation follows the points. The derived reads start from GetAllPoints. Route indices
 * and platform lists count from 1 while the local vectors count from 0, hence the shifts by one
 * throughout.
 */
#include "KOVAL3dRouteRigid.h"

#include <cmath>
#include <vector>

#include "KOVDictionary.h"
#include "KOVIFluMovable.h"
#include "KOVIL3dGeometryFactory.h"
#include "KOVIL3dInsulatedRoute.h"
#include "KOVIL3gGeomComputedPoint.h"
#include "KOVIL3gGeomRoute.h"
#include "KOVIL3gSketchSection.h"
#include "KOVIPrtContainer.h"
#include "KOVIRPFPointOnCurve.h"
#include "KOVIStructureAnalyse.h"
#include "KOVITevDuctOrientAlgo.h"
#include "KOVL3dGeometryServices.h"
#include "KOVL3dGuarded.h"
#include "KOVL3dIdioms.h"
#include "KOVL3dMathServices.h"
#include "KOVL3dPortServices.h"
#include "KOVL3dTolerances.h"
#include "KOVListValKOVMathPoint.h"
#include "KOVMathLine.h"
#include "KOVMathTransformation.h"

using KOVL3d::Guarded;
using KOVL3d::Into;
using KOVL3d::Parallel;
using KOVL3d::PointAt;
using KOVL3d::Unit;

namespace {
// The option goes straight to GetMathPoint: GetAlignmentDirection passes 1, the other callers
// leave it at 0. A null point is refused here, so callers can pass on a point they failed to read
// without testing it first.
long Position(const KOVISpecObject_var& point, KOVMathPoint& position, unsigned char option = 0) {
  if (point == NULL_var)
    return E_FAIL;
  return KOVL3dGeometryServices::GetMathPoint(point, position, nullptr, option);
}

// Positions of the points, in order; E_FAIL when one cannot be read.
long Positions(const KOVListValKOVISpecObject_var& points, std::vector<KOVMathPoint>& positions) {
  // Entry i of the result belongs to points[i + 1]. On failure the vector holds just the positions
  // read before the bad point, so a caller must drop it rather than use it.
  positions.clear();
  positions.reserve(static_cast<std::size_t>(points.Size()));
  for (const KOVISpecObject_var& point : points) {
    KOVMathPoint position;
    if (FAILED(Position(point, position)))
      return E_FAIL;
    positions.push_back(position);
  }
  return S_OK;
}

// The context's position (asked with 1) applied to the vector; the vector itself when the
// context has no movable or its position cannot be read.
KOVMathVector InContext(KOVBaseUnknown* context, const KOVMathVector& vector) {
  KOVIFluMovable_var movable = context;
  KOVMathTransformation position;
  if (movable != NULL_var && SUCCEEDED(movable->GetPosition(position, 1)))
    return position * vector;
  return vector;
}

// The sketch section's type as a number; 1 when the text holds none.
long SectionType(KOVIL3gSketchSection* section, int& type) {
  // Set before the read, so that type has a value on every path: the text "7" gives 7, while an
  // empty text or one without a number leaves 1. The result code tells only whether the text was
  // read, not whether a number was found in it.
  type = 1;
  KOVUnicodeString text;
  const long rc = section->GetSectionType(text);
  if (SUCCEEDED(rc) && !text.IsNull()) {
    int value = 0;
    if (text.ConvertToNum(&value) == 1)
      type = value;
  }
  return rc;
}
}  // namespace

KOVAL3dRouteRigid::KOVAL3dRouteRigid() = default;

KOVAL3dRouteRigid::~KOVAL3dRouteRigid() = default;

// ---------------------------------------------------------------------------------- reads

long KOVAL3dRouteRigid::GetNumberOfPoints(int& count) {
  count = 0;
  return Guarded([&]() -> long {
    KOVIL3gGeomRoute_var geometry = Geometry();
    if (geometry == NULL_var)
      return E_FAIL;
    return geometry->GetNumberOfPoints(count);
  });
}

long KOVAL3dRouteRigid::GetPoint(const int& index, KOVISpecObject*& point) {
  // Cleared first, so that a failed read never leaves the caller a stale pointer.
  point = nullptr;
  return Guarded([&]() -> long {
    KOVIL3gGeomRoute_var geometry = Geometry();
    if (geometry == NULL_var)
      return E_FAIL;
    return geometry->GetPoint(index, point);
  });
}

// The two lambdas share geometry: count fetches it and pointAt uses it without a test.
// CollectPoints must therefore call count first and go on to pointAt only if count succeeded.
long KOVAL3dRouteRigid::GetAllPoints(KOVListValKOVISpecObject_var& points) {
  KOVIL3gGeomRoute_var geometry;
  const auto count = [&](int& n) -> long {
    geometry = Geometry();
    return geometry != NULL_var ? geometry->GetNumberOfPoints(n) : E_FAIL;
  };
  const auto pointAt = [&](int i, KOVISpecObject*& point) -> long {
    return geometry->GetPoint(i, point);
  };
  return CollectPoints(points, count, pointAt);
}

long KOVAL3dRouteRigid::GetDefaultRadius(double& radius) {
  // Without a geometry the radius stays 0.0, which could pass for a real value, so callers must go
  // by the result code.
  radius = 0.0;
  return Guarded([&]() -> long {
    KOVIL3gGeomRoute_var geometry = Geometry();
    return geometry != NULL_var ? geometry->GetDefaultBendRadius(radius) : E_FAIL;
  });
}

long KOVAL3dRouteRigid::GetPointRadius(const int& index, double& radius) {
  radius = 0.0;
  return Guarded([&]() -> long {
    KOVIL3gGeomRoute_var geometry = Geometry();
    return geometry != NULL_var ? geometry->GetBendRadius(index, radius) : E_FAIL;
  });
}

// ---------------------------------------------------------------------------------- edits

long KOVAL3dRouteRigid::AddPoint(const KOVISpecObject* point, int index, KOVBaseUnknown* context,
                                 int kind, const KOVListPtrKOVBaseUnknown* related,
                                 unsigned char flag) {
  return Guarded([&]() -> long {
    if (!point)
      return E_FAIL;
    KOVIL3gGeomRoute_var geometry = Geometry();
    if (geometry == NULL_var)
      return E_FAIL;
    int count = 0;
    // An index of -1 asks for an append and needs no count; the count is read only to check the
    // range of any other index.
    if (index != -1 && FAILED(geometry->GetNumberOfPoints(count)))
      return E_FAIL;
    if (!KOVL3d::AdditionIndexInRange(index, count))
      return E_INVALIDARG;
    const long rc = geometry->AddPoint(point, index, flag);
    // The insulation follows the route's points: it hears only of a point that was added.
    KOVIL3dInsulatedRoute_var insulated = context;
    if (SUCCEEDED(rc) && insulated != NULL_var)
      insulated->PointAdded(index, kind, related);
    return rc;
  });
}

long KOVAL3dRouteRigid::AddPoints(const KOVListValKOVISpecObject_var& points, int index,
                                  const int& placement, KOVBaseUnknown* context, int kind,
                                  const KOVListPtrKOVBaseUnknown* related, unsigned char flag) {
  if (points.Size() == 0)
    return E_FAIL;
  // Read through the method, which has its own guard, because this check runs before the guarded
  // block below. A failed count matters only when the index is not -1.
  int count = 0;
  const long counted = GetNumberOfPoints(count);
  if (index != -1 && FAILED(counted))
    return E_FAIL;
  if (!KOVL3d::AdditionIndexInRange(index, count))
    return E_INVALIDARG;
  return Guarded([&]() -> long {
    KOVIL3gGeomRoute_var geometry = Geometry();
    if (geometry == NULL_var)
      return E_FAIL;
    const bool appended = index == count || index == count + 1;
    // With placement 0 the points go in after the one at index, so the geometry gets the next
    // index, or -1 when nothing follows. On a route of 5 points, index 2 gives position 3 and
    // index 5 gives -1. With another placement the index is passed on as given.
    int position = index;
    if (placement == 0)
      position = appended ? -1 : index + 1;
    const long rc = geometry->AddPoints(points, position, flag);
    // Told once for each point that is not null, in list order, and only after the geometry took
    // the list. Two points added with placement 0 after index 2 are announced at 3 and 4; appended
    // points are each announced with -1.
    KOVIL3dInsulatedRoute_var insulated = context;
    if (SUCCEEDED(rc) && insulated != NULL_var)
      for (int i = 1; i <= points.Size(); ++i)
        if (points[i] != NULL_var)
          insulated->PointAdded(appended ? -1 : index + i, kind, related);
    return rc;
  });
}

long KOVAL3dRouteRigid::RemovePoint(const int& index, KOVBaseUnknown* context, int kind,
                                    unsigned char, int*, KOVRawCollint*, unsigned char flag) {
  return Guarded([&]() -> long {
    KOVIL3gGeomRoute_var geometry = Geometry();
    if (geometry == NULL_var)
      return E_FAIL;
    // The insulation is told before the geometry changes, while the index still names the point
    // that is about to go.
    KOVIL3dInsulatedRoute_var insulated = context;
    if (insulated != NULL_var)
      insulated->PointRemoved(index, kind);
    return geometry->RemovePoint(index, flag);
  });
}

long KOVAL3dRouteRigid::RemovePoints(const KOVRawCollint& indices, KOVBaseUnknown*,
                                     unsigned char flag) {
  // The whole list goes to the geometry in one call, so this method neither sorts the indices nor
  // removes duplicates.
  return Guarded([&]() -> long {
    KOVIL3gGeomRoute_var geometry = Geometry();
    return geometry != NULL_var ? geometry->RemovePoints(indices, flag) : E_FAIL;
  });
}

long KOVAL3dRouteRigid::ReplacePoint(const KOVISpecObject* newPoint, int index,
                                     KOVBaseUnknown* context, unsigned char flag, unsigned char) {
  return Guarded([&]() -> long {
    if (!newPoint)
      return E_FAIL;
    KOVIL3gGeomRoute_var geometry = Geometry();
    if (geometry == NULL_var)
      return E_FAIL;
    // Held before the replacement, since afterwards the index leads to the new point. If no old
    // point can be read, the detaching steps are skipped and the replacement still goes ahead.
    KOVISpecObject_var old;
    geometry->GetPoint(index, Into(old));
    if (old != NULL_var) {
      // The old point leaves the route where it stands: hidden, and no longer following what
      // it was built on.
      KOVL3dGeometryServices::SetVisibility(old, 0);
      KOVL3dPortServices::BreakLink(old);
      KOVIRPFPointOnCurve_var onCurve = old;
      if (onCurve != NULL_var) {
        KOVISpecObject_var curve;
        onCurve->GetCurve(Into(curve));
        // Counts the points on the curve, the old one included, as it still refers to the curve at
        // this stage. A count of 1 therefore means that no other point uses it; with 3, the curve
        // and the reference point both keep their links.
        int users = 0;
        if (curve != NULL_var) {
          KOVListValKOVBaseUnknown_var pointing;
          Guarded([&] {
            KOVIStructureAnalyse_var analyse = curve;
            if (analyse != NULL_var)
              analyse->GetPointingFeatures(pointing, "KOVIRPFPointOnCurve");
          });
          users = pointing.Size();
        }
        // A curve other points still lie on keeps its links.
        if (curve == NULL_var || users <= 1) {
          KOVL3dPortServices::BreakLink(curve);
          KOVISpecObject_var referencePoint;
          onCurve->GetReferencePoint(Into(referencePoint));
          KOVL3dPortServices::BreakLink(referencePoint);
        }
      }
    }
    // Told while the route still holds the old point at this index; the geometry makes the
    // exchange afterwards.
    KOVIL3dInsulatedRoute_var insulated = context;
    if (insulated != NULL_var)
      insulated->PointReplaced(index, newPoint);
    return geometry->ReplacePoint(newPoint, index, flag);
  });
}

// Creates a real point at the computed point's position, adds it to the route at the same index,
// gives it the bend radius read there and updates the route. A point that is not a computed one is
// refused with E_INVALIDARG before anything is created.
long KOVAL3dRouteRigid::ReplaceComputedPtByRealPt(const int& index) {
  return Guarded([&]() -> long {
    KOVISpecObject_var point;
    const long read = GetPoint(index, Into(point));
    if (FAILED(read) || point == NULL_var)
      return E_FAIL;
    KOVIL3gGeomComputedPoint_var computed = point;
    if (computed == NULL_var)
      return E_INVALIDARG;
    KOVMathPoint position;
    if (FAILED(Position(point, position)))
      return E_FAIL;
    KOVISpecObject_var geometricRoute;
    if (FAILED(GetGeomRoute(geometricRoute)) || geometricRoute == NULL_var)
      return E_FAIL;
    // Read before the addition, while the index still leads to the computed point. A failed read
    // does not stop the exchange; it only skips setting the radius later.
    double radius = 0.0;
    const long radiusRead = GetPointRadius(index, radius);

    // The new point is created in the container that holds the geometric route, under that
    // container's part. The container must offer both the part and the geometry factory, or
    // nothing is created.
    KOVBaseUnknown_var container;
    geometricRoute->GetFeatContainer(Into(container));
    KOVIPrtContainer_var partContainer = container;
    KOVIL3dGeometryFactory_var factory = container;
    if (partContainer == NULL_var || factory == NULL_var)
      return E_FAIL;
    KOVISpecObject_var part, realPoint;
    partContainer->GetPart(Into(part));
    const long made = factory->CreatePoint(position, Into(realPoint), part);
    if (FAILED(made) || realPoint == NULL_var)
      return E_FAIL;
    // The null context means that no insulated route is told of this addition.
    if (FAILED(AddPoint(realPoint, index, nullptr, 0, nullptr, 1)))
      return E_FAIL;
    if (SUCCEEDED(radiusRead)) {
      KOVIL3gGeomRoute_var geometry = geometricRoute;
      // The real point is looked up again instead of relying on the index passed in, so the radius
      // goes to the place where the geometry reports it. The first index reported is used.
      KOVRawCollint indices;
      if (geometry == NULL_var || FAILED(geometry->GetIndicesOfPoint(realPoint, indices)) ||
          indices.Size() < 1 || FAILED(geometry->SetBendRadius(indices[1], radius)))
        return E_FAIL;
    }
    // Runs last, so that the update sees both the new point and its radius. Any failure comes back
    // as plain E_FAIL, while a success code is passed on unchanged.
    const long updated = Update(nullptr);
    return SUCCEEDED(updated) ? updated : E_FAIL;
  });
}

// ---------------------------------------------------------------------------------- bends

long KOVAL3dRouteRigid::GetOnlyManufacturingPoints(KOVListValKOVISpecObject_var& points) {
  points.RemoveAll();
  KOVListValKOVISpecObject_var all;
  if (FAILED(GetAllPoints(all)) || all.Size() < 2)
    return E_FAIL;
  std::vector<KOVMathPoint> positions;
  if (FAILED(Positions(all, positions)))
    return E_FAIL;

  // One pass for each rule, keeping the points as a stack: each point is compared with the
  // last ones kept, not with its dropped neighbour, so that a run of points in one place (or
  // on one line) comes down to one point (or its two ends).
  std::vector<int> kept;  // positions (from 0) in all
  kept.reserve(positions.size());
  for (std::size_t i = 0; i < positions.size(); ++i) {
    // Stays 0 for the first point, which has nothing to be compared with and is always kept.
    unsigned char same = 0;
    if (!kept.empty())
      KOVL3dMathServices::CheckIfPointsAreSame(positions[static_cast<std::size_t>(kept.back())],
                                               positions[i], same, KOVL3d::kPointToleranceMm);
    if (!same)
      kept.push_back(static_cast<int>(i));
  }
  // A middle point on the straight line through its neighbours (either sense) is dropped.
  std::vector<int> straight;
  straight.reserve(kept.size());
  for (int k : kept) {
    // Two kept points are needed to define a line. For points at (0,0), (100,0), (200,0) and
    // (200,100), the third is in line with the first two and takes the second's place; the fourth
    // turns off and is added. The result is the first, third and fourth points.
    const std::size_t n = straight.size();
    if (n >= 2) {
      const KOVMathPoint& a = positions[static_cast<std::size_t>(straight[n - 2])];
      const KOVMathPoint& b = positions[static_cast<std::size_t>(straight[n - 1])];
      if (Parallel(a - b, b - positions[static_cast<std::size_t>(k)])) {
        // Replaces the middle point instead of adding to the stack, so the next point is tested
        // against the longer segment that now ends here.
        straight.back() = k;
        continue;
      }
    }
    straight.push_back(k);
  }
  for (int k : straight)
    points.Append(all[k + 1]);
  return S_OK;
}

// Gives one angle per point, in route order, between the incoming and outgoing segments: 0 where
// the route runs straight on, a right angle for (0,0), (100,0), (100,100) at the middle point. The
// two ends have only one segment and get 0.0, which also keeps the indexing inside the vector.
long KOVAL3dRouteRigid::GetNodeBendAngles(KOVRawColldouble& angles) {
  angles.RemoveAll();
  KOVListValKOVISpecObject_var all;
  std::vector<KOVMathPoint> p;
  // A listing with a point left out would give its angles to the wrong nodes.
  if (FAILED(GetAllPoints(all)) || all.Size() < 2 || FAILED(Positions(all, p)))
    return E_FAIL;
  const std::size_t n = p.size();
  for (std::size_t i = 0; i < n; ++i)
    angles.Append(i == 0 || i + 1 == n ? 0.0 : (p[i] - p[i - 1]).GetAngleTo(p[i + 1] - p[i]));
  return S_OK;
}

// Gives one length per segment, so one fewer than the points: the distance between its two nodes
// less what the bend at each end takes up.
long KOVAL3dRouteRigid::GetSegmentStraightLengths(KOVRawColldouble& lengths) {
  lengths.RemoveAll();
  KOVListValKOVISpecObject_var all;
  if (FAILED(GetAllPoints(all)) || all.Size() < 2)
    return E_FAIL;
  return Guarded([&]() -> long {
    KOVIL3gGeomRoute_var geometry = Geometry();
    if (geometry == NULL_var)
      return E_FAIL;
    const std::size_t n = static_cast<std::size_t>(all.Size());
    std::vector<double> radii(n, 0.0);
    std::vector<KOVMathPoint> p(n);
    for (std::size_t i = 0; i < n; ++i) {
      geometry->GetStraightLengthRadius(static_cast<int>(i + 1), radii[i]);
      Position(all[static_cast<int>(i + 1)], p[i]);
    }
    // At each node the bend's tangent points: before it on the incoming segment, after it
    // on the outgoing one. The ends are their own tangent points.
    std::vector<KOVMathPoint> before(p), after(p);
    // Only inner nodes have a bend. With two points the loop does not run, and the single length
    // is the full distance between them.
    for (std::size_t i = 1; i + 1 < n; ++i) {
      const KOVMathLine incoming(p[i - 1], p[i]), outgoing(p[i], p[i + 1]);
      KOVIL3gGeomComputedPoint_var computed = all[static_cast<int>(i + 1)];
      const unsigned char mode = computed != NULL_var ? 1 : 0;
      KOVL3dMathServices::CheckTurnRadius(incoming, outgoing, radii[i], before[i], after[i], mode);
    }
    // With segments of 100 and tangent points 20 from the corner, a three-point route gives 80 and
    // 80. The result is not clamped: a segment of 30 with 20 taken at both ends gives -10, which
    // shows that the bends do not fit.
    for (std::size_t i = 0; i + 1 < n; ++i)
      lengths.Append(p[i].DistanceTo(p[i + 1]) -
                     (p[i].DistanceTo(after[i]) + p[i + 1].DistanceTo(before[i + 1])));
    return S_OK;
  });
}

long KOVAL3dRouteRigid::GetNonManufacturableBendPointIndex(KOVRawCollint& indices) {
  // The list must come in empty; one that already holds indices is refused rather than cleared.
  if (indices.Size() != 0)
    return E_FAIL;
  return Guarded([&]() -> long {
    int count = 0;
    if (FAILED(GetNumberOfPoints(count)))
      return E_FAIL;
    // Fewer than three points leave no inner node and so no bend to judge. S_FALSE means that the
    // check does not apply, as opposed to E_FAIL, where it could not be made.
    if (count < 3)
      return S_FALSE;
    KOVISpecObject_var geometricRoute;
    if (FAILED(GetGeomRoute(geometricRoute)) || geometricRoute == NULL_var)
      return E_FAIL;
    KOVIL3gSketchSection_var section = geometricRoute;
    if (section == NULL_var)
      return S_FALSE;
    // Type 7 is refused with E_FAIL, and type 1 ends the check with S_FALSE. Since SectionType
    // also answers 1 for a text without a number, such a section is left unchecked too.
    int type = 1;
    if (FAILED(SectionType(section, type)) || type == 7)
      return E_FAIL;
    if (type == 1)
      return S_FALSE;
    KOVListValKOVISpecObject_var all;
    // The listing must match the count read earlier: a point left out would shift the ones after
    // it, and the indices the algorithm returns would name the wrong points.
    if (FAILED(GetAllPoints(all)) || all.Size() != count)
      return E_FAIL;
    std::vector<KOVMathPoint> positions;
    if (FAILED(Positions(all, positions)))
      return E_FAIL;
    KOVListValKOVMathPoint run;
    for (const KOVMathPoint& position : positions)
      run.Append(position);

    KOVITevDuctOrientAlgo_var algorithm;
    const long made =
        KOVInstantiateComponent("KOVTevDuctOrientAlgo", IID_KOVITevDuctOrientAlgo, Into(algorithm));
    if (FAILED(made) || algorithm == NULL_var)
      return E_FAIL;
    // The chain stops at the first call that fails, so Compute runs only once all the inputs are
    // accepted, and the indices are read only after it succeeds.
    if (FAILED(algorithm->SetPoints(run)) ||
        FAILED(algorithm->SetReferenceVector(KOVMathVector(0, 0, 1), 1)) ||
        FAILED(algorithm->SetBendRadii(2.0, 2.0)) ||
        FAILED(algorithm->SetMinimumStraights(5.0, 5.0)) || FAILED(algorithm->Compute()) ||
        FAILED(algorithm->GetNonManufacturablePointIndices(indices)))
      return E_FAIL;
    return S_OK;
  });
}

// ---------------------------------------------------------------------------------- directions

long KOVAL3dRouteRigid::GetAlignmentDirection(KOVBaseUnknown* context, const int& index,
                                              KOVMathDirection& direction) {
  // The result code is not needed: without a geometry the count stays 0, and the test below
  // refuses anything under two points.
  int count = 0;
  GetNumberOfPoints(count);
  if (count < 2 || index > count || index < 1)
    return E_FAIL;
  return Guarded([&]() -> long {
    // The last point has no next one, so it is paired with the point before it.
    const int neighbour = index == count ? index - 1 : index + 1;
    const KOVISpecObject_var at = PointAt(this, index), next = PointAt(this, neighbour);
    KOVMathPoint p, q;
    if (FAILED(Position(at, p, 1)) || FAILED(Position(next, q, 1)))
      return E_FAIL;
    // Out of the route at its ends, towards the next point inside it.
    const bool end = index == 1 || index == count;
    // For points at x = 0, 100 and 200, index 1 gives (-1,0,0), index 2 gives (1,0,0) towards the
    // third point, and index 3 gives (1,0,0), out of the far end.
    KOVMathVector value = Unit(end ? p - q : q - p);
    // Made a unit vector again after the context's position is applied, so the result does not
    // depend on that transformation keeping lengths.
    direction = Unit(InContext(context, value));
    return S_OK;
  });
}

long KOVAL3dRouteRigid::GetRouteOrientation(KOVBaseUnknown* context, int& mode,
                                            KOVMathVector& orientation) {
  return Guarded([&]() -> long {
    KOVIL3gGeomRoute_var geometry = Geometry();
    if (geometry == NULL_var || FAILED(geometry->GetOrientation(mode, orientation)))
      return E_FAIL;
    // Only the vector is taken into the context; mode is returned as the geometry gave it. Unlike
    // the alignment direction, the vector is not brought to unit length here.
    orientation = InContext(context, orientation);
    return S_OK;
  });
}
