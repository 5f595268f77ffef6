// Selection paths and path texts on a plant with a skid, a pump and a rigid pipe: product
// paths, geometry under product paths, the path of a route's geometry from a selection, and
// the texts of paths and feature chains.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KOVIAlias.h"
#include "KOVIL3gGeomRoute.h"
#include "KOVIPrdObject.h"
#include "KOVL3dServDebug.h"
#include "KOVL3dServPathTool.h"
#include "KOVObject.h"
#include "control/Faults.h"
#include "control/ObjectControl.h"
#include "model/Builder.h"
#include "support/RouteScene.h"

namespace {

using PT = KOVL3dServPathTool;
using KOVStandIn::Builder;

// Owns one reference to a path and releases it at the end of the scope. The pointer is public so
// that the build calls can fill it as an output argument. Copying is deleted because two holders
// of one reference would release it twice.
struct HeldPath {
  KOVPathElement* p = nullptr;
  HeldPath() = default;
  explicit HeldPath(KOVPathElement* path) : p(path) {}
  HeldPath(const HeldPath&) = delete;
  HeldPath& operator=(const HeldPath&) = delete;
  ~HeldPath() {
    // The pointer is still null when a build failed or was never made, and then there is nothing
    // to release.
    if (p)
      p->Release();
  }
};

// The elements of a path from the top.
std::vector<KOVBaseUnknown*> Elements(KOVPathElement* path) {
  // Iteration state lives in the path itself, so it is first reset to the top; the loop then goes
  // down until a null element ends it. The vector holds plain pointers without references of its
  // own, so use it only while the path is alive.
  std::vector<KOVBaseUnknown*> elements;
  path->InitToTopElement();
  while (KOVBaseUnknown* element = path->NextChildElement())
    elements.push_back(element);
  return elements;
}

// Fixture with a small product tree: the pump sits under the skid and the skid under root, while
// the rigid pipe hangs directly under root. The expected path lengths in the tests follow from
// these depths.
class ServPathTool : public KOVTest::RouteScene {
 protected:
  void SetUp() override {
    // The base set-up has to run first, since the parts below are built with its builder and under
    // its root.
    RouteScene::SetUp();
    skid = builder.Part(root, "Skid", "Skid");
    pump = builder.Part(skid, "Pump", "Pump");
    // The route has three points and one corner, at (1000, 0, 0).
    pipe = Rigid(Spec({{0, 0, 0}, {1000, 0, 0}, {1000, 1000, 0}}));
  }
  static KOVBaseUnknown_var Reference(KOVIPLMNavOccurrence* occurrence) {
    KOVBaseUnknown* raw = nullptr;
    occurrence->GetRelatedReference(raw);
    KOVBaseUnknown_var held;
    // Attach takes over the reference that came back in the raw pointer without adding another, so
    // the smart pointer gives it back exactly once.
    held.Attach(raw);
    return held;
  }
  // Makes a point whose only use is to carry a readable alias in a path. Its position does not
  // matter.
  static KOVISpecObject_var Aliased(KOVBaseUnknown* occurrence, const std::string& alias) {
    KOVISpecObject_var point = Builder::Point(occurrence, {0, 0, 0}, alias);
    KOVIAlias_var(point)->SetAlias(KOVUnicodeString(alias));
    return point;
  }

