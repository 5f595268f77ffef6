/*
 * Models products as references that are placed by occurrences and seen through instances. A
 * Product owns its ports and, if made with a part, a PartContainer whose root feature takes the
 * points and port geometry. An Occurrence holds its Product and a place relative to its father,
 * and works out its global place from the father chain on request. An Instance keeps its
 * occurrence alive and forwards to it, while the occurrence only points back without holding it.
 * Many entry points open a StandInCall, through which they can be made to fail.
 */
#include "product/Product.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "KOVIPLMNavOccurrence.h"
#include "KOVITevPorts.h"
#include "KOVPLMNavHelpers.h"
#include "KOVTevPLMServices.h"
#include "control/Faults.h"
#include "control/Journal.h"
#include "control/ObjectControl.h"
#include "layout/PointFeature.h"
#include "om/ImplCast.h"
#include "product/NewInstances.h"
#include "product/Port.h"
#include "spool/Spools.h"
#include "tev/Connections.h"
#include "tev/TevObjects.h"

namespace KOVStandIn {

// ---------------------------------------------------------------------------------- container

PartContainer::PartContainer(Product* product, const KOVUnicodeString& partName)
    : _product(product), _part(new PartRoot(partName)) {
  // The part points back at its container without holding it; the destructor has to cut this link
  // again. The reference from creating the part belongs to the container.
  _part->SetContainer(this);
}

// The part can outlive the container when someone else still holds it, so its pointer back is
// cleared before the container's reference is given up.
PartContainer::~PartContainer() {
  _part->SetContainer(nullptr);
  _part->Release();
}

long PartContainer::GetPart(KOVISpecObject*& part) {
  KOVStandIn::StandInCall standInCall("KOVIPrtContainer::GetPart");
  if (standInCall.Fails())
    return E_FAIL;
  part = _part;
  part->AddRef();
  return S_OK;
}

// The container does not hold its product, which would make a cycle since the product owns the
// container. Once _product has been cleared the answer is E_FAIL; otherwise the caller gets a
// reference of its own.
long PartContainer::GetProduct(KOVBaseUnknown*& product) {
  product = nullptr;
  if (!_product)
    return E_FAIL;
  product = static_cast<KOVIPrdObject*>(_product);
  product->AddRef();
  return S_OK;
}

// The container serves as its own geometric container.
long PartContainer::GetGeometricContainer(KOVBaseUnknown*& container) {
  KOVStandIn::StandInCall standInCall("KOVIPrtContainer::GetGeometricContainer");
  if (standInCall.Fails())
    return E_FAIL;
  container = static_cast<KOVIPrtContainer*>(this);
  container->AddRef();
  return S_OK;
}

// Without a support the point goes under the part's root feature. A support that is given but is
// no Feature is refused with E_INVALIDARG; it does not fall back to the root.
long PartContainer::CreatePoint(const KOVMathPoint& coordinates, KOVISpecObject*& point,
                                KOVISpecObject* support) {
  point = nullptr;
  KOVStandIn::StandInCall standInCall("KOVIL3dGeometryFactory::CreatePoint");
  if (standInCall.Fails())
    return E_FAIL;
  Feature* father = support ? Feature::FromInterface(support) : _part;
  if (!father)
    return E_INVALIDARG;
  auto* created = new PointFeature(coordinates);
  father->Append(created);
  point = created;  // the creation's reference goes to the caller
  return standInCall.Done(S_OK, point);
}

long PartContainer::Remove(KOVBaseUnknown* object) {
  Feature* feature = Feature::FromInterface(object);
  if (!feature)
    return E_INVALIDARG;
  feature->Detach();
  return S_OK;
}

// ---------------------------------------------------------------------------------- product

Product::Product(std::string type, const KOVUnicodeString& partNumber, bool withPart)
    : _type(&KOVStandIn::SharedName(type)), _partNumber(partNumber) {
  _typeText = KOVUnicodeString(*_type);
  if (withPart)
    _container = new PartContainer(this, partNumber);
}

// Makes the geometry, puts it into the part and makes a port on it. The creation's reference of
// the port stays with _ports and is released by the destructor, so the returned pointer is
// borrowed and a caller who keeps it needs an AddRef. A product without a part gets null.
Port* Product::AddPort(const KOVUnicodeString& name, const KOVMathAxis& axis,
                       KOVL3gGeomPortTypeEnum type, const KOVMathPoint* offset,
                       Feature* offsetReference) {
  if (!_container)
    return nullptr;
  auto* geometry = new PortGeometry(name, axis, type, offset, offsetReference);
  Part()->Append(geometry);
  auto* port = new Port(this, name, geometry);
  // Only the creation's reference is given back, and only after the geometry is in the part and
  // the port has been made from it.
  geometry->Release();
  _ports.push_back(port);
  return port;
}

// Makes a port on geometry that exists already. Unlike the other overload it neither puts the
// geometry into the part nor releases a reference to it; both stay the caller's business. The
// returned port is borrowed here too.
Port* Product::AddPort(const KOVUnicodeString& name, PortGeometry* geometry) {
  if (!_container || !geometry)
    return nullptr;
  auto* port = new Port(this, name, geometry);
  _ports.push_back(port);
  return port;
}

// Ports and the container can outlive the product, for example ports held by an iterator. Each is
// therefore told that its product is going before it is released; the order matters, as Release
// may destroy the object.
Product::~Product() {
  for (Port* port : _ports) {
    port->Orphan();
    port->Release();
  }
  if (_container) {
    _container->Orphan();
    _container->Release();
  }
}

// Answers to its own type name, to "Product" and to the names of the base class.
// Occurrence::IsAKindOf asks here as well, so a change also alters what occurrences answer.
int Product::IsAKindOf(const char* className) const {
  return (className && (*_type == className || std::strcmp(className, "Product") == 0)) ||
         KOVBaseUnknown::IsAKindOf(className);
}

long Product::GetReferenceProduct(KOVBaseUnknown*& reference) {
  KOVStandIn::StandInCall standInCall("KOVIPrdObject::GetReferenceProduct");
  if (standInCall.Fails())
    return E_FAIL;
  reference = static_cast<KOVIPrdObject*>(this);
  reference->AddRef();
  return S_OK;
}

namespace {
// The related product object of KOVIPrdObject::GetRelatedObject, as the interface.
long RelatedAs(KOVBaseUnknown* related, const KOVIID& iid, void** object) {
  if (!object)
    return E_INVALIDARG;
  *object = nullptr;
  // Products, occurrences and, through their occurrence, instances all come through here, so
  // arming this one name affects all three.
  KOVStandIn::StandInCall standInCall("KOVIPrdObject::GetRelatedObject");
  if (standInCall.Fails())
    return E_FAIL;
  const long rc = related->QueryInterface(iid, object);
  return rc;
}
}  // namespace

long Product::GetRelatedObject(const KOVIID& iid, void** object) {
  return RelatedAs(static_cast<KOVIPrdObject*>(this), iid, object);
}

// These two interfaces are answered by the occurrence. Queries made on the resulting pointer then
// go to the occurrence, no longer to the instance.
long Instance::QueryInterface(const KOVIID& iid, void** out) {
  if (iid == IID_KOVIPLMNavOccurrence || iid == IID_KOVITevConnectable)
    return _occurrence->QueryInterface(iid, out);
  return KOVBaseUnknown::QueryInterface(iid, out);
}

// Accepts either an occurrence or an instance of one and gives the occurrence behind it, or null
// for other objects. No reference is added for the caller.
Occurrence* Instance::OccurrenceOf(KOVBaseUnknown* object) {
  if (Occurrence* occurrence = Occurrence::FromInterface(object))
    return occurrence;
  auto* instance = object ? dynamic_cast<Instance*>(object->GetImpl()) : nullptr;
  return instance ? instance->Of() : nullptr;
}

long Instance::GetRelatedObject(const KOVIID& iid, void** object) {
  return _occurrence->GetRelatedObject(iid, object);
}

long Occurrence::GetRelatedObject(const KOVIID& iid, void** object) {
  return RelatedAs(static_cast<KOVIPrdObject*>(this), iid, object);
}

long Product::GetFatherProduct(KOVBaseUnknown*& father) {
  father = nullptr;
  KOVStandIn::StandInCall standInCall("KOVIPrdObject::GetFatherProduct");
  standInCall.Fails();  // raises when armed to; the answer is E_FAIL either way
  return E_FAIL;
}

long PartContainer::GetObjectByName(const KOVUnicodeString& name, KOVBaseUnknown*& object) {
  object = nullptr;
  KOVStandIn::StandInCall standInCall("KOVIL3gObjectMngt::GetObjectByName");
  if (standInCall.Fails() || !_part || name.IsNull())
    return E_FAIL;
  // The root part is put in by hand ahead of its descendants, so it can be found too and is tested
  // first in each pass.
  KOVListValKOVBaseUnknown_var features{KOVBaseUnknown_var(static_cast<KOVISpecObject*>(_part))};
  _part->GetAllChildren(nullptr, features);
  // The whole list is searched by name before it is searched by type. With a first feature A of
  // type X and a second feature X of type Y, asking for X returns the second one: the name pass
  // finds it before the type pass would reach A.
  for (const bool byType : {false, true})
    for (const KOVBaseUnknown_var& feature : features) {
      KOVISpecObject_var spec = feature;
      if (spec != NULL_var &&
          (byType ? feature->IsAKindOf(name.ToUtf8().c_str()) != 0 : spec->GetName() == name)) {
        object = feature.get();
        object->AddRef();
        return standInCall.Done(S_OK, object);
      }
    }
  return E_FAIL;
}

// A product has at most one representation, its part container. Without a part the list stays as
// it was and the call still succeeds, so ListPartsFromProduct adds nothing for such a product.
long Product::ListRepInstances(KOVListValKOVBaseUnknown_var& instances) {
  KOVStandIn::StandInCall standInCall("KOVIPLMRepInstances::ListRepInstances");
  if (standInCall.Fails())
    return E_FAIL;
  if (_container)
    instances.Append(static_cast<KOVIPrtContainer*>(_container));
  return S_OK;
}

int Product::IsReference() {
  KOVStandIn::StandInCall standInCall("KOVIPrdObject::IsReference");
  standInCall.Fails();  // raises when armed to; the answer has no failure of its own
  return 1;
}

long Product::AddProduct(KOVBaseUnknown* reference, const KOVIID& iid, void** instance, int) {
  *instance = nullptr;
  KOVStandIn::StandInCall standInCall("KOVIPLMProducts::AddProduct");
  if (standInCall.Fails())
    return E_FAIL;
  if (!reference)
    return E_INVALIDARG;
  // The reference must be a Product, and a product cannot be added to itself.
  Product* child = FromInterface(reference);
  if (!child || child == this)
    return E_FAIL;
  // KOVIPrdObject is the one interface a new instance is handed out as; the test comes before the
  // instance is made, so a refused call leaves nothing behind.
  if (!(iid == IID_KOVIPrdObject))
    return E_NOINTERFACE;
  KOVIPrdObject* made = KOVStandIn::MakeNewInstance(this, child);
  // The new instance is passed to Done while it still has its type, and is stored in the untyped
  // output afterwards.
  const long rc = standInCall.Done(S_OK, made);
  *instance = made;
  return rc;
}

long Product::ListProducts(KOVListValKOVBaseUnknown_var&) {
  KOVStandIn::StandInCall standInCall("KOVIPLMProducts::ListProducts");
  return standInCall.Fails() ? E_FAIL : S_OK;
}

// A reference has no child instances of its own in the stand-in.
long Product::RemoveProduct(KOVBaseUnknown* instance, int) {
  KOVStandIn::StandInCall standInCall("KOVIPLMProducts::RemoveProduct");
  if (standInCall.Fails())
    return E_FAIL;
  return instance ? E_FAIL : E_INVALIDARG;
}

long Product::GetOccurrence(KOVIPLMNavOccurrence*& occurrence) {
  occurrence = nullptr;
  KOVStandIn::StandInCall standInCall("KOVIPLMProducts::GetOccurrence");
  standInCall.Fails();  // raises when armed to; the answer is E_FAIL either way
  return E_FAIL;
}

// Being an application object means having an application name: the same field decides here and in
// GetApplicationName, which fails when it is null.
long Product::IsApplicationObject(int& yes) {
  yes = 0;
  KOVStandIn::StandInCall standInCall("KOVITevObject::IsApplicationObject");
  if (standInCall.Fails())
    return E_FAIL;
  yes = _application.IsNull() ? 0 : 1;
  return S_OK;
}

long Product::GetApplicationName(KOVUnicodeString& name) {
  KOVStandIn::StandInCall standInCall("KOVITevObject::GetApplicationName");
  if (standInCall.Fails() || _application.IsNull())
    return E_FAIL;
  name = _application;
  return S_OK;
}

long Product::GetSubObject(const KOVUnicodeString& application, const KOVIID& iid, void** out) {
  return MakeTevSubObject(static_cast<KOVIPrdObject*>(this), _application, application, iid, out);
}

Product* Product::FromInterface(KOVBaseUnknown* object) {
  return ImplCast<Product>(object);
}

// ---------------------------------------------------------------------------------- instance

Instance::Instance(Occurrence* occurrence) : _occurrence(occurrence) {
  // The instance holds the occurrence, but the occurrence's pointer to the instance is not
  // counted, so the two form no cycle.
  static_cast<KOVIPLMNavOccurrence*>(_occurrence)->AddRef();
}

Instance::~Instance() {
  // The occurrence must forget this instance before it is released. Otherwise GetRelatedInstance
  // could hand out a destroyed instance, and after the Release the occurrence itself may be gone.
  _occurrence->ForgetInstance(this);
  static_cast<KOVIPLMNavOccurrence*>(_occurrence)->Release();
}

// Without relativeTo this gives the place relative to the father, whereas Occurrence::GetPosition
// gives the absolute one. For a father at x = 100 and a local x = 10, the instance answers 10 and
// the occurrence 110. With relativeTo the occurrence does the work and passes the fault point of
// the same name a second time.
long Instance::GetPosition(KOVMathTransformation& position, KOVIMovable* relativeTo) {
  KOVStandIn::StandInCall standInCall("KOVIMovable::GetPosition");
  if (standInCall.Fails())
    return E_FAIL;
  if (relativeTo)
    return _occurrence->GetPosition(position, relativeTo);
  position = _occurrence->Local();
  return S_OK;
}

long Instance::GetAbsPosition(KOVMathTransformation& position) {
  return _occurrence->GetAbsPosition(position);
}

// The instance stores no place of its own; setting it moves the occurrence, and with it the
// occurrences below.
long Instance::SetAbsPosition(const KOVMathTransformation& position) {
  return _occurrence->SetAbsPosition(position);
}

KOVUnicodeString Instance::GetPartNumber() {
  return _occurrence->GetPartNumber();
}

long Instance::GetReferenceProduct(KOVBaseUnknown*& reference) {
  KOVStandIn::StandInCall standInCall("KOVIPrdObject::GetReferenceProduct");
  if (standInCall.Fails())
    return E_FAIL;
  return _occurrence->GetReferenceProduct(reference);
}

int Instance::IsReference() {
  KOVStandIn::StandInCall standInCall("KOVIPrdObject::IsReference");
  standInCall.Fails();  // raises when armed to; the answer has no failure of its own
  return 0;
}

long Instance::GetFatherProduct(KOVBaseUnknown*& father) {
  return _occurrence->GetFatherProduct(father);
}

// ---------------------------------------------------------------------------------- occurrence

Occurrence::Occurrence(Product* reference, Occurrence* father,
                       const KOVMathTransformation& position)
    : _reference(reference),
      _father(father),
      _local(position),
      _type(reference->IsA()),
      _typeText(reference->TypeTextFor(_type)) {
  // The occurrence holds its reference for its whole life. _father, in contrast, is a plain
  // pointer, which the father's destructor or LeaveFather sets back to null.
  static_cast<KOVIPrdObject*>(_reference)->AddRef();
  if (_father) {
    // This reference belongs to the father's child list and comes on top of the creation's
    // reference. LeaveFather or the father's destructor gives it back.
    static_cast<KOVIPLMNavOccurrence*>(this)->AddRef();
    _father->_children.push_back(this);
  }
  // Only routes built as insulated answer the insulation interface.
  Refuse(static_cast<KOVIPLMNavOccurrence*>(this), IID_KOVIL3dInsulatedRoute);
}

Occurrence::~Occurrence() {
  // Connections are dropped first, while the occurrence, its children and its reference are still
  // intact.
  ForgetConnections(static_cast<KOVIPLMNavOccurrence*>(this));
  for (Occurrence* child : _children) {
    // A child held elsewhere lives on, so it must not keep pointing at this father. It becomes a
    // root, and its local place then counts as its global one.
    child->_father = nullptr;
    static_cast<KOVIPLMNavOccurrence*>(child)->Release();
  }
  static_cast<KOVIPrdObject*>(_reference)->Release();
}

const char* Occurrence::IsA() const {
  return _type;
}

// Whatever the reference answers to, the occurrence answers to as well, including "Product".
int Occurrence::IsAKindOf(const char* className) const {
  return (className && std::strcmp(className, "Occurrence") == 0) ||
         _reference->IsAKindOf(className);
}

Occurrence* Occurrence::FromInterface(KOVBaseUnknown* object) {
  return ImplCast<Occurrence>(object);
}

void Occurrence::ForgetInstance(Instance* instance) {
  // Only the instance on record is forgotten; another one going away leaves the record alone.
  if (_instance == instance)
    _instance = nullptr;
}

// Multiplies the local places from the root down: a root at x = 100, a child at 10 and a
// grandchild at 1 put the grandchild at 111. Nothing is cached, so moving a father moves
// everything below it without further work.
KOVMathTransformation Occurrence::Global() const {
  return _father ? _father->Global() * _local : _local;
}

// For a root E_FAIL is the regular answer, with father set to null, so a walk upwards ends on it.
long Occurrence::GetFather(KOVIPLMNavOccurrence*& father) {
  KOVStandIn::StandInCall standInCall("KOVIPLMNavOccurrence::GetFather");
  if (standInCall.Fails())
    return E_FAIL;
  father = _father;
  if (!father)
    return E_FAIL;
  father->AddRef();
  return S_OK;
}

long Occurrence::GetRelatedReference(KOVBaseUnknown*& reference) {
  reference = static_cast<KOVIPrdObject*>(_reference);
  reference->AddRef();
  return S_OK;
}

// Makes the instance on first request and hands out the same one while somebody holds it. The
// creation's reference goes to the caller, and when the last holder releases it the destructor
// clears _instance, so a later request makes a new object. A root has no instance.
long Occurrence::GetRelatedInstance(KOVBaseUnknown*& instance) {
  instance = nullptr;
  if (!_father)
    return E_FAIL;
  if (_instance) {
    _instance->AddRef();
  } else {
    _instance = new Instance(this);
  }
  instance = static_cast<KOVIMovable*>(_instance);
  return S_OK;
}

// Appends the direct children only, in the order they joined; deeper levels need a call on each
// child.
long Occurrence::ListChildren(KOVListValKOVBaseUnknown_var& children) {
  for (Occurrence* child : _children)
    children.Append(static_cast<KOVIPLMNavOccurrence*>(child));
  return S_OK;
}

// Representations are not placed per occurrence: the container of the reference is listed itself,
// so two occurrences of one product give the same object.
long Occurrence::ListRepOccurrences(KOVListValKOVBaseUnknown_var& representations) {
  if (PartContainer* container = _reference->Container())
    representations.Append(static_cast<KOVIPrtContainer*>(container));
  return S_OK;
}

namespace {
// Walks over a copy of the port list taken when the iterator is made; ports added to the product
// later do not show up in it.
class PortIterator : public KOVImplements<KOVIPLMPortIterator> {
  KOV_DECLARE_CLASS(PortIterator, KOVBaseUnknown)

