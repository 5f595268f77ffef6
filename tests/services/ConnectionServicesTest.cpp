// Engineering connection services on a stand-in scene of two parts and a route: creation,
// search, deletion, re-creation with another type, gap and clocking angle, the object
// connected at a port with its kinds, and placing a hole-port part on a route node. Every scene
// is released to nothing at the end of each test.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "KOVDictionary.h"
#include "KOVIFluMovable.h"
#include "KOVIL3gGeomRoute.h"
#include "KOVIPLMPort.h"
#include "KOVIPrdObject.h"
#include "KOVITevConnectable.h"
#include "KOVITevObject.h"
#include "KOVL3dConnectionServices.h"
#include "KOVL3dPartPositionData.h"
#include "KOVL3dPortDataRoutePoint.h"
#include "KOVL3dPortDataTevPort.h"
#include "KOVL3dRouteNodeData.h"
#include "KOVMathConstants.h"
#include "KOVTevAsmServices.h"
#include "ZRTTkCompatCtx.h"
#include "control/Faults.h"
#include "control/ObjectControl.h"
#include "model/Builder.h"

#include "RigidPipe.h"
#include "support/CaseName.h"
#include "support/Held.h"
#include "support/PlantScene.h"
#include "support/Values.h"

namespace {

using KOVTest::Held;
using KOVTest::Translated;

using CS = KOVL3dConnectionServices;
using KOVStandIn::Builder;
using KOVStandIn::FaultKind;
using KOVStandIn::PortSpec;
using KOVStandIn::ScopedFault;

// ---------------------------------------------------------------------------------- scripted route

// What a scripted pipe answers at its nodes and which ports it was asked to import.
struct Script {
  // An unset field makes its query answer E_FAIL, while a set but empty vector answers S_OK with a
  // node that has no related points. The tests rely on that difference.
  std::optional<std::vector<int>> offsetNode, supportNode, plainNode;  // related point indices
  // Returned by ImportPorts only after the request has been recorded, so a scripted failure still
  // leaves its ports in the lists below.
  long importResult = S_OK;
  std::vector<std::string> imported;  // port names of the import request, first assignment
  // Runs parallel to `imported`: the flag at a position belongs to the port name at the same
  // position. Both lists grow with each import until a test clears them.
  std::vector<int> reversed;          // their alignment flags
};
// Global because the dictionary makes the pipes through a function without arguments, so no script
// can be handed to them. All scripted pipes share it, and the fixture resets it around each test.
Script script;

// A rigid pipe of another module whose point, node and import operations answer from its
// geometric route and from the script.
class ScriptedPipe : public KOVSamples::RigidPipe {
 public:
  // A route built without geometry gives E_FAIL with the count at 0.
  long GetNumberOfPoints(int& count) override {
    count = 0;
    KOVIL3gGeomRoute_var geometry = Geometry();
    return geometry ? geometry->GetNumberOfPoints(count) : E_FAIL;
  }
  // The point comes with a reference that the caller has to release, as GetAllPoints below does.
  long GetPoint(const int& index, KOVISpecObject*& point) override {
    point = nullptr;
    KOVIL3gGeomRoute_var geometry = Geometry();
    return geometry ? geometry->GetPoint(index, point) : E_FAIL;
  }
  long GetAllPoints(KOVListValKOVISpecObject_var& points) override {
    // The list is emptied first, so the result does not depend on what the caller passed in.
    // Without geometry the count stays 0, the loop does not run, and the answer is S_OK with an
    // empty list.
    points.RemoveAll();
    int count = 0;
    GetNumberOfPoints(count);
    for (int i = 1; i <= count; ++i) {
      KOVISpecObject* point = nullptr;
      GetPoint(i, point);
      points.Append(point);
      // The list element is a handler with a reference of its own, so the one from GetPoint has to
      // go.
      point->Release();
    }
    return S_OK;
  }
  // Along the segment that starts at the point; at the last point, along the last segment.
  long GetAlignmentDirection(KOVBaseUnknown*, const int& index,
                             KOVMathDirection& direction) override {
    KOVIL3gGeomRoute_var geometry = Geometry();
    int count = 0;
    geometry->GetNumberOfPoints(count);
    // The last point starts no segment, so the search steps back by one: with three points, index
    // 3 uses points 2 and 3, the same as index 2.
    const int from = index < count ? index : count - 1;
    KOVMathPoint a, b;
    geometry->GetPointData(from, a);
    geometry->GetPointData(from + 1, b);
    direction = b - a;
    return S_OK;
  }
  // Records the ports of the request without changing the route. That is enough for the tests,
  // which look at the order and the alignment flags the service worked out before it called here.
  long ImportPorts(KOVL3dPartPositionData* request, KOVRawCollint&, KOVIVrqParm*, const int&,
                   const int&, const int&, KOVBaseUnknown*, unsigned char, const int&,
                   KOVIVrqParm*) override {
    KOVL3dPortData *first = nullptr, *second = nullptr;
    // The second port is null when a single port was assigned, so one import then adds one entry
    // to each list.
    request->GetAssignedPartPorts(1, first, second);
    for (KOVL3dPortData* port : {first, second}) {
      if (!port)
        continue;
      KOVBaseUnknown* object = nullptr;
      port->GetPort(object);
      script.imported.push_back(KOVIPLMPort_var(object)->GetPortName().ToUtf8());
      // The flag is read from the port data object and not from the port, because the service
      // notes the reversal on the request it sends.
      script.reversed.push_back(port->IsAlignmentReversed());
      // Both the port and its data object were handed out with a reference, and both go back
      // before the next turn.
      object->Release();
      port->Release();
    }
    return script.importResult;
  }
  // The three node queries differ only in the script field they read. A test thus chooses what
  // kind of node the service finds by filling one field and leaving the others unset.
  long ListAssociatedNodesFromOffestPoint(const int&, const KOVIPLMNavOccurrence_var&,
                                          KOVL3dRouteNodeData*& node) override {
    return Answer(script.offsetNode, node);
  }
  long ListAssociatedNodesForSupport(const int&, const KOVIPLMNavOccurrence_var&,
                                     KOVL3dRouteNodeData*& node, unsigned char& found) override {
    // The flag and the result always agree: 1 with S_OK when the script has an answer, 0 with
    // E_FAIL when it has none.
    found = script.supportNode ? 1 : 0;
    return Answer(script.supportNode, node);
  }
  long ListAssociatedNodes(const int&, const KOVIPLMNavOccurrence_var&,
                           KOVL3dRouteNodeData*& node) override {
    return Answer(script.plainNode, node);
  }

