// The part positioner: frames on the part and on the place-on side, and the move that carries
// the first onto the second.
#include "KOVL3dPosition.h"

#include <cmath>

#include "KOVIFluMovable.h"
#include "KOVIL3dPort.h"
#include "KOVIL3dRoute.h"
#include "KOVIMovable.h"
#include "KOVIPrdObject.h"
#include "KOVITevRwyObj.h"
#include "KOVL3dGeometryServices.h"
#include "KOVL3dGuarded.h"
#include "KOVL3dIdioms.h"
#include "KOVL3dLocation.h"
#include "KOVL3dPortDataRoutePoint.h"
#include "KOVL3dPortDataTevPort.h"
#include "KOVMathConstants.h"
#include "KOVMathPlane.h"
#include "KOVTolerance.h"

using KOVL3d::Into;
using KOVL3d::Parallel;
using KOVL3d::Query;
using KOVL3d::Unit;

namespace {

using Port = KOVSmartPtr<KOVL3dPortData>;

// A null port and a port without a context both give an empty occurrence, so callers test the
// occurrence or the interface they query from it.
KOVIPLMNavOccurrence_var ContextOf(KOVL3dPortData* port) {
  KOVIPLMNavOccurrence_var occurrence;
  if (port)
    port->GetPortContext(Into(occurrence));
  return occurrence;
}

// Indices count from 1. An empty result stands for a port that the request could not give.
Port PlaceOnPort(KOVL3dPartPositionData& request, int index) {
  Port port;
  request.GetPlaceOnPort(index, Into(port));
  return port;
}

// The second port is empty when one part port alone is assigned; PositionOnLocation chooses its
// method by that.
struct Pair {
  Port first;
  Port second;
};

Pair AssignedPorts(KOVL3dPartPositionData& request, int index) {
  Pair ports;
  request.GetAssignedPartPorts(index, Into(ports.first), Into(ports.second));
  return ports;
}

// The port must not be null, so callers test it first. The occurrence names the frame in which the
// position is read; positions, directions and transformations that are combined must be read with
// the same one.
KOVMathPoint PositionIn(KOVL3dPortData* port, KOVIPLMNavOccurrence* occurrence) {
  KOVMathPoint position;
  port->GetPortPosition(position, occurrence);
  return position;
}

// A direction read from the platform starts as the X axis, which stays when the read fails.
KOVMathVector AlignmentIn(KOVL3dPortData* port, KOVIPLMNavOccurrence* occurrence) {
  KOVMathDirection alignment(1, 0, 0);
  port->GetPortAlignment(alignment, occurrence);
  return alignment;
}

KOVMathVector OrientationIn(KOVL3dPortData* port, KOVIPLMNavOccurrence* occurrence) {
  KOVMathDirection orientation(1, 0, 0);
  port->GetPortOrientation(orientation, occurrence);
  return orientation;
}

KOVMathTransformation TransformIn(KOVL3dPortData* port, KOVIPLMNavOccurrence* occurrence) {
  KOVMathTransformation transform;
  port->GetPortTransform(transform, occurrence);
  return transform;
}

// The frame is taken by value, so the caller's stays unchanged. The axes are kept and just the
// origin is replaced, which is how a port's frame is moved to a midpoint or to an offset point.
KOVMathTransformation WithOrigin(KOVMathTransformation frame, const KOVMathPoint& origin) {
  frame.SetTranslation(KOVMathVector(origin.GetX(), origin.GetY(), origin.GetZ()));
  return frame;
}

// The frame of the plane through the origin along the two directions: its first axis along
// the first direction, its second in the plane, its third the plane's normal.
KOVMathTransformation FrameOfPlane(const KOVMathPoint& origin, const KOVMathVector& first,
                                   const KOVMathVector& second) {
  const KOVMathPlane plane(origin, first, second);
  const KOVMathVector u = plane.GetFirstDirection(), v = plane.GetSecondDirection(),
                      n = plane.GetNormal();
  // The nine rotation values go row by row with the axes as columns, followed by the origin. The
  // XY plane at (5,0,0) with axes X and Y gives 1 0 0, 0 1 0, 0 0 1, 5 0 0.
  const double coefficients[12] = {u.GetX(), v.GetX(),      n.GetX(),      u.GetY(),
                                   v.GetY(), n.GetY(),      u.GetZ(),      v.GetZ(),
                                   n.GetZ(), origin.GetX(), origin.GetY(), origin.GetZ()};
  return KOVMathTransformation(coefficients);
}

// j counts from 0. The matrix is stored row by row, so axis 0 is read from m[0], m[3] and m[6].
KOVMathVector Column(const KOVMathTransformation& frame, int j) {
  double m[9];
  frame.GetMatrix(m);
  return KOVMathVector(m[j], m[3 + j], m[6 + j]);
}

// p projected on the plane through q normal to a, and the midpoint of p and its projection.
KOVMathPoint MidpointToPlane(const KOVMathPoint& p, const KOVMathPoint& q, const KOVMathVector& a) {
  // For p (0,0,10), q (4,0,0) and a (0,0,2), the normal is (0,0,1), the distance 10, the
  // projection (0,0,0) and the result (0,0,5). The sideways distance of 4 between the points has
  // no effect, and the length of a does not matter.
  const KOVMathVector normal = Unit(a);
  const KOVMathPoint projected = p - ((p - q) * normal) * normal;
  return KOVMathPoint(0.5 * (p.GetX() + projected.GetX()), 0.5 * (p.GetY() + projected.GetY()),
                      0.5 * (p.GetZ() + projected.GetZ()));
}

// Whether the part occurrence gives its frame: it has a reference it is an occurrence of.
bool GivesFrame(KOVIPLMNavOccurrence* occurrence) {
  // The answer decides in which frame the place-on side is read: in the place-on occurrence when
  // it is true, otherwise with a null occurrence.
  KOVBaseUnknown_var related;
  if (!occurrence || FAILED(occurrence->GetRelatedReference(Into(related))))
    return false;
  return related != NULL_var;
}

// A raceway object: it answers the raceway interface and says it is one.
bool IsRaceway(KOVBaseUnknown* object) {
  const KOVITevRwyObj_var raceway = Query<KOVITevRwyObj>(object);
  return raceway != NULL_var && raceway->IsRacewayObject() == 1;
}

// The part's position relative to the reference movable becomes the motion times it.
long MovePart(KOVIFluMovable* part, const KOVMathTransformation& motion, KOVIMovable* reference) {
  // The motion is multiplied from the left, so it must be expressed in the frame of the reference.
  // With a null reference the caller passes a global motion. Nothing is set when the present
  // position cannot be read.
  KOVMathTransformation position;
  if (FAILED(part->GetRelativePosition(position, reference)))
    return E_FAIL;
  return part->SetRelativePosition(motion * position, reference);
}

}  // namespace

