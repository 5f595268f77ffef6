/*
 * Answers the flexible-route interfaces from state kept in the current world: a switch and a map
 * from route occurrence to route reference. MakeControlPointRoute fills the map, and the
 * occurrence extension looks its reference up again on each call, so it holds no state of its own.
 * A reference owns an ordered list of control points, and each of these holds one routing element;
 * a replacement swaps the element inside the control point, which keeps its place and identity.
 * New elements take their type and tied object from a proxy, whose Init has to succeed before a
 * reference accepts it.
 */
#include "flex/ControlPoints.h"

#include <map>
#include <sstream>
#include <vector>

#include "KOVDictionary.h"
#include "KOVIFluFlexibleRouteOcc.h"
#include "KOVIFluFlexibleRouteOccHelper.h"
#include "KOVIFluFlexibleRouteReference.h"
#include "KOVIFluRouteOcc.h"
#include "KOVIYokCPPassingPoint.h"
#include "KOVTevNewFlexMigration.h"
#include "KOVYokEnumere.h"
#include "KOVYokProxyCNXPort.h"
#include "KOVYokProxyCNXTwoPointsPort.h"
#include "KOVYokProxyRESupport.h"
#include "control/Faults.h"
#include "control/Journal.h"
#include "control/World.h"
#include "knowledge/Parameter.h"
#include "layout/GeomRoute.h"
#include "layout/LayoutLookup.h"
#include "layout/PointFeature.h"
#include "specs/Feature.h"

namespace KOVStandIn {
namespace {

using KOVYok::Enumere::RoutingElementTypeEnum;

// Type and tied object are fixed at construction. A route changes an element by putting a new one
// in its place, so a caller still holding the old one goes on seeing the old type.
class RoutingElement : public KOVImplements<KOVIYokRoutingElement> {
  KOV_DECLARE_CLASS(RoutingElement, KOVBaseUnknown)

 public:
  RoutingElement(RoutingElementTypeEnum type, KOVBaseUnknown* tied) : _type(type), _tied(tied) {}
  RoutingElementTypeEnum Type() const { return _type; }

  long GetRoutingElementType(KOVUnicodeString& typeName) override {
    StandInCall standInCall("KOVIYokRoutingElement::GetRoutingElementType");
    if (standInCall.Fails())
      return E_FAIL;
    typeName = KOVUnicodeString(KOVYok::Enumere::RoutingElementTypeName(_type));
    return S_OK;
  }
  long GetTiedObject(KOVBaseUnknown*& object) override {
    object = _tied;
    // An element tied to nothing, such as a passing point made below, gives S_FALSE. That is a
    // success code, so callers have to test the pointer as well.
    if (!object)
      return S_FALSE;
    object->AddRef();
    return S_OK;
  }

 private:
  RoutingElementTypeEnum _type;
  KOVBaseUnknown_var _tied;
};

// Joins a spline point, which fixes the position for good, to a routing element, which can change.
// Either may be missing, and the getters then fail.
class ControlPoint : public KOVImplements<KOVIYokControlPoint, KOVIYokCPPassingPoint> {
  KOV_DECLARE_CLASS(ControlPoint, KOVBaseUnknown)

 public:
  explicit ControlPoint(RoutingElement* element, KOVISpecObject* feature = nullptr)
      : _feature(feature) {
    SetElement(element);
  }
  // Setting null drops the one reference held on the element.
  ~ControlPoint() override { SetElement(nullptr); }

  void SetElement(RoutingElement* element) {
    // The new element gains its reference before the old one loses its own, so setting the element
    // already held cannot destroy it halfway.
    if (element)
      element->AddRef();
    if (_element)
      static_cast<KOVIYokRoutingElement*>(_element)->Release();
    _element = element;
  }

