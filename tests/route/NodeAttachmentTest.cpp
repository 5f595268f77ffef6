// Node attachments of the route adapter: the part port or support a route node holds, its
// related points and the directional points tied to it, on rigid and flexible routes. Every
// scene is released to nothing once its test is over.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "KOVError.h"
#include "KOVIL3dPort.h"
#include "KOVIL3dRoute.h"
#include "KOVIMechanicalImportInternal.h"
#include "KOVL3dCreateGeoServices.h"
#include "KOVL3dRouteNodeData.h"
#include "KOVTevPortServices.h"
#include "control/Faults.h"
#include "control/ObjectControl.h"
#include "model/Builder.h"
#include "support/Held.h"
#include "support/SampleScene.h"

namespace {

using KOVTest::Held;

using KOVStandIn::Builder;
using KOVStandIn::FaultKind;
using KOVStandIn::PortSpec;
using KOVStandIn::ScopedFault;
using Indices = std::vector<int>;

Indices ToVector(const KOVRawCollint& list) {
  Indices out;
  for (int i = 1; i <= list.Size(); ++i)
    out.push_back(list[i]);
  return out;
}

// A record handed out by the adapter, released with the handle.
struct Record {
  KOVL3dRouteNodeData* data = nullptr;
  Record() = default;
  Record(const Record&) = delete;
  Record& operator=(const Record&) = delete;
  ~Record() {
    if (data)
      data->Release();
  }
  Indices Related() const {
    KOVRawCollint list;
    data->GetRelatedPoints(list);
    return ToVector(list);
  }
  Indices Directional() const {
    KOVRawCollint list;
    data->GetRelatedDirectionalPoints(list);
    return ToVector(list);
  }
};

struct SceneObjects {
  KOVIPLMNavOccurrence_var root, occurrence, pump, shoe, skid;
  KOVISpecObject_var nozzle;  // the point the pump's B-rep port refers to
  KOVIL3dRoute_var route;
  KOVISpecObject_var geometry;  // the route's geometric route feature
  std::vector<KOVISpecObject_var> shoeElements;
};

PortSpec Port(const std::string& name, const KOVMathPoint& origin, int type = 0,
              const KOVMathPoint* offset = nullptr) {
  PortSpec port;
  port.name = name;
  port.origin = origin;
  port.geometryType = type;
  if (offset) {
    port.withOffset = true;
    port.offset = *offset;
  }
  return port;
}

class NodeAttachments : public KOVTest::SampleScene {
 protected:
  void SetUp() override {
    SampleScene::SetUp();
    s = std::make_unique<SceneObjects>();
    s->root = builder.Root("Plant");
  }

  // A route of plain points along X (seven unless told), rigid or flexible.
  void MakeRoute(bool flexible = false, int count = 7) {
    KOVStandIn::RouteSpec spec;
    spec.name = "Pipe";
    for (int i = 0; i < count; ++i)
      spec.points.emplace_back(100.0 * i, 0, 0);
    s->occurrence =
        flexible ? builder.FlexibleRoute(s->root, spec) : builder.RigidRoute(s->root, spec);
    s->route = s->occurrence;
    s->geometry = Builder::GeomRouteOf(s->occurrence);
  }
  // A pump whose ports are: 1 with an offset point behind it, 2 with one ahead of it, 3 without.
  void MakePump() {
    const KOVMathPoint behind(-50, 0, 0), ahead(50, 500, 0);
    s->pump =
        builder.ApplicationPart(s->root, "Equipment", "Pump", "KOVPiping",
                                {Port("P1", {0, 0, 0}, 4, &behind),
                                 Port("P2", {0, 500, 0}, 4, &ahead), Port("P3", {0, 900, 0})});
  }
  // A fourth pump port whose offset element is a B-rep reference to a pump point behind it,
  // and a skid that copies that point from the pump.
  void MakeBRepPort() {
    s->nozzle = Builder::Point(s->pump, {-50, 1300, 0}, "Nozzle");
    PortSpec port = Port("P4", {0, 1300, 0}, 4);
    port.offsetReference = s->nozzle;
    ASSERT_NE(nullptr, Builder::AddPort(s->pump, port).get());
    s->skid = builder.Part(s->root, "Skid", "Skid1");
  }
  void MakeShoe() {
    s->shoe = builder.Part(s->root, "Shoe", "Shoe1");
    s->shoeElements = {Builder::SupportElement(s->shoe, {0, 0, 0}, "A"),
                       Builder::SupportElement(s->shoe, {0, 100, 0}, "B")};
  }

