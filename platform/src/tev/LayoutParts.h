#pragma once
// Layout parts of the stand-in: the specification a part or route follows (KOVIL3dPart), the
// groups such as logical lines it belongs to (KOVITevGroupable), the branch points and branches
// of a route (KOVITevRoute) and insulation routes. They are extensions bound to the types of the
// builder's parts and routes.
#include <functional>
#include <string>

#include "KOVBaseUnknown.h"
#include "KOVISpecObject.h"
#include "KOVUnicodeString.h"

namespace KOVStandIn {

// Occurrences and references of the type answer KOVIL3dPart and KOVITevGroupable.
void BindLayoutPartInterfaces(const std::string& type);
// Occurrences of the type answer KOVITevRoute.
void BindTevRouteInterface(const std::string& type);

// Occurrences of the type answer KOVITevInsulation.
void BindInsulationInterface(const std::string& type);
// The insulation covers the object, placed at the port (null: not placed on a part); false
// when it answers no KOVITevInsulation of the stand-in.
bool PlaceInsulation(KOVBaseUnknown* insulation, KOVBaseUnknown* insulated, KOVBaseUnknown* port);
// Occurrences of the type answer KOVITevInsulatedPart, each with its own related objects.
void BindInsulatedPartInterface(const std::string& type);
// The insulated part lists the object (held) among its related objects; false when the part
// answers no KOVITevInsulatedPart or the object is null.
bool AddRelatedObject(KOVBaseUnknown* part, KOVBaseUnknown* related);

// A logical line (one reference for the caller).
KOVBaseUnknown* MakeLogicalLine(const KOVUnicodeString& name);
// An insulation route of the type and thickness (one reference for the caller).
KOVBaseUnknown* MakeInsulationRoute(const KOVUnicodeString& type, double thickness);
// The object joins the group (a null group is listed as a null entry); false when the object
// is no groupable.
bool JoinGroup(KOVBaseUnknown* object, KOVBaseUnknown* group);
// The layout part's reference-rule flag (KOVIL3dPart::GetRefRuleFlag); false when the object
// answers no KOVIL3dPart.
bool SetRefRuleFlag(KOVBaseUnknown* object, unsigned char flag);
// The layout part's weld case (KOVIL3dPart::GetWeldCase); false when the object answers no
// KOVIL3dPart.
bool SetWeldCase(KOVBaseUnknown* object, unsigned char weldCase);
// The point becomes a branch point of the route, with the other route there (not held);
// false when the route answers no KOVITevRoute.
bool AddBranchPoint(KOVBaseUnknown* route, KOVISpecObject* point, KOVBaseUnknown* other);
// The branch route (not held) is anchored on the route: it is listed among its branches, and
// the route's points its points on curve rest on among its branch points, as they stand when
// asked. False when the route answers no KOVITevRoute or the branch is no occurrence.
bool AnchorBranch(KOVBaseUnknown* route, KOVBaseUnknown* branch);
// The branch route lists the main route among the routes it branches from
// (KOVITevRoute::ListMainRoutes).
bool RecordMainRoute(KOVBaseUnknown* branch, KOVBaseUnknown* main);

// How the route is cut in two (KOVITevRoute::SplitRoute): given the route and the lower and
// upper index, the new route (one reference) or null when it cannot be split.
using RouteSplitter = std::function<KOVBaseUnknown*(KOVBaseUnknown* route, int lower, int upper)>;
// False when the route answers no KOVITevRoute.
bool SetRouteSplitter(KOVBaseUnknown* route, RouteSplitter splitter);

}  // namespace KOVStandIn