KOVL3dPosition::KOVL3dPosition() = default;
// A positioner holds nothing: a copy is a new positioner with a reference count of its own.
KOVL3dPosition::KOVL3dPosition(const KOVL3dPosition&) : KOVBaseUnknown() {}
// There is nothing to assign, and the reference count of this positioner must stay its own.
KOVL3dPosition& KOVL3dPosition::operator=(const KOVL3dPosition&) {
  return *this;
}
KOVL3dPosition::~KOVL3dPosition() = default;

// Entry point: one place-on port is a single location, two or three are a connection. With other
// counts the part does not move. The translateOnly flag has an effect for a single port alone.
void KOVL3dPosition::PositionPart(KOVL3dPartPositionData& request, int faceMode,
                                  unsigned char translateOnly) {
  const int count = request.NumberPlaceOnPorts();
  if (count == 1)
    PositionOnLocation(request, faceMode, translateOnly);
  else if (count == 2 || count == 3)
    PositionOn2Locations(request, faceMode);
}

// Builds a reference frame on the part from its assigned ports, then lets the longer PositionPart
// carry that frame onto the place-on port. The part stays where it is when a port is missing or
// when two part ports give no frame.
void KOVL3dPosition::PositionOnLocation(KOVL3dPartPositionData& request, int faceMode,
                                        unsigned char translateOnly) {
  const Port placeOn = PlaceOnPort(request, 1);
  const Pair parts = AssignedPorts(request, 1);
  if (!placeOn || !parts.first)
    return;
  // The frame on the part is read in the place-on port's occurrence, because the final move is
  // relative to that occurrence.
  const KOVIPLMNavOccurrence_var occurrence = ContextOf(placeOn);
  KOVMathTransformation reference;
  if (parts.second) {
    int found = 0;
    // Parallel part ports, as on a straight piece, have no crossing point, so the frame goes
    // midway between them. Other pairs, as on an elbow, get it where their lines meet.
    if (Parallel(AlignmentIn(parts.first, occurrence), AlignmentIn(parts.second, occurrence)))
      found = MidpointBetweenPorts(occurrence, parts.first, parts.second, reference);
    if (!found)
      found = IntersectPorts(occurrence, parts.first, parts.second, reference);
    if (!found)
      return;
    PositionPart(request, reference, placeOn, parts.first, faceMode, translateOnly, parts.second);
    return;
  }
  const int type = parts.first->PortType();
  KOVL3gGeomPortTypeEnum geometryType = KOVL3gGeomPortNone;
  if (auto* partPort = dynamic_cast<KOVL3dPortDataTevPort*>(parts.first.get()))
    partPort->GetGeometryPortType(geometryType);
  // These ports are described by two points, so the place-on point is to meet the middle between
  // them instead of the port's own origin.
  if (type == KOVL3dPortTypeSupportPort ||
      (type == KOVL3dPortTypePartPort && geometryType == KOVL3gGeomPortTwoPointOffset)) {
    MidpointBetweenPoints(occurrence, parts.first, reference);
  } else if (!IsNeg2PointPartPort(occurrence, placeOn, parts.first, reference)) {
    // IsNeg2PointPartPort resets the reference even when it answers 0, so the port's own frame has
    // to be read after that call.
    reference = TransformIn(parts.first, occurrence);
  }
  PositionPart(request, reference, placeOn, parts.first, faceMode, translateOnly, nullptr);
}

