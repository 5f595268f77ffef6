#pragma once
// The fluidic services of electrical entities: multi-branchables, segments' references, sub
// types and bundles.
#include "KOVBaseUnknown.h"
#include "KOVListValKOVBaseUnknown_var.h"
#include "KOVUnicodeString.h"

class KOV_PLATFORM_API KOVFluElecServices {
 public:
  // The multi-branchable the object belongs to, in the context (one reference); E_FAIL with
  // null when there is none.
  static long GetMultiBranchableInContext(KOVBaseUnknown* object, KOVBaseUnknown* context,
                                          KOVBaseUnknown*& multiBranchable);
  static long RetrieveMultiBranchable(KOVBaseUnknown* object, KOVBaseUnknown*& multiBranchable,
                                      KOVBaseUnknown* context);
  // The PLM reference a segment is made in; E_FAIL with it empty when it has none.
  static long GetPLMReferenceFromSegment(const KOVBaseUnknown_var& segment,
                                         KOVBaseUnknown_var& reference);
  // The sub types of the entity and of the other object (empty when it is null or has none);
  // the flag is 1 when the two are the same. E_FAIL when the entity has no sub type.
  static long GetSubTypeFromElecEntity(KOVBaseUnknown* entity, KOVBaseUnknown* other,
                                       KOVUnicodeString& subType, KOVUnicodeString& otherSubType,
                                       unsigned char& same);
  // The entity's sub type; E_FAIL when it has none.
  static long GetSubtypeFromElecEntity(KOVBaseUnknown* entity, KOVUnicodeString& subType);
  // Appends the bundle's segments; E_FAIL for an object that is no bundle.
  static long ListBundleSegments(KOVBaseUnknown* bundle, KOVListValKOVBaseUnknown_var& segments);
};
