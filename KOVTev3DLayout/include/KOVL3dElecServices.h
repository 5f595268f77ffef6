#pragma once
// Electrical branch segments that run in raceways: whether an object is an electrical entity,
// a segment's representation and profile, and the trays a segment runs through ordered from
// its first extremity. Six operations pass unchanged to the fluidic electrical services.
// No state.
#include "KOVBaseUnknown.h"
#include "KOVISpecObject.h"
#include "KOVL3dModelerExport.h"
#include "KOVListValKOVBaseUnknown_var.h"
#include "KOVResult.h"
#include "KOVUnicodeString.h"

class ExportedByKOVL3dModeler KOVL3dElecServices {
 public:
  KOVL3dElecServices();
  ~KOVL3dElecServices();

  // Flag 1 for a branch segment, a branch or a multi-branchable instance.
  static long CheckIfValidElecEntity(KOVBaseUnknown* object, unsigned char& valid);
  // The segment's own result; S_OK with nothing for an empty input or no segment.
  static long GetElecSegmentRepresentation(const KOVISpecObject_var& segment,
                                           KOVISpecObject_var& representation);
  // S_OK with flag 1 for a rectangular profile (type 3), E_FAIL otherwise; S_OK with the flag
  // untouched for an empty input.
  static long IsRectangularElecSeg(const KOVBaseUnknown_var& segment, unsigned char& rectangular);
  // Reverses the trays (raceway routes) when the last one lies nearer to the segment's
  // extremity than the first. Empty inputs or fewer than two trays: S_OK, list unchanged; the
  // list is never changed on failure, nor when it holds an empty entry.
  static long GetOrderedTraysFromSegmentFirstExtremity(const KOVBaseUnknown_var& segment,
                                                       const KOVBaseUnknown_var& extremity,
                                                       const KOVBaseUnknown_var& context,
                                                       KOVListValKOVBaseUnknown_var& trays);

  // ---- Passed to KOVFluElecServices

  static long GetMultiBranchableInContext(KOVBaseUnknown* object, KOVBaseUnknown* context,
                                          KOVBaseUnknown*& multiBranchable);
  static long GetPLMReferenceFromSegment(const KOVBaseUnknown_var& segment,
                                         KOVBaseUnknown_var& reference);
  static long GetSubTypeFromElecEntity(KOVBaseUnknown* entity, KOVBaseUnknown* other,
                                       KOVUnicodeString& subType, KOVUnicodeString& otherSubType,
                                       unsigned char& flag);
  static long GetSubtypeFromElecEntity(KOVBaseUnknown* entity, KOVUnicodeString& subType);
  static long ListBundleSegments(KOVBaseUnknown* bundle, KOVListValKOVBaseUnknown_var& segments);
  static long RetrieveMultiBranchable(KOVBaseUnknown* object, KOVBaseUnknown*& multiBranchable,
                                      KOVBaseUnknown* context);
};
