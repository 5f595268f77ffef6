/*
 * Supplies the extensions that create, list and publish the ports of a part, and the service
 * functions around them. On the usual path ContainerViews makes a port geometry in the part,
 * MakeDescriptor wraps it with its component, and CreatePort or Publish unwraps it and checks that
 * it belongs to the part. The extensions reach the object they extend through GetImpl. The static
 * registration enters the port, container and feature extensions in the dictionary, while
 * EnablePartPorts does so for a product type given by name. Publications live on the reference's
 * extension, and occurrences go through to it.
 */
#include "product/PortCreation.h"

#include <vector>

#include "KOVDictionary.h"
#include "KOVIL3dAxisSystemFactory.h"
#include "KOVILinkableObject.h"
#include "KOVIPLMComponent.h"
#include "KOVITevPhysReference.h"
#include "KOVITevPort.h"
#include "KOVITevPorts.h"
#include "KOVIType.h"
#include "KOVTevPLMObjServices.h"
#include "KOVTevPLMServices.h"
#include "KOVTevPortServices.h"
#include "KOVTevRepServices.h"
#include "PLMIOmbVirtualObjectDescriptor.h"
#include "PLMIPublication.h"
#include "PLMIPublications.h"
#include "control/Faults.h"
#include "control/Journal.h"
#include "product/Port.h"
#include "product/Product.h"

namespace KOVStandIn {
namespace {
// Carries nothing but a name, which CreatePort copies into the port as its type name.
class KnowledgeType : public KOVImplements<KOVIType> {
  KOV_DECLARE_CLASS(KnowledgeType, KOVBaseUnknown)

 public:
  explicit KnowledgeType(const KOVUnicodeString& name) : _name(name) {}
  KOVUnicodeString GetTypeName() override { return _name; }

 private:
  KOVUnicodeString _name;
};

// Holds a reference to both objects, so the component and the described feature stay alive as long
// as the descriptor does.
class Descriptor : public KOVImplements<PLMIOmbVirtualObjectDescriptor> {
  KOV_DECLARE_CLASS(Descriptor, KOVBaseUnknown)

 public:
  Descriptor(KOVBaseUnknown* component, KOVBaseUnknown* object)
      : _component(component), _object(object) {}
  long GetComponent(KOVBaseUnknown*& component) override { return Give(_component, component); }
  long GetDescribedObject(KOVBaseUnknown*& object) override { return Give(_object, object); }

 private:
  // Adds the caller's reference without testing for null. MakeDescriptor refuses null arguments,
  // which is what makes this valid.
  static long Give(KOVBaseUnknown* held, KOVBaseUnknown*& out) {
    out = held;
    out->AddRef();
    return S_OK;
  }
  KOVBaseUnknown_var _component;
  KOVBaseUnknown_var _object;
};

// Holds the published object, so the feature outlives its removal from the part for as long as the
// publication is kept.
class Publication : public KOVImplements<PLMIPublication> {
  KOV_DECLARE_CLASS(Publication, KOVBaseUnknown)

 public:
  Publication(const KOVUnicodeString& name, const KOVUnicodeString& type, KOVBaseUnknown* object)
      : _name(name), _type(type), _object(object) {}
  long GetPublicationName(KOVUnicodeString& name) override {
    name = _name;
    return S_OK;
  }
  long GetPublishedObject(KOVBaseUnknown*& object) override {
    object = _object;
    object->AddRef();
    return S_OK;
  }

 private:
  KOVUnicodeString _name;
  KOVUnicodeString _type;
  KOVBaseUnknown_var _object;
};

// Climbs to the topmost feature, and gives null for null. Comparing the result with a product's
// part tells whether a feature belongs to that part at whatever depth.
Feature* RootOf(Feature* feature) {
  while (feature && feature->Father())
    feature = feature->Father();
  return feature;
}

// The object a descriptor designates, as a feature.
Feature* Designated(KOVBaseUnknown* descriptor) {
  PLMIOmbVirtualObjectDescriptor_var held(descriptor);
  KOVBaseUnknown* object = nullptr;
  if (!held || FAILED(held->GetDescribedObject(object)))
    return nullptr;
  KOVBaseUnknown_var designated;
  // Takes over the reference from GetDescribedObject and gives it back on return, so the feature
  // pointer returned is not counted.
  designated.Attach(object);
  return Feature::FromInterface(designated);  // the part holds it
}

// The port list, physical reference and publications of a part. On an occurrence they are
// those of its reference; publications are kept by the reference.
class PartPorts : public KOVImplements<KOVITevPorts, KOVITevPhysReference, PLMIPublications> {
  KOV_DECLARE_CLASS(PartPorts, KOVBaseUnknown)

