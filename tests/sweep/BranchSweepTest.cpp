// The fault sweep of the branch requests: removing a connection on a main route with branches
// anchored on the removed point, re-anchoring a branch, correcting a route's branch references
// and the search of the branches on a point. The branch ends never move, whatever fails.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "KOVIL3dRoute.h"
#include "KOVIRPFPointOnCurve.h"
#include "KOVIVrqParm.h"
#include "KOVL3dGeometryServices.h"
#include "KOVL3dUpdateManager.h"
#include "KOVL3dUpdatePartServices.h"
#include "KOVTevPortServices.h"
#include "KOVTevProdServices.h"
#include "support/Held.h"
#include "sweep/Sweep.h"

namespace KOVSweep {
namespace {

std::string Fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

// A straight main route of five points 100 apart, with a plain valve port at point 3 and two
// branch routes anchored on point 3, 50 and 80 mm along (the second one placed off the main
// route's frame).
class BranchedScene : public Request {
 public:
  void Build(Builder& builder, KOVIPLMNavOccurrence* root) override {
    main = builder.RigidRoute(
        root,
        Spec("Main", {At(0, 0, 0), At(100, 0, 0), At(200, 0, 0), At(300, 0, 0), At(400, 0, 0)},
             true));
    route = main;
    KOVStandIn::BranchSpec first;
    first.name = "First";
    first.node = 3;
    first.offset = 0.05;
    first.points = {At(250, 500, 0)};
    KOVStandIn::BranchSpec second = first;
    second.name = "Second";
    second.offset = 0.08;
    second.position = KOVMathTransformation(KOVMathVector(0, 0, 40));
    second.points = {At(280, -400, -40)};
    branches = {builder.Branch(root, main, first), builder.Branch(root, main, second)};
  }
  // The main route's points on one line; each branch's end (global, to the micrometre) and its
  // anchor (the main-route point its reference copies) with the offset.
  Lines Snapshot() override {
    Lines lines;
    KOVListValKOVISpecObject_var points;
    route->GetAllPoints(points);
    std::string names = "route";
    for (const KOVISpecObject_var& point : points)
      names += " " + Name(point);
    lines.push_back(names);
    for (const KOVIPLMNavOccurrence_var& branch : branches) {
      const KOVISpecObject_var onCurve = Builder::BranchPointOnCurve(branch, main);
      KOVMathPoint at;
      KOVL3dGeometryServices::GetMathPoint(onCurve, at, branch);
      lines.push_back("end " + Fixed(at.GetX(), 3) + " " + Fixed(at.GetY(), 3) + " " +
                      Fixed(at.GetZ(), 3));
      KOVISpecObject* rawReference = nullptr;
      KOVIRPFPointOnCurve_var(onCurve)->GetReferencePoint(rawReference);
      const KOVISpecObject_var reference = Held(rawReference);
      KOVBaseUnknown *product = nullptr, *source = nullptr, *sourceProduct = nullptr;
      KOVTevProdServices::GetImportFeatureSourceShallow(reference, product, source, sourceProduct,
                                                        0, 0, nullptr);
      Held(product);
      Held(sourceProduct);
      const KOVBaseUnknown_var anchor = Held(source);
      KOVIVrqParm* rawOffset = nullptr;
      KOVIRPFPointOnCurve_var(onCurve)->GetOffsetParameter(rawOffset);
      lines.push_back("anchor " + Name(anchor != NULL_var ? anchor.get() : reference.get()) + " " +
                      Fixed(Held(rawOffset)->Value(), 5));
    }
    return lines;
  }
  // Each point's re-anchoring stands on its own, and its result is not looked at.
  bool StepsStand() const override { return true; }
  bool SkipsSilently() const override { return true; }

