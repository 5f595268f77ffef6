// The space check of a placement: before a part's ports become points of a rigid route, the
// straight stretch around the place-on point must hold the part, and the straight lengths left
// beside its ports must be long enough. Shortfalls go into the status and the space record,
// whose flags are only ever cleared here, so the findings of several locations gather.
#include <algorithm>

#include "KOVIFluFlexibleRouteOccHelper.h"
#include "KOVIFluMovable.h"
#include "KOVIL3dPort.h"
#include "KOVIL3gGeomPortPoint.h"
#include "KOVIL3gRoundSection.h"
#include "KOVIL3gSketchSection.h"
#include "KOVIMf3DAxisSystem.h"
#include "KOVITevRwyObj.h"
#include "KOVL3dGeometryServices.h"
#include "KOVL3dIdioms.h"
#include "KOVL3dPortDataSupportPort.h"
#include "KOVL3dRouteNodeData.h"
#include "KOVL3dUpdateManager.h"
#include "KOVMathConstants.h"
#include "KOVMathPlane.h"
#include "KOVMathTransformation.h"

using KOVL3d::Into;
using KOVL3d::Query;
using KOVL3d::QueryBase;

namespace {

// Kind of location: a part port against a route extremity.
constexpr int kPartAtExtremity = 20;
// Closer than this to the needed length still counts as enough.
constexpr double kLengthSlackMm = 0.001;
// The least straight length beside a port, with and without the adjust option.
constexpr double kMarginAdjustingMm = 0.02;
constexpr double kMarginMm = 0.01;
// Below this share of the section size a straight length is offered reduced.
constexpr double kStraightShareOfSection = 1.1;
// A side is tested when the port's alignment points into the range this much.
constexpr double kFacingToleranceMm = 0.001;

bool Contains(const KOVRawCollint& indices, int index) {
  for (int i = 1; i <= indices.Size(); ++i)
    if (indices[i] == index)
      return true;
  return false;
}

// The geometry port of a part port descriptor, its type and, for the types with one, its
// offset point in global coordinates (through the context).
struct GeometryPort {
  KOVIL3dPort_var port;
  // Stays at this value for a support port, which never goes through ReadGeometry, so the later
  // type tests treat it as neither plain nor two-point.
  KOVL3gGeomPortTypeEnum type = KOVL3gGeomPortNone;
};

// Fails for a descriptor that is not a part port, for a missing geometry port and for an
// unreadable type; the space check answers each of these with E_FAIL.
bool ReadGeometry(KOVL3dPortData* descriptor, GeometryPort& geometry) {
  auto* partPort = dynamic_cast<KOVL3dPortDataTevPort*>(descriptor);
  if (!partPort)
    return false;
  partPort->GetGeometryPort(Into(geometry.port));
  return geometry.port != NULL_var && SUCCEEDED(partPort->GetGeometryPortType(geometry.type));
}

// The getter's return code is not looked at: a handle that is still null afterwards is what marks
// a missing offset point.
bool OffsetPoint(const GeometryPort& geometry, KOVBaseUnknown* context, KOVMathPoint& offset) {
  KOVISpecObject_var point;
  geometry.port->GetOffsetPoint(Into(point));
  return point != NULL_var &&
         SUCCEEDED(KOVL3dGeometryServices::GetMathPoint(point, offset, context, 0, nullptr, 0));
}

bool HasOffset(KOVL3gGeomPortTypeEnum type) {
  return type == KOVL3gGeomPortTwoPointOffset || type == KOVL3gGeomPortPlainOffset;
}

}  // namespace