  long GetRoutingElement(KOVIYokRoutingElement*& element) override {
    element = nullptr;
    StandInCall standInCall("KOVIYokControlPoint::GetRoutingElement");
    if (standInCall.Fails() || !_element)
      return E_FAIL;
    element = _element;
    element->AddRef();
    return S_OK;
  }
  int IsEqual(KOVBaseUnknown* other) override {
    // Compares implementation objects, so two different interface pointers to one control point
    // count as equal.
    return other && other->GetImpl() == GetImpl() ? 1 : 0;
  }
  long GetPosition(KOVMathPoint& position) override {
    StandInCall standInCall("KOVIYokControlPoint::GetPosition");
    // A control point from AddRoutingElement has no spline point and thus no position;
    // GetControlPointAt passes over it for this reason.
    if (standInCall.Fails() || !_feature)
      return E_FAIL;
    return PointBase::CoordinatesOf(Feature::FromInterface(_feature.get()), position);
  }
  RoutingElement* Element() const { return _element; }

 protected:
  // A passing point only while its routing element is one.
  void* QueryOwnInterface(const KOVIID& iid) override {
    // The answer follows the element held at the time of the query: once a port proxy has replaced
    // the passing point, the same control point gives null here.
    if (iid == IID_KOVIYokCPPassingPoint &&
        (!_element || _element->Type() != KOVYok::Enumere::PassingPoint))
      return nullptr;
    return KOVImplements::QueryOwnInterface(iid);
  }

 private:
  RoutingElement* _element = nullptr;  // one reference
  KOVISpecObject_var _feature;         // the spline point it stands on, when any
};

// The control points keep the order of the spline points, and positions in the list are counted
// from 1 wherever they leave this class. The list holds nothing but ControlPoint objects made
// here, which the downcasts below depend on.
class RouteReference : public KOVImplements<KOVIFluFlexibleRouteReference> {
  KOV_DECLARE_CLASS(RouteReference, KOVBaseUnknown)

 public:
  RouteReference(std::string name, const std::vector<KOVISpecObject_var>& points, double diameter)
      : _name(std::move(name)), _diameter(diameter) {
    // One control point per spline point, each a passing point until a routing element
    // replaces it.
    for (std::size_t i = 0; i < points.size(); ++i) {
      auto* element = new RoutingElement(KOVYok::Enumere::PassingPoint, nullptr);
      auto* controlPoint = new ControlPoint(element, points[i]);
      // The control point took its own reference in SetElement, so the one from creation is
      // dropped and the element lives as long as its control point needs it. The control point is
      // handed to the list in the same way.
      static_cast<KOVIYokRoutingElement*>(element)->Release();
      _controlPoints.emplace_back(static_cast<KOVIYokControlPoint*>(controlPoint));
      static_cast<KOVIYokControlPoint*>(controlPoint)->Release();
    }
    // The extremities are taken once from the spline points. With no points they stay null and
    // their getters fail; AddRoutingElement later lengthens the control-point list but leaves
    // these two alone.
    if (!points.empty()) {
      _start = points.front();
      _end = points.back();
    }
  }

  const std::vector<KOVIYokControlPoint_var>& ControlPoints() const { return _controlPoints; }
  // Gives the position counted from 1, so that 0 can mean a null or foreign control point.
  // Matching goes by implementation object, whichever interface the caller holds.
  int IndexOf(KOVBaseUnknown* controlPoint) const {
    for (std::size_t i = 0; i < _controlPoints.size(); ++i)
      if (controlPoint && _controlPoints[i]->GetImpl() == controlPoint->GetImpl())
        return static_cast<int>(i) + 1;
    return 0;
  }

  long GetStartControlPoint(KOVIYokControlPoint*& controlPoint) override {
    return Extremity("KOVIFluFlexibleRouteReference::GetStartControlPoint", true, controlPoint);
  }
  long GetEndControlPoint(KOVIYokControlPoint*& controlPoint) override {
    return Extremity("KOVIFluFlexibleRouteReference::GetEndControlPoint", false, controlPoint);
  }
  long GetStartExtremity(KOVISpecObject*& feature) override {
    return Feature("KOVIFluFlexibleRouteReference::GetStartExtremity", _start, feature);
  }
  long GetEndExtremity(KOVISpecObject*& feature) override {
    return Feature("KOVIFluFlexibleRouteReference::GetEndExtremity", _end, feature);
  }