 private:
  // Looks the geometric route up anew on each call. The handler is null when the route has no
  // geometry, which the point queries turn into E_FAIL.
  KOVIL3gGeomRoute_var Geometry() {
    KOVISpecObject_var geometry;
    GetGeomRoute(geometry);
    return KOVIL3gGeomRoute_var(geometry.get());
  }
  // Turns a script field into a node answer. The output is nulled first, so a failure leaves no
  // stale pointer; on success the new node belongs to the caller.
  static long Answer(const std::optional<std::vector<int>>& related, KOVL3dRouteNodeData*& node) {
    node = nullptr;
    if (!related)
      return E_FAIL;
    KOVRawCollint indices;
    // The order of the script is kept, as a node with the points 3 and 2 is one of the cases
    // tested.
    for (int index : *related)
      indices.Append(index);
    node =
        new KOVL3dRouteNodeData(NULL_var, NULL_var, NULL_var, NULL_var, indices, KOVRawCollint());
    return S_OK;
  }
};

// Used both to register the class and as the type of a route specification; the two have to match
// for the builder to come upon ScriptedPipe.
constexpr const char* kScriptedType = "KOVTestScriptedPipe";

void RegisterScriptedPipe() {
  // The cast goes through KOVIL3dRoute first, so that the pointer returned is the base of the very
  // interface the entry is registered for.
  KOVFillDictionary(kScriptedType, IID_KOVIL3dRoute, [] {
    return static_cast<KOVBaseUnknown*>(static_cast<KOVIL3dRoute*>(new ScriptedPipe));
  });
}

// Sets or clears an environment variable for a scope, and puts the old value back.
class ScopedEnv {
 public:
  // The old value is copied into a string because the pointer from getenv may no longer be valid
  // once the variable is changed.
  ScopedEnv(const char* name, const char* value) : _name(name) {
    if (const char* old = std::getenv(name))
      _old = old;
    // A null value removes the variable for the scope instead of setting it.
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    // An empty optional means that the variable did not exist before, so it is removed again and
    // not left behind with some value.
    if (_old)
      setenv(_name.c_str(), _old->c_str(), 1);
    else
      unsetenv(_name.c_str());
  }
  // A copy would put the old value back a second time, possibly after another scope had changed
  // the variable.
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string _name;
  std::optional<std::string> _old;
};

// Builds a port specification in one expression. Up defaults to Z, which is why only the valve's
// inlet, with its up along Y, stands turned against the pump. The hole port tests pass their own
// geometry type, as type 0 is not accepted there.
PortSpec Port(const std::string& name, const KOVMathPoint& origin, const KOVMathVector& direction,
              const KOVMathVector& up = KOVMathVector(0, 0, 1), int geometryType = 0) {
  PortSpec spec;
  spec.name = name;
  spec.origin = origin;
  spec.direction = direction;
  spec.up = up;
  spec.geometryType = geometryType;
  return spec;
}

// ---------------------------------------------------------------------------------- fixture

class ConnectionServices : public KOVTest::PlantScene {
 protected:
  // Makes a straight pipe of two segments with points at 0, 1000 and 2000 on X. Point 2 is
  // therefore the inner node, and the distances in the hole port tests are measured from 1000.
  static KOVIPLMNavOccurrence_var Pipe(Builder& builder, KOVIPLMNavOccurrence* root,
                                       const std::string& type) {
    KOVStandIn::RouteSpec spec;
    spec.type = type;
    spec.name = type;
    spec.points = {KOVMathPoint(0, 0, 0), KOVMathPoint(1000, 0, 0), KOVMathPoint(2000, 0, 0)};
    return builder.RigidRoute(root, spec);
  }

  void BindClasses() override {
    // The base class binds its own classes first; the scripted pipe is added to them.
    PlantScene::BindClasses();
    RegisterScriptedPipe();
  }
  void SetUp() override {
    PlantScene::SetUp();
    // Starts each test with no scripted answers and nothing recorded, since the script outlives
    // the fixture.
    script = Script();
  }
  void TearDown() override {
    script = Script();
    PlantScene::TearDown();
  }

  KOVBaseUnknown_var Pump() { return KOVBaseUnknown_var(pump.get()); }
  KOVBaseUnknown_var Valve() { return KOVBaseUnknown_var(valve.get()); }
  KOVBaseUnknown_var Pipe() { return KOVBaseUnknown_var(pipe.get()); }
  static KOVBaseUnknown_var PortOf(KOVBaseUnknown* product, int index) {
    return Builder::PortsOf(product)[index];
  }
  // Fetches a route point by its index, counted from 1. The handler takes its own reference before
  // the one from GetPoint is released, so the point stays valid in between.
  static KOVBaseUnknown_var PointOf(KOVBaseUnknown* route, int index) {
    KOVIL3gGeomRoute_var geometry(Builder::GeomRouteOf(route).get());
    KOVISpecObject* point = nullptr;
    geometry->GetPoint(index, point);
    KOVBaseUnknown_var held(point);
    point->Release();
    return held;
  }

  // The first object and port connected at the port, released here; null when none.
  struct Connected {
    long rc;
    KOVBaseUnknown_var object, port;
    // -1 is none of the kinds, so a test can tell that the service left them unwritten.
    int kind = -1, connectedKind = -1;
  };
  static Connected ConnectedAt(KOVBaseUnknown* object, KOVBaseUnknown* port) {
    Connected result;
    KOVBaseUnknown *connectedPort = nullptr, *connectedObject = nullptr;
    // The service takes the connected port before the connected object, the reverse of the
    // component's GetConnectedObject. Both are of the same pointer type, so the compiler would not
    // notice a swap.
    result.rc = CS::GetConnectedObject(object, port, connectedPort, connectedObject, &result.kind,
                                       &result.connectedKind);
    // Held takes over the references the service handed out, so that no test has to release them;
    // a null pointer gives a null handler.
    result.object = Held(connectedObject);
    result.port = Held(connectedPort);
    return result;
  }

  // Connects the pump's outlet to the valve's inlet through the services.
  KOVBaseUnknown_var ConnectPumpToValve(double gap = 0.0, unsigned char clocking = 0) {
    KOVBaseUnknown_var connection;
    // The 1 after `connection` is the keep flag: connections already at the pump's outlet stay. A
    // loop that uses this helper therefore has to delete what it made, or the next round starts
    // with one connection too many.
    EXPECT_EQ(S_OK, CS::CreateConnection(Pump(), PortOf(Pump(), 2), Valve(), PortOf(Valve(), 1),
                                         connection, 1, clocking, gap, 0));
    return connection;
  }

