// Impact between spools: the spools a spool's members are joined to through connections that
// are not the spool's own, and the walk of the spools reached that way.
#include "KOVIL3dRoute.h"
#include "KOVIPLMPort.h"
#include "KOVIPrdObject.h"
#include "KOVITevInsulation.h"
#include "KOVITevObject.h"
#include "KOVITevPorts.h"
#include "KOVITevSpool.h"
#include "KOVL3dIdioms.h"
#include "KOVL3dSpoolImpactAnalyzer.h"
#include "KOVTevProdLinkServices.h"
#include "SpoolLists.h"

using KOVL3d::Into;
using KOVL3dSpoolLists::Contains;

namespace {
// Serves both as the port filter given to ListPorts and as the application name a child must
// match, so a change here moves both tests together.
const char* const kPiping = "KOVPiping";

// The ports a child of a spool is joined through: an insulation's covered port (none for an
// insulated route), else the child's piping ports.
long PortsOfChild(KOVIPLMNavOccurrence* child, KOVListValKOVBaseUnknown_var& ports) {
  const KOVITevInsulation_var insulation(child);
  // Tried before the ports view, so an insulation is resolved through the object it covers and
  // doesn't reach the ListPorts call below.
  if (insulation != NULL_var) {
    KOVBaseUnknown_var insulated;
    const long rc = insulation->GetInsulatedObject(Into(insulated));
    if (FAILED(rc) || insulated == NULL_var)
      return E_FAIL;
    // Success with the list left empty: the caller reads that as nothing to follow and goes on to
    // the next child, where E_FAIL would end its whole walk.
    if (KOVIL3dRoute_var(insulated) != NULL_var)
      return S_OK;
    KOVBaseUnknown_var first;
    KOVBaseUnknown_var second;
    KOVBaseUnknown_var third;
    const long placed = insulation->GetPlacementObjects(Into(first), Into(second), Into(third));
    // All three placement objects must be there, although only the first supplies the port.
    if (FAILED(placed) || first == NULL_var || second == NULL_var || third == NULL_var)
      return E_FAIL;
    const KOVBaseUnknown_var port = KOVL3d::QueryBase(first);
    if (port == NULL_var)
      return E_FAIL;
    ports.Append(port);
    return S_OK;
  }
  const KOVITevPorts_var portsView(child);
  if (portsView == NULL_var)
    return E_FAIL;
  return FAILED(portsView->ListPorts(KOVUnicodeString(kPiping), ports)) ? E_FAIL : S_OK;
}

// Whether the child belongs to the piping application.
bool IsPipingChild(KOVIPLMNavOccurrence* child) {
  const KOVITevObject_var object(child);
  KOVUnicodeString application;
  if (object == NULL_var || FAILED(object->GetApplicationName(application)) || application.IsNull())
    return false;
  return KOVL3d::Matches(application, kPiping);
}
}  // namespace