  long ReplaceRoutingElement(KOVIYokControlPoint* controlPoint, KOVBaseUnknown* proxy,
                             KOVIYokRoutingElement*& element) override {
    element = nullptr;
    StandInCall standInCall("KOVIFluFlexibleRouteReference::ReplaceRoutingElement");
    if (standInCall.Fails())
      return E_FAIL;
    // The proxy arrives as a plain object, so its kind is found at run time; a null or unrelated
    // object gives null here and is refused together with a proxy not yet initialised.
    auto* common = dynamic_cast<KOVYokProxyCommon*>(proxy);
    if (!controlPoint || !common || !common->IsInitialized())
      return E_INVALIDARG;
    // A control point of another route is a valid argument that is not found here, hence E_FAIL
    // and not E_INVALIDARG.
    const int index = IndexOf(controlPoint);
    if (index == 0)
      return E_FAIL;
    auto* made = MadeFrom(*common);
    // The downcast starts from the list's own entry, not from the caller's pointer, because only
    // the entries are known to be ControlPoint objects.
    static_cast<ControlPoint*>(
        static_cast<KOVIYokControlPoint*>(_controlPoints[static_cast<std::size_t>(index - 1)]))
        ->SetElement(made);
    element = made;  // the creation's reference goes to the caller
    return S_OK;
  }

  // Works from the element and not from the control point: the list is searched for the control
  // point that holds it, and that one gets a fresh passing point tied to nothing. An element that
  // has already been replaced is no longer found and gives E_FAIL.
  long ReplaceRoutingElementByPassingPoint(KOVIYokRoutingElement* element) override {
    StandInCall standInCall("KOVIFluFlexibleRouteReference::ReplaceRoutingElementByPassingPoint");
    if (standInCall.Fails())
      return E_FAIL;
    if (!element)
      return E_INVALIDARG;
    for (const KOVIYokControlPoint_var& held : _controlPoints) {
      auto* controlPoint = static_cast<ControlPoint*>(static_cast<KOVIYokControlPoint*>(held));
      if (!controlPoint->Element() || controlPoint->Element()->GetImpl() != element->GetImpl())
        continue;
      auto* passing = new RoutingElement(KOVYok::Enumere::PassingPoint, nullptr);
      // This may drop the last reference on the old element, so the argument is not read after
      // this line.
      controlPoint->SetElement(passing);
      static_cast<KOVIYokRoutingElement*>(passing)->Release();
      // The journal gets the control point's position counted from 1, so the first one is recorded
      // as "1".
      Record("KOVIFluFlexibleRouteReference::ReplaceRoutingElementByPassingPoint",
             {std::to_string(IndexOf(held))});
      return S_OK;
    }
    return E_FAIL;
  }

  long GetControlPointAt(const KOVMathPoint& position,
                         KOVIYokControlPoint*& controlPoint) override {
    controlPoint = nullptr;
    StandInCall standInCall("KOVIFluFlexibleRouteReference::GetControlPointAt");
    if (standInCall.Fails())
      return E_FAIL;
    for (const KOVIYokControlPoint_var& held : _controlPoints) {
      KOVMathPoint at;
      // The first control point in list order wins. The bound is strict: a distance of 0.005
      // matches, one of exactly 0.01 does not.
      if (SUCCEEDED(held->GetPosition(at)) && at.DistanceTo(position) < 0.01) {
        controlPoint = held;
        controlPoint->AddRef();
        return S_OK;
      }
    }
    return E_FAIL;
  }

