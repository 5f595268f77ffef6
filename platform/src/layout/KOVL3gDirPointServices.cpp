/*
 * Creates and edits a point placed from a start point along a direction at a length. The methods
 * share one current point, which SetEngPointSpec or CreatePointInDirection must supply first;
 * without it the editing calls return E_FAIL. Start point and length go through the point's
 * interface, while a change of direction needs the concrete model behind it.
 */
#include "KOVL3gDirPointServices.h"

#include "KOVIL3dPort.h"
#include "KOVIMf3DAxisSystem.h"
#include "control/Faults.h"
#include "layout/GeomRoute.h"

namespace {
// Goes through the implementation object to reach the concrete class. The result is null for a
// missing point and for one implemented by another class, so callers must test it.
KOVStandIn::DirectionalPoint* ModelOf(KOVBaseUnknown* point) {
  return point ? dynamic_cast<KOVStandIn::DirectionalPoint*>(point->GetImpl()) : nullptr;
}

// The direction an element gives, in its own part's frame.
long DirectionOf(KOVISpecObject* element, KOVMathVector& direction) {
  // The kinds are tried in order, port, axis system, then curve, and the first match decides. The
  // vector need not have unit length; SetDirection normalises it.
  if (KOVIL3dPort_var port = element)
    return port->GetDirection(direction);
  if (KOVIMf3DAxisSystem_var axisSystem = element) {
    KOVMathAxis axis;
    const long rc = axisSystem->GetAxis(axis);
    // An axis system gives its first axis. The result of reading it is returned, so the vector
    // counts only on success.
    direction = axis.GetFirstDirection();
    return rc;
  }
  if (auto* curve = dynamic_cast<KOVStandIn::Curve*>(KOVStandIn::Feature::FromInterface(element));
      curve && curve->Points().size() >= 2) {
    // Uses the chord from first to last point: (0,0,0), (5,5,0), (10,0,0) gives (10,0,0). A closed
    // curve gives a null vector, which SetDirection then rejects.
    direction = curve->Points().back() - curve->Points().front();
    return S_OK;
  }
  return E_FAIL;
}
}  // namespace

long KOVL3gDirPointServices::SetEngPointSpec(KOVISpecObject* point) {
  // The old point is replaced even when the new one does not fit, so after E_FAIL there is no
  // current point.
  _point = point;
  return _point ? S_OK : E_FAIL;
}

long KOVL3gDirPointServices::GetEngPointSpec(KOVISpecObject*& point) const {
  point = nullptr;
  KOVISpecObject_var feature(_point.get());
  if (!feature)
    return S_FALSE;
  point = feature;
  point->AddRef();
  return S_OK;
}

long KOVL3gDirPointServices::CreatePointInDirection(KOVISpecObject* reference,
                                                    KOVISpecObject* owner, KOVISpecObject*& point) {
  point = nullptr;
  KOVStandIn::StandInCall standInCall("KOVL3gDirPointServices::CreatePointInDirection");
  if (standInCall.Fails())
    return E_FAIL;
  KOVStandIn::Feature* father = KOVStandIn::Feature::FromInterface(owner);
  // Checked before anything is created, because the new point has to be appended to an owner.
  if (!father)
    return E_INVALIDARG;
  auto* created = new KOVStandIn::DirectionalPoint(KOVStandIn::Feature::FromInterface(reference),
                                                   KOVMathVector(1, 0, 0), 0.0);
  father->Append(created);
  // The new point also becomes the current one, so the setters can be called straight after this.
  _point = static_cast<KOVIL3gGeomDirectionalPoint*>(created);
  point = created;  // the creation's reference goes to the caller
  return standInCall.Done(S_OK, point);
}

long KOVL3gDirPointServices::SetStartPoint(KOVISpecObject* start) {
  KOVStandIn::StandInCall standInCall("KOVL3gDirPointServices::SetStartPoint");
  if (standInCall.Fails())
    return E_FAIL;
  return standInCall.Done(_point ? _point->SetStartPoint(start) : E_FAIL);
}

long KOVL3gDirPointServices::GetStartPoint(KOVISpecObject*& start) {
  start = nullptr;
  return _point ? _point->GetStartPoint(start) : E_FAIL;
}

long KOVL3gDirPointServices::SetDirection(KOVISpecObject* element,
                                          const KOVMathVector* orientation) {
  KOVStandIn::StandInCall standInCall("KOVL3gDirPointServices::SetDirection");
  if (standInCall.Fails())
    return E_FAIL;
  KOVStandIn::DirectionalPoint* model = ModelOf(_point);
  KOVMathVector direction;
  // Everything is checked before the model is touched, so a bad element leaves the point as it
  // was.
  if (!model || !element || FAILED(DirectionOf(element, direction)) || !direction.Normalize())
    return E_FAIL;
  // The orientation only chooses between the two senses of the line. Direction (1,0,0) with
  // orientation (-1,0.5,0) gives -1, so it becomes (-1,0,0); a perpendicular orientation gives 0
  // and changes nothing.
  if (orientation && direction * *orientation < 0.0)
    direction = -direction;
  // The element is recorded first, and if it is refused the computed direction is not written.
  const long rc = model->SetDirectionElement(element);
  if (FAILED(rc))
    return standInCall.Done(rc);
  model->SetDirection(direction);
  return standInCall.Done(S_OK);
}

long KOVL3gDirPointServices::SetLength(double length) {
  KOVStandIn::StandInCall standInCall("KOVL3gDirPointServices::SetLength");
  if (standInCall.Fails())
    return E_FAIL;
  return standInCall.Done(_point ? _point->SetLength(length) : E_FAIL);
}

long KOVL3gDirPointServices::GetLength(double& length) {
  return _point ? _point->GetLength(length) : E_FAIL;
}

long KOVL3gDirPointServices::GetLength(KOVISpecObject*& parameter) {
  parameter = nullptr;
  // Hands out the parameter object behind the length, where the other overload gives its value.
  return _point ? _point->GetLengthParameter(parameter) : E_FAIL;
}

long KOVL3gDirPointServices::GetRPFDirection(KOVISpecObject*& direction) {
  KOVStandIn::StandInCall standInCall("KOVL3gDirPointServices::GetRPFDirection");
  if (standInCall.Fails())
    return E_FAIL;
  direction = nullptr;
  if (!_point)
    return E_FAIL;
  const long rc = _point->GetDirectionElement(direction);
  // S_FALSE covers both a failed read and a point without a direction element; E_FAIL is kept for
  // a missing point.
  return SUCCEEDED(rc) && direction ? S_OK : S_FALSE;
}

long KOVL3gDirPointServices::InvertDirection() {
  KOVStandIn::StandInCall standInCall("KOVL3gDirPointServices::InvertDirection");
  if (standInCall.Fails())
    return E_FAIL;
  KOVStandIn::DirectionalPoint* model = ModelOf(_point);
  if (!model)
    return E_FAIL;
  // Only the vector is flipped and the direction element stays, so the two may then run opposite
  // ways. A second call restores the first sense.
  model->SetDirection(-model->Direction());
  return standInCall.Done(S_OK);
}
