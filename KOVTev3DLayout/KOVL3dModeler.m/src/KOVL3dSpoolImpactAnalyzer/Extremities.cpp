// The ends of a spool: its member routes and parts, the parts with a free port or a port
// joined outside it, the connections at those ports, and the occurrences whose contextual
// links point into another spool.
#include <vector>

#include "KOVIL3dRoute.h"
#include "KOVIPrdObject.h"
#include "KOVITevInsulation.h"
#include "KOVL3dConnectionServices.h"
#include "KOVL3dIdioms.h"
#include "KOVL3dSpoolImpactAnalyzer.h"
#include "KOVTevPortServices.h"
#include "KOVTevProdLinkServices.h"
#include "SpoolLists.h"

using KOVL3d::Identity;
using KOVL3d::Into;

namespace {
// The reference of the occurrence, or null.
KOVBaseUnknown_var ReferenceOf(KOVBaseUnknown* object) {
  const KOVIPLMNavOccurrence_var occurrence(object);
  KOVBaseUnknown_var reference;
  if (occurrence != NULL_var)
    occurrence->GetRelatedReference(Into(reference));
  return reference;
}
}  // namespace

// Keeps the parts with a free port or a port joined to something outside the spool, and gathers
// the connections at the latter. Failures inside the loop that call fail() empty both lists. An
// empty input list is refused before either list is touched.
long KOVL3dSpoolImpactAnalyzer::GetExtremityPartMCXConnection(
    KOVBaseUnknown* spoolOccurrence, KOVListPtrKOVIPLMNavOccurrence& extremityParts,
    KOVListValKOVBaseUnknown_var& parts, KOVListValKOVBaseUnknown_var& connections) {
  if (!spoolOccurrence || extremityParts.Size() == 0)
    return E_INVALIDARG;
  connections.RemoveAll();
  parts.RemoveAll();
  const auto fail = [&]() {
    connections.RemoveAll();
    parts.RemoveAll();
    return E_FAIL;
  };
  // Membership is tested against the spool's reference, not its occurrence, so the reference is
  // needed before any port is looked at.
  KOVBaseUnknown_var spoolReference = ReferenceOf(spoolOccurrence);
  if (spoolReference == NULL_var)
    return fail();
  for (KOVIPLMNavOccurrence* part : extremityParts) {
    if (!part)
      return fail();
    KOVListValKOVBaseUnknown_var ports;
    if (FAILED(KOVTevPortServices::ListPorts(part, ports)))
      return fail();
    for (const KOVBaseUnknown_var& port : ports) {
      if (port == NULL_var)
        return fail();
      KOVBaseUnknown_var connectedPort;
      KOVBaseUnknown_var connectedObject;
      const long read = KOVL3dConnectionServices::GetConnectedObject(
          part, port, Into(connectedPort), Into(connectedObject));
      if (FAILED(read))
        return fail();
      // Nothing is joined to this port, so it is an open end: the part is kept, with no connection
      // to record.
      if (connectedObject == NULL_var) {
        parts.Append(KOVBaseUnknown_var(part));
        continue;
      }
      KOVIPLMNavOccurrence_var connectedOccurrence(connectedObject);
      if (connectedOccurrence == NULL_var)
        return fail();
      // Preset to inside, so a port is treated as leading out only when the check succeeds and
      // says so. A failed check skips the port instead of failing the call.
      unsigned char inside = 1;
      if (FAILED(IsPartInsideCurrentSpoolRef(connectedOccurrence, spoolReference, inside)) ||
          inside != 0)
        continue;
      KOVListValKOVBaseUnknown_var atPort;
      // The part is added only after its connections could be listed; otherwise this port
      // contributes neither.
      if (FAILED(KOVTevProdLinkServices::ListPortConnections(part, port, atPort)))
        continue;
      connections.Append(atPort);
      parts.Append(KOVBaseUnknown_var(part));
    }
  }
  // A part is appended once per qualifying port, so one with two free ports and one outside joint
  // is in the list three times until here.
  KOVL3dSpoolLists::RemoveDuplicates(parts);
  KOVL3dSpoolLists::RemoveDuplicates(connections);
  return S_OK;
}

// Splits the spool's members into routes and parts. Both lists hold raw pointers with one
// reference each, which the caller must release.
long KOVL3dSpoolImpactAnalyzer::GetListOfRouteAndPartOccInsideSpool(
    KOVBaseUnknown* spoolOccurrence, KOVITevSpool* spool, KOVListPtrKOVIPLMNavOccurrence& routes,
    KOVListPtrKOVIPLMNavOccurrence& parts) {
  if (!spoolOccurrence || !spool)
    return E_INVALIDARG;
  // Earlier content is released, not just dropped, so on entry each pointer in the lists must own
  // a reference.
  KOVL3dSpoolLists::ReleaseAll(routes);
  KOVL3dSpoolLists::ReleaseAll(parts);
  const KOVIPrdObject_var spoolProduct(spool);
  if (spoolProduct == NULL_var)
    return E_FAIL;
  KOVIPrdObject_var context;
  const long related = spoolProduct->GetRelatedObject(IID_KOVIPrdObject, Into(context));
  // The context only serves as a check here: a spool without one is refused before its members are
  // listed.
  if (FAILED(related) || context == NULL_var)
    return E_FAIL;
  KOVListValKOVBaseUnknown_var members;
  // A spool with no members is reported as a failure, not as two empty lists.
  if (FAILED(spool->ListMembers(3, members)) || members.Size() == 0)
    return E_FAIL;
  for (const KOVBaseUnknown_var& member : members) {
    const KOVIPLMNavOccurrence_var occurrence(member);
    // Insulation and members that are not navigation occurrences are left out of both lists.
    if (occurrence == NULL_var || KOVITevInsulation_var(occurrence) != NULL_var)
      continue;
    KOVIPLMNavOccurrence* raw = occurrence.get();
    // The smart pointer gives up its reference at the end of this iteration, so the raw pointer
    // put in the list needs one of its own.
    raw->AddRef();
    (KOVIL3dRoute_var(occurrence) != NULL_var ? routes : parts).Append(raw);
  }
  return S_OK;
}

