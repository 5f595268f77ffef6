#pragma once
// An occurrence as the host hands it to the assembly-pattern services: a wrapper that is
// valid when it holds an occurrence, and gives the occurrence's navigation object, its
// instance and its reference.
#include "KOVBaseUnknown.h"
#include "KOVPlatformExport.h"

class PLMIOmbVirtualObjectDescriptor;

class KOV_PLATFORM_API KOVPLMOccurrenceWrapper {
 public:
  // An invalid wrapper.
  KOVPLMOccurrenceWrapper() = default;
  // Valid when the object is given (its own reference is held).
  explicit KOVPLMOccurrenceWrapper(KOVBaseUnknown* occurrence);
  KOVPLMOccurrenceWrapper(const KOVPLMOccurrenceWrapper& other);
  KOVPLMOccurrenceWrapper& operator=(const KOVPLMOccurrenceWrapper& other);
  ~KOVPLMOccurrenceWrapper();

  bool IsValid() const;
  // The occurrence as the interface (one reference); E_FAIL with null when the wrapper is
  // invalid or the occurrence does not answer it.
  long GetPLMNavOccurrenceObject(const KOVIID& iid, void*& out) const;
  // The occurrence's instance and reference (one reference each); E_FAIL with null when there
  // is none.
  long GetRelatedInstance(KOVBaseUnknown*& instance) const;
  long GetRelatedReference(KOVBaseUnknown*& reference) const;
  // A descriptor of the occurrence (one reference), to be completed with the components
  // below it and the object it describes; E_FAIL with null when the wrapper is invalid.
  long GetVODescriptor(PLMIOmbVirtualObjectDescriptor*& descriptor) const;

 private:
  KOVBaseUnknown* _occurrence = nullptr;
};