  // A pump and a valve face to face, and a pipe along X.
  KOVIPLMNavOccurrence_var pump =
      builder.PartWithPorts(root, "Equipment", "Pump",
                            {Port("In", KOVMathPoint(-100, 0, 0), KOVMathVector(-1, 0, 0)),
                             Port("Out", KOVMathPoint(100, 0, 0), KOVMathVector(1, 0, 0))});
  // Shifted by 300, the inlet A lies at 250 and faces back towards the pump's outlet at 100. The
  // ports are 150 apart, and connecting them does not need them to touch. The inlet's up is Y
  // against the outlet's Z, which gives the clocking tests their quarter turn.
  KOVIPLMNavOccurrence_var valve = builder.PartWithPorts(
      root, "Valve", "Valve",
      {Port("A", KOVMathPoint(-50, 0, 0), KOVMathVector(-1, 0, 0), KOVMathVector(0, 1, 0)),
       Port("B", KOVMathPoint(50, 0, 0), KOVMathVector(1, 0, 0))},
      Translated(300, 0, 0));
  // An ordinary pipe that does not read the script; tests that need scripted nodes make their own.
  KOVIPLMNavOccurrence_var pipe = Pipe(builder, root, "KOVPipingRigidRoute");
};

// ---------------------------------------------------------------------------------- create, find,
// delete

TEST_F(ConnectionServices, CreatedConnectionIsSeenFromBothEndsAndDeletedOnce) {
  const KOVBaseUnknown_var out = PortOf(Pump(), 2), inlet = PortOf(Valve(), 1);
  KOVBaseUnknown_var connection = ConnectPumpToValve(0.002);
  ASSERT_NE(NULL_var, connection);
  // The model itself is asked for the connection between the two ports, so the returned handler is
  // checked against something other than the service.
  EXPECT_TRUE(KOVComCmp(connection, Builder::ConnectionBetween(Pump(), out, Valve(), inlet)));

  double gap = -1.0;
  EXPECT_EQ(S_OK, CS::GetGapValueFromCnx(connection, gap));
  EXPECT_DOUBLE_EQ(0.002, gap);
  // Changes the gap on the existing connection; the read below uses the same handler, so no new
  // connection is involved.
  EXPECT_EQ(S_OK, CS::UpdateConnectionForGap(connection, 0.005));
  EXPECT_EQ(S_OK, CS::GetGapValueFromCnx(connection, gap));
  EXPECT_DOUBLE_EQ(0.005, gap);

  Connected fromPump = ConnectedAt(Pump(), out);
  ASSERT_EQ(S_OK, fromPump.rc);
  EXPECT_TRUE(KOVComCmp(Valve(), fromPump.object));
  EXPECT_TRUE(KOVComCmp(inlet, fromPump.port));
  // 3 is the kind of a port on a product that is not a route, which holds for both ends here.
  EXPECT_EQ(3, fromPump.kind);
  EXPECT_EQ(3, fromPump.connectedKind);
  // The same connection is looked up from the valve, where object and port have to come back
  // swapped.
  Connected fromValve = ConnectedAt(Valve(), inlet);
  ASSERT_EQ(S_OK, fromValve.rc);
  EXPECT_TRUE(KOVComCmp(Pump(), fromValve.object));
  EXPECT_TRUE(KOVComCmp(out, fromValve.port));

  EXPECT_EQ(S_OK, CS::DeleteConnection(Pump(), out, Valve(), inlet));
  EXPECT_FALSE(Builder::IsLiveConnection(connection));
  // With the connection gone there is nothing left to remove, and a repeated deletion is reported
  // as a failure.
  EXPECT_EQ(E_FAIL, CS::DeleteConnection(Pump(), out, Valve(), inlet));

  // Nothing connected: S_OK with both outputs null and the kinds untouched.
  Connected none = ConnectedAt(Pump(), out);
  EXPECT_EQ(S_OK, none.rc);
  EXPECT_EQ(NULL_var, none.object);
  EXPECT_EQ(NULL_var, none.port);
  EXPECT_EQ(-1, none.kind);
  EXPECT_EQ(-1, none.connectedKind);
}

// The old connection runs to the valve's inlet and the new one to its other port, both from the
// pump's outlet. With 0 the old one is removed and one connection is left at the outlet; with 1
// both stay and two are counted.
TEST_F(ConnectionServices, KeepFlagDecidesWhetherTheFirstEndKeepsItsOtherConnections) {
  const KOVBaseUnknown_var out = PortOf(Pump(), 2);
  for (unsigned char keep : {0, 1}) {
    SCOPED_TRACE(keep);
    KOVBaseUnknown_var old = ConnectPumpToValve();
    KOVBaseUnknown_var made;
    ASSERT_EQ(S_OK, CS::CreateConnection(Pump(), out, Valve(), PortOf(Valve(), 2), made, keep, 0,
                                         0.0, 0));
    EXPECT_TRUE(Builder::IsLiveConnection(made));
    EXPECT_EQ(keep == 1, Builder::IsLiveConnection(old) == 1);
    EXPECT_EQ(keep == 1 ? 2 : 1, Builder::ConnectionCountAt(Pump(), out));
    // Empties the outlet for the next round. The old connection is deleted only when it was kept,
    // since otherwise the service has already removed it.
    KOVTevAsmServices::DeleteMCX(made);
    if (keep)
      KOVTevAsmServices::DeleteMCX(old);
  }
}

// A creation that fails after acceptance must not have cost the first end its connections.
TEST_F(ConnectionServices, FailedCreationKeepsTheFirstEndsConnections) {
  const KOVBaseUnknown_var out = PortOf(Pump(), 2);
  KOVBaseUnknown_var old = ConnectPumpToValve();
  // Armed only after `old` exists, because the helper goes through the same creation call and
  // would fail as well.
  ScopedFault fault("KOVITevConnectionFactory::CreateConnection", FaultKind::Fail);
  KOVBaseUnknown_var made;
  // The keep flag is 0, so a successful creation would have removed `old`. That `old` survives
  // shows that the removal does not come before the creation.
  EXPECT_EQ(E_FAIL,
            CS::CreateConnection(Pump(), out, Valve(), PortOf(Valve(), 2), made, 0, 1, 0.0, 0));
  EXPECT_EQ(NULL_var, made);
  EXPECT_TRUE(Builder::IsLiveConnection(old));
  EXPECT_EQ(1, Builder::ConnectionCountAt(Pump(), out));
}

// When the first end's other connections cannot go, the new connection goes again: the first
// end keeps exactly what it had. A removal that did its work before answering counts as done.
TEST_F(ConnectionServices, CreationWhoseRemovalsFailLeavesTheFirstEndAsItWas) {
  using KOVStandIn::FaultPhase;
  struct Case {
    const char* name;
    const char* call;
    FaultKind kind;
    // AtEntry strikes before the call has done its work, OnReturn after it. The second leaves a
    // changed model behind an error answer, so the service has to look at the model and not just
    // at the result.
    FaultPhase phase;
    // A failure comes out as E_FAIL and a raised error as E_UNEXPECTED. The two deletions that
    // strike on return are S_OK, because the old connection is gone by then.
    long expected;
  };
  const Case cases[] = {
      {"ListingFails", "KOVTevAsmServices::ListMCXAtPort", FaultKind::Fail, FaultPhase::AtEntry,
       E_FAIL},
      {"ListingRaises", "KOVTevAsmServices::ListMCXAtPort", FaultKind::Raise, FaultPhase::AtEntry,
       E_UNEXPECTED},
      {"DeletionFails", "KOVTevAsmServices::DeleteMCX", FaultKind::Fail, FaultPhase::AtEntry,
       E_FAIL},
      {"DeletionRaises", "KOVTevAsmServices::DeleteMCX", FaultKind::Raise, FaultPhase::AtEntry,
       E_UNEXPECTED},
      {"CreationFailsOnceDone", "KOVITevConnectionFactory::CreateConnection", FaultKind::Fail,
       FaultPhase::OnReturn, E_FAIL},
      {"CreationRaisesOnceDone", "KOVITevConnectionFactory::CreateConnection", FaultKind::Raise,
       FaultPhase::OnReturn, E_UNEXPECTED},
      {"DeletionFailsOnceDone", "KOVTevAsmServices::DeleteMCX", FaultKind::Fail,
       FaultPhase::OnReturn, S_OK},
      {"DeletionRaisesOnceDone", "KOVTevAsmServices::DeleteMCX", FaultKind::Raise,
       FaultPhase::OnReturn, S_OK},
  };
  // The new connection goes to the valve's second port, which `old` does not touch, so counting
  // there shows whether it was taken back.
  const KOVBaseUnknown_var out = PortOf(Pump(), 2), other = PortOf(Valve(), 2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KOVBaseUnknown_var old = ConnectPumpToValve();
    KOVBaseUnknown_var made;
    // The fault strikes once. A later DeleteMCX call, needed to take the new connection back,
    // therefore goes through even in the cases where deletion is what fails.
    KOVStandIn::ArmFaultAfter(c.call, 0, c.kind, KOVStandIn::FaultCount::Once, c.phase);
    EXPECT_EQ(c.expected, CS::CreateConnection(Pump(), out, Valve(), other, made, 0, 0, 0.0, 0));
    // Disarmed before the checks, since a fault that was not used up would hit the deletions at
    // the end of the round.
    KOVStandIn::DisarmAllFaults();
    // One connection in all cases: the new one after success, the old one after failure. Two would
    // mean a half-finished replacement, none a lost connection.
    EXPECT_EQ(1, Builder::ConnectionCountAt(Pump(), out));
    if (SUCCEEDED(c.expected)) {
      EXPECT_TRUE(Builder::IsLiveConnection(made));
      EXPECT_FALSE(Builder::IsLiveConnection(old));
      KOVTevAsmServices::DeleteMCX(made);
    } else {
      EXPECT_EQ(NULL_var, made);
      EXPECT_TRUE(Builder::IsLiveConnection(old));
      EXPECT_EQ(0, Builder::ConnectionCountAt(Valve(), other));
      // The helper keeps existing connections, so a leftover here would make the count in the next
      // round 2.
      KOVTevAsmServices::DeleteMCX(old);
    }
  }
}

// Covers three reasons for refusal: a port of another application, a second port of the same
// product, and a port that does not belong to the product named with it.
TEST_F(ConnectionServices, RefusedPairsMakeNothingAndRemoveNothing) {
  // The lambda is called on the spot because Port has no parameter for the application, which has
  // to be set before the part is built.
  KOVIPLMNavOccurrence_var duct = B().PartWithPorts(Root(), "Damper", "Damper", [] {
    PortSpec port = Port("D", KOVMathPoint(), KOVMathVector(1, 0, 0));
    port.application = "KOVHVAC";
    return std::vector<PortSpec>{port};
  }());
  const KOVBaseUnknown_var out = PortOf(Pump(), 2);
  struct Case {
    const char* name;
    KOVBaseUnknown_var product, port;
  };
  const Case cases[] = {
      {"OtherDiscipline", KOVBaseUnknown_var(duct.get()), PortOf(duct, 1)},
      {"SameProduct", Pump(), PortOf(Pump(), 1)},
      {"PortOfAnotherProduct", Valve(), PortOf(Pump(), 1)},
  };
  KOVBaseUnknown_var old = ConnectPumpToValve();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KOVBaseUnknown_var made;
    // Called with the keep flag at 0, so that a removal made before the refusal would show up as a
    // dead `old`.
    EXPECT_EQ(E_FAIL, CS::CreateConnection(Pump(), out, c.product, c.port, made, 0, 0, 0.0, 0));
    EXPECT_EQ(NULL_var, made);
    EXPECT_TRUE(Builder::IsLiveConnection(old));
  }
}

