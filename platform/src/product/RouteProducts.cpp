// Route products made by a discipline's physical factory, their occurrences under a father,
// the representations a reference lists, the roots bag of a life-cycle operation, and the
// copies of attributes, colour and specification from one route reference to another.
#include <string>

#include "KOVDictionary.h"
#include "KOVFluGeometryServices.h"
#include "KOVIPLMNavOccurrence.h"
#include "KOVIPrdContextualLinksManager.h"
#include "KOVITevAppObject.h"
#include "KOVITevPhysFactory.h"
#include "KOVIVrqObject.h"
#include "KOVObject.h"
#include "KOVOmbLifeCycleRootsBag.h"
#include "KOVParmDictionary.h"
#include "KOVTevPLMServices.h"
#include "KOVTevPartServices.h"
#include "KOVTevPortServices.h"
#include "KOVTevProdServices.h"
#include "KOVVrqObjectTypeAccessProtectedServices.h"
#include "control/Faults.h"
#include "layout/GeomRoute.h"
#include "product/Port.h"
#include "product/PortCreation.h"
#include "product/Product.h"
#include "product/RouteProducts.h"
#include "specs/SizeTables.h"
#include "tev/LayoutParts.h"
#include "tev/TevAttributes.h"

namespace KOVStandIn {
namespace {

// Where the stand-in keeps a route reference's colour: a text of its part feature.
constexpr const char* kColourAttribute = "Graphic.Colour";
// The section a new route of the factory has until its specification resizes it.
constexpr double kFactorySectionDiameterMm = 100.0;

// The factory of one discipline: the late type of the component it extends.
class PhysFactory : public KOVImplements<KOVITevPhysFactory> {
  KOV_DECLARE_CLASS(PhysFactory, KOVBaseUnknown)

 public:
  // The father is only checked to be a reference or an occurrence; the new route is not placed
  // under it. The caller gets a bare reference with one count to release, and an occurrence comes
  // later from GetOccWithRespectToPathOfActiveOcc. The two unnamed byte arguments are not read.
  long CreateRouteProduct(unsigned char, const KOVUnicodeString& name,
                          KOVBaseUnknown* fatherReference, KOVIVrqObject*& product, unsigned char,
                          const KOVListValKOVIVrqParm_var& parameters) override {
    // Cleared before the first possible return, so a failed call hands out null and not the
    // caller's old pointer. The failure test comes before anything is made, so such a call leaves
    // no half-built route.
    product = nullptr;
    KOVStandIn::StandInCall standInCall("KOVITevPhysFactory::CreateRouteProduct");
    if (standInCall.Fails())
      return E_FAIL;
    if (!fatherReference ||
        !(Product::FromInterface(fatherReference) || Occurrence::FromInterface(fatherReference)))
      return E_INVALIDARG;
    // The discipline is read from the component this factory extends, so one class serves them
    // all. An extended KOVPiping gives the application "KOVPiping" and the route type
    // "KOVPipingRigidRoute".
    const std::string application = GetImpl()->IsA();
    // The sample pipe classes are bound to the rigid route type of the discipline.
    const std::string type = application + "RigidRoute";
    // The counter moves only when no name is given: on a fresh KOVPiping factory, a null name,
    // then "P-1", then another null name give "KOVPipingRoute.1", "P-1" and "KOVPipingRoute.2".
    const KOVUnicodeString partNumber =
        name.IsNull() ? KOVUnicodeString(application + "Route." + std::to_string(++_made)) : name;
    auto* reference = new Product(type, partNumber, true);
    reference->SetApplication(KOVUnicodeString(application));
    // These calls take the type name, not the object, so they concern the route type as a whole.
    // They come before the KOVIVrqObject query below, which needs an interface that Product does
    // not list among its own bases.
    BindLayoutPartInterfaces(type);
    BindTevRouteInterface(type);
    BindPhysicalInterface(type);
    BindTevInterfaces(type.c_str());
    EnablePartPorts(type);
    // FollowRouteEnds passes over a product without this mark. No port is made here: the two
    // extremity ports come with an update that finds points on the route.
    reference->SetEndPortsFollow();
    GeomRoute::Section section;
    section.diameter = kFactorySectionDiameterMm;
    auto* geometry =
        new GeomRoute(KOVUnicodeString(partNumber.ToUtf8() + ".GeomRoute"), 0.0, section);
    reference->Part()->Append(geometry);
    // The part holds the geometry once it is appended, so the creation's reference is given up
    // here.
    geometry->Release();
    // Null parameters and those without a value are skipped. The others are stored on the part
    // feature as the text Show gives, whatever their own kind, under the parameter's name.
    for (const KOVIVrqParm_var& parameter : parameters)
      if (parameter != NULL_var && parameter->HasValue())
        reference->Part()->SetString(parameter->GetName().ToUtf8().c_str(), parameter->Show());
    // The smart pointer takes its reference before the creation's one is released on the next
    // line; in the other order the route could be destroyed before it is handed out. If the query
    // gives nothing, that release lets the new route go and the call fails.
    KOVIVrqObject_var knowledge(static_cast<KOVIPrdObject*>(reference));
    static_cast<KOVIPrdObject*>(reference)->Release();
    if (knowledge == NULL_var)
      return E_FAIL;
    product = knowledge.get();
    // The caller's own reference: the one held by the smart pointer ends with this method.
    product->AddRef();
    return standInCall.Done(S_OK, product);
  }

