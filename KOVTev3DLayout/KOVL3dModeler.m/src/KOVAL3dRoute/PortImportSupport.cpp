// The support-port import: the two route points the support services give for a support's
// port, with their directional points, put onto the route at a node; then the node's own
// directional point re-linked around what was inserted.
#include <algorithm>
#include <vector>

#include "KOVAL3dRoute.h"
#include "KOVIL3dGeometryFactory.h"
#include "KOVIL3dInsulatedRoute.h"
#include "KOVIL3gGeomDirectionalPoint.h"
#include "KOVIPLMComponent.h"
#include "KOVIPrtContainer.h"
#include "KOVIRPFFactory.h"
#include "KOVIRPFProceduralView.h"
#include "KOVISptSupportServices.h"
#include "KOVL3dCreateGeoServices.h"
#include "KOVL3dGeometryServices.h"
#include "KOVL3dIdioms.h"
#include "KOVL3dPortServices.h"
#include "KOVL3dRouteNodeData.h"
#include "KOVL3gMdlServices.h"
#include "KOVListPtrKOVBaseUnknown.h"
#include "KOVPLMNavHelpers.h"
#include "KOVPLMOccurrenceWrapper.h"
#include "KOVTevSpecUpdate.h"
#include "PLMIOmbVirtualObjectDescriptor.h"

using KOVL3d::Into;
using KOVL3d::PointAt;

namespace {

// Gives the point's coordinates by value, so the copy keeps the place where the point stood even
// after a length is changed or the point is taken off the route.
KOVMathPoint PositionOf(const KOVISpecObject_var& point) {
  KOVMathPoint position;
  KOVL3dGeometryServices::GetMathPoint(point, position);
  return position;
}

// A support point's feature as the services' route point gives it.
KOVISpecObject_var FeatureOf(KOVBaseUnknown* routePoint) {
  // The conversion leaves null when the object is not a support route point; a missing feature
  // also ends as null, so the caller needs one test for both cases.
  KOVISptRoutePoint_var point = routePoint;
  if (point == NULL_var)
    return KOVISpecObject_var();
  KOVBaseUnknown_var feature;
  point->GetFeature(IID_KOVBaseUnknown, Into(feature));
  return KOVISpecObject_var(feature);
}

// The length of a side in millimetres: its parameter's metres, or 1.1 times the size when the
// side has a directional point and no parameter, else 5.
double SideLength(unsigned char directional, KOVIVrqParm* parameter, double size) {
  // A parameter wins whether or not the side has a directional point. With size 20, a directional
  // side without a parameter gives 22; a parameter of 0.03 gives 30; a side with neither gives 5.
  if (directional == 1 && !parameter)
    return 1.1 * size;
  if (parameter)
    return parameter->Value() * 1000.0;
  return 5.0;
}

}  // namespace

