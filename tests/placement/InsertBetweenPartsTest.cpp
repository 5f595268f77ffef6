// A part inserted between two parts joined port to port: the old parts are pushed apart by the
// new part's length and joined to it; a step that fails once the joint is open puts the model
// back as it was found.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "KOVL3dUpdateManager.h"
#include "control/Faults.h"
#include "model/Builder.h"
#include "support/PartScene.h"

namespace {

using KOVStandIn::Builder;

// The environment variable set (or unset, for a null value) for the scope.
class ScopedVariable {
 public:
  // The old value is copied into _old before anything changes, because the string getenv returns
  // may be overwritten by the setenv or unsetenv that follows.
  ScopedVariable(const char* name, const char* value) : _name(name) {
    if (const char* old = std::getenv(name))
      _old = old, _had = true;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedVariable() {
    if (_had)
      setenv(_name.c_str(), _old.c_str(), 1);
    else
      unsetenv(_name.c_str());
  }

 private:
  std::string _name, _old;
  // Tells a variable that was unset from one set to an empty string: the destructor removes the
  // first and restores the second.
  bool _had = false;
};

class InsertBetweenParts : public KOVTest::PartScene {
 protected:
  void SetUp() override {
    PartScene::SetUp();
    // X ends at 500 and Y starts there, joined; N is 200 long, centred on the joint.
    x = builder.PartWithPorts(root, "KOVValve", "X",
                              {PortAt("X1", KOVMathPoint(500, 0, 0), KOVMathVector(1, 0, 0))});
    y = builder.PartWithPorts(root, "KOVValve", "Y",
                              {PortAt("Y1", KOVMathPoint(500, 0, 0), KOVMathVector(-1, 0, 0))});
    n = Inline(400, 600, "N");
    xPort = Builder::PortsOf(x)[1];
    yPort = Builder::PortsOf(y)[1];
    // The insertion depends on this joint: with two parts that merely touch, UpdateParts fails, as
    // PartsThatAreNotJoinedAreLeftAlone shows.
    Builder::Connect(x, xPort, y, yPort);
  }
  long Insert() {
    // The two lists go together by position: N's first port faces X and its second faces Y, which
    // is what XN and NY look for afterwards.
    const Request request = RequestOn({PartPort(x, 1), PartPort(y, 1)},
                                      {{PartPort(n, 1), nullptr}, {PartPort(n, 2), nullptr}});
    KOVL3dUpdateManager manager;
    int status = -1;
    return manager.UpdateParts(request, &status, 1, 0, nullptr, 0);
  }
  double XAt() { return PositionOf(PartPort(x, 1)).GetX(); }
  double YAt() { return PositionOf(PartPort(y, 1)).GetX(); }
  // Asks in both directions, so the answer does not depend on which of the two parts the
  // connection was created from.
  bool Joined(KOVBaseUnknown* a, KOVBaseUnknown* aPort, KOVBaseUnknown* b, KOVBaseUnknown* bPort) {
    return Builder::ConnectionBetween(a, aPort, b, bPort) != NULL_var ||
           Builder::ConnectionBetween(b, bPort, a, aPort) != NULL_var;
  }
  bool XY() { return Joined(x, xPort, y, yPort); }
  bool XN() { return Joined(x, xPort, n, Builder::PortsOf(n)[1]); }
  bool NY() { return Joined(n, Builder::PortsOf(n)[2], y, yPort); }

  KOVIPLMNavOccurrence_var x, y, n;
  KOVBaseUnknown_var xPort, yPort;
};

TEST_F(InsertBetweenParts, TheOldPartsMakeRoomAndAreJoinedToTheNewOne) {
  ASSERT_TRUE(XY());
  EXPECT_EQ(S_OK, Insert());
  // N fills 400 to 600 around the joint at 500, so X goes back by 100 and Y goes forward by 100.
  EXPECT_NEAR(400.0, XAt(), 0.001);
  EXPECT_NEAR(600.0, YAt(), 0.001);
  EXPECT_TRUE(XN());
  EXPECT_TRUE(NY());
  EXPECT_FALSE(XY());
}

TEST_F(InsertBetweenParts, AStepFailingAfterTheJointIsOpenedPutsTheModelBack) {
  struct Case {
    const char* name;
    const char* call;
    int passes;  // how often the call goes through before it fails once
  };
  const std::vector<Case> cases = {
      {"X cannot be moved", "KOVIFluMovable::Move", 0},
      {"Y cannot be moved", "KOVIFluMovable::Move", 1},
      {"X-N cannot be connected", "KOVITevConnectionFactory::CreateConnection", 0},
      {"N-Y cannot be connected", "KOVITevConnectionFactory::CreateConnection", 1},
  };
  // The fixture is not rebuilt between cases, so each round also relies on the model the round
  // before has put back.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // With passes at 1 the first call succeeds and the second fails. For Move, X has then already
    // gone to 400 and must return to 500; for CreateConnection, X-N already exists and must be
    // removed again.
    KOVStandIn::ArmFaultAfter(c.call, c.passes, KOVStandIn::FaultKind::Fail);
    EXPECT_EQ(E_FAIL, Insert());
    // Shows that E_FAIL came from the armed call and not from an earlier refusal that never opened
    // the joint.
    EXPECT_EQ(1, KOVStandIn::FaultHits(c.call));
    KOVStandIn::DisarmAllFaults();
    EXPECT_NEAR(500.0, XAt(), 0.001);
    EXPECT_NEAR(500.0, YAt(), 0.001);
    EXPECT_TRUE(XY());
    EXPECT_FALSE(XN());
    EXPECT_FALSE(NY());
  }
}

TEST_F(InsertBetweenParts, PartsThatAreNotJoinedAreLeftAlone) {
  // Z has the same port position and direction as Y but no connection to X, so the refusal can
  // only come from the missing joint.
  KOVIPLMNavOccurrence_var z = builder.PartWithPorts(
      root, "KOVValve", "Z", {PortAt("Z1", KOVMathPoint(500, 0, 0), KOVMathVector(-1, 0, 0))});
  const Request request = RequestOn({PartPort(x, 1), PartPort(z, 1)},
                                    {{PartPort(n, 1), nullptr}, {PartPort(n, 2), nullptr}});
  KOVL3dUpdateManager manager;
  EXPECT_EQ(E_FAIL, manager.UpdateParts(request, nullptr, 1, 0, nullptr, 0));
  EXPECT_NEAR(500.0, XAt(), 0.001);
  EXPECT_FALSE(XN());
}

TEST_F(InsertBetweenParts, WithoutEngineeringConnectionsThePartsArePushedAndNothingIsJoined) {
  // Set after SetUp has joined X and Y, and put back when the test ends so that later tests join
  // parts again.
  ScopedVariable noConnections("NoMCX", "1");
  EXPECT_EQ(S_OK, Insert());
  EXPECT_NEAR(400.0, XAt(), 0.001);
  EXPECT_NEAR(600.0, YAt(), 0.001);
  // The old joint is opened even though no new connection takes its place.
  EXPECT_FALSE(XY());
  EXPECT_FALSE(XN());
  EXPECT_FALSE(NY());
}

}  // namespace