 private:
  // Counts the unnamed routes of this factory object only, so the numbers are not shared between
  // factories.
  int _made = 0;
};

// One creation function is enough for the three disciplines, since the object finds its discipline
// from what it extends when it is called.
KOVBaseUnknown* MakePhysFactory() {
  return static_cast<KOVITevPhysFactory*>(new PhysFactory);
}

// The constant exists for its initialiser, which fills the dictionary during static
// initialisation, before the factory can be asked for. The names listed are also the prefixes of
// the route types and the application names given to new references.
[[maybe_unused]] const bool registered = [] {
  for (const char* application : {"KOVPiping", "KOVHVAC", "KOVRaceway"})
    KOVFillDictionary(application, IID_KOVITevPhysFactory, &MakePhysFactory);
  return true;
}();

// A representation of a reference as its knowledge object: its usage and its types.
// It keeps no contextual links of its own: its manager lists none.
class Representation : public KOVImplements<KOVIVrqObject, KOVIPrdContextualLinksManager> {
  KOV_DECLARE_CLASS(Representation, KOVBaseUnknown)

 public:
  explicit Representation(Product::RepresentationSpec spec) : _spec(std::move(spec)) {}

  // Only "V_usage" is known; another name fails with a null parameter. The parameter is made anew
  // at each call and the caller releases it, as ListAttributesFromReferenceToCopy does. For the
  // default representation its value is "3DPart".
  long GetValue(const KOVUnicodeString& name, KOVIVrqParm*& parameter) override {
    parameter = nullptr;
    KOVStandIn::StandInCall standInCall("KOVIVrqObject::GetValue");
    if (standInCall.Fails())
      return E_FAIL;
    if (name != KOVUnicodeString("V_usage"))
      return E_FAIL;
    parameter = KOVParmDictionary::CreateString(name, KOVUnicodeString(_spec.usage));
    return S_OK;
  }
  const Product::RepresentationSpec& Spec() const { return _spec; }

  // Success with the list left as it was: entries the caller already had in it stay.
  long ListContextualLinks(KOVListValKOVBaseUnknown_var&) override {
    KOVStandIn::StandInCall standInCall("KOVIPrdContextualLinksManager::ListContextualLinks");
    if (standInCall.Fails())
      return E_FAIL;
    return S_OK;
  }
  // Nothing is changed, here or in ApplyContextChange; the argument is only required to be
  // non-null.
  long ChangeContext(KOVIPLOInfo* information) override {
    KOVStandIn::StandInCall standInCall("KOVIPrdContextualLinksManager::ChangeContext");
    if (standInCall.Fails())
      return E_FAIL;
    return information ? S_OK : E_INVALIDARG;
  }
  long ApplyContextChange(KOVIPLOInfo* information) override {
    KOVStandIn::StandInCall standInCall("KOVIPrdContextualLinksManager::ApplyContextChange");
    if (standInCall.Fails())
      return E_FAIL;
    return information ? S_OK : E_INVALIDARG;
  }

