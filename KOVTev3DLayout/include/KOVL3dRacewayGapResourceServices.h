#pragma once
// The gap of a part placed on a raceway: read from the gap table of the raceway application's
// specification, in the row that matches the part's attribute values. Read-only; no state.
#include "KOVITevPRMTable.h"
#include "KOVITevSpecResource.h"
#include "KOVL3dModelerExport.h"
#include "KOVL3dPortData.h"
#include "KOVListValKOVUnicodeString.h"
#include "KOVRawCollint.h"
#include "KOVUnicodeString.h"

class ExportedByKOVL3dModeler KOVL3dRacewayGapResourceServices {
 public:
  KOVL3dRacewayGapResourceServices() = delete;

  // The gap (metres, as the table holds it) of the part or route of the place-on port. Found
  // is 1 once the gap table was found; the gap is valid only with S_OK. Outside the raceway
  // application, or without the resource keys, S_OK with gap 0 and found 0.
  static long GetGapValueFromPlaceOnPart(KOVL3dPortData* placeOnPort,
                                         const KOVUnicodeString& resourceType,
                                         const KOVUnicodeString& specification, double& gap,
                                         unsigned char& found);
  // The gap of the row matching the attribute values, and the text of its gap cell.
  static long GetGapValueUsingAttributes(const KOVListValKOVUnicodeString& names,
                                         const KOVListValKOVUnicodeString& values,
                                         const KOVUnicodeString& application,
                                         const KOVUnicodeString& resourceType,
                                         const KOVUnicodeString& specification, double& gap,
                                         KOVUnicodeString& cellText, unsigned char& found);

 private:
  static long GetRacewayAttributeFromPlaceOnPort(const KOVUnicodeString& application,
                                                 KOVL3dPortData* placeOnPort,
                                                 KOVListValKOVUnicodeString& names,
                                                 KOVListValKOVUnicodeString& values);
  static long FilterPRMTable(const KOVITevPRMTable_var& table,
                             const KOVITevSpecResource_var& resource,
                             const KOVListValKOVUnicodeString& names,
                             const KOVListValKOVUnicodeString& values, double& gap,
                             KOVUnicodeString* cellText);
  static long GetFilteredRowNumbers(const KOVITevPRMTable_var& table,
                                    const KOVITevSpecResource_var& resource,
                                    const KOVListValKOVUnicodeString& names,
                                    const KOVListValKOVUnicodeString& values, KOVRawCollint& rows);
};