// Both calls run in one process with the variable set and then removed. A value remembered from
// the first call would make the second fail too.
TEST_F(ConnectionServices, NoMCXIsReadAtEveryCallAndMakesCreationFail) {
  const KOVBaseUnknown_var out = PortOf(Pump(), 2), other = PortOf(Valve(), 2);
  KOVBaseUnknown_var old = ConnectPumpToValve();
  KOVBaseUnknown_var made;
  {
    ScopedEnv noMCX("NoMCX", "");
    EXPECT_EQ(E_FAIL, CS::CreateConnection(Pump(), out, Valve(), other, made, 0, 0, 0.0, 0));
    EXPECT_EQ(NULL_var, made);
    EXPECT_TRUE(Builder::IsLiveConnection(old));
  }
  // Removes the variable for the rest of the test; the end of the inner scope only restored what
  // the surrounding environment had.
  ScopedEnv cleared("NoMCX", nullptr);
  EXPECT_EQ(S_OK, CS::CreateConnection(Pump(), out, Valve(), other, made, 0, 0, 0.0, 0));
  // The same call with the keep flag at 0 now carries out the replacement, so the earlier refusal
  // was due to the variable alone.
  EXPECT_FALSE(Builder::IsLiveConnection(old));
}

// In the calls with several arguments one is empty and the others are usable, so that a refusal
// can be traced to it.
TEST_F(ConnectionServices, EmptyInputsAreRejected) {
  const KOVBaseUnknown_var out = PortOf(Pump(), 2), inlet = PortOf(Valve(), 1);
  KOVBaseUnknown_var connection, empty;
  double value = 0.0;
  EXPECT_EQ(E_INVALIDARG,
            CS::CreateConnection(Pump(), empty, Valve(), inlet, connection, 0, 0, 0.0, 0));
  EXPECT_EQ(E_INVALIDARG, CS::DeleteConnection(Pump(), out, empty, inlet));
  EXPECT_EQ(E_INVALIDARG, CS::UpdateClockingAngle(empty, out, Valve(), inlet, value));
  EXPECT_EQ(E_INVALIDARG, CS::UpdateConnectionForGap(nullptr, 0.0));
  EXPECT_EQ(E_INVALIDARG, CS::GetGapValueFromCnx(nullptr, value));
  // The context is a real product, so the empty connection is what gets refused below.
  KOVIPrdObject_var context(pump.get());
  EXPECT_EQ(E_INVALIDARG, CS::ConvertMCXType(empty, context, 1));
  EXPECT_EQ(E_INVALIDARG, CS::CreateConnectionBetweenParts(nullptr, connection, 0));
  EXPECT_EQ(E_INVALIDARG, CS::ConnectHolePortPartToRouteSegment(nullptr, nullptr));

  // Outputs must come in empty, and the kinds come both or not at all.
  KOVBaseUnknown *connectedPort = nullptr, *connectedObject = Root();
  int kind = 0;
  EXPECT_EQ(E_INVALIDARG, CS::GetConnectedObject(Pump(), out, connectedPort, connectedObject));
  // Cleared so that the next refusal comes from the single kind pointer and not from the filled
  // output.
  connectedObject = nullptr;
  EXPECT_EQ(E_INVALIDARG,
            CS::GetConnectedObject(Pump(), out, connectedPort, connectedObject, &kind, nullptr));
  EXPECT_EQ(E_INVALIDARG, CS::GetConnectedObject(nullptr, out, connectedPort, connectedObject));
}

// ---------------------------------------------------------------------------------- platform
// errors

struct RaisedCase {
  // The beginning of the name chooses the operation the test runs: Create, Delete or Clocking. A
  // new case has to start with one of these, or no operation is called and the hit count below
  // fails.
  std::string name;
  // The platform call that raises; the same string is used afterwards to ask how often the fault
  // struck.
  const char* call;
  long expected;  // the operation's result when the platform call raises
};

class ConnectionServicesRaise : public ConnectionServices,
                                public ::testing::WithParamInterface<RaisedCase> {};

TEST_P(ConnectionServicesRaise, PlatformErrorsBecomeTheOperationsAnswer) {
  const KOVBaseUnknown_var out = PortOf(Pump(), 2), inlet = PortOf(Valve(), 1);
  KOVBaseUnknown_var old;
  // A deletion needs a connection to work on, and it has to be made before the fault is armed. The
  // rfind with position 0 is a test for a prefix.
  if (GetParam().name.rfind("Delete", 0) == 0)
    old = ConnectPumpToValve();
  ScopedFault fault(GetParam().call, FaultKind::Raise);
  long rc = S_OK;
  KOVBaseUnknown_var made;
  double angle = 0.0;
  // The keep flag is 0 and clocking is 1, so creation runs through its removal and clocking steps
  // as well. With other values the faults placed in those steps would not be reached.
  if (GetParam().name.rfind("Create", 0) == 0)
    rc = CS::CreateConnection(Pump(), out, Valve(), inlet, made, 0, 1, 0.0, 0);
  else if (GetParam().name.rfind("Delete", 0) == 0)
    rc = CS::DeleteConnection(Pump(), out, Valve(), inlet);
  else if (GetParam().name.rfind("Clocking", 0) == 0)
    rc = CS::UpdateClockingAngle(Pump(), out, Valve(), inlet, angle);
  EXPECT_EQ(GetParam().expected, rc);
  // One hit proves that the result comes from the armed call, which matters most for the case that
  // still expects S_OK.
  EXPECT_EQ(1, KOVStandIn::FaultHits(GetParam().call));
}

