// The support services and what a caller hands them: descriptors that occurrences give and
// callers complete, the representation occurrences under an occurrence, and the route points
// made for a support's port as copies of the port's elements in the route's part.
#include <vector>

#include "KOVIPLMComponent.h"
#include "KOVIPLMProducts.h"
#include "KOVISpecObject.h"
#include "KOVISptSupportDefinition.h"
#include "KOVISptSupportServices.h"
#include "KOVL3gMdlServices.h"
#include "KOVPLMNavHelpers.h"
#include "KOVPLMOccurrenceWrapper.h"
#include "KOVTevProdServices.h"
#include "PLMIOmbVirtualObjectDescriptor.h"
#include "control/Faults.h"
#include "product/Product.h"

namespace KOVStandIn {
namespace {

// The descriptor of an occurrence: complete once it has a component below the occurrence's
// and the object it describes.
class OccurrenceDescriptor : public KOVImplements<PLMIOmbVirtualObjectDescriptor> {
  KOV_DECLARE_CLASS(OccurrenceDescriptor, KOVBaseUnknown)

 public:
  explicit OccurrenceDescriptor(KOVBaseUnknown* occurrence) : _occurrence(occurrence) {}

  long GetComponent(KOVBaseUnknown*& component) override {
    component = nullptr;
    // The component added last answers; before one is added, the occurrence itself does. After
    // adding A and then B, the result is B.
    KOVBaseUnknown* held = _components.empty() ? _occurrence.get() : _components.back().get();
    if (!held)
      return E_FAIL;
    component = held;
    component->AddRef();
    return S_OK;
  }
  long GetDescribedObject(KOVBaseUnknown*& object) override {
    object = _object.get();
    // A missing object gives S_FALSE, which passes a SUCCEEDED test, so callers must check the
    // pointer or compare with S_OK.
    if (!object)
      return S_FALSE;
    object->AddRef();
    return S_OK;
  }
  long AddComponent(KOVIPLMComponent* component) override {
    KOVStandIn::StandInCall standInCall("PLMIOmbVirtualObjectDescriptor::AddComponent");
    if (standInCall.Fails())
      return E_FAIL;
    if (!component)
      return E_INVALIDARG;
    // Components accumulate in call order, whereas SetDescribedObject replaces the object set
    // before.
    _components.emplace_back(component);
    return S_OK;
  }
  long SetDescribedObject(KOVBaseUnknown* object) override {
    KOVStandIn::StandInCall standInCall("PLMIOmbVirtualObjectDescriptor::SetDescribedObject");
    if (standInCall.Fails())
      return E_FAIL;
    if (!object)
      return E_INVALIDARG;
    _object = object;
    return S_OK;
  }

  // Unlike GetComponent, this gives the original occurrence even after components were added, and
  // adds no reference for the caller.
  KOVBaseUnknown* Occurrence() const { return _occurrence.get(); }
  // Both parts are needed: a descriptor fresh from GetVODescriptor has neither and is not
  // complete.
  bool Complete() const { return !_components.empty() && _object != NULL_var; }
  KOVBaseUnknown* Object() const { return _object.get(); }

 private:
  KOVBaseUnknown_var _occurrence;
  std::vector<KOVBaseUnknown_var> _components;
  KOVBaseUnknown_var _object;
};

// Gives null for a null descriptor and for one of another class, letting callers reject both with
// a single test.
OccurrenceDescriptor* AsOccurrenceDescriptor(PLMIOmbVirtualObjectDescriptor* descriptor) {
  return descriptor ? dynamic_cast<OccurrenceDescriptor*>(descriptor) : nullptr;
}

// Holds one imported copy and hands it out under whichever interface the caller asks for.
class RoutePoint : public KOVImplements<KOVISptRoutePoint> {
  KOV_DECLARE_CLASS(RoutePoint, KOVBaseUnknown)

 public:
  explicit RoutePoint(KOVBaseUnknown* feature) : _feature(feature) {}
  long GetFeature(const KOVIID& iid, void** feature) override {
    KOVStandIn::StandInCall standInCall("KOVISptRoutePoint::GetFeature");
    // The output is cleared before the failure test, so a failed call leaves null; the guard is
    // needed because the pointer itself may be null.
    if (feature)
      *feature = nullptr;
    if (standInCall.Fails() || !feature)
      return E_FAIL;
    // A success code with a null result is treated as a failure too, so S_OK guarantees a usable
    // pointer.
    if (FAILED(_feature->QueryInterface(iid, feature)) || !*feature) {
      *feature = nullptr;
      return E_FAIL;
    }
    return S_OK;
  }

 private:
  KOVBaseUnknown_var _feature;
};

class SupportServices : public KOVImplements<KOVISptSupportServices> {
  KOV_DECLARE_CLASS(SupportServices, KOVBaseUnknown)