  static KOVBaseUnknown_var PortGeometry(KOVBaseUnknown* part, int port) {
    KOVBaseUnknown* geometry = nullptr;
    KOVTevPortServices::GetPortGeometry(part, Builder::PortsOf(part)[port], geometry);
    return Held(geometry);
  }
  KOVISpecObject_var PortCopy(int port) {
    return Builder::Import(KOVISpecObject_var(PortGeometry(s->pump, port).get()), s->pump,
                           s->occurrence);
  }
  KOVISpecObject_var OffsetCopy(int port) {
    KOVISpecObject* offset = nullptr;
    KOVIL3dPort_var(PortGeometry(s->pump, port))->GetOffsetPoint(offset);
    return Builder::Import(Held(offset), s->pump, s->occurrence);
  }
  void Put(int index, const KOVISpecObject_var& point) {
    ASSERT_EQ(S_OK, s->route->ReplacePoint(point, index, s->occurrence, 1, 0));
  }
  // The port point of the pump's port at the node, standing on its imported geometry.
  KOVISpecObject_var PutPort(int index, int port) {
    KOVISpecObject_var copy = PortCopy(port);
    Put(index, Builder::PortPoint(s->occurrence, copy));
    return copy;
  }
  KOVISpecObject_var PutOffset(int index, int port) {
    KOVISpecObject_var copy = OffsetCopy(port);
    Put(index, copy);
    return copy;
  }
  // How a route point imports what a B-rep offset element refers to: the pump's point itself,
  // or the skid's copy of it (then its shallow source is the copy, its deep one the point).
  enum class Via { OffsetElement, Referenced, SkidCopy };
  void PutReferenced(int index, Via via) {
    KOVISpecObject_var copy =
        via == Via::SkidCopy
            ? Builder::Import(Builder::Import(s->nozzle, s->pump, s->skid), s->skid, s->occurrence)
            : Builder::Import(s->nozzle, s->pump, s->occurrence);
    ASSERT_NE(nullptr, copy.get());
    Put(index, copy);
  }
  KOVISpecObject_var PutSupportPoint(int index, int element) {
    KOVISpecObject_var copy = Builder::Import(
        s->shoeElements[static_cast<std::size_t>(element - 1)], s->shoe, s->occurrence);
    Put(index, copy);
    return copy;
  }
  // A directional point at the node starting from start, directed by the element.
  void PutDirectional(int index, const KOVISpecObject_var& start,
                      const KOVISpecObject_var& direction) {
    KOVISpecObject* made = nullptr;
    KOVL3dCreateGeoServices::CreateDirectionalPoint(s->geometry, start, direction, 100.0, made, 0,
                                                    1);
    KOVISpecObject_var point = Held(made);
    ASSERT_NE(nullptr, point.get());
    Put(index, point);
  }
  KOVISpecObject_var Axis() {
    return Builder::PolylineCurve(s->occurrence, {{0, 0, 0}, {0, 0, 100}}, "Axis");
  }

  long Attached(int index, Record& record) {
    return s->route->ListAssociatedNodes(index, s->occurrence, record.data);
  }
  long AttachedSupport(int index, Record& record, unsigned char& flag) {
    return s->route->ListAssociatedNodesForSupport(index, s->occurrence, record.data, flag);
  }
  struct Support {
    long rc = E_FAIL;
    KOVIPrdObject_var support;
    unsigned char indirect = 9;
    int position = 0;
  };
  Support SupportAt(int index, KOVISpecObject* point = nullptr) {
    Support answer;
    answer.rc = s->route->GetSupportFromRouteNode(s->route, index, answer.support, answer.indirect,
                                                  answer.position, point,
                                                  KOVBaseUnknown_var(s->occurrence.get()));
    return answer;
  }

