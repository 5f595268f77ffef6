// The external references of a spool's routes and insulations: which leave the spool, cutting
// them, moving the contextual links under the spool into its context, and holding or
// resynchronising them with an engineering connection standing in at a held route end.
#include "KOVDictionary.h"
#include "KOVIDescendants.h"
#include "KOVIL3dRoute.h"
#include "KOVIL3gGeomPortPoint.h"
#include "KOVILinkableObject.h"
#include "KOVIOccurrenceServices.h"
#include "KOVIPLMRepInstances.h"
#include "KOVIPLOInfo.h"
#include "KOVIPLOInfoFactory.h"
#include "KOVIPrdContextualLink.h"
#include "KOVIPrdContextualLinksManager.h"
#include "KOVIPrdLinkableObjectMediator.h"
#include "KOVIPrdObject.h"
#include "KOVISpecObject.h"
#include "KOVITevInsulation.h"
#include "KOVITevSpool.h"
#include "KOVL3dConnectionServices.h"
#include "KOVL3dIdioms.h"
#include "KOVL3dPortServices.h"
#include "KOVL3dRouteServices.h"
#include "KOVL3dSpoolImpactAnalyzer.h"
#include "KOVTevAsmServices.h"
#include "KOVTevPLMObjServices.h"
#include "KOVTevPortServices.h"
#include "KOVTevProdLinkServices.h"
#include "KOVTevProdServices.h"
#include "SpoolLists.h"

using KOVL3d::Identity;
using KOVL3d::Into;

