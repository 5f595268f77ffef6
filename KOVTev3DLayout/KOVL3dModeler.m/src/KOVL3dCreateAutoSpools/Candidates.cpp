// The candidate test: which objects a spool may take.
#include "KOVITevInsulation.h"
#include "KOVITevLogicalLine.h"
#include "KOVITevObject.h"
#include "KOVITevPhysical.h"
#include "KOVIUbrItm2DFacet.h"
#include "KOVIUbrItmManager.h"
#include "KOVIUbrItmPreference.h"
#include "KOVL3dCreateAutoSpools.h"
#include "KOVL3dIdioms.h"
#include "KOVL3dSpoolWithRuleServices.h"
#include "KOVTevTechVariable.h"

using KOVL3d::Into;
using KOVL3d::Query;

// Passes the object through a row of exclusions. S_OK with valid 0 means the object was tested and
// turned down; an error code means it could not be tested, and the child search gives up on that.
long KOVL3dCreateAutoSpools::IsValidObjToAddInSpool(KOVBaseUnknown_var& object,
                                                    unsigned char& valid) {
  valid = 0;
  int update = 0;
  KOVTevTechVariable::GetVariableStatus("LA_QMR_AutoSpoolUpdate", update);
  if (object == NULL_var)
    return E_INVALIDARG;
  const KOVITevObject_var tev = Query<KOVITevObject>(object);
  if (tev == NULL_var)
    return E_FAIL;
  KOVUnicodeString application;
  if (FAILED(tev->GetApplicationName(application)) || application.GetLengthInChar() == 0)
    return S_OK;
  if (Query<KOVITevInsulation>(object) != NULL_var)
    return S_OK;
  unsigned char isSupport = 0, isEquipment = 0;
  if (FAILED(KOVL3dSpoolWithRuleServices::IsObjSuppOrEquip(object, isSupport, isEquipment)))
    return E_FAIL;
  if (isSupport || isEquipment)
    return S_OK;
  // With the update on, the members of existing spools have to pass, because the child search
  // collects them again as candidates. Otherwise an object that already has an owner is turned
  // down.
  if (update != 1) {
    if (const KOVITevPhysical_var physical = Query<KOVITevPhysical>(object); physical != NULL_var) {
      KOVBaseUnknown_var owner;
      const long rc = physical->GetOwner(Into(owner), nullptr);
      if (SUCCEEDED(rc) && owner != NULL_var)
        return S_OK;  // already in a spool or group
    }
  }
  KOVIUbrItmPreference* preference = KOVIUbrItmPreference::GetInterface();
  if (!preference)
    return E_UNEXPECTED;
  // Without item management there is no item to look at, so an object that got through the
  // exclusions is accepted at once.
  if (!preference->IsItemManagementActive()) {
    valid = 1;
    return S_OK;
  }
  KOVIPLMNavOccurrence_var occurrence = Query<KOVIPLMNavOccurrence>(object);
  if (occurrence == NULL_var)
    return E_FAIL;
  IfValidObjToAddInSpool_ItemCheck(occurrence, valid);
  return S_OK;
}

// Looks from the occurrence to its item, the item's one facet and the objects that facet contains.
// valid starts at 1 and only the last test sets it back to 0, so an absent item manager leaves the
// object accepted.
long KOVL3dCreateAutoSpools::IfValidObjToAddInSpool_ItemCheck(KOVIPLMNavOccurrence_var& occurrence,
                                                              unsigned char& valid) {
  if (occurrence == NULL_var)
    return E_INVALIDARG;
  valid = 1;
  KOVIUbrItmManager_var manager;
  GetKOVIUbrItmManager(Into(manager));
  if (manager == NULL_var)
    return S_OK;
  KOVBaseUnknown_var item, facetList;
  long rc = manager->GetItem(occurrence, Into(item));
  if (FAILED(rc) || item == NULL_var)
    return E_FAIL;
  manager->GetFacets(item, Into(facetList));
  const KOVIUbrItmFacets_var facets = Query<KOVIUbrItmFacets>(facetList);
  if (facets == NULL_var)
    return E_FAIL;
  KOVListValKOVBaseUnknown_var listed;
  facets->ListFacets(listed);
  // The contents are read from listed[1] alone, so both an empty list and several facets end the
  // check.
  if (listed.Size() != 1)
    return E_FAIL;
  const KOVIUbrItm2DFacet_var facet = Query<KOVIUbrItm2DFacet>(listed[1]);
  if (facet == NULL_var)
    return E_FAIL;
  KOVBaseUnknown_var shown;
  facet->GetContents(Into(shown));
  const KOVIUbrItmContents_var contents = Query<KOVIUbrItmContents>(shown);
  if (contents == NULL_var)
    return E_FAIL;
  KOVListValKOVBaseUnknown_var objects;
  contents->ListObjects(objects);
  // The last listed object decides: with three objects, objects[3] must be a logical line or the
  // occurrence is turned down. An empty list keeps valid at 1, and the size test also keeps index
  // 0 from being read.
  if (objects.Size() > 0 && Query<KOVITevLogicalLine>(objects[objects.Size()]) == NULL_var)
    valid = 0;
  return S_OK;
}