  // Appends a control point that has an element but no spline point. It becomes the last in the
  // list, so GetEndControlPoint gives it from then on.
  long AddRoutingElement(KOVBaseUnknown* proxy, KOVIYokRoutingElement*& element) override {
    element = nullptr;
    StandInCall standInCall("KOVIFluFlexibleRouteReference::AddRoutingElement");
    if (standInCall.Fails())
      return E_FAIL;
    auto* common = dynamic_cast<KOVYokProxyCommon*>(proxy);
    if (!common || !common->IsInitialized())
      return E_INVALIDARG;
    RoutingElement* made = MadeFrom(*common);
    auto* controlPoint = new ControlPoint(made);
    _controlPoints.emplace_back(static_cast<KOVIYokControlPoint*>(controlPoint));
    static_cast<KOVIYokControlPoint*>(controlPoint)->Release();
    // The control point holds its own reference on the element, so the creation reference passes
    // to the caller, who has to release it.
    element = made;
    return S_OK;
  }

  long Rebuild() override {
    StandInCall standInCall("KOVIFluFlexibleRouteReference::Rebuild");
    if (standInCall.Fails())
      return E_FAIL;
    Record("KOVIFluFlexibleRouteReference::Rebuild", {_name});
    return S_OK;
  }

  long GetCurve(KOVISpecObject*& curve) override {
    curve = nullptr;
    StandInCall standInCall("KOVIFluFlexibleRouteReference::GetCurve");
    // A route made by MakeControlPointRoute has no curve set, so this fails for it;
    // FlexibleRouteReferenceOver is what sets one.
    if (standInCall.Fails() || !_curve)
      return E_FAIL;
    curve = _curve;
    curve->AddRef();
    return standInCall.Done(S_OK, curve);
  }
  void SetCurve(KOVISpecObject* curve) { _curve = curve; }

  long GetOutsideDiameter(KOVIVrqParm*& diameter) override {
    diameter = nullptr;
    StandInCall standInCall("KOVIFluFlexibleRouteReference::GetOutsideDiameter");
    if (standInCall.Fails())
      return E_FAIL;
    // Each call makes a new parameter and gives its creation reference to the caller, so a value
    // the caller sets on it does not reach the route.
    auto* parameter =
        new Parameter(KOVUnicodeString("OutsideDiameter"), KOVUnicodeString("LENGTH"));
    // The diameter is kept in millimetres and the parameter takes metres: 50 becomes 0.05.
    parameter->Valuate(_diameter / 1000.0);
    diameter = parameter;
    return S_OK;
  }

 private:
  // Copies type and tied object out of the proxy, so the element does not need the proxy
  // afterwards. The result carries one reference, which the caller has to hand on or release.
  static RoutingElement* MadeFrom(const KOVYokProxyCommon& proxy) {
    return new RoutingElement(static_cast<RoutingElementTypeEnum>(proxy.RoutingElementType()),
                              proxy.TiedObject());
  }
  long Extremity(FaultPointName point, bool start, KOVIYokControlPoint*& controlPoint) {
    controlPoint = nullptr;
    StandInCall standInCall(point);
    if (standInCall.Fails() || _controlPoints.empty())
      return E_FAIL;
    // With a single control point, start and end are the same object.
    controlPoint = start ? _controlPoints.front() : _controlPoints.back();
    controlPoint->AddRef();
    return S_OK;
  }
  // Shared by both extremity getters. Inside this class the method's name hides the Feature type,
  // so the type needs its namespace here.
  static long Feature(FaultPointName point, const KOVISpecObject_var& held,
                      KOVISpecObject*& feature) {
    feature = nullptr;
    StandInCall standInCall(point);
    if (standInCall.Fails() || !held)
      return E_FAIL;
    feature = held;
    feature->AddRef();
    return S_OK;
  }

