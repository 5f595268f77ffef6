// The route adapter's nodes and links: what a node is attached to (ports, offset points,
// supports, directional points), whether an end is connected, and whether an object is
// compatible with the route.
#include "KOVAL3dRoute.h"

#include <algorithm>
#include <new>
#include <unordered_set>
#include <vector>

#include "KOVIDescendants.h"
#include "KOVIL3dInsulationRoute.h"
#include "KOVIL3dPart.h"
#include "KOVIL3gGeomDirectionalPoint.h"
#include "KOVIL3gGeomPortPoint.h"
#include "KOVIL3gGeomRoute.h"
#include "KOVIL3gSketchSection.h"
#include "KOVIMechanicalImportInternal.h"
#include "KOVIMfBRep.h"
#include "KOVIRPFProject.h"
#include "KOVIRPFTranslate.h"
#include "KOVISptSupportDefinition.h"
#include "KOVISptSupportDefinitionOcc.h"
#include "KOVIStructureAnalyse.h"
#include "KOVITevAttribute.h"
#include "KOVITevConnectable.h"
#include "KOVITevGroupable.h"
#include "KOVITevObject.h"
#include "KOVITevRoute.h"
#include "KOVIVrqParm.h"
#include "KOVL3dContext.h"
#include "KOVL3dGeometryServices.h"
#include "KOVL3dGuarded.h"
#include "KOVL3dIdioms.h"
#include "KOVL3dMathServices.h"
#include "KOVL3dPortServices.h"
#include "KOVL3dRouteNodeData.h"
#include "KOVL3dRouteServices.h"
#include "KOVL3dTolerances.h"
#include "KOVL3gMdlServices.h"
#include "KOVListPtrKOVBaseUnknown.h"
#include "KOVListValKOVBaseUnknown_var.h"
#include "KOVTevProdServices.h"

using KOVL3d::Guarded;
using KOVL3d::Into;
using KOVL3d::PointAt;

namespace {
// The point a geometric port point stands on, held; null for any other point.
KOVISpecObject_var UnderlyingPoint(const KOVISpecObject_var& point) {
  KOVIL3gGeomPortPoint_var portPoint = point;
  if (portPoint == NULL_var)
    return KOVISpecObject_var();
  KOVISpecObject_var underlying;
  portPoint->GetUnderlyingPoint(Into(underlying));
  return underlying;
}

// What an import traces back to: the product the copy was made in, the source element and
// the product that holds it. All empty when the feature is no traceable import.
struct ImportSource {
  KOVBaseUnknown_var product;
  KOVBaseUnknown_var element;
  KOVBaseUnknown_var holder;
};

ImportSource SourceOf(KOVBaseUnknown* feature, KOVBaseUnknown* context, bool deep) {
  ImportSource source;
  if (!feature)
    return source;
  if (deep)
    KOVTevProdServices::GetImportFeatureSourceDeep(
        feature, Into(source.product), Into(source.element), Into(source.holder), 1, 1, context);
  else
    KOVTevProdServices::GetImportFeatureSourceShallow(
        feature, Into(source.product), Into(source.element), Into(source.holder), 1, 1, context);
  return source;
}

// Whether the port's offset element is what the neighbour imports: the neighbour's shallow
// source itself, or, for a B-rep reference, the cell its deep source designates.
bool ImportsOffset(const KOVBaseUnknown_var& offset, const ImportSource& shallow,
                   const ImportSource& deep) {
  if (KOVComCmp(offset, shallow.element) == 1)
    return true;
  KOVIMfBRep_var reference = offset;
  return reference != NULL_var && deep.element != NULL_var && reference->Compare(deep.element) == 1;
}

// The port feature that an offset point at an end of the route stands for: the underlying
// point of the port point next to it, when the port it imports has an offset point. Null for
// any other point.
KOVISpecObject_var PortBehindOffsetEnd(KOVIL3dRoute* route, const KOVISpecObject_var& point,
                                       int nodeIndex, int count,
                                       const KOVIPLMNavOccurrence_var& routeOccurrence) {
  unsigned char isOffset = 0;
  const long offsetRead =
      KOVL3dPortServices::IsOffSetPoint(point, isOffset, nullptr, nullptr, routeOccurrence);
  if (FAILED(offsetRead) || isOffset != 1 || (nodeIndex != 1 && nodeIndex != count))
    return KOVISpecObject_var();
  const KOVISpecObject_var neighbour = PointAt(route, nodeIndex == 1 ? 2 : count - 1);
  if (KOVIL3gGeomPortPoint_var(neighbour) == NULL_var)
    return KOVISpecObject_var();
  const KOVISpecObject_var feature = UnderlyingPoint(neighbour);
  if (KOVIL3dPort_var(feature) == NULL_var)
    return KOVISpecObject_var();
  KOVIL3dPort_var sourcePort = SourceOf(feature, routeOccurrence, false).element;
  if (sourcePort == NULL_var || FAILED(sourcePort->TestOffsetPoint()))
    return KOVISpecObject_var();
  return feature;
}

// The points on either side of the node that may import the port's offset element. A port
// an offset point stands for has that offset point on its route side.
void NodeNeighbours(KOVIL3dRoute* route, const KOVISpecObject_var& point, int nodeIndex, int count,
                    bool offsetNode, KOVISpecObject_var& previous, KOVISpecObject_var& next) {
  if (offsetNode) {
    if (nodeIndex == 1)
      next = point;
    else if (nodeIndex == count)
      previous = point;
  } else if (nodeIndex == 1) {
    next = PointAt(route, 2);
  } else if (nodeIndex == count) {
    previous = PointAt(route, count - 1);
  } else {
    next = PointAt(route, nodeIndex + 1);
    previous = PointAt(route, nodeIndex - 1);
  }
}

// The nodes the port's attachment takes in: the node, with the previous or the next one when
// that imports the port's offset element.
KOVRawCollint RelatedNodes(int nodeIndex, const KOVBaseUnknown_var& offset,
                           const ImportSource& previousShallow, const ImportSource& previousDeep,
                           const ImportSource& nextShallow, const ImportSource& nextDeep) {
  KOVRawCollint related;
  if (offset != NULL_var && ImportsOffset(offset, previousShallow, previousDeep)) {
    related.Append(nodeIndex - 1);
    related.Append(nodeIndex);
  } else if (offset != NULL_var && ImportsOffset(offset, nextShallow, nextDeep)) {
    related.Append(nodeIndex);
    related.Append(nodeIndex + 1);
  } else {
    related.Append(nodeIndex);
  }
  return related;
}
}  // namespace