 private:
  Product::RepresentationSpec _spec;
};

Occurrence* OccurrenceOf(KOVBaseUnknown* object) {
  return Occurrence::FromInterface(object);
}

// Lets the services below take either a reference or an occurrence. What they read or write
// through an occurrence belongs to its reference, and so is shared by the other occurrences of
// that reference.
Product* ReferenceOf(KOVBaseUnknown* object) {
  if (Product* product = Product::FromInterface(object))
    return product;
  Occurrence* occurrence = OccurrenceOf(object);
  return occurrence ? occurrence->Reference() : nullptr;
}

// An empty name means the representation has no such type and fails without touching the output,
// so callers clear it first. With the default representation GetPrimaryType ends here, while
// GetFirstHQType goes on to look up "PLMRepReference".
long HandOutType(const std::string& name, KOVIType*& type) {
  if (name.empty())
    return E_FAIL;
  return KOVTevPLMServices::RetrieveKnowledgeType(KOVUnicodeString(name), type);
}

// Builds a right-handed frame whose first axis is the given direction, which need not have unit
// length. A direction that cannot be normalised, as when two route points coincide, is replaced by
// X.
KOVMathAxis EndAxis(const KOVMathPoint& origin, KOVMathVector direction) {
  if (!direction.Normalize())
    direction = KOVMathVector(1, 0, 0);
  KOVMathVector third(0, 0, 1);
  // Each candidate loses its part along the direction, and the first with something left becomes
  // the third axis. For direction (0,0,1), Z leaves nothing and fails to normalise, so Y is taken:
  // third (0,1,0), second (1,0,0). Without the second candidate a vertical route end would have no
  // frame.
  for (const KOVMathVector& up : {KOVMathVector(0, 0, 1), KOVMathVector(0, 1, 0)}) {
    third = up - (up * direction) * direction;
    if (third.Normalize())
      break;
  }
  return KOVMathAxis(origin, direction, third ^ direction, third);
}

}  // namespace

// Brings the extremity ports to the ends of a route after its update. It accepts whatever feature
// was updated and does nothing unless that is a geometric route with points, in the part of a
// product marked by SetEndPortsFollow. Existing ports are moved, not replaced, so references to
// them stay good.
void FollowRouteEnds(Feature* updated) {
  auto* geometry = dynamic_cast<GeomRoute*>(updated);
  auto* container = geometry ? dynamic_cast<PartContainer*>(geometry->Container()) : nullptr;
  Product* product = container ? container->OwnerProduct() : nullptr;
  if (!product || !product->EndPortsFollow() || geometry->Points().empty())
    return;
  const std::vector<PointBase*>& points = geometry->Points();
  const std::size_t n = points.size();
  // Ends are matched by order alone: the first port of kind 2 is the start of the route, the
  // second its end. The list is taken before the loop, so a port made in the first pass is not
  // mistaken for the other end.
  std::vector<Port*> ends;
  for (Port* port : product->Ports())
    if (port->Kind() == 2)
      ends.push_back(port);
  KOVUnicodeString application;
  product->GetApplicationName(application);
  for (std::size_t end = 0; end < 2; ++end) {
    KOVMathPoint at, inner;
    points[end == 0 ? 0 : n - 1]->Coordinates(at);
    KOVMathVector out(1, 0, 0);
    if (n > 1) {
      // The neighbour of the end point gives a direction leading out of the route. For (0,0,0),
      // (100,0,0), (100,50,0) the start gets (-100,0,0) and the end (0,50,0), normalised in
      // EndAxis. A route of one point keeps X at both ends.
      points[end == 0 ? 1 : n - 2]->Coordinates(inner);
      out = at - inner;
    }
    const KOVMathAxis axis = EndAxis(at, out);
    if (end < ends.size()) {
      ends[end]->Geometry()->SetAxis(axis);
      continue;
    }
    const KOVUnicodeString name =
        product->GetPartNumber() +
        KOVUnicodeString(end == 0 ? ".ExtremityPort.1" : ".ExtremityPort.2");
    if (Port* made = product->AddPort(name, axis, KOVL3gGeomPortPlain, nullptr)) {
      made->SetApplication(application, KOVUnicodeString("RouteExtremityPort"));
      // The kind is what the next update looks for; without it each update would add two more
      // ports. The product holds the port, so nothing is released here.
      made->SetKind(2);
    }
  }
}

}  // namespace KOVStandIn

