#pragma once
// A feature of the specification modeler: a named, typed object in a part's feature tree with
// typed attributes. Link attributes point to other features; every link is visible from its
// target through KOVIStructureAnalyse.
#include "KOVBaseUnknown.h"
#include "KOVUnicodeString.h"

KOV_DECLARE_IID(KOVISpecObject);

class KOV_PLATFORM_API KOVISpecObject : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVISpecObject, KOVBaseUnknown)

 public:
  virtual KOVUnicodeString GetName() = 0;
  virtual long SetName(const KOVUnicodeString& name) = 0;
  // The feature type ("PointCoord", "KOVL3gGeomRoute", "GeometricalSet", ...).
  virtual KOVUnicodeString GetType() = 0;
  // 1 when the feature is of the type or of a type derived from it.
  virtual int IsSubTypeOf(const KOVUnicodeString& type) = 0;
  // The feature that aggregates this one (one reference), or null.
  virtual KOVISpecObject* GetFather() = 0;
  // The container of the part this feature belongs to (one reference), or E_FAIL.
  virtual long GetFeatContainer(KOVBaseUnknown*& container) = 0;

  // Attributes: a read of a missing attribute or of another type gives E_FAIL and leaves the
  // value untouched.
  virtual int HasAttribute(const char* name) = 0;
  virtual long GetString(const char* name, KOVUnicodeString& value) = 0;
  virtual long SetString(const char* name, const KOVUnicodeString& value) = 0;
  virtual long GetDouble(const char* name, double& value) = 0;
  virtual long SetDouble(const char* name, double value) = 0;
  virtual long GetInteger(const char* name, int& value) = 0;
  virtual long SetInteger(const char* name, int value) = 0;
  // A link to another feature (one reference handed out); S_FALSE with null when the link is
  // set but its target is gone.
  virtual long GetSpecObject(const char* name, KOVISpecObject*& target) = 0;
  virtual long SetSpecObject(const char* name, KOVISpecObject* target) = 0;
  virtual long RemoveAttribute(const char* name) = 0;
  // Marks the feature up to date (1) or to be rebuilt at the next update (0).
  virtual void SetUpToDate(int upToDate) = 0;
};
KOV_DECLARE_VAR(KOVISpecObject);
