// The flexible curve's control points and tangents.
#include "control/Faults.h"
#include "layout/GeomRoute.h"

namespace KOVStandIn {
namespace {
// A vector that Normalize refuses, such as the difference of two coincident points, becomes the X
// axis, so the tangents built here have a usable direction.
KOVMathVector Unit(KOVMathVector v) {
  return v.Normalize() ? v : KOVMathVector(1, 0, 0);
}

KOVMathPoint At(PointBase* point) {
  KOVMathPoint coordinates;
  point->Coordinates(coordinates);
  return coordinates;
}
}  // namespace

// Brings the tangent list to the length of the control point list before handing it out, so that a
// valid 1-based index minus one is in range in both. The resize works only at the tail: code that
// inserts or erases in the middle must change both lists itself, or tangents shift to other
// points.
std::vector<Spline::Tangent>& Spline::Tangents() {
  _tangents.resize(_controlPoints.size());
  return _tangents;
}

long Spline::GetNumberOfControlPoints(int& count) {
  count = 0;
  KOVStandIn::StandInCall standInCall("KOVIRPFSpline::GetNumberOfControlPoints");
  if (standInCall.Fails())
    return E_FAIL;
  count = static_cast<int>(_controlPoints.size());
  return S_OK;
}

// Indices count from 1. On success the caller receives its own reference and must release it; on
// failure the point is null.
long Spline::GetControlPoint(int index, KOVISpecObject*& point) {
  point = nullptr;
  KOVStandIn::StandInCall standInCall("KOVIRPFSpline::GetControlPoint");
  if (standInCall.Fails())
    return E_FAIL;
  if (!Valid(index))
    return E_INVALIDARG;
  point = _controlPoints[static_cast<std::size_t>(index - 1)];
  point->AddRef();
  return S_OK;
}

// Puts the point so that it becomes control point at (1 to count + 1).
long Spline::Put(KOVISpecObject* point, int at) {
  PointBase* feature = PointBase::FromInterface(point);
  if (!feature || at < 1 || at > static_cast<int>(_controlPoints.size()) + 1)
    return E_INVALIDARG;
  // The lists are matched before the point goes in. Afterwards, the resize would already add an
  // entry at the end, and the insert below would add a second one. With three points and at = 2,
  // both inserts use offset 1, so the old second point moves to third place together with its
  // tangent.
  std::vector<Tangent>& tangents = Tangents();
  // The list holds one reference for each entry, given back on removal or replacement.
  feature->AddRef();
  _controlPoints.insert(_controlPoints.begin() + (at - 1), feature);
  tangents.insert(tangents.begin() + (at - 1), Tangent());
  return S_OK;
}

long Spline::AppendControlPoint(KOVISpecObject* point) {
  KOVStandIn::StandInCall standInCall("KOVIRPFSpline::AppendControlPoint");
  if (standInCall.Fails())
    return E_FAIL;
  return standInCall.Done(Put(point, static_cast<int>(_controlPoints.size()) + 1));
}

long Spline::AddControlPoint(KOVISpecObject* point, int position) {
  KOVStandIn::StandInCall standInCall("KOVIRPFSpline::AddControlPoint");
  if (standInCall.Fails())
    return E_FAIL;
  // After the point at the position: 0 (at the front) to the count (at the end).
  if (position < 0 || position > static_cast<int>(_controlPoints.size()))
    return E_INVALIDARG;
  // Put counts places, not predecessors, hence the shift by one: with three points, position 0
  // puts the new point first and position 3 puts it fourth.
  return standInCall.Done(Put(point, position + 1));
}

// The new point takes the given position and moves the one there back, unlike AddControlPoint,
// which places it after. Put checks the range, so count + 1 is accepted and appends.
long Spline::InsertControlPoint(KOVISpecObject* point, int position) {
  KOVStandIn::StandInCall standInCall("KOVIRPFSpline::InsertControlPoint");
  if (standInCall.Fails())
    return E_FAIL;
  return standInCall.Done(Put(point, position));
}

long Spline::RemoveControlPoint(int position) {
  KOVStandIn::StandInCall standInCall("KOVIRPFSpline::RemoveControlPoint");
  if (standInCall.Fails())
    return E_FAIL;
  if (!Valid(position))
    return E_INVALIDARG;
  // Fetched before the point is erased; a resize after it would cut off the last point's tangent
  // instead of the removed one's.
  std::vector<Tangent>& tangents = Tangents();
  const auto at = static_cast<long>(position - 1);
  PointBase* removed = _controlPoints[static_cast<std::size_t>(at)];
  _controlPoints.erase(_controlPoints.begin() + at);
  tangents.erase(tangents.begin() + at);
  // Released last, when neither list needs the point any more, since this may be its final
  // reference.
  removed->Release();
  return standInCall.Done(S_OK);
}

long Spline::ReplaceControlPoint(KOVISpecObject* point, int position) {
  KOVStandIn::StandInCall standInCall("KOVIRPFSpline::ReplaceControlPoint");
  if (standInCall.Fails())
    return E_FAIL;
  PointBase* feature = PointBase::FromInterface(point);
  if (!feature || !Valid(position))
    return E_INVALIDARG;
  // Taking the new reference before dropping the old one lets a point be replaced by itself
  // without its count reaching zero in between. After the swap, feature holds the former point, so
  // the Release below applies to that one.
  feature->AddRef();
  std::swap(_controlPoints[static_cast<std::size_t>(position - 1)], feature);
  feature->Release();
  // A tangent belongs to the point it was set on, so the replacement starts with a blank entry.
  Tangents()[static_cast<std::size_t>(position - 1)] = Tangent();
  return standInCall.Done(S_OK);
}

// A point without a stored direction gives S_FALSE and null, which callers must tell apart from
// S_OK before using the result.
long Spline::GetTangent(int index, KOVISpecObject*& direction) {
  direction = nullptr;
  KOVStandIn::StandInCall standInCall("KOVIRPFSpline::GetTangent");
  if (standInCall.Fails())
    return E_FAIL;
  if (!Valid(index))
    return E_INVALIDARG;
  direction = Tangents()[static_cast<std::size_t>(index - 1)].direction;
  if (!direction)
    return S_FALSE;
  direction->AddRef();
  return S_OK;
}

long Spline::SetTangent(int index, KOVISpecObject* direction) {
  KOVStandIn::StandInCall standInCall("KOVIRPFSpline::SetTangent");
  if (standInCall.Fails())
    return E_FAIL;
  if (!Valid(index) || !direction)
    return E_INVALIDARG;
  Tangent& tangent = Tangents()[static_cast<std::size_t>(index - 1)];
  tangent.direction = direction;
  // Setting a direction starts from its own sense, discarding any earlier inversion.
  tangent.sense = 1;
  return standInCall.Done(S_OK);
}

long Spline::RemoveTangent(int index) {
  KOVStandIn::StandInCall standInCall("KOVIRPFSpline::RemoveTangent");
  if (standInCall.Fails())
    return E_FAIL;
  if (!Valid(index))
    return E_INVALIDARG;
  Tangent& tangent = Tangents()[static_cast<std::size_t>(index - 1)];
  if (!tangent.sense)
    return S_FALSE;
  tangent = Tangent();
  return standInCall.Done(S_OK);
}

// Flips only the sign, from 1 to -1 and back. GetTangent still hands out the direction as it was
// set; TangentAt applies the sign. Without an imposed tangent there is nothing to flip, and the
// call fails.
long Spline::InvertTangent(int index) {
  KOVStandIn::StandInCall standInCall("KOVIRPFSpline::InvertTangent");
  if (standInCall.Fails())
    return E_FAIL;
  if (!Valid(index))
    return E_INVALIDARG;
  Tangent& tangent = Tangents()[static_cast<std::size_t>(index - 1)];
  if (!tangent.sense)
    return E_FAIL;
  tangent.sense = -tangent.sense;
  return standInCall.Done(S_OK);
}

long Spline::GetTangentState(int index, int& state) {
  state = 0;
  if (!Valid(index))
    return E_INVALIDARG;
  const Tangent& tangent = Tangents()[static_cast<std::size_t>(index - 1)];
  // The kept mark wins: -1 if kept, whatever the sense, else 1 for an imposed tangent and 0 for
  // none.
  state = tangent.kept ? -1 : tangent.sense != 0 ? 1 : 0;
  return S_OK;
}

void Spline::KeepTangent(int index) {
  if (Valid(index))
    Tangents()[static_cast<std::size_t>(index - 1)].kept = true;
}

int Spline::TangentSense(int index) {
  return Valid(index) ? Tangents()[static_cast<std::size_t>(index - 1)].sense : 0;
}

// An imposed tangent gives its direction times its sense, at unit length. Otherwise the direction
// runs from the previous point to the next: for (0,0,0), (1,1,0), (2,0,0) the middle tangent is
// (2,0,0), normalized to (1,0,0).
KOVMathVector Spline::TangentAt(int index) {
  const int count = static_cast<int>(_controlPoints.size());
  if (!Valid(index) || count < 2)
    return KOVMathVector(1, 0, 0);
  const Tangent& imposed = Tangents()[static_cast<std::size_t>(index - 1)];
  if (imposed.sense) {
    KOVMathVector v;
    double x = 0, y = 0, z = 0;
    imposed.direction->GetDouble("X", x);
    imposed.direction->GetDouble("Y", y);
    imposed.direction->GetDouble("Z", z);
    v.SetCoord(x, y, z);
    return Unit(v * static_cast<double>(imposed.sense));
  }
  // At either end the missing neighbour is replaced by the point itself, which leaves the chord to
  // the only neighbour.
  const int before = index > 1 ? index - 1 : index;
  const int after = index < count ? index + 1 : index;
  return Unit(At(_controlPoints[static_cast<std::size_t>(after - 1)]) -
              At(_controlPoints[static_cast<std::size_t>(before - 1)]));
}

// Appends one point and one tangent per control point, in the same order, without clearing the
// vectors; MakeBody relies on the two matching entry by entry.
void Spline::Path(std::vector<KOVMathPoint>& path, std::vector<KOVMathVector>& tangents) {
  for (std::size_t i = 0; i < _controlPoints.size(); ++i) {
    path.push_back(At(_controlPoints[i]));
    tangents.push_back(TangentAt(static_cast<int>(i + 1)));
  }
}

Body* Spline::MakeBody() {
  std::vector<KOVMathPoint> path;
  std::vector<KOVMathVector> tangents;
  Path(path, tangents);
  return Body::MakeWire(CurveShape::Through(path), tangents);
}

}  // namespace KOVStandIn