namespace {

// Gives null both for an object that can't be navigated and for one whose reference isn't found,
// so callers test the handle instead of a return code.
KOVBaseUnknown_var ReferenceOf(KOVBaseUnknown* object) {
  const KOVIPLMNavOccurrence_var occurrence(object);
  KOVBaseUnknown_var reference;
  if (occurrence != NULL_var)
    occurrence->GetRelatedReference(Into(reference));
  return reference;
}

// The imported features of the occurrence's first part, from its "External References" set.
long ImportedFeaturesOf(const KOVBaseUnknown_var& occurrence,
                        KOVListValKOVBaseUnknown_var& features) {
  const KOVIPLMRepInstances_var instances(occurrence);
  if (instances == NULL_var)
    return E_FAIL;
  KOVListValKOVBaseUnknown_var representations;
  // The representations only have to exist; the part itself comes from the product listing below.
  if (FAILED(instances->ListRepInstances(representations)) || representations.Size() == 0)
    return E_FAIL;
  KOVListValKOVBaseUnknown_var parts;
  if (FAILED(KOVTevProdServices::ListPartsFromProduct(occurrence, parts, nullptr)) ||
      parts.Size() == 0 || parts[1] == NULL_var)
    return E_FAIL;
  const KOVIDescendants_var part(parts[1]);
  if (part == NULL_var)
    return E_FAIL;
  KOVListValKOVBaseUnknown_var tools;
  if (FAILED(part->GetDirectChildren("KOVIRPFTool", tools)) || tools.Size() == 0)
    return E_FAIL;
  const KOVUnicodeString setName("External References");
  KOVIDescendants_var set;
  // Tools that are not spec objects are passed over, and the search ends at the first one whose
  // name fits.
  for (const KOVBaseUnknown_var& tool : tools) {
    const KOVISpecObject_var feature(tool);
    if (feature != NULL_var && feature->GetName().Compare(setName) == 2) {
      set = tool;
      break;
    }
  }
  if (set == NULL_var)
    return E_FAIL;
  // No imported features counts as a failure, not as an empty result, and both callers stop their
  // whole run on it.
  if (FAILED(set->GetDirectChildren("KOVBaseUnknown", features)) || features.Size() == 0)
    return E_FAIL;
  return S_OK;
}

// The importing product, the source feature and the source product; false when one is missing.
bool SourceOf(const KOVBaseUnknown_var& feature, KOVBaseUnknown* spool,
              KOVBaseUnknown_var& importing, KOVBaseUnknown_var& source,
              KOVBaseUnknown_var& sourceProduct) {
  // A null output is treated like a failed call, so after true the callers can use all three
  // handles without testing them again.
  const long rc = KOVTevProdServices::GetImportFeatureSourceShallow(
      feature, Into(importing), Into(source), Into(sourceProduct), 1, 0, spool);
  return SUCCEEDED(rc) && importing != NULL_var && source != NULL_var && sourceProduct != NULL_var;
}

// The spool's instance as a product object.
KOVIPrdObject_var SpoolInstance(KOVBaseUnknown* spool) {
  const KOVIPLMNavOccurrence_var navigation(spool);
  KOVBaseUnknown_var instance;
  if (navigation == NULL_var || FAILED(navigation->GetRelatedInstance(Into(instance))))
    return KOVIPrdObject_var();
  return KOVIPrdObject_var(instance);
}

// The links manager of the occurrence's reference's first representation: null with S_OK when
// the reference has none.
long LinksManagerOf(const KOVBaseUnknown_var& occurrence,
                    KOVIPrdContextualLinksManager_var& manager) {
  // Three outcomes need telling apart: S_OK with a manager, S_OK with null when there is no
  // representation, and S_FALSE when the first representation doesn't offer the manager interface.
  // IsChangeContextRequiredForObjectsUnderSpool fails on S_FALSE, while
  // ChangeContextOfExtRefUnderSpool skips the occurrence.
  manager = NULL_var;
  const KOVIPrdObject_var product(occurrence);
  if (product == NULL_var)
    return E_FAIL;
  KOVIPrdObject_var reference;
  const long related = product->GetRelatedObject(IID_KOVIPrdObject, Into(reference));
  if (FAILED(related) || reference == NULL_var)
    return E_FAIL;
  KOVListValKOVBaseUnknown_var representations;
  if (FAILED(KOVTevProdServices::ListProdRefReps(reference, representations)) ||
      representations.Size() == 0)
    return S_OK;
  manager = representations[1];
  return manager != NULL_var ? S_OK : S_FALSE;
}

// Fault-free test of one link: its pointed object's context path holds the spool's instance.
long RunsThrough(const KOVIPrdObject_var& spoolInstance, const KOVBaseUnknown_var& link,
                 KOVIPrdLinkableObjectMediator_var* mediatorOut, unsigned char& required) {
  // Cleared first, so a failure at any later step leaves the answer at 0.
  required = 0;
  const KOVIPrdContextualLink_var contextual(link);
  if (contextual == NULL_var)
    return E_FAIL;
  KOVBaseUnknown_var pointed;
  const long found = contextual->GetPointedObject(Into(pointed));
  if (FAILED(found) || pointed == NULL_var)
    return E_FAIL;
  const KOVIPrdLinkableObjectMediator_var mediator(pointed);
  if (mediator == NULL_var)
    return E_FAIL;
  KOVListValKOVBaseUnknown_var path;
  if (FAILED(mediator->ListContextPath(path)))
    return E_FAIL;
  // For a context path of P, S, Q, a spool instance S gives 1 and an instance T gives 0.
  if (KOVL3dSpoolLists::Contains(path, spoolInstance.get()))
    required = 1;
  // Handed out whether or not the path holds the spool, so the caller has to look at required
  // before acting on the mediator. On failure it isn't written.
  if (mediatorOut)
    *mediatorOut = mediator;
  return S_OK;
}

}  // namespace