INSTANTIATE_TEST_SUITE_P(
    Calls, ConnectionServicesRaise,
    ::testing::Values(
        RaisedCase{"CreateAcceptance", "KOVITevConnectionFactory::CanConnect", E_UNEXPECTED},
        RaisedCase{"CreateCreation", "KOVITevConnectionFactory::CreateConnection", E_UNEXPECTED},
        RaisedCase{"CreateRemoval", "KOVTevAsmServices::ListMCXAtPort", E_UNEXPECTED},
        // The clocking step catches its own error and its result is not looked at.
        RaisedCase{"CreateClocking", "KOVITevConnectable::SetClockingAngle", S_OK},
        RaisedCase{"DeleteSearch", "KOVITevConnectionFactory::IsConnected", E_UNEXPECTED},
        RaisedCase{"DeleteRemoval", "KOVITevConnectionFactory::RemoveConnections", E_UNEXPECTED},
        RaisedCase{"ClockingGeometry", "KOVTevPortServices::GetPortGeometry", E_UNEXPECTED},
        RaisedCase{"ClockingStore", "KOVITevConnectable::SetClockingAngle", E_UNEXPECTED}),
    KOVTest::CaseName());

// ---------------------------------------------------------------------------------- clocking angle

TEST_F(ConnectionServices, ClockingAngleIsMeasuredInGlobalFramesAndStoredOnTheSecondEnd) {
  const KOVBaseUnknown_var out = PortOf(Pump(), 2), inlet = PortOf(Valve(), 1);
  // The pump's up is Z; the valve's is Y in its frame: a quarter turn about the valve's inlet
  // axis (-X), until the valve is turned a quarter about X itself.
  KOVBaseUnknown_var connection = ConnectPumpToValve(0.0, 1);
  double stored = -1.0;
  // The angle is kept per end. The read at the valve succeeds, while the one at the pump below
  // finds nothing, so an angle stored on the wrong end would be noticed.
  ASSERT_TRUE(Builder::ClockingAngleOf(connection, Valve(), stored));
  EXPECT_NEAR(KOVPIBY2, stored, 1e-9);
  EXPECT_FALSE(Builder::ClockingAngleOf(connection, Pump(), stored));

  // The rotation applies first, in the valve's own frame, and the translation then carries it back
  // to 300, as the position is replaced as a whole. The turn brings the inlet's up from Y to Z, in
  // line with the pump's, so the angle becomes 0.
  KOVIFluMovable_var(valve.get())
      ->SetPosition(Translated(300, 0, 0) *
                        KOVMathTransformation(KOVMathPoint(), KOVMathVector(1, 0, 0), KOVPIBY2),
                    1);
  double angle = -1.0;
  // With the connection passed in, the call both returns the angle and writes it to the
  // connection, replacing the quarter turn stored at creation.
  EXPECT_EQ(S_OK, CS::UpdateClockingAngle(Pump(), out, Valve(), inlet, angle, connection));
  EXPECT_NEAR(0.0, angle, 1e-9);
  double read = -1.0;
  // Read through the valve's own interface, starting from -1, to check the stored value and not
  // the one the service returned.
  EXPECT_EQ(S_OK, KOVITevConnectable_var(valve.get())->GetClockingAngle(inlet, connection, read));
  EXPECT_NEAR(0.0, read, 1e-9);
}

TEST_F(ConnectionServices, ClockingAngleNeedsPlmPortsAndAConnectableSecondProduct) {
  const KOVBaseUnknown_var out = PortOf(Pump(), 2), inlet = PortOf(Valve(), 1);
  KOVBaseUnknown_var connection = ConnectPumpToValve();
  double angle = -1.0;
  // A route point has no port geometry to measure a frame from, so the second end is refused.
  EXPECT_EQ(E_FAIL, CS::UpdateClockingAngle(Pump(), out, Pipe(), PointOf(Pipe(), 1), angle));

  // The valve stops answering to the interface that stores the angle. Port geometry can still be
  // read, so the computation succeeds and only the store fails.
  KOVStandIn::Refuse(valve, IID_KOVITevConnectable);
  EXPECT_EQ(E_FAIL, CS::UpdateClockingAngle(Pump(), out, Valve(), inlet, angle, connection));
  EXPECT_NEAR(KOVPIBY2, angle, 1e-9);  // written before the store failed
}

// ---------------------------------------------------------------------------------- convert

TEST_F(ConnectionServices, ConvertMakesTheNewTypeFromTheContextsEndAndHandsItBack) {
  const KOVBaseUnknown_var out = PortOf(Pump(), 2), inlet = PortOf(Valve(), 1);
  struct Case {
    const char* name;
    KOVBaseUnknown* context;
    KOVBaseUnknown* clockedProduct;  // the second end as the context sees it
    KOVBaseUnknown* firstEnd;        // of the new connection: the end the context sees first
    KOVBaseUnknown* firstPort;
  };
  // The order of the ends depends on the context: the pump puts itself first, while the valve and
  // the assembly both put the valve first. The clocking angle then lands on the other product.
  const Case cases[] = {{"FromPump", pump, valve, pump, out},
                        {"FromValve", valve, pump, valve, inlet},
                        {"FromAssembly", root, pump, valve, inlet}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Conversion overwrites the handler passed in, so a second one keeps the old connection for
    // the comparisons.
    KOVBaseUnknown_var old = ConnectPumpToValve(0.003), connection = old;
    KOVIPrdObject_var context(c.context);
    ASSERT_EQ(S_OK, CS::ConvertMCXType(connection, context, 2));
    EXPECT_FALSE(KOVComCmp(old, connection));
    EXPECT_FALSE(Builder::IsLiveConnection(old));
    EXPECT_TRUE(KOVComCmp(connection, Builder::ConnectionBetween(Pump(), out, Valve(), inlet)));
    unsigned char type = 0;
    double gap = -1.0, angle = 0.0;
    ASSERT_TRUE(Builder::TypeOf(connection, type));
    EXPECT_EQ(2, type);
    ASSERT_TRUE(Builder::GapOf(connection, gap));
    // The gap is not carried over: the old connection had 0.003 and the new one starts at 0.
    EXPECT_EQ(0.0, gap);
    EXPECT_TRUE(Builder::ClockingAngleOf(connection, c.clockedProduct, angle));
    // The ends in the order the new connection keeps them, as the assembly sees it.
    KOVBaseUnknown *first = nullptr, *second = nullptr, *firstPort = nullptr, *secondPort = nullptr;
    ASSERT_EQ(S_OK, KOVTevAsmServices::GetMCXPortsAndProducts(connection, root, first, second,
                                                              firstPort, secondPort));
    // All four outputs are put into handlers although just two are compared, since the call hands
    // out a reference for each.
    const KOVBaseUnknown_var ends[] = {Held(first), Held(second), Held(firstPort),
                                       Held(secondPort)};
    EXPECT_EQ(1, KOVComCmp(ends[0], c.firstEnd));
    EXPECT_EQ(1, KOVComCmp(ends[2], c.firstPort));
    KOVTevAsmServices::DeleteMCX(connection);
  }
}

// Conversion creates first and deletes afterwards, so a failed creation must leave the old
// connection, its gap and the caller's handler as they were.
TEST_F(ConnectionServices, ConvertThatCannotCreateKeepsTheOldConnection) {
  KOVBaseUnknown_var old = ConnectPumpToValve(0.003), connection = old;
  KOVIPrdObject_var context(pump.get());
  {
    ScopedFault fault("KOVTevAsmServices::CreateMCX", FaultKind::Fail);
    EXPECT_EQ(E_FAIL, CS::ConvertMCXType(connection, context, 2));
  }
  // A creation that made the connection and then answered an error leaves nothing behind.
  for (FaultKind kind : {FaultKind::Fail, FaultKind::Raise}) {
    // The fault strikes after the new connection was made, so there are briefly two between the
    // ports. The count of 1 below shows that the new one was found and removed.
    ScopedFault fault("KOVTevAsmServices::CreateMCX", kind, KOVStandIn::FaultCount::Once,
                      KOVStandIn::FaultPhase::OnReturn);
    // A raised error also comes out as E_FAIL here, whereas CreateConnection answers E_UNEXPECTED
    // to one.
    EXPECT_EQ(E_FAIL, CS::ConvertMCXType(connection, context, 2));
    EXPECT_EQ(1, Builder::ConnectionCountAt(Pump(), PortOf(Pump(), 2)));
  }
  EXPECT_TRUE(KOVComCmp(old, connection));
  EXPECT_TRUE(Builder::IsLiveConnection(old));
  double gap = 0.0;
  EXPECT_TRUE(Builder::GapOf(old, gap));
  EXPECT_DOUBLE_EQ(0.003, gap);

  // A context that holds neither end cannot see the connection: nothing changes either.
  KOVIPLMNavOccurrence_var stranger = B().Part(Root(), "Equipment", "Stranger");
  KOVIPrdObject_var outside(stranger.get());
  EXPECT_EQ(E_FAIL, CS::ConvertMCXType(connection, outside, 2));
  EXPECT_TRUE(Builder::IsLiveConnection(old));
}

