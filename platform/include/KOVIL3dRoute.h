#pragma once
// A route (pipe, duct or tray run) as every layout module reaches it: its points (from 1),
// the ports imported onto it, its nodes and what hangs there, picks on it, bends, supports and
// parallel routes. Segment i joins points i and i + 1. The context argument of an operation is
// the route object in its context: it answers KOVIPLMNavOccurrence, KOVIL3dRoute and, for an
// insulated route, KOVIL3dInsulatedRoute.
#include "KOVBaseUnknown.h"
#include "KOVIL3dPort.h"
#include "KOVIPLMNavOccurrence.h"
#include "KOVIPrdObject.h"
#include "KOVISpecObject.h"
#include "KOVListPtrKOVBaseUnknown.h"
#include "KOVListPtrKOVMathPoint.h"
#include "KOVListValKOVBaseUnknown_var.h"
#include "KOVListValKOVISpecObject_var.h"
#include "KOVListValKOVUnicodeString.h"
#include "KOVMathDirection.h"
#include "KOVMathPoint.h"
#include "KOVMathVector.h"
#include "KOVRawCollPV.h"
#include "KOVRawColldouble.h"
#include "KOVRawCollint.h"
#include "KOVUnicodeString.h"

class KOVL3dPartPositionData;
class KOVL3dRouteNodeData;
class KOVIVrqParm;
class KOVL3gParallelPointData;
class KOVIL3gParallelPoint;
using KOVIL3gParallelPoint_var = KOVSmartPtr<KOVIL3gParallelPoint>;

class KOVIL3dRoute;
using KOVIL3dRoute_var = KOVSmartPtr<KOVIL3dRoute>;

KOV_DECLARE_IID(KOVIL3dRoute);