 public:
  explicit PortIterator(const std::vector<Port*>& ports) {
    for (Port* port : ports)
      _ports.Append(static_cast<KOVIPLMPort*>(port));
  }
  long Next(KOVIPLMPort*& port) override {
    port = nullptr;
    KOVStandIn::StandInCall standInCall("KOVIPLMPortIterator::Next");
    if (standInCall.Fails())
      return E_FAIL;
    // The end is S_FALSE with a null port, which FAILED does not catch, so loops have to test for
    // S_OK or for the pointer.
    if (_next >= _ports.Size())
      return S_FALSE;
    // _next counts the ports handed out and the list counts from 1, hence the increment before the
    // access. With two ports the calls read entries 1 and 2, and the third finds 2 >= 2 and ends.
    KOVIPLMPort_var next(_ports[++_next]);
    port = next.get();
    port->AddRef();
    return S_OK;
  }

 private:
  KOVListValKOVBaseUnknown_var _ports;  // held: a port lives as long as its iterator
  int _next = 0;
};
}  // namespace

// Ports belong to the reference, so all occurrences of a product list the same port objects. The
// new iterator's creation reference goes to the caller.
long Occurrence::EnumPorts(KOVIPLMPortIterator*& iterator) {
  iterator = nullptr;
  KOVStandIn::StandInCall standInCall("KOVIPLMPorts::EnumPorts");
  if (standInCall.Fails())
    return E_FAIL;
  if (!_reference)
    return E_FAIL;
  iterator = new PortIterator(_reference->Ports());
  return S_OK;
}

long Occurrence::ListRepInstances(KOVListValKOVBaseUnknown_var& instances) {
  return ListRepOccurrences(instances);
}

// Mode 1 asks for the global place; other values give the place relative to the father.
// SetPosition reads the mode the same way.
long Occurrence::GetPosition(KOVMathTransformation& position, int mode) {
  KOVStandIn::StandInCall standInCall("KOVIFluMovable::GetPosition");
  if (standInCall.Fails())
    return E_FAIL;
  position = mode == 1 ? Global() : _local;
  return S_OK;
}

// Goes on to GetPosition of KOVIMovable, so it can fail at that fault point as well as at its own.
// A null relativeTo gives the absolute place.
long Occurrence::GetRelativePosition(KOVMathTransformation& position, KOVIMovable* relativeTo) {
  KOVStandIn::StandInCall standInCall("KOVIFluMovable::GetRelativePosition");
  if (standInCall.Fails())
    return E_FAIL;
  return GetPosition(position, relativeTo);
}

// The position setters and Move end here. Since global is father times local, a global place is
// turned into a local one with the father's inverse: a father at x = 100 and a wanted x = 110
// store 10. For a root local and global are the same, so the mode makes no difference.
long Occurrence::SetPosition(const KOVMathTransformation& position, int mode) {
  if (mode == 1 && _father)
    _local = _father->Global().Inverse() * position;
  else
    _local = position;
  return S_OK;
}

long Occurrence::SetRelativePosition(const KOVMathTransformation& position,
                                     KOVIMovable* relativeTo) {
  KOVStandIn::StandInCall standInCall("KOVIFluMovable::SetRelativePosition");
  if (standInCall.Fails())
    return E_FAIL;
  if (!relativeTo)
    return SetPosition(position, 1);
  KOVMathTransformation frame;
  const long rc = relativeTo->GetAbsPosition(frame);
  if (FAILED(rc))
    return rc;
  // The position is given in the axes of relativeTo and is brought into global ones first: a frame
  // at x = 100 and a position of 10 set a global x of 110.
  return SetPosition(frame * position, 1);
}

long Occurrence::Move(const KOVMathTransformation& move, KOVIMovable* context) {
  KOVStandIn::StandInCall standInCall("KOVIFluMovable::Move");
  if (standInCall.Fails())
    return E_FAIL;
  KOVMathTransformation frame;
  if (context) {
    // A context that cannot give its place ends the call before the journal entry and before
    // anything moves.
    const long rc = context->GetAbsPosition(frame);
    if (FAILED(rc))
      return rc;
  }
  Record("KOVIFluMovable::Move", {GetPartNumber().ToUtf8()});
  // Read from right to left: the global place is taken into the context's axes, moved there and
  // brought back. If the context is turned by 90 degrees about z, a move of 10 along its x axis
  // shifts the occurrence by 10 along global y. Without a context the default frame stays in use
  // and the move applies in global axes.
  return SetPosition(frame * move * frame.Inverse() * Global(), 1);
}

long Occurrence::GetPosition(KOVMathTransformation& position, KOVIMovable* relativeTo) {
  KOVStandIn::StandInCall standInCall("KOVIMovable::GetPosition");
  if (standInCall.Fails())
    return E_FAIL;
  if (!relativeTo)
    return GetAbsPosition(position);
  KOVMathTransformation other;
  const long rc = relativeTo->GetAbsPosition(other);
  if (FAILED(rc))
    return rc;
  // The reverse of SetRelativePosition: a global x of 110 seen from an object at x = 100 gives 10.
  position = other.Inverse() * Global();
  return S_OK;
}

long Occurrence::GetAbsPosition(KOVMathTransformation& position) {
  position = Global();
  return S_OK;
}

long Occurrence::SetAbsPosition(const KOVMathTransformation& position) {
  return SetPosition(position, 1);
}

KOVUnicodeString Occurrence::GetPartNumber() {
  return _reference->GetPartNumber();
}

long Occurrence::GetReferenceProduct(KOVBaseUnknown*& reference) {
  KOVStandIn::StandInCall standInCall("KOVIPrdObject::GetReferenceProduct");
  if (standInCall.Fails())
    return E_FAIL;
  return GetRelatedReference(reference);
}

// A root occurrence counts as a reference, so the answer changes from 0 to 1 once an occurrence
// has left its father.
int Occurrence::IsReference() {
  KOVStandIn::StandInCall standInCall("KOVIPrdObject::IsReference");
  standInCall.Fails();  // raises when armed to; the answer has no failure of its own
  return _father ? 0 : 1;
}

long Occurrence::GetFatherProduct(KOVBaseUnknown*& father) {
  father = nullptr;
  KOVStandIn::StandInCall standInCall("KOVIPrdObject::GetFatherProduct");
  if (standInCall.Fails())
    return E_FAIL;
  // The conversion to the interface keeps null as null, so the test below still recognises a root.
  // The father goes out as a product object here, while GetFather gives its KOVIPLMNavOccurrence.
  KOVIPrdObject* product = _father;
  if (!product)
    return E_FAIL;
  product->AddRef();
  father = product;
  return standInCall.Done(S_OK, father);
}

long Occurrence::GetApplicationName(KOVUnicodeString& name) {
  KOVStandIn::StandInCall standInCall("KOVITevObject::GetApplicationName");
  if (standInCall.Fails())
    return E_FAIL;
  if (_application.IsNull())
    return E_FAIL;
  name = _application;
  return S_OK;
}

namespace {
// The application's typed object of an occurrence: its alias, and the ports of its object,
// listed and made through the occurrence's own port list.
class TypedObject : public KOVImplements<KOVIAlias, KOVITevPorts> {
  KOV_DECLARE_CLASS(TypedObject, KOVBaseUnknown)

