// A part placed on two or three route locations at once: between two route ends, at a branch,
// at a junction of two segments and at a junction of three routes.
#include <gtest/gtest.h>

#include <vector>

#include "KOVIL3dRoute.h"
#include "KOVL3dUpdateManager.h"
#include "control/Faults.h"
#include "support/ConnectProbe.h"
#include "support/PartScene.h"

namespace {

using Probe = KOVL3dUpdateManagerConnectProbe;
using Coordinates = std::vector<double>;

// The routes lie on the X axis or on the line x = 500, which cross at (500, 0, 0), so one
// coordinate per point is enough to read where a route now ends. The coordinates are compared
// exactly, without a tolerance.
class Insertion : public KOVTest::PartScene {
 protected:
  // A four-port cross centred on (500, 0, 0): ports 100 mm out along -X, +X, -Y and +Y.
  KOVIPLMNavOccurrence_var Cross() {
    return builder.PartWithPorts(root, "KOVCross", "Cross",
                                 {PortAt("C1", KOVMathPoint(400, 0, 0), KOVMathVector(-1, 0, 0)),
                                  PortAt("C2", KOVMathPoint(600, 0, 0), KOVMathVector(1, 0, 0)),
                                  PortAt("C3", KOVMathPoint(500, -100, 0), KOVMathVector(0, -1, 0)),
                                  PortAt("C4", KOVMathPoint(500, 100, 0), KOVMathVector(0, 1, 0))});
  }
  // Each call uses a fresh manager, so nothing is carried from one placement to the next. A caller
  // that does not ask for the status still has a real variable passed for it.
  long Place(KOVL3dPartPositionData* request, unsigned char skip = 1, int* status = nullptr) {
    KOVL3dUpdateManager manager;
    int held = -1;
    return manager.UpdateParts(request, status ? status : &held, 1, skip, nullptr, 0);
  }
  static std::vector<double> Ys(KOVIPLMNavOccurrence* route) {
    std::vector<double> ys;
    for (const KOVMathPoint& p : Points(route))
      ys.push_back(p.GetY());
    return ys;
  }
  KOVIPLMNavOccurrence_var AlongX(double from, double to) {
    return Rigid(Spec({KOVMathPoint(from, 0, 0), KOVMathPoint(to, 0, 0)}));
  }
  // The order of the arguments sets the direction of the route: AlongY(800, 150) runs downwards,
  // so its point 2 is the end nearest the X axis.
  KOVIPLMNavOccurrence_var AlongY(double from, double to) {
    return Rigid(Spec({KOVMathPoint(500, from, 0), KOVMathPoint(500, to, 0)}));
  }
};

TEST_F(Insertion, APartBetweenTwoRouteEndsBecomesBothEnds) {
  KOVIPLMNavOccurrence_var left = AlongX(0, 1000);
  KOVIPLMNavOccurrence_var right = AlongX(1400, 2000);
  KOVIPLMNavOccurrence_var valve = Inline(1100, 1300);
  const Port p1 = PartPort(valve, 1), p2 = PartPort(valve, 2);
  // The locations and the pairs of part ports match by position. An extremity needs one part port,
  // so the second of each pair is null.
  const Request request =
      RequestOn({RoutePoint(left, 2), RoutePoint(right, 1)}, {{p1, nullptr}, {p2, nullptr}});
  EXPECT_EQ(S_OK, Place(request));
  // Each end is stretched to its port: the left route's from 1000 to 1100, the right route's from
  // 1400 back to 1300. The far ends stay where they were.
  EXPECT_EQ(Coordinates({0, 1100}), Xs(left));
  EXPECT_EQ(Coordinates({1300, 2000}), Xs(right));
}

TEST_F(Insertion, ATeeAtABranchTakesTheBranchEndAndSplitsTheMainRoute) {
  KOVIPLMNavOccurrence_var main = AlongX(0, 1000);
  KOVIPLMNavOccurrence_var branch = AlongY(800, 150);
  KOVIPLMNavOccurrence_var tee =
      builder.PartWithPorts(root, "KOVTee", "Tee",
                            {PortAt("T1", KOVMathPoint(400, 0, 0), KOVMathVector(-1, 0, 0)),
                             PortAt("T2", KOVMathPoint(600, 0, 0), KOVMathVector(1, 0, 0)),
                             PortAt("T3", KOVMathPoint(500, 100, 0), KOVMathVector(0, 1, 0))});
  const Port t1 = PartPort(tee, 1), t2 = PartPort(tee, 2), t3 = PartPort(tee, 3);
  // The branch end comes first and takes T3; the main route is cut between T1 and T2. The 500.0 is
  // measured along segment 1, which starts at 0, so the cut is around x = 500, the centre of the
  // tee.
  const Request request =
      RequestOn({RoutePoint(branch, 2), RoutePoint(main, 1, 500.0, KOVL3dPortTypeSegmentPoint)},
                {{t3, t1}, {t1, t2}});
  EXPECT_EQ(S_OK, Place(request));
  // The extremity's second part port is ignored.
  EXPECT_EQ(Coordinates({800, 100}), Ys(branch));
  // After the split this occurrence keeps the piece before the tee, from 0 to T1 at 400; the
  // stretch beyond T2 is no longer among its points.
  EXPECT_EQ(Coordinates({0, 400}), Xs(main));
}

TEST_F(Insertion, ACrossAtTwoSegmentPointsSplitsBothRoutes) {
  KOVIPLMNavOccurrence_var alongX = AlongX(0, 1000);
  KOVIPLMNavOccurrence_var alongY = AlongY(-500, 500);
  KOVIPLMNavOccurrence_var cross = Cross();
  const Port c1 = PartPort(cross, 1), c2 = PartPort(cross, 2), c3 = PartPort(cross, 3),
             c4 = PartPort(cross, 4);
  // Both locations are the same place: 500 along the X route from 0 gives x = 500, and 500 along
  // the Y route from -500 gives y = 0. Each route gets the two ports that lie on its own line.
  const Request request = RequestOn({RoutePoint(alongX, 1, 500.0, KOVL3dPortTypeSegmentPoint),
                                     RoutePoint(alongY, 1, 500.0, KOVL3dPortTypeSegmentPoint)},
                                    {{c1, c2}, {c3, c4}});
  EXPECT_EQ(S_OK, Place(request));
  EXPECT_EQ(Coordinates({0, 400}), Xs(alongX));
  EXPECT_EQ(Coordinates({-500, -100}), Ys(alongY));
}

TEST_F(Insertion, ACrossAtAJunctionOfThreeRoutes) {
  KOVIPLMNavOccurrence_var left = AlongX(0, 300);
  KOVIPLMNavOccurrence_var right = AlongX(700, 1000);
  KOVIPLMNavOccurrence_var through = AlongY(-500, 500);
  KOVIPLMNavOccurrence_var cross = Cross();
  const Port c1 = PartPort(cross, 1), c2 = PartPort(cross, 2), c3 = PartPort(cross, 3),
             c4 = PartPort(cross, 4);
  // The route to be split stands between the two extremities in the list, so the segment point
  // must be found by its type and not by its position.
  const Request request =
      RequestOn({RoutePoint(left, 2), RoutePoint(through, 1, 500.0, KOVL3dPortTypeSegmentPoint),
                 RoutePoint(right, 1)},
                {{c1, nullptr}, {c3, c4}, {c2, nullptr}});
  EXPECT_EQ(S_OK, Place(request));
  // The left end moves from 300 to C1 at 400 and the right start from 700 to C2 at 600, while the
  // through route is cut at C3, at y = -100.
  EXPECT_EQ(Coordinates({0, 400}), Xs(left));
  EXPECT_EQ(Coordinates({600, 1000}), Xs(right));
  EXPECT_EQ(Coordinates({-500, -100}), Ys(through));
}

TEST_F(Insertion, MissingPortsImportNothing) {
  KOVIPLMNavOccurrence_var alongX = AlongX(0, 1000);
  KOVIPLMNavOccurrence_var alongY = AlongY(-500, 500);
  KOVIPLMNavOccurrence_var cross = Cross();
  const Port c1 = PartPort(cross, 1), c2 = PartPort(cross, 2), c3 = PartPort(cross, 3);
  // The second segment point with a single part port.
  const Request request = RequestOn({RoutePoint(alongX, 1, 500.0, KOVL3dPortTypeSegmentPoint),
                                     RoutePoint(alongY, 1, 500.0, KOVL3dPortTypeSegmentPoint)},
                                    {{c1, c2}, {c3, nullptr}});
  EXPECT_EQ(E_FAIL, Place(request));
  // The first location has both its ports and could be split by itself. That it is unchanged shows
  // that a missing port further on stops the whole placement before the first import.
  EXPECT_EQ(Coordinates({0, 1000}), Xs(alongX));
  EXPECT_EQ(Coordinates({-500, 500}), Ys(alongY));
}

TEST_F(Insertion, BetweenRouteEndsAFailureAtTheSecondEndIsAFailure) {
  KOVIPLMNavOccurrence_var left = AlongX(0, 1000);
  KOVIPLMNavOccurrence_var valve = Inline(1100, 1300);
  const Port p1 = PartPort(valve, 1), p2 = PartPort(valve, 2);
  // The second place-on port is an extremity descriptor on no route.
  const Request request =
      RequestOn({RoutePoint(left, 2), RoutePoint(valve, 1, 0.0, KOVL3dPortTypeExtremityNode)},
                {{p1, nullptr}, {p2, nullptr}});
  EXPECT_EQ(E_FAIL, Place(request));
  // The first end stays imported.
  EXPECT_EQ(Coordinates({0, 1100}), Xs(left));
}

TEST_F(Insertion, BetweenRouteEndsARaisedErrorIsAFailure) {
  KOVIPLMNavOccurrence_var left = AlongX(0, 1000);
  KOVIPLMNavOccurrence_var right = AlongX(1400, 2000);
  KOVIPLMNavOccurrence_var valve = Inline(1100, 1300);
  const Port p1 = PartPort(valve, 1), p2 = PartPort(valve, 2);
  const Request request =
      RequestOn({RoutePoint(left, 2), RoutePoint(right, 1)}, {{p1, nullptr}, {p2, nullptr}});
  KOVL3dUpdateManager manager;
  // Armed after the request is built and for one hit only, so the error is raised inside the call
  // under test and not while the scene is set up.
  KOVStandIn::ArmFault("KOVL3dPortData::GetPortContext", KOVStandIn::FaultKind::Raise,
                       KOVStandIn::FaultCount::Once);
  // The worker is called directly, so the result is its own: the raised error must come back as
  // E_FAIL and not leave the call.
  EXPECT_EQ(E_FAIL, Probe::BetweenEnds(manager, request, 1, 2));
  EXPECT_EQ(1, KOVStandIn::FaultHits("KOVL3dPortData::GetPortContext"));
  KOVStandIn::DisarmAllFaults();
  EXPECT_EQ(Coordinates({0, 1000}), Xs(left));
}

TEST_F(Insertion, TheRefusalsOfTheInsertions) {
  KOVIPLMNavOccurrence_var left = AlongX(0, 1000);
  KOVIPLMNavOccurrence_var right = AlongX(1400, 2000);
  KOVIPLMNavOccurrence_var valve = Inline(1100, 1300);
  const Port p1 = PartPort(valve, 1), p2 = PartPort(valve, 2);
  KOVL3dUpdateManager manager;
  // A route node in place of an extremity.
  const Request onNodes = RequestOn(
      {RoutePoint(left, 2, 0.0, KOVL3dPortTypeNode), RoutePoint(right, 1, 0.0, KOVL3dPortTypeNode)},
      {{p1, nullptr}, {p2, nullptr}});
  EXPECT_EQ(E_INVALIDARG, Probe::BetweenEnds(manager, onNodes, 1, 2));
  EXPECT_EQ(E_INVALIDARG, Probe::BetweenEnds(manager, nullptr, 1, 2));
  const Request ends =
      RequestOn({RoutePoint(left, 2), RoutePoint(right, 1)}, {{p1, nullptr}, {p2, nullptr}});
  // Positions in the request count from 1, so 0 names no location. The two workers answer it
  // differently: E_INVALIDARG here, E_FAIL from Branch.
  EXPECT_EQ(E_INVALIDARG, Probe::BetweenEnds(manager, ends, 0, 2));
  EXPECT_EQ(E_FAIL, Probe::Branch(manager, ends, 0, 2));
  EXPECT_EQ(Coordinates({0, 1000}), Xs(left));
  EXPECT_EQ(Coordinates({1400, 2000}), Xs(right));
}

TEST_F(Insertion, ABranchWithoutRoomOnTheMainRouteChangesNothing) {
  // The route is only 100 long, from 450 to 550, while the tee's run needs 400 to 600, so neither
  // T1 nor T2 falls on it. The 50.0 in the request still points at x = 500.
  KOVIPLMNavOccurrence_var main = AlongX(450, 550);
  KOVIPLMNavOccurrence_var branch = AlongY(800, 150);
  KOVIPLMNavOccurrence_var tee =
      builder.PartWithPorts(root, "KOVTee", "Tee",
                            {PortAt("T1", KOVMathPoint(400, 0, 0), KOVMathVector(-1, 0, 0)),
                             PortAt("T2", KOVMathPoint(600, 0, 0), KOVMathVector(1, 0, 0)),
                             PortAt("T3", KOVMathPoint(500, 100, 0), KOVMathVector(0, 1, 0))});
  const Port t1 = PartPort(tee, 1), t2 = PartPort(tee, 2), t3 = PartPort(tee, 3);
  const Request request =
      RequestOn({RoutePoint(branch, 2), RoutePoint(main, 1, 50.0, KOVL3dPortTypeSegmentPoint)},
                {{t3, nullptr}, {t1, t2}});
  // Starts at -1 so that the 1 expected below must have been written by the call. The outcome is
  // read from this status; the return value is not checked.
  int status = -1;
  Place(request, 0, &status);
  EXPECT_EQ(1, status);
  // The branch end is listed first and has a port to go to, yet it must not move when the main
  // route cannot take the part.
  EXPECT_EQ(Coordinates({800, 150}), Ys(branch));
  EXPECT_EQ(Coordinates({450, 550}), Xs(main));
}

}  // namespace
