#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "KOVIL3gGeomRoute.h"
#include "KOVL3dAssemblyPatternServices.h"
#include "KOVTevPortServices.h"
#include "control/Faults.h"
#include "support/Held.h"
#include "support/Values.h"
#include "sweep/Sweep.h"

namespace KOVSweep {
namespace {

// ------------------------------------------------------------------ assembly patterns

// A pipe duplicated as a second pipe whose middle point, a translation, has no coordinates of
// its own: the post-processing copies the source's reference mode and replaces that point by a
// coordinate point at the source's place.
class DuplicatePostProcessing : public Request {
 public:
  void Build(Builder& builder, KOVIPLMNavOccurrence* root) override {
    source = Pipe(builder, root, "Source", 400);
    copy = Pipe(builder, root, "Copy", 700);
    Builder::SetAttribute(source, "V_ReferenceMode", "Reuse");
    Builder::SetAttribute(copy, "V_ReferenceMode", "NewFrom");
  }
  long Call() override {
    KOVPLMOccurrenceWrapper duplicate(copy);
    return KOVL3dAssemblyPatternServices::DuplicateRelatedPostProcessing(
        KOVPLMOccurrenceWrapper(source), duplicate);
  }
  Lines Snapshot() override {
    Lines lines;
    RoutePoints(copy, lines);
    Attributes(copy, "copy", {"V_ReferenceMode"}, lines);
    return lines;
  }
  // The reference mode is written before the points are repaired, and neither is taken back;
  // a reference mode, point or coordinate that cannot be read is passed over.
  bool StepsStand() const override { return true; }
  bool SkipsSilently() const override { return true; }