 public:
  long ListPorts(const KOVUnicodeString& application, KOVListValKOVBaseUnknown_var& ports,
                 int selector, int) override {
    KOVStandIn::StandInCall standInCall("KOVITevPorts::ListPorts");
    if (standInCall.Fails())
      return E_FAIL;
    Product* product = Reference();
    if (!product)
      return E_FAIL;
    for (Port* port : product->Ports()) {
      // A null application lists the ports of all applications; otherwise the names must be equal.
      if (!application.IsNull() && port->Application() != application)
        continue;
      // Selectors 0 and 1 let each kind through, and another value must equal the port's kind.
      // Selector 2 therefore keeps a port of kind 2 and drops one of kind 0.
      if (selector != 0 && selector != 1 && port->Kind() != selector)
        continue;
      ports.Append(static_cast<KOVIPLMPort*>(port));
    }
    return S_OK;
  }

  long CreatePort(KOVIType* knowledgeType, const KOVUnicodeString& application,
                  const KOVUnicodeString& name, KOVBaseUnknown* descriptor,
                  KOVBaseUnknown*& port) override {
    port = nullptr;
    KOVStandIn::StandInCall standInCall("KOVITevPorts::CreatePort");
    if (standInCall.Fails())
      return E_FAIL;
    Product* product = Reference();
    // The knowledge type and the descriptor are used without further tests below, so they are
    // refused here when null.
    if (!knowledgeType || !descriptor || name.IsNull() || !product)
      return E_INVALIDARG;
    // Designated may give null, which the cast passes on, so a bad descriptor and a feature of
    // another class both end at the test below.
    auto* geometry = dynamic_cast<PortGeometry*>(Designated(descriptor));
    // The geometry must lie in this product's own part, not in the part of another product.
    if (!geometry || RootOf(geometry) != product->Part())
      return E_FAIL;
    // Within a product both the name and the geometry belong to one port only. The check comes
    // before the first change, so a refused call leaves the feature's name and the port list as
    // they were.
    for (Port* existing : product->Ports())
      if (existing->GetPortName() == name || existing->Geometry() == geometry)
        return E_FAIL;
    // The axis feature takes over the port's name in place of the one it was created with.
    geometry->SetName(name);
    Port* made = product->AddPort(name, geometry);
    made->SetApplication(application, knowledgeType->GetTypeName());
    port = static_cast<KOVIPLMPort*>(made);
    // The product keeps the port, so the caller's reference is added on top of that.
    port->AddRef();
    return standInCall.Done(S_OK, port);
  }

  long IsPhysicalReference(unsigned char& physical) override {
    physical = 0;
    KOVStandIn::StandInCall standInCall("KOVITevPhysReference::IsPhysicalReference");
    if (standInCall.Fails())
      return E_FAIL;
    Product* product = Reference();
    if (!product)
      return E_FAIL;
    physical = product->IsPhysical() ? 1 : 0;
    return S_OK;
  }

  long SetAsPhysicalReference() override {
    KOVStandIn::StandInCall standInCall("KOVITevPhysReference::SetAsPhysicalReference");
    if (standInCall.Fails())
      return E_FAIL;
    Product* product = Reference();
    if (!product)
      return E_FAIL;
    // The flag is set on the reference, so each occurrence of that product answers the same
    // afterwards.
    product->SetPhysical(true);
    return standInCall.Done(S_OK);
  }

