#pragma once
// The worker of one update request on the route network (placing a part, connecting,
// disconnecting, giving a gap, deleting): made for the request, given one entry call and
// destroyed. It owns its copy of the placement request and keeps the space record of the
// placement's space check.
#include "KOVBaseUnknown.h"
#include "KOVIFluFlexibleRouteReference.h"
#include "KOVIFluRouteOcc.h"
#include "KOVIL3dRoute.h"
#include "KOVIL3gGeomPortPoint.h"
#include "KOVIPLMNavOccurrence.h"
#include "KOVISpecObject.h"
#include "KOVIVrqParm.h"
#include "KOVIYokControlPoint.h"
#include "KOVL3dModelerExport.h"
#include "KOVL3dPartPositionData.h"
#include "KOVL3dPortData.h"
#include "KOVL3dPortDataRoutePoint.h"
#include "KOVL3dPortDataSupportPort.h"
#include "KOVL3dPortDataTevPort.h"
#include "KOVL3dRouteEnoughSpaceForPart.h"
#include "KOVListPtrKOVBaseUnknown.h"
#include "KOVListValKOVBaseUnknown_var.h"
#include "KOVListValKOVISpecObject_var.h"
#include "KOVListValKOVMathPoint.h"
#include "KOVMathPlane.h"
#include "KOVMathPoint.h"
#include "KOVRawCollint.h"