 private:
  static KOVIPLMNavOccurrence_var Pipe(Builder& builder, KOVIPLMNavOccurrence* root,
                                       const std::string& name, double dx) {
    KOVIPLMNavOccurrence_var pipe =
        builder.RigidRoute(root, Spec(name, {At(0, 0, 0), At(500, 0, 0), At(1000, 0, 0)}));
    Builder::SetApplication(pipe, "KOVPiping");
    KOVISpecObject* first = nullptr;
    KOVIL3gGeomRoute_var geometry(Builder::GeomRouteOf(pipe).get());
    const KOVStandIn::StandInScope standInScope;
    geometry->GetPoint(1, first);
    KOVISpecObject_var moved = Builder::Translation(pipe, Held(first), KOVMathVector(dx, 0, 0));
    geometry->ReplacePoint(moved, 2, 0);
    return pipe;
  }
  KOVIPLMNavOccurrence_var source, copy;
};

TEST_F(FaultSweep, DuplicateRelatedPostProcessing) {
  Sweep(Make<DuplicatePostProcessing>());
}

// A pipe in a unit mirrored through x = 0 as a copy in another unit that still describes it: the
// copy's points and orientation go through the mirror into its unit's frame.
class MirrorRigidRoute : public Request {
 public:
  void Build(Builder& builder, KOVIPLMNavOccurrence* root) override {
    const std::vector<KOVMathPoint> points{At(0, 0, 0), At(800, 0, 0), At(800, 600, 0)};
    KOVIPLMNavOccurrence_var sourceUnit =
        builder.Part(root, "Unit", "A", KOVTest::Translated(100, 50, 0));
    KOVIPLMNavOccurrence_var copyUnit =
        builder.Part(root, "Unit", "B", KOVTest::Translated(-30, 0, 70));
    source = builder.RigidRoute(sourceUnit, Spec("Source", points));
    copy = builder.RigidRoute(copyUnit, Spec("Copy", points));
  }
  long Call() override {
    const double coefs[12] = {-1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    KOVPLMOccurrenceWrapper copyWrapper(copy);
    const long rc = KOVL3dAssemblyPatternServices::ManageReflection(
        KOVPLMOccurrenceWrapper(source), copyWrapper, KOVMathTransformation(coefs));
    return rc == S_FALSE ? E_FAIL : rc;  // nothing written is no mirror
  }
  Lines Snapshot() override {
    Lines lines;
    KOVIL3gGeomRoute_var geometry(Builder::GeomRouteOf(copy).get());
    int count = 0;
    geometry->GetNumberOfPoints(count);
    for (int i = 1; i <= count; ++i) {
      KOVMathPoint p;
      geometry->GetPointData(i, p);
      std::ostringstream line;
      line << "point " << i << " " << p.GetX() << " " << p.GetY() << " " << p.GetZ();
      lines.push_back(line.str());
    }
    int mode = 0;
    KOVMathVector orientation;
    geometry->GetOrientation(mode, orientation);
    std::ostringstream line;
    line << "orientation " << orientation.GetX() << " " << orientation.GetY() << " "
         << orientation.GetZ();
    lines.push_back(line.str());
    return lines;
  }
  // Each point, then the orientation, is written on its own; a point that cannot be read or
  // written is passed over, and nothing is taken back.
  bool StepsStand() const override { return true; }
  bool SkipsSilently() const override { return true; }

 private:
  KOVIPLMNavOccurrence_var source, copy;
};

TEST_F(FaultSweep, ManageReflection) {
  Sweep(Make<MirrorRigidRoute>());
}

// A branch pipe standing on a main pipe's branch port and connected to a valve, all three
// selected: the route may be mirrored with its links.
class MirrorDecision : public Request {
 public:
  void Build(Builder& builder, KOVIPLMNavOccurrence* root) override {
    main = builder.RigidRoute(root, Spec("Main", {At(0, 0, 0), At(1000, 0, 0)}));
    KOVStandIn::PortSpec port = Port("Branch", At(500, 0, 0), KOVMathVector(0, 1, 0));
    Builder::AddPort(main, port, 3);
    branch = builder.RigidRoute(root, Spec("Branch", {At(500, 0, 0), At(500, 800, 0)}));
    KOVBaseUnknown* geometry = nullptr;
    KOVTevPortServices::GetPortGeometry(main, Builder::PortsOf(main)[1], geometry);
    const KOVISpecObject_var copy =
        Builder::Import(KOVISpecObject_var(Held(geometry).get()), main, branch);
    KOVIL3gGeomRoute_var branchGeometry(Builder::GeomRouteOf(branch).get());
    const KOVStandIn::StandInScope standInScope;
    branchGeometry->ReplacePoint(Builder::PortPoint(branch, copy), 1, 0);
    valve = builder.PartWithPorts(root, "Valve", "Valve",
                                  {Port("V1", At(0, 0, 0), KOVMathVector(1, 0, 0))});
    KOVISpecObject* last = nullptr;
    branchGeometry->GetPoint(2, last);
    Builder::Connect(branch, Held(last), valve, Builder::PortsOf(valve)[1]);
  }
  long Call() override {
    KOVListValKOVBaseUnknown_var selection;
    for (KOVBaseUnknown* object : {valve.get(), main.get(), branch.get()})
      selection.Append(KOVBaseUnknown_var(object));
    decision = 9;
    return KOVL3dAssemblyPatternServices::GetMirrorOperationRelatedDecision(
        KOVPLMOccurrenceWrapper(branch), selection, decision);
  }
  Lines Snapshot() override {
    Lines lines;
    RoutePoints(branch, lines);
    return lines;
  }
  bool Query() const override { return true; }
  Lines Answer() override { return {"decision " + std::to_string(int(decision))}; }
  // A root-context lookup that fails finds nothing, and the code held is the last lookup's:
  // a later successful one answers "no" with success.
  bool AnswerAllowed(const Lines& answer, const Lines&) const override {
    return answer == Lines{"decision 0"};
  }

 private:
  KOVIPLMNavOccurrence_var main, branch, valve;
  unsigned char decision = 9;
};

TEST_F(FaultSweep, GetMirrorOperationRelatedDecision) {
  Sweep(Make<MirrorDecision>());
}

}  // namespace
}  // namespace KOVSweep
