// The child search: among the occurrences under an assembly or in a node group, the parts a
// spool may take (the candidates), the existing spools, and the sub-assemblies still to search.
#include "KOVIAlias.h"
#include "KOVIL3dPart.h"
#include "KOVINodeGroupNavigate.h"
#include "KOVIPrdObject.h"
#include "KOVITevInsulation.h"
#include "KOVITevSpool.h"
#include "KOVL3dCreateAutoSpools.h"
#include "KOVL3dIdioms.h"
#include "KOVL3dSpoolWithRuleServices.h"
#include "KOVTevTechVariable.h"

using KOVL3d::Query;

namespace {

// Keeps the order and length of the list; an object that is not an occurrence becomes a null
// entry.
KOVOmxVector<KOVIPLMNavOccurrence_var> AsVector(const KOVListValKOVBaseUnknown_var& objects) {
  KOVOmxVector<KOVIPLMNavOccurrence_var> vector;
  for (const KOVBaseUnknown_var& object : objects)
    vector.PushBack(Query<KOVIPLMNavOccurrence>(object));
  return vector;
}

// Whether the object is a valid typed product; false also when that cannot be told.
bool IsValidTypedProduct(KOVIPrdObject* product, long& rc) {
  unsigned char valid = 0;
  rc = KOVL3dSpoolWithRuleServices::IsAProductValidTypedObject(product, valid);
  return SUCCEEDED(rc) && valid == 1;
}

}  // namespace

// Searches one level only. Deeper levels are reached when the caller puts the returned
// sub-assemblies on its work list and calls again for each. The output list must come in empty.
long KOVL3dCreateAutoSpools::FindListOfObjForSpoolCreation(
    KOVIPLMNavOccurrence* occurrence, KOVListValKOVBaseUnknown_var& subAssemblies) {
  if (!occurrence || subAssemblies.Size() > 0)
    return E_INVALIDARG;
  KOVListValKOVBaseUnknown_var children;
  if (FAILED(occurrence->ListChildren(children)))
    return E_FAIL;
  if (FAILED(m_ComputeListOfSpoolMembers(AsVector(children), subAssemblies)))
    return E_FAIL;
  return S_OK;
}

// The same search as for an assembly, with the occurrences the group lists in place of children. A
// null or other object fails the interface query and gives E_INVALIDARG.
long KOVL3dCreateAutoSpools::FindListOfObjForSpoolCreationInNodeGroup(
    KOVBaseUnknown* nodeGroup, KOVListValKOVBaseUnknown_var& subAssemblies) {
  const KOVINodeGroupNavigate_var navigation = Query<KOVINodeGroupNavigate>(nodeGroup);
  if (navigation == NULL_var || subAssemblies.Size() > 0)
    return E_INVALIDARG;
  KOVListValKOVBaseUnknown_var occurrences;
  if (FAILED(navigation->ListOccurrences(occurrences, 1)))
    return E_FAIL;
  if (FAILED(m_ComputeListOfSpoolMembers(AsVector(occurrences), subAssemblies)))
    return E_FAIL;
  return S_OK;
}

// Sorts each child into one of three ways: a valid typed product takes the candidate test, a child
// that is neither insulation nor spool becomes a sub-assembly to search later, and an existing
// spool is opened for its members when the update is on. With the update off an existing spool is
// passed over. Candidates are added to the member list, which is not cleared here; that is left to
// the callers' loops.
long KOVL3dCreateAutoSpools::m_ComputeListOfSpoolMembers(
    KOVOmxVector<KOVIPLMNavOccurrence_var> children, KOVListValKOVBaseUnknown_var& subAssemblies) {
  if (subAssemblies.Size() > 0)
    return E_INVALIDARG;
  int update = 0;
  KOVTevTechVariable::GetVariableStatus("LA_QMR_AutoSpoolUpdate", update);
  for (const KOVIPLMNavOccurrence_var& child : children) {
    const KOVIPrdObject_var product = Query<KOVIPrdObject>(child.get());
    // A child without alias or product interface fails the whole search, whereas a failed type
    // test below drops only that child.
    if (Query<KOVIAlias>(child.get()) == NULL_var || product == NULL_var)
      return E_FAIL;
    long rc = S_OK;
    const bool validTyped = IsValidTypedProduct(product, rc);
    if (FAILED(rc))
      continue;
    const bool insulation = Query<KOVITevInsulation>(child.get()) != NULL_var;
    const KOVITevSpool_var spool = Query<KOVITevSpool>(child.get());
    unsigned char weldCase = 0;
    if (const KOVIL3dPart_var part = Query<KOVIL3dPart>(child.get()); part != NULL_var)
      part->GetWeldCase(weldCase);
    KOVBaseUnknown_var object(child.get());
    if (validTyped) {
      unsigned char valid = 0;
      if (FAILED(IsValidObjToAddInSpool(object, valid)))
        return E_FAIL;
      // A typed product turned down here is dropped for good; it does not fall through to the
      // sub-assemblies.
      if (valid == 1)
        _ListOfCandidates.Append(object);
    } else if (!insulation && spool == NULL_var) {
      // weldCase stays 0 for a child that is not a KOVIL3dPart, so such a child is searched as a
      // sub-assembly; only the value 1 holds one back.
      if (weldCase != 1)
        subAssemblies.Append(object);
    } else if (spool != NULL_var && update == 1) {
      // The spool goes into both lists, one for the comparison with the forecast and one for
      // deletion. Its members then become candidates again, so the new forecast can regroup them.
      _ListOfSpoolsBefore.Append(spool);
      _ListOfSpoolsToDelete.Append(spool);
      KOVListValKOVBaseUnknown_var members;
      if (FAILED(child->ListChildren(members)))
        return E_FAIL;
      for (KOVBaseUnknown_var& member : members) {
        const KOVIPrdObject_var memberProduct = Query<KOVIPrdObject>(member);
        if (memberProduct == NULL_var)
          return E_FAIL;
        // Here a failed test and a negative answer are handled alike: the member is skipped and
        // the search goes on.
        if (!IsValidTypedProduct(memberProduct, rc))
          continue;
        unsigned char valid = 0;
        if (FAILED(IsValidObjToAddInSpool(member, valid)))
          return E_FAIL;
        if (valid == 1)
          _ListOfCandidates.Append(member);
      }
    }
  }
  return S_OK;
}
