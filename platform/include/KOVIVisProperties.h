#pragma once
// The visual properties of a model object, kept per geometry kind.
#include "KOVBaseUnknown.h"
#include "KOVVisPropertiesValues.h"

KOV_DECLARE_IID(KOVIVisProperties);

class KOV_PLATFORM_API KOVIVisProperties : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVIVisProperties, KOVBaseUnknown)

 public:
  // Reads the properties the type selects (a KOVVisPropertyType) of the geometry kind (a
  // KOVVisGeomType) into the record. S_FALSE with the record untouched when the kind has no
  // properties of its own; E_INVALIDARG for an unknown type. Level and mode are 0 for the
  // object's own properties.
  virtual long GetPropertiesAtt(KOVVisPropertiesValues& values, int type, int geometry, int level,
                                int mode) = 0;
  virtual long SetPropertiesAtt(const KOVVisPropertiesValues& values, int type, int geometry,
                                int level, int mode) = 0;
};
KOV_DECLARE_VAR(KOVIVisProperties);
