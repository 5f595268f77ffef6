/*
 * Models a port as two objects: a geometry feature with an axis, an origin point and perhaps an
 * offset point, and a port that names this geometry and ties it to a product. The geometry answers
 * in the frame of its part, or in a context's frame after going through the occurrence's global
 * position. The service functions at the end lead from a port to its geometry. Methods that build
 * a StandInCall ask it whether to fail before they do their own work.
 */
#include "product/Port.h"

#include "KOVParmDictionary.h"
#include "KOVTevPortServices.h"
#include "control/Faults.h"
#include "layout/VertexFeature.h"
#include "om/ImplCast.h"
#include "product/Product.h"
#include "tev/TevObjects.h"

namespace KOVStandIn {

PortGeometry::PortGeometry(const KOVUnicodeString& name, const KOVMathAxis& axis,
                           KOVL3gGeomPortTypeEnum type, const KOVMathPoint* offset,
                           Feature* offsetReference)
    : KOVImplementsOn(std::vector<std::string>{"AxisSystem", "PortGeometry"}, name),
      _axis(axis),
      _type(type),
      _origin(new PointFeature(axis.GetOrigin(), name + KOVUnicodeString(".Point"))) {
  // The rotation is a value of the axis system; reading the axis does not apply it.
  _rotation.Attach(
      KOVParmDictionary::Create(KOVUnicodeString("Rotation"), KOVUnicodeString("ANGLE")));
  _rotation->Valuate(0.0);
  // The point becomes a child of this feature, which then holds it. The creation's reference is
  // given back, and the plain member pointer relies on the child staying in place.
  Append(_origin);
  _origin->Release();
  // Only the two offset types get an offset element; a point passed with another type is ignored.
  // An offset type with neither a point nor a referenced feature leaves the member null.
  const bool carriesOffset =
      type == KOVL3gGeomPortTwoPointOffset || type == KOVL3gGeomPortPlainOffset;
  // The referenced feature is tried first, so it wins when coordinates are given as well.
  if (carriesOffset && offsetReference) {
    _offset = new BRepPoint(offsetReference, name + KOVUnicodeString("_Offset"));
    Append(_offset);
    _offset->Release();
  } else if (carriesOffset && offset) {
    _offset = new PointFeature(*offset, name + KOVUnicodeString("_Offset"));
    Append(_offset);
    _offset->Release();
  }
}

long PortGeometry::GetGeometryPortType(KOVL3gGeomPortTypeEnum& type) {
  KOVStandIn::StandInCall standInCall("KOVIL3dPort::GetGeometryPortType");
  if (standInCall.Fails())
    return E_FAIL;
  type = _type;
  return S_OK;
}

long PortGeometry::GetPointFeature(KOVISpecObject*& point) {
  point = _origin;
  point->AddRef();
  return S_OK;
}

long PortGeometry::GetOffsetPoint(KOVISpecObject*& point) {
  KOVStandIn::StandInCall standInCall("KOVIL3dPort::GetOffsetPoint");
  if (standInCall.Fails())
    return E_FAIL;
  point = _offset;
  // S_FALSE is a success code, so a caller that only tests FAILED must still check the pointer for
  // null.
  if (!point)
    return S_FALSE;
  point->AddRef();
  return S_OK;
}

long PortGeometry::GetAxis(KOVMathAxis& axis) {
  KOVStandIn::StandInCall standInCall("KOVIMf3DAxisSystem::GetAxis");
  if (standInCall.Fails())
    return E_FAIL;
  axis = _axis;
  return S_OK;
}

long PortGeometry::GetDirection(KOVMathVector& direction) {
  direction = _axis.GetFirstDirection();
  return S_OK;
}

namespace {

// The map from the product's part frame to the frame of the context (global without one).
bool PartToContext(KOVBaseUnknown* product, KOVIMovable* context, KOVMathTransformation& map) {
  // The object must be an occurrence, because only an occurrence has a global position to start
  // from.
  Occurrence* occurrence = Occurrence::FromInterface(product);
  if (!occurrence)
    return false;
  KOVMathTransformation frame;
  if (context && FAILED(context->GetAbsPosition(frame)))
    return false;
  KOVMathTransformation inverse;
  if (FAILED(frame.ComputeInverse(inverse)))
    return false;
  // The right-hand factor applies first: part to global, then global to context. With the
  // occurrence moved by 10 along x and the context by 4, the part's origin goes to 10 and then to
  // 6.
  map = inverse * occurrence->Global();
  return true;
}

}  // namespace

long PortGeometry::GetDirectionIn(KOVBaseUnknown* product, KOVIMovable* context,
                                  KOVMathVector& direction) {
  KOVStandIn::StandInCall standInCall("KOVIL3dPort::GetDirectionIn");
  if (standInCall.Fails())
    return E_FAIL;
  KOVMathTransformation map;
  if (!PartToContext(product, context, map))
    return E_FAIL;
  // The direction is mapped from the stored axis on each call, so it follows later moves of the
  // occurrence or the context.
  direction = map * _axis.GetFirstDirection();
  return S_OK;
}

long PortGeometry::GetPositionIn(KOVBaseUnknown* product, KOVIMovable* context,
                                 KOVMathPoint& origin) {
  KOVStandIn::StandInCall standInCall("KOVIL3dPort::GetPositionIn");
  if (standInCall.Fails())
    return E_FAIL;
  KOVMathTransformation map;
  if (!PartToContext(product, context, map))
    return E_FAIL;
  origin = map * _axis.GetOrigin();
  return S_OK;
}

long PortGeometry::TestOffsetPoint() {
  KOVStandIn::StandInCall standInCall("KOVIL3dPort::TestOffsetPoint");
  if (standInCall.Fails())
    return E_FAIL;
  // S_FALSE says there is nothing to test, which differs from E_FAIL for a point on the wrong
  // side.
  if (!_offset)
    return S_FALSE;
  KOVMathPoint offset;
  _offset->Coordinates(offset);
  // The offset point must lie behind the origin, against the port's direction. With the origin at
  // 0 and the direction along x, a point at x = -5 gives -5 and S_OK, and one at x = 5 gives
  // E_FAIL. A point level with the origin gives 0 and also E_FAIL.
  return (offset - _axis.GetOrigin()) * _axis.GetFirstDirection() < 0.0 ? S_OK : E_FAIL;
}

// Keeps the origin point together with the axis. The offset point is not moved, so the answer of
// TestOffsetPoint can change.
long PortGeometry::SetAxis(const KOVMathAxis& axis) {
  _axis = axis;
  _origin->SetCoordinates(axis.GetOrigin());
  return S_OK;
}

long PortGeometry::GetRotationParameter(KOVBaseUnknown*& parameter) {
  parameter = nullptr;
  KOVStandIn::StandInCall standInCall("KOVIMf3DAxisSystem::GetRotationParameter");
  if (standInCall.Fails())
    return E_FAIL;
  // The caller gets the feature's own parameter, not a copy, so a value set on it is seen by later
  // readers.
  parameter = _rotation.get();
  parameter->AddRef();
  return S_OK;
}

// The geometry must be non-null and is counted. The owner is not counted: the product holds its
// ports, and counting back would keep both alive in a circle.
Port::Port(Product* owner, const KOVUnicodeString& name, PortGeometry* geometry)
    : _owner(owner), _name(name), _geometry(geometry) {
  _geometry->AddRef();
}

Port::~Port() {
  _geometry->Release();
}

long Port::GetOwner(KOVBaseUnknown*& product) {
  product = nullptr;
  // The owner is null once Orphan has been called.
  if (!_owner)
    return E_FAIL;
  product = static_cast<KOVIPrdObject*>(_owner);
  product->AddRef();
  return S_OK;
}

long Port::IsApplicationObject(int& yes) {
  yes = _application.IsNull() ? 0 : 1;
  return S_OK;
}

long Port::GetApplicationName(KOVUnicodeString& name) {
  KOVStandIn::StandInCall standInCall("KOVITevObject::GetApplicationName");
  if (standInCall.Fails())
    return E_FAIL;
  // A port without an application has no name to give, so the output is left untouched.
  if (_application.IsNull())
    return E_FAIL;
  name = _application;
  return S_OK;
}

long Port::GetSubObject(const KOVUnicodeString& application, const KOVIID& iid, void** out) {
  KOVStandIn::StandInCall standInCall("KOVITevObject::GetSubObject");
  if (standInCall.Fails())
    return E_FAIL;
  return MakeTevSubObject(static_cast<KOVIPLMPort*>(this), _application, application, iid, out);
}

long Port::GetTypeName(KOVUnicodeString& name) {
  KOVStandIn::StandInCall standInCall("KOVITevAppObject::GetTypeName");
  if (standInCall.Fails())
    return E_FAIL;
  if (_typeName.IsNull())
    return E_FAIL;
  name = _typeName;
  return S_OK;
}

KOVUnicodeString Port::GetAlias() {
  KOVStandIn::StandInCall standInCall("KOVIAlias::GetAlias");
  if (standInCall.Fails())
    return KOVUnicodeString();
  return _alias.IsNull() ? _name : _alias;
}

// A port makes no spool.
long Port::GetSpoolType(KOVIType*& type) {
  type = nullptr;
  KOVStandIn::StandInCall standInCall("KOVITevAppObject::GetSpoolType");
  standInCall.Fails();  // raises when armed to; the answer is E_FAIL either way
  return E_FAIL;
}

long Port::QueryTypedInterface(const KOVIID&, void** out) {
  KOVStandIn::StandInCall standInCall("KOVITevAppObject::QueryTypedInterface");
  if (standInCall.Fails())
    return E_FAIL;
  // The answer is the same for each interface asked for; the output pointer is still cleared for
  // callers that look only at it.
  if (!out)
    return E_INVALIDARG;
  *out = nullptr;
  return E_NOINTERFACE;
}

Port* Port::FromInterface(KOVBaseUnknown* object) {
  return ImplCast<Port>(object);
}

}  // namespace KOVStandIn

