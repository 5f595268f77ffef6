// The removal preparation of the update-part services: before the host deletes an object, or a
// selection of objects, the branch ports a route's ends hold on main routes are removed, the
// connections of an insulated part to its insulations deleted, the routes and parts around the
// objects brought up to date by the delete update, and the objects taken out of their spools
// or groups. The objects themselves are deleted by the caller afterwards.
#include "KOVIL3dInsulated.h"
#include "KOVILinkableObject.h"
#include "KOVIPLMPort.h"
#include "KOVITevBranchPortsMgr.h"
#include "KOVITevGroupable.h"
#include "KOVITevInsulatedPart.h"
#include "KOVITevInsulation.h"
#include "KOVITevPort.h"
#include "KOVITevSpool.h"
#include "KOVL3dConnectionServices.h"
#include "KOVL3dGuarded.h"
#include "KOVL3dIdioms.h"
#include "KOVL3dPortDataPart.h"
#include "KOVL3dPortServices.h"
#include "KOVL3dRouteNodeData.h"
#include "KOVL3dUpdateManager.h"
#include "KOVL3dUpdatePartServices.h"
#include "KOVTevPortServices.h"
#include "KOVTevProdServices.h"

using KOVL3d::Adopt;
using KOVL3d::Guarded;
using KOVL3d::Into;
using KOVL3d::Query;

namespace {

// The insulations an insulated part lists, each entry holding one reference until the list
// goes.
struct Insulations {
  KOVListPtrKOVBaseUnknown list;
  Insulations() = default;
  Insulations(const Insulations&) = delete;
  Insulations& operator=(const Insulations&) = delete;
  ~Insulations() {
    for (KOVBaseUnknown* entry : list)
      if (entry)
        entry->Release();
  }
};

// What the insulation instance in the part's context gives of its connection to the part.
struct InsulationLink {
  KOVBaseUnknown_var instance;
  KOVBaseUnknown_var insulationPort;
  KOVBaseUnknown_var insulatedProduct;
  KOVBaseUnknown_var insulatedPort;
};

// The instance of the insulation in the context of the removed object's product and its
// connection to what it insulates; false when a piece of it cannot be had.
bool ReadInsulationLink(KOVBaseUnknown* insulation, KOVBaseUnknown* removed, InsulationLink& link) {
  const KOVIPrdObject_var insulationProduct = Query<KOVIPrdObject>(insulation);
  const KOVIPrdObject_var removedProduct = Query<KOVIPrdObject>(removed);
  if (insulationProduct == NULL_var || removedProduct == NULL_var)
    return false;
  KOVBaseUnknown_var context;
  const long fatherRead = removedProduct->GetFatherProduct(Into(context));
  if (FAILED(fatherRead) || Query<KOVIPrdObject>(context) == NULL_var)
    return false;
  const long instanceRead =
      KOVTevProdServices::GetInstanceInContext(insulationProduct, context, Into(link.instance));
  if (FAILED(instanceRead) || link.instance == NULL_var)
    return false;
  const KOVITevInsulation_var view = Query<KOVITevInsulation>(link.instance);
  if (view == NULL_var)
    return false;
  const long rc = view->GetInsulatedConnection(
      Into(link.insulationPort), Into(link.insulatedProduct), Into(link.insulatedPort));
  return SUCCEEDED(rc) && link.insulationPort != NULL_var && link.insulatedProduct != NULL_var &&
         link.insulatedPort != NULL_var;
}

void DeleteInsulationConnection(const InsulationLink& link) {
  KOVL3dConnectionServices::DeleteConnection(link.insulatedProduct, link.insulatedPort,
                                             link.instance, link.insulationPort);
}

// The list hand-over that tells the insulated object which insulations it deals with.
void HandOverInsulations(KOVBaseUnknown* object, Insulations& insulations) {
  const KOVIL3dInsulated_var insulated = Query<KOVIL3dInsulated>(object);
  if (insulated != NULL_var)
    insulated->UpdateInsulations(insulations.list);
}

// Whether the object answers as an insulated part that says it is insulated.
KOVITevInsulatedPart_var InsulatedPartOf(KOVBaseUnknown* object) {
  const KOVITevInsulatedPart_var part = Query<KOVITevInsulatedPart>(object);
  unsigned char insulated = 0;
  if (part == NULL_var || FAILED(part->IsInsulated(insulated)) || insulated != 1)
    return KOVITevInsulatedPart_var();
  return part;
}

// Best effort: every insulation whose connection can be read has it deleted.
void DeleteInsulationConnections(KOVBaseUnknown* object) {
  const KOVITevInsulatedPart_var part = InsulatedPartOf(object);
  if (part == NULL_var)
    return;
  Insulations insulations;
  part->ListRelatedObjects(0, insulations.list);
  for (KOVBaseUnknown* entry : insulations.list) {
    InsulationLink link;
    if (entry && Query<KOVIPrdObject>(entry) != NULL_var && ReadInsulationLink(entry, object, link))
      DeleteInsulationConnection(link);
  }
  HandOverInsulations(object, insulations);
}

// Strict: the first insulation whose connection cannot be read ends it with E_FAIL.
long DeleteInsulationConnectionsOrFail(KOVBaseUnknown* object) {
  const KOVITevInsulatedPart_var part = InsulatedPartOf(object);
  if (part == NULL_var)
    return S_OK;
  Insulations insulations;
  part->ListRelatedObjects(0, insulations.list);
  for (KOVBaseUnknown* entry : insulations.list) {
    InsulationLink link;
    if (!entry || Query<KOVIPrdObject>(entry) == NULL_var ||
        !ReadInsulationLink(entry, object, link))
      return E_FAIL;
    DeleteInsulationConnection(link);
  }
  HandOverInsulations(object, insulations);
  return S_OK;
}

// A spool is cleaned up; any other object leaves the spool it belongs to. Nothing is looked at.
void LeaveSpoolOrGroup(const KOVBaseUnknown_var& object) {
  const KOVITevSpool_var spool = Query<KOVITevSpool>(object);
  if (spool != NULL_var) {
    spool->CleanUp();
    return;
  }
  const KOVITevGroupable_var groupable = Query<KOVITevGroupable>(object);
  if (groupable == NULL_var)
    return;
  KOVBaseUnknown_var owner;
  const long spoolRead = groupable->GetSpool(Into(owner));
  if (FAILED(spoolRead) || owner == NULL_var)
    return;
  const KOVITevSpool_var ownerSpool = Query<KOVITevSpool>(owner);
  if (ownerSpool != NULL_var)
    ownerSpool->RemoveMember(object);
}

}  // namespace