  long GetRepresentation(KOVBaseUnknown*& representation, KOVBaseUnknown*& component) override {
    representation = component = nullptr;
    KOVStandIn::StandInCall standInCall("KOVITevPhysReference::GetRepresentation");
    if (standInCall.Fails())
      return E_FAIL;
    Product* product = Reference();
    PartContainer* container = product ? product->Container() : nullptr;
    // Covers both an object without a product reference and a product that has no container.
    if (!container)
      return E_FAIL;
    // The part's container is both the representation and its PLM component.
    representation = static_cast<KOVIPrtContainer*>(container);
    component = static_cast<KOVIPrtContainer*>(container);
    // Both outputs point to one object but count separately, so the caller has to release each of
    // them.
    representation->AddRef();
    component->AddRef();
    return S_OK;
  }

  long Publish(KOVBaseUnknown* parent, const KOVUnicodeString& knowledgeType,
               const KOVUnicodeString& name, KOVBaseUnknown* descriptor,
               KOVBaseUnknown*& publication) override {
    publication = nullptr;
    KOVStandIn::StandInCall standInCall("PLMIPublications::Publish");
    if (standInCall.Fails())
      return E_FAIL;
    // On an occurrence the call is passed to the reference's extension, whose Keeper is itself, so
    // it goes only one level deep. The inner call builds a StandInCall of the same name, so
    // publishing on an occurrence passes two of them.
    if (PartPorts* kept = Keeper(); kept != this)
      return standInCall.Done(
          kept ? kept->Publish(parent, knowledgeType, name, descriptor, publication) : E_FAIL,
          publication);
    Feature* object = Designated(descriptor);
    Product* product = Reference();
    // Only a feature of the reference's own part can be published, and the publication needs a
    // name.
    if (name.IsNull() || !object || !product || RootOf(object) != product->Part())
      return E_FAIL;
    // Names must be unique among the publications kept here; the names of ports are not compared.
    for (const KOVBaseUnknown_var& made : _publications) {
      KOVUnicodeString existing;
      PLMIPublication_var(made.get())->GetPublicationName(existing);
      if (existing == name)
        return E_FAIL;
    }
    // Publications below another one are kept flat: nothing here reads the parent.
    auto* made = new Publication(name, knowledgeType, static_cast<KOVISpecObject*>(object));
    // The list takes its own reference, so the publication stays after the caller releases the one
    // returned.
    _publications.Append(static_cast<PLMIPublication*>(made));
    publication = static_cast<PLMIPublication*>(made);  // the creation's reference
    return standInCall.Done(S_OK, publication);
  }

  long ListPublications(KOVListValKOVBaseUnknown_var& publications) override {
    // Reads the keeper's list directly instead of calling its method, so only one extension's data
    // is involved.
    PartPorts* kept = Keeper();
    if (!kept)
      return E_FAIL;
    // Publications are added after whatever the caller's list already holds. With none made yet
    // the list stays as it is and the result is still S_OK.
    publications.Append(kept->_publications);
    return S_OK;
  }

 private:
  // GetImpl gives the object this extension sits on. That is a product or an occurrence of one,
  // and for other objects the result is null.
  Product* Reference() {
    if (Product* product = Product::FromInterface(GetImpl()))
      return product;
    Occurrence* occurrence = Occurrence::FromInterface(GetImpl());
    return occurrence ? occurrence->Reference() : nullptr;
  }
  // The extension of the reference, which keeps the publications.
  PartPorts* Keeper() {
    if (Product::FromInterface(GetImpl()))
      return this;
    Product* product = Reference();
    if (!product)
      return nullptr;
    // Asking the reference for its publications interface leads to the extension attached to it,
    // where the list is stored.
    PLMIPublications_var onReference(static_cast<KOVIPrdObject*>(product));
    // The pointer returned is not counted, so its use relies on the reference product keeping its
    // extension alive.
    return onReference ? dynamic_cast<PartPorts*>(onReference.get()) : nullptr;
  }

  // Filled only on the extension of a product reference; on an occurrence's extension it stays
  // empty because Publish passes the call on.
  KOVListValKOVBaseUnknown_var _publications;
};

// A port read as a publication of its product and as a technological port.
class PortViews : public KOVImplements<PLMIPublication, KOVITevPort> {
  KOV_DECLARE_CLASS(PortViews, KOVBaseUnknown)