long KOVAL3dRoute::ListAssociatedNodes(const int& nodeIndex,
                                       const KOVIPLMNavOccurrence_var& routeOccurrence,
                                       KOVL3dRouteNodeData*& nodeData) {
  nodeData = nullptr;
  return Guarded([&]() -> long {
    if (nodeIndex == 0)
      return E_FAIL;
    int count = 0;
    GetNumberOfPoints(count);
    if (count < 1)
      return E_FAIL;
    const KOVISpecObject_var point = PointAt(this, nodeIndex);
    KOVISpecObject_var feature = UnderlyingPoint(point);
    KOVIL3dPort_var port = feature;
    // An offset point at an end of the route stands for the port point next to it.
    bool offsetNode = false;
    if (port == NULL_var) {
      const KOVISpecObject_var behind =
          PortBehindOffsetEnd(this, point, nodeIndex, count, routeOccurrence);
      if (behind != NULL_var) {
        feature = behind;
        port = behind;
        offsetNode = true;
      }
    }
    if (port == NULL_var || feature == NULL_var)
      return E_FAIL;
    KOVISpecObject_var previous, next;
    NodeNeighbours(this, point, nodeIndex, count, offsetNode, previous, next);

    const ImportSource source = SourceOf(feature, routeOccurrence, false);
    if (KOVISptSupportDefinitionOcc_var(source.holder) != NULL_var)
      return E_FAIL;  // a support's point: ListAssociatedNodesForSupport answers for it
    const ImportSource nextShallow = SourceOf(next, routeOccurrence, false);
    const ImportSource nextDeep = SourceOf(next, routeOccurrence, true);
    const ImportSource previousShallow = SourceOf(previous, nullptr, false);
    const ImportSource previousDeep = SourceOf(previous, routeOccurrence, true);

    KOVIL3dPort_var sourcePort = source.element;
    KOVIPrdObject_var sourceProduct = source.holder;
    if (sourcePort == NULL_var || sourceProduct == NULL_var)
      return E_FAIL;
    KOVISpecObject_var offsetElement;
    sourcePort->GetOffsetPoint(Into(offsetElement));
    const KOVRawCollint related =
        RelatedNodes(nodeIndex, KOVBaseUnknown_var(offsetElement), previousShallow, previousDeep,
                     nextShallow, nextDeep);

    KOVListValKOVISpecObject_var directionalPoints;
    KOVRawCollint directionalIndices;
    GetAssociatedDirectionalPoints(feature, directionalPoints, directionalIndices);

    nodeData = new (std::nothrow)
        KOVL3dRouteNodeData(KOVBaseUnknown_var(feature), KOVIPrdObject_var(source.product),
                            source.element, sourceProduct, related, directionalIndices);
    return nodeData ? S_OK : E_FAIL;
  });
}

