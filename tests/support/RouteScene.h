/*
 * Lets a test describe a pipe, build it under one plant root and read it back as plain strings.
 * Spec fills the description, Rigid or Flexible builds it, and NamesOf or JournalOf turn the
 * result into values to compare. The root is empty until SetUp has run, so pipes are built after
 * it.
 */
#pragma once
// The scene of the route suites: a plant root, and rigid and flexible pipes through given
// points.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KOVError.h"
#include "KOVIL3dRoute.h"
#include "KOVIL3gGeomRoute.h"
#include "control/Faults.h"
#include "control/Journal.h"
#include "model/Builder.h"
#include "support/Held.h"
#include "support/SampleScene.h"

namespace KOVTest {

class RouteScene : public SampleScene {
 protected:
  // The base goes first: it binds the route classes and sets the mark that Live() counts from. The
  // root is made after that mark, so Live() includes it.
  void SetUp() override {
    SampleScene::SetUp();
    root = builder.Root("Plant");
  }

  static KOVStandIn::RouteSpec Spec(std::vector<KOVMathPoint> points, double bendRadius = 150.0) {
    KOVStandIn::RouteSpec spec;
    spec.name = "Pipe";
    spec.points = std::move(points);
    spec.bendRadius = bendRadius;
    return spec;
  }
  KOVIPLMNavOccurrence_var Rigid(const KOVStandIn::RouteSpec& spec) {
    return builder.RigidRoute(root, spec);
  }
  KOVIPLMNavOccurrence_var Flexible(const KOVStandIn::RouteSpec& spec) {
    return builder.FlexibleRoute(root, spec);
  }
  static KOVIL3gGeomRoute_var Geometry(KOVBaseUnknown* occurrence) {
    return KOVIL3gGeomRoute_var(KOVStandIn::Builder::GeomRouteOf(occurrence));
  }
  // The namespace is spelled out because a bare PointAt would find this member and call itself
  // without end.
  static KOVISpecObject_var PointAt(KOVIL3dRoute* route, int index) {
    return KOVTest::PointAt(route, index);
  }
  // An empty handle gives an empty string rather than being dropped, so names[i - 1] still belongs
  // to point i.
  static std::vector<std::string> Names(const KOVListValKOVISpecObject_var& points) {
    std::vector<std::string> names;
    for (const KOVISpecObject_var& point : points)
      names.push_back(point != NULL_var ? point->GetName().ToUtf8() : "");
    return names;
  }
  static std::vector<std::string> NamesOf(KOVIL3dRoute* route) {
    KOVListValKOVISpecObject_var points;
    route->GetAllPoints(points);
    return Names(points);
  }
  static std::vector<std::vector<std::string>> JournalOf(const std::string& call) {
    std::vector<std::vector<std::string>> calls;
    for (const KOVStandIn::JournalEntry& entry : KOVStandIn::JournalOf(call))
      calls.push_back(entry.arguments);
    return calls;
  }

  KOVIPLMNavOccurrence_var root;
};

}  // namespace KOVTest
