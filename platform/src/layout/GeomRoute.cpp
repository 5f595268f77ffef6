#include "layout/GeomRoute.h"

#include <algorithm>
#include <set>

#include "control/Exact.h"
#include "control/Faults.h"
#include "control/ObjectControl.h"

namespace KOVStandIn {

Curve::Curve(const KOVUnicodeString& name) : Feature({"Polyline", "Curve"}, name) {}

Spline::Spline()
    : KOVImplementsOn(std::vector<std::string>{"Spline", "Curve"}, KOVUnicodeString("Spline")) {}

Spline::~Spline() {
  for (PointBase* point : _controlPoints)
    point->Release();
}

GeomRoute::GeomRoute(const KOVUnicodeString& name, double defaultRadius, const Section& section)
    : KOVImplementsOn(std::vector<std::string>{"KOVL3gGeomRoute"}, name),
      _defaultRadius(defaultRadius),
      _section(section),
      _routeCurve(new Curve(KOVUnicodeString("RouteCurve"))) {
  Append(_routeCurve);
  _routeCurve->Release();
  // A route has one kind of section: it does not answer the other one.
  if (_section.diameter > 0.0)
    Refuse(static_cast<KOVIL3gGeomRoute*>(this), IID_KOVIL3gSketchSection);
  else
    Refuse(static_cast<KOVIL3gGeomRoute*>(this), IID_KOVIL3gRoundSection);
}

GeomRoute::~GeomRoute() {
  for (PointBase* point : _points)
    point->Release();
}

GeomRoute* GeomRoute::FromInterface(KOVBaseUnknown* object) {
  return object ? dynamic_cast<GeomRoute*>(object->GetImpl()) : nullptr;
}

void GeomRoute::Changed(int flag) {
  if (flag)
    Rebuild(_routeCurve);
}

void GeomRoute::Rebuild(Curve* curve) {
  curve->Points().clear();
  for (PointBase* point : _points) {
    KOVMathPoint coordinates;
    if (SUCCEEDED(point->Coordinates(coordinates)))
      curve->Points().push_back(coordinates);
  }
}

long GeomRoute::AddPoint(const KOVISpecObject* point, int index, int flag) {
  if (CheckFault("KOVIL3gGeomRoute::AddPoint"))
    return E_FAIL;
  PointBase* feature = PointBase::FromInterface(const_cast<KOVISpecObject*>(point));
  if (!feature)
    return E_INVALIDARG;
  const int count = static_cast<int>(_points.size());
  if (index == -1)
    index = count + 1;
  if (index < 1 || index > count + 1)
    return E_INVALIDARG;
  feature->AddRef();
  Moved();
  _points.insert(_points.begin() + (index - 1), feature);
  _radii.insert(_radii.begin() + (index - 1), 0.0);
  Changed(flag);
  return S_OK;
}

long GeomRoute::AddPoints(const KOVListValKOVISpecObject_var& points, int position, int flag) {
  if (CheckFault("KOVIL3gGeomRoute::AddPoints"))
    return E_FAIL;
  const int count = static_cast<int>(_points.size());
  if (position == -1)
    position = count + 1;
  if (position < 1 || position > count + 1)
    return E_INVALIDARG;
  std::vector<PointBase*> added;
  for (const KOVISpecObject_var& point : points) {
    PointBase* feature = PointBase::FromInterface(point);
    if (!feature)
      return E_INVALIDARG;
    added.push_back(feature);
  }
  for (PointBase* feature : added)
    feature->AddRef();
  Moved();
  _points.insert(_points.begin() + (position - 1), added.begin(), added.end());
  _radii.insert(_radii.begin() + (position - 1), added.size(), 0.0);
  Changed(flag);
  return S_OK;
}

long GeomRoute::GetIndicesOfPoint(const KOVISpecObject* point, KOVRawCollint& indices) {
  indices.RemoveAll();
  PointBase* feature = PointBase::FromInterface(const_cast<KOVISpecObject*>(point));
  if (!feature)
    return E_INVALIDARG;
  if (!_positionsValid) {
    _positions.clear();
    for (std::size_t i = 0; i < _points.size(); ++i)
      _positions[_points[i]].push_back(static_cast<int>(i + 1));
    _positionsValid = true;
  }
  auto found = _positions.find(feature);
  if (found != _positions.end())
    for (int index : found->second)
      indices.Append(index);
  return indices.Size() ? S_OK : S_FALSE;
}

long GeomRoute::GetPoint(int index, KOVISpecObject*& point) {
  point = nullptr;
  if (CheckFault("KOVIL3gGeomRoute::GetPoint"))
    return E_FAIL;
  if (!Valid(index))
    return E_INVALIDARG;
  point = _points[static_cast<std::size_t>(index - 1)];
  point->AddRef();
  return S_OK;
}

long GeomRoute::RemovePoint(int index, int flag) {
  if (CheckFault("KOVIL3gGeomRoute::RemovePoint"))
    return E_FAIL;
  if (!Valid(index))
    return E_INVALIDARG;
  const auto at = static_cast<std::size_t>(index - 1);
  PointBase* removed = _points[at];
  Moved();
  _points.erase(_points.begin() + static_cast<long>(at));
  _radii.erase(_radii.begin() + static_cast<long>(at));
  removed->Release();
  Changed(flag);
  return S_OK;
}

long GeomRoute::RemovePoints(const KOVRawCollint& indices, int flag) {
  if (CheckFault("KOVIL3gGeomRoute::RemovePoints"))
    return E_FAIL;
  std::set<int, std::greater<int>> unique(indices.begin(), indices.end());
  for (int index : unique)
    if (!Valid(index))
      return E_INVALIDARG;
  for (int index : unique)
    RemovePoint(index, 0);
  Changed(flag);
  return S_OK;
}

long GeomRoute::ReplacePoint(const KOVISpecObject* point, int index, int flag) {
  if (CheckFault("KOVIL3gGeomRoute::ReplacePoint"))
    return E_FAIL;
  PointBase* feature = PointBase::FromInterface(const_cast<KOVISpecObject*>(point));
  if (!feature)
    return E_INVALIDARG;
  if (!Valid(index))
    return E_INVALIDARG;
  feature->AddRef();
  Moved();
  PointBase*& slot = _points[static_cast<std::size_t>(index - 1)];
  std::swap(slot, feature);
  feature->Release();
  Changed(flag);
  return S_OK;
}

long GeomRoute::GetNumberOfPoints(int& count) {
  count = static_cast<int>(_points.size());
  return S_OK;
}

long GeomRoute::GetDefaultBendRadius(double& radius) {
  radius = _defaultRadius;
  return S_OK;
}

long GeomRoute::SetBendRadius(int index, double radius) {
  if (!Valid(index))
    return E_INVALIDARG;
  _radii[static_cast<std::size_t>(index - 1)] = radius;
  return S_OK;
}

long GeomRoute::GetBendRadius(int index, double& radius) {
  radius = 0.0;
  if (!Valid(index))
    return E_INVALIDARG;
  radius = _radii[static_cast<std::size_t>(index - 1)];
  return S_OK;
}

long GeomRoute::GetPointData(int index, KOVMathPoint& coordinates) {
  if (!Valid(index))
    return E_INVALIDARG;
  return _points[static_cast<std::size_t>(index - 1)]->Coordinates(coordinates);
}

long GeomRoute::Refresh() {
  Rebuild(_routeCurve);
  if (_guideCurve)
    Rebuild(_guideCurve);
  return S_OK;
}

long GeomRoute::GetRouteCurve(KOVISpecObject*& curve) {
  curve = nullptr;
  if (CheckFault("KOVIL3gGeomRoute::GetRouteCurve"))
    return E_FAIL;
  curve = _routeCurve;
  curve->AddRef();
  return S_OK;
}

long GeomRoute::GetStraightLengthRadius(int index, double& radius) {
  radius = 0.0;
  if (!Valid(index))
    return E_INVALIDARG;
  const double set = _radii[static_cast<std::size_t>(index - 1)];
  radius = !ExactlyEqual(set, 0.0) ? set : _defaultRadius;
  return S_OK;
}

long GeomRoute::GetOrientation(int& mode, KOVMathVector& orientation) {
  if (CheckFault("KOVIL3gGeomRoute::GetOrientation"))
    return E_FAIL;
  mode = _orientationMode;
  orientation = _orientation;
  return S_OK;
}

long GeomRoute::SetOrientation(const KOVMathVector& orientation) {
  _orientation = orientation;
  return S_OK;
}

long GeomRoute::GetGuideCurve(KOVISpecObject*& curve, int mode) {
  curve = nullptr;
  if (CheckFault("KOVIL3gGeomRoute::GetGuideCurve"))
    return E_FAIL;
  if (!_guideCurve) {
    if (mode != 1)
      return S_FALSE;
    _guideCurve = new Curve(KOVUnicodeString("GuideCurve"));
    Append(_guideCurve);
    _guideCurve->Release();
    Rebuild(_guideCurve);
  }
  curve = _guideCurve;
  curve->AddRef();
  return S_OK;
}

long GeomRoute::GetSection(KOVISpecObject*& section) {
  section = nullptr;
  if (CheckFault("KOVIL3gGeomRoute::GetSection"))
    return E_FAIL;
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
  curve = _flexible;
  if (!curve)
    return S_FALSE;
  curve->AddRef();
  return S_OK;
}

Spline* GeomRoute::MakeFlexible() {
  if (!_flexible) {
    _flexible = new Spline;
    Append(_flexible);
    _flexible->Release();
  }
  return _flexible;
}

long GeomRoute::GetDiameter(double& diameter) {
  diameter = _section.diameter;
  return S_OK;
}

long GeomRoute::GetFirstSize(double& size) {
  size = _section.first;
  return S_OK;
}

long GeomRoute::GetSecondSize(double& size) {
  size = _section.second;
  return S_OK;
}

long GeomRoute::GetSectionType(KOVUnicodeString& type) {
  type = _section.type;
  return S_OK;
}

long GeomRoute::GetSectionKind(unsigned char& kind) {
  kind = 0;
  if (CheckFault("KOVIL3gSketchSection::GetSectionKind"))
    return E_FAIL;
  // The number the section's type names; 1 when it names none.
  int number = 1;
  if (!_section.type.IsNull() && !_section.type.ConvertToNum(&number))
    number = 1;
  kind = static_cast<unsigned char>(number > 0 ? number : 1);
  return S_OK;
}

}  // namespace KOVStandIn
