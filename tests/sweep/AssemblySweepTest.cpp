#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "KOVIL3dRoute.h"
#include "KOVIL3gGeomRoute.h"
#include "KOVIRPFDirection.h"
#include "KOVIRPFPointOnPlane.h"
#include "KOVIRPFSpline.h"
#include "KOVL3dAssemblyPatternServices.h"
#include "KOVL3dFlexCurveServices.h"
#include "KOVL3dGeometryServices.h"
#include "KOVTevPortServices.h"
#include "KOVTevSpecServices.h"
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

// A flexible hose in a unit mirrored through y = 300 as a copy in the root that still
// describes it: its control points go through the mirror, the tangent it has at its second
// control point is rebuilt, the one only the source has at the third is carried, and the
// source's slack record at the second is copied.
class MirrorFlexibleRoute : public Request {
 public:
  void Build(Builder& builder, KOVIPLMNavOccurrence* root) override {
    const std::vector<KOVMathPoint> points{At(0, 0, 0), At(500, 0, 0), At(500, 400, 0),
                                           At(500, 400, 300)};
    KOVIPLMNavOccurrence_var unit =
        builder.Part(root, "Unit", "A", KOVTest::Translated(100, 50, 0));
    source = builder.FlexibleRoute(unit, Spec("Source", points));
    copy = builder.FlexibleRoute(root, Spec("Copy", points));
    const KOVStandIn::StandInScope standInScope;
    Curve(source)->SetTangent(3, Builder::Direction(source, KOVMathVector(0, 1, 1)));
    Curve(copy)->SetTangent(2, Builder::Direction(copy, KOVMathVector(1, 0, 0)));
    KOVISpecObject* second = nullptr;
    KOVIL3dRoute_var(source.get())->GetPoint(2, second);
    KOVL3dFlexCurveServices::SetFlexPointAttr(Held(second), "LocalSlack", 12.5);
  }
  long Call() override {
    const double coefs[12] = {1, 0, 0, 0, -1, 0, 0, 0, 1, 0, 600, 0};
    KOVPLMOccurrenceWrapper copyWrapper(copy);
    const long rc = KOVL3dAssemblyPatternServices::ManageReflection(
        KOVPLMOccurrenceWrapper(source), copyWrapper, KOVMathTransformation(coefs));
    return rc == S_FALSE ? S_OK : rc;  // a flexible copy counts no points
  }
  Lines Snapshot() override {
    // One line of each kind for each control point, so that each stands on its own.
    Lines lines;
    const KOVIL3dRoute_var route(copy.get());
    for (int i = 1; i <= 4; ++i) {
      KOVISpecObject* raw = nullptr;
      route->GetPoint(i, raw);
      const KOVISpecObject_var point = Held(raw);
      KOVMathPoint at;
      KOVL3dGeometryServices::GetMathPoint(point, at);
      std::ostringstream line;
      line << "point " << i << " " << at.GetX() << " " << at.GetY() << " " << at.GetZ();
      lines.push_back(line.str());
      KOVUnicodeString type;
      double length = 0.0;
      std::ostringstream slack;
      slack << "slack " << i;
      KOVBaseUnknown* extension = nullptr;
      KOVTevSpecServices::GetApplExtension(
          point, KOVUnicodeString("`KOVGdxFlexPointExt`@`KOVVemlornModeler.feat`"), extension);
      const KOVBaseUnknown_var record = Held(extension);
      if (record != NULL_var &&
          SUCCEEDED(KOVTevSpecServices::GetExtStringValue(record, "GdxCrvSegmentType", type))) {
        KOVTevSpecServices::GetExtDoubleValue(record, "GdxCrvSegmentLength", length);
        slack << " " << type.ToUtf8() << " " << length;
      }
      lines.push_back(slack.str());
      lines.push_back("tangent " + std::to_string(i) + " " + Tangent(i));
    }
    return lines;
  }
  // Each control point, its tangent and its slack record are written on their own; what
  // cannot be read or written is passed over, and nothing is taken back.
  bool StepsStand() const override { return true; }
  bool SkipsSilently() const override { return true; }