class KOVIFluRouteOcc;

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

  // --- Placement ---
  // Places the request's part: the manager keeps a copy of the request and the call's flags,
  // dispatches on the number of location ports (1 to 3) and, for any number but 0, hands the
  // space status and a copy of the space record out (each when asked for). E_INVALIDARG for
  // no request; E_FAIL for no location port (nothing written) or more than 3. The space status
  // and record are never reset here: they gather over the calls on one manager.
  long UpdateParts(KOVL3dPartPositionData* request, int* status, unsigned char adjustOption,
                   unsigned char skipSpaceCheck, KOVL3dRouteEnoughSpaceForPart* spaceData,
                   unsigned char markExtremities);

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
  // Connects the part port of the request's first assignment to the flexible route's start or
  // end control point under the control-point model; the lengths are the tangent lengths.
  // Whether a segment beyond the start point runs along the plane's normal (found: its index).
  unsigned char CheckIfNonParallelRouteSegmentExist(KOVBaseUnknown_var const& route,
                                                    KOVMathPlane& plane, int& index, int& start,
                                                    int& found);
  // Projects the route's coordinate points onto planes through the port axis when the route
  // beyond an eccentric part's bend leaves the axis' plane.
  long UpdateRouteforSkewPlanarCase(KOVBaseUnknown_var const& route, KOVL3dPortData* otherPort,
                                    KOVL3dPortData* endPort, KOVListValKOVISpecObject_var& points,
                                    int const& index, int const& start, int& found);
  long ImportIntoFlexRoute(KOVL3dPartPositionData* request,
                           KOVL3dPortDataRoutePoint* routeExtremity, KOVIVrqParm* tangentLength1,
                           KOVIVrqParm* tangentLength2);
  // Adds a routing element that connects the flexible route's extremity (the request's one
  // place-on port) to the extremity of a rigid route (its first assigned port).
  long ImportRigidRoutePortIntoFlexRoute(KOVL3dPartPositionData* request,
                                         KOVIVrqParm* tangentLength);
  // --- end of placement ---

  // --- Disconnection ---
  // Which links of a part port a port disconnection removes: those with routes, the
  // engineering connections with other objects, or both; any other value removes the links
  // with routes alone.
  enum KOVL3dPortDisconnectTypeEnum : int {
    KOVL3dPortDisconnectAll = 0,
    KOVL3dPortDisconnectRouteLinks = 1,
    KOVL3dPortDisconnectEngConnections = 2,
    // The engineering connections, except those with an insulation.
    KOVL3dPortDisconnectEngConnectionsKeepInsulation = 3
  };
  // --- end of disconnection ---

  // --- Gap and flexible connection ---
  // Connects the two ports of a one-location request (the place-on port and the port assigned
  // to it): two part ports are positioned and joined by an engineering connection (with the
  // raceway gap), a route end is joined to a part port or to another route end. The manager
  // keeps a copy of the request; its options are left as they are. E_INVALIDARG for no request
  // or a pair of kinds it does not join; E_FAIL for not one place-on port or a missing port.
  long UpdateForConnect(KOVL3dPartPositionData* request, unsigned char connectionFlag,
                        unsigned char positionFlag);
  // A new gap (metres) at a part port: on the engineering connection to the part joined there,
  // or, at a route, on the offset of the route point that imports the port (gap × 1000 mm; the
  // route is left for the caller to update). E_INVALIDARG for no port; E_FAIL for anything
  // missing or failed.
  long UpdateForGap(KOVL3dPortData* port, const double& gap);
  // Imports the part port of a one-location request at the end of a flexible route (the
  // request's place-on port and its assigned port, a route end and a part port in either
  // order), the route's outside diameter standing as the tangent length.
  long UpdateForConnectBetweenFlxRouteAndPort(KOVL3dPartPositionData* request);
  // Cuts an object loose at one port, by the kind of the port: a whole route or part, a part
  // port (the connections the disconnect type names), a support port or a route extremity.
  // E_INVALIDARG for no port; E_FAIL for a whole object without context or a port of another
  // kind.
  long UpdateForDisconnect(KOVL3dPortData* port, KOVL3dPortDisconnectTypeEnum disconnectType);
  // --- end of gap and flexible connection ---
  // --- Delete ---
  // Brings the routes and parts around the whole object (a descriptor of port type 2) up to
  // date before the object is deleted: the slave routes of a master route are isolated, a
  // route is disconnected from everything connected to it, a weld-case part has its
  // connections remade as the weld algorithm asks, and any other part is disconnected, the
  // routes it had split being merged again when mergeRoutes is 1 (both routes may be given
  // only then). E_INVALIDARG for no descriptor or another port type; E_FAIL without context;
  // otherwise the result of the last step.
  long UpdateForDelete(KOVL3dPortData* object, KOVIL3dRoute* route1, KOVIL3dRoute* route2,
                       unsigned char mergeRoutes);
  // The same for a selection of at least two objects. With mergeRoutes 1 the two routes at the
  // run's end ports that face away from each other are merged first; a selection hanging from
  // a single route connection is put in chain order (the objects outside the chain follow it).
  // physicalOption 1 lets each object's physical view prepare for the deletion once its update
  // has passed. E_INVALIDARG for fewer than two objects; E_FAIL for an entry that is empty or
  // not connectable, an unreadable connection, or an update that failed (the objects before it
  // stay updated).
  long UpdateMultiplePartsForDelete(KOVListValKOVBaseUnknown_var& selection,
                                    unsigned char mergeRoutes, unsigned char physicalOption);
  // --- end of delete ---
  // --- Connections of a deleted weld-case part ---
  // Deletes the listed engineering connections (deleteOnly 1: S_OK whatever the deletions
  // give), or replaces each by a new one between the same master and slave ports, with the
  // same clocking, under its parent (the context product for a connection of type flag 1);
  // the new connections are appended to newConnections, each with a reference for the caller.
  // A connection whose master, slave, master's connections or clocking is missing is kept; one
  // whose slave is not among its master's connected objects, or that has no parent, is kept
  // and the result is E_FAIL. E_INVALIDARG (output untouched) for an empty list; E_FAIL when
  // the work stops, what was re-created before staying.
  long DeleteAndCreateConnection(const KOVListPtrKOVBaseUnknown& connections,
                                 const KOVBaseUnknown_var& context, const unsigned char& deleteOnly,
                                 KOVListPtrKOVBaseUnknown& newConnections);
  // --- end of connections of a deleted weld-case part ---

 private:
  friend struct KOVL3dUpdateManagerProbe;        // the tests' view of the dispatch and space check
  friend struct KOVL3dUpdateManagerImportProbe;  // and of the imports' steps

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

  // Forgets the owned request without releasing it: called only where the request is already
  // released or was never set, so that nothing is lost.
  void InitializePtrs();

  // --- Placement dispatch ---
  // The dispatch on one, two or three place-on ports of the owned request.
  long PlacedOnLocation();
  long PlacedOn2Locations();
  long PlacedOn3Locations();
  // The route of a route point (one reference); E_INVALIDARG for none, E_FAIL when its
  // context is missing or no route.
  long GetPlaceOnRoute(KOVL3dPortDataRoutePoint* routePoint, KOVIL3dRoute*& route);
  // 1 for a plain part port (geometry port type 0 or 4), else 0.
  int IsAPartPort(KOVL3dPortData* port);
  // The route index of the place-on point: its control point's place under the control-point
  // model, else its node index; 0 when the control point cannot be placed.
  int PlaceOnRouteIndex(KOVL3dPortDataRoutePoint* routePoint, KOVBaseUnknown* occurrence);
  // Re-anchors the branches found on the place-on point after an import at a node.
  void ReanchorBranches(KOVIL3dRoute* route, KOVBaseUnknown* occurrence, int routeIndex,
                        const KOVListValKOVBaseUnknown_var& referencingPoints,
                        const KOVListValKOVBaseUnknown_var& branchRoutes);

  // The workers of the dispatch.
  long ImportIntoRouteExtremity(KOVL3dPartPositionData* request,
                                KOVL3dPortDataRoutePoint* routePoint);
  long ImportIntoRouteExtremity(KOVL3dPartPositionData* request, int routeIndex, int partIndex);
  long ImportOntoRouteNode(KOVL3dPartPositionData* request, KOVL3dPortDataRoutePoint* routePoint);
  long ImportIntoRouteSegment(KOVL3dPartPositionData* request,
                              KOVL3dPortDataRoutePoint* routePoint);
  long InsertBetweenParts(KOVL3dPartPositionData* request, KOVL3dPortDataTevPort* firstPort,
                          KOVL3dPortDataTevPort* secondPort);
  long InsertBetweenRouteExtremity(KOVL3dPartPositionData* request, int firstIndex,
                                   int secondIndex);
  long InsertBranch(KOVL3dPartPositionData* request, int extremityIndex, int segmentIndex);
  long InsertAtJunction(KOVL3dPartPositionData* request, int firstIndex, int secondIndex);
  long InsertAtBranchJunction(KOVL3dPartPositionData* request, int segmentIndex,
                              int firstExtremityIndex, int secondExtremityIndex);

  // --- Imports ---
  // The part's ports become points of the route at a segment point or an inner node; with
  // both ports plain the route is split between them, with the mark flag they are marked.
  long CalculateSplitIndices(KOVL3dPortDataTevPort* firstPort, KOVL3dPortDataTevPort* secondPort,
                             KOVL3dPortDataRoutePoint* routePoint, KOVRawCollint& newIndices,
                             int& lowIndex, int& highIndex, double gap);
  long CheckIfToReverseAlignment(KOVL3dPartPositionData* request, KOVIL3dRoute* route,
                                 int& reversal);
  long CheckIfToReverseAlignmentforHole2Port(KOVL3dPartPositionData* request, KOVIL3dRoute* route,
                                             int& reversal);
  // The space check of an import: status 0 without a check; a negative code when it fails.
  long CheckSpaceForImport(KOVL3dPortDataRoutePoint* routePoint, KOVIL3dRoute* route,
                           KOVL3dPortData* firstPort, KOVL3dPortData* secondPort);
  // Marks the new points of the route as route extremities ("RouteExtremityPoint" 1).
  long MarkNewPoints(KOVIL3dRoute* route, const KOVRawCollint& newIndices);
  // Splits the route between the two points the part's ports became.
  long SplitRoute(KOVL3dPortDataTevPort* firstPort, KOVL3dPortDataTevPort* secondPort,
                  KOVL3dPortDataRoutePoint* placeOn, KOVRawCollint& newIndices, int* lowIndex,
                  int* highIndex, double const& gap);
  // A part between a route extremity and another part's port, or at a route extremity alone.
  long ChangeImportIndexForNegativeOffsetCase(KOVL3dPortDataRoutePoint* routePoint,
                                              KOVIL3dRoute* route,
                                              KOVL3dPortDataRoutePoint*& inwardPoint);
  long CheckForSingleHolePort(KOVL3dPartPositionData* request, KOVUnicodeString& applicationName,
                              unsigned char& single);
  long CheckIfHolePortIsPlacedOnNegativePartPort(KOVL3dPartPositionData* request,
                                                 unsigned char& negative);
  // The import at a flexible extremity under the control-point model, with the directional
  // length found for it; E_FAIL (traced) when the place-on point is no extremity control point.
  long ImportAtFlexibleExtremity(KOVL3dPartPositionData* request,
                                 KOVL3dPortDataRoutePoint* routeExtremity, KOVIVrqParm* length);
  long m_GetDefaultDirectionalLenth(KOVL3dPortDataRoutePoint* routePoint,
                                    KOVSmartPtr<KOVIVrqParm>& length);
  // Eccentric parts at a route end: the route leaves the part on the end port's axis.
  long ManageEccentricPartPlacement(KOVBaseUnknown_var const& route, KOVL3dPortData* otherPort,
                                    KOVL3dPortData* endPort);
  long GetRouteIndexToReplace(KOVBaseUnknown_var const& route, KOVMathPoint const& position,
                              int& index);
  long AdjustNextBendPtIfInSamePlane(KOVBaseUnknown_var const& route, KOVL3dPortData* otherPort,
                                     KOVL3dPortData* endPort, int& index, unsigned char& moved);
  long ReplaceBranchExtremity(KOVIL3dRoute_var branch, KOVBaseUnknown* oldPoint,
                              KOVBaseUnknown* newPoint, KOVBaseUnknown* mainRoute);
  long ReferPtOnCurveToNewRoutePoint(KOVIL3dRoute* route, int index,
                                     KOVListValKOVBaseUnknown_var points,
                                     KOVListValKOVBaseUnknown_var routes);

  // --- Branch ports ---
  // Takes off the branch port that the route's product publishes for the port geometry.
  // E_INVALIDARG for a route or geometry of the wrong kind; the port lookup's result, nothing
  // removed, when no port has that geometry.
  long m_CheckAndRemoveBranchPort(KOVIL3dRoute*& route, KOVBaseUnknown* portGeometry);
  friend struct KOVL3dUpdateManagerRequestProbe;  // the tests' view of the requests' steps
  // --- end of branch ports ---
  // --- Delete steps ---
  // The delete update's steps, run in its guarded block.
  long DeleteUpdate(KOVL3dPortData* object, KOVIPLMNavOccurrence* occurrence, KOVIL3dRoute* route1,
                    KOVIL3dRoute* route2, unsigned char mergeRoutes);
  long SelectionDeleteUpdate(KOVListValKOVBaseUnknown_var& selection, unsigned char mergeRoutes,
                             unsigned char physicalOption);
  // Detaches the route from the part port at one end of a deleted run, at the control point
  // there (flexible route under the control-point model) or at the node closest to the port.
  void DetachRunEnd(KOVBaseUnknown* route, KOVL3dPortDataTevPort& end);
  // --- end of delete steps ---

  // --- Space check ---
  // Whether the straight stretch around the place-on point holds the part and leaves long
  // enough straight lengths beside its ports: writes the status (0 room, 1 shortfall) and the
  // space record, which only gathers findings.
  long IsThereEnoughSpaceToPlaceThePart(KOVL3dPortDataRoutePoint* routePoint, KOVIL3dRoute* route,
                                        KOVL3dPortData* firstPort, KOVL3dPortData* secondPort,
                                        int& status, unsigned char negativeOffset);
  // The global position of a port point: the origin of its axis system.
  long GetActualPositionOfPort(KOVIL3gGeomPortPoint_var portPoint, KOVBaseUnknown* context,
                               KOVMathPoint& position);
  // --- end of placement ---

  // --- Delete preparation ---
  friend struct KOVL3dUpdateManagerDeleteProbe;  // the tests' view of the steps before a delete
  // The routes connected to the object being deleted (none when it is no route): the
  // candidate slaves of a parallel routing. E_INVALIDARG for no occurrence; E_FAIL when its
  // connections cannot be read or one is missing (the routes found before it stay listed).
  long CheckIfObjBeingDeletedIsMaterRouteForParallelRouting(KOVIPLMNavOccurrence* deleted,
                                                            KOVListValKOVBaseUnknown_var& slaves);
  // Breaks, in the given routes, the links of every imported feature their parallel points
  // take from the master's route curve, section and points, so that they keep their shape on
  // their own. All or nothing: nothing is isolated unless every route and every parallel
  // point was read. E_INVALIDARG for no master or no route; E_FAIL otherwise.
  long IsolateSlaveRouteLinks(KOVIPLMNavOccurrence* master, KOVListValKOVBaseUnknown_var& slaves);
  // Breaks the links of each feature; E_FAIL at the first missing one.
  long IsolateLinks(KOVListValKOVBaseUnknown_var& features);
  // The selected objects connected to the start object as one chain, in the order of a depth
  // first walk of the connections: the start object first (selected or not), then each
  // selected object the walk reaches. It stops once the chain holds every selected object.
  // Nothing is done when the flag is 0 or the start, the selection or its connections are
  // empty. E_FAIL for a missing or unreadable object among the start's own connections.
  long ManageMultipleSelection(KOVBaseUnknown_var& start, KOVListPtrKOVBaseUnknown& connected,
                               KOVListValKOVBaseUnknown_var& selection,
                               KOVListValKOVBaseUnknown_var& chain, unsigned char& enabled);
  // --- end of delete preparation ---

  // --- Insertion between parts ---
  // Moves the part of portToMove along the reference port's alignment by the distance of
  // portToMove from the reference port's plane, with the network around it, and updates the
  // routes that moved; S_OK with nothing moved when the port lies on the plane.
  long AdjustParts(KOVL3dPortDataTevPort* portToMove, KOVL3dPortDataTevPort* referencePort);
  // The same, handing out the vector the part was moved by (null when it was not).
  long PushOntoPortPlane(KOVL3dPortDataTevPort* portToMove, KOVL3dPortDataTevPort* referencePort,
                         KOVMathVector& move);
  // --- end of insertion between parts ---

  // --- Connection of ports and route extremities ---
  // A part port joined to a route's free end: the port is imported into the route there (the
  // flexible import under the control-point model) and the route updated; the route point
  // already standing at a two-point port's offset point is cleared first. The code of the
  // final update or flexible import; E_INVALIDARG for a null argument or an end of another
  // kind, E_FAIL for an end on no route or of node index 0.
  long ConnectPortRoute(KOVL3dPortData* routeEnd, KOVL3dPortData* partPort);
  // Route B's end (movedEnd) is freed and replaced by a linked copy of route A's end point
  // (fixedEnd), so that it follows route A's end; route B's update gives the result.
  long ConnectRouteExtremities(KOVL3dPortData* fixedEnd, KOVL3dPortData* movedEnd);
  // Before a two-point part port is connected to a route end: the route point standing within
  // 0.01 mm of the port's offset point is removed when it is a coordinate point (removed),
  // otherwise reported (stop); under the control-point model a control point there that is no
  // passing point is reported.
  long PreProcessRouteFor2PtPort(KOVIFluRouteOcc* routeOccurrence, KOVL3dPortData* partPort,
                                 unsigned char& removed, unsigned char& stop);
  friend struct KOVL3dUpdateManagerConnectProbe;  // the tests' view of the connection workers
  // --- end of connection ---

  // --- Disconnection ---
  // Frees one route from one part port: the route's connection at its extremity (atExtremity
  // 1) or node nearest to the port is removed and the route updated (removedIndex: that
  // node), or under the control-point model the control point at the port gets a passing
  // point and the route is rebuilt (removedIndex 0).
  long DisconnectRouteNode(const KOVIFluRouteOcc_var& routeOccurrence, KOVL3dPortDataTevPort* port,
                           unsigned char atExtremity, int& removedIndex);
  // Every connection of the part: routes are freed, engineering connections deleted. The
  // code of the last connection handled; E_FAIL when there is none.
  long DisconnectPart(KOVL3dPortData* part);
  // The connections at one part port, of the kinds the type names.
  long DisconnectPort(KOVL3dPortDataTevPort* port, const KOVL3dPortDisconnectTypeEnum& type);
  // The routes at the support's input-point port, each freed at its nearest node.
  long DisconnectSupportPort(KOVL3dPortDataSupportPort* support);
  // A route extremity is freed of what is connected there.
  long DisconnectRouteExtremity(KOVL3dPortDataRoutePoint* routeEnd);
  // A whole route: its extremities freed, its partner routes of the control-point model freed
  // and their engineering connections deleted, then the route rebuilt.
  long DisconnectRoute(KOVL3dPortData* route);
  // --- end of disconnection ---

  // --- Delete ---
  friend struct KOVL3dUpdateManagerDeleteWorkersProbe;  // the tests' view of the delete workers
  // Frees both routes at their extremities that follow the two ports of a deleted part and
  // merges the second route into the first, which survives and is updated.
  long MergeRoutes(KOVIL3dRoute_var& firstRoute, KOVIL3dRoute_var& secondRoute,
                   KOVL3dPortDataTevPort* firstPort, KOVL3dPortDataTevPort* secondPort);
  // Frees every route attached to a deleted part (after its engineering connections are
  // deleted); with the merge flag 1 the routes of an inline part or of a tee's run are merged.
  long DisconnectPartForDelete(KOVL3dPortData* part, KOVIL3dRoute* firstRoute,
                               KOVIL3dRoute* secondRoute, unsigned char merge);
  // The four routes of a cross: merged pairwise across it (merge not 0), or each freed.
  long ManageCrossDeleteCase(KOVListPtrKOVBaseUnknown& ports, KOVListPtrKOVBaseUnknown& routes,
                             KOVIPLMNavOccurrence* partOccurrence, const unsigned char& merge);
  // Carries a route end (kind 6) on to another part's port, with a corner point where the two
  // axes meet when they are not in line and the route is not kept straight.
  long ManageDeleteNMergePortRoute(KOVL3dPortData* routeEnd, KOVL3dPortData* otherPort);
  // The keep-straight setting of the route's application (its flexible-route variant for a
  // flexible route under the flexible-route edition flag); written on success only.
  long IsMaintainStraightOptionChecked(const KOVIPLMNavOccurrence_var& route,
                                       unsigned char& maintainStraight);
  // --- end of delete ---

  // --- Routing elements of flexible routes ---
  friend struct KOVL3dUpdateManagerDisconnectProbe;  // the tests' view of the workers
  // When the control point's routing element ties it to a port or a support, the route
  // reference makes it a passing point again; the replacement's code. E_INVALIDARG (traced)
  // for a missing control point or reference; E_FAIL for a control point whose position
  // cannot be read (traced), without element or type, of another type, or a failed
  // replacement.
  long m_ReplaceREIfPartPortType(KOVIYokControlPoint_var controlPoint,
                                 KOVIFluFlexibleRouteReference_var routeReference);
  // --- end of routing elements ---

  KOVL3dPartPositionData* _PositionData;  // the owned copy of the request (one reference)
  int _SpaceStatus;                       // 0 room, 1 shortfall
  unsigned char _AdjustOption;            // margin 0.02 and reduced lengths when 1
  KOVL3dRouteEnoughSpaceForPart _SpaceData;
  unsigned char _SkipSpaceCheck;
  unsigned char _MarkExtremities;  // mark new route points instead of splitting
};