// Gathers all children under the spool and keeps those that are routes or insulations. The output
// is emptied first, so entries from an earlier call don't survive, and finding none is still S_OK.
long KOVL3dSpoolImpactAnalyzer::GetListOfOccToAnalyzeForIsolatingExtRefs(
    KOVBaseUnknown* spool, KOVListValKOVBaseUnknown_var& occurrences) {
  if (!spool)
    return E_INVALIDARG;
  occurrences.RemoveAll();
  KOVIPLMNavOccurrence_var navigation(spool);
  if (navigation == NULL_var)
    return E_FAIL;
  KOVListValKOVBaseUnknown_var products;
  if (FAILED(GetListOfPrdOccsWithChildrenUnderSelectedSpool(navigation, products)))
    return E_FAIL;
  KOVListPtrKOVIPLMNavOccurrence children;
  KOVL3dSpoolLists::ReleasedOnExit released(children);
  if (FAILED(GetRecursiveListOfAllChildrenUnderSelectedSpool(products, children)))
    return E_FAIL;
  for (KOVIPLMNavOccurrence* child : children) {
    if (!child)
      continue;
    // The output list is given handles, because the raw pointers belong to the children list,
    // which the guard above looks after.
    const KOVBaseUnknown_var held(child);
    if (KOVIL3dRoute_var(held) != NULL_var || KOVITevInsulation_var(held) != NULL_var)
      occurrences.Append(held);
  }
  return S_OK;
}

// Runs in three steps: collect the routes and insulations, find out whether any of their links
// passes through the spool, then sort out which references to isolate. Nothing is cut or moved to
// another context here; IsolateExtRefsFromObjectsOutsideSpool does that.
long KOVL3dSpoolImpactAnalyzer::AnalyzeIfExtRefsExistFromObjectsOutsideSelSpool(
    KOVBaseUnknown* spool, KOVListValKOVBaseUnknown_var& toIsolate,
    KOVListValKOVBaseUnknown_var& unresolved, unsigned char& changeContextRequired) {
  if (!spool)
    return E_INVALIDARG;
  changeContextRequired = 0;
  KOVIPLMNavOccurrence_var navigation(spool);
  if (navigation == NULL_var)
    return E_FAIL;
  KOVListValKOVBaseUnknown_var occurrences;
  if (FAILED(GetListOfOccToAnalyzeForIsolatingExtRefs(spool, occurrences)))
    return E_FAIL;
  // Must come before the next call, which rejects an empty list with E_INVALIDARG. S_FALSE tells
  // the caller there was nothing to analyze, and both output lists are left untouched.
  if (occurrences.Size() == 0)
    return S_FALSE;
  if (FAILED(
          IsChangeContextRequiredForObjectsUnderSpool(spool, occurrences, changeContextRequired)))
    return E_FAIL;
  if (FAILED(GetListOfOccFromWhichToIsolateExtRefs(navigation, occurrences, toIsolate, unresolved)))
    return E_FAIL;
  return S_OK;
}

// Answers 1 at the first link that runs through the spool and looks no further. Each occurrence
// goes through ChangeToDesign before its links are read, so the question is not a pure read, and
// occurrences after the first hit are not switched.
long KOVL3dSpoolImpactAnalyzer::IsChangeContextRequiredForObjectsUnderSpool(
    KOVBaseUnknown* spool, KOVListValKOVBaseUnknown_var& occurrences, unsigned char& required) {
  if (!spool || occurrences.Size() == 0)
    return E_INVALIDARG;
  required = 0;
  for (const KOVBaseUnknown_var& occurrence : occurrences) {
    required = 0;
    if (occurrence == NULL_var || FAILED(KOVTevPLMObjServices::ChangeToDesign(occurrence)))
      return E_FAIL;
    KOVIPrdContextualLinksManager_var manager;
    const long rc = LinksManagerOf(occurrence, manager);
    if (FAILED(rc) || rc == S_FALSE)
      return E_FAIL;
    // No representation means no links to test, so the occurrence simply doesn't count towards the
    // answer.
    if (manager == NULL_var)
      continue;
    KOVListValKOVBaseUnknown_var links;
    if (FAILED(manager->ListContextualLinks(links)))
      continue;
    for (const KOVBaseUnknown_var& link : links) {
      if (link == NULL_var)
        continue;
      unsigned char one = 0;
      // A link that can't be tested counts as not needing a change and doesn't stop the search.
      if (SUCCEEDED(IsChangeContextReqForContextualLink(spool, link, one)) && one == 1) {
        required = 1;
        return S_OK;
      }
    }
  }
  return S_OK;
}

