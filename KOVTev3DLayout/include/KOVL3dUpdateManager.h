#pragma once
// The worker of one update request on the route network (placing a part, connecting,
// disconnecting, giving a gap, deleting): made for the request, given one entry call and
// destroyed. It owns its copy of the placement request and keeps the space record of the
// placement's space check.
#include "KOVBaseUnknown.h"
#include "KOVIL3dRoute.h"
#include "KOVISpecObject.h"
#include "KOVL3dModelerExport.h"
#include "KOVL3dPartPositionData.h"
#include "KOVL3dRouteEnoughSpaceForPart.h"
#include "KOVListPtrKOVBaseUnknown.h"
#include "KOVListValKOVBaseUnknown_var.h"
#include "KOVListValKOVMathPoint.h"
#include "KOVRawCollint.h"

class ExportedByKOVL3dModeler KOVL3dUpdateManager : public KOVBaseUnknown {
 public:
  KOVL3dUpdateManager();
  ~KOVL3dUpdateManager() override;
  // A copy would release the owned request twice.
  KOVL3dUpdateManager(const KOVL3dUpdateManager&) = delete;
  KOVL3dUpdateManager& operator=(const KOVL3dUpdateManager&) = delete;

  // Looks the raceway gap of the request up and writes it into the request itself (metres).
  // E_INVALIDARG for no request; E_FAIL when the place-on port, its context or the assigned
  // port is missing; S_FALSE, request unchanged, when no side qualifies or the lookup fails.
  long UpdatePositionDataForGap(KOVL3dPartPositionData* request);

  // Branch references (BranchReferences.cpp). The branch routes whose points on curve rest
  // on the point of the main route: found 1 and, in parallel, each point on curve of such a
  // branch and the branch beside it (once per point on curve), with their global positions
  // when a list is given. E_INVALIDARG, outputs untouched, for a null route or point; E_FAIL
  // when a branch or its reference cannot be read (what was found before stays).
  long CheckIfPtIsReferredByBranch(KOVBaseUnknown* mainRoute, KOVISpecObject* point,
                                   unsigned char& found,
                                   KOVListValKOVBaseUnknown_var& referencingPoints,
                                   KOVListValKOVBaseUnknown_var& branchRoutes,
                                   KOVListValKOVMathPoint* positions);
  // The same for the main route's own points on curve at its branch ports (rigid branches).
  long CheckIfPtIsReferredByRigidBranch(KOVBaseUnknown* mainRoute, KOVISpecObject* point,
                                        unsigned char& found,
                                        KOVListValKOVBaseUnknown_var& referencingPoints,
                                        KOVListValKOVBaseUnknown_var& branchRoutes,
                                        KOVListValKOVMathPoint* positions);

 private:
  long CheckIfPtIsReferredByRigidBranchOrGridPart(KOVBaseUnknown* mainRoute, KOVISpecObject* point,
                                                  unsigned char& found,
                                                  KOVListValKOVBaseUnknown_var& referencingPoints,
                                                  KOVListValKOVBaseUnknown_var& attachedObjects);
  long GetPointingElementsFromFeature(KOVIL3dRoute* mainRoute, KOVBaseUnknown* connectedObject,
                                      KOVISpecObject* point, KOVListPtrKOVBaseUnknown& products,
                                      KOVListPtrKOVBaseUnknown& pointsOnCurve,
                                      KOVRawCollint& directions);
  long IsBranchExtremityAtNode(KOVIL3dRoute* mainRoute, int const& index,
                               KOVListPtrKOVBaseUnknown& products,
                               KOVListPtrKOVBaseUnknown& pointsOnCurve, KOVRawCollint& directions);
  long GetBranchWithExtrPointingToNodeBeingRemoved(KOVIL3dRoute* mainRoute, int const& index,
                                                   unsigned char& found,
                                                   KOVListPtrKOVBaseUnknown& products,
                                                   KOVListPtrKOVBaseUnknown& pointsOnCurve,
                                                   KOVRawCollint& directions);
  long GetInsulationWithExtrPointingToNodeBeingRemoved(KOVIL3dRoute* mainRoute, int index,
                                                       unsigned char& found,
                                                       KOVListPtrKOVBaseUnknown& first,
                                                       KOVListPtrKOVBaseUnknown& second,
                                                       KOVRawCollint& third);
  long ManageForBranchCases(KOVIL3dRoute* mainRoute, KOVL3dPartPositionData* request);
  long ManageFlexAndRigidBranchCaseForPlaceOnPort(KOVISpecObject* point,
                                                  KOVListValKOVBaseUnknown_var referencingPoints,
                                                  KOVListValKOVBaseUnknown_var branchRoutes,
                                                  KOVIL3dRoute* mainRoute,
                                                  unsigned char onMainRoute);
  // For the tests of the private steps.
  friend struct KOVL3dUpdateManagerBranchProbe;

  // Forgets the owned request without releasing it.
  void InitializePtrs();

  KOVL3dPartPositionData* _PositionData;
  // Read and written by the placement entries.
  [[maybe_unused]] int _SpaceStatus;
  [[maybe_unused]] unsigned char _AdjustOption;
  KOVL3dRouteEnoughSpaceForPart _SpaceData;
  [[maybe_unused]] unsigned char _SkipSpaceCheck;
  [[maybe_unused]] unsigned char _MarkExtremities;
};
