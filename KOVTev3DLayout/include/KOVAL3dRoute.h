#pragma once
// The route adapter: the implementation of KOVIL3dRoute that concrete route classes of other
// modules derive from, through its rigid or flexible variant. It answers each operation with
// behaviour shared by all routes or with a default answer, and keeps no state: a route lives
// in its model features, reached through the geometric route the concrete class gives.
#include <functional>

#include "KOVIL3dGeometryFactory.h"
#include "KOVIL3dRoute.h"
#include "KOVIL3gGeomRoute.h"
#include "KOVIVrqParm.h"
#include "KOVL3dModelerExport.h"
#include "KOVL3gGeomPortTypeEnum.h"
#include "KOVMathPlane.h"

class ExportedByKOVL3dModeler KOVAL3dRoute : public KOVImplements<KOVIL3dRoute> {
 public:
  KOVAL3dRoute();

  long ImportPorts(KOVL3dPartPositionData* request, KOVRawCollint& newPointIndices,
                   KOVIVrqParm* firstLength, const int& positionMode, const int& visibility,
                   const int& keepStraightMode, KOVBaseUnknown* object, unsigned char pointFlag,
                   const int& reverse, KOVIVrqParm* secondLength) override;
  long RemoveConnection(const int& nodeIndex, KOVBaseUnknown* context) override;

  long AddPoint(const KOVISpecObject* point, int index, KOVBaseUnknown* context, int kind,
                const KOVListPtrKOVBaseUnknown* related, unsigned char flag) override;
  long AddPoints(const KOVListValKOVISpecObject_var& points, int index, const int& placement,
                 KOVBaseUnknown* context, int kind, const KOVListPtrKOVBaseUnknown* related,
                 unsigned char flag) override;
  long GetPoint(const int& index, KOVISpecObject*& point) override;
  long RemovePoint(const int& index, KOVBaseUnknown* context, int kind, unsigned char keepLinks,
                   int* newIndex, KOVRawCollint* removedIndices, unsigned char flag) override;
  long RemovePoints(const KOVRawCollint& indices, KOVBaseUnknown* context,
                    unsigned char flag) override;
  long RemovePointsOptimized(const KOVRawCollint& indices,
                             KOVListValKOVISpecObject_var& removedPoints,
                             KOVListValKOVISpecObject_var& removedSupports, KOVBaseUnknown* context,
                             unsigned char flag) override;
  long DeleteRemovedPointsOptimized(const KOVIPLMNavOccurrence_var& routeOccurrence,
                                    KOVListValKOVISpecObject_var& removedPoints,
                                    KOVListValKOVISpecObject_var& removedSupports) override;
  long ReplacePoint(const KOVISpecObject* newPoint, int index, KOVBaseUnknown* context,
                    unsigned char flag, unsigned char keepLinks) override;
  long GetNumberOfPoints(int& count) override;
  long GetAllPoints(KOVListValKOVISpecObject_var& points) override;
  long GetOnlyManufacturingPoints(KOVListValKOVISpecObject_var& points) override;
  long GetGeomRoute(KOVISpecObject_var& geometricRoute) override;
  long GetDefaultRadius(double& radius) override;
  long GetPointRadius(const int& index, double& radius) override;

  long GetClosestExtremity(KOVBaseUnknown* context, const KOVMathPoint& pick,
                           void*& portData) override;
  long GetClosestExtremity(KOVBaseUnknown* context, const KOVMathPoint& pick,
                           KOVBaseUnknown*& point, int& whichEnd) override;
  long GetClosestNode(KOVBaseUnknown* context, const KOVMathPoint& pick, void*& portData) override;
  long GetSelectedSegment(KOVBaseUnknown* context, const KOVMathPoint& pick, int& segment,
                          int* nearestNode) override;
  long GetSegmentExtremity(KOVBaseUnknown* context, const KOVMathPoint& pick, void*& portData,
                           KOVMathPoint& start, KOVMathPoint& end) override;
  long GetSegmentExtremity(KOVBaseUnknown* context, int& segment, KOVMathPoint& start,
                           KOVMathPoint& end) override;
  long GetSegmentExtremity(KOVBaseUnknown* context, const KOVMathPoint& pick, int& segment,
                           KOVMathPoint& start, KOVMathPoint& end, unsigned char force) override;