// Tries the cases in a fixed order: two route ends, a branch, a junction, and last a part port
// among the place-on ports. The first and last cases fall back to a single port. A branch or
// junction fixes the part by two directions: where two of its port lines cross, a frame is built
// and laid on the matching frame of the place-on side.
void KOVL3dPosition::PositionOn2Locations(KOVL3dPartPositionData& request, int faceMode) {
  int i = 0, j = 0;
  // On one place-on port with its first part port alone.
  const auto onOne = [&](int index) {
    const Port placeOn = PlaceOnPort(request, index);
    const Pair parts = AssignedPorts(request, index);
    if (!placeOn || !parts.first)
      return;
    // A request of its own makes the chosen port number 1, which is the index PositionOnLocation
    // reads. The second part port is left out on purpose by the null, so the frame comes from the
    // first port alone.
    KOVL3dPartPositionData single(placeOn);
    single.AssignPartPort(parts.first, nullptr, 0);
    PositionOnLocation(single, faceMode, 0);
  };
  if (IsAExtremityRoutesConnection(request, i, j)) {
    onOne(1);
    return;
  }
  KOVL3dLocation location;
  request.GetPartPositionLocation(location);
  // Both indices are filled for a branch; if either stays 0, the junction test gets its turn.
  location.IsABranchLocation(i, j);
  const bool branch = i != 0 && j != 0;
  if (!branch && !IsAJunction(request, i, j)) {
    // Neither branch nor junction: the first place-on port that belongs to a part is used alone.
    // If there is none, the part does not move.
    const int k = GetPlaceOnPort(request);
    if (k > 0)
      onOne(k);
    return;
  }
  if (!branch) {
    i = 1;
    j = 2;
  }
  const Port p1 = PlaceOnPort(request, i), p2 = PlaceOnPort(request, j);
  const Pair first = AssignedPorts(request, i), second = AssignedPorts(request, j);
  // Port j needs both of its part ports, since they may change places at the end; port i needs
  // just its first.
  if (!p1 || !first.first || !p2 || !second.first || !second.second)
    return;
  const KOVIPLMNavOccurrence_var o2 = ContextOf(p2);
  KOVMathTransformation partFrame;
  // The order of the arguments matters: the first axis of the frame follows the part port assigned
  // to p2, just as the first axis of the target follows p2. Part ports whose lines are parallel
  // give no frame and end the move.
  if (!IntersectPorts(o2, second.first, first.first, partFrame))
    return;
  const KOVIPLMNavOccurrence_var part = ContextOf(first.first);
  KOVIPLMNavOccurrence* frame = GivesFrame(part) ? o2.get() : nullptr;
  const KOVMathPoint c = PositionIn(p2, frame);
  // The part port has to face the place-on port, so the direction is reversed. With p2 aligned
  // along (1,0,0) and p1 along (0,1,0), d is (-1,0,0), n is (0,0,1) and m is (0,-1,0). Both axes
  // of the target thus run against the alignments of the place-on ports.
  const KOVMathVector d = Unit(-1.0 * AlignmentIn(p2, frame));
  const KOVMathVector e = AlignmentIn(p1, frame);
  const KOVMathVector n = Unit(e ^ d);
  const KOVMathVector m = Unit(n ^ d);
  const KOVMathTransformation target = FrameOfPlane(c, d, m);

  const KOVIFluMovable_var movable = Query<KOVIFluMovable>(part);
  const KOVIMovable_var reference = Query<KOVIMovable>(o2);
  if (movable == NULL_var || reference == NULL_var)
    return;
  MovePart(movable, target * partFrame.Inverse(), reference);
  if (!IsRaceway(part))
    return;
  // The orientations are read again here because the part has just moved; reading them before
  // MovePart would test the old position.
  if (KOVL3d::Parallel(OrientationIn(p1, o2), OrientationIn(first.first, o2)) &&
      OrientationIn(p1, o2) * OrientationIn(first.first, o2) < 0.0) {
    // A half turn about e through c reverses directions at right angles to e. The part port that
    // pointed to p2 then points away from it, so the two part ports of j are exchanged in the
    // request.
    MovePart(movable, KOVMathTransformation(c, e, KOVPI), reference);
    request.AssignPartPort(second.second, second.first, j);
  }
}

