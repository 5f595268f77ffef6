#pragma once
// The enumerations of the branch modeler.
#include "KOVPlatformExport.h"

namespace KOVYok::Enumere {

// What a control point's routing element ties the control point to.
enum RoutingElementTypeEnum {
  PassingPoint,  // nothing: the control point only shapes the route
  Port,
  TwoPointsPort,
  HolePort,
  TwoPointsHolePort,
  TwoPortHole,
  Support,
  SupportAsRetainer
};

// The enumerator's name as text ("Port", "TwoPointsPort", ...); "" outside the enumeration.
KOV_PLATFORM_API const char* RoutingElementTypeName(RoutingElementTypeEnum type);

}  // namespace KOVYok::Enumere