using namespace KOVStandIn;

// Makes a new occurrence at each call, even if the father already has one of the same reference.
// The product argument must itself be a reference, and the father must be the active occurrence or
// lie below it.
long KOVTevProdServices::GetOccWithRespectToPathOfActiveOcc(KOVBaseUnknown* activePath,
                                                            KOVBaseUnknown* father,
                                                            KOVBaseUnknown* product,
                                                            KOVBaseUnknown*& occurrence) {
  occurrence = nullptr;
  KOVStandIn::StandInCall standInCall("KOVTevProdServices::GetOccWithRespectToPathOfActiveOcc");
  if (standInCall.Fails())
    return E_FAIL;
  if (!activePath || !father || !product)
    return E_INVALIDARG;
  Occurrence* path = OccurrenceOf(activePath);
  Occurrence* parent = OccurrenceOf(father);
  Product* reference = Product::FromInterface(product);
  if (!path || !parent || !reference)
    return E_FAIL;
  const Occurrence* step = parent;
  // Climbs from the father towards the root. The father may itself be the active occurrence;
  // running out of fathers means it lies in another branch, and nothing is made.
  while (step && step != path)
    step = step->Father();
  if (!step)
    return E_FAIL;
  // The identity transformation puts the new occurrence exactly on its father's frame.
  auto* made = new Occurrence(reference, parent, KOVMathTransformation());  // the father holds it
  KOVUnicodeString application;
  reference->GetApplicationName(application);
  made->SetApplication(application);
  // The creation's reference is handed out, the father holding one of its own; once made in
  // the father the occurrence is handed out, so no failure comes after the work.
  occurrence = static_cast<KOVIPLMNavOccurrence*>(made);
  return S_OK;
}

long KOVTevProdServices::RemoveProduct(KOVBaseUnknown* occurrence) {
  KOVStandIn::StandInCall standInCall("KOVTevProdServices::RemoveProduct");
  if (standInCall.Fails())
    return E_FAIL;
  if (!occurrence)
    return E_INVALIDARG;
  Occurrence* model = OccurrenceOf(occurrence);
  // A root has no father to leave, so it cannot be removed this way.
  if (!model || !model->Father())
    return E_FAIL;
  model->LeaveFather();
  return standInCall.Done(S_OK);
}

// Objects are compared by implementation, so two interfaces of one object are equal, while two
// occurrences of the same reference are not. A difference is answered with E_FAIL, the same code
// as a failed call.
long KOVTevProdServices::IsEqual(KOVBaseUnknown* first, KOVBaseUnknown* second) {
  KOVStandIn::StandInCall standInCall("KOVTevProdServices::IsEqual");
  if (standInCall.Fails())
    return E_FAIL;
  if (!first || !second)
    return E_INVALIDARG;
  const auto standsFor = [](KOVBaseUnknown* object) -> KOVBaseUnknown* {
    // An instance counts as the occurrence it stands for, which makes the two equal to each other.
    if (auto* instance = dynamic_cast<Instance*>(object->GetImpl()))
      return instance->Of() ? instance->Of()->GetImpl() : nullptr;
    return object->GetImpl();
  };
  return standsFor(first) == standsFor(second) ? S_OK : E_FAIL;
}

long KOVTevProdServices::ListProdRefReps(KOVBaseUnknown* reference,
                                         KOVListValKOVBaseUnknown_var& representations) {
  KOVStandIn::StandInCall standInCall("KOVTevProdServices::ListProdRefReps");
  if (standInCall.Fails())
    return E_FAIL;
  if (!reference)
    return E_INVALIDARG;
  Product* product = ReferenceOf(reference);
  if (!product)
    return E_FAIL;
  // Worked on as a copy: the loop moves each specification out, which would otherwise empty the
  // product's own list. The default entry likewise stays out of the product.
  std::vector<Product::RepresentationSpec> specs = product->Representations();
  if (specs.empty())
    specs.push_back({"3DPart", "", "PLMRepReference"});
  for (Product::RepresentationSpec& spec : specs) {
    auto* made = new Representation(std::move(spec));
    // The list takes its own reference, so the creation's is released next. Representations are
    // made anew at each call: two listings give different objects with the same content.
    representations.Append(KOVBaseUnknown_var(static_cast<KOVIVrqObject*>(made)));
    static_cast<KOVIVrqObject*>(made)->Release();
  }
  return S_OK;
}

