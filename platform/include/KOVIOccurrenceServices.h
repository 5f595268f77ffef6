#pragma once
// The occurrence services of the product tree: synchronisation of an occurrence with its
// reference, and the occurrence of an object under a root occurrence.
#include "KOVBaseUnknown.h"
#include "KOVIPLMNavOccurrence.h"

KOV_DECLARE_IID(KOVIOccurrenceServices);

class KOV_PLATFORM_API KOVIOccurrenceServices : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVIOccurrenceServices, KOVBaseUnknown)

 public:
  // Brings the occurrence in line with its reference; the occurrence may be replaced in place.
  // The option is not read.
  virtual long Synchronize(KOVIPLMNavOccurrence*& occurrence, int option) = 0;
  // The occurrence of the object under the root occurrence (one reference). A logical line of
  // the stand-in is its own occurrence in every context. E_INVALIDARG for null inputs.
  virtual long GetOccurrence(KOVBaseUnknown* object, KOVIPLMNavOccurrence* root,
                             KOVBaseUnknown*& occurrence) = 0;
  // Appends the instances from the root's child down to the occurrence (one reference each;
  // none for a root). E_INVALIDARG for null.
  virtual long ListInstancePath(KOVIPLMNavOccurrence* occurrence,
                                KOVListValKOVBaseUnknown_var& instances) = 0;
  // The occurrence a path of instances names under the root (one reference): each instance
  // one of the current occurrence's, or a new instance of its reference, whose occurrence is
  // made there when asked to (make 1). E_INVALIDARG for null; E_FAIL for a path that leads
  // nowhere.
  virtual long GetOccurrenceOfPath(const KOVListValKOVBaseUnknown_var& instances,
                                   KOVIPLMNavOccurrence* root, KOVIPLMNavOccurrence*& occurrence,
                                   int make) = 0;
};
KOV_DECLARE_VAR(KOVIOccurrenceServices);

// The occurrence services of the session (one reference); E_FAIL with null when there are none.
KOV_PLATFORM_API long KOVGetOccurrenceServices(KOVIOccurrenceServices*& services);