long KOVTevPortServices::GetDirectlyPublishedObject(KOVBaseUnknown* port, KOVBaseUnknown*& object) {
  object = nullptr;
  KOVStandIn::StandInCall standInCall("KOVTevPortServices::GetDirectlyPublishedObject");
  if (standInCall.Fails())
    return E_FAIL;
  // No product is asked for here, so an orphaned port still gives its geometry; GetPortGeometry
  // below also checks the owner.
  KOVStandIn::Port* model = KOVStandIn::Port::FromInterface(port);
  if (!model || !model->Geometry())
    return E_FAIL;
  object = static_cast<KOVIL3dPort*>(model->Geometry());
  object->AddRef();
  return S_OK;
}

long KOVTevPortServices::GetPortGeometry(KOVBaseUnknown* product, KOVBaseUnknown* port,
                                         KOVBaseUnknown*& geometry) {
  geometry = nullptr;
  KOVStandIn::StandInCall standInCall("KOVTevPortServices::GetPortGeometry");
  if (standInCall.Fails())
    return E_FAIL;
  KOVStandIn::Port* model = KOVStandIn::Port::FromInterface(port);
  if (!model || !product)
    return E_FAIL;
  // The product may be given as the reference itself, or as an object for which an occurrence is
  // found, whose reference is then used.
  KOVStandIn::Product* reference = KOVStandIn::Product::FromInterface(product);
  if (!reference)
    if (auto* occurrence = KOVStandIn::Instance::OccurrenceOf(product))
      reference = occurrence->Reference();
  // An orphaned port has a null owner and the reference is non-null by this point, so such a port
  // never matches.
  if (!reference || reference != model->Owner())
    return E_FAIL;
  geometry = static_cast<KOVIL3dPort*>(model->Geometry());
  geometry->AddRef();
  return S_OK;
}
