// The replace manager as other modules use it: made by name, given its context, the old parts'
// route connections recorded, the parts replaced, and the routes brought onto the new parts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KOVDictionary.h"
#include "KOVIL3dReplaceManager.h"
#include "KOVIL3dRoute.h"
#include "KOVL3dGeometryServices.h"
#include "KOVL3dPartPositionData.h"
#include "KOVL3dPortDataRoutePoint.h"
#include "KOVL3dPortDataTevPort.h"
#include "KOVL3dReplaceManager.h"
#include "KOVL3dRouteEnoughSpaceForPart.h"
#include "KOVL3dUpdateManager.h"
#include "control/Faults.h"
#include "model/Builder.h"
#include "support/Held.h"
#include "support/RouteScene.h"

// The tests' view of the manager's records.
struct KOVL3dReplaceManagerProbe {
  // Goes from the interface to the object behind it by class name. The manager must be of that
  // class, since the callers use the result without a check.
  static KOVL3dReplaceManager* Of(KOVBaseUnknown* manager) {
    return static_cast<KOVL3dReplaceManager*>(
        KOVSysDynamicCast("KOVL3dReplaceManager", manager->GetImpl()));
  }
  static int Records(KOVBaseUnknown* manager) { return Of(manager)->_Records->Size(); }
  // Parts and connections both count from 1. The record stays with the manager, so the pointer is
  // good for as long as the manager keeps it.
  static const KOVL3dReplaceConnectionData* Connection(KOVBaseUnknown* manager, int part,
                                                       int connection) {
    KOVL3dReplacePartData* record = (*Of(manager)->_Records)[part];
    return record->_Connections[connection];
  }
  static int Connections(KOVBaseUnknown* manager, int part) {
    return (*Of(manager)->_Records)[part]->_Connections.Size();
  }
};

namespace {

using KOVStandIn::Builder;
using KOVTest::Held;
using Probe = KOVL3dReplaceManagerProbe;
using Port = KOVSmartPtr<KOVL3dPortData>;
using Coordinates = std::vector<double>;

class ReplaceManager : public KOVTest::RouteScene {
 protected:
  void SetUp() override {
    RouteScene::SetUp();
    // Part ports become port points of the routes.
    Builder::SetVariable("Calderic", "LA_WMZ_AssociativePipeEnds", true);
    // A new manager for each test, because records gather in a manager from one call to the next.
    manager = Made();
    ASSERT_NE(NULL_var, manager);
    pipe = Rigid(Spec({{0, 0, 0}, {500, 0, 0}, {1000, 0, 0}}));
    // The same object as pipe, seen through its route interface, so changes to the one show in the
    // other.
    route = pipe;
  }