// Resolves the spool's instance anew for each link. ChangeContextOfExtRefUnderSpool calls
// RunsThrough directly instead, as it also needs the mediator.
long KOVL3dSpoolImpactAnalyzer::IsChangeContextReqForContextualLink(KOVBaseUnknown* spool,
                                                                    const KOVBaseUnknown_var& link,
                                                                    unsigned char& required) {
  if (link == NULL_var || !spool)
    return E_INVALIDARG;
  required = 0;
  const KOVIPrdObject_var instance = SpoolInstance(spool);
  if (instance == NULL_var)
    return E_FAIL;
  return RunsThrough(instance, link, nullptr, required);
}

// Builds the list of product instances that lie below the spool on the way to the occurrence, in
// the order ListInstancePath returns them. The list must come in empty, as entries are only
// appended. An occurrence with no spool on its path gives an empty list and S_OK.
long KOVL3dSpoolImpactAnalyzer::GetPOFIUptoSpool(KOVIPLMNavOccurrence* occurrence,
                                                 KOVListValKOVBaseUnknown_var& path) {
  if (!occurrence || path.Size() != 0)
    return E_INVALIDARG;
  KOVIOccurrenceServices_var services;
  const long found = KOVGetOccurrenceServices(Into(services));
  if (FAILED(found) || services == NULL_var)
    return E_FAIL;
  if (KOVIPLMNavOccurrence_var(occurrence) == NULL_var)
    return E_FAIL;
  KOVListValKOVBaseUnknown_var instances;
  if (FAILED(services->ListInstancePath(occurrence, instances)))
    return E_FAIL;
  bool collecting = false;
  for (const KOVBaseUnknown_var& entry : instances) {
    if (KOVIPrdObject_var(entry) == NULL_var)
      continue;
    if (KOVITevSpool_var(entry) != NULL_var) {
      // Collecting starts after the first spool and is never switched off, while spools themselves
      // are left out: P, S, Q, R gives Q, R, and with a nested spool S1, Q, S2, R also gives Q, R.
      collecting = true;
      continue;
    }
    if (collecting)
      path.Append(entry);
  }
  return S_OK;
}