namespace {
// The first offset of a geometric port point; false for another point or an unread offset.
bool PortPointOffset(const KOVISpecObject_var& point, double& offset) {
  KOVIL3gGeomPortPoint_var portPoint = point;
  double value = 0.0, second = 0.0, third = 0.0;
  if (portPoint == NULL_var || FAILED(portPoint->GetOffset(value, second, third)))
    return false;
  offset = value;
  return true;
}

// The point's global position, through the occurrence it belongs to.
long GlobalPosition(KOVBaseUnknown* occurrence, const KOVISpecObject_var& point,
                    KOVMathPoint& position) {
  KOVMathPoint local;
  if (!occurrence || point == NULL_var ||
      FAILED(KOVL3dGeometryServices::GetMathPoint(point, local)))
    return E_FAIL;
  return KOVL3d::Adopt(new KOVL3dContext(occurrence))->GetGlobalPosition(local, position);
}

// What IsCompatible reads of each side: its application and attribute names.
struct CompatibilitySide {
  KOVUnicodeString application;
  KOVITevAttribute_var attributes;
  KOVListValKOVUnicodeString declared;
  KOVListValKOVUnicodeString own;
};

long ReadCompatibilitySide(KOVBaseUnknown* object, CompatibilitySide& side) {
  KOVITevObject_var tev = object;
  if (tev == NULL_var || FAILED(tev->GetApplicationName(side.application)) ||
      side.application.IsNull())
    return E_FAIL;
  const long sub = tev->GetSubObject(side.application, IID_KOVITevAttribute, Into(side.attributes));
  if (FAILED(sub) || side.attributes == NULL_var)
    return E_FAIL;
  return FAILED(side.attributes->ListAttributeNames(side.declared, side.own)) ? E_FAIL : S_OK;
}

// The attribute's value as text; false when the value object cannot be had.
bool AttributeText(const KOVITevAttribute_var& attributes, const KOVUnicodeString& name,
                   KOVUnicodeString& text) {
  KOVIVrqParm_var value;
  const long rc = attributes->GetAttribute(name, Into(value));
  if (FAILED(rc) || value == NULL_var)
    return false;
  text = value->Show();
  return true;
}

// IsCompatible's stages, in the order it runs them. Each gives S_OK when the two sides match,
// S_FALSE when they differ and E_FAIL when it cannot tell.

// Logical line: both on none, or both on the same first one.
long LogicalLinesMatch(KOVIL3dRoute* route, KOVBaseUnknown* object) {
  KOVITevGroupable_var routeGroups = route, objectGroups = object;
  if (routeGroups == NULL_var || objectGroups == NULL_var)
    return E_FAIL;
  KOVListValKOVBaseUnknown_var routeLines, objectLines;
  if (FAILED(routeGroups->ListGroups(routeLines, 0)) ||
      FAILED(objectGroups->ListGroups(objectLines, 0)))
    return E_FAIL;
  if ((routeLines.Size() > 0) != (objectLines.Size() > 0))
    return S_FALSE;
  if (routeLines.Size() > 0) {
    if (routeLines[1] == NULL_var || objectLines[1] == NULL_var)
      return E_FAIL;
    if (!KOVComCmp(routeLines[1], objectLines[1]))
      return S_FALSE;
  }
  return S_OK;
}

// Specification: both without one, or matching ones.
long SpecificationsMatch(KOVIL3dRoute* route, KOVBaseUnknown* object) {
  KOVIL3dPart_var routePart = route, objectPart = object;
  if (routePart == NULL_var || objectPart == NULL_var)
    return E_FAIL;
  KOVUnicodeString routeSpecification, objectSpecification;
  if (FAILED(routePart->GetSpecification(routeSpecification)) ||
      FAILED(objectPart->GetSpecification(objectSpecification)))
    return E_FAIL;
  if (routeSpecification.IsNull() != objectSpecification.IsNull())
    return S_FALSE;
  if (!routeSpecification.IsNull()) {
    const int match = routeSpecification.Compare(objectSpecification);
    if (match != 1 && match != 2)
      return S_FALSE;
  }
  return S_OK;
}

// A duct takes only a duct of the same kind of section.
long SectionKindsMatch(KOVIL3dRoute* route, KOVBaseUnknown* object,
                       const CompatibilitySide& other) {
  if (other.application.Compare(KOVUnicodeString("KOVHVAC")) != 2)
    return S_OK;
  KOVIL3dRoute_var otherRoute = object;
  if (otherRoute == NULL_var)
    return E_FAIL;
  KOVISpecObject_var routeGeometry, otherGeometry;
  route->GetGeomRoute(routeGeometry);
  otherRoute->GetGeomRoute(otherGeometry);
  KOVIL3gSketchSection_var routeSection = routeGeometry, otherSection = otherGeometry;
  unsigned char routeKind = 0, otherKind = 0;
  if (routeSection == NULL_var || otherSection == NULL_var ||
      FAILED(routeSection->GetSectionKind(routeKind)) ||
      FAILED(otherSection->GetSectionKind(otherKind)))
    return E_FAIL;
  return routeKind == otherKind ? S_OK : S_FALSE;
}

// Attribute values, position by position: all declared ones, or the named ones among all.
long AttributeValuesMatch(CompatibilitySide& route, CompatibilitySide& other,
                          const KOVListValKOVUnicodeString* attributeNames) {
  if (attributeNames) {
    route.declared.Append(route.own);
    other.declared.Append(other.own);
  }
  if (route.declared.Size() == 0 || route.own.Size() == 0 ||
      other.declared.Size() != route.declared.Size() || other.own.Size() != route.own.Size())
    return E_FAIL;
  for (int i = 1; i <= route.declared.Size(); ++i) {
    const KOVUnicodeString& name = route.declared[i];
    if (name.IsNull() || other.declared[i].IsNull())
      return E_FAIL;
    if (attributeNames && !attributeNames->Locate(name))
      continue;
    if (!(other.declared[i] == name))
      return E_FAIL;
    KOVUnicodeString routeValue, otherValue;
    if (!AttributeText(route.attributes, name, routeValue) ||
        !AttributeText(other.attributes, name, otherValue))
      return E_FAIL;
    if (!(routeValue == otherValue))
      return S_FALSE;
  }
  return S_OK;
}

// Insulations that differ at the same position, and all beyond the shorter list, appended to
// the lists given. Differences are listed, not answered: S_OK unless one cannot be read.
long ListUnmatchedInsulations(const KOVListPtrKOVBaseUnknown& routeInsulations,
                              const KOVListPtrKOVBaseUnknown& objectInsulations,
                              KOVRawCollint* unmatchedRouteInsulations,
                              KOVRawCollint* unmatchedObjectInsulations) {
  if (routeInsulations.Size() == 0 || objectInsulations.Size() == 0)
    return S_OK;
  // The caller's lists are appended to: positions are taken from where this call began.
  const int routeBase = unmatchedRouteInsulations ? unmatchedRouteInsulations->Size() : 0;
  const int objectBase = unmatchedObjectInsulations ? unmatchedObjectInsulations->Size() : 0;
  for (int k = 1; unmatchedRouteInsulations && k <= routeInsulations.Size(); ++k)
    unmatchedRouteInsulations->Append(k);
  for (int k = 1; unmatchedObjectInsulations && k <= objectInsulations.Size(); ++k)
    unmatchedObjectInsulations->Append(k);
  const int shorter = std::min(routeInsulations.Size(), objectInsulations.Size());
  int matched = 0;
  for (int k = 1; k <= shorter; ++k) {
    KOVIL3dInsulationRoute_var routeInsulation = routeInsulations[k];
    KOVIL3dInsulationRoute_var objectInsulation = objectInsulations[k];
    if (routeInsulation == NULL_var || objectInsulation == NULL_var)
      return E_FAIL;
    KOVUnicodeString routeType, objectType;
    if (FAILED(routeInsulation->GetInsulationType(routeType)) || routeType.IsNull() ||
        FAILED(objectInsulation->GetInsulationType(objectType)) || objectType.IsNull())
      return E_FAIL;
    const int match = routeType.Compare(objectType);
    if (match != 1 && match != 2)
      continue;
    double routeThickness = 0.0, objectThickness = 0.0;
    if (FAILED(routeInsulation->GetThickness(routeThickness)) ||
        FAILED(objectInsulation->GetThickness(objectThickness)))
      return E_FAIL;
    if (!KOVL3dMathServices::IsEqual(routeThickness, objectThickness,
                                     KOVL3d::kThicknessToleranceMm))
      continue;
    if (unmatchedRouteInsulations)
      unmatchedRouteInsulations->RemovePosition(routeBase + k - matched);
    if (unmatchedObjectInsulations)
      unmatchedObjectInsulations->RemovePosition(objectBase + k - matched);
    ++matched;
  }
  return S_OK;
}
}  // namespace

