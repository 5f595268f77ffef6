// The pipe rewriting of the update-part services after a move: the points of each pipe on the
// moved side follow the move, corners are made in the inline-part mode, listed pipes are
// collapsed, and the branches resting on the visited points keep their place; with the two
// queries that read the same point structure (the pipe's direction at an object, the first
// coordinate point from one end).
#include <memory>

#include "KOVIFluMovable.h"
#include "KOVIL3gGeomComputedPoint.h"
#include "KOVIL3gGeomPortPoint.h"
#include "KOVIPLMNavOccurrence.h"
#include "KOVIPrdObject.h"
#include "KOVIRPFPointCoord.h"
#include "KOVIVrqParm.h"
#include "KOVL3dAdjustRouteData.h"
#include "KOVL3dGeometryServices.h"
#include "KOVL3dGuarded.h"
#include "KOVL3dIdioms.h"
#include "KOVL3dUpdatePartServices.h"
#include "KOVMathTransformation.h"
#include "KOVTevProdServices.h"
#include "KOVTevSpecUpdate.h"

using KOVL3d::Adopt;
using KOVL3d::Guarded;
using KOVL3d::Into;
using KOVL3d::Query;

namespace {

// The modes of the rewriting: the inline-part move makes corners; it and the translation
// without adjustability test make computed points real before they move.
constexpr int kCornerMode = 2;
constexpr int kRealPointsMode = 3;

bool IsComputed(KOVBaseUnknown* point) {
  return Query<KOVIL3gGeomComputedPoint>(point) != NULL_var;
}

// A point by coordinates that the rewriting writes: a computed point is the modeler's own and
// is not one, even where its feature gives coordinates.
bool IsCoordinatePoint(KOVBaseUnknown* point) {
  return Query<KOVIRPFPointCoord>(point) != NULL_var && !IsComputed(point);
}

// The record's fields, the defaults when it is no adjust record.
struct RecordFields {
  KOVBaseUnknown_var route;
  int side = 1;
  int nodeIndex = 0;
  std::unique_ptr<KOVMathPoint> point;
};

RecordFields ReadRecord(KOVBaseUnknown* entry) {
  RecordFields fields;
  const auto* record = entry ? dynamic_cast<const KOVL3dAdjustRouteData*>(entry) : nullptr;
  if (!record)
    return fields;
  KOVMathVector unused;
  KOVMathPoint* point = nullptr;
  record->GetRouteData(fields.route, fields.side, fields.nodeIndex, unused, &point);
  fields.point.reset(point);
  return fields;
}

// The position of the value in the list (from 1), 0 when it is not there.
int PositionIn(const KOVRawCollint& list, int value) {
  return list.Size() > 0 ? list.Locate(value) : 0;
}

// The source product of a port point's underlying point, held; null when it has none.
KOVBaseUnknown_var UnderlyingSourceProduct(const KOVIL3gGeomPortPoint_var& portPoint,
                                           KOVBaseUnknown* context, long& rc) {
  KOVISpecObject_var underlying;
  rc = portPoint->GetUnderlyingPoint(Into(underlying));
  if (FAILED(rc) || underlying == NULL_var)
    return KOVBaseUnknown_var();
  KOVBaseUnknown *product = nullptr, *source = nullptr, *sourceProduct = nullptr;
  rc = KOVTevProdServices::GetImportFeatureSourceShallow(underlying, product, source, sourceProduct,
                                                         0, 0, context);
  const KOVBaseUnknown_var heldProduct = Adopt(product), heldSource = Adopt(source);
  return Adopt(sourceProduct);
}

}  // namespace