// For each route or insulation, finds a link running through the spool and asks the links manager
// to re-target it with the path below the spool. S_OK means the walk finished, not that each link
// was moved: links that don't qualify are skipped without a report. A spool with no routes or
// insulations gives E_FAIL.
long KOVL3dSpoolImpactAnalyzer::ChangeContextOfExtRefUnderSpool(KOVBaseUnknown* spool) {
  if (!spool)
    return E_INVALIDARG;
  KOVListValKOVBaseUnknown_var occurrences;
  if (FAILED(GetListOfOccToAnalyzeForIsolatingExtRefs(spool, occurrences)) ||
      occurrences.Size() == 0)
    return E_FAIL;
  KOVIPLOInfoFactory_var factory;
  const long made =
      KOVInstantiateComponent("KOVPrdLOFactory", IID_KOVIPLOInfoFactory, Into(factory));
  if (FAILED(made) || factory == NULL_var)
    return E_FAIL;
  const KOVIPrdObject_var instance = SpoolInstance(spool);
  for (const KOVBaseUnknown_var& occurrence : occurrences) {
    const KOVIPLMNavOccurrence_var navigation(occurrence);
    if (navigation == NULL_var)
      return E_FAIL;
    KOVListValKOVBaseUnknown_var below;
    // An occurrence whose path can't be read is skipped, whereas a failure to reach its reference
    // or links manager below ends the call.
    if (FAILED(GetPOFIUptoSpool(navigation, below)))
      continue;
    KOVIPrdContextualLinksManager_var manager;
    const long rc = LinksManagerOf(occurrence, manager);
    if (FAILED(rc))
      return E_FAIL;
    KOVListValKOVBaseUnknown_var links;
    if (manager == NULL_var || FAILED(manager->ListContextualLinks(links)))
      continue;
    for (const KOVBaseUnknown_var& link : links) {
      if (link == NULL_var)
        return E_FAIL;
      // Filled by RunsThrough only when it succeeds, so the test below has to come before the
      // mediator is used.
      KOVIPrdLinkableObjectMediator_var mediator;
      unsigned char through = 0;
      if (instance == NULL_var || FAILED(RunsThrough(instance, link, &mediator, through)) ||
          through == 0)
        continue;
      KOVBaseUnknown_var reached;
      const long reachedRc = mediator->GetRepInstance(Into(reached));
      if (FAILED(reachedRc) || reached == NULL_var)
        continue;
      const KOVILinkableObject_var target(reached);
      if (target == NULL_var)
        continue;
      KOVIPLOInfo_var information;
      const long created = factory->CreateInfo(Into(information));
      if (FAILED(created) || information == NULL_var)
        return E_FAIL;
      // The order matters: path and target describe the new context, ChangeContext works from
      // them, and the change is applied only if all three calls succeeded.
      if (SUCCEEDED(information->SetPath(below)) && SUCCEEDED(information->SetTarget(target)) &&
          SUCCEEDED(manager->ChangeContext(information)))
        manager->ApplyContextChange(information);
      // One link per occurrence is taken: the first that runs through the spool and leads to a
      // linkable target.
      break;
    }
  }
  return S_OK;
}

// Cuts first and moves contexts afterwards. The context step also runs when the given list is
// empty, because it gathers its own occurrences from the spool. A failure midway leaves the links
// already broken as they are.
long KOVL3dSpoolImpactAnalyzer::IsolateExtRefsFromObjectsOutsideSpool(
    KOVBaseUnknown* spool, KOVListValKOVBaseUnknown_var& occurrences) {
  if (!spool)
    return E_INVALIDARG;
  if (occurrences.Size() != 0) {
    const KOVBaseUnknown_var spoolReference = ReferenceOf(spool);
    if (spoolReference == NULL_var)
      return E_FAIL;
    KOVListValKOVBaseUnknown_var unresolved;
    for (const KOVBaseUnknown_var& occurrence : occurrences) {
      if (occurrence == NULL_var || FAILED(KOVTevPLMObjServices::ChangeToDesign(occurrence)))
        return E_FAIL;
      KOVListValKOVBaseUnknown_var features;
      if (FAILED(ImportedFeaturesOf(occurrence, features)))
        return E_FAIL;
      for (const KOVBaseUnknown_var& feature : features) {
        if (feature == NULL_var)
          return E_FAIL;
        KOVBaseUnknown_var importing, source, sourceProduct;
        if (!SourceOf(feature, spool, importing, source, sourceProduct)) {
          // Set aside and cut only after all occurrences have been gone through, so an error
          // inside this loop leaves these features uncut.
          unresolved.Append(feature);
          continue;
        }
        KOVIPLMNavOccurrence_var sourceOccurrence(sourceProduct);
        KOVBaseUnknown_var holder;
        if (sourceOccurrence == NULL_var ||
            FAILED(CheckIfSpoolExistsInPath(sourceOccurrence, holder)))
          return E_FAIL;
        const KOVBaseUnknown_var holderReference = ReferenceOf(holder);
        if (holderReference == NULL_var)
          return E_FAIL;
        // Compares references, not occurrences. If S.1 and S.2 are two instances of the same spool
        // reference, a source under S.2 counts as belonging to S.1 and its link is kept; a source
        // under a spool with another reference is cut.
        if (Identity(holderReference.get()) != Identity(spoolReference.get()) &&
            FAILED(KOVL3dPortServices::BreakLink(feature)))
          return E_FAIL;
      }
    }
    for (const KOVBaseUnknown_var& feature : unresolved)
      if (feature != NULL_var && FAILED(KOVL3dPortServices::BreakLink(feature)))
        return E_FAIL;
  }
  return FAILED(ChangeContextOfExtRefUnderSpool(spool)) ? E_FAIL : S_OK;
}

