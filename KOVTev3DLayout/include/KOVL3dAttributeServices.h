#pragma once
// Attributes as the layout code sees them: the text rules of names and values (reduction of a
// name to its attribute name, base name and number, comparison and sorting, unset and
// undefined values, tolerances, value lists), reads of an object's or a port's attributes in
// one discipline's view, and their propagation between a part and its ports, the
// compatibility of two objects and the flow directions of a part. No state.
#include "KOVBaseUnknown.h"
#include "KOVIVrqParm.h"
#include "KOVL3dModelerExport.h"
#include "KOVL3dPortData.h"
#include "KOVListValKOVBaseUnknown_var.h"
#include "KOVListValKOVUnicodeString.h"
#include "KOVMathPoint.h"
#include "KOVResult.h"
#include "KOVUnicodeString.h"

class ExportedByKOVL3dModeler KOVL3dAttributeServices {
 public:
  KOVL3dAttributeServices() = delete;

  // ---- Names: [path\ or path/][V_]base[number][(suffix]

  // The name without path, without "V_" and without the suffix from its last "(".
  static KOVUnicodeString AttributeName(const KOVUnicodeString& name);
  // The attribute name split before its trailing digits. The number is 0 without digits and
  // -1 (E_FAIL, empty base name) when nothing but digits remains.
  static long GetNameData(const KOVUnicodeString& name, KOVUnicodeString& baseName, int& number);
  static KOVUnicodeString BaseName(const KOVUnicodeString& name);
  static int NameNumber(const KOVUnicodeString& name);
  // The name followed by the number when it is 1 or more; the name is not reduced.
  static KOVUnicodeString NumberedName(const KOVUnicodeString& name, const int& number);
  // The attribute name (mode other than 0) or the base name (mode 0), stripped of blanks and
  // then of underscores at both ends, in lower case.
  static KOVUnicodeString ComparisonName(const KOVUnicodeString& name, const int& mode);
  // The order of the two comparison names in the mode.
  static int CompareNames(const KOVUnicodeString& first, const KOVUnicodeString& second,
                          const int& mode);

  // ---- Values

  // A value is set unless it is empty, "<Unset>" or the catalogue's unset text (matched
  // without regard to case); it is defined when it is set and not "UNDEFINED".
  static int IsValueSet(const KOVUnicodeString& value);
  static int IsValueDefined(const KOVUnicodeString& value);
  // 1 when |a - b| < max(relative x max(|a|, |b|), absolute).
  static int IsInTolerance(const double& first, const double& second, const double& absolute,
                           const double& relative);
  // 1 when the two lists hold the same values as multisets (each value of the second list
  // answers for one value of the first); 0 for an empty first list.
  static int AreValueSetsEqual(const KOVListValKOVUnicodeString& first,
                               const KOVListValKOVUnicodeString& second);
  // 1 when each (value, standard) pair of the first lists is found among the second lists.
  static int AreValueStandardSetsEqual(const KOVListValKOVUnicodeString& firstValues,
                                       const KOVListValKOVUnicodeString& firstStandards,
                                       const KOVListValKOVUnicodeString& secondValues,
                                       const KOVListValKOVUnicodeString& secondStandards);

  // ---- Sorting by comparison name with number, positions low to high (high -1: the end).
  // A parallel list is permuted alike. An invalid range or a parallel list of another size
  // changes nothing. Names of equal keys end in the order the partition gives.

  static void SortAttributeNames(KOVListValKOVUnicodeString& names,
                                 KOVListValKOVBaseUnknown_var& objects, const int& low,
                                 const int& high);
  static void SortAttributeNames(KOVListValKOVUnicodeString& names, const int& low,
                                 const int& high);
  static void SortAttributes(KOVListValKOVUnicodeString& names, KOVListValKOVUnicodeString& values,
                             const int& low, const int& high);

  // ---- Reads of objects and ports. An object's application is the one its KOVITevObject
  // gives; "given first" takes the given name unless it is empty, "own first" the object's own
  // unless it is empty. Platform errors pass to the caller.

  // The attribute's value text (given first); the parameter too when asked for (one
  // reference). E_INVALIDARG, outputs untouched, for a null object or an empty name.
  static long GetObjectAttribute(const KOVUnicodeString& application, KOVBaseUnknown* object,
                                 const KOVUnicodeString& attributeName, KOVUnicodeString& value,
                                 KOVIVrqParm** parameter = nullptr);
  // Every defined attribute of the object (own first), "V_Standard" apart. E_FAIL when none
  // but the standard is found.
  // Appends, for each knowledge parameter of the list, its name and its value as text;
  // elements that are no parameter are passed over. E_INVALIDARG for an empty list or an
  // output list that is not empty.
  static long GetAttributeNamesValuesFromDovParms(const KOVListValKOVBaseUnknown_var& parameters,
                                                  KOVListValKOVUnicodeString& names,
                                                  KOVListValKOVUnicodeString& values);
  static long GetObjectAttributes(const KOVUnicodeString& application, KOVBaseUnknown* object,
                                  KOVUnicodeString& standard, KOVListValKOVUnicodeString& names,
                                  KOVListValKOVUnicodeString& values);
  // The application's nominal-size attribute and the object's value of it (own first);
  // S_OK only for a defined value.
  static long GetObjectNominalSize(const KOVUnicodeString& application, KOVBaseUnknown* object,
                                   KOVUnicodeString& attributeName, KOVUnicodeString& value);
  // The object's specification (own first); S_OK only for a defined value.
  static long GetPartSpec(const KOVUnicodeString& application, KOVBaseUnknown* object,
                          KOVUnicodeString& specification);

