// The engineering connections of a deleted weld-case part: deleted, or re-created between the
// same master and slave ports with their clocking, under their parent or the context product.
#include <gtest/gtest.h>

#include <vector>

#include "KOVITevConnectable.h"
#include "KOVL3dUpdateManager.h"
#include "KOVListPtrKOVBaseUnknown.h"
#include "KOVTevAsmServices.h"
#include "control/Faults.h"
#include "support/DisconnectScene.h"

namespace {

using KOVStandIn::Builder;

// The new connections handed out, released with the holder.
struct NewConnections {
  // The holder takes over one reference for each pointer that ends up in this list, whether or not
  // the run that filled it succeeded.
  KOVListPtrKOVBaseUnknown list;
  NewConnections() = default;
  // Copying is ruled out because two holders of the same pointers would each release them.
  NewConnections(const NewConnections&) = delete;
  NewConnections& operator=(const NewConnections&) = delete;
  ~NewConnections() {
    // The list counts from 1. Null entries are skipped, since a test may put one in as a marker.
    for (int i = 1; i <= list.Size(); ++i)
      if (list[i])
        list[i]->Release();
  }
};

class WeldConnections : public KOVTest::DisconnectScene {
 protected:
  // A valve between two flanges: the valve is the slave of both connections, made under the
  // plant; the first keeps its clocking on the valve's side, the second (of type 1) on the
  // flange's.
  void SetUp() override {
    // The base scene has to stand first: builder and root, used below, come from it.
    DisconnectScene::SetUp();
    valve = Valve();
    first = PartAt("KOVFlange", "First",
                   {{KOVMathPoint(300, 0, 0), KOVMathVector(-1, 0, 0)},
                    {KOVMathPoint(400, 0, 0), KOVMathVector(1, 0, 0)}});
    second = PartAt("KOVFlange", "Second",
                    {{KOVMathPoint(600, 0, 0), KOVMathVector(-1, 0, 0)},
                     {KOVMathPoint(700, 0, 0), KOVMathVector(1, 0, 0)}});
    // A second root, apart from the plant. Given as the context, it lets a test tell a connection
    // made under the context from one made under its old parent.
    unit = builder.Root("Unit");
    c1 = Builder::Connect(valve, PortOf(valve, 1), first, PortOf(first, 2));
    c2 = Builder::Connect(valve, PortOf(valve, 2), second, PortOf(second, 1));
    // A fatal check, because the calls that follow all work on these two connections.
    ASSERT_NE(NULL_var, c1);
    ASSERT_NE(NULL_var, c2);
    Builder::SetConnectionParent(c1, root);
    Builder::SetConnectionParent(c2, root);
    Builder::SetConnectionType(c2, 1);
    // The angles differ and sit on different sides, so a clocking read from the wrong side or
    // given to the wrong connection shows up as 0.5 against 0.25.
    KOVITevConnectable_var(valve)->SetClockingAngle(PortOf(valve, 1), c1, 0.5);
    KOVITevConnectable_var(second)->SetClockingAngle(PortOf(second, 1), c2, 0.25);
    // The list is filled from raw pointers. c1 and c2 keep their own references, so the old
    // connections can still be asked about after a run has deleted them.
    listed.Append(c1.get());
    listed.Append(c2.get());
  }
  // Runs the manager over both connections. With deleteOnly left at 0 they are re-created and the
  // new ones go to made.
  long Run(const KOVBaseUnknown_var& context, unsigned char deleteOnly = 0) {
    return manager.DeleteAndCreateConnection(listed, context, deleteOnly, made.list);
  }
  // Gives the parent's identity for comparison only: the reference handed out is released before
  // returning, so the caller owns nothing. GetImpl is taken because two interface pointers to one
  // object need not be equal.
  static KOVBaseUnknown* ParentOf(KOVBaseUnknown* connection) {
    KOVBaseUnknown* parent = nullptr;
    KOVTevAsmServices::GetMCXParent(connection, parent);
    KOVBaseUnknown* identity = parent ? parent->GetImpl() : nullptr;
    if (parent)
      parent->Release();
    return identity;
  }

