/*
 * Keeps a route as an ordered list of points with one bend radius for each slot, and derives its
 * curves from that list. An edit checks its input, calls Changing, alters both lists together,
 * then calls Changed, which marks the route curve for a rebuild at its next read. Indices are
 * 1-based for callers, and a cached index from point to positions answers lookups. The route holds
 * one reference for each slot, so a point placed twice is held twice. Linked points are counted as
 * well, so that their leaving is reported once the last slot is gone.
 */
#include "layout/GeomRoute.h"

#include <algorithm>

#include "control/Exact.h"
#include "control/Faults.h"
#include "control/ObjectControl.h"
#include "tev/Connections.h"
#include "tev/RouteLinks.h"

namespace KOVStandIn {

Curve::Curve(const KOVUnicodeString& name) : ShapedFeature({"Polyline", "Curve"}, name) {}

// No mark means the points are up to date. A mark leads to the route through a shared handle,
// which holds null once the route is destroyed, so there are two nulls to tell apart.
std::vector<KOVMathPoint>& Curve::Points() {
  // A curve that outlives its route keeps what it was last rebuilt to.
  if (GeomRoute* route = _staleFor ? *_staleFor : nullptr)
    route->Rebuild(this);
  return _points;
}

std::vector<double>& Curve::Radii() {
  // Called for its effect: a pending rebuild refills the radii together with the points, and
  // reading them without it could give old ones.
  Points();
  return _radii;
}

CurveShape Curve::Shape() {
  // The rebuild has to come first, since the next line reads the two lists directly.
  Points();
  return CurveShape::Through(_points, _radii);
}

Body* Curve::MakeBody() {
  return Body::MakeWire(Shape());
}

Spline::Spline()
    : KOVImplementsOn(std::vector<std::string>{"Spline", "Curve"}, KOVUnicodeString("Spline")) {}

Spline::Spline(std::vector<std::string> types, const KOVUnicodeString& name)
    : KOVImplementsOn(std::move(types), name) {}

// The spline holds one reference for each entry in its list of control points.
Spline::~Spline() {
  for (PointBase* point : _controlPoints)
    point->Release();
}

GeomRoute::GeomRoute(const KOVUnicodeString& name, double defaultRadius, const Section& section)
    : KOVImplementsOn(std::vector<std::string>{"KOVL3gGeomRoute"}, name),
      _handle(std::make_shared<GeomRoute*>(this)),
      _defaultRadius(defaultRadius),
      _section(section),
      _routeCurve(new Curve(KOVUnicodeString("RouteCurve"))) {
  Append(_routeCurve);
  // Append has taken the curve in, so the reference from its creation is given back; the field
  // stays a plain pointer.
  _routeCurve->Release();
  // A route has one kind of section: it does not answer the other one.
  if (_section.diameter > 0.0)
    Refuse(static_cast<KOVIL3gGeomRoute*>(this), IID_KOVIL3gSketchSection);
  else
    Refuse(static_cast<KOVIL3gGeomRoute*>(this), IID_KOVIL3gRoundSection);
}

// The shared handle is emptied so that a curve still marked for this route skips its rebuild and
// does not call into a destroyed object. Then each slot gives back its own reference, twice for a
// point that is listed twice.
GeomRoute::~GeomRoute() {
  *_handle = nullptr;
  for (PointBase* point : _points)
    point->Release();
}

GeomRoute* GeomRoute::FromInterface(KOVBaseUnknown* object) {
  return object ? dynamic_cast<GeomRoute*>(object->GetImpl()) : nullptr;
}

// An edit with flag 0 must not show on the route curve. If an earlier change is still waiting, the
// curve is rebuilt now from the old points; otherwise the later rebuild would take in the silent
// edit too. Example: SetBendRadius marks the curve, then AddPoint with flag 0 first rebuilds it
// without the new point.
void GeomRoute::Changing(int flag) {
  if (!flag && _routeCurve->_staleFor)
    Rebuild(_routeCurve);
}

// Call it after the lists are altered. Flag 0 leaves the mark alone, and only the route curve is
// marked: the guide curve is renewed by Refresh.
void GeomRoute::Changed(int flag) {
  // Rebuilding at every change would cost the whole route each time: the curve is rebuilt once,
  // when it is next read.
  if (flag)
    _routeCurve->_staleFor = _handle;
}

void GeomRoute::Rebuild(Curve* curve) {
  // The mark goes first: a read of this curve while the points give their coordinates would
  // otherwise start the rebuild again.
  curve->_staleFor.reset();
  std::vector<KOVMathPoint>& points = curve->_points;
  std::vector<double>& radii = curve->_radii;
  points.clear();
  radii.clear();
  points.reserve(_points.size());
  for (std::size_t i = 0; i < _points.size(); ++i) {
    KOVMathPoint coordinates;
    // A point that gives no coordinates is left out together with its radius, so the two lists
    // stay equally long. With radii {0, 10, 5} and a failing second point, the curve gets two
    // points and radii {0, 5}.
    if (SUCCEEDED(_points[i]->Coordinates(coordinates))) {
      points.push_back(coordinates);
      // The guide curve gets no bends. The route curve takes the radii as set, with no default put
      // in for a 0.
      radii.push_back(curve == _routeCurve ? _radii[i] : 0.0);
    }
  }
}

long GeomRoute::AddPoint(const KOVISpecObject* point, int index, int flag) {
  KOVStandIn::StandInCall standInCall("KOVIL3gGeomRoute::AddPoint");
  if (standInCall.Fails())
    return E_FAIL;
  PointBase* feature = PointBase::FromInterface(const_cast<KOVISpecObject*>(point));
  if (!feature)
    return E_INVALIDARG;
  const int count = static_cast<int>(_points.size());
  // -1 appends. With 3 points it becomes 4, which is also the highest index accepted.
  if (index == -1)
    index = count + 1;
  if (index < 1 || index > count + 1)
    return E_INVALIDARG;
  Changing(flag);
  feature->AddRef();
  Moved();
  _points.insert(_points.begin() + (index - 1), feature);
  // Every insertion into the points needs one here at the same place, or later bends would belong
  // to the wrong points. 0 means that no radius is set.
  _radii.insert(_radii.begin() + (index - 1), 0.0);
  Changed(flag);
  // Runs when the point already has its slot, so that linking finds it in the route.
  Placed(feature);
  return standInCall.Done(S_OK);
}

long GeomRoute::AddPoints(const KOVListValKOVISpecObject_var& points, int position, int flag) {
  KOVStandIn::StandInCall standInCall("KOVIL3gGeomRoute::AddPoints");
  if (standInCall.Fails())
    return E_FAIL;
  const int count = static_cast<int>(_points.size());
  if (position == -1)
    position = count + 1;
  if (position < 1 || position > count + 1)
    return E_INVALIDARG;
  // All the points are checked before the route is touched, so one wrong entry leaves it
  // unchanged.
  std::vector<PointBase*> added;
  for (const KOVISpecObject_var& point : points) {
    PointBase* feature = PointBase::FromInterface(point);
    if (!feature)
      return E_INVALIDARG;
    added.push_back(feature);
  }
  Changing(flag);
  for (PointBase* feature : added)
    feature->AddRef();
  Moved();
  // The points keep their given order. Two points added at position 2 of a route of 4 take indices
  // 2 and 3, and the old second point becomes the fourth.
  _points.insert(_points.begin() + (position - 1), added.begin(), added.end());
  _radii.insert(_radii.begin() + (position - 1), added.size(), 0.0);
  Changed(flag);
  for (PointBase* feature : added)
    Placed(feature);
  return standInCall.Done(S_OK);
}

// Built on first use after it was made invalid. The points {A, B, A} give A the positions {1, 3}
// and B {2}, in ascending order. The result is the cached map itself, so it must not be kept
// across an edit.
const std::unordered_map<const PointBase*, std::vector<int>>& GeomRoute::Positions() {
  if (!_positionsValid) {
    _positions.clear();
    for (std::size_t i = 0; i < _points.size(); ++i)
      _positions[_points[i]].push_back(static_cast<int>(i + 1));
    _positionsValid = true;
  }
  return _positions;
}

void GeomRoute::Replaced(const PointBase* before, const PointBase* after, int index) {
  // Only the one slot changed: the index is kept up to date rather than made again.
  if (!_positionsValid || before == after)
    return;
  auto found = _positions.find(before);
  if (found != _positions.end()) {
    std::vector<int>& at = found->second;
    at.erase(std::remove(at.begin(), at.end(), index), at.end());
    // Holds() looks only for an entry, so a point without positions must not keep an empty one.
    if (at.empty())
      _positions.erase(found);
  }
  std::vector<int>& at = _positions[after];
  // Inserted in order, so that the positions stay ascending. Replacing index 3 of {A, B, A} by B
  // turns A's {1, 3} into {1} and B's {2} into {2, 3}.
  at.insert(std::upper_bound(at.begin(), at.end(), index), index);
}

bool GeomRoute::Holds(const PointBase* point) {
  return Positions().count(point) != 0;
}

// Called once for each slot filled. The test comes after the linking call, so a link made by that
// call is counted.
void GeomRoute::Placed(PointBase* point) {
  LinkPortPointOfRoute(point);
  if (IsLinkedRoutePoint(point))
    ++_linkedHeld[point];
}

// Called once for each slot given up. A point counted twice goes to 1 and stays; the second call
// brings it to 0, drops the entry and reports the leaving. A point that was never counted ends at
// the first test.
void GeomRoute::Left(PointBase* point) {
  const auto held = _linkedHeld.find(point);
  if (held == _linkedHeld.end() || --held->second > 0)
    return;
  _linkedHeld.erase(held);
  RoutePointLeft(point);
}

long GeomRoute::GetIndicesOfPoint(const KOVISpecObject* point, KOVRawCollint& indices) {
  KOVStandIn::StandInCall standInCall("KOVIL3gGeomRoute::GetIndicesOfPoint");
  if (standInCall.Fails())
    return E_FAIL;
  indices.RemoveAll();
  PointBase* feature = PointBase::FromInterface(const_cast<KOVISpecObject*>(point));
  if (!feature)
    return E_INVALIDARG;
  const auto& positions = Positions();
  auto found = positions.find(feature);
  if (found != positions.end())
    for (int index : found->second)
      indices.Append(index);
  // S_FALSE is a success code: a point that is not in the route gives an empty list, not an error.
  return indices.Size() ? S_OK : S_FALSE;
}

long GeomRoute::GetPoint(int index, KOVISpecObject*& point) {
  point = nullptr;
  KOVStandIn::StandInCall standInCall("KOVIL3gGeomRoute::GetPoint");
  if (standInCall.Fails())
    return E_FAIL;
  if (!Valid(index))
    return E_INVALIDARG;
  point = _points[static_cast<std::size_t>(index - 1)];
  // The caller gets a reference of its own, apart from the one the slot holds.
  point->AddRef();
  return S_OK;
}

long GeomRoute::RemovePoint(int index, int flag) {
  KOVStandIn::StandInCall standInCall("KOVIL3gGeomRoute::RemovePoint");
  if (standInCall.Fails())
    return E_FAIL;
  if (!Valid(index))
    return E_INVALIDARG;
  Changing(flag);
  const auto at = static_cast<std::size_t>(index - 1);
  // Erasing the slot does not give back its reference, so the pointer is kept for Left and
  // Release.
  PointBase* removed = _points[at];
  Moved();
  _points.erase(_points.begin() + static_cast<long>(at));
  _radii.erase(_radii.begin() + static_cast<long>(at));
  // Before the release, which may be the last one and destroy the point.
  Left(removed);
  removed->Release();
  Changed(flag);
  return standInCall.Done(S_OK);
}

long GeomRoute::RemovePoints(const KOVRawCollint& indices, int flag) {
  KOVStandIn::StandInCall standInCall("KOVIL3gGeomRoute::RemovePoints");
  if (standInCall.Fails())
    return E_FAIL;
  // Every index is checked first, so one bad index leaves the route unchanged.
  for (int index : indices)
    if (!Valid(index))
      return E_INVALIDARG;
  Changing(flag);
  // One pass over the points: the ones kept move down over the removed ones. An index given
  // twice names one point, removed once.
  std::vector<bool> removing(_points.size(), false);
  for (int index : indices)
    removing[static_cast<std::size_t>(index - 1)] = true;
  std::vector<PointBase*> removed;
  std::size_t kept = 0;
  // With points {A, B, C, D} and indices {2, 4}, A stays, C moves to the second slot and kept ends
  // at 2. The radii move along. References move with their pointers, so only the removed points
  // are released.
  for (std::size_t i = 0; i < _points.size(); ++i) {
    if (removing[i]) {
      removed.push_back(_points[i]);
      continue;
    }
    _points[kept] = _points[i];
    _radii[kept] = _radii[i];
    ++kept;
  }
  Moved();
  _points.resize(kept);
  _radii.resize(kept);
  // Released once the route is whole again, so that what a release undoes sees it so.
  for (PointBase* point : removed)
    Left(point);
  for (PointBase* point : removed)
    point->Release();
  Changed(flag);
  return standInCall.Done(S_OK);
}

long GeomRoute::ReplacePoint(const KOVISpecObject* point, int index, int flag) {
  KOVStandIn::StandInCall standInCall("KOVIL3gGeomRoute::ReplacePoint");
  if (standInCall.Fails())
    return E_FAIL;
  PointBase* feature = PointBase::FromInterface(const_cast<KOVISpecObject*>(point));
  if (!feature)
    return E_INVALIDARG;
  if (!Valid(index))
    return E_INVALIDARG;
  Changing(flag);
  // Taken before the old point is released: when a point replaces itself, the count must not reach
  // zero in between.
  feature->AddRef();
  PointBase*& slot = _points[static_cast<std::size_t>(index - 1)];
  // From here on feature is the old point and slot the new one. The radius at this index is not
  // touched, so the new point takes over the bend.
  std::swap(slot, feature);
  // No other index shifts, so this updates the cached positions in place, where insertions and
  // removals call Moved().
  Replaced(feature, slot, index);
  Left(feature);
  feature->Release();
  Changed(flag);
  Placed(slot);
  return standInCall.Done(S_OK);
}

long GeomRoute::GetNumberOfPoints(int& count) {
  KOVStandIn::StandInCall standInCall("KOVIL3gGeomRoute::GetNumberOfPoints");
  if (standInCall.Fails())
    return E_FAIL;
  count = static_cast<int>(_points.size());
  return S_OK;
}

long GeomRoute::GetDefaultBendRadius(double& radius) {
  KOVStandIn::StandInCall standInCall("KOVIL3gGeomRoute::GetDefaultBendRadius");
  if (standInCall.Fails())
    return E_FAIL;
  radius = _defaultRadius;
  return S_OK;
}

long GeomRoute::SetDefaultBendRadius(double radius) {
  KOVStandIn::StandInCall standInCall("KOVIL3gGeomRoute::SetDefaultBendRadius");
  if (standInCall.Fails())
    return E_FAIL;
  if (radius < 0.0)
    return E_INVALIDARG;
  Changing(1);
  _defaultRadius = radius;
  Changed(1);
  return standInCall.Done(S_OK);
}

long GeomRoute::GetSlope(double& slope) {
  KOVStandIn::StandInCall standInCall("KOVIL3gGeomRoute::GetSlope");
  if (standInCall.Fails())
    return E_FAIL;
  slope = _slope;
  return S_OK;
}

long GeomRoute::SetSlope(double slope) {
  KOVStandIn::StandInCall standInCall("KOVIL3gGeomRoute::SetSlope");
  if (standInCall.Fails())
    return E_FAIL;
  // Rebuild does not read the slope, so the route curve is not marked.
  _slope = slope;
  return standInCall.Done(S_OK);
}

long GeomRoute::SetBendRadius(int index, double radius) {
  KOVStandIn::StandInCall standInCall("KOVIL3gGeomRoute::SetBendRadius");
  if (standInCall.Fails())
    return E_FAIL;
  if (!Valid(index))
    return E_INVALIDARG;
  // The bend shows on the route curve at its next read.
  _radii[static_cast<std::size_t>(index - 1)] = radius;
  Changed(1);
  return standInCall.Done(S_OK);
}

long GeomRoute::GetBendRadius(int index, double& radius) {
  KOVStandIn::StandInCall standInCall("KOVIL3gGeomRoute::GetBendRadius");
  if (standInCall.Fails())
    return E_FAIL;
  // Gives the radius as set, so 0 means none; GetStraightLengthRadius puts the default in its
  // place.
  radius = 0.0;
  if (!Valid(index))
    return E_INVALIDARG;
  radius = _radii[static_cast<std::size_t>(index - 1)];
  return S_OK;
}

// Asks the point itself and not the route curve, so edits made with flag 0 are seen here.
long GeomRoute::GetPointData(int index, KOVMathPoint& coordinates) {
  if (!Valid(index))
    return E_INVALIDARG;
  return _points[static_cast<std::size_t>(index - 1)]->Coordinates(coordinates);
}

// Rebuilds at once, marked or not, which also brings edits made with flag 0 onto the curves. The
// guide curve is renewed only if one was made.
long GeomRoute::Refresh() {
  Rebuild(_routeCurve);
  if (_guideCurve)
    Rebuild(_guideCurve);
  return S_OK;
}

long GeomRoute::GetRouteCurve(KOVISpecObject*& curve) {
  curve = nullptr;
  KOVStandIn::StandInCall standInCall("KOVIL3gGeomRoute::GetRouteCurve");
  if (standInCall.Fails())
    return E_FAIL;
  // Nothing is rebuilt here: a marked curve renews itself when its points are read.
  curve = _routeCurve;
  curve->AddRef();
  return S_OK;
}

long GeomRoute::GetStraightLengthRadius(int index, double& radius) {
  KOVStandIn::StandInCall standInCall("KOVIL3gGeomRoute::GetStraightLengthRadius");
  if (standInCall.Fails())
    return E_FAIL;
  radius = 0.0;
  if (!Valid(index))
    return E_INVALIDARG;
  const double set = _radii[static_cast<std::size_t>(index - 1)];
  // With a default of 50 and radii {0, 30}, index 1 gives 50 and index 2 gives 30.
  radius = !ExactlyEqual(set, 0.0) ? set : _defaultRadius;
  return S_OK;
}

long GeomRoute::GetOrientation(int& mode, KOVMathVector& orientation) {
  KOVStandIn::StandInCall standInCall("KOVIL3gGeomRoute::GetOrientation");
  if (standInCall.Fails())
    return E_FAIL;
  mode = _orientationMode;
  orientation = _orientation;
  return S_OK;
}

long GeomRoute::SetOrientation(const KOVMathVector& orientation) {
  KOVStandIn::StandInCall standInCall("KOVIL3gGeomRoute::SetOrientation");
  if (standInCall.Fails())
    return E_FAIL;
  // Only the vector changes; the mode that GetOrientation reports stays as it was.
  _orientation = orientation;
  return standInCall.Done(S_OK);
}

long GeomRoute::GetGuideCurve(KOVISpecObject*& curve, int mode) {
  curve = nullptr;
  KOVStandIn::StandInCall standInCall("KOVIL3gGeomRoute::GetGuideCurve");
  if (standInCall.Fails())
    return E_FAIL;
  if (!_guideCurve) {
    // Any mode but 1 only asks: with no guide curve the answer is S_FALSE and a null curve.
    if (mode != 1)
      return S_FALSE;
    _guideCurve = new Curve(KOVUnicodeString("GuideCurve"));
    Append(_guideCurve);
    _guideCurve->Release();
    // Filled at once, because a new curve is empty and carries no mark that would fill it on
    // reading.
    Rebuild(_guideCurve);
  }
  curve = _guideCurve;
  curve->AddRef();
  return S_OK;
}

long GeomRoute::GetSection(KOVISpecObject*& section) {
  section = nullptr;
  KOVStandIn::StandInCall standInCall("KOVIL3gGeomRoute::GetSection");
  if (standInCall.Fails())
    return E_FAIL;
  // The section feature is made on first request, and again when the kept one no longer has this
  // route as its father.
  if (!_sectionFeature || Feature::FromInterface(_sectionFeature)->Father() != this) {
    auto* made = new Feature({"L3gSection"}, KOVUnicodeString("Section"));
    _sectionFeature.Attach(made);
    Append(made);
  }
  section = _sectionFeature;
  section->AddRef();
  return S_OK;
}

long GeomRoute::GetFlexibleCurve(KOVISpecObject*& curve) {
  KOVStandIn::StandInCall standInCall("KOVIL3gGeomRoute::GetFlexibleCurve");
  if (standInCall.Fails())
    return E_FAIL;
  curve = _flexible;
  if (!curve)
    return S_FALSE;
  curve->AddRef();
  return S_OK;
}

long GeomRoute::SetFlexibleCurve(KOVISpecObject* curve) {
  KOVStandIn::StandInCall standInCall("KOVIL3gGeomRoute::SetFlexibleCurve");
  if (standInCall.Fails())
    return E_FAIL;
  // A null curve or one that is no spline is refused, and the route keeps the flexible curve it
  // had.
  auto* spline = curve ? dynamic_cast<Spline*>(curve->GetImpl()) : nullptr;
  if (!spline)
    return E_INVALIDARG;
  _setFlexible = curve;
  _flexible = spline;
  return standInCall.Done(S_OK);
}

// Gives the spline already there, whether it was set or made earlier, and makes one only when
// there is none. Its creation reference is given back after Append, as for the route curve.
Spline* GeomRoute::MakeFlexible() {
  if (!_flexible) {
    _flexible = new Spline;
    Append(_flexible);
    _flexible->Release();
  }
  return _flexible;
}

long GeomRoute::GetDiameter(double& diameter) {
  KOVStandIn::StandInCall standInCall("KOVIL3gRoundSection::GetDiameter");
  if (standInCall.Fails())
    return E_FAIL;
  diameter = _section.diameter;
  return S_OK;
}

long GeomRoute::GetFirstSize(double& size) {
  KOVStandIn::StandInCall standInCall("KOVIL3gSketchSection::GetFirstSize");
  if (standInCall.Fails())
    return E_FAIL;
  size = _section.first;
  return S_OK;
}

long GeomRoute::GetSecondSize(double& size) {
  KOVStandIn::StandInCall standInCall("KOVIL3gSketchSection::GetSecondSize");
  if (standInCall.Fails())
    return E_FAIL;
  size = _section.second;
  return S_OK;
}

long GeomRoute::GetSectionType(KOVUnicodeString& type) {
  KOVStandIn::StandInCall standInCall("KOVIL3gSketchSection::GetSectionType");
  if (standInCall.Fails())
    return E_FAIL;
  type = _section.type;
  return S_OK;
}

long GeomRoute::GetSectionKind(unsigned char& kind) {
  kind = 0;
  KOVStandIn::StandInCall standInCall("KOVIL3gSketchSection::GetSectionKind");
  if (standInCall.Fails())
    return E_FAIL;
  // The number the section's type names; 1 when it names none.
  int number = 1;
  // A type of "3" gives 3. A null type, text that is no number, and a number of 0 or below all
  // give 1.
  if (!_section.type.IsNull() && !_section.type.ConvertToNum(&number))
    number = 1;
  kind = static_cast<unsigned char>(number > 0 ? number : 1);
  return S_OK;
}

long GeomRoute::GetSketchType(int& type) {
  KOVStandIn::StandInCall standInCall("KOVIL3gSketchSection::GetSketchType");
  if (standInCall.Fails())
    return E_FAIL;
  type = _section.sketchType;
  return S_OK;
}

// Both dimension kinds read the sizes the section was made with.
long GeomRoute::GetHeight(int kind, double& height) {
  KOVStandIn::StandInCall standInCall("KOVIL3gSketchSection::GetHeight");
  if (standInCall.Fails())
    return E_FAIL;
  // Only the kinds 2 and 3 are accepted, and both give the same size.
  if (kind != 2 && kind != 3)
    return E_INVALIDARG;
  height = _section.second;
  return S_OK;
}

long GeomRoute::GetWidth(int kind, double& width) {
  KOVStandIn::StandInCall standInCall("KOVIL3gSketchSection::GetWidth");
  if (standInCall.Fails())
    return E_FAIL;
  if (kind != 2 && kind != 3)
    return E_INVALIDARG;
  // Width is the first size and height the second: a section made with 40 and 20 is 40 wide and 20
  // high.
  width = _section.first;
  return S_OK;
}

long GeomRoute::GetThickness(double& thickness) {
  KOVStandIn::StandInCall standInCall("KOVIL3gSketchSection::GetThickness");
  if (standInCall.Fails())
    return E_FAIL;
  thickness = _section.thickness;
  return S_OK;
}

}  // namespace KOVStandIn
