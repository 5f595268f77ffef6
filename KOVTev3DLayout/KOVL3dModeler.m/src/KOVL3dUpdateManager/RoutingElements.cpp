// The routing element of a flexible route's control point once a part port or a support is
// taken off it: the route reference gives the control point a passing point in its place.
#include "KOVIFluFlexibleRouteReference.h"
#include "KOVIYokControlPoint.h"
#include "KOVIYokRoutingElement.h"
#include "KOVL3dIdioms.h"
#include "KOVL3dUpdateManager.h"
#include "KOVMathPoint.h"
#include "KOVUBRTraceServices.h"
#include "KOVYokEnumere.h"

using KOVL3d::Into;

namespace {

void Trace(const char* condition, int line) {
  KOVUBRTraceServices::DumpUnexpectedError(
      "", condition, line, "KOVL3dUpdateManager::m_ReplaceREIfPartPortType", "KOVL3dUpdateManager");
}

// The routing-element types that stand for a port or a support on the control point.
bool IsPortOrSupportType(const KOVUnicodeString& typeName) {
  using namespace KOVYok::Enumere;
  for (const RoutingElementTypeEnum type :
       {Port, TwoPointsPort, HolePort, TwoPointsHolePort, TwoPortHole, Support, SupportAsRetainer})
    if (typeName == KOVUnicodeString(RoutingElementTypeName(type)))
      return true;
  return false;
}

}  // namespace

long KOVL3dUpdateManager::m_ReplaceREIfPartPortType(
    KOVIYokControlPoint_var controlPoint, KOVIFluFlexibleRouteReference_var routeReference) {
  if (controlPoint == NULL_var || routeReference == NULL_var) {
    Trace("(!isrControlPoint || !isrFlexibleRouteRef)", __LINE__);
    return E_INVALIDARG;
  }
  KOVMathPoint position;
  if (FAILED(controlPoint->GetPosition(position))) {
    Trace("(((HRESULT)(hr)) < 0)", __LINE__);
    return E_FAIL;
  }
  KOVIYokRoutingElement_var element;
  const long read = controlPoint->GetRoutingElement(Into(element));
  if (FAILED(read) || element == NULL_var)
    return E_FAIL;
  KOVUnicodeString typeName;
  if (FAILED(element->GetRoutingElementType(typeName)) || typeName.IsNull() ||
      !IsPortOrSupportType(typeName))
    return E_FAIL;
  const long rc = routeReference->ReplaceRoutingElementByPassingPoint(element);
  return FAILED(rc) ? E_FAIL : rc;
}