class KOV_PLATFORM_API KOVIL3dRoute : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVIL3dRoute, KOVBaseUnknown)

 public:
  // ---- Port import and connections

  // Turns what the request places on the route into route points and gives their indices.
  virtual long ImportPorts(KOVL3dPartPositionData* request, KOVRawCollint& newPointIndices,
                           KOVIVrqParm* firstLength, const int& positionMode, const int& visibility,
                           const int& keepStraightMode, KOVBaseUnknown* object,
                           unsigned char pointFlag, const int& reverse,
                           KOVIVrqParm* secondLength) = 0;
  // Disconnects what is attached at the node and removes the point behind it.
  virtual long RemoveConnection(const int& nodeIndex, KOVBaseUnknown* context) = 0;

  // ---- Points

  // Inserts the point so that it becomes point index; kind tells the point's role.
  virtual long AddPoint(const KOVISpecObject* point, int index, KOVBaseUnknown* context, int kind,
                        const KOVListPtrKOVBaseUnknown* related, unsigned char flag) = 0;
  // Inserts the points at the index; placement tells before (0) or after it.
  virtual long AddPoints(const KOVListValKOVISpecObject_var& points, int index,
                         const int& placement, KOVBaseUnknown* context, int kind,
                         const KOVListPtrKOVBaseUnknown* related, unsigned char flag) = 0;
  // The point at the index (one reference).
  virtual long GetPoint(const int& index, KOVISpecObject*& point) = 0;
  virtual long RemovePoint(const int& index, KOVBaseUnknown* context, int kind,
                           unsigned char keepLinks, int* newIndex, KOVRawCollint* removedIndices,
                           unsigned char flag) = 0;
  virtual long RemovePoints(const KOVRawCollint& indices, KOVBaseUnknown* context,
                            unsigned char flag) = 0;
  // Removes the points and hands back the features to delete afterwards.
  virtual long RemovePointsOptimized(const KOVRawCollint& indices,
                                     KOVListValKOVISpecObject_var& removedPoints,
                                     KOVListValKOVISpecObject_var& removedSupports,
                                     KOVBaseUnknown* context, unsigned char flag) = 0;
  // Deletes the features that RemovePointsOptimized handed back.
  virtual long DeleteRemovedPointsOptimized(const KOVIPLMNavOccurrence_var& routeOccurrence,
                                            KOVListValKOVISpecObject_var& removedPoints,
                                            KOVListValKOVISpecObject_var& removedSupports) = 0;
  virtual long ReplacePoint(const KOVISpecObject* newPoint, int index, KOVBaseUnknown* context,
                            unsigned char flag, unsigned char keepLinks) = 0;
  virtual long GetNumberOfPoints(int& count) = 0;
  virtual long GetAllPoints(KOVListValKOVISpecObject_var& points) = 0;
  // The points a fabricated route is made from (no computed points).
  virtual long GetOnlyManufacturingPoints(KOVListValKOVISpecObject_var& points) = 0;
  // The geometric route feature behind the route.
  virtual long GetGeomRoute(KOVISpecObject_var& geometricRoute) = 0;
  virtual long GetDefaultRadius(double& radius) = 0;
  virtual long GetPointRadius(const int& index, double& radius) = 0;

  // ---- Picks on the route

  // The extremity nearest to the pick, as a port descriptor the caller releases.
  virtual long GetClosestExtremity(KOVBaseUnknown* context, const KOVMathPoint& pick,
                                   void*& portData) = 0;
  // The extremity point nearest to the pick (one reference) and which end it is.
  virtual long GetClosestExtremity(KOVBaseUnknown* context, const KOVMathPoint& pick,
                                   KOVBaseUnknown*& point, int& whichEnd) = 0;
  virtual long GetClosestNode(KOVBaseUnknown* context, const KOVMathPoint& pick,
                              void*& portData) = 0;
  // The picked segment and, when asked, the nearer of its two points.
  virtual long GetSelectedSegment(KOVBaseUnknown* context, const KOVMathPoint& pick, int& segment,
                                  int* nearestNode) = 0;
  virtual long GetSegmentExtremity(KOVBaseUnknown* context, const KOVMathPoint& pick,
                                   void*& portData, KOVMathPoint& start, KOVMathPoint& end) = 0;
  virtual long GetSegmentExtremity(KOVBaseUnknown* context, int& segment, KOVMathPoint& start,
                                   KOVMathPoint& end) = 0;
  // The picked segment's straight part; with force, sharp corners take half the section too.
  virtual long GetSegmentExtremity(KOVBaseUnknown* context, const KOVMathPoint& pick, int& segment,
                                   KOVMathPoint& start, KOVMathPoint& end, unsigned char force) = 0;

  // ---- Update, nodes and links

  // Updates the route's geometry and, for an insulated route, its insulation.
  virtual long Update(KOVBaseUnknown* object) = 0;
  // What is attached at the node (a record with one reference the caller releases).
  virtual long ListAssociatedNodes(const int& nodeIndex,
                                   const KOVIPLMNavOccurrence_var& routeOccurrence,
                                   KOVL3dRouteNodeData*& nodeData) = 0;
  virtual long UpdatePortLinks(const KOVIL3dRoute_var& referenceRoute,
                               const KOVIPLMNavOccurrence_var& routeOccurrence,
                               const int& firstIndex, const int& lastIndex,
                               KOVBaseUnknown* context) = 0;
  virtual long ManageMergePortLinks(const KOVIPLMNavOccurrence_var& mergedRouteOccurrence,
                                    const KOVRawCollint& oldIndices,
                                    const KOVRawCollint& newIndices, KOVBaseUnknown* context,
                                    unsigned char keepLengthOrder) = 0;
  virtual long GetAlignmentDirection(KOVBaseUnknown* context, const int& index,
                                     KOVMathDirection& direction) = 0;
  virtual long GetRouteOrientation(KOVBaseUnknown* context, int& mode,
                                   KOVMathVector& orientation) = 0;
  // 1 when the route is flexible; its curve then goes into the variable, which callers pass
  // empty since it is not cleared.
  virtual unsigned char IsFlexibleRoute(KOVISpecObject_var& flexibleCurve) = 0;
  virtual long IsConnected(int nodeIndex, KOVBaseUnknown_var& connected, int& connectedIndex,
                           int mode, KOVBaseUnknown* context, unsigned char* throughConnection) = 0;
  virtual long IsCompatible(KOVBaseUnknown* object, unsigned char& compatible,
                            KOVListValKOVUnicodeString* attributeNames,
                            KOVListPtrKOVBaseUnknown* routeInsulations,
                            KOVListPtrKOVBaseUnknown* objectInsulations,
                            KOVRawCollint* unmatchedRouteInsulations,
                            KOVRawCollint* unmatchedObjectInsulations) = 0;
  virtual long GetNodeBendAngles(KOVRawColldouble& angles) = 0;
  virtual long GetSegmentStraightLengths(KOVRawColldouble& lengths) = 0;
  virtual long MigrateBranchPortsAndConnectionsToNewRoute(KOVIPrdObject* newRoute,
                                                          KOVIPrdObject* oldRoute, int start,
                                                          int end, unsigned char flag) = 0;
  virtual long GetSupportFromRouteNode(const KOVIL3dRoute_var& route, const int& nodeIndex,
                                       KOVIPrdObject_var& support, unsigned char& indirect,
                                       int& supportElementPosition, KOVISpecObject* point,
                                       KOVBaseUnknown_var context) = 0;
  virtual long ListAssociatedNodesForSupport(const int& nodeIndex,
                                             const KOVIPLMNavOccurrence_var& routeOccurrence,
                                             KOVL3dRouteNodeData*& nodeData,
                                             unsigned char& found) = 0;
  virtual long ListAssociatedNodesFromOffestPoint(const int& nodeIndex,
                                                  const KOVIPLMNavOccurrence_var& routeOccurrence,
                                                  KOVL3dRouteNodeData*& nodeData) = 0;
  virtual long GetPartsOnRoute(const unsigned char& flag1, const unsigned char& flag2,
                               const unsigned char& flag3, KOVListPtrKOVBaseUnknown*& parts,
                               KOVRawCollint* indices1, KOVRawCollint* indices2,
                               KOVListPtrKOVBaseUnknown* extra, KOVBaseUnknown_var context) = 0;
  virtual long ReplaceComputedPtByRealPt(const int& index) = 0;
  // Updates the guide curve; the flag (when given) reports a platform error.
  virtual long UpdateGuideCurve(unsigned char* errorFlag) = 0;

  // ---- Parallel routes and removed points

  virtual long CreateParallelRoutePtsWithLink(KOVIL3dRoute* masterRoute,
                                              KOVL3gParallelPointData* pointData,
                                              KOVISpecObject* previousSlavePoint,
                                              KOVListPtrKOVMathPoint& coordinates,
                                              KOVListValKOVBaseUnknown_var& masterPoints,
                                              KOVListValKOVBaseUnknown_var& nextMasterReferences,
                                              KOVListValKOVBaseUnknown_var& createdPoints) = 0;
  virtual long CreateParallelRoutePtsWithLink(KOVIL3dRoute* masterRoute,
                                              KOVL3gParallelPointData* pointData,
                                              KOVISpecObject* previousSlavePoint,
                                              KOVListValKOVBaseUnknown_var& oldPoints,
                                              KOVListValKOVBaseUnknown_var& masterPoints,
                                              KOVListValKOVBaseUnknown_var& nextMasterReferences,
                                              KOVListValKOVBaseUnknown_var& createdPoints) = 0;
  virtual long DeleteRemovedPoints(KOVListValKOVISpecObject_var& removedPoints) = 0;

  // ---- Attributes of new routes and slave routes

  // Gives a route just made from the objects (a split or a creation) the attributes it takes
  // from them. options: a bit set of the concrete class's own; 0, which the route services
  // pass, asks for the class's usual set.
  virtual long SetAttributeOnNewRoute(KOVBaseUnknown* route,
                                      const KOVListValKOVBaseUnknown_var& objects, int options) = 0;
  virtual long SetAttributeOnRoute(KOVBaseUnknown* route,
                                   const KOVListValKOVBaseUnknown_var& objects) = 0;
  // Gives the route the attributes that the knowledge parameters describe. The third argument
  // is the concrete class's own; the route services pass null.
  virtual long SetAttributesFromParameters(KOVBaseUnknown* route,
                                           const KOVListValKOVBaseUnknown_var& parameters,
                                           KOVBaseUnknown* options) = 0;
  virtual long ModifySlaveRoutes(KOVRawCollint& oldIndices, KOVRawCollint& newIndices,
                                 KOVListValKOVBaseUnknown_var& slaveRoutes,
                                 KOVRawCollPV& slavePoints, KOVRawCollPV& masterPoints,
                                 KOVRawCollPV& offsets, KOVRawCollPV& modes) = 0;
  virtual long SlaveRouteDetails(KOVListValKOVBaseUnknown_var& slaveRoutes,
                                 KOVRawCollPV& slavePoints, KOVRawCollPV& masterPoints,
                                 KOVRawCollPV& offsets, KOVRawCollPV& modes) = 0;
  virtual long ReplacePointOnRouteWithParallelPoint(KOVIL3gParallelPoint_var& oldPoint,
                                                    KOVIL3gParallelPoint_var& previousPoint,
                                                    const int& index,
                                                    KOVIL3gParallelPoint_var& newPoint,
                                                    unsigned char flag) = 0;
  virtual long RemoveUselessPointsAndManageLinksOnStraightSegment() = 0;

  // ---- Bends, directional and computed points, flexible curves

  virtual long GetNonManufacturableBendPointIndex(KOVRawCollint& indices) = 0;
  virtual long GetDirectionalPointsAssociatedWithExtRef(KOVISpecObject_var point,
                                                        KOVListValKOVISpecObject_var& points,
                                                        KOVRawCollint& indices) = 0;
  virtual long Create3DPointForComputedPoint(KOVRawCollint& indices, KOVBaseUnknown* context) = 0;
  // How the computed point at the index is guided.
  virtual long RetrieveComputedGuidance(const int& index, KOVUnicodeString& guidance) = 0;
  virtual long UpdateLocalSlackOnFlexCurve(KOVISpecObject_var sourcePoint,
                                           KOVISpecObject_var destinationPoint) = 0;
  virtual long ManageTangencyOnPoint(const KOVISpecObject_var& flexibleCurve,
                                     const KOVIL3dPort_var& port,
                                     const KOVIPLMNavOccurrence_var& partOccurrence,
                                     const KOVIPLMNavOccurrence_var& routeOccurrence,
                                     const int& index) = 0;
  virtual long RemoveIsolatedExtRefNodeIfEmpty() = 0;
};
KOV_DECLARE_VAR(KOVIL3dRoute);