 public:
  // Takes two consecutive elements of the support's definition, starting at portIndex, imports
  // each into the part of the route's described object, and wraps the copies as route points. The
  // outputs stay null unless both imports succeed.
  long GetRoutePointsOfSupportPort(int portIndex, KOVIPLMNavOccurrence* supportRoot,
                                   PLMIOmbVirtualObjectDescriptor* support,
                                   PLMIOmbVirtualObjectDescriptor* route,
                                   const KOVSptRoutePointOptions&, KOVBaseUnknown*& first,
                                   KOVBaseUnknown*& second) override {
    first = nullptr;
    second = nullptr;
    KOVStandIn::StandInCall standInCall("KOVISptSupportServices::GetRoutePointsOfSupportPort");
    if (standInCall.Fails())
      return E_FAIL;
    OccurrenceDescriptor* supportDescriptor = AsOccurrenceDescriptor(support);
    OccurrenceDescriptor* routeDescriptor = AsOccurrenceDescriptor(route);
    // Only the route's descriptor must be complete, because its described object leads to the
    // target part. The support's descriptor serves just for its occurrence, and supportRoot is
    // only checked for null.
    if (!supportRoot || !supportDescriptor || !routeDescriptor || !routeDescriptor->Complete())
      return E_INVALIDARG;
    KOVISptSupportDefinition_var definition(supportDescriptor->Occurrence());
    KOVListValKOVBaseUnknown_var elements;
    // The port needs the element at its index and the one after it, so the last valid index is one
    // below the element count: with four elements, 3 uses elements 3 and 4, while 4 is refused
    // because 5 is past the end.
    if (definition == NULL_var || FAILED(definition->GetElements(elements)) || portIndex < 1 ||
        portIndex + 1 > elements.Size())
      return E_FAIL;
    KOVISpecObject* part = nullptr;
    if (FAILED(KOVL3gMdlServices::GetPart(routeDescriptor->Object(), part)) || !part)
      return E_FAIL;
    KOVISpecObject_var heldPart;
    // The handle takes over the reference from GetPart and releases it on each way out, while part
    // stays usable as a plain pointer during the imports.
    heldPart.Attach(part);
    KOVIPLMProducts_var from(supportDescriptor->Occurrence());
    KOVIPLMProducts_var to(routeDescriptor->Occurrence());
    const unsigned char one = 1, zero = 0;
    KOVBaseUnknown_var copies[2];
    for (int k = 0; k < 2; ++k) {
      KOVBaseUnknown* imported = nullptr;
      const long rc = KOVTevProdServices::Import(elements[portIndex + k], part, 2, imported, from,
                                                 to, one, one, zero, one);
      // Attached before the result is tested, so an object handed back by a failing import is
      // still released.
      copies[k].Attach(imported);
      if (FAILED(rc) || copies[k] == NULL_var)
        return E_FAIL;
    }
    // Created only once both copies exist, so a failed second import can't leave the caller with a
    // single route point.
    first = new RoutePoint(copies[0]);
    second = new RoutePoint(copies[1]);
    return standInCall.Done(S_OK, first, second);
  }
};

}  // namespace
}  // namespace KOVStandIn

using namespace KOVStandIn;

long KOVPLMOccurrenceWrapper::GetVODescriptor(PLMIOmbVirtualObjectDescriptor*& descriptor) const {
  descriptor = nullptr;
  KOVStandIn::StandInCall standInCall("KOVPLMOccurrenceWrapper::GetVODescriptor");
  // A wrapper that holds no occurrence fails here, so a descriptor is never created around null.
  if (standInCall.Fails() || !_occurrence)
    return E_FAIL;
  // Each call makes a new descriptor, so components and the object set on one do not show in
  // another. A route's descriptor has to be completed by the caller before
  // GetRoutePointsOfSupportPort accepts it.
  descriptor = new OccurrenceDescriptor(_occurrence);
  return standInCall.Done(S_OK, descriptor);
}

long KOVPLMNavHelpers::ListRepChildren(KOVIPLMNavOccurrence* occurrence,
                                       KOVListValKOVBaseUnknown_var& representations) {
  KOVStandIn::StandInCall standInCall("KOVPLMNavHelpers::ListRepChildren");
  if (standInCall.Fails())
    return E_FAIL;
  if (!occurrence)
    return E_INVALIDARG;
  // The occurrence fills the list and its result code is passed on unchanged.
  return occurrence->ListRepOccurrences(representations);
}

long KOVGetSupportServices::GetSupportServices(KOVISptSupportServices*& services) {
  services = nullptr;
  KOVStandIn::StandInCall standInCall("KOVGetSupportServices::GetSupportServices");
  if (standInCall.Fails())
    return E_FAIL;
  // A new service object is made for each call; it has no fields of its own, so nothing carries
  // over between callers.
  services = new SupportServices;
  return standInCall.Done(S_OK, services);
}