// Follows each piping child's ports to the product at the other end and collects the spool holding
// that product. The result is all or nothing: the list must come in empty, since a failure clears
// it completely.
long KOVL3dSpoolImpactAnalyzer::GetImpactedSpoolInternal(KOVBaseUnknown* spool,
                                                         KOVListValKOVBaseUnknown_var& impacted) {
  if (!spool || impacted.Size() != 0)
    return E_INVALIDARG;
  KOVIPLMNavOccurrence_var spoolOccurrence(spool);
  if (spoolOccurrence == NULL_var)
    return E_FAIL;
  KOVListValKOVBaseUnknown_var products;
  KOVListValKOVBaseUnknown_var own;
  KOVListValKOVBaseUnknown_var held;
  {
    // The raw child pointers are used only inside this block. The guard is declared before the
    // calls that can return early, and the children are copied into handles before it goes out of
    // scope, so the loop below must read held.
    KOVListPtrKOVIPLMNavOccurrence children;
    const KOVL3dSpoolLists::ReleasedOnExit releaseChildren(children);
    if (FAILED(GetListOfPrdOccsWithChildrenUnderSelectedSpool(spoolOccurrence, products)) ||
        FAILED(GetRecursiveListOfAllMCXUnderSelectedSpool(products, own)) ||
        FAILED(GetRecursiveListOfAllChildrenUnderSelectedSpool(products, children)))
      return E_FAIL;
    held = KOVL3dSpoolLists::Held(children);
  }

  long rc = S_OK;
  for (const KOVBaseUnknown_var& entry : held) {
    const KOVIPLMNavOccurrence_var child(entry);
    if (child == NULL_var || !IsPipingChild(child))
      continue;
    KOVListValKOVBaseUnknown_var ports;
    if (FAILED(PortsOfChild(child, ports))) {
      rc = E_FAIL;
      break;
    }
    if (ports.Size() == 0)
      continue;
    const KOVIPrdObject_var product(child);
    if (product == NULL_var) {
      rc = E_FAIL;
      break;
    }
    for (const KOVBaseUnknown_var& port : ports) {
      const KOVIPLMPort_var plmPort(port);
      if (port == NULL_var || plmPort == NULL_var) {
        rc = E_FAIL;
        break;
      }
      KOVBaseUnknown_var connectedProduct;
      KOVBaseUnknown_var connectedPort;
      KOVBaseUnknown_var connection;
      const long found = KOVTevProdLinkServices::GetPortConnectedPort(
          product, plmPort, Into(connectedProduct), Into(connectedPort), Into(connection));
      // A failed lookup only drops this port, whereas a connection that is found but whose far
      // product has no holding spool fails the whole call.
      if (FAILED(found))
        continue;
      // With own holding c1 and c2, a port joined through c2 stays within the spool and is
      // skipped, while one joined through c3 goes on to the holder lookup.
      if (connection == NULL_var || Contains(own, connection))
        continue;
      KOVIPLMNavOccurrence_var connectedOccurrence(connectedProduct);
      KOVBaseUnknown_var holder;
      if (connectedOccurrence == NULL_var ||
          FAILED(CheckIfSpoolExistsInPath(connectedOccurrence, holder)) || holder == NULL_var) {
        rc = E_FAIL;
        break;
      }
      impacted.Append(holder);
    }
    // The inner break leaves only the port loop; rc carries the failure out of the child loop too.
    if (FAILED(rc))
      break;
  }
  if (FAILED(rc)) {
    impacted.RemoveAll();
    return rc;
  }
  // Two ports leading to the same spool append it twice. GetImpactingSpools relies on this step: a
  // repeat within one list would look to it like a spool met again.
  KOVL3dSpoolLists::RemoveDuplicates(impacted);
  return S_OK;
}

// Walks breadth first from the given spool. If A leads to B and B leads back to A, the result is
// S_FALSE with impactingSpools still empty, and the optional outputs name B as examined and A as
// met again.
long KOVL3dSpoolImpactAnalyzer::GetImpactingSpools(KOVBaseUnknown* spool,
                                                   KOVListValKOVBaseUnknown_var& impactingSpools,
                                                   unsigned char* metAgain,
                                                   KOVBaseUnknown** examinedSpool,
                                                   KOVBaseUnknown** spoolMetAgain) {
  if (metAgain)
    *metAgain = 0;
  // The optional spool outputs must point to null on entry, so no reference held by the caller is
  // overwritten.
  if (!spool || impactingSpools.Size() != 0 || (examinedSpool && *examinedSpool) ||
      (spoolMetAgain && *spoolMetAgain))
    return E_INVALIDARG;
  const KOVIPLMNavOccurrence_var spoolOccurrence(spool);
  if (spoolOccurrence == NULL_var)
    return E_FAIL;
  KOVListValKOVBaseUnknown_var work;
  KOVListValKOVBaseUnknown_var record;
  work.Append(KOVBaseUnknown_var(spoolOccurrence));
  record.Append(KOVBaseUnknown_var(spoolOccurrence));
  // The list grows while it is walked, so its size is read again on each pass. Indexes start at 1.
  for (int j = 1; j <= work.Size(); ++j) {
    const KOVBaseUnknown_var current = work[j];
    KOVListValKOVBaseUnknown_var impacted;
    if (current == NULL_var || FAILED(GetImpactedSpoolInternal(current, impacted)))
      return E_FAIL;
    for (const KOVBaseUnknown_var& reached : impacted) {
      if (reached == NULL_var)
        return E_FAIL;
      // Recorded before the spool test, so a holder that is not a spool still appears in the
      // result but is not walked further.
      record.Append(reached);
      if (KOVITevSpool_var(reached) == NULL_var)
        continue;
      if (!Contains(work, reached)) {
        work.Append(reached);
        continue;
      }
      if (metAgain)
        *metAgain = 1;
      if (examinedSpool && FAILED(KOVL3d::HandOut(current, *examinedSpool)))
        return E_FAIL;
      if (spoolMetAgain && FAILED(KOVL3d::HandOut(reached, *spoolMetAgain))) {
        // Takes back the first output, so the caller never receives half of the pair.
        if (examinedSpool && *examinedSpool) {
          (*examinedSpool)->Release();
          *examinedSpool = nullptr;
        }
        return E_FAIL;
      }
      return S_FALSE;
    }
  }
  // Copies in reverse order of discovery: a record of A, B, C comes out as C, B, A, with the
  // starting spool last.
  for (int k = record.Size(); k >= 1; --k)
    impactingSpools.Append(record[k]);
  return S_OK;
}