namespace {

// The route's port at the end whose port point rests on the feature; null when the feature is
// at neither end.
long RoutePortAt(const KOVBaseUnknown_var& route, const KOVBaseUnknown_var& feature,
                 KOVBaseUnknown_var& port) {
  // Success with a null port means that no port was found at either end, so the return code alone
  // doesn't tell whether there was a match.
  port = NULL_var;
  const KOVIL3dRoute_var routeItf(route);
  int count = 0;
  if (routeItf == NULL_var || FAILED(routeItf->GetNumberOfPoints(count)) || count < 1)
    return E_FAIL;
  // Only the two extremities are looked at: a route of five points is tested at 1 and 5, and a
  // route of one point is tested twice at the same place.
  for (const int index : {1, count}) {
    KOVISpecObject_var point;
    const long got = routeItf->GetPoint(index, Into(point));
    if (FAILED(got) || point == NULL_var)
      return E_FAIL;
    const KOVIL3gGeomPortPoint_var portPoint(point);
    if (portPoint == NULL_var)
      return E_FAIL;
    KOVISpecObject_var underlying;
    const long rested = portPoint->GetUnderlyingPoint(Into(underlying));
    if (FAILED(rested) || underlying == NULL_var)
      return E_FAIL;
    // The match is by object identity. Once a port is found the other end is no longer compared,
    // but it has still been through the checks above, so a broken second end fails the call even
    // after a match at the first.
    if (port != NULL_var || Identity(underlying.get()) != Identity(feature.get()))
      continue;
    KOVBaseUnknown_var routePort;
    KOVILinkableObject_var linkable;
    KOVL3dRouteServices::GetExtremityPortFromRouteExtremityNode(route, point, Into(routePort),
                                                                Into(linkable), nullptr);
    port = routePort;
  }
  return S_OK;
}

// The first port of the part whose directly published object is the source feature.
long PartPortOf(const KOVBaseUnknown_var& part, const KOVBaseUnknown_var& source,
                KOVBaseUnknown_var& port) {
  // As in RoutePortAt, no match is S_OK with a null port.
  port = NULL_var;
  KOVListValKOVBaseUnknown_var ports;
  if (FAILED(KOVTevPortServices::ListPorts(part, ports)))
    return E_FAIL;
  if (KOVISpecObject_var(source) == NULL_var)
    return E_FAIL;
  for (const KOVBaseUnknown_var& candidate : ports) {
    if (candidate == NULL_var)
      continue;
    KOVBaseUnknown_var published;
    // A port with no directly published object is passed over, and the first whose published
    // object is the source ends the search.
    const long rc = KOVTevPortServices::GetDirectlyPublishedObject(candidate, Into(published));
    if (SUCCEEDED(rc) && published != NULL_var &&
        Identity(published.get()) == Identity(source.get())) {
      port = candidate;
      break;
    }
  }
  return S_OK;
}

}  // namespace