  // Updates the geometric route with its parents, then the insulation of an insulated route.
  // A platform error becomes the internal error "L3dUpdateError" naming the route.
  long Update(KOVBaseUnknown* object) override;
  long ListAssociatedNodes(const int& nodeIndex, const KOVIPLMNavOccurrence_var& routeOccurrence,
                           KOVL3dRouteNodeData*& nodeData) override;
  long UpdatePortLinks(const KOVIL3dRoute_var& referenceRoute,
                       const KOVIPLMNavOccurrence_var& routeOccurrence, const int& firstIndex,
                       const int& lastIndex, KOVBaseUnknown* context) override;
  long ManageMergePortLinks(const KOVIPLMNavOccurrence_var& mergedRouteOccurrence,
                            const KOVRawCollint& oldIndices, const KOVRawCollint& newIndices,
                            KOVBaseUnknown* context, unsigned char keepLengthOrder) override;
  long GetAlignmentDirection(KOVBaseUnknown* context, const int& index,
                             KOVMathDirection& direction) override;
  long GetRouteOrientation(KOVBaseUnknown* context, int& mode, KOVMathVector& orientation) override;
  unsigned char IsFlexibleRoute(KOVISpecObject_var& flexibleCurve) override;
  long IsConnected(int nodeIndex, KOVBaseUnknown_var& connected, int& connectedIndex, int mode,
                   KOVBaseUnknown* context, unsigned char* throughConnection) override;
  long IsCompatible(KOVBaseUnknown* object, unsigned char& compatible,
                    KOVListValKOVUnicodeString* attributeNames,
                    KOVListPtrKOVBaseUnknown* routeInsulations,
                    KOVListPtrKOVBaseUnknown* objectInsulations,
                    KOVRawCollint* unmatchedRouteInsulations,
                    KOVRawCollint* unmatchedObjectInsulations) override;
  long GetNodeBendAngles(KOVRawColldouble& angles) override;
  long GetSegmentStraightLengths(KOVRawColldouble& lengths) override;
  long MigrateBranchPortsAndConnectionsToNewRoute(KOVIPrdObject* newRoute, KOVIPrdObject* oldRoute,
                                                  int start, int end, unsigned char flag) override;
  long ListAssociatedNodesForSupport(const int& nodeIndex,
                                     const KOVIPLMNavOccurrence_var& routeOccurrence,
                                     KOVL3dRouteNodeData*& nodeData, unsigned char& found) override;
  long ListAssociatedNodesFromOffestPoint(const int& nodeIndex,
                                          const KOVIPLMNavOccurrence_var& routeOccurrence,
                                          KOVL3dRouteNodeData*& nodeData) override;
  long GetPartsOnRoute(const unsigned char& flag1, const unsigned char& flag2,
                       const unsigned char& flag3, KOVListPtrKOVBaseUnknown*& parts,
                       KOVRawCollint* indices1, KOVRawCollint* indices2,
                       KOVListPtrKOVBaseUnknown* extra, KOVBaseUnknown_var context) override;
  long ReplaceComputedPtByRealPt(const int& index) override;
  // S_OK unless the route has no geometric route or guide curve; a platform error during the
  // update is reported through the flag only.
  long UpdateGuideCurve(unsigned char* errorFlag) override;

