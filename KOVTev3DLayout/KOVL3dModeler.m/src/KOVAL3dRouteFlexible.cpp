#include "KOVAL3dRouteFlexible.h"

#include <algorithm>
#include <functional>
#include <set>
#include <vector>

#include "KOVIL3dInsulatedRoute.h"
#include "KOVIL3gGeomRoute.h"
#include "KOVIRPFSpline.h"
#include "KOVL3dFlexCurveServices.h"
#include "KOVL3dGuarded.h"
#include "KOVL3dIdioms.h"

using KOVL3d::Guarded;
using KOVL3d::Into;

namespace {
// Every control point the route interface adds or puts in place of another starts without
// local slack.
void GiveNoSlack(const KOVISpecObject* point) {
  KOVL3dFlexCurveServices::SetFlexPointAttr(point, KOVUnicodeString("LocalSlack"), 0.0);
}

// The same, telling whether the record is there: false when it could not be written (a write
// that failed or raised). A point with a segment record of its own keeps it, which is no error.
bool GaveNoSlack(const KOVISpecObject* point) {
  return SUCCEEDED(Guarded([&]() -> long {
    const bool ownRecord =
        const_cast<KOVISpecObject*>(point)->HasAttribute("GdxCrvSegmentType") != 0;
    const long rc =
        KOVL3dFlexCurveServices::SetFlexPointAttr(point, KOVUnicodeString("LocalSlack"), 0.0);
    return ownRecord ? S_OK : rc;
  }));
}

// Takes off the curve the listed points that an addition put there beyond the count it had:
// whatever the additions answered, the curve ends with the points it had.
void TakeBack(KOVIRPFSpline* spline, int count, const KOVListValKOVISpecObject_var& points) {
  std::set<KOVBaseUnknown*> listed;
  for (const KOVISpecObject_var& point : points)
    if (point != NULL_var)
      listed.insert(KOVL3d::Identity(point));
  int now = 0;
  if (FAILED(spline->GetNumberOfControlPoints(now)))
    return;
  for (int i = now; i >= 1 && now > count; --i) {
    KOVISpecObject* held = nullptr;
    spline->GetControlPoint(i, held);
    const KOVISpecObject_var point = KOVL3d::Adopt(held);
    if (point != NULL_var && listed.count(KOVL3d::Identity(point)) &&
        SUCCEEDED(spline->RemoveControlPoint(i)))
      --now;
  }
}

// The spline of the route's flexible curve; null when there is no curve or it is no spline.
KOVIRPFSpline_var SplineOf(KOVAL3dRouteFlexible& route) {
  KOVISpecObject_var curve;
  route.GetFlexibleCurve(curve);
  return KOVIRPFSpline_var(curve);
}
}  // namespace

KOVAL3dRouteFlexible::KOVAL3dRouteFlexible() = default;

KOVAL3dRouteFlexible::~KOVAL3dRouteFlexible() = default;

long KOVAL3dRouteFlexible::GetNumberOfPoints(int& count) {
  count = 0;
  return Guarded([&]() -> long {
    KOVIRPFSpline_var spline = SplineOf(*this);
    return spline != NULL_var ? spline->GetNumberOfControlPoints(count) : E_FAIL;
  });
}

long KOVAL3dRouteFlexible::GetPoint(const int& index, KOVISpecObject*& point) {
  // Cleared first, so that a failed read never leaves the caller a stale pointer.
  point = nullptr;
  return Guarded([&]() -> long {
    KOVIRPFSpline_var spline = SplineOf(*this);
    if (spline == NULL_var)
      return E_FAIL;
    KOVISpecObject* controlPoint = nullptr;
    const long rc = spline->GetControlPoint(index, controlPoint);
    if (!controlPoint)
      return rc;
    point = controlPoint;
    return S_OK;
  });
}

long KOVAL3dRouteFlexible::GetAllPoints(KOVListValKOVISpecObject_var& points) {
  KOVIRPFSpline_var spline;
  const auto count = [&](int& n) -> long {
    spline = SplineOf(*this);
    return spline != NULL_var ? spline->GetNumberOfControlPoints(n) : E_FAIL;
  };
  const auto pointAt = [&](int i, KOVISpecObject*& point) -> long {
    return spline->GetControlPoint(i, point);
  };
  return CollectPoints(points, count, pointAt);
}

long KOVAL3dRouteFlexible::AddPoint(const KOVISpecObject* point, int index, KOVBaseUnknown*, int,
                                    const KOVListPtrKOVBaseUnknown*, unsigned char) {
  if (!point)
    return E_FAIL;
  return Guarded([&]() -> long {
    KOVIRPFSpline_var spline = SplineOf(*this);
    if (spline == NULL_var)
      return E_FAIL;
    int count = 0;
    if (index != -1 && FAILED(spline->GetNumberOfControlPoints(count)))
      return E_FAIL;
    if (!KOVL3d::AdditionIndexInRange(index, count))
      return E_INVALIDARG;
    // The new point takes the index: 1 puts it before the first point, 0 at the front too.
    auto* added = const_cast<KOVISpecObject*>(point);
    const long rc = index == -1 || index == count + 1 ? spline->AppendControlPoint(added)
                    : index == 0                      ? spline->AddControlPoint(added, 0)
                                                      : spline->InsertControlPoint(added, index);
    // A point the curve did not take is no point of the route: it gets no record.
    if (SUCCEEDED(rc))
      GiveNoSlack(point);
    return rc;
  });
}