 protected:
  KOVIPLMNavOccurrence_var main;
  KOVIL3dRoute_var route;
  std::vector<KOVIPLMNavOccurrence_var> branches;
};

class RemoveConnectionWithBranches : public BranchedScene {
 public:
  void Build(Builder& builder, KOVIPLMNavOccurrence* root) override {
    BranchedScene::Build(builder, root);
    const KOVIPLMNavOccurrence_var valve = builder.ApplicationPart(
        root, "Valve", "Valve", "KOVPiping", {Port("P", At(200, 0, 0), KOVMathVector(1, 0, 0))});
    KOVBaseUnknown* geometry = nullptr;
    KOVTevPortServices::GetPortGeometry(valve, Builder::PortsOf(valve)[1], geometry);
    const KOVISpecObject_var copy =
        Builder::Import(KOVISpecObject_var(Held(geometry).get()), valve, main);
    route->ReplacePoint(Builder::PortPoint(main, copy), 3, main, 1, 0);
  }
  long Call() override { return route->RemoveConnection(3, main); }
};

class ReanchorBranch : public BranchedScene {
 public:
  long Call() override {
    KOVBaseUnknown_var branch(branches[0].get());
    KOVListValKOVBaseUnknown_var references;
    references.Append(KOVBaseUnknown_var(Builder::BranchPointOnCurve(branches[0], main).get()));
    int index = 2;
    return KOVL3dUpdatePartServices::ChangeExtRefOfBranch(branch, KOVBaseUnknown_var(main.get()),
                                                          index, references, 0, 0);
  }
  bool SkipsSilently() const override { return false; }
};

// Two branches anchored on the route's first point, at 250 (on segment 3) and 80 (on segment
// 1): the correction moves the first to point 3 and leaves the second.
class CorrectBranches : public BranchedScene {
 public:
  void Build(Builder& builder, KOVIPLMNavOccurrence* root) override {
    main = builder.RigidRoute(
        root, Spec("Main", {At(0, 0, 0), At(100, 0, 0), At(200, 0, 0), At(300, 0, 0)}, true));
    route = main;
    KOVStandIn::BranchSpec first;
    first.name = "First";
    first.node = 1;
    first.offset = 0.25;
    first.points = {At(250, 500, 0)};
    KOVStandIn::BranchSpec second = first;
    second.name = "Second";
    second.offset = 0.08;
    second.points = {At(80, -400, 0)};
    branches = {builder.Branch(root, main, first), builder.Branch(root, main, second)};
  }
  long Call() override { return KOVL3dUpdatePartServices::CorrectBranchReferencePoints(route); }
  bool SkipsSilently() const override { return false; }
  // The route's point listing and its segment search pass over a point or a position they
  // cannot read and answer all the same (fewer points, or another segment): the correction
  // then works from what they answered.
  bool GoesOnPast(const std::string& point) const override {
    for (const char* read : {"KOVIL3gGeomRoute::GetPoint", "KOVITevPointServices::GetCoordinates",
                             "KOVTevServicesFactory::CreateKOVITevPointServices",
                             "KOVIPrtContainer::GetPart", "KOVISpecObject::GetFather"})
      if (point == read)
        return true;
    return false;
  }
};

class BranchSearch : public BranchedScene {
 public:
  long Call() override {
    KOVL3dUpdateManager manager;
    references.RemoveAll();
    routes.RemoveAll();
    positions.RemoveAll();
    return manager.CheckIfPtIsReferredByBranch(main, KOVTest::PointAt(route, 3), found, references,
                                               routes, &positions);
  }
  bool Query() const override { return true; }
  // Read once the call is over.
  Lines Answer() override {
    Lines answer = {"found " + std::to_string(found)};
    for (int i = 1; i <= references.Size(); ++i)
      answer.push_back(Name(references[i]) + " " + Fixed(positions[i].GetX(), 3));
    return answer;
  }
  bool StepsStand() const override { return false; }
  bool SkipsSilently() const override { return false; }

 private:
  unsigned char found = 0;
  KOVListValKOVBaseUnknown_var references, routes;
  KOVListValKOVMathPoint positions;
};

}  // namespace

TEST_F(FaultSweep, RemoveConnectionWithBranches) {
  Sweep(Make<RemoveConnectionWithBranches>());
}
TEST_F(FaultSweep, ChangeExtRefOfBranch) {
  Sweep(Make<ReanchorBranch>());
}
TEST_F(FaultSweep, CorrectBranchReferencePoints) {
  Sweep(Make<CorrectBranches>());
}
TEST_F(FaultSweep, CheckIfPtIsReferredByBranch) {
  Sweep(Make<BranchSearch>());
}

}  // namespace KOVSweep
