#pragma once
// A specification of an application, by name, as its resource knows it.
#include "KOVBaseUnknown.h"
#include "KOVUnicodeString.h"

class KOV_PLATFORM_API KOVTevPRMSpecification : public KOVBaseUnknown {
  KOV_DECLARE_CLASS(KOVTevPRMSpecification, KOVBaseUnknown)

 public:
  // The specification of the name, with its catalogue path (may be empty), for the resource
  // (not held).
  KOVTevPRMSpecification(const KOVUnicodeString& name, const KOVUnicodeString& path,
                         KOVBaseUnknown* resource);
  KOVUnicodeString GetName() const { return _name; }

 protected:
  ~KOVTevPRMSpecification() override;

 private:
  KOVUnicodeString _name;
  KOVUnicodeString _path;
};