long KOVL3dUpdatePartServices::PrepareInstanceRemoval(KOVIPLMNavOccurrence_var& occurrence,
                                                      unsigned char mergeRoutes) {
  if (occurrence == NULL_var)
    return E_INVALIDARG;

  // Best effort: a platform error raised in a step ends that step only.
  const KOVIL3dRoute_var route = Query<KOVIL3dRoute>(occurrence);
  Guarded([&] {
    if (route == NULL_var) {
      DeleteInsulationConnections(occurrence);
      return;
    }
    // The branch ports this route's two ends hold on main routes.
    const KOVIPLMNavOccurrence_var routeOccurrence = Query<KOVIPLMNavOccurrence>(route);
    int count = 0;
    if (routeOccurrence == NULL_var || FAILED(route->GetNumberOfPoints(count)) || count < 1)
      return;
    for (const int index : {1, count}) {
      KOVL3dRouteNodeData* raw = nullptr;
      route->ListAssociatedNodes(index, routeOccurrence, raw);
      const KOVSmartPtr<KOVL3dRouteNodeData> node = Adopt(raw);
      if (node == NULL_var)
        continue;
      KOVIPrdObject_var sourceProduct;
      node->GetRelatedSourceProduct(sourceProduct);
      if (Query<KOVIL3dRoute>(sourceProduct) == NULL_var)
        continue;
      KOVBaseUnknown_var sourcePort;
      node->GetRelatedSourcePort(sourcePort);
      if (sourcePort != NULL_var)
        DeleteBranchPort(route, sourceProduct, sourcePort, index);
    }
  });

  const KOVSmartPtr<KOVL3dPortDataPart> descriptor =
      Adopt(new (std::nothrow) KOVL3dPortDataPart(occurrence));
  if (descriptor != NULL_var) {
    KOVL3dUpdateManager manager;
    manager.UpdateForDelete(descriptor, nullptr, nullptr, mergeRoutes);
  }

  Guarded([&] {
    const KOVBaseUnknown_var object = KOVL3d::QueryBase(occurrence);
    if (object != NULL_var)
      LeaveSpoolOrGroup(object);
  });
  return S_OK;
}

