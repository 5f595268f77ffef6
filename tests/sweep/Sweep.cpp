/*
 * Turns a model into lists of text lines and compares those lists to judge how a request behaves
 * when one of its calls fails. The snapshot helpers append to the caller's list, so a request can
 * chain several into one snapshot. FaultSweep::Sweep first runs the request without a fault to
 * learn which calls it reaches and what success looks like, then repeats it with one fault armed
 * per run. Each run goes through RunOnce, which builds its own model and returns an Outcome. Call
 * counts and armed faults live outside that model, so their reset, arming, reading and disarming
 * must keep their order around the call.
 */
#include "sweep/Sweep.h"

#include <stdlib.h>

#include <algorithm>
#include <optional>
#include <sstream>

#include "KOVError.h"
#include "KOVIDescendants.h"
#include "KOVIL3gGeomRoute.h"
#include "KOVIMechanicalImportInternal.h"
#include "KOVIRPFSpline.h"
#include "KOVL3dFlexCurveServices.h"
#include "KOVListValKOVBaseUnknown_var.h"
#include "KOVTevSpecServices.h"
#include "SampleRoutes.h"
#include "ZRTTkCompatCtx.h"
#include "control/ObjectControl.h"

namespace KOVSweep {

std::string Name(KOVBaseUnknown* object) {
  KOVISpecObject_var feature(object);
  return feature != NULL_var ? feature->GetName().ToUtf8() : std::string("<none>");
}

void RoutePoints(KOVBaseUnknown* occurrence, Lines& lines) {
  KOVIL3gGeomRoute_var geometry(Builder::GeomRouteOf(occurrence).get());
  int count = 0;
  geometry->GetNumberOfPoints(count);
  for (int i = 1; i <= count; ++i) {
    KOVISpecObject* point = nullptr;
    geometry->GetPoint(i, point);
    KOVISpecObject_var held = Held(point);
    // Set afresh for each point: the result of GetBendRadius is not looked at, so a value kept
    // from the point before could otherwise be printed here.
    double radius = 0.0;
    geometry->GetBendRadius(i, radius);
    std::ostringstream line;
    line << "point " << i << " " << Name(held) << " radius " << radius;
    lines.push_back(line.str());
  }
}

void ControlPoints(KOVBaseUnknown* occurrence, Lines& lines) {
  KOVIL3gGeomRoute_var geometry(Builder::GeomRouteOf(occurrence).get());
  KOVISpecObject* curve = nullptr;
  geometry->GetFlexibleCurve(curve);
  KOVIRPFSpline_var spline(Held(curve).get());
  int count = 0;
  spline->GetNumberOfControlPoints(count);
  for (int i = 1; i <= count; ++i) {
    KOVISpecObject* point = nullptr;
    spline->GetControlPoint(i, point);
    KOVISpecObject_var held = Held(point);
    lines.push_back("control point " + std::to_string(i) + " " + Name(held));
    KOVBaseUnknown* found = nullptr;
    KOVTevSpecServices::GetApplExtension(held, KOVUnicodeString(KOVL3dFlexPointExtension), found);
    // A point without the extension gets its "control point" line and no "slack" line, so gaining
    // or losing the record changes the number of lines.
    if (!found)
      continue;
    KOVBaseUnknown_var extension = Held(found);
    KOVUnicodeString type;
    double length = 0.0;
    KOVTevSpecServices::GetExtStringValue(extension, "GdxCrvSegmentType", type);
    KOVTevSpecServices::GetExtDoubleValue(extension, "GdxCrvSegmentLength", length);
    std::ostringstream line;
    line << "slack " << Name(held) << " " << type.ToUtf8() << " " << length;
    lines.push_back(line.str());
  }
}

void Features(KOVBaseUnknown* occurrence, Lines& lines) {
  KOVIDescendants_var part(Builder::PartOf(occurrence).get());
  KOVListValKOVBaseUnknown_var all;
  part->GetAllChildren(nullptr, all);
  for (const KOVBaseUnknown_var& child : all) {
    const bool linked = KOVIMechanicalImportInternal_var(child.get()) != NULL_var;
    lines.push_back("feature " + Name(child) + (linked ? " linked" : ""));
  }
}

// The feature itself must not be null, since GetFather is called on it directly; only the father
// may be.
std::string Presence(const KOVISpecObject_var& feature) {
  KOVISpecObject_var father = Held(feature->GetFather());
  return Name(feature) + (father != NULL_var ? " present" : " deleted");
}

void Attributes(KOVBaseUnknown* object, const std::string& label, const Lines& names,
                Lines& lines) {
  for (const std::string& name : names) {
    // Each name is read both as text and as a length, and a missing value gets its own marker. An
    // empty text or a length of 0 therefore stays distinct from an absent one.
    const std::optional<std::string> text = Builder::AttributeText(object, name);
    const std::optional<double> length = Builder::AttributeLength(object, name);
    std::ostringstream line;
    line << label << " " << name << " = " << text.value_or("<no text>") << " / ";
    if (length)
      line << *length;
    else
      line << "<no length>";
    lines.push_back(line.str());
  }
}

void Connections(const std::vector<End>& ends, Lines& lines) {
  for (const End& end : ends)
    lines.push_back("at " + end.label + " " +
                    std::to_string(Builder::ConnectionCountAt(end.product, end.port)));
  // Starting j at i + 1 visits each pair once and never pairs an end with itself: ends A, B, C
  // give A-B, A-C and B-C.
  for (std::size_t i = 0; i < ends.size(); ++i)
    for (std::size_t j = i + 1; j < ends.size(); ++j) {
      const KOVBaseUnknown_var connection =
          Builder::ConnectionBetween(ends[i].product, ends[i].port, ends[j].product, ends[j].port);
      if (connection == NULL_var)
        continue;
      const std::string pair = ends[i].label + "-" + ends[j].label;
      // std::to_string promotes the unsigned char to int, so the type is printed as a number and
      // not as a character.
      unsigned char type = 0;
      double gap = 0.0;
      Builder::TypeOf(connection, type);
      Builder::GapOf(connection, gap);
      lines.push_back("connection " + pair + " type " + std::to_string(type));
      lines.push_back("gap " + pair + " " + std::to_string(gap));
      for (const End* end : {&ends[i], &ends[j]}) {
        double angle = 0.0;
        if (Builder::ClockingAngleOf(connection, end->product, angle))
          lines.push_back("clocking " + pair + " at " + end->label + " " + std::to_string(angle));
      }
    }
}

// rfind with position 0 can match only at the start of the line, so a prefix found further along
// does not drop it. An empty prefix matches every line and leaves nothing.
Lines Without(const Lines& lines, const std::string& prefix) {
  Lines kept;
  for (const std::string& line : lines)
    if (line.rfind(prefix, 0) != 0)
      kept.push_back(line);
  return kept;
}

KOVMathPoint At(double x, double y, double z) {
  return KOVMathPoint(x, y, z);
}

KOVStandIn::RouteSpec Spec(const std::string& name, std::vector<KOVMathPoint> points,
                           bool insulated) {
  KOVStandIn::RouteSpec spec;
  spec.name = name;
  spec.points = std::move(points);
  spec.insulated = insulated;
  return spec;
}

KOVStandIn::PortSpec Port(const std::string& name, const KOVMathPoint& origin,
                          const KOVMathVector& direction, const KOVMathVector& up) {
  KOVStandIn::PortSpec spec;
  spec.name = name;
  spec.origin = origin;
  spec.direction = direction;
  spec.up = up;
  return spec;
}

namespace {

// One run of the request on a fresh Model, with the arming done just before the call.
Outcome RunOnce(const Factory& make, const std::function<void()>& arm = {},
                const std::string& point = {}, int partial = -1) {
  Outcome outcome;
  // Taken before the model exists and compared after the inner block has destroyed request, root,
  // builder and model, so whatever is still alive then counts as leaked.
  const long baseline = KOVStandIn::LiveObjectCount();
  {
    KOVStandIn::Model model;
    Builder builder(model);
    KOVSamples::RegisterSampleRoutes();
    KOVIPLMNavOccurrence_var root = builder.Root("Plant");
    std::unique_ptr<Request> request = make();
    request->Build(builder, root);
    outcome.before = request->Snapshot();
    KOVStandIn::ResetCallCounts();
    if (arm)
      arm();
    try {
      outcome.rc = partial < 0 ? request->Call() : request->Partial(partial);
    } catch (KOVError* error) {
      // A raised error that escapes the request is judged like a returned failure code.
      outcome.rc = E_UNEXPECTED;
      Flush(error);
    }
    outcome.counts = KOVStandIn::CallCounts();
    if (!point.empty())
      outcome.hits = KOVStandIn::FaultHits(point);
    // Must come before Answer and Snapshot: a fault that has not fired yet could otherwise go off
    // in them and spoil the record of the run.
    KOVStandIn::DisarmAllFaults();
    KOVError::KOVCleanLastError();
    outcome.depth = ZRTTkCompatCtx::Depth();
    if (SUCCEEDED(outcome.rc))
      outcome.answer = request->Answer();
    outcome.after = request->Snapshot();
  }
  outcome.leaked = KOVStandIn::LiveObjectCount() - baseline;
  return outcome;
}

std::string Show(const Lines& lines) {
  std::string shown;
  for (const std::string& line : lines)
    shown += "\n      " + line;
  return shown;
}

// With before {a, b} and after {A, B}, the list {A, b} passes and {A, c} does not. Lines are
// matched by position, so a step that adds or removes a line makes the sizes differ and is never
// accepted as mixed.
bool Mixed(const Lines& lines, const Lines& before, const Lines& after) {
  if (lines.size() != before.size() || lines.size() != after.size())
    return false;
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (lines[i] != before[i] && lines[i] != after[i])
      return false;
  return true;
}

}  // namespace

void FaultSweep::Sweep(const Factory& make) {
  // This instance is never built or called; it only answers questions about what is allowed.
  // Query, Loose, AfterFailure, OtherSuccesses and the like must therefore work without Build.
  const std::unique_ptr<Request> rules = make();
  const Outcome clean = RunOnce(make);
  ASSERT_EQ(S_OK, clean.rc) << "the request itself fails";
  ASSERT_EQ(0, clean.leaked);
  if (rules->Query()) {
    // Compared in full, before Loose drops anything.
    ASSERT_EQ(clean.before, clean.after) << "the query changes the model";
    ASSERT_FALSE(clean.answer.empty()) << "the query answers nothing";
  } else {
    ASSERT_NE(clean.before, clean.after) << "the request changes nothing";
  }
  ASSERT_FALSE(clean.counts.empty());
  const Lines success = rules->Loose(clean.after);
  const Lines original = rules->Loose(clean.before);
  std::vector<Lines> partials;
  for (int k = 0; k < rules->Partials(); ++k) {
    const Outcome partial = RunOnce(make, {}, {}, k);
    ASSERT_EQ(S_OK, partial.rc) << "partial request " << k;
    partials.push_back(rules->Loose(partial.after));
  }

  std::vector<std::string> findings;
  int runs = 0;
  // Only points the clean run reached are armed; a call made solely on an error path gets no runs
  // of its own.
  for (const auto& entry : clean.counts) {
    const std::string& point = entry.first;
    const int reached = entry.second;
    for (FaultPhase phase : {FaultPhase::AtEntry, FaultPhase::OnReturn})
      for (FaultKind kind : {FaultKind::Fail, FaultKind::Raise})
        for (int passes = 0;; ++passes) {
          // For a point reached 3 times, passes 0, 1 and 2 normally hit and pass 3 does not, which
          // ends the loop.
          const Outcome run = RunOnce(
              make,
              [&] {
                // The fault fires once, so later calls to the same point, such as those made while
                // undoing work, go through.
                KOVStandIn::ArmFaultAfter(point, passes, kind, KOVStandIn::FaultCount::Once, phase);
              },
              point);
          if (run.hits == 0)
            break;  // no longer reached (or, on return, a call that cannot fail so)
          ++runs;
          std::ostringstream where;
          where << point << (kind == FaultKind::Fail ? " fails" : " raises")
                << (phase == FaultPhase::OnReturn ? " on return" : "") << " after " << passes
                << " (reached " << reached << "), rc " << std::hex << run.rc << ": ";
          const Lines after = rules->Loose(run.after);
          if (run.leaked != 0)
            findings.push_back(where.str() + std::to_string(run.leaked) + " objects leaked");
          if (run.depth != 0)
            findings.push_back(where.str() + "a guarded block left open");
          if (rules->Query()) {
            if (after != original)
              findings.push_back(where.str() + "the query changed the model:" + Show(after));
            // An answer is judged only when the query succeeds; after a failure just the unchanged
            // model matters.
            if (SUCCEEDED(run.rc) && run.answer != clean.answer &&
                !rules->AnswerAllowed(run.answer, clean.answer))
              findings.push_back(where.str() +
                                 "success without the clean run's answer:" + Show(run.answer));
          } else if (SUCCEEDED(run.rc) && rules->Reports()) {
            // A reported success must match the clean run's model unless the request's rules allow
            // this point, a line-by-line mix or one of its other models. An unchanged model is not
            // enough here.
            const std::vector<Lines> others = rules->OtherSuccesses();
            if (after != success && !rules->GoesOnPast(point) &&
                !(rules->SkipsSilently() && Mixed(after, original, success)) &&
                std::find(others.begin(), others.end(), after) == others.end())
              findings.push_back(where.str() +
                                 "success without the request's model:" + Show(after));
          } else if (after != original && after != success &&
                     rules->AfterFailure(after) != rules->AfterFailure(success) &&
                     !(rules->StepsStand() && Mixed(after, original, success)) &&
                     std::find(partials.begin(), partials.end(), after) == partials.end()) {
            // Failures come here, and so do successes of a request whose Reports is false; for
            // both, an unchanged model is accepted. AfterFailure is applied to both sides, so if
            // it drops "slack " lines, a difference in those alone is no finding.
            findings.push_back(where.str() +
                               "a model neither as it was nor as the request "
                               "leaves it:" +
                               Show(after));
          }
        }
  }
  std::string all;
  for (const std::string& finding : findings)
    all += "\n  " + finding;
  EXPECT_TRUE(findings.empty()) << findings.size() << " of " << runs << " runs:" << all
                                << "\n  before:" << Show(original)
                                << "\n  after success:" << Show(success)
                                << "\n  clean answer:" << Show(clean.answer);
  // Without this, a sweep in which no fault was ever hit would pass with no findings.
  EXPECT_LT(0, runs);
  RecordProperty("runs", runs);
  RecordProperty("points", static_cast<int>(clean.counts.size()));
}

}  // namespace KOVSweep