long KOVAL3dRoute::IsConnected(int nodeIndex, KOVBaseUnknown_var& connected, int& connectedIndex,
                               int mode, KOVBaseUnknown* context,
                               unsigned char* throughConnection) {
  if (!context)
    return E_INVALIDARG;
  int count = 0;
  GetNumberOfPoints(count);
  if (nodeIndex != 1 && nodeIndex != count)
    return E_INVALIDARG;
  KOVIPLMNavOccurrence_var occurrence = context;
  if (occurrence == NULL_var)
    return E_INVALIDARG;

  ConnectedEnd found{connected, connectedIndex, throughConnection};
  return Guarded([&](long& result) -> long {
    const KOVISpecObject_var end = PointAt(this, nodeIndex);
    if (end == NULL_var)
      return E_FAIL;
    double endOffset = 0.0;
    result = ConnectedByConstruction(end, occurrence, context, endOffset, found);
    if (mode == 0 && result == E_FAIL)
      result = ConnectedAsBranchPoint(end, context);
    if (result == E_FAIL)
      result = ConnectedThroughConnections(end, endOffset, occurrence, context, found);
    return result;
  });
}

long KOVAL3dRoute::ConnectedByConstruction(const KOVISpecObject_var& end,
                                           KOVIPLMNavOccurrence* occurrence,
                                           KOVBaseUnknown* context, double& endOffset,
                                           ConnectedEnd& found) {
  // Built on another route's end, or on something that is no route (a part's port).
  KOVISpecObject_var candidate;
  if (KOVIL3gGeomPortPoint_var portPoint = end; portPoint != NULL_var) {
    portPoint->GetUnderlyingPoint(Into(candidate));
    PortPointOffset(end, endOffset);
  } else {
    unsigned char isOffset = 0;
    KOVL3dPortServices::IsOffSetPoint(end, isOffset, nullptr, nullptr, context);
    if (isOffset == 1)
      candidate = end;
  }
  if (candidate == NULL_var)
    return E_FAIL;
  KOVBaseUnknown_var product, source, sourceProduct;
  KOVTevProdServices::GetImportFeatureSourceShallow(candidate, Into(product), Into(source),
                                                    Into(sourceProduct), 0, 0, context);
  if (sourceProduct == NULL_var)
    return E_FAIL;
  KOVIL3dRoute_var other = sourceProduct;
  if (other == NULL_var)
    return S_OK;
  int otherCount = 0;
  if (FAILED(other->GetNumberOfPoints(otherCount)) || otherCount < 1)
    return E_FAIL;
  KOVMathPoint endAt;
  const bool haveEnd = SUCCEEDED(GlobalPosition(occurrence, end, endAt));
  const double reach = endOffset + KOVL3d::kConnectedEndToleranceMm;
  for (const int index : {1, otherCount}) {
    KOVMathPoint otherAt;
    if (!haveEnd || FAILED(GlobalPosition(sourceProduct, PointAt(other, index), otherAt)) ||
        !(endAt.DistanceTo(otherAt) < reach))
      continue;
    found.Write(sourceProduct, index, 0);
    return S_OK;
  }
  return E_FAIL;
}

long KOVAL3dRoute::ConnectedAsBranchPoint(const KOVISpecObject_var& end, KOVBaseUnknown* context) {
  KOVITevRoute_var tevRoute = context;
  KOVListValKOVBaseUnknown_var branchPoints, branchRoutes;
  if (tevRoute == NULL_var || FAILED(tevRoute->ListBranchPoints(branchPoints, branchRoutes)))
    return E_FAIL;
  long result = E_FAIL;
  for (const KOVBaseUnknown_var& branchPoint : branchPoints)
    if (KOVComCmp(branchPoint, end))
      result = S_OK;
  return result;
}

long KOVAL3dRoute::ConnectedThroughConnections(const KOVISpecObject_var& end, double endOffset,
                                               KOVIPLMNavOccurrence* occurrence,
                                               KOVBaseUnknown* context, ConnectedEnd& found) {
  KOVITevConnectable_var connectable = context;
  KOVListPtrKOVBaseUnknown ownPorts, objects, ports;
  if (connectable == NULL_var || FAILED(connectable->ListConnections(ownPorts, objects, ports, 1)))
    return E_FAIL;
  if (ownPorts.Size() == 0 || ownPorts.Size() != objects.Size() || ownPorts.Size() != ports.Size())
    return E_FAIL;
  KOVMathPoint endAt;
  if (FAILED(GlobalPosition(occurrence, end, endAt)))
    return E_FAIL;
  // The route's extremity port at the end, looked up once and only when needed.
  bool portLooked = false;
  KOVBaseUnknown_var extremityPort;
  for (int i = 1; i <= ownPorts.Size(); ++i) {
    bool atEnd = KOVComCmp(ownPorts[i], end) == 1;
    if (!atEnd && !portLooked) {
      portLooked = true;
      KOVILinkableObject_var geometry;
      KOVL3dRouteServices::GetExtremityPortFromRouteExtremityNode(
          KOVBaseUnknown_var(GetImpl(0)), end, Into(extremityPort), Into(geometry), context);
      if (geometry == NULL_var)
        extremityPort = NULL_var;
    }
    atEnd = atEnd || KOVComCmp(ownPorts[i], extremityPort) == 1;
    if (!atEnd)
      continue;
    KOVIL3dRoute_var other = objects[i];
    int otherCount = 0;
    if (other == NULL_var || FAILED(other->GetNumberOfPoints(otherCount)) || otherCount < 2)
      continue;
    KOVISpecObject_var otherPort = ports[i];
    if (otherPort == NULL_var)
      continue;
    // Each connection is measured with its own port point's offset: an offset read on a
    // connection that was skipped says nothing of the next one.
    double offset = endOffset;
    PortPointOffset(otherPort, offset);
    int index = 0;
    if (KOVComCmp(otherPort, PointAt(other, 1)))
      index = 1;
    else if (KOVComCmp(otherPort, PointAt(other, otherCount)))
      index = otherCount;
    KOVMathPoint otherAt;
    if (index == 0 || FAILED(GlobalPosition(objects[i], otherPort, otherAt)) ||
        !(endAt.DistanceTo(otherAt) < offset + KOVL3d::kConnectedEndToleranceMm))
      continue;
    found.Write(objects[i], index, 1);
    return S_OK;
  }
  return E_FAIL;
}