// Works in stages: fetch the support's two points, build up to two directional points, clear the
// old node when positionMode is 1, insert the list, then relink. Each E_FAIL return comes before
// the first removal or insertion of route points, but newIndices has been emptied by then.
long KOVAL3dRoute::ImportSupportPortToRoute(
    int supportPortIndex, const KOVIPLMNavOccurrence_var& supportOccurrence,
    const KOVIPLMNavOccurrence_var& routeOccurrence, const KOVBaseUnknown_var&,
    const int& nodeIndex, KOVRawCollint& newIndices, unsigned char& firstDirectional,
    unsigned char& secondDirectional, const int& positionMode, KOVIVrqParm* firstLength,
    KOVIVrqParm* secondLength, const int& reverse, const int& visibility,
    const int& keepStraightMode, unsigned char pointFlag) {
  newIndices.RemoveAll();
  // Working copies: clearing the old node moves the insertion index and changes the mode, and the
  // index computation at the end needs the changed values.
  int N = nodeIndex;
  int M = positionMode;

  KOVISpecObject_var geometricRoute;
  GetGeomRoute(geometricRoute);
  KOVBaseUnknown_var container;
  if (geometricRoute != NULL_var)
    geometricRoute->GetFeatContainer(Into(container));
  KOVIRPFFactory_var factory = container;
  if (factory == NULL_var)
    return E_FAIL;

  // The support's points as the support services make them in the route's part.
  KOVIPLMNavOccurrence_var root;
  // The support port is asked for from the root occurrence, with one descriptor for the support
  // and one for the route, so both descriptors must exist before the services are called.
  KOVPLMNavHelpers::GetRootOccurrence(supportOccurrence, Into(root));
  PLMIOmbVirtualObjectDescriptor_var supportDescriptor, routeDescriptor;
  KOVPLMOccurrenceWrapper(supportOccurrence).GetVODescriptor(Into(supportDescriptor));
  KOVPLMOccurrenceWrapper(routeOccurrence).GetVODescriptor(Into(routeDescriptor));
  if (supportDescriptor == NULL_var || routeDescriptor == NULL_var)
    return E_FAIL;
  KOVListValKOVBaseUnknown_var representations;
  KOVPLMNavHelpers::ListRepChildren(routeOccurrence, representations);
  // Looks for the representation whose part container is the one holding the geometric route, and
  // adds that one alone to the route's descriptor. The search stops at the first match.
  for (int i = 1; i <= representations.Size(); ++i) {
    KOVBaseUnknown_var partContainer;
    KOVL3gMdlServices::GetPartContainer(representations[i], Into(partContainer));
    if (partContainer != NULL_var && KOVComCmp(partContainer, container)) {
      routeDescriptor->AddComponent(KOVIPLMComponent_var(representations[i]));
      break;
    }
  }
  routeDescriptor->SetDescribedObject(geometricRoute);
  KOVISptSupportServices_var services;
  KOVGetSupportServices::GetSupportServices(Into(services));
  if (services == NULL_var)
    return E_FAIL;
  const KOVSptRoutePointOptions options{1, 1, 0, 0.0};
  KOVBaseUnknown_var firstObject, secondObject;
  const long asked = services->GetRoutePointsOfSupportPort(
      supportPortIndex, root, supportDescriptor, routeDescriptor, options, Into(firstObject),
      Into(secondObject));
  // A success code is not enough: both points must have come back, since the line and the list
  // below use the pair.
  if (FAILED(asked) || firstObject == NULL_var || secondObject == NULL_var)
    return E_FAIL;
  const KOVISpecObject_var first = FeatureOf(firstObject);
  const KOVISpecObject_var second = FeatureOf(secondObject);
  if (first == NULL_var || second == NULL_var)
    return E_FAIL;
  if (KOVIRPFProceduralView_var view = second; view != NULL_var)
    view->InsertInProceduralView(nullptr, 1, nullptr);
  KOVL3dGeometryServices::SetVisibility(second, visibility);

  KOVISpecObject_var direction1, direction2;
  // Either directional point needs a direction, and the line from the first support point to the
  // second gives it. With neither side asked for, no line is made.
  if (firstDirectional == 1 || secondDirectional == 1) {
    KOVBaseUnknown_var made;
    factory->CreateLine(first, second, nullptr, Into(made));
    KOVISpecObject_var line = made;
    if (KOVIRPFProceduralView_var view = line; view != NULL_var)
      view->InsertInProceduralView(nullptr, 1, nullptr);
    KOVL3dGeometryServices::SetVisibility(line, 0);
    double size = 5.0;
    // The bend radius is read only when a directional side has no length of its own. If the route
    // gives none, size stays 5.0 and such a side becomes 5.5 long.
    if ((firstDirectional == 1 && !firstLength) || (secondDirectional == 1 && !secondLength))
      if (KOVIL3gGeomRoute_var geometry = geometricRoute; geometry != NULL_var)
        geometry->GetDefaultBendRadius(size);
    double L1 = SideLength(firstDirectional, firstLength, size);
    double L2 = SideLength(secondDirectional, secondLength, size);
    // With both lengths given, 30 and 50 become 50 and 30; formerL2 is needed because L2 may be
    // overwritten first. With one given, its value is copied to the other side and also stays on
    // its own, so it reaches the directional point whichever side the caller passed it for.
    if (reverse == 1) {
      // The given lengths change sides with the points.
      const double formerL2 = L2;
      if (firstLength)
        L2 = L1;
      if (secondLength)
        L1 = formerL2;
    }
    // Mode 2 suppresses both directional points, even when a side flag is set.
    if (keepStraightMode != 2) {
      if (firstDirectional == 1)
        KOVL3dCreateGeoServices::CreateDirectionalPoint(geometricRoute, first, line, L1,
                                                        Into(direction1), 1, visibility);
      if (secondDirectional == 1)
        KOVL3dCreateGeoServices::CreateDirectionalPoint(geometricRoute, second, line, L2,
                                                        Into(direction2), 0, visibility);
    }
  }

  // The order is the order along the route: directional point, first, second, directional point. A
  // directional point that was not made is left out, so the list has two to four entries, and
  // reversing it turns the whole group round.
  KOVListValKOVISpecObject_var list;
  if (direction1 != NULL_var)
    list.Append(direction1);
  list.Append(first);
  list.Append(second);
  if (direction2 != NULL_var)
    list.Append(direction2);
  if (reverse == 1)
    ReverseList(list);

  // The insulations are read while the node still stands at N; the removal below takes its points
  // away and may change N. The list and the references in it are released here after AddPoints.
  KOVListPtrKOVBaseUnknown* insulations = nullptr;
  if (KOVIL3dInsulatedRoute_var insulated = routeOccurrence; insulated != NULL_var)
    insulated->GetInsulationsAtNode(N, insulations);

  // Mode 1 replaces the node. With related points 4 and 5 and directional points 3 and 6, all four
  // go, N becomes 2 and the mode becomes 0, so the new points start at 3.
  if (M == 1) {
    KOVL3dRouteNodeData* raw = nullptr;
    unsigned char found = 0;
    // The support look-up comes first; the general one is asked only when that fails and has left
    // no record.
    const long listed = ListAssociatedNodesForSupport(N, routeOccurrence, raw, found);
    if (FAILED(listed) && !raw)
      ListAssociatedNodes(N, routeOccurrence, raw);
    const KOVSmartPtr<KOVL3dRouteNodeData> node = KOVL3d::Adopt(raw);
    if (node) {
      KOVRawCollint related, directional;
      node->GetRelatedPoints(related);
      node->GetRelatedDirectionalPoints(directional);
      std::vector<int> all;
      for (int i = 1; i <= related.Size(); ++i)
        all.push_back(related[i]);
      for (int i = 1; i <= directional.Size(); ++i)
        all.push_back(directional[i]);
      std::sort(all.begin(), all.end());
      KOVRawCollint removed;
      // Links are broken before RemovePoints, while the indices still lead to the points.
      for (auto it = all.rbegin(); it != all.rend(); ++it)
        if (KOVISpecObject_var point = PointAt(this, *it); point != NULL_var)
          KOVL3dPortServices::BreakLink(point);
      for (int index : all)
        removed.Append(index);
      if (!all.empty())
        N = all.front() - 1;
      if (SUCCEEDED(RemovePoints(removed, routeOccurrence, 0)))
        M = 0;
    } else {
      // Without a record just the point at N is taken out, and the new points go in after the one
      // before it.
      RemovePoint(N, routeOccurrence, 0, 0, nullptr, nullptr, 1);
      if (N != 0) {
        --N;
        M = 0;
      }
    }
  }

  // At N 0 there is no point to place the list against, so mode 0 is passed whatever M holds.
  long result = AddPoints(list, N, N == 0 ? 0 : M, routeOccurrence, 1, insulations, pointFlag);
  if (insulations) {
    for (int i = 1; i <= insulations->Size(); ++i)
      if (KOVBaseUnknown* entry = (*insulations)[i])
        entry->Release();
    insulations->RemoveAll();
    delete insulations;
  }

  // Mode 0 inserts after N: N 2 with four points gives 3 to 6. Mode -1 inserts before N: N 5 with
  // three points gives 5, 6 and 7 and leaves N at 8, where the point formerly at 5 now stands,
  // which is the index the relinking needs.
  for (int k = 1; k <= list.Size(); ++k) {
    if (M == 0) {
      newIndices.Append(N + k);
    } else if (M == -1) {
      newIndices.Append(N > 0 ? N : k);
      if (N > 0)
        ++N;
    }
  }

  // The status is passed by reference; relinking overwrites it only where it updates a feature,
  // otherwise the status of AddPoints is returned.
  RelinkNodeDirectionalPoint(N, routeOccurrence, newIndices, pointFlag, result);
  return result;
}