  long CreateParallelRoutePtsWithLink(KOVIL3dRoute* masterRoute, KOVL3gParallelPointData* pointData,
                                      KOVISpecObject* previousSlavePoint,
                                      KOVListPtrKOVMathPoint& coordinates,
                                      KOVListValKOVBaseUnknown_var& masterPoints,
                                      KOVListValKOVBaseUnknown_var& nextMasterReferences,
                                      KOVListValKOVBaseUnknown_var& createdPoints) override;
  long CreateParallelRoutePtsWithLink(KOVIL3dRoute* masterRoute, KOVL3gParallelPointData* pointData,
                                      KOVISpecObject* previousSlavePoint,
                                      KOVListValKOVBaseUnknown_var& oldPoints,
                                      KOVListValKOVBaseUnknown_var& masterPoints,
                                      KOVListValKOVBaseUnknown_var& nextMasterReferences,
                                      KOVListValKOVBaseUnknown_var& createdPoints) override;
  long DeleteRemovedPoints(KOVListValKOVISpecObject_var& removedPoints) override;

  // Left to the concrete class: what a new route takes from the objects it was made from.
  long SetAttributeOnNewRoute(KOVBaseUnknown* route, const KOVListValKOVBaseUnknown_var& objects,
                              int options) override = 0;
  long SetAttributeOnRoute(KOVBaseUnknown* route,
                           const KOVListValKOVBaseUnknown_var& objects) override;
  // Left to the concrete class: E_NOTIMPL.
  long SetAttributesFromParameters(KOVBaseUnknown* route,
                                   const KOVListValKOVBaseUnknown_var& parameters,
                                   KOVBaseUnknown* options) override;
  long ModifySlaveRoutes(KOVRawCollint& oldIndices, KOVRawCollint& newIndices,
                         KOVListValKOVBaseUnknown_var& slaveRoutes, KOVRawCollPV& slavePoints,
                         KOVRawCollPV& masterPoints, KOVRawCollPV& offsets,
                         KOVRawCollPV& modes) override;
  long SlaveRouteDetails(KOVListValKOVBaseUnknown_var& slaveRoutes, KOVRawCollPV& slavePoints,
                         KOVRawCollPV& masterPoints, KOVRawCollPV& offsets,
                         KOVRawCollPV& modes) override;
  long ReplacePointOnRouteWithParallelPoint(KOVIL3gParallelPoint_var& oldPoint,
                                            KOVIL3gParallelPoint_var& previousPoint,
                                            const int& index, KOVIL3gParallelPoint_var& newPoint,
                                            unsigned char flag) override;
  long RemoveUselessPointsAndManageLinksOnStraightSegment() override;

  long GetNonManufacturableBendPointIndex(KOVRawCollint& indices) override;
  long GetDirectionalPointsAssociatedWithExtRef(KOVISpecObject_var point,
                                                KOVListValKOVISpecObject_var& points,
                                                KOVRawCollint& indices) override;
  long Create3DPointForComputedPoint(KOVRawCollint& indices, KOVBaseUnknown* context) override;
  long RetrieveComputedGuidance(const int& index, KOVUnicodeString& guidance) override;
  long UpdateLocalSlackOnFlexCurve(KOVISpecObject_var sourcePoint,
                                   KOVISpecObject_var destinationPoint) override;
  long ManageTangencyOnPoint(const KOVISpecObject_var& flexibleCurve, const KOVIL3dPort_var& port,
                             const KOVIPLMNavOccurrence_var& partOccurrence,
                             const KOVIPLMNavOccurrence_var& routeOccurrence,
                             const int& index) override;
  long RemoveIsolatedExtRefNodeIfEmpty() override;

  // One port import under way, shared by its stages, and what undoes a failed one (private to
  // the port import's sources).
  struct PortImportRun;
  struct PortImportUndo;
  // The copies a route part's "External References" set holds, kept over many imports.
  struct KnownCopies;

 protected:
  ~KOVAL3dRoute() override;

  // The geometric route the concrete class gives, as the geometric route interface; null when
  // it gives none or it does not answer.
  KOVIL3gGeomRoute_var Geometry();

