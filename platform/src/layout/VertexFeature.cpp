/*
 * Implements two kinds of point that stand where another feature's vertex stands. Both keep only
 * the link "Vertex" and ask CoordinatesOf for the position on each call, so they hold no
 * coordinates that could become outdated. The B-rep point also turns that position into a point
 * body and can be compared with other references.
 */
#include "layout/VertexFeature.h"

#include "control/Faults.h"
#include "geometry/Body.h"

namespace KOVStandIn {

VertexFeature::VertexFeature(Feature* referenced)
    : KOVImplementsOn(std::vector<std::string>{"MfFvertex", "Point"}, KOVUnicodeString("Vertex")) {
  SetLink("Vertex", referenced);
}

long VertexFeature::Coordinates(KOVMathPoint& coordinates) {
  return CoordinatesOf(Link("Vertex"), coordinates);
}

// The caller owns the reference it receives; a missing link leaves null and fails.
long VertexFeature::GetReferencedFeature(KOVBaseUnknown*& feature) {
  feature = nullptr;
  Feature* referenced = Link("Vertex");
  if (!referenced)
    return E_FAIL;
  feature = static_cast<KOVISpecObject*>(referenced);
  feature->AddRef();
  return S_OK;
}

BRepPoint::BRepPoint(Feature* referenced, const KOVUnicodeString& name)
    : KOVImplementsOn(std::vector<std::string>{"BRepPoint", "Point"}, name) {
  SetLink("Vertex", referenced);
}

long BRepPoint::Coordinates(KOVMathPoint& coordinates) {
  return CoordinatesOf(Link("Vertex"), coordinates);
}

long BRepPoint::GetBody(KOVBody*& body) {
  body = nullptr;
  KOVStandIn::StandInCall standInCall("KOVIMfBRep::GetBody");
  if (standInCall.Fails())
    return E_FAIL;
  KOVMathPoint coordinates;
  // A reference whose position cannot be found gives S_FALSE with a null body, not an error.
  if (FAILED(Coordinates(coordinates)))
    return S_FALSE;
  body = Body::MakePoint(coordinates);
  return S_OK;
}

long BRepPoint::GetFeature(KOVISpecObject*& feature) {
  feature = nullptr;
  KOVStandIn::StandInCall standInCall("KOVIMfBRep::GetFeature");
  if (standInCall.Fails())
    return E_FAIL;
  return HandOut(Link("Vertex"), feature);
}

int BRepPoint::Compare(KOVBaseUnknown* other) {
  KOVStandIn::StandInCall standInCall("KOVIMfBRep::Compare");
  if (standInCall.Fails() || !other)
    return 0;
  Feature* referenced = Link("Vertex");
  Feature* feature = Feature::FromInterface(other);
  // Tested before the links, so a B-rep point equals itself even when its link is empty, whereas
  // two different points with empty links do not match.
  if (feature == this)
    return 1;
  if (auto* reference = dynamic_cast<BRepPoint*>(feature))
    return referenced && reference->Link("Vertex") == referenced ? 1 : 0;
  return referenced && feature == referenced ? 1 : 0;
}

}  // namespace KOVStandIn