// Finds the node near N and its directional point, and acts only if the inserted points lie
// between the two. If the inserted end is itself a directional point, the two exchange roles;
// otherwise the old one is replaced by a point at its coordinates.
void KOVAL3dRoute::RelinkNodeDirectionalPoint(int N,
                                              const KOVIPLMNavOccurrence_var& routeOccurrence,
                                              const KOVRawCollint& newIndices,
                                              unsigned char pointFlag, long& result) {
  KOVL3dRouteNodeData* raw = nullptr;
  ListAssociatedNodes(N, routeOccurrence, raw);
  KOVSmartPtr<KOVL3dRouteNodeData> node = KOVL3d::Adopt(raw);
  bool throughDirectional = false;
  if (!node) {
    // N may be the node's directional point instead of the node. Its start point is then looked up
    // among the route's points, N moves to that index, and throughDirectional records that the
    // insertion was reached from the directional side.
    KOVIL3gGeomDirectionalPoint_var atNode = PointAt(this, N);
    KOVISpecObject_var reference;
    if (atNode != NULL_var)
      atNode->GetStartPoint(Into(reference));
    KOVListValKOVISpecObject_var points;
    GetAllPoints(points);
    if (reference != NULL_var && points.Size() > 0) {
      N = 0;
      for (int i = 1; i <= points.Size() && N == 0; ++i)
        if (KOVComCmp(points[i], reference))
          N = i;
      if (N >= 1 && N <= points.Size()) {
        raw = nullptr;
        ListAssociatedNodes(N, routeOccurrence, raw);
        node = KOVL3d::Adopt(raw);
        throughDirectional = true;
      }
    }
  }
  if (!node) {
    raw = nullptr;
    unsigned char found = 0;
    ListAssociatedNodesForSupport(N, routeOccurrence, raw, found);
    node = KOVL3d::Adopt(raw);
  }
  if (!node)
    return;

  KOVRawCollint directional;
  node->GetRelatedDirectionalPoints(directional);
  // With two directional points, the one further away by index is taken, as the insertion pushed
  // it off. For node 5 with directional points 4 and 9, the distances are 1 and 4, so 9 is chosen.
  // Any count other than one or two leaves 0, which the range test rejects.
  int target = 0;
  if (directional.Size() == 1) {
    target = directional[1];
  } else if (directional.Size() == 2) {
    const int a = directional[1] - N, b = directional[2] - N;
    target = (a < 0 ? -a : a) > (b < 0 ? -b : b) ? directional[1] : directional[2];
  }
  int count = 0;
  GetNumberOfPoints(count);
  if (target < 1 || target > count)
    return;
  const KOVISpecObject_var E = PointAt(this, target);
  if (E == NULL_var)
    return;
  // Both positions are taken before AdjustDirPointLength, so the test and the new length below use
  // the places as they stood at this moment.
  const KOVMathPoint Pn = PositionOf(PointAt(this, N));
  const KOVMathPoint Pe = PositionOf(E);
  AdjustDirPointLength(newIndices);
  if (!IsInsertPartInBetween(Pn, Pe, newIndices) || newIndices.Size() == 0)
    return;
  // Picks the inserted point next to the old directional point. With the node at 2, inserted
  // points 3 to 5 and the directional point at 6, this is 5; seen from the other side it is the
  // first inserted point.
  const int p = throughDirectional ? newIndices[1] : newIndices[newIndices.Size()];
  if (p <= 0)
    return;
  const KOVISpecObject_var atP = PointAt(this, p);
  KOVIL3gGeomDirectionalPoint_var newDirectional = atP;
  KOVIL3gGeomDirectionalPoint_var existing = E;
  if (newDirectional != NULL_var) {
    if (existing == NULL_var)
      return;
    // The new directional point is stretched to where the old one stood, and the old one takes the
    // new one's former length, which must therefore be read before SetLength.
    double length = 0.0;
    newDirectional->GetLength(length);
    KOVISpecObject_var start;
    newDirectional->GetStartPoint(Into(start));
    newDirectional->SetLength(PositionOf(start).DistanceTo(Pe));
    existing->SetLength(length);
    // In the example, the old directional point leaves 6 and goes in again at 3, directly after
    // the node at 2, and the inserted points move to 4 to 6.
    RemovePoint(throughDirectional ? p - 1 : p + 1, routeOccurrence, 0, 0, nullptr, nullptr, 1);
    AddPoint(E, throughDirectional ? N - 1 : N + 1, routeOccurrence, 1, nullptr, pointFlag);
    KOVTevSpecUpdate::UpdateP(atP, 1, KOVUnicodeString());
    result = KOVTevSpecUpdate::UpdateP(E, 1, KOVUnicodeString());
    return;
  }
  KOVISpecObject_var geometricRoute;
  GetGeomRoute(geometricRoute);
  KOVBaseUnknown_var container;
  if (geometricRoute != NULL_var)
    geometricRoute->GetFeatContainer(Into(container));
  KOVIL3dGeometryFactory_var geometryFactory = container;
  KOVIPrtContainer_var parts = container;
  if (geometryFactory == NULL_var)
    return;
  KOVISpecObject_var part;
  if (parts != NULL_var)
    parts->GetPart(Into(part));
  KOVISpecObject_var frozen;
  // The route keeps passing through the same place, but through a point made from coordinates. If
  // it cannot be made, the directional point stays on the route.
  geometryFactory->CreatePoint(Pe, Into(frozen), part);
  if (frozen == NULL_var)
    return;
  result = KOVTevSpecUpdate::UpdateSP(frozen, 1, KOVUnicodeString());
  ReplacePoint(frozen, target, routeOccurrence, 1, 0);
}
