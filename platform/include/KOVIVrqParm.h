#pragma once
// A knowledge parameter: a named value of a type ("LENGTH" in metres, "ANGLE" in radians,
// "REAL", "INTEGER", "STRING", "BOOLEAN"). A parameter may have no value yet.
#include "KOVBaseUnknown.h"
#include "KOVUnicodeString.h"

KOV_DECLARE_IID(KOVIVrqParm);

class KOV_PLATFORM_API KOVIVrqParm : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVIVrqParm, KOVBaseUnknown)

 public:
  virtual KOVUnicodeString GetName() = 0;
  // Renames the parameter; the parameter of an attribute goes on reading its attribute.
  virtual void SetName(const KOVUnicodeString& name) = 0;
  // The type name ("LENGTH", "REAL", "STRING", ...).
  virtual KOVUnicodeString GetTypeName() = 0;
  // The value as a real number (a length in metres); 0.0 when it has none or is a text.
  virtual double Value() = 0;
  // The value as text: the text of a string parameter, the number otherwise; empty when none.
  virtual KOVUnicodeString Show() = 0;
  // 1 when the parameter holds a value.
  virtual int HasValue() = 0;
  // Valuations; a text given to a number parameter is read as a number (E_FAIL when it is
  // none); a number given to a string parameter is written as text.
  virtual long Valuate(double value) = 0;
  virtual long Valuate(const KOVUnicodeString& value) = 0;
  // Takes the value of another parameter (E_FAIL when that one has none).
  virtual long ValuateFrom(KOVIVrqParm* other) = 0;
  virtual long Unset() = 0;
};
KOV_DECLARE_VAR(KOVIVrqParm);
