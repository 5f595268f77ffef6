/*
 * Places a point at a fixed offset from another one. The position is worked out from the linked
 * element at each call, so it follows that element.
 */
#include "layout/Translation.h"

#include "control/Faults.h"

namespace KOVStandIn {

Translation::Translation(Feature* element, const KOVMathVector& vector)
    : KOVImplementsOn(std::vector<std::string>{"Translate", "Point"},
                      KOVUnicodeString("Translate")),
      _vector(vector) {
  SetLink("Element", element);
}

// Fails if the element is missing, is not a point or has no coordinates itself. From (1,2,3), the
// vector (0,0,5) gives (1,2,8).
long Translation::Coordinates(KOVMathPoint& coordinates) {
  auto* point = dynamic_cast<PointBase*>(Link("Element"));
  KOVMathPoint from;
  if (!point || FAILED(point->Coordinates(from)))
    return E_FAIL;
  coordinates = from + _vector;
  return S_OK;
}

long Translation::GetElement(KOVISpecObject*& element) {
  element = nullptr;
  KOVStandIn::StandInCall standInCall("KOVIRPFTranslate::GetElement");
  if (standInCall.Fails())
    return E_FAIL;
  Feature* linked = Link("Element");
  if (!linked)
    return E_FAIL;
  element = linked;
  element->AddRef();
  return S_OK;
}

long Translation::GetVector(KOVMathVector& vector) {
  vector = _vector;
  return S_OK;
}

}  // namespace KOVStandIn