  std::string _name;
  double _diameter;
  std::vector<KOVIYokControlPoint_var> _controlPoints;
  KOVISpecObject_var _start;
  KOVISpecObject_var _end;
  KOVISpecObject_var _curve;  // the route's flexible curve, when it has one
};

// The keys are bare implementation pointers that hold no reference on the occurrence; the values
// own the route references.
struct ControlPointWorld {
  bool on = false;
  std::map<KOVBaseUnknown*, KOVIFluFlexibleRouteReference_var> references;  // by occurrence
};

RouteReference* ReferenceOf(KOVBaseUnknown* occurrence) {
  // Existing may give null, which means that this world has no control-point state; a lookup then
  // finds no route.
  ControlPointWorld* world = CurrentWorld().Existing<ControlPointWorld>();
  if (!world || !occurrence)
    return nullptr;
  auto it = world->references.find(occurrence->GetImpl());
  // The downcast holds because MakeControlPointRoute is the one place that fills the map, and it
  // stores RouteReference objects.
  return it == world->references.end()
             ? nullptr
             : static_cast<RouteReference*>(
                   static_cast<KOVIFluFlexibleRouteReference*>(it->second));
}

// Extends a route occurrence without state of its own: GetImpl gives the key under which
// MakeControlPointRoute stored the reference, so a route made after this object was created is
// found too.
class FluRouteOcc : public KOVImplements<KOVIFluRouteOcc, KOVIFluFlexibleRouteOcc,
                                         KOVIFluFlexibleRouteOccHelper> {
  KOV_DECLARE_CLASS(FluRouteOcc, KOVBaseUnknown)

 public:
  int IsFlexibleRoute() override {
    StandInCall standInCall("KOVIFluRouteOcc::IsFlexibleRoute");
    if (standInCall.Fails())
      return 0;
    // Asks the geometric route and not the map, so a route can be flexible here and still have no
    // control-point reference. A failed call also reads as not flexible.
    GeomRoute* route = GeomRoute::FromInterface(GeomRouteOfOccurrence(GetImpl()).get());
    return route && route->Flexible() ? 1 : 0;
  }

  long GetFlexibleRouteReference(KOVIFluFlexibleRouteReference*& reference) override {
    reference = nullptr;
    StandInCall standInCall("KOVIFluFlexibleRouteOcc::GetFlexibleRouteReference");
    if (standInCall.Fails())
      return E_FAIL;
    RouteReference* held = ReferenceOf(GetImpl());
    if (!held)
      return E_FAIL;
    reference = held;
    reference->AddRef();
    return S_OK;
  }

  long GetControlPoints(KOVListValKOVIYokControlPoint_var& controlPoints) override {
    // Emptied before anything can fail, so the caller never sees entries from an earlier call.
    controlPoints.RemoveAll();
    StandInCall standInCall("KOVIFluFlexibleRouteOccHelper::GetControlPoints");
    if (standInCall.Fails())
      return E_FAIL;
    RouteReference* held = ReferenceOf(GetImpl());
    if (!held)
      return E_FAIL;
    for (const KOVIYokControlPoint_var& controlPoint : held->ControlPoints())
      controlPoints.Append(controlPoint);
    return S_OK;
  }

  long IsExtremityCP(KOVIYokControlPoint* controlPoint, unsigned char& isStart,
                     unsigned char& isEnd) override {
    isStart = isEnd = 0;
    StandInCall standInCall("KOVIFluFlexibleRouteOccHelper::IsExtremityCP");
    if (standInCall.Fails())
      return E_FAIL;
    if (!controlPoint)
      return E_INVALIDARG;
    RouteReference* held = ReferenceOf(GetImpl());
    const int index = held ? held->IndexOf(controlPoint) : 0;
    const int count = held ? static_cast<int>(held->ControlPoints().size()) : 0;
    // With three control points, position 1 is the start, 3 the end and 2 neither; a single
    // control point is both. A foreign one has position 0 and gives two zeros with S_OK, and the
    // test against 0 keeps it from matching the count of an occurrence without a reference.
    isStart = index == 1 ? 1 : 0;
    isEnd = index != 0 && index == count ? 1 : 0;
    return S_OK;
  }

 protected:
  // The control-point interfaces belong to the routes made under the model only.
  void* QueryOwnInterface(const KOVIID& iid) override {
    // KOVIFluRouteOcc is left out of the test, so an occurrence without a reference can still be
    // asked whether it is flexible.
    if ((iid == IID_KOVIFluFlexibleRouteOcc || iid == IID_KOVIFluFlexibleRouteOccHelper) &&
        !ReferenceOf(GetImpl()))
      return nullptr;
    return KOVImplements::QueryOwnInterface(iid);
  }
};

KOVBaseUnknown* MakeFluRouteOcc() {
  return static_cast<KOVIFluRouteOcc*>(new FluRouteOcc);
}

}  // namespace

void SetControlPointModel(bool on) {
  // The switch is read by GetVariableStatus alone; routes can be made and queried whatever its
  // value.
  CurrentWorld().Get<ControlPointWorld>().on = on;
}

void MakeControlPointRoute(KOVBaseUnknown* occurrence, const std::string& name,
                           const std::vector<KOVISpecObject_var>& splinePoints,
                           double outsideDiameter) {
  if (!occurrence)
    return;
  auto* reference = new RouteReference(name, splinePoints, outsideDiameter);
  KOVIFluFlexibleRouteReference_var held(static_cast<KOVIFluFlexibleRouteReference*>(reference));
  // The holder has its own reference by now, so the creation one can go; releasing before the
  // holder existed would destroy the object.
  static_cast<KOVIFluFlexibleRouteReference*>(reference)->Release();
  // A second call for the same occurrence replaces its reference, and with it the whole list of
  // control points.
  CurrentWorld().Get<ControlPointWorld>().references[occurrence->GetImpl()] = held;
}

// The reference is not entered in the world's map, so no occurrence leads to it and the returned
// holder is what keeps it alive. With no points given, its control-point and extremity getters
// fail.
KOVBaseUnknown_var FlexibleRouteReferenceOver(KOVISpecObject* curve) {
  auto* reference = new RouteReference("", {}, 0.0);
  reference->SetCurve(curve);
  KOVBaseUnknown_var held;
  // Attach takes over the creation reference, so no Release follows, unlike in
  // MakeControlPointRoute.
  held.Attach(static_cast<KOVIFluFlexibleRouteReference*>(reference));
  return held;
}

KOVIYokControlPoint_var ControlPointOf(KOVBaseUnknown* occurrence, int index) {
  RouteReference* reference = ReferenceOf(occurrence);
  // Positions run from 1 as in IndexOf; 0, a negative index or one past the end gives a null
  // holder.
  if (!reference || index < 1 || index > static_cast<int>(reference->ControlPoints().size()))
    return KOVIYokControlPoint_var();
  return reference->ControlPoints()[static_cast<std::size_t>(index - 1)];
}

// The three interfaces share one factory. The binding is per type, so FluRouteOcc itself decides
// in QueryOwnInterface which occurrences of that type get the two control-point interfaces.
void BindFluRouteInterfaces(const std::string& type) {
  KOVFillDictionary(type.c_str(), IID_KOVIFluRouteOcc, MakeFluRouteOcc);
  KOVFillDictionary(type.c_str(), IID_KOVIFluFlexibleRouteOcc, MakeFluRouteOcc);
  KOVFillDictionary(type.c_str(), IID_KOVIFluFlexibleRouteOccHelper, MakeFluRouteOcc);
}

}  // namespace KOVStandIn