long KOVAL3dRouteFlexible::AddPoints(const KOVListValKOVISpecObject_var& points, int index,
                                     const int& placement, KOVBaseUnknown*, int,
                                     const KOVListPtrKOVBaseUnknown*, unsigned char) {
  if (points.Size() == 0)
    return E_FAIL;
  if (placement != -1 && placement != 0)
    return E_FAIL;
  // The points go on the curve first, each added only if every one before it was; when one is
  // not taken (refused, or raised), the points this call put on the curve come off again and
  // its answer is the call's. Only then do they get their records: a record that cannot be
  // written fails the call, the points stay added.
  return Guarded([&]() -> long {
    KOVIRPFSpline_var spline = SplineOf(*this);
    if (spline == NULL_var)
      return E_FAIL;
    int count = 0;
    if (FAILED(spline->GetNumberOfControlPoints(count)))
      return E_FAIL;
    if (!KOVL3d::AdditionIndexInRange(index, count))
      return E_INVALIDARG;
    long result = E_FAIL;  // until a point is asked for
    std::vector<KOVISpecObject_var> added;
    const auto add = [&](const KOVISpecObject_var& point, const std::function<long()>& put) {
      if (point == NULL_var || (!added.empty() && FAILED(result)))
        return;
      result = Guarded(put);
      if (SUCCEEDED(result))
        added.push_back(point);
      else
        added.push_back(KOVISpecObject_var());  // a failure ends the additions
    };
    const bool appended = index == -1 || index == count + 1;
    if (appended || placement == 0) {
      for (int i = 1; i <= points.Size(); ++i)
        add(points[i], [&, i]() -> long {
          return appended ? spline->AppendControlPoint(points[i])
                          : spline->AddControlPoint(points[i], index - 1 + i);
        });
    } else {
      // Each inserted before the point at the index, last first: they end in list order.
      for (int i = points.Size(); i >= 1; --i)
        add(points[i], [&, i]() -> long { return spline->InsertControlPoint(points[i], index); });
    }
    if (FAILED(result)) {
      TakeBack(spline, count, points);
      return result;
    }
    bool recorded = true;
    for (const KOVISpecObject_var& point : added)
      recorded = GaveNoSlack(point) && recorded;
    return recorded ? result : E_FAIL;
  });
}

long KOVAL3dRouteFlexible::RemovePoint(const int& index, KOVBaseUnknown*, int, unsigned char, int*,
                                       KOVRawCollint*, unsigned char) {
  return Guarded([&]() -> long {
    KOVIRPFSpline_var spline = SplineOf(*this);
    return spline != NULL_var ? spline->RemoveControlPoint(index) : E_FAIL;
  });
}

long KOVAL3dRouteFlexible::RemovePoints(const KOVRawCollint& indices, KOVBaseUnknown*,
                                        unsigned char) {
  return Guarded([&](long& held) -> long {
    KOVIRPFSpline_var spline = SplineOf(*this);
    if (spline == NULL_var || indices.Size() == 0)
      return E_FAIL;
    // Highest first, so that a removal never shifts an index still to come; an index given
    // twice names one point, removed once.
    const std::set<int, std::greater<int>> unique(indices.begin(), indices.end());
    for (int index : unique) {
      held = E_FAIL;  // a removal that raises is a failure, whatever the ones before gave
      held = spline->RemoveControlPoint(index);
      if (FAILED(held))
        return held;
    }
    return held;
  });
}

long KOVAL3dRouteFlexible::ReplacePoint(const KOVISpecObject* newPoint, int index,
                                        KOVBaseUnknown* context, unsigned char, unsigned char) {
  if (!newPoint)
    return E_FAIL;
  return Guarded([&]() -> long {
    KOVISpecObject_var curve;
    GetFlexibleCurve(curve);
    KOVIL3dInsulatedRoute_var insulated = context;
    if (insulated != NULL_var)
      insulated->PointReplaced(index, newPoint);
    KOVIRPFSpline_var spline = curve;
    if (spline == NULL_var)
      return E_FAIL;
    const long rc = spline->ReplaceControlPoint(const_cast<KOVISpecObject*>(newPoint), index);
    if (SUCCEEDED(rc))
      GiveNoSlack(newPoint);
    return rc;
  });
}

long KOVAL3dRouteFlexible::GetAlignmentDirection(KOVBaseUnknown* context, const int& index,
                                                 KOVMathDirection& direction) {
  KOVISpecObject_var curve;
  if (FAILED(GetFlexibleCurve(curve)) || curve == NULL_var)
    return E_FAIL;
  return Guarded([&]() -> long {
    return KOVL3dFlexCurveServices::GetAlignmentDirection(context, curve, index, direction);
  });
}

long KOVAL3dRouteFlexible::ReplaceComputedPtByRealPt(const int&) {
  return E_NOTIMPL;
}

long KOVAL3dRouteFlexible::GetFlexibleCurve(KOVISpecObject_var& curve) {
  curve = NULL_var;
  const auto dropped = [&curve](KOVError*) {
    curve = NULL_var;
    return E_FAIL;
  };
  return Guarded(dropped, [&]() -> long {
    KOVIL3gGeomRoute_var geometry = Geometry();
    if (geometry == NULL_var)
      return E_FAIL;
    geometry->GetFlexibleCurve(Into(curve));
    return curve != NULL_var ? S_OK : E_FAIL;
  });
}