  // Makes the manager by its class name and takes over the raw pointer. A failure gives an empty
  // handle, which the set-up checks before anything uses it.
  static KOVIL3dReplaceManager_var Made() {
    void* raw = nullptr;
    if (FAILED(KOVInstantiateComponent("KOVL3dReplaceManager", IID_KOVIL3dReplaceManager, &raw)))
      return KOVIL3dReplaceManager_var();
    return Held(static_cast<KOVIL3dReplaceManager*>(raw));
  }
  // A two-port part along X: "P1" at x pointing back (of the geometry type), "P2" 200 further.
  KOVIPLMNavOccurrence_var Valve(const std::string& name, double x, int type = 0, double y = 0.0) {
    KOVStandIn::PortSpec a, b;
    a.name = "P1";
    a.geometryType = type;
    a.origin = KOVMathPoint(x, y, 0);
    // The types 3 and 4 come with an offset point 10 beyond the port along X. Valve("Other", 1050,
    // 4) has P1 at 1050, its offset at 1060 and P2 at 1250. P2 keeps the default type whatever is
    // asked for.
    a.withOffset = type == 3 || type == 4;
    a.offset = KOVMathPoint(x + 10.0, y, 0);
    a.direction = KOVMathVector(-1, 0, 0);
    b.name = "P2";
    b.origin = KOVMathPoint(x + 200, y, 0);
    b.direction = KOVMathVector(1, 0, 0);
    return builder.PartWithPorts(root, "KOVValve", name, {a, b});
  }
  // The valve's P1 placed at the pipe's end and connected there.
  void PlaceAtEnd(KOVIPLMNavOccurrence* valve) { PlaceAtEnd(valve, pipe); }
  static void PlaceAtEnd(KOVIPLMNavOccurrence* valve, KOVIPLMNavOccurrence* pipe) {
    // Index 3 is the end because the pipes here are built with three points. An ASSERT that fails
    // in this helper leaves the helper and not the test that called it.
    Port end = Held<KOVL3dPortData>(new KOVL3dPortDataRoutePoint(pipe, 3, 0.0));
    Port port = Held<KOVL3dPortData>(new KOVL3dPortDataTevPort(valve, Builder::PortsOf(valve)[1]));
    KOVSmartPtr<KOVL3dPartPositionData> request = Held(new KOVL3dPartPositionData(end));
    request->AssignPartPort(port, nullptr, 0);
    KOVL3dUpdateManager placement;
    int status = -1;
    KOVL3dRouteEnoughSpaceForPart space;
    ASSERT_EQ(S_OK, placement.UpdateParts(request, &status, 1, 1, &space, 0));
    // Connects by hand only if the placement left the port unconnected. A second connection would
    // add to the count in the record, which the tests expect to be 1.
    if (Builder::ConnectionCountAt(valve, Builder::PortsOf(valve)[1]) == 0) {
      ASSERT_NE(NULL_var, Builder::Connect(valve, Builder::PortsOf(valve)[1], pipe,
                                           PointAt(KOVIL3dRoute_var(pipe), 3)));
    }
  }
  std::vector<double> Xs() { return Xs(pipe); }
  // The X coordinates in route order, counted from 1. X is enough to tell the points apart, since
  // the pipes run along X. If the number of points cannot be read, n stays 0 and the list is
  // empty.
  static std::vector<double> Xs(KOVIPLMNavOccurrence* pipe) {
    KOVIL3dRoute_var route = pipe;
    std::vector<double> xs;
    int n = 0;
    route->GetNumberOfPoints(n);
    for (int i = 1; i <= n; ++i) {
      KOVMathPoint p;
      KOVL3dGeometryServices::GetMathPoint(PointAt(route, i), p, pipe);
      xs.push_back(p.GetX());
    }
    return xs;
  }
  // The order is kept, and it matters: new parts are matched with the recorded ones by their place
  // in the list.
  static KOVListValKOVBaseUnknown_var Parts(std::initializer_list<KOVBaseUnknown*> parts) {
    KOVListValKOVBaseUnknown_var list;
    for (KOVBaseUnknown* part : parts)
      list.Append(KOVBaseUnknown_var(part));
    return list;
  }
  long Record(std::initializer_list<KOVBaseUnknown*> parts) {
    return manager->RecordConnectionsBeforeReplace(Parts(parts));
  }
  long Reconnect(std::initializer_list<KOVBaseUnknown*> parts) {
    return manager->ReconnectPartsAfterReplace(Parts(parts));
  }
  KOVIL3dReplaceManager_var manager;
  KOVIPLMNavOccurrence_var pipe;
  KOVIL3dRoute_var route;
};

TEST_F(ReplaceManager, IsMadeByNameAndRefusesWhatItCannotWorkOn) {
  EXPECT_EQ(E_INVALIDARG, manager->SetReplaceContext(nullptr));
  KOVIPLMNavOccurrence_var valve = Valve("Valve", 1000);
  EXPECT_EQ(E_FAIL, Record({valve})) << "no context yet";
  EXPECT_EQ(E_FAIL, Reconnect({valve}));
  ASSERT_EQ(S_OK, manager->SetReplaceContext(KOVIPrdObject_var(root.get())));
  // With a context set, an empty list is still refused, and so is a reconnect with nothing
  // recorded. The count of 0 below shows that none of the failed calls left a record behind.
  EXPECT_EQ(E_FAIL, Record({}));
  EXPECT_EQ(E_FAIL, Reconnect({})) << "nothing recorded";
  EXPECT_EQ(0, Probe::Records(manager));
  // A part without connections gets an empty record.
  EXPECT_EQ(S_OK, Record({valve}));
  EXPECT_EQ(1, Probe::Records(manager));
  EXPECT_EQ(0, Probe::Connections(manager, 1));
  EXPECT_EQ(S_OK, Reconnect({valve}));
}

TEST_F(ReplaceManager, RecordsThePortAtTheRoutesEnd) {
  KOVIPLMNavOccurrence_var valve = Valve("Valve", 1000);
  PlaceAtEnd(valve);
  ASSERT_EQ(S_OK, manager->SetReplaceContext(KOVIPrdObject_var(root.get())));
  ASSERT_EQ(S_OK, Record({valve}));
  ASSERT_EQ(1, Probe::Connections(manager, 1));
  const KOVL3dReplaceConnectionData* record = Probe::Connection(manager, 1, 1);
  // Compares the objects behind the two interfaces, since different interface pointers may lead to
  // the same route.
  EXPECT_EQ(route->GetImpl(), record->_Route->GetImpl());
  EXPECT_EQ("P1", record->_Alias.ToUtf8());
  EXPECT_EQ(0, record->_GeometryPortType);
  EXPECT_EQ(3, record->_PortPointIndex);
  EXPECT_EQ(0, record->_Side);
  EXPECT_EQ(0, record->_AtStart);
  // The node lies before the port's own points: the end index less the number of points recorded
  // for the port. With one such point that gives node 2, the one at 500.
  EXPECT_EQ(3 - record->_PointIndices.Size(), record->_NodeIndex);
}

TEST_F(ReplaceManager, APartOfTheSamePortKindsLeavesTheRouteAlone) {
  KOVIPLMNavOccurrence_var valve = Valve("Valve", 1000);
  PlaceAtEnd(valve);
  ASSERT_EQ(S_OK, manager->SetReplaceContext(KOVIPrdObject_var(root.get())));
  ASSERT_EQ(S_OK, Record({valve}));
  const Coordinates before = Xs();
  // P1 has the same type as the old part's but lies at 1050, while the route ends at 1000. A
  // difference in place alone must not have the route remade.
  KOVIPLMNavOccurrence_var same = Valve("Same", 1050);
  // The placement may have imported points of its own, so the count starts again just before the
  // call under test.
  KOVStandIn::ResetCallCounts();
  EXPECT_EQ(S_OK, Reconnect({same}));
  EXPECT_EQ(before, Xs());
  EXPECT_EQ(0, KOVStandIn::CallCount("KOVTevProdServices::Import"));
}

TEST_F(ReplaceManager, APartOfOtherPortKindsHasTheRouteRemadeAtItsPort) {
  KOVIPLMNavOccurrence_var valve = Valve("Valve", 1000);
  PlaceAtEnd(valve);
  ASSERT_EQ(S_OK, manager->SetReplaceContext(KOVIPrdObject_var(root.get())));
  ASSERT_EQ(S_OK, Record({valve}));
  // Type 4 against the recorded type 0 is what sets off the remake. The old end at 1000 goes, and
  // 1050 and 1060 take its place behind the untouched 0 and 500.
  KOVIPLMNavOccurrence_var other = Valve("Other", 1050, 4);
  EXPECT_EQ(S_OK, Reconnect({other}));
  // The new port and the offset point behind it end the route.
  EXPECT_EQ(Coordinates({0, 500, 1050, 1060}), Xs());
}

TEST_F(ReplaceManager, AFailedReimportIsTheAnswer) {
  KOVIPLMNavOccurrence_var valve = Valve("Valve", 1000);
  PlaceAtEnd(valve);
  ASSERT_EQ(S_OK, manager->SetReplaceContext(KOVIPrdObject_var(root.get())));
  ASSERT_EQ(S_OK, Record({valve}));
  KOVIPLMNavOccurrence_var other = Valve("Other", 1050, 4);
  // Armed after the recording, so that the placement and the record go through and the failure
  // falls on the reconnect. Without it this case succeeds, as the test before this one shows.
  KOVStandIn::ScopedFault fault("KOVTevProdServices::Import", KOVStandIn::FaultKind::Fail);
  EXPECT_EQ(E_FAIL, Reconnect({other}));
}

TEST_F(ReplaceManager, RecordsGatherAndTheInsertIndexMovesTheLastNewPart) {
  KOVIPLMNavOccurrence_var a = Valve("A", 2000), b = Valve("B", 3000), c = Valve("C", 4000);
  ASSERT_EQ(S_OK, manager->SetReplaceContext(KOVIPrdObject_var(root.get())));
  ASSERT_EQ(S_OK, Record({a, b, c}));
  // Recording the same parts again adds three more records and does not replace the first three.
  // The reconnect then fails because six records cannot be matched with three parts.
  ASSERT_EQ(S_OK, Record({a, b, c}));
  EXPECT_EQ(6, Probe::Records(manager));
  EXPECT_EQ(E_FAIL, Reconnect({a, b, c})) << "six records for three parts";

  KOVIL3dReplaceManager_var fresh = Made();
  ASSERT_EQ(S_OK, fresh->SetReplaceContext(KOVIPrdObject_var(root.get())));
  ASSERT_EQ(S_OK, fresh->RecordConnectionsBeforeReplace(Parts({a, b, c})));
  // 0 and -2 are no positions and are refused. The same manager accepts the indices below, so a
  // refused reconnect does not spoil its records.
  for (int index : {0, -2}) {
    SCOPED_TRACE(index);
    fresh->SetInsertIndex(index);
    EXPECT_EQ(E_FAIL, fresh->ReconnectPartsAfterReplace(Parts({a, b, c})));
  }
  // -1 stands for no move, 1 to 3 are places in the list, and 7 lies beyond the three parts but is
  // accepted. The records are not used up by a reconnect. The valves have no connections, so just
  // the answers are tested here.
  for (int index : {-1, 1, 2, 3, 7}) {
    SCOPED_TRACE(index);
    fresh->SetInsertIndex(index);
    EXPECT_EQ(S_OK, fresh->ReconnectPartsAfterReplace(Parts({a, b, c})));
  }
}

TEST_F(ReplaceManager, TheInsertIndexMatchesTheLastNewPartWithItsRecord) {
  std::vector<KOVIPLMNavOccurrence_var> pipes, old;
  for (int i = 1; i <= 3; ++i) {
    // Each pipe has its own Y, so the three valves and routes do not touch. What a wrong match
    // changes shows up on the wrong pipe.
    const double y = 1000.0 * i;
    pipes.push_back(Rigid(Spec({{0, y, 0}, {500, y, 0}, {1000, y, 0}})));
    old.push_back(Valve("Old" + std::to_string(i), 1000, 0, y));
    PlaceAtEnd(old.back(), pipes.back());
  }
  ASSERT_EQ(S_OK, manager->SetReplaceContext(KOVIPrdObject_var(root.get())));
  ASSERT_EQ(S_OK, Record({old[0], old[1], old[2]}));
  // Of the same kinds but the last, which goes second.
  KOVIPLMNavOccurrence_var first = Valve("New1", 1050, 0, 1000);
  KOVIPLMNavOccurrence_var third = Valve("New3", 1050, 0, 3000);
  KOVIPLMNavOccurrence_var second = Valve("New2", 1050, 4, 2000);
  // The list is given as New1, New3, New2; index 2 moves the last one to second place, in line
  // with Old1, Old2, Old3. Without the move New3 would meet the second record and leave that pipe
  // alone, and New2, the one of another type, would remake the third pipe.
  manager->SetInsertIndex(2);
  EXPECT_EQ(S_OK, Reconnect({first, third, second}));
  EXPECT_EQ(Coordinates({0, 500, 1000}), Xs(pipes[0]));
  EXPECT_EQ(Coordinates({0, 500, 1050, 1060}), Xs(pipes[1]));
  EXPECT_EQ(Coordinates({0, 500, 1000}), Xs(pipes[2]));
}

TEST_F(ReplaceManager, AnUnreadableRouteLengthLeavesTheRouteToItself) {
  KOVIPLMNavOccurrence_var valve = Valve("Valve", 1000);
  PlaceAtEnd(valve);
  ASSERT_EQ(S_OK, manager->SetReplaceContext(KOVIPrdObject_var(root.get())));
  // The record's last read is the route's number of points.
  KOVStandIn::ResetCallCounts();
  // A first recording, made to count how often the number of points is read. The second manager
  // records the same part on the same route, so it makes the same calls.
  ASSERT_EQ(S_OK, Record({valve}));
  const int counts = KOVStandIn::CallCount("KOVIL3gGeomRoute::GetNumberOfPoints");
  ASSERT_GT(counts, 0);
  KOVIL3dReplaceManager_var fresh = Made();
  ASSERT_EQ(S_OK, fresh->SetReplaceContext(KOVIPrdObject_var(root.get())));
  // Lets all but the last of the counted reads through, so that just the one that gives the port's
  // index fails. The recording still answers S_OK.
  KOVStandIn::ArmFaultAfter("KOVIL3gGeomRoute::GetNumberOfPoints", counts - 1,
                            KOVStandIn::FaultKind::Fail);
  ASSERT_EQ(S_OK, fresh->RecordConnectionsBeforeReplace(Parts({valve})));
  // Disarmed before the reconnect, so that the route is readable again and what follows depends on
  // the record alone.
  KOVStandIn::DisarmAllFaults();
  // -1 marks a port point that was not found. The part below has another type and would normally
  // have the route remade, but without a known index the route is left as it is.
  EXPECT_EQ(-1, Probe::Connection(fresh, 1, 1)->_PortPointIndex);
  const Coordinates before = Xs();
  KOVIPLMNavOccurrence_var other = Valve("Other", 1050, 4);
  EXPECT_EQ(S_OK, fresh->ReconnectPartsAfterReplace(Parts({other})));
  EXPECT_EQ(before, Xs()) << "the new port is not imported at the route's start";
}

TEST_F(ReplaceManager, TheEndOfTheRouteIsFoundAgainAfterPointsWereAdded) {
  KOVIPLMNavOccurrence_var valve = Valve("Valve", 1000);
  PlaceAtEnd(valve);
  ASSERT_EQ(S_OK, manager->SetReplaceContext(KOVIPrdObject_var(root.get())));
  ASSERT_EQ(S_OK, Record({valve}));
  // A point added before the end since the record.
  KOVISpecObject_var added = Builder::Point(pipe, {250, 0, 0}, "Added");
  ASSERT_EQ(S_OK, Geometry(pipe)->AddPoint(added, 2, 0));
  ASSERT_EQ(Coordinates({0, 250, 500, 1000}), Xs());
  KOVIPLMNavOccurrence_var other = Valve("Other", 1050, 4);
  EXPECT_EQ(S_OK, Reconnect({other}));
  EXPECT_EQ(Coordinates({0, 250, 500, 1050, 1060}), Xs());
}

TEST_F(ReplaceManager, APortAtTheRoutesStartIsRecordedThere) {
  KOVIPLMNavOccurrence_var valve = Valve("Valve", 0);
  // The same steps as the helper for the end, done by hand because the target is point 1.
  Port start = Held<KOVL3dPortData>(new KOVL3dPortDataRoutePoint(pipe, 1, 0.0));
  Port port = Held<KOVL3dPortData>(new KOVL3dPortDataTevPort(valve, Builder::PortsOf(valve)[1]));
  KOVSmartPtr<KOVL3dPartPositionData> request = Held(new KOVL3dPartPositionData(start));
  request->AssignPartPort(port, nullptr, 0);
  KOVL3dUpdateManager placement;
  int status = -1;
  KOVL3dRouteEnoughSpaceForPart space;
  ASSERT_EQ(S_OK, placement.UpdateParts(request, &status, 1, 1, &space, 0));
  ASSERT_NE(NULL_var, Builder::Connect(valve, Builder::PortsOf(valve)[1], pipe, PointAt(route, 1)));
  ASSERT_EQ(S_OK, manager->SetReplaceContext(KOVIPrdObject_var(root.get())));
  ASSERT_EQ(S_OK, Record({valve}));
  const KOVL3dReplaceConnectionData* record = Probe::Connection(manager, 1, 1);
  // The counterpart of the record at the end: there the side and the start mark are 0 and the node
  // lies before the port, here the side is -1, the start mark is 1 and the node index is that of
  // the port point itself.
  EXPECT_EQ(1, record->_PortPointIndex);
  EXPECT_EQ(-1, record->_Side);
  EXPECT_EQ(1, record->_NodeIndex);
  EXPECT_EQ(1, record->_AtStart);
}

TEST_F(ReplaceManager, ATwoPointPortInTheMiddleOfTheRoute) {
  KOVIPLMNavOccurrence_var hole = Valve("Hole", 700, 2);
  // 200 along the second segment, which starts at 500, gives 700, where the hole's P1 already is.
  Port at = Held<KOVL3dPortData>(new KOVL3dPortDataRoutePoint(pipe, 2, 200.0, 8));
  Port port = Held<KOVL3dPortData>(new KOVL3dPortDataTevPort(hole, Builder::PortsOf(hole)[1]));
  KOVSmartPtr<KOVL3dPartPositionData> request = Held(new KOVL3dPartPositionData(at));
  request->AssignPartPort(port, nullptr, 0);
  KOVL3dUpdateManager placement;
  int status = -1;
  KOVL3dRouteEnoughSpaceForPart space;
  // Called with 1 as its last argument, where the tests at the route's ends pass 0. Here the
  // placement adds a point at 700, which becomes point 3 and moves the end to 4.
  ASSERT_EQ(S_OK, placement.UpdateParts(request, &status, 1, 1, &space, 1));
  ASSERT_EQ(Coordinates({0, 500, 700, 1000}), Xs());
  const int k = 3;
  ASSERT_NE(NULL_var, Builder::Connect(hole, Builder::PortsOf(hole)[1], pipe, PointAt(route, k)));
  ASSERT_EQ(S_OK, manager->SetReplaceContext(KOVIPrdObject_var(root.get())));
  ASSERT_EQ(S_OK, Record({hole}));
  const KOVL3dReplaceConnectionData* record = Probe::Connection(manager, 1, 1);
  EXPECT_EQ(2, record->_GeometryPortType);
  EXPECT_EQ(k, record->_PortPointIndex);
  // Inside the route: the point before the port, and the port's axis against the route.
  EXPECT_EQ(0, record->_Side);
  EXPECT_EQ(k - 1, record->_NodeIndex);
  // P1 points along -X while the route runs along +X, hence the 1.
  EXPECT_EQ(1, record->_AxisReversed);
  // A two-point port with its offset point takes the old port's place.
  KOVIPLMNavOccurrence_var other = Valve("Other", 750, 3);
  // The single point at 700 gives way to two, 750 and its offset 760. They go in between 500 and
  // 1000, so the rest of the route behind the port is kept.
  EXPECT_EQ(S_OK, Reconnect({other}));
  EXPECT_EQ(Coordinates({0, 500, 750, 760, 1000}), Xs());
}

}  // namespace
