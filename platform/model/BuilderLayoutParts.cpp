// The builder's extremity ports, logical lines, branch points and insulation routes.
#include "KOVIL3dPart.h"
#include "control/Faults.h"
#include "control/ObjectControl.h"
#include "layout/GeomRoute.h"
#include "model/Builder.h"
#include "product/Port.h"
#include "product/PortCreation.h"
#include "product/Product.h"
#include "tev/LayoutParts.h"
#include "tev/SelectPorts.h"

namespace KOVStandIn {
namespace {
// Builds a right-handed frame of unit vectors whose first axis is the direction and whose third is
// as close to up as a right angle allows. A direction of zero length becomes x.
KOVMathAxis AxisAt(const KOVMathPoint& origin, KOVMathVector direction, const KOVMathVector& up) {
  if (!direction.Normalize())
    direction = KOVMathVector(1, 0, 0);
  // Removes from up its share along the direction. With direction (1,0,0) and up (1,0,1) this
  // leaves (0,0,1), and the second axis becomes (0,1,0).
  KOVMathVector third = up - (up * direction) * direction;
  // Steps in when up is zero or parallel to the direction. For direction and up both (0,0,1) the
  // rest is zero, the z fallback gives zero again, and y gives (0,1,0). No direction is parallel
  // to both z and y, so one of them works.
  for (const KOVMathVector& fallback : {KOVMathVector(0, 0, 1), KOVMathVector(0, 1, 0)})
    if (!third.Normalize())
      third = fallback - (fallback * direction) * direction;
  // Needed for a fallback taken in the last pass, which the loop has not normalized.
  third.Normalize();
  return KOVMathAxis(origin, direction, third ^ direction, third);
}
}  // namespace

// Gives an empty list for an occurrence without route geometry or points.
KOVListValKOVBaseUnknown_var Builder::AddExtremityPorts(KOVBaseUnknown* routeOccurrence) {
  const KOVStandIn::StandInScope standInScope;
  KOVListValKOVBaseUnknown_var ports;
  Occurrence* occurrence = Occurrence::FromInterface(routeOccurrence);
  GeomRoute* geometry = GeomRoute::FromInterface(GeomRouteOf(routeOccurrence));
  if (!occurrence || !geometry || geometry->Points().empty())
    return ports;
  const std::vector<PointBase*>& points = geometry->Points();
  const int n = static_cast<int>(points.size());
  KOVUnicodeString application;
  occurrence->GetApplicationName(application);
  // Port creation is enabled for the type before AddPort is called, as in AddPort below.
  EnablePartPorts(occurrence->IsA());
  for (int end = 0; end < 2; ++end) {
    KOVMathPoint at, inner;
    points[end == 0 ? 0 : n - 1]->Coordinates(at);
    // Out of the route: away from the neighbouring point; a lone point looks along x.
    KOVMathVector out(1, 0, 0);
    if (n > 1) {
      // For points at x = 0, 100 and 300 the neighbour is the one at 100 for both ends, giving
      // -100 for the first and +200 for the last. AxisAt brings both to unit length.
      points[end == 0 ? 1 : n - 2]->Coordinates(inner);
      out = at - inner;
    }
    const KOVUnicodeString name =
        occurrence->Reference()->GetPartNumber() +
        KOVUnicodeString(end == 0 ? ".ExtremityPort.1" : ".ExtremityPort.2");
    Port* made = occurrence->Reference()->AddPort(name, AxisAt(at, out, KOVMathVector(0, 0, 1)),
                                                  KOVL3gGeomPortPlain, nullptr);
    // A port that could not be made is skipped, so the list can be shorter than two and a position
    // in it does not prove which end it is.
    if (!made)
      continue;
    made->SetApplication(application, KOVUnicodeString("RouteExtremityPort"));
    made->SetKind(2);
    ports.Append(static_cast<KOVIPLMPort*>(made));
  }
  return ports;
}

KOVBaseUnknown_var Builder::AddPort(KOVBaseUnknown* occurrence, const PortSpec& spec, int kind) {
  const KOVStandIn::StandInScope standInScope;
  Occurrence* model = Occurrence::FromInterface(occurrence);
  if (!model)
    return KOVBaseUnknown_var();
  EnablePartPorts(model->IsA());
  // The offset is passed by address only if the spec has one; null tells AddPort that there is
  // none.
  Port* made = model->Reference()->AddPort(
      KOVUnicodeString(spec.name), AxisAt(spec.origin, spec.direction, spec.up),
      static_cast<KOVL3gGeomPortTypeEnum>(spec.geometryType),
      spec.withOffset ? &spec.offset : nullptr, Feature::FromInterface(spec.offsetReference));
  if (!made)
    return KOVBaseUnknown_var();
  made->SetApplication(KOVUnicodeString(spec.application), KOVUnicodeString(spec.typeName));
  made->SetKind(kind);
  return KOVBaseUnknown_var(static_cast<KOVIPLMPort*>(made));
}

void Builder::SetPortPointOffset(const KOVISpecObject_var& portPoint, double offset) {
  const KOVStandIn::StandInScope standInScope;
  // A null feature or one of another kind fails the cast and is left alone.
  if (auto* point = dynamic_cast<KOVStandIn::PortPoint*>(Feature::FromInterface(portPoint)))
    point->SetOffset(offset);
}

KOVBaseUnknown_var Builder::LogicalLine(const std::string& name) {
  const KOVStandIn::StandInScope standInScope;
  KOVBaseUnknown_var line;
  line.Attach(MakeLogicalLine(KOVUnicodeString(name)));
  return line;
}

bool Builder::AddToLogicalLine(KOVBaseUnknown* object, KOVBaseUnknown* line) {
  const KOVStandIn::StandInScope standInScope;
  return JoinGroup(object, line);
}

// The flag goes on the reference, so it applies to the other occurrences of that reference too.
bool Builder::SetRefRuleFlag(KOVBaseUnknown* occurrence, unsigned char flag) {
  const KOVStandIn::StandInScope standInScope;
  KOVIPLMNavOccurrence_var navigation(occurrence);
  KOVBaseUnknown* reference = nullptr;
  if (navigation == NULL_var || FAILED(navigation->GetRelatedReference(reference)) || !reference)
    return false;
  // The namespace is spelled out to reach the free function; the bare name would call this method
  // again without end. The reference is released only after this use.
  const bool set = KOVStandIn::SetRefRuleFlag(reference, flag);
  reference->Release();
  return set;
}

// Unlike the rule flag, this is set on the occurrence itself.
bool Builder::SetWeldCase(KOVBaseUnknown* occurrence, unsigned char weldCase) {
  const KOVStandIn::StandInScope standInScope;
  return KOVStandIn::SetWeldCase(occurrence, weldCase);
}

bool Builder::SelectPorts(KOVBaseUnknown* occurrence, const std::vector<KOVMathPoint>& points,
                          const std::vector<KOVMathLine>& first,
                          const std::vector<KOVMathLine>& second,
                          const std::vector<unsigned char>& markers) {
  const KOVStandIn::StandInScope standInScope;
  Occurrence* model = Occurrence::FromInterface(occurrence);
  // SetSelectPorts gets the markers as a bare pointer without a length, so the count of three must
  // be checked here.
  if (!model || markers.size() != 3)
    return false;
  BindSelectPorts(model->IsA());
  return SetSelectPorts(occurrence, points, first, second, markers.data());
}

bool Builder::AddBranchPoint(KOVBaseUnknown* routeOccurrence, const KOVISpecObject_var& point,
                             KOVBaseUnknown* otherRoute) {
  const KOVStandIn::StandInScope standInScope;
  return KOVStandIn::AddBranchPoint(routeOccurrence, point, otherRoute);
}

KOVBaseUnknown_var Builder::InsulationRoute(const std::string& type, double thickness) {
  const KOVStandIn::StandInScope standInScope;
  KOVBaseUnknown_var insulation;
  insulation.Attach(MakeInsulationRoute(KOVUnicodeString(type), thickness));
  return insulation;
}

// The interface is bound for the occurrence's whole type, while Refuse is applied to this one
// occurrence.
void Builder::MakeInsulation(KOVBaseUnknown* occurrence) {
  const KOVStandIn::StandInScope standInScope;
  Occurrence* model = Occurrence::FromInterface(occurrence);
  if (!model)
    return;
  BindInsulationInterface(model->IsA());
  Refuse(occurrence, IID_KOVIL3dPart);
}

void Builder::MakeInsulatedPart(KOVBaseUnknown* occurrence) {
  const KOVStandIn::StandInScope standInScope;
  if (Occurrence* model = Occurrence::FromInterface(occurrence))
    BindInsulatedPartInterface(model->IsA());
}

// Qualified for the same reason as in SetRefRuleFlag: the method and the free function share name
// and arguments.
bool Builder::AddRelatedObject(KOVBaseUnknown* insulatedPart, KOVBaseUnknown* related) {
  const KOVStandIn::StandInScope standInScope;
  return KOVStandIn::AddRelatedObject(insulatedPart, related);
}

}  // namespace KOVStandIn
