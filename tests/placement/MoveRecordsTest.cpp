// The records a part move passes between its steps, and the flip record other modules keep.
#include <gtest/gtest.h>

#include "KOVL3dAdjustNewOrientatationPartData.h"
#include "KOVL3dAdjustRouteData.h"
#include "KOVL3dDataBeforeFlip.h"
#include "KOVL3dRepairManager.h"
#include "KOVListPtrKOVL3dDataBeforeFlip.h"
#include "control/ObjectControl.h"
#include "support/Held.h"
#include "support/RouteScene.h"

namespace {

using KOVStandIn::RefCount;
using KOVTest::Held;

class MoveRecords : public KOVTest::RouteScene {
 protected:
  void SetUp() override {
    RouteScene::SetUp();
    route = Rigid(Spec({KOVMathPoint(0, 0, 0), KOVMathPoint(1000, 0, 0)}));
    part = builder.Part(root, "KOVValve", "Valve");
  }
  KOVIPLMNavOccurrence_var route, part;
};

TEST_F(MoveRecords, ARouteRecordHandsOutItsTargetAsACopyOfItsOwn) {
  // The scene holds references of its own, so the counts below are compared with this starting
  // value and not with fixed numbers.
  const unsigned long alone = RefCount(route);
  {
    const KOVMathPoint target(10, 20, 30);
    KOVSmartPtr<KOVL3dAdjustRouteData> record =
        Held(new KOVL3dAdjustRouteData(route, -1, 2, KOVMathVector(0, 5, 0), &target));
    EXPECT_EQ(alone + 1, RefCount(route));
    // Copies hold the route and a point of their own: each deletes only its own.
    KOVL3dAdjustRouteData copy(*record);
    // Starts with a reference on the route and no target, so the assignment has to replace a held
    // reference and take over a point it did not have.
    KOVL3dAdjustRouteData assigned(route, 0, 0, KOVMathVector(), nullptr);
    assigned = copy;
    record = NULL_var;
    // Three records held the route, and one has just gone. An assignment that kept its old
    // reference as well as the new one would leave a count of three here.
    EXPECT_EQ(alone + 2, RefCount(route));

    KOVBaseUnknown_var routeOut;
    // Preset to values the record does not hold, so the checks below cannot pass unless
    // GetRouteData writes them.
    int side = 9, nodeIndex = 9;
    KOVMathVector move;
    KOVMathPoint* point = nullptr;
    assigned.GetRouteData(routeOut, side, nodeIndex, move, &point);
    EXPECT_EQ(route->GetImpl(), routeOut->GetImpl());
    EXPECT_EQ(-1, side);
    EXPECT_EQ(2, nodeIndex);
    EXPECT_DOUBLE_EQ(5.0, move.GetY());
    ASSERT_NE(nullptr, point);
    EXPECT_DOUBLE_EQ(30.0, point->GetZ());
    // GetRouteData hands over a new point on each call that has a target, and the caller must
    // delete it.
    delete point;
  }
  // The block has ended, so the copies and routeOut have all let go of the route.
  EXPECT_EQ(alone, RefCount(route));

  // Without a target the caller's pointer is left as it was.
  KOVL3dAdjustRouteData rotation(route, 0, 0, KOVMathVector(1, 0, 0), nullptr);
  KOVMathPoint mine;
  KOVMathPoint* point = &mine;
  KOVBaseUnknown_var routeOut;
  int side = 0, nodeIndex = 0;
  KOVMathVector move;
  rotation.GetRouteData(routeOut, side, nodeIndex, move, &point);
  EXPECT_EQ(&mine, point);
  // A null address for the target is accepted too; the test only needs the call to return.
  rotation.GetRouteData(routeOut, side, nodeIndex, move, nullptr);
}

TEST_F(MoveRecords, APartRecordHoldsItsPart) {
  const unsigned long alone = RefCount(part);
  {
    const KOVMathLine axis(KOVMathPoint(0, 0, 0), KOVMathPoint(0, 0, 1));
    KOVL3dAdjustNewOrientatationPartData record(part, axis, KOVMathVector(0, 1, 0));
    KOVL3dAdjustNewOrientatationPartData copy(record);
    EXPECT_EQ(alone + 2, RefCount(part));
    KOVBaseUnknown_var partOut;
    KOVMathLine axisOut;
    KOVMathVector direction;
    // Read from the copy and not from the original, so the copy constructor is checked for the
    // part, the axis and the direction together.
    copy.GetPartData(partOut, axisOut, direction);
    EXPECT_EQ(part->GetImpl(), partOut->GetImpl());
    EXPECT_DOUBLE_EQ(1.0, axisOut.GetEnd().GetZ());
    EXPECT_DOUBLE_EQ(1.0, direction.GetY());
  }
  EXPECT_EQ(alone, RefCount(part));
}

TEST_F(MoveRecords, TheFlipRecordHoldsOneReferenceOnEachObject) {
  EXPECT_STREQ("KOVL3dDataBeforeFlip", KOVL3dDataBeforeFlip::MetaObject().GetClassName());
  EXPECT_STREQ("KOVTev3DLayout", KOVL3dDataBeforeFlip::MetaObject().GetFrameworkName());
  const unsigned long routeAlone = RefCount(route);
  const unsigned long partAlone = RefCount(part);
  KOVSmartPtr<KOVL3dDataBeforeFlip> record = Held(new KOVL3dDataBeforeFlip);
  EXPECT_STREQ("KOVL3dDataBeforeFlip", record->IsA());
  KOVListPtrKOVL3dDataBeforeFlip records;
  records.Append(record);
  EXPECT_EQ(1, records.Size());

  KOVMathPoint point(1, 1, 1);
  KOVBaseUnknown* first = nullptr;
  KOVBaseUnknown* second = nullptr;
  // A record that has not been filled refuses to answer and leaves the caller's point alone.
  EXPECT_EQ(E_INVALIDARG, record->GetData(point, first, second));
  EXPECT_DOUBLE_EQ(1.0, point.GetX());
  // The first object is required, the second may be null. The refusal must come before a reference
  // is taken on the part, or the count below would be one too high.
  EXPECT_EQ(E_INVALIDARG, record->SetData(KOVMathPoint(), nullptr, part));
  EXPECT_EQ(partAlone, RefCount(part));

  ASSERT_EQ(S_OK, record->SetData(KOVMathPoint(4, 5, 6), route, nullptr));
  EXPECT_EQ(routeAlone + 1, RefCount(route));
  ASSERT_EQ(S_OK, record->GetData(point, first, second));
  EXPECT_DOUBLE_EQ(6.0, point.GetZ());
  EXPECT_EQ(nullptr, second);
  // One reference is the record's and one was added by GetData for the caller, who has to release
  // it.
  EXPECT_EQ(routeAlone + 2, RefCount(route));
  first->Release();

  // The route moves from first to second place. Its count stays one above the start because the
  // old reference is released and a new one taken.
  ASSERT_EQ(S_OK, record->SetData(KOVMathPoint(), part, route));
  EXPECT_EQ(routeAlone + 1, RefCount(route));
  EXPECT_EQ(partAlone + 1, RefCount(part));
  // The list is still in scope here, so the counts return to their start only if the list keeps no
  // reference on the record.
  record = NULL_var;
  EXPECT_EQ(routeAlone, RefCount(route));
  EXPECT_EQ(partAlone, RefCount(part));
}

TEST_F(MoveRecords, SettingTheObjectsTheFlipRecordHoldsKeepsThem) {
  // Objects held by the record alone survive being set again.
  KOVSmartPtr<KOVL3dDataBeforeFlip> record = Held(new KOVL3dDataBeforeFlip);
  // Flip records serve here simply as objects to be counted. After the two releases below, the
  // only reference on each is the one held by the record.
  KOVBaseUnknown* only = new KOVL3dDataBeforeFlip;
  KOVBaseUnknown* other = new KOVL3dDataBeforeFlip;
  ASSERT_EQ(S_OK, record->SetData(KOVMathPoint(), only, other));
  only->Release();
  other->Release();
  EXPECT_EQ(1u, RefCount(only));
  // The new references must be taken before the old ones are released; the other way round the
  // count would go from 1 to 0 and the object would be deleted while it is being set.
  ASSERT_EQ(S_OK, record->SetData(KOVMathPoint(), only, other));
  EXPECT_EQ(1u, RefCount(only));
  EXPECT_EQ(1u, RefCount(other));
  KOVMathPoint point;
  KOVBaseUnknown* first = nullptr;
  KOVBaseUnknown* second = nullptr;
  ASSERT_EQ(S_OK, record->GetData(point, first, second));
  EXPECT_STREQ("KOVL3dDataBeforeFlip", first->IsA());
  first->Release();
  second->Release();
}

TEST_F(MoveRecords, TheRepairShellCopies) {
  // There is nothing to compare: the test passes if construction, copying, assignment and the
  // destruction of both managers run through.
  KOVL3dRepairManager manager(part);
  KOVL3dRepairManager copy(manager);
  copy = manager;
}

}  // namespace