// Carries the reference frame on the part onto the frame of the place-on port, or just shifts the
// part when translateOnly is 1. The correction for raceway parts runs after the full move alone.
void KOVL3dPosition::PositionPart(KOVL3dPartPositionData& request,
                                  const KOVMathTransformation& reference, KOVL3dPortData* placeOn,
                                  KOVL3dPortData* partPort, int faceMode,
                                  unsigned char translateOnly, KOVL3dPortData* secondPartPort) {
  if (!placeOn || !partPort)
    return;
  // A platform error ends the move where it got to.
  KOVL3d::Guarded([&] {
    const KOVIPLMNavOccurrence_var placeOnOccurrence = ContextOf(placeOn);
    const KOVIPLMNavOccurrence_var part = ContextOf(partPort);
    const KOVIMovable_var reference_ = Query<KOVIMovable>(placeOnOccurrence);
    const KOVIFluMovable_var movable = Query<KOVIFluMovable>(part);
    if (reference_ == NULL_var || movable == NULL_var)
      return;
    KOVMathTransformation target =
        TransformIn(placeOn, GivesFrame(part) ? placeOnOccurrence.get() : nullptr);
    // Mode 0 turns the target to face the other way; other modes keep the direction of the
    // place-on port. Passing the same object as input and output works because InvertAlignment
    // reads the axes before it writes.
    if (faceMode == 0)
      InvertAlignment(placeOn->PortType(), target, target);
    if (translateOnly == 1) {
      // The translation is global, so both positions are.
      KOVMathPoint to, from;
      if (FAILED(placeOn->GetPortPosition(to)) || FAILED(partPort->GetPortPosition(from)))
        return;
      MovePart(movable, KOVMathTransformation(to - from), nullptr);
      return;
    }
    // The inverse takes the reference frame back to the origin and the target then places it. With
    // pure shifts of 2 along X for the reference and 10 for the target, the part moves by 8.
    MovePart(movable, target * reference.Inverse(), reference_);
    // Must follow the move, as it judges the position the part has reached. Its result code is
    // ignored: with one part port, or on something other than a raceway, it refuses, and that is
    // the normal case.
    InvertRacewayPartIfPositionIsIncorrect(request, placeOnOccurrence, placeOn, partPort,
                                           secondPartPort);
  });
}