  std::unique_ptr<SceneObjects> s;
};

// ---------------------------------------------------------------------------------- port nodes

TEST_F(NodeAttachments, APortNodeGivesItsPortAndTheOffsetPointBesideIt) {
  struct Case {
    const char* name;
    int node;
    int offsetAt;  // 0: no offset point on the route
    int port;
    Indices related;
    Via via = Via::OffsetElement;  // port 4's offset element is a B-rep reference
  };
  for (const Case& c :
       {Case{"offset next", 3, 4, 1, {3, 4}}, Case{"offset previous", 3, 2, 1, {2, 3}},
        Case{"offset elsewhere", 3, 6, 1, {3}}, Case{"no offset point", 3, 0, 3, {3}},
        // At the ends only one neighbour is read: the next at the first, the previous at the last.
        Case{"first node, offset next", 1, 2, 1, {1, 2}},
        Case{"last node, offset previous", 7, 6, 1, {6, 7}},
        // A B-rep offset element matches the neighbour's deep source.
        Case{"B-rep, referenced point next", 3, 4, 4, {3, 4}, Via::Referenced},
        Case{"B-rep, copy of a copy next", 3, 4, 4, {3, 4}, Via::SkidCopy},
        Case{"B-rep, copy of a copy previous", 3, 2, 4, {2, 3}, Via::SkidCopy},
        Case{"last node, B-rep, copy of a copy previous", 7, 6, 4, {6, 7}, Via::SkidCopy}}) {
    SCOPED_TRACE(c.name);
    MakeRoute();
    MakePump();
    MakeBRepPort();
    KOVISpecObject_var copy = PutPort(c.node, c.port);
    if (c.offsetAt && c.via == Via::OffsetElement)
      PutOffset(c.offsetAt, c.port);
    else if (c.offsetAt)
      PutReferenced(c.offsetAt, c.via);
    Record record;
    ASSERT_EQ(S_OK, Attached(c.node, record));
    EXPECT_EQ(c.related, record.Related());
    EXPECT_EQ(Indices{}, record.Directional());
    KOVBaseUnknown_var nodePort, sourcePort;
    KOVIPrdObject_var nodeProduct, sourceProduct;
    record.data->GetNodePort(nodePort);
    record.data->GetNodeProduct(nodeProduct);
    record.data->GetRelatedSourcePort(sourcePort);
    record.data->GetRelatedSourceProduct(sourceProduct);
    EXPECT_EQ(1, KOVComCmp(nodePort, copy));
    EXPECT_EQ(1, KOVComCmp(nodeProduct, s->occurrence));
    EXPECT_EQ(1, KOVComCmp(sourcePort, PortGeometry(s->pump, c.port)));
    EXPECT_EQ(1, KOVComCmp(sourceProduct, s->pump));
  }
}

// The directional points directed by the port, in route order, on both kinds of route; they
// follow the points when the route changes.
TEST_F(NodeAttachments, DirectionalPointsDirectedByThePortComeInRouteOrder) {
  for (bool flexible : {false, true}) {
    SCOPED_TRACE(flexible ? "flexible" : "rigid");
    MakeRoute(flexible);
    MakePump();
    KOVISpecObject_var copy = PutPort(3, 1);
    KOVISpecObject_var other = PortCopy(3);
    PutDirectional(6, copy, copy);
    PutDirectional(2, copy, copy);
    PutDirectional(5, copy, other);  // directed by another port
    PutDirectional(7, copy, Axis());
    {
      Record record;
      ASSERT_EQ(S_OK, Attached(3, record));
      EXPECT_EQ((Indices{2, 6}), record.Directional());
    }
    // A point lands in front of node 2: the flexible variant adds after the index it is given.
    ASSERT_EQ(S_OK, s->route->AddPoint(Builder::Point(s->occurrence, {50, 0, 0}), flexible ? 1 : 2,
                                       s->occurrence, 0, nullptr, 1));
    Record moved;
    ASSERT_EQ(S_OK, Attached(4, moved));
    EXPECT_EQ((Indices{3, 7}), moved.Directional());
  }
}

TEST_F(NodeAttachments, AnOffsetPointAtAnEndStandsForThePortNextToIt) {
  MakeRoute();
  MakePump();
  PutOffset(1, 1);
  PutPort(2, 1);
  PutPort(6, 1);
  PutOffset(7, 1);
  Record first, last;
  ASSERT_EQ(S_OK, Attached(1, first));
  EXPECT_EQ((Indices{1, 2}), first.Related());
  ASSERT_EQ(S_OK, Attached(7, last));
  EXPECT_EQ((Indices{6, 7}), last.Related());
  KOVBaseUnknown_var sourcePort;
  first.data->GetRelatedSourcePort(sourcePort);
  EXPECT_EQ(1, KOVComCmp(sourcePort, PortGeometry(s->pump, 1)));

  // The same at the first node with a port whose offset element is a B-rep reference: the end
  // imports the point the reference designates.
  MakeBRepPort();
  PutReferenced(1, Via::Referenced);
  PutPort(2, 4);
  Record referenced;
  ASSERT_EQ(S_OK, Attached(1, referenced));
  EXPECT_EQ((Indices{1, 2}), referenced.Related());
  referenced.data->GetRelatedSourcePort(sourcePort);
  EXPECT_EQ(1, KOVComCmp(sourcePort, PortGeometry(s->pump, 4)));

  // Inside the route an offset point holds nothing of its own.
  PutPort(3, 1);
  PutOffset(4, 1);
  Record inner;
  EXPECT_EQ(E_FAIL, Attached(4, inner));
  EXPECT_EQ(nullptr, inner.data);
}

TEST_F(NodeAttachments, AnOffsetPointAheadOfItsPortIsNoOffsetNode) {
  MakeRoute();
  MakePump();
  PutOffset(1, 2);
  PutPort(2, 2);
  Record record;
  EXPECT_EQ(E_FAIL, Attached(1, record));
  EXPECT_EQ(nullptr, record.data);
  // The port node itself still lists its offset point.
  Record port;
  ASSERT_EQ(S_OK, Attached(2, port));
  EXPECT_EQ((Indices{1, 2}), port.Related());
}

TEST_F(NodeAttachments, NodesWithoutAPartPortGiveNoRecord) {
  MakeRoute();
  MakePump();
  MakeShoe();
  // A support's port imported onto the route belongs to the support listing.
  KOVIPLMNavOccurrence_var hanger =
      builder.ApplicationPart(s->root, "Hanger", "Hanger1", "KOVPiping", {Port("H1", {})});
  Builder::MakeSupport(hanger);
  Put(3, Builder::PortPoint(s->occurrence,
                            Builder::Import(KOVISpecObject_var(PortGeometry(hanger, 1).get()),
                                            hanger, s->occurrence)));
  for (int index : {0, 1, 3, 8, -2}) {
    SCOPED_TRACE(index);
    Record record;
    EXPECT_EQ(E_FAIL, Attached(index, record));
    EXPECT_EQ(nullptr, record.data);
  }
}

TEST_F(NodeAttachments, APlatformErrorGivesNoRecord) {
  MakeRoute();
  MakePump();
  PutPort(3, 1);
  PutOffset(4, 1);
  for (const char* call : {"KOVTevProdServices::GetImportFeatureSourceShallow",
                           "KOVIStructureAnalyse::GetPointingFeatures"}) {
    SCOPED_TRACE(call);
    ScopedFault fault(call, FaultKind::Raise);
    Record record;
    EXPECT_EQ(E_FAIL, Attached(3, record));
    EXPECT_EQ(nullptr, record.data);
  }
  // The back-links failing plainly: the route's points are looked at instead.
  PutDirectional(5, PortCopy(1), PortCopy(1));
  ScopedFault fault("KOVIStructureAnalyse::GetPointingFeatures", FaultKind::Fail);
  Record record;
  ASSERT_EQ(S_OK, Attached(3, record));
  EXPECT_EQ(Indices{5}, record.Directional());
}

// -------------------------------------------------------------------------- offset point nodes

TEST_F(NodeAttachments, FromAnOffsetPointTheNeighbouringPortNodeAnswers) {
  MakeRoute();
  MakePump();
  PutPort(3, 1);
  PutOffset(4, 1);
  Record record;
  ASSERT_EQ(S_OK, s->route->ListAssociatedNodesFromOffestPoint(4, s->occurrence, record.data));
  ASSERT_NE(nullptr, record.data);
  EXPECT_EQ((Indices{3, 4}), record.Related());

  // Neither neighbour lists the point: S_OK without a record.
  Record none;
  EXPECT_EQ(S_OK, s->route->ListAssociatedNodesFromOffestPoint(6, s->occurrence, none.data));
  EXPECT_EQ(nullptr, none.data);

  Record bad;
  EXPECT_EQ(E_INVALIDARG,
            s->route->ListAssociatedNodesFromOffestPoint(4, KOVIPLMNavOccurrence_var(), bad.data));
  EXPECT_EQ(E_INVALIDARG, s->route->ListAssociatedNodesFromOffestPoint(0, s->occurrence, bad.data));
  EXPECT_EQ(E_INVALIDARG, s->route->ListAssociatedNodesFromOffestPoint(8, s->occurrence, bad.data));
  EXPECT_EQ(nullptr, bad.data);
}

// ------------------------------------------------------------------------------- support nodes

TEST_F(NodeAttachments, ASupportNodeListsTheSupportsOtherPoint) {
  MakeRoute();
  MakeShoe();
  PutSupportPoint(5, 1);
  PutSupportPoint(6, 2);
  Record record;
  unsigned char flag = 9;
  ASSERT_EQ(S_OK, AttachedSupport(5, record, flag));
  EXPECT_EQ(1, flag);
  EXPECT_EQ((Indices{5, 6}), record.Related());
  KOVBaseUnknown_var nodePort, sourcePort;
  KOVIPrdObject_var nodeProduct, sourceProduct;
  EXPECT_EQ(S_FALSE, record.data->GetNodePort(nodePort));
  EXPECT_EQ(S_FALSE, record.data->GetRelatedSourcePort(sourcePort));
  record.data->GetNodeProduct(nodeProduct);
  record.data->GetRelatedSourceProduct(sourceProduct);
  EXPECT_EQ(1, KOVComCmp(nodeProduct, s->occurrence));
  KOVBaseUnknown* instance = nullptr;
  s->shoe->GetRelatedInstance(instance);
  EXPECT_EQ(1, KOVComCmp(sourceProduct, instance));
  instance->Release();

  // The same support at the previous node wins over the next one.
  PutSupportPoint(4, 1);
  Record previous;
  ASSERT_EQ(S_OK, AttachedSupport(5, previous, flag));
  EXPECT_EQ((Indices{5, 4}), previous.Related());

  // Its points are no part ports.
  Record port;
  EXPECT_EQ(E_FAIL, Attached(5, port));
}

TEST_F(NodeAttachments, SupportDirectionalPointsAreNarrowedToThoseBesideIt) {
  MakeRoute();
  MakeShoe();
  KOVISpecObject_var a = PutSupportPoint(3, 1);
  KOVISpecObject_var b = PutSupportPoint(4, 2);
  KOVISpecObject_var axis = Axis();
  PutDirectional(2, a, axis);
  PutDirectional(5, b, axis);
  PutDirectional(7, a, axis);
  PutDirectional(1, Builder::Point(s->occurrence, {}), axis);  // not from the support
  Record record;
  unsigned char flag = 0;
  ASSERT_EQ(S_OK, AttachedSupport(3, record, flag));
  EXPECT_EQ((Indices{3, 4}), record.Related());
  EXPECT_EQ((Indices{2, 5}), record.Directional());

  // B's point leaves the route and its import is cut: with one point of the support left,
  // A's directional points all count, far or near.
  Put(4, Builder::Point(s->occurrence, {300, 0, 0}));
  Record single;
  ASSERT_EQ(S_OK, AttachedSupport(3, single, flag));
  EXPECT_EQ(Indices{3}, single.Related());
  EXPECT_EQ((Indices{2, 7}), single.Directional());
}

// On a rigid route the support's directional points are found from the support's side; the
// answers are those of the walk over every route point (taken when the imports of a feature
// cannot be listed), for directional points at the node and far from it, starting from every
// kind of point the support lookup traces, or from points it does not.
TEST_F(NodeAttachments, SupportDirectionalPointsFoundFromTheSupportAreThoseOfTheWalk) {
  MakeRoute(false, 20);
  MakeShoe();
  KOVISpecObject_var seat = Builder::Point(s->shoe, {0, 50, 0}, "Seat");
  KOVISpecObject_var loose = Builder::Point(s->shoe, {0, 70, 0}, "Loose");
  ASSERT_EQ(1, Builder::SupportItem(s->shoe, {seat}));
  KOVISpecObject_var cut = Builder::SupportElement(s->shoe, {0, 200, 0}, "C");
  const auto copy = [&](const KOVISpecObject_var& element) {
    return Builder::Import(element, s->shoe, s->occurrence);
  };
  KOVISpecObject_var a = copy(s->shoeElements[0]), b = copy(s->shoeElements[1]);
  const auto framedOn = [&](const KOVISpecObject_var& frame) {
    KOVISpecObject_var point = Builder::Point(s->occurrence, {});
    point->SetSpecObject("NodeAxisSystem", frame);
    return point;
  };
  KOVIPLMNavOccurrence_var hanger = builder.Part(s->root, "Shoe", "Shoe2");
  KOVISpecObject_var axis = Axis();
  PutDirectional(2, a, axis);
  PutDirectional(4, b, axis);  // B's point is not on the route
  PutDirectional(6, framedOn(a), axis);
  PutDirectional(10, framedOn(b), axis);
  PutDirectional(11, Builder::Projection(s->occurrence, b, axis), axis);
  PutDirectional(13, Builder::Translation(s->occurrence, framedOn(copy(seat)), {0, 0, 50}), axis);
  // Not from the support: an element it does not know, a cut import, two steps of projection,
  // another support, a plain point.
  PutDirectional(14, copy(loose), axis);
  KOVISpecObject_var cutCopy = copy(cut);
  PutDirectional(16, cutCopy, axis);
  ASSERT_EQ(S_OK, KOVIMechanicalImportInternal_var(cutCopy)->BreakImportLink());
  PutDirectional(
      17, Builder::Projection(s->occurrence, Builder::Projection(s->occurrence, a, axis), axis),
      axis);
  PutDirectional(
      19, Builder::Import(Builder::SupportElement(hanger, {0, 0, 0}, "H"), hanger, s->occurrence),
      axis);
  PutDirectional(20, Builder::Point(s->occurrence, {}), axis);
  Put(8, a);

  struct Answer {
    long rc = E_FAIL;
    unsigned char flag = 9;
    Indices related, directional;
  };
  const auto everyNode = [&]() {
    std::vector<Answer> answers;
    for (int node = 1; node <= 20; ++node) {
      Record record;
      Answer& answer = answers.emplace_back();
      answer.rc = AttachedSupport(node, record, answer.flag);
      if (record.data) {
        answer.related = record.Related();
        answer.directional = record.Directional();
      }
    }
    return answers;
  };
  const auto walked = [&]() {
    ScopedFault noIndex("KOVTevProdServices::ListImportsOfFeature", FaultKind::Fail);
    return everyNode();
  };
  for (const bool both : {false, true}) {
    SCOPED_TRACE(both ? "both of the support's points" : "one point of the support");
    if (both)
      Put(9, b);
    KOVStandIn::ResetCallCounts();
    const std::vector<Answer> found = everyNode();
    EXPECT_LT(0, KOVStandIn::CallCount("KOVTevProdServices::ListImportsOfFeature"));
    const std::vector<Answer> walk = walked();
    for (std::size_t k = 0; k < walk.size(); ++k) {
      SCOPED_TRACE("node " + std::to_string(k + 1));
      EXPECT_EQ(walk[k].rc, found[k].rc);
      EXPECT_EQ(walk[k].flag, found[k].flag);
      EXPECT_EQ(walk[k].related, found[k].related);
      EXPECT_EQ(walk[k].directional, found[k].directional);
    }
    const Answer& atNode = found[7];
    EXPECT_EQ(S_OK, atNode.rc);
    // With both points on the route only the directional points beside them count.
    EXPECT_EQ(both ? Indices{10} : (Indices{2, 4, 6, 10, 11, 13}), atNode.directional);
  }
}

TEST_F(NodeAttachments, SupportListingRefusesBadInputsAndPlainNodes) {
  MakeRoute();
  MakeShoe();
  PutSupportPoint(5, 1);
  Record record;
  unsigned char flag = 9;
  EXPECT_EQ(E_INVALIDARG, s->route->ListAssociatedNodesForSupport(5, KOVIPLMNavOccurrence_var(),
                                                                  record.data, flag));
  EXPECT_EQ(0, flag);
  for (int index : {0, 8}) {
    flag = 9;
    EXPECT_EQ(E_INVALIDARG, AttachedSupport(index, record, flag));
    EXPECT_EQ(0, flag);
  }
  flag = 9;
  EXPECT_EQ(E_FAIL, AttachedSupport(2, record, flag));
  EXPECT_EQ(0, flag);
  // An error raised once the support is known still leaves the flag at 0 with E_FAIL.
  for (const char* call : {"KOVTevProdServices::GetImportFeatureSourceShallow",
                           "KOVTevProdServices::GetInstanceInContext"}) {
    SCOPED_TRACE(call);
    ScopedFault fault(call, FaultKind::Raise);
    flag = 9;
    EXPECT_EQ(E_FAIL, AttachedSupport(5, record, flag));
    EXPECT_EQ(0, flag);
  }
  EXPECT_EQ(nullptr, record.data);
}

// --------------------------------------------------------------------------- support lookups

TEST_F(NodeAttachments, ASupportIsFoundThroughOneStepOfProjectionOrTranslation) {
  MakeRoute();
  MakeShoe();
  KOVISpecObject_var b = PutSupportPoint(5, 2);
  Support direct = SupportAt(5);
  EXPECT_EQ(S_OK, direct.rc);
  EXPECT_EQ(1, KOVComCmp(direct.support, s->shoe));
  EXPECT_EQ(0, direct.indirect);
  EXPECT_EQ(2, direct.position);

  KOVISpecObject_var projected = Builder::Projection(s->occurrence, b, Axis());
  KOVISpecObject_var translated = Builder::Translation(s->occurrence, b, {0, 0, 50});
  for (const KOVISpecObject_var& point : {projected, translated}) {
    Support indirect = SupportAt(0, point);
    EXPECT_EQ(S_OK, indirect.rc);
    EXPECT_EQ(1, KOVComCmp(indirect.support, s->shoe));
    EXPECT_EQ(1, indirect.indirect);
    EXPECT_EQ(2, indirect.position);
  }
  Support twice = SupportAt(0, Builder::Projection(s->occurrence, projected, Axis()));
  EXPECT_EQ(E_FAIL, twice.rc);
  EXPECT_EQ(nullptr, twice.support.get());

  // A plain point that stands on an imported frame.
  KOVISpecObject_var framed = Builder::Point(s->occurrence, {});
  framed->SetSpecObject("NodeAxisSystem", b);
  EXPECT_EQ(1, KOVComCmp(SupportAt(0, framed).support, s->shoe));
}

TEST_F(NodeAttachments, ASupportElementIsPlacedInTheListOrByItsItem) {
  MakeRoute();
  MakeShoe();
  KOVISpecObject_var seat = Builder::Point(s->shoe, {0, 50, 0}, "Seat");
  KOVISpecObject_var loose = Builder::Point(s->shoe, {0, 70, 0}, "Loose");
  KOVISpecObject_var pair = Builder::Point(s->shoe, {0, 90, 0}, "Pair");
  EXPECT_EQ(1, Builder::SupportItem(s->shoe, {pair, seat}));  // two elements: never matched
  EXPECT_EQ(2, Builder::SupportItem(s->shoe, {seat}));
  Support item = SupportAt(0, Builder::Import(seat, s->shoe, s->occurrence));
  EXPECT_EQ(S_OK, item.rc);
  EXPECT_EQ(1, KOVComCmp(item.support, s->shoe));
  EXPECT_EQ(2, item.position);
  // An element the definition does not know.
  Support missing = SupportAt(0, Builder::Import(loose, s->shoe, s->occurrence));
  EXPECT_EQ(E_FAIL, missing.rc);
  EXPECT_EQ(nullptr, missing.support.get());
  // Imports of other products and plain points hold no support.
  MakePump();
  Support port = SupportAt(0, PortCopy(1));
  EXPECT_EQ(S_OK, port.rc);
  EXPECT_EQ(nullptr, port.support.get());
  EXPECT_EQ(E_INVALIDARG, SupportAt(0).rc);
  EXPECT_EQ(E_INVALIDARG, SupportAt(8).rc);
}

// ------------------------------------------------------------------- directional point lookup

TEST_F(NodeAttachments, DirectionalPointsOfAnExternalReferenceAreAppended) {
  MakeRoute();
  MakePump();
  KOVISpecObject_var copy = PortCopy(1);
  KOVListValKOVISpecObject_var points;
  KOVRawCollint indices;
  indices.Append(99);
  EXPECT_EQ(S_OK, s->route->GetDirectionalPointsAssociatedWithExtRef(copy, points, indices));
  EXPECT_EQ(Indices{99}, ToVector(indices));
  EXPECT_EQ(0, points.Size());

  PutDirectional(4, copy, copy);
  EXPECT_EQ(S_OK, s->route->GetDirectionalPointsAssociatedWithExtRef(copy, points, indices));
  EXPECT_EQ((Indices{99, 4}), ToVector(indices));
  ASSERT_EQ(1, points.Size());
  EXPECT_EQ(S_OK, s->route->GetDirectionalPointsAssociatedWithExtRef(KOVISpecObject_var(), points,
                                                                     indices));
  EXPECT_EQ(1, points.Size());
}

}  // namespace