long KOVVrqObjectTypeAccessProtectedServices::GetPrimaryType(KOVIVrqObject* object,
                                                             KOVIType*& type) {
  type = nullptr;
  KOVStandIn::StandInCall standInCall("KOVVrqObjectTypeAccessProtectedServices::GetPrimaryType");
  if (standInCall.Fails())
    return E_FAIL;
  // Only the objects made by ListProdRefReps pass this cast; any other knowledge object, a route
  // reference included, fails.
  auto* representation = object ? dynamic_cast<Representation*>(object->GetImpl()) : nullptr;
  if (!representation)
    return E_FAIL;
  return HandOutType(representation->Spec().primaryType, type);
}

long KOVVrqObjectTypeAccessProtectedServices::GetFirstHQType(KOVIVrqObject* object,
                                                             KOVIType*& type) {
  type = nullptr;
  KOVStandIn::StandInCall standInCall("KOVVrqObjectTypeAccessProtectedServices::GetFirstHQType");
  if (standInCall.Fails())
    return E_FAIL;
  auto* representation = object ? dynamic_cast<Representation*>(object->GetImpl()) : nullptr;
  if (!representation)
    return E_FAIL;
  return HandOutType(representation->Spec().firstType, type);
}

long KOVVrqObjectTypeAccessProtectedServices::DoesObjectSupportsType(KOVBaseUnknown* object,
                                                                     KOVIType* type) {
  KOVStandIn::StandInCall standInCall(
      "KOVVrqObjectTypeAccessProtectedServices::DoesObjectSupportsType");
  if (standInCall.Fails())
    return E_FAIL;
  if (!object || !type)
    return E_INVALIDARG;
  KOVITevAppObject_var typed(object);
  KOVUnicodeString name;
  // An object without a type name is an answer, not an error. S_FALSE also passes a SUCCEEDED
  // test, so callers must compare the result with S_OK.
  if (typed == NULL_var || FAILED(typed->GetTypeName(name)))
    return S_FALSE;
  // The names must be the same; supertypes of the object's type are not looked at.
  return name == type->GetTypeName() ? S_OK : S_FALSE;
}

long KOVOmbLifeCycleRootsBag::InsertRoot(KOVBaseUnknown* root) {
  KOVStandIn::StandInCall standInCall("KOVOmbLifeCycleRootsBag::InsertRoot");
  if (standInCall.Fails())
    return E_FAIL;
  if (!root)
    return E_INVALIDARG;
  // The implementation is stored, so a root inserted through two of its interfaces is kept once
  // and the second insertion gives S_FALSE. The bag holds a reference on it until RemoveRoot.
  const KOVBaseUnknown_var held(root->GetImpl());
  if (_roots.Locate(held))
    return S_FALSE;
  _roots.Append(held);
  return standInCall.Done(S_OK);
}

long KOVOmbLifeCycleRootsBag::RemoveRoot(KOVBaseUnknown* root) {
  KOVStandIn::StandInCall standInCall("KOVOmbLifeCycleRootsBag::RemoveRoot");
  if (standInCall.Fails())
    return E_FAIL;
  const KOVBaseUnknown_var held(root ? root->GetImpl() : nullptr);
  // Positions count from 1 and 0 means absent. A null root is treated as one not in the bag and
  // gives S_FALSE.
  const int at = held != NULL_var ? _roots.Locate(held) : 0;
  if (at < 1)
    return S_FALSE;
  _roots.RemovePosition(at);
  return standInCall.Done(S_OK);
}

// Adds to the caller's list without clearing it.
void KOVOmbLifeCycleRootsBag::ListRoots(KOVListValKOVBaseUnknown_var& roots) const {
  roots.Append(_roots);
}