long KOVL3dUpdatePartServices::AdjustPipes(const KOVListPtrKOVBaseUnknown* records,
                                           const KOVMathVector& move, KOVRawCollint collapse,
                                           const KOVBaseUnknown_var& context, const int& mode) {
  if (!records || records->Size() < 1)
    return E_INVALIDARG;
  KOVListValKOVISpecObject_var modified;

  return Guarded([&](long& result) -> long {
    // The context's frame, in which a record's own point is given.
    KOVMathTransformation toGlobal;
    if (const KOVIFluMovable_var movable = Query<KOVIFluMovable>(context); movable != NULL_var)
      if (FAILED(movable->GetPosition(toGlobal, 1)))
        toGlobal = KOVMathTransformation();

    // Moves the point at j of a run. False when a computed point made real cannot be read
    // back, which ends the whole rewriting; failed is set when the moved place cannot be had
    // in the route's frame (the point is left where it is, and no corner is made there).
    const auto movePoint = [&](KOVIL3dRoute_var& route, KOVIPLMNavOccurrence* occurrence, int j,
                               int side, int& nodeIndex, bool& failed) -> bool {
      const KOVISpecObject_var first = KOVL3d::PointAt(route, j);
      if (first == NULL_var)
        return true;
      KOVISpecObject_var point = first;
      if ((mode == kCornerMode || mode == kRealPointsMode) && IsComputed(point)) {
        route->ReplaceComputedPtByRealPt(j);
        unsigned char errorFlag = 0;
        route->UpdateGuideCurve(&errorFlag);
        point = KOVL3d::PointAt(route, j);
        if (point == NULL_var)
          return false;
      }
      // Port, directional and offset points follow what they are linked to.
      if (!IsCoordinatePoint(point)) {
        modified.Append(first);
        return true;
      }
      KOVIVrqParm_var x, y, z;
      Query<KOVIRPFPointCoord>(point)->GetCoordinateParameters(Into(x), Into(y), Into(z));
      if (x == NULL_var || y == NULL_var || z == NULL_var)
        return true;
      KOVMathPoint global, local;
      const long read = KOVL3dGeometryServices::GetMathPoint(point, global, occurrence);
      result = SUCCEEDED(read)
                   ? KOVL3dGeometryServices::ConvertGlobalToLocal(global + move, occurrence, local)
                   : read;
      if (FAILED(result)) {
        failed = true;
        return true;
      }
      if (mode == kCornerMode && j == nodeIndex) {
        ModifyCreateNewCornersNodeIndex(route, side, nodeIndex, nodeIndex);
        CreateNewCorners(route, &local, nullptr, move, side, nodeIndex);
      } else {
        x->Valuate(local.GetX() / 1000.0);
        y->Valuate(local.GetY() / 1000.0);
        z->Valuate(local.GetZ() / 1000.0);
      }
      // Both runs list what they visit, so that the branches resting on the moved points are
      // corrected whichever end the pipe was moved from.
      modified.Append(first);
      KOVTevSpecUpdate::UpdateP(point, 0, KOVUnicodeString());
      return true;
    };

    for (int i = 1; i <= records->Size(); ++i) {
      const int collapsePosition = PositionIn(collapse, i);
      RecordFields record = ReadRecord((*records)[i]);
      const KOVIPLMNavOccurrence_var occurrence = Query<KOVIPLMNavOccurrence>(record.route);
      KOVIL3dRoute_var route = Query<KOVIL3dRoute>(record.route);
      if (route == NULL_var)
        continue;
      int count = 0;
      route->GetNumberOfPoints(count);
      int& nodeIndex = record.nodeIndex;

      // A record at the pipe's end, or one that tells where its corner goes.
      if (nodeIndex == 1 || nodeIndex == count || record.point) {
        if (mode == kCornerMode && record.point) {
          KOVMathPoint position = toGlobal * *record.point;
          ModifyCreateNewCornersNodeIndex(route, record.side, nodeIndex, nodeIndex);
          CreateNewCorners(route, &position, nullptr, move, record.side, nodeIndex);
        }
        if (collapsePosition != 0)
          result = DisConnectPipeAndConnectParts(occurrence);
        if (const KOVISpecObject_var point = KOVL3d::PointAt(route, nodeIndex); point != NULL_var)
          modified.Append(point);
        continue;
      }
      if (nodeIndex > count)
        continue;
      if (collapsePosition != 0) {
        result = DisConnectPipeAndConnectParts(occurrence);
        continue;
      }

      bool failed = false;
      if (record.side == 1) {
        for (int j = 1; j <= nodeIndex; ++j)
          if (!movePoint(route, occurrence, j, record.side, nodeIndex, failed))
            return E_FAIL;
      } else {
        if (mode == kCornerMode) {
          int first = 0;
          GetFirstPointCoordNode(route, record.side, first);
          if (first < nodeIndex)
            nodeIndex -= 1;
        }
        for (int j = count; j >= nodeIndex; --j)
          if (!movePoint(route, occurrence, j, record.side, nodeIndex, failed))
            return E_FAIL;
      }
      // A point of the pipe left behind: the pipe's rewriting failed.
      if (failed)
        result = E_FAIL;
    }

    const KOVListPtrKOVBaseUnknown* pipes = records;
    ManageRigidBranchPortPositionOnAffectedPipes(pipes, modified, move);
    ManageFlexBranchPortPositionOnAffectedPipes(pipes, modified, move);
    return result;
  });
}

long KOVL3dUpdatePartServices::GetFirstPointCoordNode(KOVIL3dRoute_var& route, int side,
                                                      int& index) {
  index = 0;
  int count = 0;
  if (route == NULL_var || FAILED(route->GetNumberOfPoints(count)) || count < 2)
    return E_FAIL;
  long rc = S_OK;
  const int step = side == 1 ? 1 : -1;
  for (int k = side == 1 ? 2 : count - 1; k >= 2 && k <= count - 1; k += step) {
    KOVISpecObject_var point;
    rc = route->GetPoint(k, Into(point));
    if (point == NULL_var)
      continue;
    // A computed point is found as such, without asking it for coordinates.
    if (IsComputed(point)) {
      index = k;
      return S_OK;
    }
    KOVIRPFPointCoord_var coordinates = Query<KOVIRPFPointCoord>(point, &rc);
    if (coordinates != NULL_var) {
      index = k;
      return S_OK;
    }
  }
  return rc;
}

long KOVL3dUpdatePartServices::GetDirectionOfPipe(const KOVIL3dRoute_var& route,
                                                  const KOVBaseUnknown_var& object,
                                                  int& direction) {
  direction = 1;
  if (route == NULL_var)
    return E_INVALIDARG;
  int count = 0;
  long rc = route->GetNumberOfPoints(count);
  if (FAILED(rc) || count < 2)
    return rc;
  KOVISpecObject_var last;
  rc = route->GetPoint(count, Into(last));
  const KOVIL3gGeomPortPoint_var portPoint = Query<KOVIL3gGeomPortPoint>(last);
  if (portPoint == NULL_var)
    return rc;
  const KOVBaseUnknown_var sourceProduct = UnderlyingSourceProduct(portPoint, route, rc);
  const KOVIPrdObject_var product = Query<KOVIPrdObject>(object);
  if (sourceProduct != NULL_var && product != NULL_var) {
    rc = KOVTevProdServices::IsEqual(sourceProduct, product);
    if (SUCCEEDED(rc))
      direction = -1;
  }
  return rc;
}
