// The fault sweep of the route split: a route of four points marked at points 2 and 3, its
// last point joined to another route's first point, split under the plant.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KOVIL3dRoute.h"
#include "KOVIPLMNavOccurrence.h"
#include "KOVL3dRouteServices.h"
#include "KOVOmbLifeCycleRootsBag.h"
#include "KOVParmDictionary.h"
#include "sweep/Sweep.h"

namespace KOVSweep {
namespace {

class SplitAtExtremityPoints : public Request {
 public:
  void Build(Builder& builder, KOVIPLMNavOccurrence* root) override {
    plant = root;
    old = builder.RigidRoute(
        root, Spec("Pipe", {At(0, 0, 0), At(1000, 0, 0), At(1100, 0, 0), At(1100, 1000, 0)}));
    KOVIL3dRoute_var route = old;
    for (int index : {2, 3})
      KOVTest::PointAt(route, index)->SetInteger("RouteExtremityPoint", 1);
    next = builder.RigidRoute(root, Spec("Next", {At(1100, 1000, 0), At(1100, 2000, 0)}));
    KOVIL3dRoute_var other = next;
    Builder::Connect(old, KOVTest::PointAt(route, 4), next, KOVTest::PointAt(other, 1));
    parameters.Append(Held(
        KOVParmDictionary::CreateString(KOVUnicodeString("V_Standard"), KOVUnicodeString("ASME"))));
  }
  long Call() override {
    return KOVL3dRouteServices::CreateRouteBetweenExtremityPoints(
        parameters, KOVBaseUnknown_var(old), plant, plant, KOVUnicodeString("KOVPiping"), roots,
        count, routes, specifications);
  }
  // The old route, and each route made under the plant: finished (handed out, in the roots
  // bag, with points) or not; and whether the count is the number of routes made.
  Lines Snapshot() override {
    Lines lines;
    RoutePoints(old, lines);
    KOVListValKOVBaseUnknown_var children, inBag;
    plant->ListChildren(children);
    roots.ListRoots(inBag);
    int made = 0;
    for (const KOVBaseUnknown_var& child : children) {
      if (KOVComCmp(child, old) || KOVComCmp(child, next))
        continue;
      ++made;
      KOVIL3dRoute_var route = child;
      int points = 0;
      if (route != NULL_var)
        route->GetNumberOfPoints(points);
      const bool finished = routes.Locate(child) && inBag.Locate(child) && points > 0;
      lines.push_back(finished ? "new: finished"
                               : "new: unfinished, " + std::to_string(points) + " points");
    }
    lines.push_back(made == count ? "count: the routes made" : "count: " + std::to_string(count));
    return lines;
  }
  // Each finished route is a route the caller can take; which runs became routes depends on
  // what the faults let through, and the answer tells whether all did.
  Lines Loose(const Lines& lines) const override { return Without(lines, "new: finished"); }
  // The roots bag's answer is not looked at: a route it refused is finished all the same.
  bool GoesOnPast(const std::string& point) const override {
    return point == "KOVOmbLifeCycleRootsBag::InsertRoot";
  }
  // The other route, moved onto the last new route, is detached from the old route's end, whose
  // point gives way to a plain one; a success that abandoned that route leaves the end as it
  // was.
  bool SkipsSilently() const override { return true; }

 private:
  KOVIPLMNavOccurrence* plant = nullptr;
  KOVIPLMNavOccurrence_var old, next;
  KOVListValKOVBaseUnknown_var parameters, routes;
  KOVListValKOVUnicodeString specifications;
  KOVOmbLifeCycleRootsBag roots;
  int count = 0;
};

TEST_F(FaultSweep, SplitAtExtremityPoints) {
  Sweep(Make<SplitAtExtremityPoints>());
}

}  // namespace
}  // namespace KOVSweep