long KOVAL3dRoute::IsCompatible(KOVBaseUnknown* object, unsigned char& compatible,
                                KOVListValKOVUnicodeString* attributeNames,
                                KOVListPtrKOVBaseUnknown* routeInsulations,
                                KOVListPtrKOVBaseUnknown* objectInsulations,
                                KOVRawCollint* unmatchedRouteInsulations,
                                KOVRawCollint* unmatchedObjectInsulations) {
  compatible = 0;
  if (!object)
    return E_INVALIDARG;
  KOVIL3dRoute* const self = this;
  long match = LogicalLinesMatch(self, object);
  if (match == S_OK)
    match = SpecificationsMatch(self, object);
  CompatibilitySide route, other;
  if (match == S_OK &&
      (FAILED(ReadCompatibilitySide(self, route)) || FAILED(ReadCompatibilitySide(object, other))))
    match = E_FAIL;
  if (match == S_OK)
    match = SectionKindsMatch(self, object, other);
  if (match == S_OK)
    match = AttributeValuesMatch(route, other, attributeNames);
  if (match == S_OK && routeInsulations && objectInsulations)
    match = ListUnmatchedInsulations(*routeInsulations, *objectInsulations,
                                     unmatchedRouteInsulations, unmatchedObjectInsulations);
  // A stage that finds a difference answers "not compatible", and that is no failure.
  if (match != S_OK)
    return match == S_FALSE ? S_OK : match;
  compatible = 1;
  return S_OK;
}

namespace {
// The support element's place (from 1) among the definition's elements, matched on the
// element's implementation; else the number of the first item that offers the element alone.
// 0 when neither holds it.
int SupportElementPosition(KOVISptSupportDefinition* definition, const KOVBaseUnknown_var& element,
                           int& listSize) {
  KOVListValKOVBaseUnknown_var elements;
  definition->GetElements(elements);
  listSize = elements.Size();
  KOVBaseUnknown* wanted = element->GetImpl();
  for (int i = 1; i <= elements.Size(); ++i)
    if (elements[i] != NULL_var && elements[i]->GetImpl() == wanted)
      return i;
  int items = 0;
  definition->GetItemCount(items);
  for (int item = 1; item <= items; ++item) {
    KOVListValKOVBaseUnknown_var offered;
    definition->GetItemElements(item, offered, 1);
    if (offered.Size() == 1 && offered[1] != NULL_var && offered[1]->GetImpl() == wanted)
      return item;
  }
  return 0;
}
}  // namespace

long KOVAL3dRoute::GetSupportFromRouteNode(const KOVIL3dRoute_var& route, const int& nodeIndex,
                                           KOVIPrdObject_var& support, unsigned char& indirect,
                                           int& supportElementPosition, KOVISpecObject* point,
                                           KOVBaseUnknown_var context) {
  support = NULL_var;
  indirect = 0;
  if (route == NULL_var || (!point && nodeIndex < 1))
    return E_INVALIDARG;
  int count = 0;
  if (FAILED(route->GetNumberOfPoints(count)) || count <= 1)
    return S_OK;

  KOVISpecObject_var feature;
  if (point) {
    feature = point;
    if (feature == NULL_var)
      return E_FAIL;
  } else {
    if (nodeIndex > count)
      return E_INVALIDARG;
    feature = PointAt(route, nodeIndex);
    if (feature == NULL_var)
      return E_FAIL;
  }

  KOVBaseUnknown_var imported;
  if (KOVIMechanicalImportInternal_var(feature) != NULL_var) {
    imported = feature;
  } else {
    KOVISpecObject_var frame;
    KOVL3gMdlServices::GetNodeAxisSystem(feature, Into(frame));
    if (KOVIMechanicalImportInternal_var(frame) != NULL_var)
      imported = frame;
  }

  if (imported != NULL_var) {
    const ImportSource source = SourceOf(imported, context, false);
    KOVISptSupportDefinitionOcc_var placed = source.holder;
    if (placed == NULL_var || source.element == NULL_var)
      return S_OK;
    KOVISptSupportDefinition_var definition;
    placed->GetDefinition(Into<KOVBaseUnknown>(definition));
    if (definition == NULL_var)
      return S_OK;
    int listSize = 0;
    const int position = SupportElementPosition(definition, source.element, listSize);
    if (position >= 1 && position <= listSize) {
      support = source.holder;
      supportElementPosition = position;
      return S_OK;
    }
    return listSize > 0 && position == 0 ? E_FAIL : S_OK;
  }

  // A point built on a support's point: one step of projection or translation is followed.
  KOVISpecObject_var base;
  if (KOVIRPFProject_var projection = feature)
    projection->GetInputElement(Into(base));
  else if (KOVIRPFTranslate_var translation = feature)
    translation->GetElement(Into(base));
  if (base == NULL_var)
    return S_OK;
  KOVIPrdObject_var found;
  unsigned char foundIndirect = 0;
  GetSupportFromRouteNode(route, 0, found, foundIndirect, supportElementPosition, base, context);
  if (found == NULL_var)
    return S_OK;
  if (foundIndirect == 1)
    return E_FAIL;
  indirect = 1;
  support = found;
  return S_OK;
}

