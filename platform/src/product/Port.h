#pragma once
// Ports of the stand-in: a product publishes ports; each port's geometry is an axis system
// feature of the product's part with a point feature at its origin.
#include "KOVIAlias.h"
#include "KOVIL3dPort.h"
#include "KOVIMf3DAxisSystem.h"
#include "KOVIPLMPort.h"
#include "KOVITevAppObject.h"
#include "KOVITevObject.h"
#include "KOVIVrqParm.h"
#include "layout/PointFeature.h"
#include "system/SharedText.h"

namespace KOVStandIn {

class Product;

class PortGeometry : public KOVImplementsOn<Feature, KOVIL3dPort, KOVIMf3DAxisSystem> {
  KOV_DECLARE_CLASS(PortGeometry, Feature)

 public:
  // The axis's first direction is the port's direction. An offset point is made for the
  // types that carry one; with a referenced feature, the offset element is a B-rep point on
  // that feature's vertex in place of a point of its own.
  PortGeometry(const KOVUnicodeString& name, const KOVMathAxis& axis, KOVL3gGeomPortTypeEnum type,
               const KOVMathPoint* offset, Feature* offsetReference = nullptr);

  long GetGeometryPortType(KOVL3gGeomPortTypeEnum& type) override;
  long GetPointFeature(KOVISpecObject*& point) override;
  long GetOffsetPoint(KOVISpecObject*& point) override;
  long GetAxis(KOVMathAxis& axis) override;
  long GetDirection(KOVMathVector& direction) override;
  long TestOffsetPoint() override;
  long GetDirectionIn(KOVBaseUnknown* product, KOVIMovable* context,
                      KOVMathVector& direction) override;
  long GetPositionIn(KOVBaseUnknown* product, KOVIMovable* context, KOVMathPoint& origin) override;
  long SetAxis(const KOVMathAxis& axis) override;
  long GetRotationParameter(KOVBaseUnknown*& parameter) override;
  long GetPlaneComponent(int number, KOVBaseUnknown*& plane) override;

  PointFeature* Origin() const { return _origin; }
  PointBase* Offset() const { return _offset; }

 private:
  KOVMathAxis _axis;
  KOVL3gGeomPortTypeEnum _type;
  PointFeature* _origin;  // children of this feature
  PointBase* _offset = nullptr;
  KOVIVrqParm_var _rotation;  // "ANGLE", radians about the first direction
};

// A port; as a technological object it belongs to its product's application and has a
// port type name there ("Piping_Port", "Piping_PipeXPort", ...).
class Port : public KOVImplements<KOVIPLMPort, KOVITevObject, KOVITevAppObject, KOVIAlias> {
  KOV_DECLARE_CLASS(Port, KOVBaseUnknown)

 public:
  Port(Product* owner, const KOVUnicodeString& name, PortGeometry* geometry);

  KOVUnicodeString GetPortName() override { return _name; }
  long GetOwner(KOVBaseUnknown*& product) override;

  long IsApplicationObject(int& yes) override;
  long GetApplicationName(KOVUnicodeString& name) override;
  long GetSubObject(const KOVUnicodeString& application, const KOVIID& iid, void** out) override;
  long GetTypeName(KOVUnicodeString& name) override;
  long QueryTypedInterface(const KOVIID& iid, void** out) override;
  long GetSpoolType(KOVIType*& type) override;
  // The alias is the port's name until one is set.
  KOVUnicodeString GetAlias() override;
  void SetAlias(const KOVUnicodeString& alias) override { _alias = alias; }

  void SetApplication(const KOVUnicodeString& application, const KOVUnicodeString& typeName) {
    _application = application;
    _typeName = typeName;
  }

  // What GetApplicationName gives, read in place (null when unset).
  const KOVUnicodeString& Application() const { return _application; }
  Product* Owner() const { return _owner; }
  PortGeometry* Geometry() const { return _geometry; }
  void Orphan() { _owner = nullptr; }
  // The kind port lists select by (KOVITevPort): 0 a part port, 2 a route's extremity port.
  int Kind() const { return _kind; }
  void SetKind(int kind) { _kind = kind; }

  static Port* FromInterface(KOVBaseUnknown* object);

 protected:
  ~Port() override;

 private:
  Product* _owner;  // the product holds its ports
  KOVUnicodeString _name;
  KOVUnicodeString _alias;
  PortGeometry* _geometry;  // one reference
  KOVUnicodeString _typeName;
  int _kind = 0;
  SharedText _application;  // read by every walk: kept last, beside the reference count
};

}  // namespace KOVStandIn