// Gives the first index, counted from 1, of a place-on port that is a part port, or 0 when there
// is none. The request is not changed; the cast just allows the calls that read it.
int KOVL3dPosition::GetPlaceOnPort(const KOVL3dPartPositionData& request) {
  auto& readable = const_cast<KOVL3dPartPositionData&>(request);
  int found = 0;
  KOVL3d::Guarded([&] {
    for (int i = 1; i <= readable.NumberPlaceOnPorts() && found == 0; ++i) {
      const Port port = PlaceOnPort(readable, i);
      if (port && port->PortType() == KOVL3dPortTypePartPort)
        found = i;
    }
  });
  return found;
}

// Builds a frame at the crossing of the two port lines, with its first axis along the first port.
// The frame is reset at the start, so an answer of 0 leaves a default transformation and not an
// old one.
int KOVL3dPosition::IntersectPorts(KOVIPLMNavOccurrence* occurrence, KOVL3dPortData* first,
                                   KOVL3dPortData* second, KOVMathTransformation& frame) {
  frame = KOVMathTransformation();
  if (!first || !second)
    return 0;
  return KOVL3d::Guarded(0, [&]() -> int {
    const KOVMathPoint p = PositionIn(first, occurrence), q = PositionIn(second, occurrence);
    const KOVMathVector d1 = AlignmentIn(first, occurrence), d2 = AlignmentIn(second, occurrence);
    // n is normal to both directions, and m lies in their plane at right angles to d1. The plane
    // normal to m thus contains the whole first line, and for lines that pass without touching the
    // crossing found lies on the second one.
    const KOVMathVector n = Unit(d1 ^ d2);
    const KOVMathVector m = Unit(n ^ d1);
    // The line (q, d2) meets the plane through p normal to m in one point only.
    const double along = d2 * m;
    // For unit directions this is the sine of the angle between the lines. Near zero they are
    // parallel, and the division below would throw the crossing far away.
    if (std::fabs(along) <= KOVGetDefaultTolerance().EpsilonForRelativeTest())
      return 0;
    // For p (0,0,0), d1 (1,0,0), q (5,-3,0) and d2 (0,1,0), m is (0,1,0), along is 1 and t is 3,
    // so the crossing is (5,0,0).
    const double t = ((p - q) * m) / along;
    const KOVMathPoint crossing = q + t * d2;
    frame = FrameOfPlane(crossing, d1, m);
    return 1;
  });
}

int KOVL3dPosition::MidpointBetweenPorts(KOVIPLMNavOccurrence* occurrence, KOVL3dPortData* first,
                                         KOVL3dPortData* second, KOVMathTransformation& frame) {
  frame = KOVMathTransformation();
  if (!first || !second)
    return 0;
  ZRTTkCompatCtx guard;
  // The first port's position is projected on the plane through the second port, normal to the
  // second port's alignment. The origin therefore stays on the line through the first port, even
  // when the two ports are offset sideways.
  const KOVMathPoint origin =
      MidpointToPlane(PositionIn(first, occurrence), PositionIn(second, occurrence),
                      AlignmentIn(second, occurrence));
  frame = WithOrigin(TransformIn(first, occurrence), origin);
  return 1;
}