  // The variants' GetAllPoints: the list filled anew from a source of points read in one
  // guarded block. count opens the source and gives the number of points; pointAt gives the
  // point at an index (from 1). A point that cannot be had is left out; the result is that of
  // the last read.
  long CollectPoints(KOVListValKOVISpecObject_var& points, const std::function<long(int&)>& count,
                     const std::function<long(int, KOVISpecObject*&)>& pointAt);

  // After an import into a flexible route: every new point but the last (indices in route
  // order) gets the local slack -1.0, so that the curve runs straight between the new points.
  long ManageStraightDistForFlexibleRoute(const KOVRawCollint& newPointIndices);

 private:
  // ---- Port import (PortImport*.cpp)

  // Turns port A (and port B, the part's other port, when given) into route points at the
  // node: imported ports, their port points, offset and directional points, in one insertion
  // list; or puts the port onto the existing point at the node. newIndices gets the indices
  // inserted, ascending. E_FAIL when the ports cannot be had as route points, with the model
  // as it was; otherwise the result of the last model edit.
  long ImportPortToRoute(const KOVIL3dPort_var& portA, const KOVIPLMNavOccurrence_var& occurrenceA,
                         const KOVIL3dPort_var& portB, const KOVIPLMNavOccurrence_var& occurrenceB,
                         const KOVIPLMNavOccurrence_var& routeOccurrence,
                         const KOVBaseUnknown_var& target, const int& node,
                         KOVRawCollint& newIndices, const int& positionMode,
                         KOVIVrqParm* firstLength, const KOVIL3dRoute_var& referenceRoute,
                         const int& reverse, const int& visibility, const int& keepStraightMode,
                         KOVIVrqParm* secondLength, const unsigned char& bothSides,
                         unsigned char* otherOrder, unsigned char pointFlag, const double& offset,
                         KnownCopies* knownCopies = nullptr);
  long CreateNewPortPoint(KOVISpecObject* geometricRoute, KOVISpecObject* importedPort,
                          KOVISpecObject*& point, const double& offset);
  long IsMaintainStraightOptionChecked(const KOVIPLMNavOccurrence_var& routeOccurrence,
                                       unsigned char& keepStraight);
  long ReverseList(KOVListValKOVISpecObject_var& list);
  long ManageDirectionalLengthForHolePort(int& node,
                                          const KOVIPLMNavOccurrence_var& routeOccurrence,
                                          int reverse, const KOVListValKOVISpecObject_var& list);
  long FixDirectionalPointLinks(const KOVISpecObject_var& oldPort,
                                const KOVISpecObject_var& newStart,
                                const KOVISpecObject_var& newDirection, unsigned char update);
  long ManageOldPortLinksAfterDirPtManagement(KOVISpecObject_var& feature);
  long RemovePointsAssociatedToSupport(const int& node, KOVBaseUnknown* context, int& outNode);
  long GetAlignmentPlane(const int& index, KOVISpecObject*& plane);
  unsigned char IsInsertPartInBetween(const KOVMathPoint& first, const KOVMathPoint& second,
                                      const KOVRawCollint& indices);

  long MakePortPoint(KOVISpecObject* geometricRoute, KOVISpecObject* importedPort,
                     KOVISpecObject*& point, const double& offset, PortImportUndo* undo);
  long ImportPortFeature(PortImportRun& run, bool second);
  void ImportOffsetPoints(PortImportRun& run);
  void MakeDirectionalPoints(PortImportRun& run);
  void ListPortA(PortImportRun& run);
  void ListPortB(PortImportRun& run);
  void InsertList(PortImportRun& run);
  void ImportOntoNode(PortImportRun& run);
  void SetNewTangents(PortImportRun& run);
  void RepairAroundNode(PortImportRun& run);
  // For the tests of the stages.
  friend struct KOVAL3dRoutePortImportProbe;

  // ---- Port import entries (PortImportEntries.cpp)