namespace {
// The element a projection projects or a translation moves; null for any other feature.
KOVISpecObject_var StepBase(KOVBaseUnknown* feature) {
  KOVISpecObject_var base;
  if (KOVIRPFProject_var projection = feature)
    projection->GetInputElement(Into(base));
  else if (KOVIRPFTranslate_var translation = feature)
    translation->GetElement(Into(base));
  return base;
}

KOVISpecObject_var NodeFrame(KOVBaseUnknown* feature) {
  KOVISpecObject_var frame;
  if (KOVISpecObject_var point = feature)
    KOVL3gMdlServices::GetNodeAxisSystem(point, Into(frame));
  return frame;
}

// The elements a support's point can be imported from: the definition's elements and the
// elements of its single-element items. False when the definition cannot be read.
bool SupportElements(const KOVIPrdObject_var& support, std::vector<KOVBaseUnknown_var>& elements) {
  KOVISptSupportDefinitionOcc_var placed = support;
  if (placed == NULL_var)
    return false;
  KOVISptSupportDefinition_var definition;
  placed->GetDefinition(Into<KOVBaseUnknown>(definition));
  if (definition == NULL_var)
    return false;
  KOVListValKOVBaseUnknown_var listed;
  if (FAILED(definition->GetElements(listed)))
    return false;
  int items = 0;
  if (FAILED(definition->GetItemCount(items)))
    return false;
  for (int item = 1; item <= items; ++item) {
    KOVListValKOVBaseUnknown_var offered;
    if (FAILED(definition->GetItemElements(item, offered, 1)))
      return false;
    if (offered.Size() == 1)
      listed.Append(offered[1]);
  }
  std::unordered_set<KOVBaseUnknown*> seen;
  for (const KOVBaseUnknown_var& element : listed)
    if (element != NULL_var && seen.insert(KOVL3d::Identity(element)).second)
      elements.push_back(element);
  return true;
}

// The directional points that may start from one of the support's points, found from the
// support's side: the copies its elements gave when imported (the platform's index of imports
// by source), the features standing on such a copy as their node frame, the projections and
// translations of those, and the directional points starting from any of them, reached
// through back-links (a directional point starts from a feature of its own part: links across
// parts go through imports). These are the only points the support lookup can trace to the
// support; each still has to be judged by it. False when a read fails or raises.
bool SupportDirectionalCandidates(const KOVIPrdObject_var& support,
                                  std::vector<KOVISpecObject_var>& candidates) {
  return Guarded(false, [&]() -> bool {
    std::vector<KOVBaseUnknown_var> elements;
    if (!SupportElements(support, elements))
      return false;
    std::vector<KOVISpecObject_var> starts;  // the copies, then what stands on them
    std::unordered_set<KOVBaseUnknown*> seen;
    const auto add = [&](const KOVBaseUnknown_var& feature) {
      KOVISpecObject_var spec = feature;
      if (spec != NULL_var && seen.insert(KOVL3d::Identity(spec)).second)
        starts.push_back(spec);
    };
    for (const KOVBaseUnknown_var& element : elements) {
      KOVListValKOVBaseUnknown_var copies;
      if (FAILED(KOVTevProdServices::ListImportsOfFeature(element, support, copies)))
        return false;
      for (const KOVBaseUnknown_var& copy : copies)
        add(copy);
    }
    const auto pointingAt = [](const KOVISpecObject_var& feature,
                               KOVListValKOVBaseUnknown_var& pointing) {
      KOVIStructureAnalyse_var structure = feature;
      return structure != NULL_var && SUCCEEDED(structure->GetPointingFeatures(pointing, nullptr));
    };
    // A feature takes a copy as its node frame through a link to it or as its child.
    const std::size_t copyCount = starts.size();
    for (std::size_t k = 0; k < copyCount; ++k) {
      const KOVISpecObject_var copy = starts[k];
      KOVListValKOVBaseUnknown_var near;
      if (!pointingAt(copy, near))
        return false;
      if (KOVIDescendants_var tree = copy)
        if (FAILED(tree->GetDirectChildren(nullptr, near)))
          return false;
      for (const KOVBaseUnknown_var& feature : near)
        if (KOVComCmp(NodeFrame(feature), copy) == 1)
          add(feature);
    }
    // One step of projection or translation from any of them.
    const std::size_t baseCount = starts.size();
    std::unordered_set<KOVBaseUnknown*> listed;
    for (std::size_t k = 0; k < starts.size(); ++k) {
      const KOVISpecObject_var start = starts[k];
      KOVListValKOVBaseUnknown_var pointing;
      if (!pointingAt(start, pointing))
        return false;
      for (const KOVBaseUnknown_var& feature : pointing) {
        KOVISpecObject_var point = feature;
        if (KOVIL3gGeomDirectionalPoint_var(point) != NULL_var) {
          if (listed.insert(KOVL3d::Identity(point)).second)
            candidates.push_back(point);
        } else if (k < baseCount && KOVComCmp(StepBase(feature), start) == 1) {
          add(feature);
        }
      }
    }
    return true;
  });
}

// The route indices of the candidates, sorted, each once; false when an index read fails
// (or raises).
bool PlacesOf(KOVIL3gGeomRoute* geometry, const std::vector<KOVISpecObject_var>& candidates,
              std::vector<int>& places) {
  return Guarded(false, [&]() -> bool {
    for (const KOVISpecObject_var& candidate : candidates) {
      KOVRawCollint at;
      if (FAILED(geometry->GetIndicesOfPoint(candidate, at)))
        return false;
      for (int k = 1; k <= at.Size(); ++k)
        places.push_back(at[k]);
    }
    std::sort(places.begin(), places.end());
    places.erase(std::unique(places.begin(), places.end()), places.end());
    return true;
  });
}
}  // namespace