unsigned char KOVTevNewFlexMigration::GetVariableStatus() {
  KOVStandIn::StandInCall standInCall("KOVTevNewFlexMigration::GetVariableStatus");
  if (standInCall.Fails())
    return 0;
  const KOVStandIn::ControlPointWorld* world =
      KOVStandIn::CurrentWorld().Existing<KOVStandIn::ControlPointWorld>();
  // A world where the switch was never set reads as off, and so does a failed call.
  return world && world->on ? 1 : 0;
}

const char* KOVYok::Enumere::RoutingElementTypeName(RoutingElementTypeEnum type) {
  switch (type) {
    case PassingPoint:
      return "PassingPoint";
    case Port:
      return "Port";
    case TwoPointsPort:
      return "TwoPointsPort";
    case HolePort:
      return "HolePort";
    case TwoPointsHolePort:
      return "TwoPointsHolePort";
    case TwoPortHole:
      return "TwoPortHole";
    case Support:
      return "Support";
    case SupportAsRetainer:
      return "SupportAsRetainer";
  }
  // Reached by a value outside the enumeration, which is possible because MadeFrom casts a plain
  // int to the type.
  return "";
}

namespace {

// What a proxy was told of a tangent length, for the journal: "none" or its value in metres.
std::string TangentLength(unsigned char given, KOVIVrqParm* length) {
  // The flag decides first: a length passed with the flag off is still recorded as "none".
  if (!given || !length)
    return "none";
  std::ostringstream text;
  // The stream's default precision keeps six significant digits, so 0.05 is written "0.05" and
  // 0.123456789 is written "0.123457".
  text << length->Value();
  return text.str();
}

}  // namespace

