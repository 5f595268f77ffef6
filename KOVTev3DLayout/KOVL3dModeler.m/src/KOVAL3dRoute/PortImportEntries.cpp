// The entries of the port import that put another route's extremity onto the route, and the
// capping of the new directional points' lengths.
#include "KOVAL3dRoute.h"
#include "KOVIL3gRoundSection.h"
#include "KOVIL3gSketchSection.h"
#include "KOVIPLMProducts.h"
#include "KOVL3dGeometryServices.h"
#include "KOVL3dIdioms.h"
#include "KOVL3dMathServices.h"
#include "KOVL3dTolerances.h"
#include "KOVL3gDirPointServices.h"
#include "KOVTevProdServices.h"
#include "KOVTevSpecUpdate.h"

using KOVL3d::GeometryOf;
using KOVL3d::Into;
using KOVL3d::PointAt;

long KOVAL3dRoute::ImportRouteExtremityToRoute(const KOVBaseUnknown_var& extremityPoint,
                                               const KOVIPLMNavOccurrence_var& otherRouteOccurrence,
                                               const KOVBaseUnknown_var& routePart,
                                               const KOVIPLMNavOccurrence_var& routeOccurrence,
                                               const int& nodeIndex, KOVRawCollint& newIndices,
                                               const int& positionMode, const int& visibility,
                                               unsigned char pointFlag) {
  newIndices.RemoveAll();
  if (extremityPoint == NULL_var || otherRouteOccurrence == NULL_var ||
      routeOccurrence == NULL_var || routePart == NULL_var)
    return E_INVALIDARG;
  KOVIL3dRoute_var route = routeOccurrence;
  if (route == NULL_var)
    return E_FAIL;
  int count = 0;
  if (FAILED(route->GetNumberOfPoints(count)))
    return E_FAIL;
  const int mode = count == 0 ? -1 : positionMode;
  if (count != 0 && nodeIndex != -1 && (nodeIndex < 1 || nodeIndex > count))
    return E_INVALIDARG;

  KOVIPLMProducts_var otherProducts = otherRouteOccurrence;
  KOVIPLMProducts_var routeProducts = routeOccurrence;
  const unsigned char one = 1, zero = 0;
  KOVBaseUnknown_var imported;
  const long importRc =
      KOVTevProdServices::Import(extremityPoint, routePart, 2, Into(imported), otherProducts,
                                 routeProducts, one, one, zero, one);
  if (FAILED(importRc) || imported == NULL_var)
    return E_FAIL;
  KOVISpecObject_var point = imported;
  if (point == NULL_var)
    return E_FAIL;

  // At the last node the point goes after it, unless it takes the node's place.
  const int index = nodeIndex == count && mode != 1 ? -1 : nodeIndex;
  long result = S_OK;
  if (mode == 1) {
    if (FAILED(route->ReplacePoint(point, index, routeOccurrence, pointFlag, 0)))
      return E_FAIL;
  } else {
    result = route->AddPoint(point, index, routeOccurrence, 0, nullptr, pointFlag);
    if (FAILED(result))
      return E_FAIL;
  }
  KOVL3dGeometryServices::SetVisibility(point, visibility);
  if (FAILED(route->Update(nullptr)) && count != 0)
    return E_FAIL;
  newIndices.Append(index == -1 && mode != 1 ? count + 1 : index);
  return result;
}

namespace {

// The section size of the geometric route: a round section's diameter; a sketch section's
// larger size, or 1.1 times its first size when only that one can be read; 0 without either.
double SectionSize(const KOVIL3gGeomRoute_var& geometry) {
  double size = 0.0;
  if (geometry == NULL_var)
    return size;
  // The geometric route answers for its section.
  if (KOVIL3gRoundSection_var round = geometry; round != NULL_var) {
    round->GetDiameter(size);
  } else if (KOVIL3gSketchSection_var sketch = geometry; sketch != NULL_var) {
    double first = 0.0;
    double second = 0.0;
    const bool hasFirst = SUCCEEDED(sketch->GetFirstSize(first));
    const bool hasSecond = SUCCEEDED(sketch->GetSecondSize(second));
    if (hasFirst && hasSecond)
      size = first > second ? first : second;
    else if (hasFirst)
      size = 1.1 * first;
  }
  return size;
}

KOVMathPoint PositionOf(const KOVISpecObject_var& point) {
  KOVMathPoint position;
  KOVL3dGeometryServices::GetMathPoint(point, position);
  return position;
}

}  // namespace

long KOVAL3dRoute::AdjustDirPointLength(const KOVRawCollint& newIndices) {
  long result = E_FAIL;
  bool sizeRead = false;
  double size = 0.0;
  KOVMathPoint far;
  KOVISpecObject_var previous;
  for (int k = 1; k <= newIndices.Size(); ++k) {
    const int i = newIndices[k];
    KOVISpecObject_var point = PointAt(this, i);
    KOVISpecObject_var predecessor = k == 1 ? PointAt(this, i - 1) : previous;
    previous = point;
    KOVL3gDirPointServices directional;
    if (point == NULL_var || FAILED(directional.SetEngPointSpec(point)))
      continue;
    KOVISpecObject_var successor;
    result = GetPoint(i + 1, Into(successor));
    KOVISpecObject_var start;
    directional.GetStartPoint(Into(start));
    if (predecessor == NULL_var || successor == NULL_var || start == NULL_var)
      continue;
    const KOVMathPoint P = PositionOf(point);
    const KOVMathPoint A = PositionOf(start);
    int count = 0;
    GetNumberOfPoints(count);
    unsigned char side = 0;
    if (KOVComCmp(start, predecessor)) {
      side = 1;
      if (i + 2 >= 1 && i + 2 <= count)
        KOVL3dGeometryServices::GetStraightPointBeforeBend(this, i, side, far, 0, 1);
      else
        far = PositionOf(successor);
    } else if (KOVComCmp(start, successor)) {
      side = 0;
      if (i - 2 >= 1 && i - 2 <= count)
        KOVL3dGeometryServices::GetStraightPointBeforeBend(this, i, side, far, 0, 1);
      else
        far = PositionOf(predecessor);
    }
    const KOVMathVector u = far - A;
    const KOVMathVector v = P - A;
    if (u.Norm() <= 0.0 || v.Norm() <= 0.0)
      continue;
    unsigned char parallel = 0;
    KOVL3dMathServices::CheckIfVectorsAreParallel(u, v, parallel, KOVL3d::kParallelToleranceRad);
    if (!parallel || u * v <= 0.0 || v.Norm() < u.Norm())
      continue;
    if (!sizeRead) {
      size = SectionSize(GeometryOf(this));
      sizeRead = true;
    }
    double length = 1.1 * size;
    if (length >= u.Norm())
      length = 0.5 * u.Norm();
    directional.SetLength(length);
    KOVTevSpecUpdate::UpdateP(point, 1, KOVUnicodeString());
    result = S_OK;
  }
  return result;
}
