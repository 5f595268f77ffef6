#pragma once
// The geometry of a port: an axis system feature whose origin is the port's point and whose
// first direction is the port's direction, with its geometry type and, for the types that
// carry one, an offset point.
#include "KOVBaseUnknown.h"
#include "KOVIMovable.h"
#include "KOVISpecObject.h"
#include "KOVL3gGeomPortTypeEnum.h"
#include "KOVMathAxis.h"
#include "KOVMathPoint.h"
#include "KOVMathVector.h"

KOV_DECLARE_IID(KOVIL3dPort);

class KOV_PLATFORM_API KOVIL3dPort : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVIL3dPort, KOVBaseUnknown)

 public:
  virtual long GetGeometryPortType(KOVL3gGeomPortTypeEnum& type) = 0;
  // The point feature at the port's origin (one reference).
  virtual long GetPointFeature(KOVISpecObject*& point) = 0;
  // The offset point feature (one reference); S_FALSE with null when the port has none.
  virtual long GetOffsetPoint(KOVISpecObject*& point) = 0;
  // The port's axis in its part's frame.
  virtual long GetAxis(KOVMathAxis& axis) = 0;
  virtual long GetDirection(KOVMathVector& direction) = 0;
  // The offset test: S_OK when the offset point lies behind the port's origin (against its
  // direction), E_FAIL when it lies ahead, S_FALSE for a port without one. Ports that cannot
  // tell answer E_NOTIMPL.
  virtual long TestOffsetPoint() { return E_NOTIMPL; }
  // The route port point already bound to this port (one reference); S_FALSE with null when
  // none is. Ports that cannot tell answer E_NOTIMPL.
  virtual long GetExistingPortPoint(KOVISpecObject*& point) {
    point = nullptr;
    return E_NOTIMPL;
  }
  // The port's direction and origin as the product (an occurrence) places them, seen in the
  // frame of the context (global coordinates when none is given). E_FAIL for a product that
  // is no occurrence or a context without a position. Ports that cannot tell answer E_NOTIMPL.
  virtual long GetDirectionIn(KOVBaseUnknown* product, KOVIMovable* context,
                              KOVMathVector& direction) {
    (void)product;
    (void)context;
    (void)direction;
    return E_NOTIMPL;
  }
  virtual long GetPositionIn(KOVBaseUnknown* product, KOVIMovable* context, KOVMathPoint& origin) {
    (void)product;
    (void)context;
    (void)origin;
    return E_NOTIMPL;
  }
  // The element that gives directional points the port's direction (one reference).
  virtual long GetDirectionReference(KOVISpecObject*& element) {
    element = nullptr;
    return E_NOTIMPL;
  }
};
KOV_DECLARE_VAR(KOVIL3dPort);