  KOVL3dUpdateManager manager;
  KOVIPLMNavOccurrence_var valve, first, second, unit;
  KOVBaseUnknown_var c1, c2;
  KOVListPtrKOVBaseUnknown listed;
  NewConnections made;
};

TEST_F(WeldConnections, EachConnectionIsMadeAgainWithItsClocking) {
  EXPECT_EQ(S_OK, Run(KOVBaseUnknown_var(unit.get())));
  EXPECT_FALSE(Builder::IsLiveConnection(c1));
  EXPECT_FALSE(Builder::IsLiveConnection(c2));
  ASSERT_EQ(2, made.list.Size());
  // The new connections come in the order of the listed ones, so entry 1 stands for c1 and entry 2
  // for c2.
  KOVBaseUnknown* const again1 = made.list[1];
  KOVBaseUnknown* const again2 = made.list[2];
  // Looking the connection up by its ports shows that it joins the same pair as before.
  EXPECT_EQ(
      again1->GetImpl(),
      Builder::ConnectionBetween(valve, PortOf(valve, 1), first, PortOf(first, 2))->GetImpl());
  EXPECT_EQ(
      again2->GetImpl(),
      Builder::ConnectionBetween(valve, PortOf(valve, 2), second, PortOf(second, 1))->GetImpl());
  double angle = 0.0;
  // Each angle is asked on the side where SetUp put it: the valve for the first, the flange for
  // the second.
  EXPECT_TRUE(Builder::ClockingAngleOf(again1, valve, angle));
  EXPECT_DOUBLE_EQ(0.5, angle);
  EXPECT_TRUE(Builder::ClockingAngleOf(again2, second, angle));
  EXPECT_DOUBLE_EQ(0.25, angle);
  // The connection of type 1 is made under the context product, the other under its parent.
  EXPECT_EQ(root->GetImpl(), ParentOf(again1));
  EXPECT_EQ(unit->GetImpl(), ParentOf(again2));
  // Starts at 0 so that the 1 checked below can only come from the connection.
  unsigned char type = 0;
  EXPECT_TRUE(Builder::TypeOf(again2, type));
  EXPECT_EQ(1, type);
}

TEST_F(WeldConnections, DeleteOnlyDeletesEveryConnectionEvenOnesAlreadyGone) {
  // c2 is deleted beforehand but stays in the list, and the run must still answer S_OK.
  KOVTevAsmServices::DeleteMCX(c2);
  EXPECT_EQ(S_OK, Run(KOVBaseUnknown_var(), 1));
  EXPECT_FALSE(Builder::IsLiveConnection(c1));
  EXPECT_EQ(0, made.list.Size());
  EXPECT_EQ(0, Builder::ConnectionCountAt(valve, PortOf(valve, 1)));
}

TEST_F(WeldConnections, AConnectionWithoutClockingIsLeftInPlace) {
  // Uses the outer ports of the flanges, which SetUp left unconnected, so c1 and c2 do not come
  // into it.
  const KOVBaseUnknown_var plain =
      Builder::Connect(first, PortOf(first, 1), second, PortOf(second, 2));
  // With a parent set, the missing clocking is the only thing that keeps this connection from
  // being re-created.
  Builder::SetConnectionParent(plain, root);
  KOVListPtrKOVBaseUnknown alone;
  alone.Append(plain.get());
  EXPECT_EQ(S_OK, manager.DeleteAndCreateConnection(alone, KOVBaseUnknown_var(), 0, made.list));
  EXPECT_TRUE(Builder::IsLiveConnection(plain));
  EXPECT_EQ(0, made.list.Size());
}

TEST_F(WeldConnections, AConnectionThatCouldNotBeMadeAgainIsKeptAndReported) {
  // Without parent and without context.
  Builder::SetConnectionParent(c1, nullptr);
  // No context is given, so c1 has nowhere to go, while c2 still has the plant as its parent. One
  // failure is enough for E_FAIL, although the loop goes on to c2.
  EXPECT_EQ(E_FAIL, Run(KOVBaseUnknown_var()));
  EXPECT_TRUE(Builder::IsLiveConnection(c1));
  // The other one is still re-created.
  ASSERT_EQ(1, made.list.Size());
  EXPECT_FALSE(Builder::IsLiveConnection(c2));
}

TEST_F(WeldConnections, AStopLeavesTheRestUntouched) {
  // The fault strikes after a first successful ListConnections call, when c1 is already done.
  // Unlike a connection that has no parent, this failure ends the run, so c2 is not even deleted.
  KOVStandIn::ArmFaultAfter("KOVITevConnectable::ListConnections", 1, KOVStandIn::FaultKind::Fail);
  EXPECT_EQ(E_FAIL, Run(KOVBaseUnknown_var(unit.get())));
  KOVStandIn::DisarmAllFaults();
  EXPECT_EQ(1, made.list.Size());
  EXPECT_FALSE(Builder::IsLiveConnection(c1));
  EXPECT_TRUE(Builder::IsLiveConnection(c2));
}

TEST_F(WeldConnections, AnEmptyListIsRefusedAndTheOutputKept) {
  // The null entry is a marker: a size still at 1 shows that the refused call neither emptied the
  // list nor added to it.
  made.list.Append(nullptr);
  KOVListPtrKOVBaseUnknown none;
  EXPECT_EQ(E_INVALIDARG,
            manager.DeleteAndCreateConnection(none, KOVBaseUnknown_var(), 0, made.list));
  EXPECT_EQ(1, made.list.Size());
}

}  // namespace