  KOVIPLMNavOccurrence_var skid, pump, pipe;
};

TEST_F(ServPathTool, PathTextRunsFromTheLeafToTheTop) {
  HeldPath path(new KOVPathElement);
  // Each element goes on top of the ones before it, so Route ends up as the leaf and Root as the
  // top.
  for (const char* alias : {"Route", "Asm", "Root"})
    path.p->AddFatherElement(Aliased(pump, alias));
  KOVUnicodeString text;
  EXPECT_EQ(S_OK, PT::ConvertPath(path.p, text));
  EXPECT_EQ(KOVUnicodeString("Route/Asm/Root"), text);

  // An element without an alias is named by its class.
  path.p->AddChildElement(pump);
  // The pump is now the leaf, so its name comes first. The output text is replaced and not
  // appended to.
  EXPECT_EQ(S_OK, PT::ConvertPath(path.p, text));
  EXPECT_EQ(KOVUnicodeString("Pump/Route/Asm/Root"), text);

  HeldPath empty(new KOVPathElement);
  // An empty path is a failure, while a null path is an invalid argument and also leaves the text
  // null.
  EXPECT_EQ(E_FAIL, PT::ConvertPath(empty.p, text));
  EXPECT_EQ(E_INVALIDARG, PT::ConvertPath(nullptr, text));
  EXPECT_TRUE(text.IsNull());
  // The printing calls return nothing to check. They are made to show that a null path and a
  // filled one both get through.
  KOVL3dServDebug::PrintPath(nullptr, KOVUnicodeString("title"), 0);
  KOVL3dServDebug::PrintPath(path.p, KOVUnicodeString("title"), 1);
}

TEST_F(ServPathTool, SpecPathRunsFromTheFeatureToItsTopmostFather) {
  KOVIL3gGeomRoute_var geometry = Geometry(pipe);
  KOVISpecObject* raw = nullptr;
  geometry->GetPoint(2, raw);
  KOVISpecObject_var point;
  point.Attach(raw);
  const KOVISpecObject_var route = Builder::GeomRouteOf(pipe), part = Builder::PartOf(pipe);
  KOVUnicodeString text;
  ASSERT_EQ(S_OK, PT::BuildSpecPath(point, text));
  // The walk goes upward from the point to its route and then to the part, and joins the names
  // with slashes.
  EXPECT_EQ(point->GetName() + KOVUnicodeString("/") + route->GetName() + KOVUnicodeString("/") +
                part->GetName(),
            text);
  // An occurrence is not a feature, so it is refused, and the text of the earlier call is cleared.
  EXPECT_EQ(E_INVALIDARG, PT::BuildSpecPath(pipe, text));
  EXPECT_TRUE(text.IsNull());
  KOVL3dServDebug::PrintSpecPath(point, KOVUnicodeString(), 0);
}

TEST_F(ServPathTool, ProductPathAddsTheInstanceAndItsFathers) {
  HeldPath path(new KOVPathElement);
  path.p->AddChildElement(Aliased(pump, "Leaf"));
  ASSERT_EQ(S_OK, PT::BuildProductPath(pump, path.p));
  const std::vector<KOVBaseUnknown*> elements = Elements(path.p);
  // The leaf that was already in the path stays at the bottom, and pump, skid and root are stacked
  // above it: 1 + 3 = 4.
  ASSERT_EQ(4u, elements.size());
  // KOVComCmp answers 1 when both pointers stand for the same object, even if they are of
  // different interface types.
  EXPECT_EQ(1, KOVComCmp(elements[0], root));
  EXPECT_EQ(1, KOVComCmp(elements[1], skid));
  EXPECT_EQ(1, KOVComCmp(elements[2], pump));

  HeldPath untouched(new KOVPathElement);
  // Neither a reference nor a part feature is an occurrence in the product tree. Both are refused
  // before anything is added, so the path keeps size 0.
  EXPECT_EQ(E_INVALIDARG, PT::BuildProductPath(Reference(pump), untouched.p));
  EXPECT_EQ(0, untouched.p->GetSize());
  EXPECT_EQ(E_INVALIDARG, PT::BuildProductPath(Builder::PartOf(pump), untouched.p));
  EXPECT_EQ(E_INVALIDARG, PT::BuildProductPath(pump, nullptr));
  {
    // An error raised while the fathers are being added does not reach the caller but comes back
    // as E_FAIL.
    KOVStandIn::ScopedFault fault("KOVPathElement::AddFatherElement", KOVStandIn::FaultKind::Raise);
    EXPECT_EQ(E_FAIL, PT::BuildProductPath(pump, untouched.p));
  }
}

TEST_F(ServPathTool, GeometryPathPutsTheGeometryUnderTheProductPath) {
  HeldPath products(new KOVPathElement);
  // Gives root, skid and pump, the three elements that the geometry is put under.
  PT::BuildProductPath(pump, products.p);
  const KOVISpecObject_var point = Builder::Point(pump, {1, 2, 3});
  HeldPath path;
  ASSERT_EQ(S_OK, PT::BuildGeometryPath(point, products.p, path.p));
  const std::vector<KOVBaseUnknown*> elements = Elements(path.p);
  ASSERT_EQ(5u, elements.size());  // root, skid, pump, part, point
  EXPECT_EQ(1, KOVComCmp(elements[0], root));
  EXPECT_EQ(1, KOVComCmp(elements[2], pump));
  EXPECT_EQ(1, KOVComCmp(elements[4], point));

  HeldPath none;
  // The pump is a product and not geometry. On each refusal the output pointer stays null, so the
  // caller has nothing to release.
  EXPECT_EQ(E_INVALIDARG, PT::BuildGeometryPath(pump, products.p, none.p));
  EXPECT_EQ(nullptr, none.p);
  EXPECT_EQ(E_INVALIDARG, PT::BuildGeometryPath(point, nullptr, none.p));
  {
    // The raised error is turned into E_FAIL, and no half-built path is handed out.
    KOVStandIn::ScopedFault fault("KOVPathElement::InitToLeafElement",
                                  KOVStandIn::FaultKind::Raise);
    EXPECT_EQ(E_FAIL, PT::BuildGeometryPath(point, products.p, none.p));
    EXPECT_EQ(nullptr, none.p);
  }
  {
    // The feature's path is made, then taken back with the failure: no path to build on.
    KOVStandIn::ScopedFault fault("KOVIPathAccess::GetPath", KOVStandIn::FaultKind::Fail,
                                  KOVStandIn::FaultCount::Always, KOVStandIn::FaultPhase::OnReturn);
    EXPECT_EQ(E_INVALIDARG, PT::BuildGeometryPath(point, products.p, none.p));
    EXPECT_EQ(nullptr, none.p);
  }
}

TEST_F(ServPathTool, AppGeometryPathFindsTheNamedObjectOfTheRepresentation) {
  const KOVISpecObject_var route = Builder::GeomRouteOf(pipe);
  HeldPath path;
  // No representation is named here, and the route is still found by its own name.
  ASSERT_EQ(S_OK, PT::BuildAppGeometryPath(pipe, KOVUnicodeString(), route->GetName(), path.p));
  std::vector<KOVBaseUnknown*> elements = Elements(path.p);
  ASSERT_EQ(5u, elements.size());  // root, pipe, its representation, part, geometric route
  EXPECT_EQ(1, KOVComCmp(elements[0], root));
  EXPECT_EQ(1, KOVComCmp(elements[1], pipe));
  EXPECT_EQ(1, KOVComCmp(elements[4], route));

  // From the reference: its representation instance above the object's own path.
  HeldPath fromReference;
  ASSERT_EQ(S_OK, PT::BuildAppGeometryPath(Reference(pipe), KOVUnicodeString(), route->GetName(),
                                           fromReference.p));
  // Starting from the reference, root and the pipe occurrence drop out of the five elements above.
  // The representation instance, the part and the route remain.
  EXPECT_EQ(3, fromReference.p->GetSize());

  struct Case {
    const char* name;
    KOVUnicodeString representation, object;
  };
  // Each case spoils one name only. The second keeps the right object name, so the unknown
  // representation alone makes it fail.
  for (const Case& c :
       {Case{"no such object", KOVUnicodeString(), KOVUnicodeString("Nothing")},
        Case{"no such representation", KOVUnicodeString("Other"), route->GetName()}}) {
    SCOPED_TRACE(c.name);
    HeldPath none;
    EXPECT_EQ(E_INVALIDARG, PT::BuildAppGeometryPath(pipe, c.representation, c.object, none.p));
    EXPECT_EQ(nullptr, none.p);
  }
  HeldPath none;
  EXPECT_EQ(E_INVALIDARG,
            PT::BuildAppGeometryPath(nullptr, KOVUnicodeString(), route->GetName(), none.p));
  // An object that is no product raises once its path is found: the path is released.
  KOVStandIn::Refuse(pipe, IID_KOVIPrdObject);
  EXPECT_EQ(E_FAIL, PT::BuildAppGeometryPath(pipe, KOVUnicodeString(), route->GetName(), none.p));
  EXPECT_EQ(nullptr, none.p);
  // Refuse has no scope object to undo it, so the interface is given back by hand. The checks in
  // between are EXPECT and not ASSERT, so this line is reached even when one of them fails.
  KOVStandIn::Answer(pipe, IID_KOVIPrdObject);
}

TEST_F(ServPathTool, RouteGeometryPathFromASelection) {
  HeldPath selection(new KOVPathElement);
  // The selection holds only root and the pipe. The build has to add the representation, the part
  // and the geometric route, which makes five.
  PT::BuildProductPath(pipe, selection.p);
  HeldPath path;
  ASSERT_EQ(S_OK, PT::BuildRouteGeometryPath(selection.p, path.p));
  std::vector<KOVBaseUnknown*> elements = Elements(path.p);
  ASSERT_EQ(5u, elements.size());
  EXPECT_EQ(1, KOVComCmp(elements[4], Builder::GeomRouteOf(pipe)));

  // A selection that ends on the geometric route already is copied.
  HeldPath copy;
  ASSERT_EQ(S_OK, PT::BuildRouteGeometryPath(path.p, copy.p));
  // The copy is a path object of its own with its own reference, but it lists the very same
  // element pointers.
  EXPECT_NE(path.p, copy.p);
  EXPECT_EQ(Elements(path.p), Elements(copy.p));

  // Above the first shared element, the selection's own top goes on the built path.
  const KOVISpecObject_var top = Aliased(pump, "Top");
  HeldPath lifted(new KOVPathElement);
  lifted.p->AddChildElement(top);
  lifted.p->AddChildElement(pipe);
  HeldPath built;
  ASSERT_EQ(S_OK, PT::BuildRouteGeometryPath(lifted.p, built.p));
  elements = Elements(built.p);
  // The pipe's own path has five elements, and the selection's top element above the pipe makes
  // six.
  ASSERT_EQ(6u, elements.size());
  EXPECT_EQ(1, KOVComCmp(elements[0], top));

  // Nothing in common below the selection's top: nothing added, the build's code answered.
  HeldPath apart(new KOVPathElement);
  apart.p->AddChildElement(pipe);
  apart.p->AddChildElement(top);
  HeldPath alone;
  ASSERT_EQ(S_OK, PT::BuildRouteGeometryPath(apart.p, alone.p));
  // Five is the length built from the pipe alone, against six for the lifted selection, so the
  // extra point was not added.
  EXPECT_EQ(5, alone.p->GetSize());
}

TEST_F(ServPathTool, ModelPathTakesTheModelsOfTheRepresentationDepthFirst) {
  // The motor makes the tree three levels deep, skid over pump over motor, so that the order of
  // the walk shows in the result.
  KOVIPLMNavOccurrence_var motor = builder.Part(pump, "Motor", "Motor");
  for (KOVBaseUnknown* part : {skid.get(), pump.get(), motor.get()})
    Builder::Point(part, {0, 0, 0});
  HeldPath path(new KOVPathElement);
  PT::BuildPathElementForKOVModelForRep3D(skid, path.p);
  const std::vector<KOVBaseUnknown*> elements = Elements(path.p);
  ASSERT_EQ(3u, elements.size());  // each added on top: the deepest last added
  EXPECT_EQ(1, KOVComCmp(elements[0], motor));
  EXPECT_EQ(1, KOVComCmp(elements[1], pump));
  EXPECT_EQ(1, KOVComCmp(elements[2], skid));

  KOVPathElement* none = nullptr;
  // The path has to be made by the caller: given a null one, the call returns without creating it.
  PT::BuildPathElementForKOVModelForRep3D(skid, none);
  EXPECT_EQ(nullptr, none);
  HeldPath alone(new KOVPathElement);
  {
    KOVStandIn::ScopedFault fault("KOVModelIdentificator::GetId", KOVStandIn::FaultKind::Fail);
    PT::BuildPathElementForKOVModelForRep3D(skid, alone.p);
  }
  // With the identifiers failing, only one element is added instead of three, and the call has no
  // return code to tell it.
  EXPECT_EQ(1, alone.p->GetSize());
}

TEST_F(ServPathTool, RouteGeometryPathNeedsARouteOccurrence) {
  HeldPath selection(new KOVPathElement);
  // The path itself is valid and ends on the pump, but the pump has no route. The refusal is
  // therefore about what was selected and not about a bad path.
  PT::BuildProductPath(pump, selection.p);
  HeldPath path;
  EXPECT_EQ(E_INVALIDARG, PT::BuildRouteGeometryPath(selection.p, path.p));
  EXPECT_EQ(nullptr, path.p);
  EXPECT_EQ(E_INVALIDARG, PT::BuildRouteGeometryPath(nullptr, path.p));
}

}  // namespace
