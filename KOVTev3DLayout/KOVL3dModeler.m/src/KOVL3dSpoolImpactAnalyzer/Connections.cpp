// The engineering connections of a spool that reach outside it, and their deletion.
#include "KOVIPrdObject.h"
#include "KOVITevPhysical.h"
#include "KOVL3dIdioms.h"
#include "KOVL3dSpoolImpactAnalyzer.h"
#include "KOVTevAsmServices.h"
#include "SpoolLists.h"

using KOVL3d::Identity;
using KOVL3d::Into;

namespace {
// Whether the end is owned by the spool; E_FAIL when the end has no physical view or its owner
// cannot be asked.
long OwnedBy(KOVBaseUnknown* end, KOVBaseUnknown* spool, bool& owned) {
  const KOVITevPhysical_var physical(end);
  if (physical == NULL_var)
    return E_FAIL;
  KOVBaseUnknown_var owner;
  // Only the owner is wanted, so null is passed for the second output.
  if (FAILED(physical->GetOwner(Into(owner), nullptr)))
    return E_FAIL;
  // An end without an owner counts as outside the spool. Identity is compared because one object
  // can be reached through different interface pointers.
  owned = owner != NULL_var && Identity(owner.get()) == Identity(spool);
  return S_OK;
}
}  // namespace

// Sorts the spool's own connections: those with an end owned elsewhere go to dependent, those
// whose ends cannot be read go to undetermined, and the rest are dropped. The dependent list must
// come in empty. Any failure after that check empties both lists, so a caller never sees a partial
// result.
long KOVL3dSpoolImpactAnalyzer::GetDependentSpoolCnx(KOVBaseUnknown* spool,
                                                     KOVListValKOVBaseUnknown_var& dependent,
                                                     KOVListValKOVBaseUnknown_var& undetermined) {
  if (!spool || dependent.Size() != 0)
    return E_INVALIDARG;
  undetermined.RemoveAll();
  const auto fail = [&]() {
    dependent.RemoveAll();
    undetermined.RemoveAll();
    return E_FAIL;
  };
  KOVIPLMNavOccurrence_var spoolOccurrence(spool);
  const KOVIPrdObject_var spoolProduct(spool);
  if (spoolOccurrence == NULL_var || spoolProduct == NULL_var)
    return fail();
  KOVIPrdObject_var context;
  const long related = spoolProduct->GetRelatedObject(IID_KOVIPrdObject, Into(context));
  if (FAILED(related) || context == NULL_var)
    return fail();
  KOVListValKOVBaseUnknown_var products;
  KOVListValKOVBaseUnknown_var own;
  // The first call fills the products that the second one searches, so their order matters.
  if (FAILED(GetListOfPrdOccsWithChildrenUnderSelectedSpool(spoolOccurrence, products)) ||
      FAILED(GetRecursiveListOfAllMCXUnderSelectedSpool(products, own)))
    return fail();
  for (const KOVBaseUnknown_var& connection : own) {
    if (connection == NULL_var)
      return fail();
    KOVBaseUnknown_var master;
    KOVBaseUnknown_var slave;
    const long ends =
        KOVTevAsmServices::GetMCXMasterSlave(connection, context, Into(master), Into(slave));
    // Unreadable ends do not stop the analysis; the connection is reported apart and the loop goes
    // on.
    if (FAILED(ends) || master == NULL_var || slave == NULL_var) {
      undetermined.Append(connection);
      continue;
    }
    // Both ends are tested up front, since the slave's owner is not asked for when the master lies
    // outside; a slave without a physical view must fail in that case too.
    if (KOVITevPhysical_var(master) == NULL_var || KOVITevPhysical_var(slave) == NULL_var)
      return fail();
    bool owned = false;
    if (FAILED(OwnedBy(master, spool, owned)))
      return fail();
    // Reuses the variable, so it ends up true only if both ends are owned: master inside and slave
    // outside gives false, and the connection is dependent.
    if (owned && FAILED(OwnedBy(slave, spool, owned)))
      return fail();
    if (!owned)
      dependent.Append(connection);
  }
  KOVL3dSpoolLists::RemoveDuplicates(dependent);
  KOVL3dSpoolLists::RemoveDuplicates(undetermined);
  return S_OK;
}

long KOVL3dSpoolImpactAnalyzer::DeleteDependentSpoolCnx(KOVListValKOVBaseUnknown_var& connections) {
  // S_FALSE passes a FAILED test, so having nothing to delete is no error to the caller.
  if (connections.Size() == 0)
    return S_FALSE;
  for (const KOVBaseUnknown_var& connection : connections) {
    const KOVBaseUnknown_var base = KOVL3d::QueryBase(connection);
    // Stops at the first failure without restoring anything: if the third of five fails, two are
    // already deleted and two are never tried.
    if (base == NULL_var || FAILED(KOVTevAsmServices::DeleteMCX(base)))
      return E_FAIL;
  }
  return S_OK;
}