// Works in four steps: settle the route index, find the free range P1 to P2 for the kind of
// location, reduce the part to two end positions and directions, then compare. The return code
// only tells whether the check could be made. A part that does not fit still returns S_OK, with
// status 1, so callers must look at both, as ImportIntoRouteSegment does.
long KOVL3dUpdateManager::IsThereEnoughSpaceToPlaceThePart(KOVL3dPortDataRoutePoint* routePoint,
                                                           KOVIL3dRoute* route,
                                                           KOVL3dPortData* firstPort,
                                                           KOVL3dPortData* secondPort, int& status,
                                                           unsigned char negativeOffset) {
  // Both are cleared before the arguments are tested, so an early error leaves 0 here; a 0 means
  // "fits" only together with a successful return code.
  status = 0;
  _SpaceStatus = 0;
  if (!routePoint || !route || !firstPort)
    return E_INVALIDARG;
  const int firstKind = firstPort->PortType();
  // Accepted are one or two part ports, or a support port alone; a mixed pair is refused.
  const bool partPorts = firstKind == KOVL3dPortTypePartPort &&
                         (!secondPort || secondPort->PortType() == KOVL3dPortTypePartPort);
  const bool supportPort = firstKind == KOVL3dPortTypeSupportPort && !secondPort;
  if (!partPorts && !supportPort)
    return E_INVALIDARG;

  if (!_PositionData)
    return E_FAIL;
  KOVSmartPtr<KOVL3dPortData> placeOn;
  _PositionData->GetPlaceOnPort(1, Into(placeOn));
  int n = 0;
  route->GetNumberOfPoints(n);
  if (!placeOn || n < 1)
    return E_FAIL;

  // The route index: the control point's place under the control-point model.
  int i = routePoint->NodeIndex();
  // For a route that offers this helper the node index is replaced by the position of the point's
  // control point in the helper's list, compared by identity.
  if (KOVIFluFlexibleRouteOccHelper_var helper = Query<KOVIFluFlexibleRouteOccHelper>(route);
      helper != NULL_var) {
    KOVIYokControlPoint_var current;
    routePoint->GetControlPoint(Into(current));
    KOVListValKOVIYokControlPoint_var controlPoints;
    if (current == NULL_var || FAILED(helper->GetControlPoints(controlPoints)) ||
        controlPoints.Size() == 0)
      return E_INVALIDARG;
    // Zero both keeps the search running and marks "not found"; the range test below then refuses
    // it, since route indices start at 1.
    i = 0;
    for (int k = 1; k <= controlPoints.Size() && i == 0; ++k)
      if (KOVL3d::Identity(controlPoints[k]) == KOVL3d::Identity(current))
        i = k;
  }
  if (i < 1 || i > n)
    return E_INVALIDARG;
  // Moves an end point one place inward: on a route of 5 points, 1 becomes 2 and 5 becomes 4,
  // while inner indices stay.
  if (negativeOffset == 1) {
    if (i == 1)
      i = 2;
    else if (i == n)
      i = n - 1;
  }

  const KOVBaseUnknown_var routeObject = QueryBase(route);
  if (routeObject == NULL_var)
    return E_FAIL;
  auto pt = [&](int k, KOVMathPoint& point) {
    const KOVISpecObject_var feature = KOVL3d::PointAt(route, k);
    return feature != NULL_var && SUCCEEDED(KOVL3dGeometryServices::GetMathPoint(
                                      feature, point, routeObject, 0, nullptr, 0));
  };
  // Side 0 is used for the limit towards lower indices and side 1 for the one towards higher
  // indices.
  auto straightEnd = [&](int k, unsigned char side, KOVMathPoint& point) {
    return SUCCEEDED(
        KOVL3dGeometryServices::GetStraightPointBeforeBend(route, k, side, point, 1, 0));
  };

  // The kinds of location and of placement.
  int location = placeOn->PortType();
  // Location selects how the free range is found, placement how the ports are read and compared.
  // They differ only for a part port against an extremity, where placement keeps the kind of the
  // first place-on port.
  int placement = location;
  if (_PositionData->NumberPlaceOnPorts() == 2) {
    KOVSmartPtr<KOVL3dPortData> second;
    _PositionData->GetPlaceOnPort(2, Into(second));
    if (!second)
      return E_FAIL;
    // The two kinds are written as decimal digits, so first 5 and second 6 give 56. Each pair is
    // tested in both orders because either port may come first.
    const int kinds = placeOn->PortType() * 10 + second->PortType();
    if (kinds == 56 || kinds == 65)
      location = kPartAtExtremity;
    else if ((kinds == 68 || kinds == 86) && secondPort)
      location = placement = KOVL3dPortTypeSegmentPoint;
  }

  // The free range from P1 to P2.
  KOVMathPoint p1, p2;
  bool ok = true;
  // P1 limits the range towards lower indices and P2 towards higher ones, except at a part against
  // an extremity. Where the neighbour is the route's last point on that side, that point itself is
  // the limit. For a part port with n = 5 and i = 2, P1 is point 1 and P2 comes from
  // straightEnd(2, 1).
  switch (location) {
    case KOVL3dPortTypePartPort:
      if (i >= 3)
        ok = straightEnd(i, 0, p1);
      else if (i == 2)
        ok = pt(1, p1);
      else
        return E_FAIL;
      if (!ok)
        return E_FAIL;
      if (i + 2 <= n)
        ok = straightEnd(i, 1, p2);
      else if (i < n)
        ok = pt(i + 1, p2);
      else
        return E_FAIL;
      break;
    // Only the limit on the route's side of the end is set. The other stays unset, and the
    // comparisons for this case read just the one that belongs to i.
    case KOVL3dPortTypeExtremityNode:
      if (i == 1)
        ok = n >= 3 ? straightEnd(1, 1, p2) : pt(2, p2);
      else if (i == n)
        ok = n >= 3 ? straightEnd(n, 0, p1) : pt(n - 1, p1);
      break;
    case KOVL3dPortTypeNode:
      ok = (i >= 3 ? straightEnd(i, 0, p1) : pt(i - 1, p1)) &&
           (i + 2 <= n ? straightEnd(i, 1, p2) : pt(i + 1, p2));
      break;
    // Here i names the segment from i to i + 1, so P1 is sought backwards from i + 1 and P2
    // forwards from i. With n = 4 and i = 2 these are straightEnd(3, 0) and straightEnd(2, 1).
    case KOVL3dPortTypeSegmentPoint:
      ok = (i >= 2 ? straightEnd(i + 1, 0, p1) : pt(i, p1)) &&
           (i + 2 <= n ? straightEnd(i, 1, p2) : pt(i + 1, p2));
      break;
    // P1 is the extremity itself and P2 the limit on the far side, whichever end of the route it
    // is.
    case kPartAtExtremity: {
      if (i != 1 && i != n)
        return E_FAIL;
      if (!pt(i, p1))
        return E_FAIL;
      const KOVISpecObject_var extremity = KOVL3d::PointAt(route, i);
      const KOVIL3gGeomPortPoint_var portPoint(extremity);
      if (portPoint != NULL_var && Query<KOVITevRwyObj>(route) != NULL_var &&
          FAILED(GetActualPositionOfPort(portPoint, routeObject, p1)))
        return E_FAIL;
      const KOVIPLMNavOccurrence_var occurrence(routeObject);
      KOVSmartPtr<KOVL3dRouteNodeData> nodeData;
      route->ListAssociatedNodes(i, occurrence, Into(nodeData));
      if (!nodeData)
        route->ListAssociatedNodesFromOffestPoint(i, occurrence, Into(nodeData));
      if (!nodeData)
        return E_FAIL;
      KOVRawCollint related, directional;
      nodeData->GetRelatedPoints(related);
      nodeData->GetRelatedDirectionalPoints(directional);
      // Points tied to the end's node are stepped over, so that the range ends beyond them.
      auto attached = [&](int k) { return Contains(related, k) || Contains(directional, k); };
      if (i == 1) {
        int k = 2;
        while (k <= n && attached(k))
          ++k;
        // With n = 6 and points 2 and 3 attached, k stops at 4 and the limit is sought from point
        // 3, the last attached one. When k is already the last point, that point is the limit.
        ok = k + 1 <= n ? straightEnd(k - 1, 1, p2) : pt(k, p2);
      } else {
        int k = n - 1;
        while (k >= 1 && attached(k))
          --k;
        const int after = k + 1;
        ok = after - 2 < 1 ? pt(k, p2) : straightEnd(after, 0, p2);
      }
      break;
    }
    default:
      return E_FAIL;
  }
  if (!ok)
    return E_FAIL;

  // The part's ports.
  KOVIPLMNavOccurrence_var firstOccurrence;
  firstPort->GetPortContext(Into(firstOccurrence));
  const KOVBaseUnknown_var firstContext = QueryBase(firstOccurrence);
  if (firstContext == NULL_var)
    return E_FAIL;
  KOVMathPoint pa, pb;
  KOVMathVector dirA(1, 0, 0), dirB(1, 0, 0);
  GeometryPort geometryA;
  if (firstKind == KOVL3dPortTypePartPort) {
    KOVMathDirection alignment;
    // Port positions and alignments in global coordinates.
    firstPort->GetPortPosition(pa, nullptr, 0);
    // A port whose alignment cannot be read keeps the X direction set above.
    if (SUCCEEDED(firstPort->GetPortAlignment(alignment, nullptr)))
      dirA = alignment;
    if (secondPort) {
      KOVIPLMNavOccurrence_var secondOccurrence;
      secondPort->GetPortContext(Into(secondOccurrence));
      if (secondOccurrence == NULL_var)
        return E_FAIL;
      secondPort->GetPortPosition(pb, nullptr, 0);
      if (SUCCEEDED(secondPort->GetPortAlignment(alignment, nullptr)))
        dirB = alignment;
    }
    if (!ReadGeometry(firstPort, geometryA))
      return E_FAIL;
    // Tells whether the offset point serves as the part's other end. A plain offset port away from
    // an extremity only has its own position moved.
    const bool alongOffsetA =
        placement == KOVL3dPortTypeExtremityNode || geometryA.type == KOVL3gGeomPortTwoPointOffset;
    if (HasOffset(geometryA.type)) {
      KOVMathPoint offset;
      if (!OffsetPoint(geometryA, firstContext, offset))
        return E_FAIL;
      // A failed offset test exchanges the ends. With the port at x = 0 and the offset at x = 50,
      // a passed test gives pa = 0, pb = 50 and dirA along -X; a failed one gives pa = 50, pb = 0
      // and dirA along +X.
      if (FAILED(geometryA.port->TestOffsetPoint()) && location != kPartAtExtremity) {
        const KOVMathPoint old = pa;
        pa = offset;
        if (alongOffsetA)
          pb = old;
      } else if (alongOffsetA) {
        pb = offset;
      }
      if (alongOffsetA) {
        dirA = KOVL3d::Unit(pa - pb);
        dirB = -dirA;
      }
    }
    // A lone plain port supplies one position only, while a node or segment placement needs both
    // ends of the part.
    if (geometryA.type == KOVL3gGeomPortPlain &&
        (placement == KOVL3dPortTypeNode || placement == KOVL3dPortTypeSegmentPoint) && !secondPort)
      return E_INVALIDARG;
    if (secondPort) {
      GeometryPort geometryB;
      if (!ReadGeometry(secondPort, geometryB))
        return E_FAIL;
      // Runs after the first port's offset handling, so a two-point offset on the second port
      // overrides the ends and directions found there.
      if (HasOffset(geometryB.type)) {
        KOVMathPoint offset;
        if (!OffsetPoint(geometryB, firstContext, offset))
          return E_FAIL;
        const bool twoPoint = geometryB.type == KOVL3gGeomPortTwoPointOffset;
        if (FAILED(geometryB.port->TestOffsetPoint())) {
          const KOVMathPoint old = pb;
          pb = offset;
          if (twoPoint)
            pa = old;
        } else if (twoPoint) {
          pa = offset;
        }
        if (twoPoint) {
          dirB = KOVL3d::Unit(pb - pa);
          dirA = -dirB;
        }
      }
    }
  } else {
    // A support port: from its input point to that point's projection on the output plane.
    auto* support = dynamic_cast<KOVL3dPortDataSupportPort*>(firstPort);
    KOVISpecObject_var input;
    KOVMathPoint output;
    KOVMathVector tangent;
    if (!support)
      return E_FAIL;
    support->GetInputPoint(Into(input));
    if (input == NULL_var ||
        FAILED(KOVL3dGeometryServices::GetMathPoint(input, pa, firstContext, 0, nullptr, 0)) ||
        FAILED(support->GetOutputPoint(output)) || FAILED(support->GetTangentDirection(tangent)))
      return E_FAIL;
    // The plane is taken to global coordinates before the projection because pa is already global.
    KOVMathPlane plane(output, tangent);
    if (FAILED(KOVL3dGeometryServices::ConvertLocalToGlobal(plane, firstContext, plane)))
      return E_FAIL;
    pb = plane.Project(pa);
    dirA = KOVL3d::Unit(pb - pa);
    dirB = -dirA;
  }

  KOVIFluMovable_var movable = Query<KOVIFluMovable>(firstContext);
  KOVMathTransformation position;
  if (movable == NULL_var || FAILED(movable->GetPosition(position, 1)))
    return E_FAIL;

  // Does the part run past the free range?
  const KOVMathPoint middle((pa.GetX() + pb.GetX()) / 2, (pa.GetY() + pb.GetY()) / 2,
                            (pa.GetZ() + pb.GetZ()) / 2);
  // The middle halves the part, so dA and dB are each half its length and their sum is the whole.
  const double dA = (middle - pa).Norm();
  const double dB = (middle - pb).Norm();
  const bool atExtremity = placement == KOVL3dPortTypeExtremityNode && location != kPartAtExtremity;
  bool overrun = false;
  // A two-point port skips the overrun test and goes straight to the length check, where only its
  // first direction is measured.
  if (geometryA.type == KOVL3gGeomPortTwoPoint) {
    overrun = false;
  } else if (atExtremity) {
    if (geometryA.type != KOVL3gGeomPortPlain && (i == 1 || i == n)) {
      const KOVMathPoint p = i == 1 ? p2 : p1;
      const double free = (middle - p).Norm();
      // The angle test holds when the limit lies between the ends. With pa = 0, limit 30 and pb =
      // 100, the middle is 50, the half length 50 and the free length 20: an overrun. With the
      // limit at 120 the angle is 180 degrees and the part fits.
      if ((pb - p).GetAngleTo(p - pa) <= KOVPIBY2 && (dA > free || dB > free)) {
        overrun = true;
        _SpaceData._PartLength = dA + dB;
        _SpaceData._FreeLength = free;
      }
    }
  } else if ((p1 - pa).GetAngleTo(p2 - pa) <= KOVPIBY2 ||
             (p1 - pb).GetAngleTo(p2 - pb) <= KOVPIBY2) {
    // Reached when one end sees P1 and P2 on the same side, so it lies outside the range. With P1
    // = 0, P2 = 100, pa = 80 and pb = 120, the half length 20 is within d1 = 100 but beyond d2 =
    // 0, so the free length is recorded as 0 and the part length as 40.
    const double d1 = (middle - p1).Norm();
    const double d2 = (middle - p2).Norm();
    if (dA > d1 + kLengthSlackMm || dB > d1 + kLengthSlackMm) {
      overrun = true;
      _SpaceData._FreeLength = d1;
    } else if (dA > d2 + kLengthSlackMm || dB > d2 + kLengthSlackMm) {
      overrun = true;
      _SpaceData._FreeLength = d2;
    }
    if (overrun)
      _SpaceData._PartLength = dA + dB;
  }

  if (overrun) {
    _SpaceData._EnoughSpace = 0;
  } else {
    // The straight lengths beside the ports.
    const double margin = _AdjustOption ? kMarginAdjustingMm : kMarginMm;
    // Stays 0 for a section that is neither round nor sketched; the threshold is then 0 and no
    // reduction is offered.
    double section = 0.0;
    const KOVIL3gGeomRoute_var geometry = KOVL3d::GeometryOf(route);
    if (geometry == NULL_var)
      return E_FAIL;
    const KOVIL3gRoundSection_var round(geometry);
    const KOVIL3gSketchSection_var sketch(geometry);
    if (round != NULL_var) {
      if (FAILED(round->GetDiameter(section)))
        return E_FAIL;
    } else if (sketch != NULL_var) {
      double width = 0.0, height = 0.0;
      if (SUCCEEDED(sketch->GetFirstSize(width))) {
        section = width;
        if (SUCCEEDED(sketch->GetSecondSize(height)))
          section = std::max(width, height);
      }
    }
    const double threshold = kStraightShareOfSection * section;

    // Too short a length clears the first flag; one that is merely short is halved into the
    // reduced length. With the adjust option at 1 and a section of 100 the threshold is about 110,
    // so a length of 80 is offered as 40. Otherwise the reduced length is left untouched.
    auto measure = [&](double length, double& reduced) {
      if (length + kLengthSlackMm < margin) {
        _SpaceData._EnoughSpace = 0;
      } else if (_AdjustOption == 1 && length + kLengthSlackMm < threshold) {
        _SpaceData._FitsWithoutReduction = 0;
        reduced = 0.5 * length;
      }
    };
    const bool twoPoint = geometryA.type == KOVL3gGeomPortTwoPoint;
    if (atExtremity) {
      if (i == 1)
        measure((pa - p2).Norm(), _SpaceData._ReducedLengthSide1);
      else if (i == n)
        measure((pa - p1).Norm(), _SpaceData._ReducedLengthSide1);
    } else {
      // Each port is measured towards the limit it faces, and the four tests cover a part lying
      // either way along the route. With P1 = 0, P2 = 100, pa = 60 facing +X and pb = 40 facing
      // -X, the first two apply and both sides measure 40.
      if (dirA * (p2 - pb) > kFacingToleranceMm)
        measure((pa - p2).Norm(), _SpaceData._ReducedLengthSide1);
      if (!twoPoint && dirB * (p1 - pa) > kFacingToleranceMm)
        measure((pb - p1).Norm(), _SpaceData._ReducedLengthSide2);
      if (dirA * (p1 - pa) > kFacingToleranceMm)
        measure((pa - p1).Norm(), _SpaceData._ReducedLengthSide1);
      if (!twoPoint && dirB * (p2 - pb) > kFacingToleranceMm)
        measure((pb - p2).Norm(), _SpaceData._ReducedLengthSide2);
    }
  }

  // The status follows the gathered flags, so a shortfall from an earlier location, or a mere
  // offer of reduced lengths, also gives 1.
  if (!_SpaceData._EnoughSpace || !_SpaceData._FitsWithoutReduction)
    status = 1;
  _SpaceStatus = status;
  return S_OK;
}

// Takes the origin of the axis system under the port point as its position. The space check uses
// it for P1 at an extremity, in place of the position read from the route point.
long KOVL3dUpdateManager::GetActualPositionOfPort(KOVIL3gGeomPortPoint_var portPoint,
                                                  KOVBaseUnknown* context, KOVMathPoint& position) {
  if (portPoint == NULL_var || !context)
    return E_FAIL;
  KOVISpecObject_var underlying;
  portPoint->GetUnderlyingPoint(Into(underlying));
  // The handle is a by-value parameter, so this releases only the local hold and leaves the
  // caller's handle alone.
  portPoint = NULL_var;
  const KOVIMf3DAxisSystem_var axisSystem(underlying);
  if (axisSystem == NULL_var)
    return E_FAIL;
  KOVMathAxis axis;
  if (FAILED(axisSystem->GetAxis(axis)))
    return E_FAIL;
  return KOVL3dGeometryServices::ConvertLocalToGlobal(axis.GetOrigin(), context, position) < 0
             ? E_FAIL
             : S_OK;
}