  // Imports the extremity point of another route into the route at the node: it replaces the
  // point there (mode 1) or is added at the node's index (appended at the last node unless it
  // replaces). newIndices gets its index. E_INVALIDARG for a missing input or a node other
  // than -1 outside the route's points.
  long ImportRouteExtremityToRoute(const KOVBaseUnknown_var& extremityPoint,
                                   const KOVIPLMNavOccurrence_var& otherRouteOccurrence,
                                   const KOVBaseUnknown_var& routePart,
                                   const KOVIPLMNavOccurrence_var& routeOccurrence,
                                   const int& nodeIndex, KOVRawCollint& newIndices,
                                   const int& positionMode, const int& visibility,
                                   unsigned char pointFlag);
  // Caps each new directional point that reaches or passes the far point of its straight
  // stretch: 1.1 times the section size, or half the free straight distance when that is not
  // longer. E_FAIL when no successor point could be read.
  long AdjustDirPointLength(const KOVRawCollint& newIndices);
  // The two sides of the request's last assignment: each assigned port's context occurrence
  // and the object that stands for it (the port's geometry, or a route end's point), and the
  // first port's reversal flag (0 when there is none). E_INVALIDARG for no request, E_FAIL when
  // a port cannot be resolved (what was set before stays set).
  long GetPartData(KOVL3dPartPositionData* request, KOVIPLMNavOccurrence_var& firstOccurrence,
                   KOVBaseUnknown_var& firstObject, KOVIPLMNavOccurrence_var& secondOccurrence,
                   KOVBaseUnknown_var& secondObject, int& reversed);
  // Imports the port of a support placed at the node: the support's two route points, with a
  // directional point on each side that asks for one (the first length is that of the first
  // side), reversed as a whole for reverse 1. Mode 1 first takes the node's points out; the
  // indices inserted go to newIndices. Then the node's directional point is re-linked. E_FAIL
  // with nothing inserted when the support's points cannot be had; afterwards the result of
  // the insertion unless a later point update replaces it.
  long ImportSupportPortToRoute(int supportPortIndex,
                                const KOVIPLMNavOccurrence_var& supportOccurrence,
                                const KOVIPLMNavOccurrence_var& routeOccurrence,
                                const KOVBaseUnknown_var& routePart, const int& nodeIndex,
                                KOVRawCollint& newIndices, unsigned char& firstDirectional,
                                unsigned char& secondDirectional, const int& positionMode,
                                KOVIVrqParm* firstLength, KOVIVrqParm* secondLength,
                                const int& reverse, const int& visibility,
                                const int& keepStraightMode, unsigned char pointFlag);
  // After a support import: the node's directional point (the one of its record farther from
  // the node) re-linked when the inserted points lie between it and the node.
  void RelinkNodeDirectionalPoint(int node, const KOVIPLMNavOccurrence_var& routeOccurrence,
                                  const KOVRawCollint& newIndices, unsigned char pointFlag,
                                  long& result);
  // The part feature of the geometric route's container: where ports, extremities and
  // supports are imported. Null when a link of that chain is missing.
  KOVBaseUnknown_var RoutePart();
  // With the maintain-straight option on: the first coordinate point closer than the point
  // tolerance to the first new directional point is removed; the indices after it are moved
  // down so that each still names the point it reported. result gets the removal's result.
  long RemoveCoordinatePointAtNewDirection(KOVRawCollint& newIndices, long& result);
  // For the tests of the entries.
  friend struct KOVAL3dRoutePortEntryProbe;

  // ---- Port links (PortLinks.cpp)

  // Takes a merged node's point out of the route; its feature is deleted once nothing points
  // at it. The result of the removal.
  long RemoveMergedNodePoint(int index, KOVBaseUnknown* context);