 private:
  static KOVIRPFSpline_var Curve(KOVBaseUnknown* occurrence) {
    KOVISpecObject_var curve;
    KOVIL3dRoute_var(occurrence)->IsFlexibleRoute(curve);
    return KOVIRPFSpline_var(curve);
  }
  std::string Tangent(int index) {
    KOVISpecObject* raw = nullptr;
    Curve(copy)->GetTangent(index, raw);
    const KOVIRPFDirection_var direction(Held(raw));
    double x = 0, y = 0, z = 0;
    if (direction != NULL_var)
      direction->GetComponents(x, y, z);
    std::ostringstream line;
    line << x << " " << y << " " << z << " sense " << Builder::TangentSense(copy, index);
    return line.str();
  }
  KOVIPLMNavOccurrence_var source, copy;
};

TEST_F(FaultSweep, ManageReflectionOfAFlexibleRoute) {
  Sweep(Make<MirrorFlexibleRoute>());
}

// A rigid pipe with a branch port, mirrored through x = 0 as a copy whose branch plane is
// already mirrored: the branch point on the plane gets its plane coordinates and directions,
// the branch point on the curve its reference point carried.
class MirrorBranchPlanes : public Request {
 public:
  void Build(Builder& builder, KOVIPLMNavOccurrence* root) override {
    const std::vector<KOVMathPoint> points{At(0, 0, 0), At(800, 0, 0)};
    source = builder.RigidRoute(root, Spec("Source", points));
    copy = builder.RigidRoute(root, Spec("Copy", points));
    KOVStandIn::BranchPlaneSpec spec;
    spec.origin = At(400, 0, 0);
    spec.normal = KOVMathVector(1, 0, 0);
    spec.first = KOVMathVector(0, 1, 0);
    spec.reference = At(350, 0, 0);
    spec.planePoint = At(400, 250, -40);
    Builder::BranchPlane(source, spec);
    spec.origin = At(-400, 0, 0);
    spec.normal = KOVMathVector(-1, 0, 0);
    branch = Builder::BranchPlane(copy, spec);
  }
  long Call() override {
    const double coefs[12] = {-1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    KOVIPLMNavOccurrence_var from = source;
    KOVIPLMNavOccurrence_var to = copy;
    return KOVL3dAssemblyPatternServices::ManageBranchPortsOnRigidRoute(
        from, to, KOVMathTransformation(coefs));
  }
  Lines Snapshot() override {
    Lines lines;
    KOVMathPoint reference;
    KOVL3dGeometryServices::GetMathPoint(branch.reference, reference);
    std::ostringstream line;
    line << "reference " << reference.GetX() << " " << reference.GetY() << " " << reference.GetZ();
    lines.push_back(line.str());
    KOVIVrqParm* h = nullptr;
    KOVIVrqParm* v = nullptr;
    const KOVIRPFPointOnPlane_var point(branch.planePoint.get());
    point->GetOffsets(h, v);
    const KOVIVrqParm_var heldH = Held(h), heldV = Held(v);
    lines.push_back("offsets " + (heldH != NULL_var ? heldH->Show().ToUtf8() : "-") + " " +
                    (heldV != NULL_var ? heldV->Show().ToUtf8() : "-"));
    KOVISpecObject* direction = nullptr;
    KOVMathVector second;
    point->GetDirections(direction, second);
    lines.push_back(std::string("direction ") + (Held(direction) != NULL_var ? "set" : "-"));
    std::ostringstream secondLine;
    secondLine << "second direction " << second.GetX() << " " << second.GetY() << " "
               << second.GetZ();
    lines.push_back(secondLine.str());
    return lines;
  }
  // The reference point, then the offsets and the directions, are written on their own and
  // not taken back; a branch port whose features cannot be read is passed over.
  bool StepsStand() const override { return true; }
  bool SkipsSilently() const override { return true; }

 private:
  KOVIPLMNavOccurrence_var source, copy;
  KOVStandIn::BranchPlaneFeatures branch;
};

TEST_F(FaultSweep, ManageBranchPortsOnRigidRoute) {
  Sweep(Make<MirrorBranchPlanes>());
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
