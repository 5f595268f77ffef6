#pragma once
// Products of the stand-in: a reference (Product) with its part's feature container, and the
// occurrences of references in a product tree, each placed in its father's frame.
#include <string>
#include <vector>

#include "KOVIFluMovable.h"
#include "KOVIL3dGeometryFactory.h"
#include "KOVIL3dInsulatedRoute.h"
#include "KOVIL3gObjectMngt.h"
#include "KOVIMovable.h"
#include "KOVIPLMNavOccurrence.h"
#include "KOVIPLMPorts.h"
#include "KOVIPLMProducts.h"
#include "KOVIPLMRepInstances.h"
#include "KOVIPrdObject.h"
#include "KOVIPrtContainer.h"
#include "KOVIPrtPart.h"
#include "KOVITevAppObject.h"
#include "KOVITevConnectable.h"
#include "KOVITevObject.h"
#include "KOVL3gGeomPortTypeEnum.h"
#include "KOVMathAxis.h"
#include "KOVMathTransformation.h"
#include "specs/Feature.h"
#include "system/SharedText.h"
#include "vis/Graphic.h"

namespace KOVStandIn {

class Product;
class Port;
class PortGeometry;

// The part feature, root of a part's feature tree.
class PartRoot : public KOVImplementsOn<Feature, KOVIPrtPart> {
  KOV_DECLARE_CLASS(PartRoot, Feature)

 public:
  explicit PartRoot(const KOVUnicodeString& name)
      : KOVImplementsOn(std::vector<std::string>{"MechanicalPart"}, name) {}
};

// The feature container of a part: it holds the part feature and makes point features in it.
class PartContainer
    : public KOVImplements<KOVIPrtContainer, KOVIL3dGeometryFactory, KOVIL3gObjectMngt> {
  KOV_DECLARE_CLASS(PartContainer, KOVBaseUnknown)

 public:
  PartContainer(Product* product, const KOVUnicodeString& partName);

  long GetPart(KOVISpecObject*& part) override;
  long GetProduct(KOVBaseUnknown*& product) override;
  // The container is its own geometric container (its geometry factory is an extension).
  long GetGeometricContainer(KOVBaseUnknown*& container) override;
  long CreatePoint(const KOVMathPoint& coordinates, KOVISpecObject*& point,
                   KOVISpecObject* support = nullptr) override;
  long Remove(KOVBaseUnknown* object) override;
  // The features of the part, the part's own first.
  long GetObjectByName(const KOVUnicodeString& name, KOVBaseUnknown*& object) override;

  Feature* Part() const { return _part; }
  Product* OwnerProduct() const { return _product; }
  void Orphan() { _product = nullptr; }

 protected:
  ~PartContainer() override;

 private:
  Product* _product;  // the product holds its container
  Feature* _part;     // one reference
};

// A product reference. Its type (IsA) is the late type the dictionary binds extensions to.
// A reference belongs to the application of its occurrences once the builder has put one in
// it, and gives that application's sub-objects (KOVITevObject).
// Its representations are its part container's (KOVIPLMRepInstances); as products it lists
// nothing of its own (the occurrences hold the tree).
class Product
    : public KOVImplements<KOVIPrdObject, KOVITevObject, KOVIPLMProducts, KOVIPLMRepInstances> {
 public:
  Product(std::string type, const KOVUnicodeString& partNumber, bool withPart);

  const char* IsA() const override { return _type->c_str(); }
  // The type name as text when the class name is the product's own (IsA gives this address),
  // else null.
  const KOVUnicodeString* TypeTextFor(const char* className) const {
    return className == _type->c_str() ? &_typeText.Text() : nullptr;
  }
  int IsAKindOf(const char* className) const override;

  KOVUnicodeString GetPartNumber() override { return _partNumber; }
  long GetReferenceProduct(KOVBaseUnknown*& reference) override;
  int IsReference() override;
  long GetFatherProduct(KOVBaseUnknown*& father) override;
  long GetRelatedObject(const KOVIID& iid, void** object) override;

  long IsApplicationObject(int& yes) override;
  long GetApplicationName(KOVUnicodeString& name) override;
  long GetSubObject(const KOVUnicodeString& application, const KOVIID& iid, void** out) override;
  void SetApplication(const KOVUnicodeString& application) { _application = application; }

  long ListProducts(KOVListValKOVBaseUnknown_var& products) override;
  long GetOccurrence(KOVIPLMNavOccurrence*& occurrence) override;
  long RemoveProduct(KOVBaseUnknown* instance, int mode) override;
  long AddProduct(KOVBaseUnknown* reference, const KOVIID& iid, void** instance,
                  int option) override;
  long ListRepInstances(KOVListValKOVBaseUnknown_var& instances) override;

  PartContainer* Container() const { return _container; }
  // Whether the reference is a physical one (KOVITevPhysReference); not at first.
  bool IsPhysical() const { return _physical; }
  // A route reference of a discipline's factory publishes two extremity ports (kind 2) at the
  // ends of its geometric route, placed anew at each update of that route.
  bool EndPortsFollow() const { return _endPortsFollow; }
  void SetEndPortsFollow() { _endPortsFollow = true; }
  void SetPhysical(bool physical) { _physical = physical; }
  // The representations the reference lists (KOVTevProdServices::ListProdRefReps): usage,
  // primary type (may be empty) and first type. None set: one "3DPart" representation.
  struct RepresentationSpec {
    std::string usage, primaryType, firstType;
  };
  std::vector<RepresentationSpec>& Representations() { return _representations; }
  // Ports the product publishes, in order; each is held by the product.
  const std::vector<Port*>& Ports() const { return _ports; }
  Port* AddPort(const KOVUnicodeString& name, const KOVMathAxis& axis, KOVL3gGeomPortTypeEnum type,
                const KOVMathPoint* offset, Feature* offsetReference = nullptr);
  // A port over an axis system already in the part; the product holds the new port.
  Port* AddPort(const KOVUnicodeString& name, PortGeometry* geometry);
  Feature* Part() const { return _container ? _container->Part() : nullptr; }

  static Product* FromInterface(KOVBaseUnknown* object);

 protected:
  ~Product() override;

 private:
  const std::string* _type;  // the kept copy of the type name
  SharedText _typeText;      // the same, as text
  KOVUnicodeString _partNumber;
  SharedText _application;
  PartContainer* _container = nullptr;  // one reference
  std::vector<Port*> _ports;            // one reference each
  bool _physical = false;
  bool _endPortsFollow = false;
  std::vector<RepresentationSpec> _representations;
};

class Occurrence;

// The instance an occurrence stands for: its position in the father's frame.
class Instance : public KOVImplements<KOVIMovable, KOVIPrdObject> {
  KOV_DECLARE_CLASS(Instance, KOVBaseUnknown)