long KOVAL3dRoute::ListAssociatedNodesForSupport(const int& nodeIndex,
                                                 const KOVIPLMNavOccurrence_var& routeOccurrence,
                                                 KOVL3dRouteNodeData*& nodeData,
                                                 unsigned char& found) {
  nodeData = nullptr;
  found = 0;
  if (routeOccurrence == NULL_var)
    return E_INVALIDARG;
  int count = 0;
  GetNumberOfPoints(count);
  if (count < 1)
    return E_FAIL;
  if (nodeIndex < 1 || nodeIndex > count)
    return E_INVALIDARG;

  const long rc = Guarded([&]() -> long {
    const KOVIL3dRoute_var self(static_cast<KOVIL3dRoute*>(this));
    const KOVBaseUnknown_var context(routeOccurrence.get());
    KOVIPrdObject_var support;
    unsigned char indirect = 0;
    int position = 0;
    if (FAILED(GetSupportFromRouteNode(self, nodeIndex, support, indirect, position, nullptr,
                                       context)) ||
        support == NULL_var)
      return E_FAIL;
    found = 1;

    // The support's other point, if it holds one next to this node.
    KOVRawCollint related;
    related.Append(nodeIndex);
    KOVIPrdObject_var neighbour;
    GetSupportFromRouteNode(self, nodeIndex - 1, neighbour, indirect, position, nullptr, context);
    if (KOVComCmp(neighbour, support) == 1) {
      related.Append(nodeIndex - 1);
    } else {
      GetSupportFromRouteNode(self, nodeIndex + 1, neighbour, indirect, position, nullptr, context);
      if (KOVComCmp(neighbour, support) == 1)
        related.Append(nodeIndex + 1);
    }

    // The support's directional points. On a rigid route the candidates come from the
    // support's side and are placed by the geometric route's point index; on a flexible route
    // (whose control points are only had in order), or when a read on that way fails, every
    // route point is looked at. IsDirPtFromSupport judges each index either way, so both give
    // the same indices, in route order.
    const auto fromSupport = [&](int i) {
      unsigned char from = 0, fromIndirect = 0;
      KOVIVrqParm_var length;
      IsDirPtFromSupport(self, i, from, length, support, fromIndirect, context);
      return from != 0;
    };
    KOVRawCollint directional;
    const KOVIL3gGeomRoute_var geometry = Geometry();
    KOVISpecObject_var flexibleCurve;
    std::vector<KOVISpecObject_var> candidates;
    std::vector<int> places;
    if (geometry != NULL_var && !IsFlexibleRoute(flexibleCurve) &&
        SupportDirectionalCandidates(support, candidates) &&
        PlacesOf(geometry, candidates, places)) {
      for (const int i : places)
        if (i >= 1 && i <= count && fromSupport(i))
          directional.Append(i);
    } else {
      KOVListValKOVISpecObject_var points;
      GetAllPoints(points);
      for (int i = 1; i <= points.Size(); ++i)
        if (KOVIL3gGeomDirectionalPoint_var(points[i]) != NULL_var && fromSupport(i))
          directional.Append(i);
    }
    // With both of the support's points on the route, only the directional points right
    // beside them count.
    if (related.Size() == 2 && related.Size() < directional.Size()) {
      KOVRawCollint narrowed;
      for (int k = 1; k <= related.Size(); ++k) {
        const int r = related[k];
        if (r < 1)
          return E_FAIL;
        if (directional.Locate(r - 1) > 0)
          narrowed.Append(r - 1);
        if (directional.Locate(r + 1) > 0)
          narrowed.Append(r + 1);
      }
      directional = narrowed;
    }

    KOVIPrdObject_var supportProduct = support;
    KOVIPrdObject_var routeProduct = routeOccurrence;
    KOVIPrdObject_var instance;
    if (supportProduct != NULL_var && routeProduct != NULL_var) {
      KOVIPrdObject_var contextProduct;
      routeProduct->GetReferenceProduct(Into<KOVBaseUnknown>(contextProduct));
      KOVTevProdServices::GetInstanceInContext(supportProduct, contextProduct,
                                               Into<KOVBaseUnknown>(instance));
    }
    nodeData = new (std::nothrow) KOVL3dRouteNodeData(
        KOVBaseUnknown_var(), routeProduct, KOVBaseUnknown_var(), instance, related, directional);
    return nodeData ? S_OK : E_FAIL;
  });
  if (FAILED(rc))
    found = 0;
  return rc;
}

long KOVAL3dRoute::ListAssociatedNodesFromOffestPoint(
    const int& nodeIndex, const KOVIPLMNavOccurrence_var& routeOccurrence,
    KOVL3dRouteNodeData*& nodeData) {
  nodeData = nullptr;
  if (routeOccurrence == NULL_var || nodeIndex < 1)
    return E_INVALIDARG;
  int count = 0;
  GetNumberOfPoints(count);
  if (count < 2)
    return E_FAIL;
  if (nodeIndex > count)
    return E_INVALIDARG;
  // The port node on either side whose attachment takes in this offset point.
  for (const int side : {nodeIndex - 1, nodeIndex + 1}) {
    if (side < 1 || side > count)
      continue;
    KOVL3dRouteNodeData* record = nullptr;
    if (SUCCEEDED(ListAssociatedNodes(side, routeOccurrence, record)) && record) {
      KOVRawCollint related;
      record->GetRelatedPoints(related);
      if (related.Locate(nodeIndex) > 0) {
        nodeData = record;
        return S_OK;
      }
    }
    if (record)
      record->Release();
  }
  return S_OK;
}

