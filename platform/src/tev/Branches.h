#pragma once
// Branches of the stand-in: branch routes whose extremity is a point on their main route's
// curve, and the branch ports of a route's reference where rigid branches and grid parts are
// attached (KOVITevBranchPortsMgr). A branch route's point on curve is its own point: its
// curve and its reference point are copies imported from the main route. A rigid branch's
// point on curve is the main route's, on the main route's own curve and point; the branch's
// extremity is a copy of it.
#include <string>
#include <vector>

#include "KOVBaseUnknown.h"
#include "KOVISpecObject.h"
#include "KOVListValKOVBaseUnknown_var.h"
#include "KOVMathPoint.h"

namespace KOVStandIn {

class Occurrence;
class PointOnCurve;

// References (and occurrences) of the type answer KOVITevBranchPortsMgr.
void BindBranchPortsInterface(const std::string& type);
// A new branch port of the route's reference with the object (an occurrence, seen and not
// held) attached there, the main route's point on curve it stands on and the point of the
// object on it (may be null); false when the reference answers no KOVITevBranchPortsMgr. The
// port is the one given (a port of the reference), else a bare port of kind 3.
bool AddBranchPort(KOVBaseUnknown* reference, KOVBaseUnknown* object, KOVISpecObject* pointOnCurve,
                   KOVISpecObject* objectPoint, const KOVMathPoint& position,
                   KOVBaseUnknown* port = nullptr);
// The objects at the branch ports of the route occurrence's reference, one entry per port;
// with routesOnly, the entries that are no route are null.
void ObjectsAtBranchPorts(Occurrence* route, KOVListValKOVBaseUnknown_var& objects,
                          bool routesOnly);
// The branch's points on curve whose reference point is a copy imported from the main route,
// in the branch's point order.
std::vector<PointOnCurve*> BranchPointsOnCurve(Occurrence* branch, Occurrence* main);
// The main route's point that the point on curve's imported reference point copies, or null.
KOVISpecObject* AnchorOf(PointOnCurve* pointOnCurve);

}  // namespace KOVStandIn