// Sets the synchronization of each feature whose source lies outside the spool, then keeps the
// connections in step: passing 0 holds the link and puts an engineering connection at the route
// end, a nonzero value resynchronises it and removes the connections there. Work done before a
// failure is not undone.
long KOVL3dSpoolImpactAnalyzer::ManageExternalRefSynchronization(
    KOVBaseUnknown* spool, KOVListValKOVBaseUnknown_var& occurrences, unsigned char synchronize,
    int& changed) {
  if (!spool || occurrences.Size() == 0)
    return E_INVALIDARG;
  changed = 0;
  KOVBaseUnknown_var spoolReference = ReferenceOf(spool);
  if (spoolReference == NULL_var)
    return E_FAIL;
  for (const KOVBaseUnknown_var& occurrence : occurrences) {
    if (occurrence == NULL_var || FAILED(KOVTevPLMObjServices::ChangeToDesign(occurrence)))
      return E_FAIL;
    KOVListValKOVBaseUnknown_var features;
    if (FAILED(ImportedFeaturesOf(occurrence, features)))
      return E_FAIL;
    for (const KOVBaseUnknown_var& feature : features) {
      if (feature == NULL_var)
        return E_FAIL;
      KOVBaseUnknown_var importing, source, sourceProduct;
      // Features without a full source are left alone here, whereas isolation collects them and
      // breaks their links.
      if (!SourceOf(feature, spool, importing, source, sourceProduct))
        continue;
      KOVIPLMNavOccurrence_var sourceOccurrence(sourceProduct);
      unsigned char inside = 0;
      if (sourceOccurrence == NULL_var ||
          FAILED(IsPartInsideCurrentSpoolRef(sourceOccurrence, spoolReference, inside)))
        return E_FAIL;
      // A source inside the same spool reference is not external, so neither its mode nor its
      // connections change.
      if (inside == 1)
        continue;
      // A copy is passed because synchronize is tested again below and for the features that
      // follow.
      unsigned char mode = synchronize;
      unsigned char previous = 0;
      if (FAILED(KOVL3dPortServices::ManageSynchronizationOfCtxLinks(feature, mode, previous)))
        return E_FAIL;
      // Counts only real changes of state. When holding three outside features whose previous
      // modes were 1, 1 and 0, changed ends at 2.
      if ((synchronize == 0 && previous == 1) || (synchronize == 1 && previous == 0))
        ++changed;
      // The mode is already set and counted by now, so a failure from here on leaves the feature
      // switched without its connection brought into line.
      if (KOVIPrdObject_var(importing) == NULL_var || KOVIL3dRoute_var(importing) == NULL_var)
        return E_FAIL;
      KOVBaseUnknown_var routePort;
      if (FAILED(RoutePortAt(importing, feature, routePort)))
        return E_FAIL;
      if (KOVIPrdObject_var(sourceProduct) == NULL_var)
        return E_FAIL;
      KOVBaseUnknown_var partPort;
      if (FAILED(PartPortOf(sourceProduct, source, partPort)))
        return E_FAIL;
      // Only a link that was synchronized until now gets a connection, so holding the same feature
      // twice doesn't add a second one.
      if (synchronize == 0 && previous == 1) {
        KOVBaseUnknown_var connection;
        const long made = KOVTevAsmServices::CreateMCX(nullptr, importing, routePort, sourceProduct,
                                                       partPort, Into(connection), 0, 1);
        if (FAILED(made) || connection == NULL_var)
          return E_FAIL;
        // The connection has to exist first, since both the clocking angle and the zero gap are
        // written with it as the object to update.
        double angle = 0.0;
        if (FAILED(KOVL3dConnectionServices::UpdateClockingAngle(
                importing, routePort, sourceProduct, partPort, angle, connection)) ||
            FAILED(KOVTevAsmServices::SetMCXParameter(connection, KOVTevAsmServices::KOVAsmMCXGap,
                                                      0.0)))
          return E_FAIL;
      } else if (synchronize != 0) {
        // Clears all connections listed at the route's port, not just one made by an earlier hold,
        // and does so even if the link was already synchronized.
        KOVListValKOVBaseUnknown_var connections;
        KOVTevProdLinkServices::ListPortConnections(importing, routePort, connections);
        for (const KOVBaseUnknown_var& connection : connections)
          KOVTevAsmServices::DeleteMCX(connection);
      }
    }
  }
  return S_OK;
}