  long GetSupportFromRouteNode(const KOVIL3dRoute_var& route, const int& nodeIndex,
                               KOVIPrdObject_var& support, unsigned char& indirect,
                               int& supportElementPosition, KOVISpecObject* point,
                               KOVBaseUnknown_var context) override;
  // Node attachments: the route's directional points whose direction rests on the feature,
  // appended in route order; E_FAIL when there is none.
  long GetAssociatedDirectionalPoints(const KOVISpecObject_var& feature,
                                      KOVListValKOVISpecObject_var& points, KOVRawCollint& indices);
  // Whether the directional point at the index starts from a point of the support (any
  // support when it is empty), with its length parameter and the lookup's indirect flag.
  long IsDirPtFromSupport(const KOVIL3dRoute_var& route, const int& index,
                          unsigned char& fromSupport, KOVIVrqParm_var& lengthParameter,
                          KOVIPrdObject_var& support, unsigned char& indirect,
                          KOVBaseUnknown_var context);
  long GetAssociatedDirectionalPointsForSupport(KOVAL3dRoute* route, KOVIPrdObject_var& support,
                                                KOVListValKOVISpecObject_var& points,
                                                KOVRawCollint& indices, KOVBaseUnknown_var context);

  // IsConnected's outputs, written only by the strategy that finds the end connected.
  struct ConnectedEnd {
    KOVBaseUnknown_var& object;
    int& index;
    unsigned char* throughConnection;
    void Write(KOVBaseUnknown* connected, int at, unsigned char through) {
      if (throughConnection)
        *throughConnection = through;
      object = connected;
      index = at;
    }
  };
  // IsConnected's strategies, in the order it tries them; each gives S_OK when it finds the
  // end connected. Built on another route's end or on a part's port (gives the end's own port
  // offset for the last strategy):
  long ConnectedByConstruction(const KOVISpecObject_var& end, KOVIPLMNavOccurrence* occurrence,
                               KOVBaseUnknown* context, double& endOffset, ConnectedEnd& found);
  // A branch point of the route (mode 0 only); nothing is written.
  long ConnectedAsBranchPoint(const KOVISpecObject_var& end, KOVBaseUnknown* context);
  // Another route's end reached through the route's connections at the end or at its
  // extremity port.
  long ConnectedThroughConnections(const KOVISpecObject_var& end, double endOffset,
                                   KOVIPLMNavOccurrence* occurrence, KOVBaseUnknown* context,
                                   ConnectedEnd& found);

  // Updates the point feature alone; E_FAIL for no point.
  long IsPointGood(const KOVISpecObject* point);

  // Picks: positions are in the frame of the context (the route occurrence).
  long GetPosition(KOVBaseUnknown* context, const KOVISpecObject* point, KOVMathPoint& position);
  // The segment whose ends make the flattest triangle with the pick, and its nearer end.
  long GetSelectedSegment_TriangleMethod(KOVBaseUnknown* context, const KOVMathPoint& pick,
                                         int& segment, int& node);
  // ready = 1 unless the route curve's ends are known and differ from the route's end points.
  long _CheckIfCurveReadyForProjection(KOVISpecObject_var curve, unsigned char& ready);
  // How much of each segment at the node the bend takes; with force, a sharp corner takes
  // half the section.
  void NodeToTangentLength(KOVBaseUnknown* context, const int& node, unsigned char& force,
                           double& length);
  double CalculateDriftFromCorner(KOVBaseUnknown* context, const int& node,
                                  const KOVMathPlane& bendPlane, double angle);
  // The straight part of the segment once the bends at both of its nodes have taken theirs.
  long StraightPart(KOVBaseUnknown* context, int segment, unsigned char force, KOVMathPoint& start,
                    KOVMathPoint& end);

  // ---- Removing a connection (RemoveConnection.cpp)

