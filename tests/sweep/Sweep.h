#pragma once
// The fault sweep: for each main request, every stand-in call the request reaches is armed in
// turn, to fail and to raise, at its entry and once it has done its work, at every pass until
// the request no longer reaches it; each run on a fresh Model. Every run must end with every
// object released and no guarded block open, and leave the model either as it was or as the
// successful request leaves it (a success must leave it so). Where a request is meant to leave
// some of its work done after a failure, the request's case says so and the check allows
// exactly that.
//
// Each request's sweep is one test, so that CI runs it in a process of its own.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "KOVIPLMNavOccurrence.h"
#include "control/Faults.h"
#include "model/Builder.h"
#include "support/Held.h"
#include "support/SampleScene.h"
#include "support/Values.h"

namespace KOVSweep {

using KOVStandIn::Builder;
using KOVStandIn::FaultKind;
using KOVStandIn::FaultPhase;
using KOVTest::Held;
using KOVTest::List;
using Lines = std::vector<std::string>;

// ---------------------------------------------------------------------------------- snapshots

std::string Name(KOVBaseUnknown* object);

// The points of a rigid route's geometric route, in order, with their bend radii.
void RoutePoints(KOVBaseUnknown* occurrence, Lines& lines);

// The control points of a flexible route's curve, in order, each with its slack record on a
// line of its own ("slack ...").
void ControlPoints(KOVBaseUnknown* occurrence, Lines& lines);

// Every feature under the occurrence's part, in tree order, and whether a copy still follows
// its source.
void Features(KOVBaseUnknown* occurrence, Lines& lines);

// Whether the feature is still in the model (it has a father).
std::string Presence(const KOVISpecObject_var& feature);

void Attributes(KOVBaseUnknown* object, const std::string& label, const Lines& names, Lines& lines);

// The connections between the ends, pair by pair: type, then gap and clocking angles on lines
// of their own ("gap ...", "clocking ...").
struct End {
  std::string label;
  KOVBaseUnknown_var product, port;
};
void Connections(const std::vector<End>& ends, Lines& lines);

Lines Without(const Lines& lines, const std::string& prefix);

// ---------------------------------------------------------------------------------- requests

// One request on a scene of its own, built in a fresh Model.
class Request {
 public:
  virtual ~Request() = default;
  virtual void Build(Builder& builder, KOVIPLMNavOccurrence* root) = 0;
  virtual long Call() = 0;
  virtual Lines Snapshot() = 0;
  // What is left out of every comparison: what the request may leave undone even when it
  // succeeds.
  virtual Lines Loose(const Lines& lines) const { return lines; }
  // What a failed request may leave undone of the successful one (what stays done, or may stay
  // undone, after a failure), left out when a failure's model is compared
  // with the successful one.
  virtual Lines AfterFailure(const Lines& lines) const { return lines; }
  // A failed request may leave each line as it was or as the successful request
  // leaves it (its steps each stand on their own and are not taken back).
  virtual bool StepsStand() const { return false; }
  // The request passes over what it cannot read and answers S_OK all the same: a success may
  // leave each line as it was or as the successful request leaves it.
  virtual bool SkipsSilently() const { return false; }
  // A failed request may leave the model as one of these shorter requests leaves it
  // (the steps done before the failure stay done): how many there are, and the k-th one.
  // A failure of this stand-in call is one the request is meant to go on past, and a success
  // may then leave the model otherwise.
  virtual bool GoesOnPast(const std::string&) const { return false; }
  virtual int Partials() const { return 0; }
  virtual long Partial(int) { return E_FAIL; }
  // A query leaves the model as it was, whatever it answers; every success must give the
  // clean run's answer (read once the call is over).
  virtual bool Query() const { return false; }
  virtual Lines Answer() { return {}; }
  // Whether a success may give this answer, other than the clean run's, when a step whose
  // result the request does not look at fails.
  virtual bool AnswerAllowed(const Lines&, const Lines&) const { return false; }
  // Other models a success may leave, for the same reason.
  virtual std::vector<Lines> OtherSuccesses() const { return {}; }
  // The request's calls give no result: whatever a run ends with, it may leave the model as it
  // was or as the successful request leaves it.
  virtual bool Reports() const { return true; }
};

KOVMathPoint At(double x, double y, double z);

KOVStandIn::RouteSpec Spec(const std::string& name, std::vector<KOVMathPoint> points,
                           bool insulated = true);

KOVStandIn::PortSpec Port(const std::string& name, const KOVMathPoint& origin,
                          const KOVMathVector& direction,
                          const KOVMathVector& up = KOVMathVector(0, 0, 1));

// ---------------------------------------------------------------------------------- the sweep

struct Outcome {
  long rc = S_OK;
  Lines before, after, answer;
  std::map<std::string, int> counts;
  int hits = 0;
  long leaked = 0;
  int depth = 0;
};

using Factory = std::function<std::unique_ptr<Request>()>;

class FaultSweep : public KOVTest::SampleScene {
 protected:
  void Sweep(const Factory& make);

  template <class R>
  static Factory Make() {
    return [] { return std::unique_ptr<Request>(new R); };
  }
};

}  // namespace KOVSweep