// The old connection stays when it cannot be deleted, and then the new one goes: never two
// connections between the same two ports.
TEST_F(ConnectionServices, ConvertWhoseDeletionFailsKeepsOnlyTheOldConnection) {
  using KOVStandIn::FaultPhase;
  const KOVBaseUnknown_var out = PortOf(Pump(), 2);
  struct Case {
    const char* name;
    FaultKind kind;
    FaultPhase phase;
    long expected;
  };
  // A deletion that fails at entry leaves the old connection in place, so the conversion is
  // undone. One that fails on return has already removed it, so the new connection stays and the
  // answer is S_OK.
  const Case cases[] = {{"Fails", FaultKind::Fail, FaultPhase::AtEntry, E_FAIL},
                        {"Raises", FaultKind::Raise, FaultPhase::AtEntry, E_FAIL},
                        {"FailsOnceDone", FaultKind::Fail, FaultPhase::OnReturn, S_OK},
                        {"RaisesOnceDone", FaultKind::Raise, FaultPhase::OnReturn, S_OK}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KOVBaseUnknown_var old = ConnectPumpToValve(0.003), connection = old;
    KOVIPrdObject_var context(pump.get());
    // Struck once only, so that taking the new connection back is not hit by the same fault.
    KOVStandIn::ArmFaultAfter("KOVTevAsmServices::DeleteMCX", 0, c.kind,
                              KOVStandIn::FaultCount::Once, c.phase);
    EXPECT_EQ(c.expected, CS::ConvertMCXType(connection, context, 2));
    KOVStandIn::DisarmAllFaults();
    EXPECT_EQ(1, Builder::ConnectionCountAt(Pump(), out));
    // The handler changes exactly when the conversion succeeds; after a failure it still points at
    // the old connection.
    EXPECT_EQ(SUCCEEDED(c.expected), !KOVComCmp(old, connection));
    EXPECT_EQ(SUCCEEDED(c.expected), !Builder::IsLiveConnection(old));
    // Whichever connection survived, the caller's handler refers to it, which also lets the line
    // below clear the port for the next round.
    EXPECT_TRUE(Builder::IsLiveConnection(connection));
    KOVTevAsmServices::DeleteMCX(connection);
  }
}

// ---------------------------------------------------------------------------------- connected
// object

TEST_F(ConnectionServices, KindsTellRoutesPortsAndRoutePointsApart) {
  // Builds a route that carries a PLM port instead of being joined at a route point. The port's
  // type name is the only thing that varies, and it decides between two of the kinds.
  auto routeWithPort = [&](const std::string& name, const std::string& typeName) {
    PortSpec port = Port("P", KOVMathPoint(), KOVMathVector(1, 0, 0));
    port.typeName = typeName;
    return B().PartWithPorts(Root(), "KOVPipingRigidRoute", name, {port});
  };
  KOVIPLMNavOccurrence_var pipeX = routeWithPort("PipeX", "Piping_PipeXPort");
  KOVIPLMNavOccurrence_var plain = routeWithPort("Plain", "Piping_Port");
  KOVIPLMNavOccurrence_var untyped = routeWithPort("Untyped", "");
  // A point inside the valve that is not one of its ports, for the case of a connection to a plain
  // feature.
  KOVISpecObject_var feature = Builder::Point(valve, KOVMathPoint(0, 0, 0), "Spot");
  // A branch point: a point on the pipe's curve, in the pipe's part.
  KOVISpecObject_var curve = Builder::PolylineCurve(
      pipe, {KOVMathPoint(0, 0, 0), KOVMathPoint(2000, 0, 0)}, "Branch curve");
  KOVISpecObject_var branchPoint =
      Builder::PointOnCurve(pipe, curve, KOVISpecObject_var(PointOf(Pipe(), 1).get()), 0.5);

  struct Case {
    const char* name;
    KOVBaseUnknown_var object, port;
    int kind;
  };
  // The number is the expected kind. A route's own port gives 4 for the PipeX type and 2
  // otherwise, with or without a type name. A route point gives 1, but 5 when it lies on a curve.
  const Case cases[] = {
      {"PartPort", Valve(), PortOf(Valve(), 1), 3},
      {"PartFeature", Valve(), KOVBaseUnknown_var(feature.get()), 0},
      {"RoutePoint", Pipe(), PointOf(Pipe(), 3), 1},
      {"RoutePointOnCurve", Pipe(), KOVBaseUnknown_var(branchPoint.get()), 5},
      {"RoutePipeXPort", KOVBaseUnknown_var(pipeX.get()), PortOf(pipeX, 1), 4},
      {"RoutePlainPort", KOVBaseUnknown_var(plain.get()), PortOf(plain, 1), 2},
      {"RouteUntypedPort", KOVBaseUnknown_var(untyped.get()), PortOf(untyped, 1), 2},
  };
  const KOVBaseUnknown_var out = PortOf(Pump(), 2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The builder makes the connection, so the cases do not depend on which pairs the service
    // would accept.
    KOVBaseUnknown_var connection = Builder::Connect(Pump(), out, c.object, c.port);
    ASSERT_NE(NULL_var, connection);
    Connected fromPump = ConnectedAt(Pump(), out);
    ASSERT_EQ(S_OK, fromPump.rc);
    EXPECT_TRUE(KOVComCmp(c.object, fromPump.object));
    EXPECT_TRUE(KOVComCmp(c.port, fromPump.port));
    EXPECT_EQ(3, fromPump.kind);
    EXPECT_EQ(c.kind, fromPump.connectedKind);
    if (c.kind != 1 && c.kind != 5) {  // route points are looked up among the route's first
      // Asked from the other side the two kinds swap places: the case's own kind comes first and
      // the pump's 3 second.
      Connected back = ConnectedAt(c.object, c.port);
      ASSERT_EQ(S_OK, back.rc);
      EXPECT_TRUE(KOVComCmp(out, back.port));
      EXPECT_EQ(c.kind, back.kind);
      EXPECT_EQ(3, back.connectedKind);
    }
    // All cases use the pump's outlet, and the query returns the first connection there, so each
    // one has to be gone before the next is made.
    KOVTevAsmServices::DeleteMCX(connection);
  }

  // A route's PLM port without its application views cannot be classified.
  KOVBaseUnknown_var connection = Builder::Connect(Pump(), out, pipeX, PortOf(pipeX, 1));
  // The connection and both objects still exist; only the view needed to tell the port kinds apart
  // is taken away. The query then fails as a whole and hands out neither object nor port.
  KOVStandIn::Refuse(PortOf(pipeX, 1), IID_KOVITevObject);
  Connected refused = ConnectedAt(Pump(), out);
  EXPECT_EQ(E_FAIL, refused.rc);
  EXPECT_EQ(NULL_var, refused.object);
  EXPECT_EQ(NULL_var, refused.port);
}

