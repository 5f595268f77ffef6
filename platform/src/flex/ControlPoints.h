#pragma once
// The stand-in's control-point model of flexible routes: the migration switch and, for each
// flexible route made under the model, its reference with control points and their routing
// elements. All of it lives in the current world.
#include <string>
#include <vector>

#include "KOVBaseUnknown.h"
#include "KOVISpecObject.h"
#include "KOVIYokControlPoint.h"
#include "KOVPlatformExport.h"

namespace KOVStandIn {

KOV_PLATFORM_API void SetControlPointModel(bool on);
// Gives the route occurrence a flexible-route reference with one control point per spline
// point (passing points at first), of the outside diameter (mm).
KOV_PLATFORM_API void MakeControlPointRoute(KOVBaseUnknown* occurrence, const std::string& name,
                                            const std::vector<KOVISpecObject_var>& splinePoints,
                                            double outsideDiameter);
// A flexible-route reference with no control points over the given flexible curve (which
// may be null).
KOV_PLATFORM_API KOVBaseUnknown_var FlexibleRouteReferenceOver(KOVISpecObject* curve);
// The control point at the index (from 1) of the route made under the model; null outside
// its control points or for another route.
KOV_PLATFORM_API KOVIYokControlPoint_var ControlPointOf(KOVBaseUnknown* occurrence, int index);
// The route type's occurrences answer the route occurrence interfaces.
KOV_PLATFORM_API void BindFluRouteInterfaces(const std::string& type);

}  // namespace KOVStandIn