 public:
  TypedObject(const KOVUnicodeString& alias, KOVITevPorts* ports) : _alias(alias), _ports(ports) {}
  KOVUnicodeString GetAlias() override {
    KOVStandIn::StandInCall standInCall("KOVIAlias::GetAlias");
    if (standInCall.Fails())
      return KOVUnicodeString();
    return _alias;
  }
  // Changes the alias of this typed object only. The occurrence keeps its own, and the next
  // QueryTypedInterface starts from that one again.
  void SetAlias(const KOVUnicodeString& alias) override { _alias = alias; }

  long ListPorts(const KOVUnicodeString& application, KOVListValKOVBaseUnknown_var& ports,
                 int selector, int option) override {
    // A typed object may have been made without a port list; port calls on it then answer E_FAIL.
    return _ports ? _ports->ListPorts(application, ports, selector, option) : E_FAIL;
  }
  long CreatePort(KOVIType* knowledgeType, const KOVUnicodeString& application,
                  const KOVUnicodeString& name, KOVBaseUnknown* descriptor,
                  KOVBaseUnknown*& port) override {
    port = nullptr;
    return _ports ? _ports->CreatePort(knowledgeType, application, name, descriptor, port) : E_FAIL;
  }

 private:
  KOVUnicodeString _alias;
  KOVITevPorts_var _ports;  // holds the occurrence, which does not hold this object
};
}  // namespace

// Only an occurrence with an application has a spool type, and it is the same knowledge type
// whatever the application's name.
long Occurrence::GetSpoolType(KOVIType*& type) {
  type = nullptr;
  KOVStandIn::StandInCall standInCall("KOVITevAppObject::GetSpoolType");
  if (standInCall.Fails())
    return E_FAIL;
  if (_application.IsNull())
    return E_FAIL;
  return KOVTevPLMServices::RetrieveKnowledgeType(KOVUnicodeString(KOVStandIn::kSpoolTypeName),
                                                  type);
}

long Occurrence::QueryTypedInterface(const KOVIID& iid, void** out) {
  KOVStandIn::StandInCall standInCall("KOVITevAppObject::QueryTypedInterface");
  if (standInCall.Fails())
    return E_FAIL;
  if (!out)
    return E_INVALIDARG;
  *out = nullptr;
  // Without a typed alias there is no typed object, whichever interface is asked for.
  if (_typedAlias.IsNull())
    return E_NOINTERFACE;
  // The port list is an extension that an occurrence has only if its type was given one, for
  // instance by EnablePartPorts, so this query can come back null.
  KOVITevPorts_var ports(static_cast<KOVIPLMNavOccurrence*>(this));
  // An occurrence without a port list gives a typed object without one.
  if (iid == IID_KOVITevPorts && ports == NULL_var)
    return E_NOINTERFACE;
  // A new typed object is made for each call, so two calls never give the same one. After the
  // query its creation reference is released: on success the caller's reference keeps it alive,
  // and on failure it is destroyed here.
  auto* typed = new TypedObject(_typedAlias, ports);
  const long rc = typed->QueryInterface(iid, out);
  typed->Release();
  return rc;
}

long Occurrence::GetTypeName(KOVUnicodeString& name) {
  KOVStandIn::StandInCall standInCall("KOVITevAppObject::GetTypeName");
  if (standInCall.Fails())
    return E_FAIL;
  // The ready-made text is preferred and the plain type name is converted only when there is none.
  // HasTypeName chooses in the same way, and the two must stay in step.
  if (_typeText)
    name = *_typeText;
  else
    name = KOVUnicodeString(_type);
  return S_OK;
}

bool Occurrence::HasTypeName(const KOVUnicodeString& type) const {
  return _typeText ? *_typeText == type : KOVUnicodeString(_type) == type;
}

long Occurrence::IsApplicationObject(int& yes) {
  yes = _application.IsNull() ? 0 : 1;
  return S_OK;
}

long Occurrence::GetSubObject(const KOVUnicodeString& application, const KOVIID& iid, void** out) {
  KOVStandIn::StandInCall standInCall("KOVITevObject::GetSubObject");
  if (standInCall.Fails())
    return E_FAIL;
  return MakeTevSubObject(static_cast<KOVIPLMNavOccurrence*>(this), _application, application, iid,
                          out);
}

long Occurrence::ListProducts(KOVListValKOVBaseUnknown_var& products) {
  return ListChildren(products);
}

// An occurrence is no reference: its reference is given the new instances.
long Occurrence::AddProduct(KOVBaseUnknown*, const KOVIID&, void** instance, int) {
  *instance = nullptr;
  KOVStandIn::StandInCall standInCall("KOVIPLMProducts::AddProduct");
  standInCall.Fails();  // raises when armed to; the answer is E_FAIL either way
  return E_FAIL;
}

long Occurrence::GetOccurrence(KOVIPLMNavOccurrence*& occurrence) {
  occurrence = this;
  occurrence->AddRef();
  return S_OK;
}

long Occurrence::RemoveProduct(KOVBaseUnknown* instance, int) {
  KOVStandIn::StandInCall standInCall("KOVIPLMProducts::RemoveProduct");
  if (standInCall.Fails())
    return E_FAIL;
  if (!instance)
    return E_INVALIDARG;
  // The caller may pass the instance or the occurrence itself. Only a direct child can be removed;
  // a grandchild has another father and gives E_FAIL.
  auto* held = dynamic_cast<Instance*>(instance->GetImpl());
  Occurrence* child = held ? held->Of() : Occurrence::FromInterface(instance);
  if (!child || child->_father != this)
    return E_FAIL;
  // Gives up the father's reference to the child, so child is not used after this call.
  child->LeaveFather();
  return standInCall.Done(S_OK);
}

long Occurrence::UpdateInsulation() {
  // Journaled before the fault point, so a call that is made to fail leaves an entry too. The
  // point notices below are journaled only after they have passed theirs.
  Record("KOVIL3dInsulatedRoute::UpdateInsulation", {GetPartNumber().ToUtf8()});
  KOVStandIn::StandInCall standInCall("KOVIL3dInsulatedRoute::UpdateInsulation");
  return standInCall.Fails() ? E_FAIL : S_OK;
}

// The notices are journaled: index, kind and the count of related objects (-1: no list).
long Occurrence::PointAdded(int index, int kind, const KOVListPtrKOVBaseUnknown* related) {
  KOVStandIn::StandInCall standInCall("KOVIL3dInsulatedRoute::PointAdded");
  if (standInCall.Fails())
    return E_FAIL;
  Record("KOVIL3dInsulatedRoute::PointAdded", {std::to_string(index), std::to_string(kind),
                                               std::to_string(related ? related->Size() : -1)});
  return standInCall.Done(S_OK);
}

long Occurrence::PointRemoved(int index, int kind) {
  KOVStandIn::StandInCall standInCall("KOVIL3dInsulatedRoute::PointRemoved");
  if (standInCall.Fails())
    return E_FAIL;
  Record("KOVIL3dInsulatedRoute::PointRemoved", {std::to_string(index), std::to_string(kind)});
  return standInCall.Done(S_OK);
}

// Journaled with the new point's name.
long Occurrence::PointReplaced(int index, const KOVISpecObject* newPoint) {
  KOVStandIn::StandInCall standInCall("KOVIL3dInsulatedRoute::PointReplaced");
  if (standInCall.Fails())
    return E_FAIL;
  // A replacement without a new point is journaled as well. The cast takes off the const because
  // GetName is called on a non-const object.
  Record("KOVIL3dInsulatedRoute::PointReplaced",
         {std::to_string(index),
          newPoint ? const_cast<KOVISpecObject*>(newPoint)->GetName().ToUtf8() : ""});
  return standInCall.Done(S_OK);
}

// This and the methods below name the occurrence by its KOVIPLMNavOccurrence pointer, the same one
// the destructor passes to ForgetConnections. Keep them alike, since the other interfaces of the
// object have different pointers.
long Occurrence::ListConnections(KOVListPtrKOVBaseUnknown& ownPorts,
                                 KOVListPtrKOVBaseUnknown& connectedObjects,
                                 KOVListPtrKOVBaseUnknown& connectedPorts, int form) {
  return ListConnectionsOf(static_cast<KOVIPLMNavOccurrence*>(this), ownPorts, connectedObjects,
                           connectedPorts, form);
}

long Occurrence::ListConnectedObjects(KOVListPtrKOVBaseUnknown& ownPorts,
                                      KOVListPtrKOVBaseUnknown& connectedObjects, int selector) {
  return ListConnectedObjectsOf(static_cast<KOVIPLMNavOccurrence*>(this), ownPorts,
                                connectedObjects, selector);
}

long Occurrence::ListAttachments(KOVListPtrKOVBaseUnknown& ownPorts,
                                 KOVListPtrKOVBaseUnknown& attached, int kind) {
  return ListAttachmentsOf(static_cast<KOVIPLMNavOccurrence*>(this), ownPorts, attached, kind);
}

long Occurrence::SetClockingAngle(KOVBaseUnknown* port, KOVBaseUnknown* connection,
                                  const double& angle) {
  return SetClockingAngleOf(static_cast<KOVIPLMNavOccurrence*>(this), port, connection, angle);
}

long Occurrence::GetClockingAngle(KOVBaseUnknown* port, KOVBaseUnknown* connection, double& angle) {
  return GetClockingAngleOf(static_cast<KOVIPLMNavOccurrence*>(this), port, connection, angle);
}

}  // namespace KOVStandIn