long KOVL3dUpdatePartServices::DeleteBranchPort(KOVIL3dRoute* branchRoute,
                                                KOVIPrdObject_var mainRouteProduct,
                                                KOVBaseUnknown_var sourcePort, int pointIndex) {
  if (!branchRoute || mainRouteProduct == NULL_var || sourcePort == NULL_var)
    return E_INVALIDARG;
  if (Query<KOVIPLMNavOccurrence>(mainRouteProduct) == NULL_var)
    return E_FAIL;
  if (mainRouteProduct->IsReference() == 1)
    return E_INVALIDARG;
  KOVBaseUnknown_var carrier;
  const long carrierRead = mainRouteProduct->GetReferenceProduct(Into(carrier));
  if (FAILED(carrierRead) || carrier == NULL_var)
    return E_FAIL;
  const KOVITevBranchPortsMgr_var branchPorts = Query<KOVITevBranchPortsMgr>(carrier);
  if (branchPorts == NULL_var)
    return E_FAIL;
  const KOVISpecObject_var point = KOVL3d::PointAt(branchRoute, pointIndex);
  if (point == NULL_var)
    return E_FAIL;
  // The PLM port is found before the point's links are cut, so that a port that cannot be
  // found leaves the branch point as it was.
  const KOVILinkableObject_var linkable = Query<KOVILinkableObject>(sourcePort);
  if (linkable == NULL_var)
    return E_FAIL;
  KOVBaseUnknown_var plmPort;
  const long portRead = KOVTevPortServices::GetPortByGeometry(linkable, Into(plmPort));
  if (FAILED(portRead) || plmPort == NULL_var)
    return E_FAIL;
  const KOVITevPort_var port = Query<KOVITevPort>(plmPort);
  if (port == NULL_var)
    return E_FAIL;
  if (FAILED(KOVL3dPortServices::BreakLink(KOVL3d::QueryBase(point))))
    return E_FAIL;
  return FAILED(branchPorts->RemoveBranchPort(port)) ? E_FAIL : S_OK;
}

long KOVL3dUpdatePartServices::PrepareMultiInstanceRemoval(KOVListValKOVBaseUnknown_var& selection,
                                                           unsigned char mergeRoutes,
                                                           unsigned char physicalOption) {
  if (selection.Size() == 0)
    return E_INVALIDARG;
  // The delete update refuses a selection of one object: refused here before anything is
  // deleted.
  if (selection.Size() < 2)
    return E_FAIL;

  // A platform error raised in a step ends the service there with E_FAIL.
  return Guarded([&]() -> long {
    for (const KOVBaseUnknown_var& entry : selection) {
      const KOVIPLMNavOccurrence_var occurrence = Query<KOVIPLMNavOccurrence>(entry);
      if (occurrence == NULL_var)
        return E_FAIL;
      if (FAILED(DeleteInsulationConnectionsOrFail(occurrence)))
        return E_FAIL;
    }

    // Every object the caller is about to delete leaves its spool, also one the update leaves
    // out of the order it works in.
    const KOVListValKOVBaseUnknown_var toDelete = selection;
    KOVL3dUpdateManager manager;
    if (manager.UpdateMultiplePartsForDelete(selection, mergeRoutes, physicalOption) < 0)
      return E_FAIL;

    for (const KOVBaseUnknown_var& entry : toDelete) {
      const KOVIPLMNavOccurrence_var occurrence = Query<KOVIPLMNavOccurrence>(entry);
      const KOVBaseUnknown_var object = KOVL3d::QueryBase(occurrence);
      if (occurrence == NULL_var || object == NULL_var)
        return E_FAIL;
      LeaveSpoolOrGroup(object);
    }
    return S_OK;
  });
}
