#include "layout/VertexFeature.h"

namespace KOVStandIn {

VertexFeature::VertexFeature(Feature* referenced)
    : KOVImplementsOn(std::vector<std::string>{"MfFvertex", "Point"}, KOVUnicodeString("Vertex")) {
  SetLink("Vertex", referenced);
}

long VertexFeature::Coordinates(KOVMathPoint& coordinates) {
  return CoordinatesOf(Link("Vertex"), coordinates);
}

long VertexFeature::GetReferencedFeature(KOVBaseUnknown*& feature) {
  feature = nullptr;
  Feature* referenced = Link("Vertex");
  if (!referenced)
    return E_FAIL;
  feature = static_cast<KOVISpecObject*>(referenced);
  feature->AddRef();
  return S_OK;
}

}  // namespace KOVStandIn
