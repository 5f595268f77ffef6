#pragma once
// The scene of the delete suites: pipes along X with two-port parts between them, joined by
// engineering connections, and the checks that nothing is left pointing at a deleted object.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KOVIL3dRoute.h"
#include "KOVITevConnectable.h"
#include "KOVITevSpool.h"
#include "KOVL3dGeometryServices.h"
#include "control/Journal.h"
#include "model/Builder.h"
#include "support/RouteScene.h"

namespace KOVTest {

class DeleteScene : public RouteScene {
 protected:
  void SetUp() override {
    RouteScene::SetUp();
    KOVStandIn::ClearJournal();
  }

  // A straight pipe from x0 to x1 along X.
  KOVIPLMNavOccurrence_var Pipe(double x0, double x1, const std::string& name = "Pipe") {
    KOVStandIn::RouteSpec spec = Spec({KOVMathPoint(x0, 0, 0), KOVMathPoint(x1, 0, 0)});
    spec.name = name;
    return Rigid(spec);
  }
  // A two-port part along X at the origin of its frame, placed at x: its first port at x - 100
  // pointing back, its second at x + 100 pointing on.
  KOVIPLMNavOccurrence_var Inline(double x, const std::string& type = "KOVValve",
                                  const std::string& name = "Valve") {
    KOVStandIn::PortSpec a, b;
    a.name = "P1";
    a.origin = KOVMathPoint(-100, 0, 0);
    a.direction = KOVMathVector(-1, 0, 0);
    b.name = "P2";
    b.origin = KOVMathPoint(100, 0, 0);
    b.direction = KOVMathVector(1, 0, 0);
    return builder.PartWithPorts(root, type, name, {a, b},
                                 KOVMathTransformation(KOVMathVector(x, 0, 0)));
  }
  // An elbow at the origin of its frame placed at x: its first port at x - 100 pointing back,
  // its second 100 above its centre pointing up Y.
  KOVIPLMNavOccurrence_var Elbow(double x) {
    KOVStandIn::PortSpec a, b;
    a.name = "P1";
    a.origin = KOVMathPoint(-100, 0, 0);
    a.direction = KOVMathVector(-1, 0, 0);
    b.name = "P2";
    b.origin = KOVMathPoint(0, 100, 0);
    b.direction = KOVMathVector(0, 1, 0);
    return builder.PartWithPorts(root, "KOVElbow", "Elbow", {a, b},
                                 KOVMathTransformation(KOVMathVector(x, 0, 0)));
  }
  static KOVBaseUnknown_var PortOf(KOVBaseUnknown* part, int index) {
    return KOVStandIn::Builder::PortsOf(part)[index];
  }
  // The route's point (1 or its last) follows the part's port, as a placement leaves it.
  static void JoinRoute(KOVIPLMNavOccurrence* route, bool last, KOVIPLMNavOccurrence* part,
                        int port) {
    int n = 0;
    KOVIL3dRoute_var(route)->GetNumberOfPoints(n);
    ASSERT_NE(NULL_var,
              KOVStandIn::Builder::LinkToRoute(part, PortOf(part, port), route, last ? n : 1));
  }
  static void JoinParts(KOVIPLMNavOccurrence* a, int i, KOVIPLMNavOccurrence* b, int j) {
    ASSERT_NE(NULL_var, KOVStandIn::Builder::Connect(a, PortOf(a, i), b, PortOf(b, j)));
  }

  // How many engineering connections the object takes part in.
  static int ConnectionsOf(KOVBaseUnknown* object) {
    const KOVITevConnectable_var connectable(object);
    if (connectable == NULL_var)
      return 0;
    KOVListPtrKOVBaseUnknown own, connected, ports;
    connectable->ListConnections(own, connected, ports, 1);
    return connected.Size();
  }
  // Whether any object under the root is still connected to the object.
  int ConnectionsTo(KOVBaseUnknown* object) {
    KOVListValKOVBaseUnknown_var children;
    root->ListChildren(children);
    int found = 0;
    for (const KOVBaseUnknown_var& child : children) {
      const KOVITevConnectable_var connectable(child.get());
      if (connectable == NULL_var)
        continue;
      KOVListPtrKOVBaseUnknown own, connected, ports;
      connectable->ListConnections(own, connected, ports, 1);
      for (KOVBaseUnknown* other : connected)
        found += KOVComCmp(other, object);
    }
    return found;
  }
  // The routes under the root, in the order they were made.
  std::vector<KOVIPLMNavOccurrence_var> Routes() {
    KOVListValKOVBaseUnknown_var children;
    root->ListChildren(children);
    std::vector<KOVIPLMNavOccurrence_var> routes;
    for (const KOVBaseUnknown_var& child : children)
      if (KOVIL3dRoute_var(child.get()) != NULL_var)
        routes.push_back(KOVIPLMNavOccurrence_var(child.get()));
    return routes;
  }
  // The route's points along X, global coordinates.
  static std::vector<double> Xs(KOVIPLMNavOccurrence* route) {
    std::vector<double> xs;
    const KOVIL3dRoute_var rigid(route);
    int n = 0;
    rigid->GetNumberOfPoints(n);
    for (int i = 1; i <= n; ++i) {
      KOVMathPoint p;
      KOVL3dGeometryServices::GetMathPoint(PointAt(rigid, i), p, route);
      xs.push_back(p.GetX());
    }
    return xs;
  }
  static int MembersOf(KOVBaseUnknown* spool) {
    KOVListValKOVBaseUnknown_var members;
    KOVITevSpool_var(spool)->ListMembers(3, members);
    return members.Size();
  }
  static std::vector<std::string> HandedInsulations() {
    std::vector<std::string> sizes;
    for (const KOVStandIn::JournalEntry& entry :
         KOVStandIn::JournalOf("KOVIL3dInsulated::UpdateInsulations"))
      sizes.push_back(entry.arguments.at(0));
    return sizes;
  }
};

}  // namespace KOVTest