 public:
  explicit Instance(Occurrence* occurrence);

  long GetPosition(KOVMathTransformation& position, KOVIMovable* relativeTo = nullptr) override;
  long GetAbsPosition(KOVMathTransformation& position) override;
  long SetAbsPosition(const KOVMathTransformation& position) override;
  KOVUnicodeString GetPartNumber() override;
  long GetReferenceProduct(KOVBaseUnknown*& reference) override;
  int IsReference() override;
  long GetFatherProduct(KOVBaseUnknown*& father) override;
  long GetRelatedObject(const KOVIID& iid, void** object) override;

  Occurrence* Of() const { return _occurrence; }
  // The instance gives its occurrence's navigation and connection views.
  long QueryInterface(const KOVIID& iid, void** out) override;
  // The occurrence a product object stands for: itself, or an instance's occurrence; null for
  // anything else.
  static Occurrence* OccurrenceOf(KOVBaseUnknown* object);

 protected:
  ~Instance() override;

 private:
  Occurrence* _occurrence;  // one reference
};

// An occurrence: a reference placed under a father occurrence (none for a root). Its type is
// its reference's, so that a route occurrence answers the interfaces bound to its route type.
// Occurrences also answer the graphic interfaces and give their 3D representation.
class Occurrence
    : public WithGeoVisu<WithGraphics<
          KOVImplements<KOVIPLMNavOccurrence, KOVIFluMovable, KOVIMovable, KOVIPrdObject,
                        KOVITevAppObject, KOVIL3dInsulatedRoute, KOVITevObject, KOVIPLMProducts,
                        KOVITevConnectable, KOVIPLMRepInstances, KOVIPLMPorts>>> {
 public:
  Occurrence(Product* reference, Occurrence* father, const KOVMathTransformation& position);

  const char* IsA() const override;
  int IsAKindOf(const char* className) const override;

  // KOVIPLMNavOccurrence
  long GetFather(KOVIPLMNavOccurrence*& father) override;
  long GetRelatedReference(KOVBaseUnknown*& reference) override;
  long GetRelatedInstance(KOVBaseUnknown*& instance) override;
  long ListChildren(KOVListValKOVBaseUnknown_var& children) override;
  long ListRepOccurrences(KOVListValKOVBaseUnknown_var& representations) override;

  // KOVIFluMovable
  long GetPosition(KOVMathTransformation& position, int mode) override;
  long GetRelativePosition(KOVMathTransformation& position, KOVIMovable* relativeTo) override;
  long SetPosition(const KOVMathTransformation& position, int mode) override;
  long SetRelativePosition(const KOVMathTransformation& position, KOVIMovable* relativeTo) override;
  long Move(const KOVMathTransformation& move, KOVIMovable* context) override;

  // KOVIMovable
  long GetPosition(KOVMathTransformation& position, KOVIMovable* relativeTo = nullptr) override;
  long GetAbsPosition(KOVMathTransformation& position) override;
  long SetAbsPosition(const KOVMathTransformation& position) override;

  // KOVIPrdObject
  KOVUnicodeString GetPartNumber() override;
  long GetReferenceProduct(KOVBaseUnknown*& reference) override;
  int IsReference() override;
  long GetFatherProduct(KOVBaseUnknown*& father) override;
  long GetRelatedObject(const KOVIID& iid, void** object) override;

  // KOVITevAppObject
  long GetApplicationName(KOVUnicodeString& name) override;
  long GetTypeName(KOVUnicodeString& name) override;
  long QueryTypedInterface(const KOVIID& iid, void** out) override;
  long GetSpoolType(KOVIType*& type) override;

  // KOVITevObject: occurrences with an application name belong to it.
  long IsApplicationObject(int& yes) override;
  long GetSubObject(const KOVUnicodeString& application, const KOVIID& iid, void** out) override;

  // KOVIPLMProducts
  long ListProducts(KOVListValKOVBaseUnknown_var& products) override;
  long GetOccurrence(KOVIPLMNavOccurrence*& occurrence) override;
  long RemoveProduct(KOVBaseUnknown* instance, int mode) override;
  long AddProduct(KOVBaseUnknown* reference, const KOVIID& iid, void** instance,
                  int option) override;

  // KOVIPLMRepInstances: the reference's part container, the stand-in's one representation.
  long ListRepInstances(KOVListValKOVBaseUnknown_var& instances) override;
  // KOVIPLMPorts: the ports of the reference, as they stand when the iterator is made.
  long EnumPorts(KOVIPLMPortIterator*& iterator) override;

  // KOVIL3dInsulatedRoute (answered only by insulated routes)
  long UpdateInsulation() override;
  long PointAdded(int index, int kind, const KOVListPtrKOVBaseUnknown* related) override;
  long PointRemoved(int index, int kind) override;
  long PointReplaced(int index, const KOVISpecObject* newPoint) override;
  long GetInsulationsAtNode(int index, KOVListPtrKOVBaseUnknown*& insulations) override;
  long InsulationsAtRemovedNode(int index) override;
  long ListInsulationsAtPoint(int index, KOVBaseUnknown* route, unsigned char& found,
                              KOVListPtrKOVBaseUnknown& insulations,
                              KOVListPtrKOVBaseUnknown& referencePoints,
                              KOVRawCollint& sides) override;

  // KOVITevConnectable: the occurrence's engineering connections (the option is not read).
  long ListConnections(KOVListPtrKOVBaseUnknown& ownPorts,
                       KOVListPtrKOVBaseUnknown& connectedObjects,
                       KOVListPtrKOVBaseUnknown& connectedPorts, int option) override;
  long ListConnectedObjects(KOVListPtrKOVBaseUnknown& ownPorts,
                            KOVListPtrKOVBaseUnknown& connectedObjects, int selector) override;
  long ListAttachments(KOVListPtrKOVBaseUnknown& ownPorts, KOVListPtrKOVBaseUnknown& attached,
                       int kind) override;
  long SetClockingAngle(KOVBaseUnknown* port, KOVBaseUnknown* connection,
                        const double& angle) override;
  long GetClockingAngle(KOVBaseUnknown* port, KOVBaseUnknown* connection, double& angle) override;

  // Model side.
  Product* Reference() const { return _reference; }
  Occurrence* Father() const { return _father; }
  const std::vector<Occurrence*>& Children() const { return _children; }
  KOVMathTransformation Global() const;
  const KOVMathTransformation& Local() const { return _local; }
  void SetLocal(const KOVMathTransformation& local) { _local = local; }
  void SetApplication(const KOVUnicodeString& application) { _application = application; }
  // What GetApplicationName gives from inside the stand-in, read in place (null when unset).
  const KOVUnicodeString& Application() const { return _application; }
  // The alias of the application's typed object; the occurrence has a typed object only when
  // it has an alias.
  void SetTypedAlias(const KOVUnicodeString& alias) { _typedAlias = alias; }
  void ForgetInstance(Instance* instance);
  // Leaves the father's children (the father's reference on it goes).
  void LeaveFather();
  // The route's point at the index (from 1) carries insulation from now on.
  void InsulatePoint(int index) { _insulatedPoints.push_back(index); }
  // An insulation whose reference point rests on the route's point at the index, anchored on
  // that side (1 forward); the point carries insulation from now on.
  void AddInsulationReference(int index, KOVBaseUnknown* insulation, KOVBaseUnknown* referencePoint,
                              int side);

  static Occurrence* FromInterface(KOVBaseUnknown* object);
  // Whether GetTypeName gives the text, read without a copy.
  bool HasTypeName(const KOVUnicodeString& type) const;

 protected:
  ~Occurrence() override;

 private:
  Product* _reference;                 // one reference
  Occurrence* _father;                 // the father holds its children
  std::vector<Occurrence*> _children;  // one reference each
  KOVMathTransformation _local;
  KOVUnicodeString _typedAlias;
  Instance* _instance = nullptr;      // the live instance object, if any; it holds this occurrence
  std::vector<int> _insulatedPoints;  // by index: they do not follow later point edits
  struct InsulationReference {
    int index;
    KOVBaseUnknown_var insulation, referencePoint;
    int side;
  };
  std::vector<InsulationReference> _insulationReferences;
  // Read by nearly every query, and so kept last, beside the object's reference count.
  const char* _type;                  // the reference's class name, which never changes
  const KOVUnicodeString* _typeText;  // the same, as the reference keeps it as text
  SharedText _application;
};

}  // namespace KOVStandIn