 public:
  long GetPublicationName(KOVUnicodeString& name) override {
    KOVStandIn::StandInCall standInCall("PLMIPublication::GetPublicationName");
    if (standInCall.Fails())
      return E_FAIL;
    Port* port = Port::FromInterface(GetImpl());
    if (!port)
      return E_FAIL;
    name = port->GetPortName();
    return S_OK;
  }
  long GetPublishedObject(KOVBaseUnknown*& object) override {
    Port* port = Port::FromInterface(GetImpl());
    // Without a port the result is null and the call fails below. A port's publication designates
    // its geometry, not the port itself.
    object = port ? static_cast<KOVIL3dPort*>(port->Geometry()) : nullptr;
    if (!object)
      return E_FAIL;
    object->AddRef();
    return S_OK;
  }
  long GetPortKind(int& kind) override {
    Port* port = Port::FromInterface(GetImpl());
    // Kind 0 is also a valid kind, so only the return code tells a missing port from a part port.
    kind = port ? port->Kind() : 0;
    return port ? S_OK : E_FAIL;
  }
};

// The axis-system factory and PLM component of a part's feature container.
class ContainerViews : public KOVImplements<KOVIL3dAxisSystemFactory, KOVIPLMComponent> {
  KOV_DECLARE_CLASS(ContainerViews, KOVBaseUnknown)

 public:
  long CreatePortAxisSystem(const KOVMathPoint& position, const KOVMathVector& direction,
                            const KOVMathVector& up, int kind, const KOVMathPoint* offset,
                            KOVBaseUnknown*& axisSystem, KOVBaseUnknown*& offsetPoint) override {
    // Both outputs are cleared first, so a failing call leaves no old pointers with the caller.
    axisSystem = offsetPoint = nullptr;
    KOVStandIn::StandInCall standInCall("KOVIL3dAxisSystemFactory::CreatePortAxisSystem");
    if (standInCall.Fails())
      return E_FAIL;
    auto* container = dynamic_cast<PartContainer*>(GetImpl());
    KOVMathVector first = direction;
    // A direction that cannot be normalized, such as a zero vector, is refused before a feature is
    // made.
    if (!container || !first.Normalize())
      return E_FAIL;
    // An up vector along the direction gives way to the nearest axis across it.
    KOVMathVector third = up - (up * first) * first;
    // Removing the part of up along the direction leaves the part across it: up (1,0,1) with
    // direction (1,0,0) gives (0,0,1). When nothing is left, z is tried and then y. For direction
    // and up both (0,0,1), z also gives zero and y gives (0,1,0).
    for (const KOVMathVector& fallback : {KOVMathVector(0, 0, 1), KOVMathVector(0, 1, 0)})
      if (!third.Normalize())
        third = fallback - (fallback * first) * first;
    // A vector set in the last round of the loop has not been normalized yet; for one that has,
    // this changes nothing.
    third.Normalize();
    // The kind flag and the offset point together tell the port's geometry type.
    const KOVL3gGeomPortTypeEnum type =
        kind == 1 ? (offset ? KOVL3gGeomPortTwoPointOffset : KOVL3gGeomPortTwoPoint)
                  : (offset ? KOVL3gGeomPortPlainOffset : KOVL3gGeomPortPlain);
    // The second axis is third ^ first, which keeps the frame right-handed: z ^ x gives y. A kind
    // other than 1 makes a plain type.
    auto* geometry =
        new PortGeometry(KOVUnicodeString("PortAxis"),
                         KOVMathAxis(position, first, third ^ first, third), type, offset);
    // The part now holds the feature too, so it stays in the part when the caller releases its own
    // reference.
    container->Part()->Append(geometry);
    Feature* made = geometry;
    axisSystem = made->GetImpl();  // the creation's reference
    // Looks for an offset point only when the caller supplied one, so the output otherwise stays
    // null.
    if (Feature* madeOffset = offset ? geometry->Offset() : nullptr) {
      offsetPoint = madeOffset->GetImpl();
      // The point belongs to the geometry feature, so unlike the axis system it needs a reference
      // of its own for the caller.
      offsetPoint->AddRef();
    }
    return standInCall.Done(S_OK, axisSystem, offsetPoint);
  }