  // The node's point at the index is removed from the route when the route keeps its shape
  // without it, else replaced by a plain point at its place (made with the factory in the
  // part); branches anchored on it are re-anchored and slave routes following it re-linked.
  // The index list (the node's, ascending) is lowered past the index after a removal.
  long RemovePoint(int const& index, KOVBaseUnknown* context, unsigned char const& supportFlag,
                   KOVL3gGeomPortTypeEnum& portType, KOVIL3dGeometryFactory* factory,
                   KOVISpecObject_var partFeature, unsigned char const& selfAggregated,
                   KOVRawCollint& indexList);
  // changesShape 0 when the point at the index lies on the line of its neighbours (either
  // sense) or next to one of them; 1 at an extremity and on every doubt.
  long CheckifPointRemovalChangesShape(int const& index, unsigned char& changesShape);
  // 1 when the route's point at the index is one of its branch points.
  unsigned char IsABranchPoint(KOVIL3dRoute_var const& route, int const& index);
  // Makes real each computed point right before (else right after) a directional point of the
  // list, with the directional point's bend radius.
  long AddCordPtForComputedPt(KOVBaseUnknown* context, KOVRawCollint& directionalPoints);
  // The slave routes connected to this (master) route: the point that followed the old master
  // point is re-made on the new one, or released when there is none.
  long ReplaceorDeleteExtRefLinksPointedbyMasterPoint(KOVBaseUnknown* context,
                                                      KOVISpecObject* oldMasterPoint,
                                                      KOVISpecObject* newMasterPoint);
  // The route-to-route case of RemoveConnection: the end point connected to another route's
  // end is replaced by a plain point.
  long RemoveRouteToRouteConnection(const int& nodeIndex, KOVBaseUnknown* context,
                                    const KOVIPLMNavOccurrence_var& occurrence);
  // For the tests of the private steps.
  friend struct KOVAL3dRouteRemoveConnectionProbe;

  // Removed points: the copy of the point that the connected object imported into its
  // "External References" set from the route occurrence (S_FALSE without that set; S_OK
  // with the outputs untouched when there is no copy).
  long GetPointingElementsFromFeature(const KOVIPLMNavOccurrence_var& routeOccurrence,
                                      KOVBaseUnknown* connectedObject, KOVISpecObject* point,
                                      KOVBaseUnknown*& product, KOVBaseUnknown*& importedCopy);

  // Parallel routes. Both creation forms share one loop; the coordinates of position i come
  // from the form's own source.
  long CreateParallelPoints(KOVIL3dRoute* masterRoute, KOVL3gParallelPointData* pointData,
                            KOVISpecObject* previousSlavePoint, int count,
                            const std::function<long(int, KOVRawColldouble&)>& coordinatesAt,
                            KOVListValKOVBaseUnknown_var& masterPoints,
                            KOVListValKOVBaseUnknown_var& nextMasterReferences,
                            KOVListValKOVBaseUnknown_var& createdPoints);
  // A creation under way, shared by its steps: the slave part and the master route's curve
  // and section copied into it, then each point after the one before.
  struct ParallelRun;
  long CopyMasterShape(ParallelRun& run);
  long CreateParallelPointAt(ParallelRun& run, int i);
  long GetSlavePipePrtPart(KOVBaseUnknown_var& part);
  long GetSlaveSection(KOVISpecObject_var& section);
  long CreateExtRefOfMasterCrvAndMasterSection(KOVIL3dRoute* masterRoute,
                                               KOVBaseUnknown_var& slavePart,
                                               KOVISpecObject_var& masterCurveReference,
                                               KOVISpecObject_var& masterSectionReference);
  long CreateExtRefForCurrentAndNextMaster(KOVIL3dRoute* masterRoute, KOVBaseUnknown_var& slavePart,
                                           KOVBaseUnknown_var& masterPoint,
                                           KOVBaseUnknown_var& nextMasterPoint,
                                           KOVISpecObject_var& masterReference,
                                           KOVISpecObject_var& nextMasterReference);
  // x, y, z of the point in its own part's frame: a parallel point's own coordinates.
  long GetCoordinatesOfRoutePtInSlaveLocal(KOVISpecObject_var& point,
                                           KOVRawColldouble& coordinates);
  long CalcVectorFromCurrentToNextMasterPt(KOVISpecObject_var& masterReference,
                                           KOVISpecObject_var& nextMasterReference,
                                           KOVRawColldouble& direction);
};
