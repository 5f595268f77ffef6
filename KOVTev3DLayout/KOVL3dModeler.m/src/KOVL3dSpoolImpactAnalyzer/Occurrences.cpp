// The occurrence routines of the spool analyser: the spool that holds an occurrence, whether a
// part lies in a given spool, and the occurrences, children and own engineering connections
// under a spool.
#include "KOVIPLMNavOccurrence.h"
#include "KOVITevPhysical.h"
#include "KOVL3dIdioms.h"
#include "KOVL3dSpoolImpactAnalyzer.h"
#include "KOVTevAsmServices.h"
#include "SpoolLists.h"

using KOVL3d::Identity;
using KOVL3d::Into;

// Looks at most one step up: the physical owner is the answer if there is one, else the direct
// father occurrence.
long KOVL3dSpoolImpactAnalyzer::CheckIfSpoolExistsInPath(KOVIPLMNavOccurrence_var& occurrence,
                                                         KOVBaseUnknown_var& spool) {
  // The output handle must come in null; one still filled by an earlier call is refused.
  if (occurrence == NULL_var || spool != NULL_var)
    return E_INVALIDARG;
  const KOVITevPhysical_var physical(occurrence);
  if (physical == NULL_var)
    return E_FAIL;
  KOVBaseUnknown_var owner;
  if (FAILED(physical->GetOwner(Into(owner), nullptr)))
    return E_FAIL;
  if (owner != NULL_var) {
    spool = owner;
    return S_OK;
  }
  KOVIPLMNavOccurrence_var father;
  const long rc = occurrence->GetFather(Into(father));
  if (FAILED(rc) || father == NULL_var)
    return E_FAIL;
  spool = father;
  return spool != NULL_var ? S_OK : E_FAIL;
}

// Compares references, not occurrences: the holder found for the part is taken to its related
// reference, so a part in another occurrence of the same spool reference also counts as inside.
long KOVL3dSpoolImpactAnalyzer::IsPartInsideCurrentSpoolRef(KOVIPLMNavOccurrence_var& part,
                                                            KOVBaseUnknown_var& spoolReference,
                                                            unsigned char& inside) {
  if (part == NULL_var || spoolReference == NULL_var)
    return E_INVALIDARG;
  inside = 0;
  KOVBaseUnknown_var holder;
  if (FAILED(CheckIfSpoolExistsInPath(part, holder)))
    return E_FAIL;
  const KOVIPLMNavOccurrence_var holderOccurrence(holder);
  if (holderOccurrence == NULL_var)
    return E_FAIL;
  KOVBaseUnknown_var reference;
  const long rc = holderOccurrence->GetRelatedReference(Into(reference));
  if (FAILED(rc) || reference == NULL_var)
    return E_FAIL;
  inside = Identity(reference.get()) == Identity(spoolReference.get()) ? 1 : 0;
  return S_OK;
}

// Walks the tree level by level. The selected spool is the first entry even when it has no
// children; below it, an occurrence is listed if it has children of its own.
long KOVL3dSpoolImpactAnalyzer::GetListOfPrdOccsWithChildrenUnderSelectedSpool(
    KOVIPLMNavOccurrence_var& spoolOccurrence, KOVListValKOVBaseUnknown_var& productOccurrences) {
  productOccurrences.RemoveAll();
  if (spoolOccurrence == NULL_var)
    return E_INVALIDARG;
  KOVListValKOVBaseUnknown_var work;
  work.Append(KOVBaseUnknown_var(spoolOccurrence));
  // The list is also the queue: children appended below are visited later, which is why Size() is
  // read again on each pass.
  for (int j = 1; j <= work.Size(); ++j) {
    const KOVIPLMNavOccurrence_var entry(work[j]);
    if (work[j] == NULL_var || entry == NULL_var)
      return E_FAIL;
    KOVListValKOVBaseUnknown_var children;
    if (FAILED(entry->ListChildren(children)))
      return E_FAIL;
    for (const KOVBaseUnknown_var& child : children) {
      const KOVIPLMNavOccurrence_var navigation(child);
      if (child == NULL_var || navigation == NULL_var)
        return E_FAIL;
      KOVListValKOVBaseUnknown_var grandChildren;
      if (FAILED(navigation->ListChildren(grandChildren)))
        return E_FAIL;
      // Leaves stay out. For a spool with child A, which has two leaves, and child B, which has
      // none, the result is spool, A.
      if (grandChildren.Size() > 0)
        work.Append(child);
    }
  }
  // The caller's list was emptied at the start and is filled here, so after a failure it is empty
  // and not half done.
  productOccurrences = work;
  return S_OK;
}

// Does not descend itself: it takes the direct children of each given product, so the list must
// already hold the parents at every depth, as GetListOfPrdOccsWithChildrenUnderSelectedSpool
// builds it.
long KOVL3dSpoolImpactAnalyzer::GetRecursiveListOfAllChildrenUnderSelectedSpool(
    KOVListValKOVBaseUnknown_var& productOccurrences, KOVListPtrKOVIPLMNavOccurrence& children) {
  if (productOccurrences.Size() == 0)
    return E_INVALIDARG;
  for (const KOVBaseUnknown_var& product : productOccurrences) {
    const KOVIPLMNavOccurrence_var navigation(product);
    if (navigation == NULL_var)
      return E_FAIL;
    KOVListValKOVBaseUnknown_var listed;
    if (FAILED(navigation->ListChildren(listed)))
      return E_FAIL;
    for (const KOVBaseUnknown_var& child : listed) {
      KOVIPLMNavOccurrence* raw = nullptr;
      if (child == NULL_var || FAILED(KOVL3d::HandOut(child, raw)))
        return E_FAIL;
      // The list holds raw pointers; a failure later in the loop leaves those appended so far in
      // it for the caller.
      children.Append(raw);
    }
  }
  return S_OK;
}

long KOVL3dSpoolImpactAnalyzer::GetRecursiveListOfAllMCXUnderSelectedSpool(
    KOVListValKOVBaseUnknown_var& productOccurrences, KOVListValKOVBaseUnknown_var& connections) {
  if (productOccurrences.Size() == 0)
    return E_INVALIDARG;
  for (const KOVBaseUnknown_var& product : productOccurrences) {
    const KOVIPLMNavOccurrence_var navigation(product);
    if (navigation == NULL_var)
      return E_FAIL;
    KOVBaseUnknown_var reference;
    const long rc = navigation->GetRelatedReference(Into(reference));
    if (FAILED(rc) || reference == NULL_var)
      return E_FAIL;
    if (FAILED(KOVTevAsmServices::ListEnggCxnsInProduct(reference, connections)))
      return E_FAIL;
  }
  return S_OK;
}