struct NodeCase {
  std::string name;
  // Copied into the script by the test. In the table, empty braces leave a field unset, so that
  // query fails, while an empty vector is an answer without points.
  std::optional<std::vector<int>> offsetNode, supportNode, plainNode;
  int searchedPoint;   // the route point asked about
  int connectedPoint;  // where the part is connected; 0: at a feature off the route
  long expected;
  // Needed beside the result, because S_OK also stands for a point where nothing was found.
  bool found;
};

class ConnectionServicesNodes : public ConnectionServices,
                                public ::testing::WithParamInterface<NodeCase> {};

TEST_P(ConnectionServicesNodes, RoutePointSearchMovesToThePointCarryingTheConnection) {
  const NodeCase& c = GetParam();
  // Made inside the test because the fixture's own pipe does not answer from the script.
  KOVIPLMNavOccurrence_var route = Pipe(B(), Root(), kScriptedType);
  const KOVBaseUnknown_var routeBase(route.get());
  script.offsetNode = c.offsetNode;
  script.supportNode = c.supportNode;
  script.plainNode = c.plainNode;
  KOVBaseUnknown_var offRoute(Builder::Point(route, KOVMathPoint(5, 5, 5), "Off").get());
  const KOVBaseUnknown_var searched = c.searchedPoint ? PointOf(route, c.searchedPoint) : offRoute;
  const KOVBaseUnknown_var target = c.connectedPoint ? PointOf(route, c.connectedPoint) : offRoute;
  const KOVBaseUnknown_var out = PortOf(Pump(), 2);
  ASSERT_NE(NULL_var, Builder::Connect(Pump(), out, routeBase, target));

  // Asked from the route's side, as this is where the search goes through the nodes; asked from
  // the pump, the port would lead straight to the connection.
  Connected result = ConnectedAt(routeBase, searched);
  EXPECT_EQ(c.expected, result.rc);
  EXPECT_EQ(c.found, result.object != NULL_var);
  if (c.found) {
    EXPECT_TRUE(KOVComCmp(Pump(), result.object));
    EXPECT_TRUE(KOVComCmp(out, result.port));
    // Also holds for the point off the route: on a route such a point counts as kind 1, while a
    // plain feature of the valve gives 0.
    EXPECT_EQ(1, result.kind);
    EXPECT_EQ(3, result.connectedKind);
  }
}

// An offset node with points 1 and 2 sends a search for 1 to 2 and the reverse; a pair of 1 and 1,
// or a single point, names no other point and fails. Support and plain nodes keep the point
// searched, but a plain node listing 1 and 3 fails for point 2. With no node at all the answer is
// S_OK and nothing, even though the pump is connected there.
INSTANTIATE_TEST_SUITE_P(
    Answers, ConnectionServicesNodes,
    ::testing::Values(
        NodeCase{"OffsetPairUsesTheOtherPoint", std::vector<int>{1, 2}, {}, {}, 1, 2, S_OK, true},
        NodeCase{"OffsetPairFromTheSecond", std::vector<int>{1, 2}, {}, {}, 2, 1, S_OK, true},
        NodeCase{"OffsetPairOfOnePoint", std::vector<int>{1, 1}, {}, {}, 1, 1, E_FAIL, false},
        NodeCase{"OffsetAnswerTooShort", std::vector<int>{2}, {}, {}, 1, 1, E_FAIL, false},
        NodeCase{"SupportKeepsThePoint", {}, std::vector<int>{3, 2}, {}, 2, 2, S_OK, true},
        NodeCase{"PlainKeepsThePoint", {}, {}, std::vector<int>{2}, 2, 2, S_OK, true},
        NodeCase{"PlainWithoutThePoint", {}, {}, std::vector<int>{1, 3}, 2, 2, E_FAIL, false},
        NodeCase{"EmptyRelatedPoints", {}, {}, std::vector<int>{}, 2, 2, E_FAIL, false},
        NodeCase{"NothingAtTheNode", {}, {}, {}, 2, 2, S_OK, false},
        NodeCase{"PointOffTheRoute", {}, {}, {}, 0, 0, S_OK, true}),
    KOVTest::CaseName());

// A point that stands twice on the route is searched at its first index.
TEST_F(ConnectionServices, RoutePointStandingTwiceIsSearchedAtItsFirstIndex) {
  KOVIPLMNavOccurrence_var route = Pipe(B(), Root(), kScriptedType);
  const KOVBaseUnknown_var routeBase(route.get());
  const KOVBaseUnknown_var first = PointOf(route, 1);
  KOVIL3gGeomRoute_var geometry(Builder::GeomRouteOf(route).get());
  // Puts the first point in place of the third, so one object now stands at the indices 1 and 3.
  ASSERT_EQ(S_OK, geometry->ReplacePoint(KOVISpecObject_var(first.get()), 3, 0));
  const KOVBaseUnknown_var out = PortOf(Pump(), 2);
  ASSERT_NE(NULL_var, Builder::Connect(Pump(), out, routeBase, first));
  // The search takes index 1 for the point. A node that lists 1 therefore matches, and one that
  // lists only 3 fails, although the same object stands there.
  for (const int related : {1, 3}) {
    SCOPED_TRACE(related);
    script.plainNode = std::vector<int>{related};
    Connected result = ConnectedAt(routeBase, first);
    EXPECT_EQ(related == 1 ? S_OK : E_FAIL, result.rc);
    EXPECT_EQ(related == 1, result.object != NULL_var);
  }
}

// ---------------------------------------------------------------------------------- between parts

TEST_F(ConnectionServices, PlacementRequestConnectsTwoPartPortsOnly) {
  const KOVBaseUnknown_var out = PortOf(Pump(), 2), inlet = PortOf(Valve(), 1);
  // What is made with `new` in this test is released once by the test itself, with the port
  // objects going after the requests that use them. `placeOn` and `assigned` serve several
  // requests and so are released near the end.
  auto* placeOn = new KOVL3dPortDataTevPort(pump, out);
  auto* assigned = new KOVL3dPortDataTevPort(valve, inlet);
  auto* request = new KOVL3dPartPositionData(placeOn);
  request->AssignPartPort(assigned, nullptr, 0);
  request->SetGapValue(0.004);
  KOVBaseUnknown_var connection;
  EXPECT_EQ(S_OK, CS::CreateConnectionBetweenParts(request, connection, 0));
  EXPECT_TRUE(KOVComCmp(connection, Builder::ConnectionBetween(Pump(), out, Valve(), inlet)));
  double gap = 0.0, angle = 0.0;
  EXPECT_TRUE(Builder::GapOf(connection, gap));
  EXPECT_DOUBLE_EQ(0.004, gap);
  // The angle is found at the valve: the assigned part is the second end, and the part it is
  // placed on the first.
  EXPECT_TRUE(Builder::ClockingAngleOf(connection, Valve(), angle));

  // On a route point nothing is made, and the out connection comes back empty.
  auto* onRoute = new KOVL3dPortDataRoutePoint(pipe, 2, 0.0, 7);
  auto* routeRequest = new KOVL3dPartPositionData(onRoute);
  routeRequest->AssignPartPort(assigned, nullptr, 0);
  // The handler still holds the connection made above, so the null below proves that the service
  // empties it.
  EXPECT_EQ(S_OK, CS::CreateConnectionBetweenParts(routeRequest, connection, 0));
  EXPECT_EQ(NULL_var, connection);
  routeRequest->Release();

  // Without an assignment the request is unusable.
  auto* bare = new KOVL3dPartPositionData(placeOn);
  EXPECT_EQ(E_INVALIDARG, CS::CreateConnectionBetweenParts(bare, connection, 0));
  bare->Release();

  // A place-on port that cannot be read is not taken for one that is not a part port.
  {
    ScopedFault fault("KOVL3dPartPositionData::GetPlaceOnPort", FaultKind::Fail);
    // This request succeeded before, so the refusal comes from the failed read. S_OK with no
    // connection would look just like placement on a route point.
    EXPECT_EQ(E_INVALIDARG, CS::CreateConnectionBetweenParts(request, connection, 0));
    EXPECT_EQ(NULL_var, connection);
  }

  // A platform error is flushed and the result so far returned.
  auto* raising = new KOVL3dPartPositionData(placeOn);
  raising->AssignPartPort(assigned, nullptr, 0);
  {
    ScopedFault fault("KOVITevConnectionFactory::CanConnect", FaultKind::Raise);
    EXPECT_EQ(E_UNEXPECTED, CS::CreateConnectionBetweenParts(raising, connection, 0));
  }
  raising->Release();
  request->Release();
  placeOn->Release();
  assigned->Release();
  onRoute->Release();
}