long KOVAL3dRoute::IsDirPtFromSupport(const KOVIL3dRoute_var& route, const int& index,
                                      unsigned char& fromSupport, KOVIVrqParm_var& lengthParameter,
                                      KOVIPrdObject_var& support, unsigned char& indirect,
                                      KOVBaseUnknown_var context) {
  fromSupport = 0;
  lengthParameter = NULL_var;
  indirect = 0;
  if (route == NULL_var || index < 1)
    return E_INVALIDARG;
  int count = 0;
  if (FAILED(route->GetNumberOfPoints(count)) || count < index)
    return E_INVALIDARG;
  KOVIL3gGeomDirectionalPoint_var directional = PointAt(route, index);
  if (directional == NULL_var)
    return S_OK;
  KOVISpecObject_var start;
  const long startRead = directional->GetStartPoint(Into(start));
  if (FAILED(startRead) || start == NULL_var)
    return S_OK;
  KOVIPrdObject_var found;
  unsigned char foundIndirect = 0;
  int position = 0;
  GetSupportFromRouteNode(route, 0, found, foundIndirect, position, start, context);
  if (found == NULL_var || (support != NULL_var && KOVComCmp(support, found) != 1))
    return S_OK;
  fromSupport = 1;
  indirect = foundIndirect;
  return directional->GetLengthParameter(Into<KOVISpecObject>(lengthParameter));
}

long KOVAL3dRoute::GetAssociatedDirectionalPointsForSupport(KOVAL3dRoute* route,
                                                            KOVIPrdObject_var& support,
                                                            KOVListValKOVISpecObject_var& points,
                                                            KOVRawCollint& indices,
                                                            KOVBaseUnknown_var context) {
  points.RemoveAll();
  indices.RemoveAll();
  if (support == NULL_var || !route)
    return E_FAIL;
  const KOVIL3dRoute_var routeItf(static_cast<KOVIL3dRoute*>(route));
  KOVListValKOVISpecObject_var all;
  route->GetAllPoints(all);
  for (int i = 1; i <= all.Size(); ++i) {
    if (KOVIL3gGeomDirectionalPoint_var(all[i]) == NULL_var)
      continue;
    unsigned char fromSupport = 0, indirect = 0;
    KOVIVrqParm_var length;
    IsDirPtFromSupport(routeItf, i, fromSupport, length, support, indirect, context);
    if (fromSupport) {
      points.Append(all[i]);
      indices.Append(i);
    }
  }
  return indices.Size() > 0 ? S_OK : E_FAIL;
}

namespace {
// The feature a directional point's direction rests on: the carrier of its B-rep reference; a
// direction element that is a feature rather than a reference stands for itself.
KOVBaseUnknown* DirectionCarrier(KOVIL3gGeomDirectionalPoint* directional,
                                 KOVISpecObject_var& held) {
  KOVISpecObject_var element;
  directional->GetDirectionElement(Into(element));
  held = NULL_var;
  if (element == NULL_var)
    return nullptr;
  if (KOVIMfBRep_var reference = element) {
    reference->GetFeature(Into(held));
  } else {
    held = element;
  }
  return held.get();
}

bool RestsOn(KOVBaseUnknown* candidate, KOVBaseUnknown* feature) {
  KOVIL3gGeomDirectionalPoint_var directional = candidate;
  if (directional == NULL_var)
    return false;
  KOVISpecObject_var carrier;
  return KOVComCmp(DirectionCarrier(directional, carrier), feature) == 1;
}
}  // namespace

long KOVAL3dRoute::GetAssociatedDirectionalPoints(const KOVISpecObject_var& feature,
                                                  KOVListValKOVISpecObject_var& points,
                                                  KOVRawCollint& indices) {
  if (feature == NULL_var)
    return E_FAIL;
  const int before = indices.Size();
  // The directional points that rest on the feature link to it: its back-links name them
  // without a walk of the route. Without them, every route point is looked at.
  KOVListValKOVBaseUnknown_var pointing;
  KOVIStructureAnalyse_var structure = feature;
  const bool linked =
      structure != NULL_var && SUCCEEDED(structure->GetPointingFeatures(pointing, nullptr));
  std::vector<KOVISpecObject_var> candidates;
  if (linked)
    for (const KOVBaseUnknown_var& object : pointing)
      if (RestsOn(object, feature))
        candidates.emplace_back(object.get());
  if (linked && candidates.empty())
    return E_FAIL;

  // A rigid route places its points itself: each candidate is found by the geometric route's
  // point index. A flexible curve's control points are only had in order.
  KOVIL3gGeomRoute_var geometry = Geometry();
  KOVISpecObject_var flexibleCurve;
  if (linked && geometry != NULL_var && !IsFlexibleRoute(flexibleCurve)) {
    std::vector<std::pair<int, KOVISpecObject_var>> placed;
    for (const KOVISpecObject_var& candidate : candidates) {
      KOVRawCollint at;
      geometry->GetIndicesOfPoint(candidate, at);
      for (int k = 1; k <= at.Size(); ++k)
        placed.emplace_back(at[k], candidate);
    }
    std::sort(placed.begin(), placed.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [index, point] : placed) {
      points.Append(point);
      indices.Append(index);
    }
  } else {
    KOVListValKOVISpecObject_var all;
    GetAllPoints(all);
    for (int i = 1; i <= all.Size(); ++i) {
      const bool match =
          linked ? std::any_of(candidates.begin(), candidates.end(),
                               [&](const KOVISpecObject_var& c) { return KOVComCmp(c, all[i]); })
                 : RestsOn(all[i], feature);
      if (match) {
        points.Append(all[i]);
        indices.Append(i);
      }
    }
  }
  return indices.Size() > before ? S_OK : E_FAIL;
}

long KOVAL3dRoute::GetDirectionalPointsAssociatedWithExtRef(KOVISpecObject_var point,
                                                            KOVListValKOVISpecObject_var& points,
                                                            KOVRawCollint& indices) {
  GetAssociatedDirectionalPoints(point, points, indices);
  return S_OK;
}