  long GetPLMIdentifier(KOVUnicodeString& identifier) override {
    auto* container = dynamic_cast<PartContainer*>(GetImpl());
    // A container that belongs to no product has no part number to serve as an identifier.
    if (!container || !container->OwnerProduct())
      return E_FAIL;
    identifier = container->OwnerProduct()->GetPartNumber();
    return S_OK;
  }
};

// Features that descriptors and publications point to.
class LinkableFeature : public KOVImplements<KOVILinkableObject> {
  KOV_DECLARE_CLASS(LinkableFeature, KOVBaseUnknown)

 public:
  long GetLinkName(KOVUnicodeString& name) override {
    Feature* feature = Feature::FromInterface(GetImpl());
    if (!feature)
      return E_FAIL;
    // The name is read at the time of the call, so after CreatePort it is the name of the port.
    name = feature->GetName();
    return S_OK;
  }
};

template <class Itf, class Ext>
KOVBaseUnknown* Make() {
  // Converting through one named interface keeps the step to KOVBaseUnknown unambiguous for an
  // extension that implements several.
  return static_cast<Itf*>(new Ext);
}

// The constructor runs when the static object below is initialized, so the entries are there
// without a call from elsewhere. An extension with two interfaces is entered once for each, with
// the same maker, so a query for either leads to the same class.
struct Registration {
  Registration() {
    KOVFillDictionary("Port", IID_PLMIPublication, &Make<PLMIPublication, PortViews>);
    KOVFillDictionary("Port", IID_KOVITevPort, &Make<PLMIPublication, PortViews>);
    KOVFillDictionary("PartContainer", IID_KOVIL3dAxisSystemFactory,
                      &Make<KOVIL3dAxisSystemFactory, ContainerViews>);
    KOVFillDictionary("PartContainer", IID_KOVIPLMComponent,
                      &Make<KOVIL3dAxisSystemFactory, ContainerViews>);
    KOVFillDictionary("PortGeometry", IID_KOVILinkableObject,
                      &Make<KOVILinkableObject, LinkableFeature>);
    KOVFillDictionary("PointFeature", IID_KOVILinkableObject,
                      &Make<KOVILinkableObject, LinkableFeature>);
  }
} registration;
}  // namespace

// Enters one maker under three interfaces for the given type name. Objects of that type have no
// port list, physical reference or publications from this extension until it has been called.
void EnablePartPorts(const std::string& type) {
  for (const KOVIID* iid : {&IID_KOVITevPorts, &IID_KOVITevPhysReference, &IID_PLMIPublications})
    KOVFillDictionary(type.c_str(), *iid, &Make<KOVITevPorts, PartPorts>);
}

}  // namespace KOVStandIn

using namespace KOVStandIn;

long PLMIOmbVirtualObjectDescriptor::MakeDescriptor(const KOVListValKOVBaseUnknown_var&,
                                                    KOVIPLMComponent* component,
                                                    KOVILinkableObject* object,
                                                    PLMIOmbVirtualObjectDescriptor*& descriptor) {
  descriptor = nullptr;
  KOVStandIn::StandInCall standInCall("PLMIOmbVirtualObjectDescriptor::MakeDescriptor");
  if (standInCall.Fails())
    return E_FAIL;
  // The descriptor's getters add references without testing, so null must be refused here.
  if (!component || !object)
    return E_INVALIDARG;
  // The path of components below would only matter inside an assembly of representations.
  descriptor = new Descriptor(component, object);
  return standInCall.Done(S_OK, descriptor);
}

long KOVTevPLMObjServices::GetPortGeometry(KOVBaseUnknown* product, KOVBaseUnknown* port,
                                           KOVBaseUnknown*& geometry,
                                           KOVILinkableObject*& linkable) {
  geometry = nullptr;
  linkable = nullptr;
  KOVStandIn::StandInCall standInCall("KOVTevPLMObjServices::GetPortGeometry");
  if (standInCall.Fails())
    return E_FAIL;
  KOVBaseUnknown* found = nullptr;
  // The owner check happens in the called service, so a port of another product fails here as
  // well.
  if (FAILED(KOVTevPortServices::GetPortGeometry(product, port, found)) || !found)
    return E_FAIL;
  KOVBaseUnknown_var held;
  // Takes over the reference just received, so it is given back on each way out, including the one
  // where no linkable interface is found.
  held.Attach(found);
  KOVILinkableObject_var link(found);
  if (!link)
    return E_FAIL;
  // The outputs are written only once both interfaces are known, each with its own reference, so a
  // failure leaves both null.
  geometry = found;
  geometry->AddRef();
  linkable = link;
  linkable->AddRef();
  return S_OK;
}

