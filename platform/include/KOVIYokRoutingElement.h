#pragma once
// The routing element of a control point: what the control point is tied to.
#include "KOVBaseUnknown.h"
#include "KOVUnicodeString.h"

KOV_DECLARE_IID(KOVIYokRoutingElement);

class KOV_PLATFORM_API KOVIYokRoutingElement : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVIYokRoutingElement, KOVBaseUnknown)

 public:
  // The name of its KOVYok::Enumere::RoutingElementTypeEnum value ("Port", "Support", ...).
  virtual long GetRoutingElementType(KOVUnicodeString& typeName) = 0;
  // The object it ties the control point to: the port or support descriptor its proxy was
  // initialised with (one reference); S_FALSE with null for a passing point.
  virtual long GetTiedObject(KOVBaseUnknown*& object) = 0;
};
KOV_DECLARE_VAR(KOVIYokRoutingElement);