// Gathers the members, then runs one analysis on the routes and another on the parts. Only a
// failure to gather members fails the call; the results of the two analyses are not passed on.
long KOVL3dSpoolImpactAnalyzer::GetSpoolExtremity(KOVBaseUnknown* spoolOccurrence,
                                                  KOVITevSpool* spool,
                                                  KOVListValKOVBaseUnknown_var& extremityRoutes,
                                                  KOVListValKOVBaseUnknown_var& extremityParts,
                                                  KOVListValKOVBaseUnknown_var& connections) {
  if (!spoolOccurrence || !spool)
    return E_INVALIDARG;
  // Needed for more than tidiness: GetListOfOccFromWhichToIsolateExtRefs returns S_FALSE at once,
  // without looking at any route, if its output list is not empty.
  extremityRoutes.RemoveAll();
  extremityParts.RemoveAll();
  KOVListPtrKOVIPLMNavOccurrence routes;
  KOVListPtrKOVIPLMNavOccurrence parts;
  // These guards give back the references taken for the raw lists on every way out. They are
  // declared after the lists and so are destroyed before them.
  const KOVL3dSpoolLists::ReleasedOnExit releaseRoutes(routes);
  const KOVL3dSpoolLists::ReleasedOnExit releaseParts(parts);
  if (FAILED(GetListOfRouteAndPartOccInsideSpool(spoolOccurrence, spool, routes, parts)))
    return E_FAIL;
  KOVIPLMNavOccurrence_var navigation(spoolOccurrence);
  if (navigation != NULL_var && routes.Size() > 0) {
    KOVListValKOVBaseUnknown_var routeList = KOVL3dSpoolLists::Held(routes);
    // Required by the call but not handed on. Routes that land here are also put in
    // extremityRoutes by the same call.
    KOVListValKOVBaseUnknown_var unresolved;
    GetListOfOccFromWhichToIsolateExtRefs(navigation, routeList, extremityRoutes, unresolved);
  }
  GetExtremityPartMCXConnection(spoolOccurrence, parts, extremityParts, connections);
  return S_OK;
}

// Finds the occurrences with a contextual link to an object held by another spool. An output list
// that already has content is left as it is and gives S_FALSE; a failure in the analysis empties
// both lists.
long KOVL3dSpoolImpactAnalyzer::GetListOfOccFromWhichToIsolateExtRefs(
    KOVIPLMNavOccurrence_var& spoolOccurrence, KOVListValKOVBaseUnknown_var& occurrences,
    KOVListValKOVBaseUnknown_var& toIsolate, KOVListValKOVBaseUnknown_var& unresolved) {
  if (spoolOccurrence == NULL_var || occurrences.Size() == 0)
    return E_INVALIDARG;
  if (toIsolate.Size() != 0)
    return S_FALSE;
  unresolved.RemoveAll();
  const auto fail = [&]() {
    toIsolate.RemoveAll();
    unresolved.RemoveAll();
    return E_FAIL;
  };
  const KOVBaseUnknown_var spoolReference = ReferenceOf(spoolOccurrence);
  if (spoolReference == NULL_var)
    return fail();
  for (const KOVBaseUnknown_var& occurrence : occurrences) {
    const KOVIPrdObject_var product(occurrence);
    if (occurrence == NULL_var || product == NULL_var)
      return fail();
    KOVListValKOVBaseUnknown_var links;
    KOVListValKOVBaseUnknown_var pointed;
    KOVListValKOVBaseUnknown_var sources;
    const long rc = KOVTevProdLinkServices::ListPointedCtxObjectsNew(product, IID_KOVIPrdObject,
                                                                     links, pointed, sources);
    if (rc < 0)
      return fail();
    // With S_FALSE the occurrence goes into both lists: it is marked as unresolved and is also
    // treated as one to isolate.
    if (rc == S_FALSE) {
      unresolved.Append(occurrence);
      toIsolate.Append(occurrence);
      continue;
    }
    for (const KOVBaseUnknown_var& object : pointed) {
      KOVIPLMNavOccurrence_var pointedOccurrence(object);
      KOVBaseUnknown_var holder;
      // One pointed object that is null, cannot be navigated or fails the spool search fails the
      // whole call, not just this occurrence.
      if (object == NULL_var || pointedOccurrence == NULL_var ||
          FAILED(CheckIfSpoolExistsInPath(pointedOccurrence, holder)))
        return fail();
      const KOVBaseUnknown_var holderReference = ReferenceOf(holder);
      if (holderReference == NULL_var)
        return fail();
      // References are compared, so two occurrences of one spool reference count as the same
      // spool: a link from the first into the second does not put the occurrence in the list.
      if (Identity(holderReference.get()) != Identity(spoolReference.get()))
        toIsolate.Append(occurrence);
    }
  }
  // The inner loop does not stop at the first outside link, so an occurrence with three of them
  // was appended three times.
  KOVL3dSpoolLists::RemoveDuplicates(toIsolate);
  KOVL3dSpoolLists::RemoveDuplicates(unresolved);
  return S_OK;
}