// Climbs until there is no father left. A root is its own answer, and so is an occurrence that has
// left its father; an object that is no Occurrence gives E_INVALIDARG.
long KOVPLMNavHelpers::GetRootOccurrence(KOVIPLMNavOccurrence* occurrence,
                                         KOVIPLMNavOccurrence*& root) {
  root = nullptr;
  auto* model = KOVStandIn::Occurrence::FromInterface(occurrence);
  if (!model)
    return E_INVALIDARG;
  while (model->Father())
    model = model->Father();
  root = model;
  root->AddRef();
  return S_OK;
}

namespace KOVStandIn {

// Takes the occurrence out of its father's list and makes it a root. The local place is kept, so
// the global one changes: under a father at x = 100 a local 10 was global 110 and is 10
// afterwards.
void Occurrence::LeaveFather() {
  // Clearing the pointer at once makes a second call find no father and do nothing, so the
  // father's reference is not released twice.
  Occurrence* father = std::exchange(_father, nullptr);
  if (!father)
    return;
  auto& siblings = father->_children;
  const auto at = std::find(siblings.begin(), siblings.end(), this);
  if (at == siblings.end())
    return;
  siblings.erase(at);
  // Gives back the reference the constructor took for the father's list. It comes last because it
  // may destroy this occurrence.
  static_cast<KOVIPLMNavOccurrence*>(this)->Release();
}

}  // namespace KOVStandIn