// Works like MidpointBetweenPorts, but between the point feature and the offset point of one port.
// It answers 0 unless the port is a part port of a product occurrence and both points can be read.
int KOVL3dPosition::MidpointBetweenPoints(KOVIPLMNavOccurrence* occurrence, KOVL3dPortData* port,
                                          KOVMathTransformation& frame) {
  frame = KOVMathTransformation();
  if (!port)
    return 0;
  ZRTTkCompatCtx guard;
  const KOVIPLMNavOccurrence_var part = ContextOf(port);
  if (Query<KOVIPrdObject>(part) == NULL_var)
    return 0;
  auto* partPort = dynamic_cast<KOVL3dPortDataTevPort*>(port);
  if (!partPort || port->PortType() != KOVL3dPortTypePartPort)
    return 0;
  KOVIL3dPort_var geometry;
  partPort->GetGeometryPort(Into(geometry));
  if (geometry == NULL_var)
    return 0;
  KOVISpecObject_var firstPoint, secondPoint;
  geometry->GetPointFeature(Into(firstPoint));
  geometry->GetOffsetPoint(Into(secondPoint));
  KOVMathPoint p, q;
  if (FAILED(KOVL3dGeometryServices::GetMathPoint(firstPoint, p, part)) ||
      FAILED(KOVL3dGeometryServices::GetMathPoint(secondPoint, q, part)))
    return 0;
  // The points come in global coordinates. They have to be brought into the occurrence's frame
  // before they are combined with the alignment and the transformation read there.
  if (occurrence) {
    KOVL3dGeometryServices::ConvertGlobalToLocal(p, occurrence, p);
    KOVL3dGeometryServices::ConvertGlobalToLocal(q, occurrence, q);
  }
  frame = WithOrigin(TransformIn(port, occurrence),
                     MidpointToPlane(p, q, AlignmentIn(port, occurrence)));
  return 1;
}

// Covers a part port with an offset point that is placed on the end of a route. Its frame gets the
// offset point as origin, not the midpoint, so that this point lands on the route end. In other
// cases it answers 0 and leaves a default frame.
int KOVL3dPosition::IsNeg2PointPartPort(KOVIPLMNavOccurrence* occurrence, KOVL3dPortData* placeOn,
                                        KOVL3dPortData* partPort, KOVMathTransformation& frame) {
  frame = KOVMathTransformation();
  if (!placeOn || !partPort || placeOn->PortType() != KOVL3dPortTypeExtremityNode ||
      partPort->PortType() != KOVL3dPortTypePartPort)
    return 0;
  auto* port = dynamic_cast<KOVL3dPortDataTevPort*>(partPort);
  KOVIL3dPort_var geometry;
  if (port)
    port->GetGeometryPort(Into(geometry));
  if (geometry == NULL_var || FAILED(geometry->TestOffsetPoint()))
    return 0;
  const KOVIPLMNavOccurrence_var part = ContextOf(partPort);
  if (part == NULL_var)
    return 0;
  KOVISpecObject_var secondPoint;
  geometry->GetOffsetPoint(Into(secondPoint));
  KOVMathPoint position;
  if (FAILED(KOVL3dGeometryServices::GetMathPoint(secondPoint, position, part)))
    return 0;
  if (occurrence)
    KOVL3dGeometryServices::ConvertGlobalToLocal(position, occurrence, position);
  frame = WithOrigin(TransformIn(partPort, occurrence), position);
  return 1;
}