long KOVTevPLMObjServices::ChangeToDesign(KOVBaseUnknown* object) {
  if (!object)
    return E_INVALIDARG;
  // The journal entry comes before the question whether to fail, so a failing call is recorded
  // too. A null object returns earlier and leaves no entry.
  Record("KOVTevPLMObjServices::ChangeToDesign");
  KOVStandIn::StandInCall standInCall("KOVTevPLMObjServices::ChangeToDesign");
  return standInCall.Fails() ? E_FAIL : S_OK;
}

long KOVTevRepServices::GetPartContainer(KOVBaseUnknown* representation,
                                         KOVBaseUnknown*& container) {
  container = nullptr;
  KOVStandIn::StandInCall standInCall("KOVTevRepServices::GetPartContainer");
  if (standInCall.Fails())
    return E_FAIL;
  // Accepts an object that has the container interface. The representation given by
  // GetRepresentation is such a container, so this leads back to the same object.
  KOVIPrtContainer_var held(representation);
  if (!held)
    return E_FAIL;
  container = held;
  container->AddRef();
  return S_OK;
}

long KOVTevPLMServices::RetrieveKnowledgeType(const KOVUnicodeString& name, KOVIType*& type) {
  type = nullptr;
  KOVStandIn::StandInCall standInCall("KOVTevPLMServices::RetrieveKnowledgeType");
  if (standInCall.Fails())
    return E_FAIL;
  // Only a null name is refused. Another name gives a new type object carrying it, whose creation
  // reference goes to the caller.
  if (name.IsNull())
    return E_FAIL;
  type = new KnowledgeType(name);
  return S_OK;
}

long KOVTevPortServices::ListPorts(KOVBaseUnknown* product, KOVListValKOVBaseUnknown_var& ports) {
  KOVStandIn::StandInCall standInCall("KOVTevPortServices::ListPorts");
  if (standInCall.Fails())
    return E_FAIL;
  // Takes the product itself or, failing that, the reference of the occurrence found for the
  // object.
  Product* reference = Product::FromInterface(product);
  if (!reference)
    if (Occurrence* occurrence = Instance::OccurrenceOf(product))
      reference = occurrence->Reference();
  if (!reference)
    return E_FAIL;
  // Unlike the method of the same name on the part, this lists all ports without selecting by
  // application or kind.
  for (Port* port : reference->Ports())
    ports.Append(static_cast<KOVIPLMPort*>(port));
  return S_OK;
}

long KOVTevPortServices::GetPortByGeometry(KOVBaseUnknown* geometry, KOVBaseUnknown*& port) {
  port = nullptr;
  KOVStandIn::StandInCall standInCall("KOVTevPortServices::GetPortByGeometry");
  if (standInCall.Fails())
    return E_FAIL;
  // Goes from the geometry to its container, then to the part and its product. Each step passes a
  // null on, so the single test of the owner covers them all.
  auto* axis = geometry ? dynamic_cast<PortGeometry*>(geometry->GetImpl()) : nullptr;
  KOVBaseUnknown* container = axis ? axis->Container() : nullptr;
  auto* part = container ? dynamic_cast<PartContainer*>(container->GetImpl()) : nullptr;
  Product* owner = part ? part->OwnerProduct() : nullptr;
  if (!owner)
    return E_FAIL;
  // Ports are matched by the identity of their geometry. An axis system for which no port has been
  // created yet matches none and gives E_FAIL.
  for (Port* candidate : owner->Ports())
    if (candidate->Geometry() == axis) {
      port = static_cast<KOVIPLMPort*>(candidate);
      port->AddRef();
      return standInCall.Done(S_OK, port);
    }
  return E_FAIL;
}
