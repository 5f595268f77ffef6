#pragma once
// Port services of the domain.
#include "KOVBaseUnknown.h"
#include "KOVListValKOVBaseUnknown_var.h"

class KOV_PLATFORM_API KOVTevPortServices {
 public:
  // The geometry of the port of the product (an occurrence or a reference): the port's axis
  // system feature, one reference; E_FAIL when the port is not the product's.
  static long GetPortGeometry(KOVBaseUnknown* product, KOVBaseUnknown* port,
                              KOVBaseUnknown*& geometry);
  // The port whose geometry the object is (one reference); E_FAIL with null for an object that
  // is the geometry of no port.
  static long GetPortByGeometry(KOVBaseUnknown* geometry, KOVBaseUnknown*& port);
  // The object the port publishes directly: its geometry (one reference); E_FAIL with null for
  // an object that is no port.
  // Appends the ports the product (an occurrence or a reference) publishes, in order, of
  // every application; E_FAIL for an object that is no product.
  static long GetDirectlyPublishedObject(KOVBaseUnknown* port, KOVBaseUnknown*& object);
  static long ListPorts(KOVBaseUnknown* product, KOVListValKOVBaseUnknown_var& ports);
  // The port of the product (an occurrence or a reference) whose geometry is the linkable
  // object's (one reference). E_INVALIDARG for null; E_FAIL with null when no port of the
  // product has that geometry.
  static long GetPortByGeometry(KOVBaseUnknown* product, KOVBaseUnknown* geometry,
                                KOVBaseUnknown*& port);
};
