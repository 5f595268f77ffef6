// The update manager's gap request: the raceway gap of the request's part, written into the
// request.
#include <gtest/gtest.h>

#include <string>

#include "KOVL3dPartPositionData.h"
#include "KOVL3dPortDataRoutePoint.h"
#include "KOVL3dPortDataTevPort.h"
#include "KOVL3dUpdateManager.h"
#include "control/Faults.h"
#include "model/Builder.h"
#include "support/Held.h"
#include "support/RouteScene.h"

namespace {

using KOVStandIn::Builder;
using KOVStandIn::FaultKind;
using KOVStandIn::ScopedFault;

// Each test starts with a gap table and a straight two-point route, then builds requests that pair
// a part port with a route point and hands them to the manager.
class UpdateManagerGap : public KOVTest::RouteScene {
 protected:
  void SetUp() override {
    RouteScene::SetUp();
    // Parts here are sized 100, so the second row applies and 0.02 is the right answer. The 50 row
    // is there so that picking the wrong row would show up as 0.01.
    builder.GapTable({"NominalSize", "Gap"}, {{"50", "0.01"}, {"100", "0.02"}});
    route = Rigid(Spec({KOVMathPoint(0, 0, 0), KOVMathPoint(1000, 0, 0)}));
  }
  // A part of the application with one port, sized 100.
  KOVIPLMNavOccurrence_var Part(const std::string& application) {
    KOVStandIn::PortSpec spec;
    spec.name = "P1";
    spec.application = application;
    KOVIPLMNavOccurrence_var part = builder.PartWithPorts(root, "KOVGapPart", "Part", {spec});
    Builder::SetApplication(part, application);
    Builder::SetAttribute(part, "V_NominalSize", "100");
    // PortsOf counts from 1. The size is set on the port as well as on the part, so the tests hold
    // whichever of the two the lookup reads.
    Builder::SetAttribute(Builder::PortsOf(part)[1], "V_NominalSize", "100");
    return part;
  }
  KOVSmartPtr<KOVL3dPortData> PartPort(KOVIPLMNavOccurrence* part) {
    return KOVTest::Held<KOVL3dPortData>(
        new KOVL3dPortDataTevPort(part, Builder::PortsOf(part)[1]));
  }
  KOVSmartPtr<KOVL3dPortData> RoutePoint(int node) {
    return KOVTest::Held<KOVL3dPortData>(new KOVL3dPortDataRoutePoint(route, node, 0.0));
  }
  // A request placing on the first port, the second assigned to it.
  static KOVSmartPtr<KOVL3dPartPositionData> Request(KOVL3dPortData* placeOn,
                                                     KOVL3dPortData* assigned) {
    KOVSmartPtr<KOVL3dPartPositionData> request =
        KOVTest::Held(new KOVL3dPartPositionData(placeOn));
    // A null second port leaves the request with its place-on port alone, the shape the refusal
    // test needs.
    if (assigned)
      request->AssignPartPort(assigned, nullptr, 0);
    // 9.0 is neither a table value nor 0, so a later read tells a written gap from one left alone.
    request->SetGapValue(9.0);
    return request;
  }

  KOVIPLMNavOccurrence_var route;
};

TEST_F(UpdateManagerGap, ThePartSideOfTheRequestGivesTheGap) {
  KOVIPLMNavOccurrence_var tray = Part("KOVRaceway");
  KOVSmartPtr<KOVL3dPortData> part = PartPort(tray);
  KOVSmartPtr<KOVL3dPortData> point = RoutePoint(1);
  // The same pair is offered in both orders, as the part port may stand on either side of the
  // request.
  for (bool placeOnPart : {true, false}) {
    SCOPED_TRACE(placeOnPart ? "place-on part port" : "assigned part port");
    KOVSmartPtr<KOVL3dPartPositionData> request =
        placeOnPart ? Request(part, point) : Request(point, part);
    KOVL3dUpdateManager manager;
    EXPECT_EQ(S_OK, manager.UpdatePositionDataForGap(request));
    EXPECT_DOUBLE_EQ(0.02, request->GetGapValue());
  }
  // Another discipline has no gap: 0 is written.
  KOVIPLMNavOccurrence_var pipe = Part("KOVPiping");
  // This part has the same size 100 as the tray and differs by its application, so the size cannot
  // explain the 0. Reading 0.0 instead of 9.0 shows that the gap was written, not skipped.
  KOVSmartPtr<KOVL3dPortData> pipePort = PartPort(pipe);
  KOVSmartPtr<KOVL3dPartPositionData> request = Request(pipePort, point);
  KOVL3dUpdateManager manager;
  EXPECT_EQ(S_OK, manager.UpdatePositionDataForGap(request));
  EXPECT_DOUBLE_EQ(0.0, request->GetGapValue());
}

TEST_F(UpdateManagerGap, NoSideOrAFailedLookupLeavesTheRequest) {
  KOVL3dUpdateManager manager;
  KOVSmartPtr<KOVL3dPortData> first = RoutePoint(1);
  KOVSmartPtr<KOVL3dPortData> second = RoutePoint(2);
  // Both sides are route points, so there is no part whose gap could be looked up.
  KOVSmartPtr<KOVL3dPartPositionData> request = Request(first, second);
  // S_FALSE is a success code, so a SUCCEEDED test could not tell it from S_OK; hence the exact
  // comparison.
  EXPECT_EQ(S_FALSE, manager.UpdatePositionDataForGap(request));
  EXPECT_DOUBLE_EQ(9.0, request->GetGapValue());

  KOVIPLMNavOccurrence_var tray = Part("KOVRaceway");
  KOVSmartPtr<KOVL3dPortData> part = PartPort(tray);
  request = Request(part, first);
  {
    // The braces limit the fault to this one call. The table holds a row for this tray, so the
    // S_FALSE comes from the failed lookup and not from a missing size.
    ScopedFault fault("KOVITevSpecResource::FindTable", FaultKind::Fail);
    EXPECT_EQ(S_FALSE, manager.UpdatePositionDataForGap(request));
  }
  EXPECT_DOUBLE_EQ(9.0, request->GetGapValue());
}

TEST_F(UpdateManagerGap, AMissingRequestPortOrContextIsRefused) {
  KOVL3dUpdateManager manager;
  EXPECT_EQ(E_INVALIDARG, manager.UpdatePositionDataForGap(nullptr));
  KOVIPLMNavOccurrence_var tray = Part("KOVRaceway");
  KOVSmartPtr<KOVL3dPortData> part = PartPort(tray);
  // The place-on port is good here, so the refusal comes from the missing assigned port.
  KOVSmartPtr<KOVL3dPartPositionData> unassigned = Request(part, nullptr);
  EXPECT_EQ(E_FAIL, manager.UpdatePositionDataForGap(unassigned));
  KOVSmartPtr<KOVL3dPartPositionData> empty = KOVTest::Held(new KOVL3dPartPositionData(nullptr));
  EXPECT_EQ(E_FAIL, manager.UpdatePositionDataForGap(empty));
  // A place-on port without its context.
  KOVSmartPtr<KOVL3dPortData> orphan =
      KOVTest::Held<KOVL3dPortData>(new KOVL3dPortDataRoutePoint(nullptr, 1, 0.0));
  // The assigned port is a complete raceway port that would give 0.02, yet the place-on port
  // without a route is enough to refuse the request and leave 9.0.
  KOVSmartPtr<KOVL3dPartPositionData> request = Request(orphan, part);
  EXPECT_EQ(E_FAIL, manager.UpdatePositionDataForGap(request));
  EXPECT_DOUBLE_EQ(9.0, request->GetGapValue());
}

}  // namespace