long KOVYokProxyCNXPort::Init(KOVBaseUnknown* extremity, KOVBaseUnknown* port,
                              unsigned char withLength, KOVYokPortDirection, KOVYokPortDirection,
                              KOVIVrqParm* length, KOVYokDirPointBendMode) {
  KOVStandIn::StandInCall standInCall("KOVYokProxyCNXPort::Init");
  if (standInCall.Fails())
    return E_FAIL;
  // The length is required only when the flag asks for one. The directions and the bend mode are
  // accepted but play no part.
  if (!extremity || !port || (withLength && !length))
    return E_INVALIDARG;
  // Comes after the checks, so a refused Init neither marks the proxy as initialised nor writes to
  // the journal.
  Initialized(port);
  KOVStandIn::Record("KOVYokProxyCNXPort::Init", {TangentLength(withLength, length)});
  return S_OK;
}

// MadeFrom reads this number and casts it back to the enumeration, so it has to be one of its
// values.
int KOVYokProxyCNXPort::RoutingElementType() const {
  return KOVYok::Enumere::Port;
}

long KOVYokProxyCNXTwoPointsPort::Init(KOVBaseUnknown* port, KOVBaseUnknown* offset,
                                       KOVBaseUnknown* extremity, unsigned char,
                                       unsigned char withLength, KOVYokPortDirection,
                                       KOVYokPortDirection, KOVIVrqParm* length) {
  KOVStandIn::StandInCall standInCall("KOVYokProxyCNXTwoPointsPort::Init");
  if (standInCall.Fails())
    return E_FAIL;
  if (!port || !offset || !extremity || (withLength && !length))
    return E_INVALIDARG;
  // The port is the object passed on; offset and extremity are only checked for null.
  Initialized(port);
  KOVStandIn::Record("KOVYokProxyCNXTwoPointsPort::Init", {TangentLength(withLength, length)});
  return S_OK;
}

int KOVYokProxyCNXTwoPointsPort::RoutingElementType() const {
  return KOVYok::Enumere::TwoPointsPort;
}

long KOVYokProxyRESupport::Init(KOVBaseUnknown* root, KOVBaseUnknown* extremity,
                                KOVBaseUnknown* support, const SPTCreateRoutingPointsOptions&, int,
                                unsigned char withLengths, KOVIVrqParm* firstLength,
                                KOVIVrqParm* secondLength, unsigned char) {
  KOVStandIn::StandInCall standInCall("KOVYokProxyRESupport::Init");
  if (standInCall.Fails())
    return E_FAIL;
  // One flag covers both lengths, so when it is set neither may be missing.
  if (!root || !extremity || !support || (withLengths && (!firstLength || !secondLength)))
    return E_INVALIDARG;
  // Here the support is passed on, not the root or the extremity.
  Initialized(support);
  KOVStandIn::Record("KOVYokProxyRESupport::Init", {TangentLength(withLengths, firstLength),
                                                    TangentLength(withLengths, secondLength)});
  return S_OK;
}

int KOVYokProxyRESupport::RoutingElementType() const {
  return KOVYok::Enumere::Support;
}