// ---------------------------------------------------------------------------------- hole ports

class HolePorts : public ConnectionServices {
 protected:
  KOVIPLMNavOccurrence_var Route() { return Pipe(B(), Root(), kScriptedType); }
  // A part with two hole ports along X at +-50, or one typed port, placed at x along the route.
  KOVIPLMNavOccurrence_var Tee(double x, std::vector<PortSpec> ports) {
    return B().PartWithPorts(Root(), "Tee", "Tee", ports, Translated(x, 0, 0));
  }
  // Both ports have geometry type 2, which is accepted as a hole port, and lie 50 to either side
  // of the part's origin. The part's position thus decides which of them is nearer to a node.
  static std::vector<PortSpec> TwoHoles() {
    return {Port("H1", KOVMathPoint(-50, 0, 0), KOVMathVector(-1, 0, 0), {0, 0, 1}, 2),
            Port("H2", KOVMathPoint(50, 0, 0), KOVMathVector(1, 0, 0), {0, 0, 1}, 2)};
  }
  // Wraps the parts and the node in port data objects, calls the service and hands back its
  // result. The result is kept in a variable so that the wrappers can be released first, on
  // failure as well.
  long Place(KOVIPLMNavOccurrence* route, int node, KOVIPLMNavOccurrence* part, bool both) {
    auto* routePoint = new KOVL3dPortDataRoutePoint(route, node, 0.0, node == 1 ? 6 : 7);
    auto* first = new KOVL3dPortDataTevPort(part, PortOf(part, 1));
    // Left null for a part with one port, so the service gets a single assignment and the script
    // records a single entry.
    KOVL3dPortDataTevPort* second =
        both ? new KOVL3dPortDataTevPort(part, PortOf(part, 2)) : nullptr;
    const long rc = CS::ConnectHolePortPartToRouteSegment(routePoint, first, second);
    routePoint->Release();
    first->Release();
    if (second)
      second->Release();
    return rc;
  }
};

// The node is at 1000. A part at 1030 has its ports at 980 and 1080, 20 and 80 away, so H1 goes
// first; at 970 they are at 920 and 1020 and H2 goes first. At 1000 both are 50 away and H2 is
// taken, so the comparison must not favour H1 on equal distances.
TEST_F(HolePorts, NearerPortIsImportedFirstAndTheSecondOnATie) {
  struct Case {
    const char* name;
    double x;
    std::vector<std::string> order;
  };
  const Case cases[] = {{"FirstNearer", 1030, {"H1", "H2"}},
                        {"SecondNearer", 970, {"H2", "H1"}},
                        {"Tie", 1000, {"H2", "H1"}}};
  KOVIPLMNavOccurrence_var route = Route();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The pipe adds to these lists at each import, so they are cleared or the second round would
    // compare four names.
    script.imported.clear();
    script.reversed.clear();
    KOVIPLMNavOccurrence_var tee = Tee(c.x, TwoHoles());
    ASSERT_EQ(S_OK, Place(route, 2, tee, true));
    EXPECT_EQ(c.order, script.imported);
  }
}

TEST_F(HolePorts, RouteDirectionIsReversedAtTheFirstNode) {
  // A single hole port facing +X: along the route at an inner node, against the reversed
  // direction at the first node, where it is turned round.
  KOVIPLMNavOccurrence_var route = Route();
  for (int node : {1, 2}) {
    SCOPED_TRACE(node);
    script.reversed.clear();
    // The part is put exactly on the node under test, at 0 or at 1000, so that distance has no
    // influence and only the direction counts.
    KOVIPLMNavOccurrence_var tee = Tee(
        node == 1 ? 0 : 1000, {Port("H", KOVMathPoint(), KOVMathVector(1, 0, 0), {0, 0, 1}, 2)});
    ASSERT_EQ(S_OK, Place(route, node, tee, false));
    // Compares the whole list, so it also checks that one port was imported and no second one.
    EXPECT_EQ(std::vector<int>{node == 1 ? 1 : 0}, script.reversed);
  }
}

// The node is at 1000. With the offset 30 behind, a part at 1030 has its offset point on the node
// and is inverted, while at 970 the offset point lies at 940, farther than the port, and it is
// not. With the offset ahead the rule turns round: the part at 970 has its offset point on the
// node and stays, and the one at 1030, with the offset at 1060, is inverted.
TEST_F(HolePorts, OffsetPortIsInvertedByWhichPointIsNearerTheNode) {
  struct Case {
    const char* name;
    double offsetX;  // behind the port (negative) passes the offset test
    double partX;
    int inverted;
  };
  const Case cases[] = {{"BehindOffsetNearer", -30, 1030, 1},
                        {"BehindPortNearer", -30, 970, 0},
                        {"AheadOffsetNearer", 30, 970, 0},
                        {"AheadPortNearer", 30, 1030, 1}};
  KOVIPLMNavOccurrence_var route = Route();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    script.reversed.clear();
    // Geometry type 3 goes with a port that carries an offset point; the offset is given in the
    // part's frame and moves with the part.
    PortSpec port = Port("O", KOVMathPoint(), KOVMathVector(1, 0, 0), {0, 0, 1}, 3);
    port.withOffset = true;
    port.offset = KOVMathPoint(c.offsetX, 0, 0);
    KOVIPLMNavOccurrence_var tee = Tee(c.partX, {port});
    ASSERT_EQ(S_OK, Place(route, 2, tee, false));
    EXPECT_EQ(std::vector<int>{c.inverted}, script.reversed);
  }
}

// Refused inputs give E_INVALIDARG, whereas a failure of the import itself is passed on with its
// own result.
TEST_F(HolePorts, UnusableInputsAndFailedImportsAreReported) {
  KOVIPLMNavOccurrence_var route = Route();
  KOVIPLMNavOccurrence_var tee = Tee(1000, TwoHoles());
  KOVIPLMNavOccurrence_var plainPart =
      Tee(1000, {Port("P", KOVMathPoint(), KOVMathVector(1, 0, 0), {0, 0, 1}, 0)});
  EXPECT_EQ(E_INVALIDARG, Place(route, 4, tee, true));  // beyond the last point
  EXPECT_EQ(E_INVALIDARG, Place(pump, 1, tee, true));   // no route
  KOVStandIn::RouteSpec bare;
  bare.type = kScriptedType;
  // Without geometry the scripted pipe answers E_FAIL for its number of points, so even node 1
  // does not exist.
  bare.withGeometry = false;
  KOVIPLMNavOccurrence_var pointless = B().RigidRoute(Root(), bare);
  EXPECT_EQ(E_INVALIDARG, Place(pointless, 1, tee, true));     // a route without points
  EXPECT_EQ(E_INVALIDARG, Place(route, 2, plainPart, false));  // not a hole port
  // Set last, because the refusals above have to come from the inputs. The same placement succeeds
  // in the tie case, so the E_FAIL below can only come from the import.
  script.importResult = E_FAIL;
  EXPECT_EQ(E_FAIL, Place(route, 2, tee, true));
}

}  // namespace
