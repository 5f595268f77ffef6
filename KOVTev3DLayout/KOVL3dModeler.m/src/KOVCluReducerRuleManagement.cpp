/*
 * Builds the filter for a table of reducer rules from a large route and a small route, provided
 * their other attributes agree. The large route is set first, because that resets the application
 * name used to read both sizes. The filter then appends the sizes, drops the attributes that
 * depend on size, compares the rest on both routes and adds shape or realisation type by
 * discipline. The small route is held in _SmallRouteOcc, a counted reference that InitializeData
 * releases.
 */
#include "KOVCluReducerRuleManagement.h"

#include "KOVCluRuleFrame.h"
#include "KOVITevAttribute.h"
#include "KOVL3dAttributeServices.h"

using KOVL3d::Identical;

KOVCluReducerRuleManagement::KOVCluReducerRuleManagement() {
  InitializeData();
}

KOVCluReducerRuleManagement::~KOVCluReducerRuleManagement() {
  InitializeData();
}

void KOVCluReducerRuleManagement::InitializeData() {
  // The member becomes null before Release runs, so a later call, such as the destructor's, cannot
  // release it twice. The constructor comes through here too, so the member must already be null
  // from its declaration.
  if (_SmallRouteOcc)
    std::exchange(_SmallRouteOcc, nullptr)->Release();
  _LargeSize = KOVUnicodeString();
  _SmallSize = KOVUnicodeString();
}

long KOVCluReducerRuleManagement::SetLargeRouteOcc(KOVBaseUnknown* object) {
  const long taken = KOVCluFrame::TakeFirstOccurrence(object, _FirstOcc, _ApplicationName);
  if (FAILED(taken))
    return taken;
  KOVUnicodeString attribute;
  // The result is not tested, so S_OK means that the route was taken, not that _LargeSize has
  // text.
  KOVL3dAttributeServices::GetObjectNominalSize(_ApplicationName, object, attribute, _LargeSize);
  return S_OK;
}

long KOVCluReducerRuleManagement::SetSmallRouteOcc(KOVBaseUnknown* object) {
  const long taken = KOVCluFrame::TakeSecondOccurrence(object, _SmallRouteOcc, _ApplicationName);
  if (FAILED(taken))
    return taken;
  KOVUnicodeString attribute;
  KOVL3dAttributeServices::GetObjectNominalSize(_ApplicationName, object, attribute, _SmallSize);
  return S_OK;
}

long KOVCluReducerRuleManagement::GetTableRoleToProcess(KOVUnicodeString& role) {
  role = KOVUnicodeString("ReducerRules");
  return S_OK;
}

long KOVCluReducerRuleManagement::CheckIfRuleVrqParmTableIsGoodOne() {
  // Only the presence of a table is required; its rows and cells are not read.
  if (!_RuleTable)
    return E_INVALIDARG;
  _TableStatus = 6;
  return S_OK;
}

long KOVCluReducerRuleManagement::GetListOfAttriNameAndValuesToBeFiltered(
    KOVListValKOVUnicodeString& names, KOVListValKOVUnicodeString& values,
    KOVListValKOVIVrqParm_var**) {
  KOVCluFrame::AppendTwoSizeNames(_RuleTable != NULL_var, _ApplicationName, names);
  values.Append(_LargeSize);
  values.Append(_SmallSize);

  KOVITevObject_var tev(_FirstOcc);
  // Attributes are listed and read from the large route only. Its values can stand for both routes
  // because the comparison below stops the method when any differ.
  KOVITevAttribute_var access =
      tev ? KOVL3d::SubObject<KOVITevAttribute>(tev, _ApplicationName) : NULL_var;
  KOVListValKOVUnicodeString attributeNames;
  if (!access || FAILED(access->ListAttributes(attributeNames)) || attributeNames.Size() == 0)
    return E_FAIL;
  // The sizes and what follows from them differ by nature between the two routes.
  for (const char* size : {"V_NominalSize", "V_EquivalentDiameter", "V_Height", "V_Width",
                           "V_LinearWeight", "V_PartType", "V_Length", "V_RcwSpecification"})
    for (int i = 1; i <= attributeNames.Size(); ++i)
      if (Identical(attributeNames[i], size)) {
        // Removal shifts the later positions down, so the scan stops at once and the next name
        // starts again from 1.
        attributeNames.RemovePosition(i);
        break;
      }

  if (!_FirstOcc || !_SmallRouteOcc)
    return E_FAIL;
  KOVBaseUnknown_var large(_FirstOcc), small(_SmallRouteOcc);
  unsigned char compatible = 0;
  KOVListValKOVUnicodeString differing;
  KOVL3dAttributeServices::CheckForAttributeCompatibility(large, small, attributeNames, compatible,
                                                          differing, 0);
  // S_FALSE passes SUCCEEDED, so a caller must compare with S_OK to tell mismatched routes from a
  // finished filter. The two sizes are already in the lists at this point.
  if (differing.Size() > 0)
    return S_FALSE;

  for (int i = 1; i <= attributeNames.Size(); ++i) {
    const KOVUnicodeString& name = attributeNames[i];
    if (name.IsNull())
      return E_FAIL;
    KOVIVrqParm_var parameter;
    access->GetAttribute(name, KOVL3d::Into(parameter));
    if (!parameter)
      return E_FAIL;
    // Every remaining attribute must have a value, even one that adds no filter: a single blank
    // one fails the whole call.
    const KOVUnicodeString value = parameter->Show();
    if (value.IsNull())
      return E_FAIL;
    // With each attribute listed once, KOVRaceway ends with up to four pairs (two sizes, shape,
    // realisation type), KOVHVAC with up to three and KOVPiping with two.
    if (Identical(name, "V_Shape") &&
        (Identical(_ApplicationName, "KOVHVAC") || Identical(_ApplicationName, "KOVRaceway"))) {
      names.Append(KOVUnicodeString("Shape"));
      values.Append(value);
    } else if (Identical(name, "V_RealisationType") && Identical(_ApplicationName, "KOVRaceway")) {
      names.Append(KOVUnicodeString("RealisationType"));
      values.Append(value);
    }
  }
  return S_OK;
}