// Reverses the first axis and recomputes one other so that the frame stays right-handed. A node
// keeps the second axis, other types the third. From the identity, a node gives the axes (-1,0,0),
// (0,1,0), (0,0,-1), and another type gives (-1,0,0), (0,-1,0), (0,0,1).
void KOVL3dPosition::InvertAlignment(int placeOnType, const KOVMathTransformation& in,
                                     KOVMathTransformation& out) {
  const KOVMathVector c2 = Column(in, 1), c3 = Column(in, 2);
  const KOVMathVector x = Unit(-1.0 * Column(in, 0));
  KOVMathVector y = c2, z = c3;
  if (placeOnType == KOVL3dPortTypeNode)
    z = Unit(x ^ c2);
  else
    y = Unit(c3 ^ x);
  const double matrix[9] = {x.GetX(), y.GetX(), z.GetX(), x.GetY(), y.GetY(),
                            z.GetY(), x.GetZ(), y.GetZ(), z.GetZ()};
  // The copy carries the translation over, and SetMatrix then replaces just the axes. It must come
  // after the columns are read, since in and out may be one object.
  out = in;
  out.SetMatrix(matrix);
}

long KOVL3dPosition::InvertRacewayPartIfPositionIsIncorrect(KOVL3dPartPositionData& request,
                                                            KOVIPLMNavOccurrence* routeOccurrence,
                                                            KOVL3dPortData* placeOn,
                                                            KOVL3dPortData* first,
                                                            KOVL3dPortData* second) {
  // A part with a single assigned port ends here, because the turn below exchanges two ports.
  if (!routeOccurrence || !placeOn || !first || !second)
    return E_INVALIDARG;
  const KOVIPLMNavOccurrence_var part = ContextOf(first);
  if (part == NULL_var)
    return E_FAIL;
  const KOVIFluMovable_var movable = Query<KOVIFluMovable>(part);
  const KOVIL3dRoute_var route = Query<KOVIL3dRoute>(routeOccurrence);
  if (movable == NULL_var || !IsRaceway(routeOccurrence) || route == NULL_var)
    return E_FAIL;

  auto* node = dynamic_cast<KOVL3dPortDataRoutePoint*>(placeOn);
  // A place-on port that is no route point asks for the orientation with index 0.
  int index = node ? node->NodeIndex() : 0;
  KOVMathVector routeOrientation(1, 0, 0);
  if (FAILED(route->GetRouteOrientation(nullptr, index, routeOrientation)))
    return E_FAIL;
  // Each value in its own frame, then global.
  KOVMathPoint nodePosition = PositionIn(placeOn, routeOccurrence);
  KOVMathVector orientationA = OrientationIn(first, part);
  KOVMathPoint positionB = PositionIn(second, part);
  KOVMathVector alignmentB = AlignmentIn(second, part);
  KOVMathPoint positionA = PositionIn(first, part);
  using Services = KOVL3dGeometryServices;
  if (FAILED(Services::ConvertLocalToGlobal(nodePosition, routeOccurrence, nodePosition)) ||
      FAILED(Services::ConvertLocalToGlobal(orientationA, part, orientationA)) ||
      FAILED(Services::ConvertLocalToGlobal(positionA, part, positionA)) ||
      FAILED(Services::ConvertLocalToGlobal(alignmentB, part, alignmentB)) ||
      FAILED(Services::ConvertLocalToGlobal(positionB, part, positionB)) ||
      FAILED(Services::ConvertLocalToGlobal(routeOrientation, routeOccurrence, routeOrientation)))
    return E_FAIL;
  // A turn is needed just when the part stands upside down, that is when both orientations are
  // parallel and their product is negative. A part that is already right returns S_OK unmoved.
  if (!(Parallel(routeOrientation, orientationA) && routeOrientation * orientationA < 0.0))
    return S_OK;
  // On an elbow this gives the bisector. With the node at (0,0,0), the first port at (5,0,0), the
  // second at (0,5,0) and its alignment (0,1,0), d is 5 and both q and the axis are (5,5,0). A
  // half turn about it exchanges the two ports and reverses the orientation along Z.
  const double d = positionB.DistanceTo(nodePosition);
  const KOVMathPoint q = positionA + d * alignmentB;
  const KOVMathVector axis = q - nodePosition;
  // A straight part centred on the node has no such axis: ports at (-5,0,0) and (5,0,0) with
  // alignment (1,0,0) put q on the node itself. The part is then left as it is.
  if (!(axis.Norm() > 0.0))
    return S_OK;
  KOVMathTransformation position;
  if (FAILED(movable->GetPosition(position, 1)))
    return E_FAIL;
  movable->SetPosition(KOVMathTransformation(nodePosition, axis, KOVPI) * position, 1);
  // The ends have changed places, so the request must name the former second port first.
  request.AssignPartPort(second, first, 1);
  return S_OK;
}