long KOVTevPLMServices::ListAttributesFromReferenceToCopy(KOVIVrqObject* reference,
                                                          const KOVListValKOVUnicodeString& names,
                                                          KOVListValKOVIVrqParm_var& parameters) {
  KOVStandIn::StandInCall standInCall("KOVTevPLMServices::ListAttributesFromReferenceToCopy");
  if (standInCall.Fails())
    return E_FAIL;
  if (!reference)
    return E_INVALIDARG;
  const KOVStandIn::StandInScope standInScope;
  // A name the reference cannot give is skipped without an error, so the result may be shorter
  // than the names; match entries by name and not by position.
  for (const KOVUnicodeString& name : names) {
    KOVIVrqParm* parameter = nullptr;
    if (SUCCEEDED(reference->GetValue(name, parameter)) && parameter) {
      parameters.Append(KOVIVrqParm_var(parameter));
      parameter->Release();
    }
  }
  return S_OK;
}

long KOVFluGeometryServices::CopyColourOnRoute(KOVBaseUnknown* from, KOVBaseUnknown* to) {
  KOVStandIn::StandInCall standInCall("KOVFluGeometryServices::CopyColourOnRoute");
  if (standInCall.Fails())
    return E_FAIL;
  if (!from || !to)
    return E_INVALIDARG;
  // Both sides are resolved to references, so colouring one occurrence's route changes the colour
  // kept for each occurrence of that reference.
  Product* source = ReferenceOf(from);
  Product* target = ReferenceOf(to);
  if (!source || !target || !source->Part() || !target->Part())
    return E_FAIL;
  KOVUnicodeString colour;
  source->Part()->GetString(kColourAttribute, colour);
  target->Part()->SetString(kColourAttribute, colour);
  return standInCall.Done(S_OK);
}

long KOVTevPortServices::GetPortByGeometry(KOVBaseUnknown* product, KOVBaseUnknown* geometry,
                                           KOVBaseUnknown*& port) {
  port = nullptr;
  KOVStandIn::StandInCall standInCall("KOVTevPortServices::GetPortByGeometry");
  if (standInCall.Fails())
    return E_FAIL;
  if (!product || !geometry)
    return E_INVALIDARG;
  Product* reference = ReferenceOf(product);
  Feature* feature = Feature::FromInterface(geometry);
  if (!reference || !feature)
    return E_FAIL;
  // The port is found by the identity of its geometry feature, not by its place in space. Given an
  // occurrence, the port handed out is still the reference's own.
  for (Port* candidate : reference->Ports())
    if (static_cast<Feature*>(candidate->Geometry()) == feature) {
      port = static_cast<KOVIPLMPort*>(candidate);
      port->AddRef();
      return standInCall.Done(S_OK, port);
    }
  return E_FAIL;
}

long KOVTevPartServices::GetPartFromPartElement(KOVBaseUnknown* element, KOVISpecObject*& part) {
  part = nullptr;
  KOVStandIn::StandInCall standInCall("KOVTevPartServices::GetPartFromPartElement");
  if (standInCall.Fails())
    return E_FAIL;
  if (!element)
    return E_INVALIDARG;
  Feature* step = Feature::FromInterface(element);
  // Climbs to the topmost feature, which must be a part feature. A part given as the element is
  // returned itself; an element whose tree has another root fails.
  while (step && step->Father())
    step = step->Father();
  if (!step || !step->HasType("MechanicalPart"))
    return E_FAIL;
  part = static_cast<KOVISpecObject*>(step);
  part->AddRef();
  return standInCall.Done(S_OK, part);
}

long KOVTevPartServices::RemovePartFeature(KOVBaseUnknown* part, KOVBaseUnknown* feature) {
  KOVStandIn::StandInCall standInCall("KOVTevPartServices::RemovePartFeature");
  if (standInCall.Fails())
    return E_FAIL;
  if (!part || !feature)
    return E_INVALIDARG;
  Feature* root = Feature::FromInterface(part);
  Feature* model = Feature::FromInterface(feature);
  if (!root || !model)
    return E_FAIL;
  // The climb starts at the father, so the part itself does not count as one of its features and
  // cannot be removed here. A feature at any depth below the part is accepted; one from another
  // part fails.
  const Feature* step = model->Father();
  while (step && step != root)
    step = step->Father();
  if (!step)
    return E_FAIL;
  // The feature goes as a feature deleted from its own part goes.
  return standInCall.Done(RemovePartFeature(static_cast<KOVISpecObject*>(model)));
}