  // A port's nominal size, "V_Shape", "V_Standard"; the result is the port's read.
  static long GetPortNominalSize(const KOVUnicodeString& application, KOVL3dPortData* port,
                                 KOVUnicodeString& attributeName, KOVUnicodeString& value);
  static long GetPortShapeForHVAC(const KOVUnicodeString& application, KOVL3dPortData* port,
                                  KOVUnicodeString& attributeName, KOVUnicodeString& value);
  static long GetPortStandard(const KOVUnicodeString& application, KOVL3dPortData* port,
                              KOVUnicodeString& attributeName, KOVUnicodeString& value);
  // "V_RealisationType" of the port, else of its owner; the code of the last call made.
  static long GetRealisationTypeForRaceway(const KOVUnicodeString& application,
                                           KOVL3dPortData* port, KOVUnicodeString& attributeName,
                                           KOVUnicodeString& value);
  // The attributes of the first port that both ports define, with both values, and the two
  // standards. E_FAIL when there is none.
  static long GetMatchingPortAttributes(const KOVUnicodeString& application,
                                        KOVL3dPortData* firstPort, KOVL3dPortData* secondPort,
                                        KOVUnicodeString& firstStandard,
                                        KOVUnicodeString& secondStandard,
                                        KOVListValKOVUnicodeString& names,
                                        KOVListValKOVUnicodeString& firstValues,
                                        KOVListValKOVUnicodeString& secondValues);
  // Name and value text of each knowledge parameter of the list; both outputs must be empty.
  static long GetAttributeNamesValuesFromVrqParms(const KOVListValKOVBaseUnknown_var& parameters,
                                                  KOVListValKOVUnicodeString& names,
                                                  KOVListValKOVUnicodeString& values);
  // The sub type of a support, an equipment or another technological object.
  static long GetSubType(KOVBaseUnknown* object, KOVUnicodeString& subType);
  static long GetStringAttrValueFromElecEntity(KOVBaseUnknown* entity,
                                               const KOVUnicodeString& attributeName,
                                               KOVUnicodeString& value);
  // The point in the site reference system as "x,y,z" in the converter's format.
  static long ConvertAbsoluteCoordToSrsCoord(const KOVMathPoint& point, KOVUnicodeString& text);
  // Appends "(string)" to the alias of each name the application types as "String".
  static void IdentifyAttrTypeAndAppendInAlias(const KOVUnicodeString& application,
                                               KOVListValKOVUnicodeString names,
                                               KOVListValKOVUnicodeString& aliases);

  // ---- Propagation, compatibility, flow directions

  // Whether the two objects of one application agree on the attributes (the application's
  // compatibility attributes, written back, when the list is empty).
  static long CheckForAttributeCompatibility(KOVBaseUnknown_var& firstObject,
                                             KOVBaseUnknown_var& secondObject,
                                             KOVListValKOVUnicodeString& attributeNames,
                                             unsigned char& compatible,
                                             KOVListValKOVUnicodeString& differingNames,
                                             unsigned char skipComparison);
  // Good is 1 when the ports of the port's owner have a usable set of flow directions; it is
  // 0 whenever the check fails.
  static long CheckIfGoodFlowDirectionSet(KOVL3dPortData* port, unsigned char& good);
  // Copies the part's values to the ports whose value is not set.
  static long ForcePortAttrFromPartIfUnset(KOVBaseUnknown* part,
                                           const KOVListValKOVUnicodeString& attributeNames);
  // Writes to the part the values combined from its ports: texts combined, lengths the
  // largest. A text no port holds leaves the part's value as it is.
  static long UpdatePartAttrFromPort(KOVBaseUnknown* part,
                                     const KOVListValKOVUnicodeString& attributeNames);

 private:
  // The common value, or all values joined by " X ".
  static long GenerateStringAttrValue(const KOVListValKOVUnicodeString& values,
                                      KOVUnicodeString& combined);
  static long ComputeLengthAttrValue(const KOVUnicodeString& application,
                                     const KOVListValKOVBaseUnknown_var& ports,
                                     const KOVUnicodeString& attributeName, double& value);
  static long ComputeStringAttrValue(const KOVUnicodeString& application,
                                     const KOVListValKOVBaseUnknown_var& ports,
                                     const KOVUnicodeString& attributeName,
                                     KOVUnicodeString& value);
};