// True for a location of exactly two ports that are both route ends. The indices are 1 and 2 then,
// and 0 in every other case.
unsigned char KOVL3dPosition::IsAExtremityRoutesConnection(const KOVL3dPartPositionData& request,
                                                           int& first, int& second) {
  first = second = 0;
  KOVL3dLocation location;
  const_cast<KOVL3dPartPositionData&>(request).GetPartPositionLocation(location);
  if (location.NumberLocationPorts() != 2)
    return 0;
  Port a, b;
  location.GetLocationPort(1, Into(a));
  location.GetLocationPort(2, Into(b));
  if (!a || !b || a->PortType() != KOVL3dPortTypeExtremityNode ||
      b->PortType() != KOVL3dPortTypeExtremityNode)
    return 0;
  first = 1;
  second = 2;
  return 1;
}

// Unlike the two neighbouring tests, this one leaves first and second as the caller had them when
// the answer is 0.
unsigned char KOVL3dPosition::IsAJunction(const KOVL3dPartPositionData& request, int& first,
                                          int& second) {
  KOVL3dLocation location;
  const_cast<KOVL3dPartPositionData&>(request).GetPartPositionLocation(location);
  const int count = location.NumberLocationPorts();
  if (count < 2)
    return 0;
  Port a, b;
  location.GetLocationPort(1, Into(a));
  location.GetLocationPort(2, Into(b));
  if (!a || !b)
    return 0;
  bool junction = false;
  // With three ports the order counts: a route end, a point on a segment, a route end. With two
  // ports both must be points on segments.
  if (count == 3) {
    Port c;
    location.GetLocationPort(3, Into(c));
    junction = c && a->PortType() == KOVL3dPortTypeExtremityNode &&
               b->PortType() == KOVL3dPortTypeSegmentPoint &&
               c->PortType() == KOVL3dPortTypeExtremityNode;
  } else if (count == 2) {
    junction =
        a->PortType() == KOVL3dPortTypeSegmentPoint && b->PortType() == KOVL3dPortTypeSegmentPoint;
  }
  if (!junction)
    return 0;
  first = 1;
  second = 2;
  return 1;
}

// Both indices must be filled for a yes; an answer of 0 can still leave one of them set.
int KOVL3dPosition::IsABranch(const KOVL3dPartPositionData& request, int& first, int& second) {
  first = second = 0;
  KOVL3dLocation location;
  const_cast<KOVL3dPartPositionData&>(request).GetPartPositionLocation(location);
  location.IsABranchLocation(first, second);
  return first != 0 && second != 0 ? 1 : 0;
}

// Answers 1 for the same two kinds of port that PositionOnLocation centres between two points. A
// support port qualifies by its type alone, while a part port must have the geometry type
// KOVL3gGeomPortTwoPointOffset; an unreadable type counts as no.
int KOVL3dPosition::Is2PointHolePort(KOVL3dPortData* port) {
  if (!port)
    return 0;
  if (port->PortType() == KOVL3dPortTypeSupportPort)
    return 1;
  auto* partPort = dynamic_cast<KOVL3dPortDataTevPort*>(port);
  if (!partPort || port->PortType() != KOVL3dPortTypePartPort)
    return 0;
  KOVL3gGeomPortTypeEnum type = KOVL3gGeomPortNone;
  if (FAILED(partPort->GetGeometryPortType(type)))
    return 0;
  return type == KOVL3gGeomPortTwoPointOffset ? 1 : 0;
}
