// After a mirror: the mirrored copy of a rigid route still describes its source, so its
// coordinate and parallel points and its orientation vector are carried through the mirror
// into the frame of the copy's father.
#include "KOVEngSpecServices.h"
#include "KOVIL3gParallelPoint.h"
#include "KOVIMovable.h"
#include "KOVIParmAsStored.h"
#include "KOVIPrdObject.h"
#include "KOVIRPFPointCoord.h"
#include "KOVL3dAssemblyPatternServices.h"
#include "KOVL3dGuarded.h"
#include "KOVL3dIdioms.h"
#include "KOVTevAsmServices.h"

using KOVL3d::Adopt;
using KOVL3d::GeometryOf;
using KOVL3d::GuardedOrUndone;
using KOVL3d::Into;
using KOVL3d::NavigationOf;
using KOVL3d::Query;

namespace {

// The object's spec attribute, held; null when it has none.
KOVBaseUnknown_var SpecAttribute(KOVBaseUnknown* feature, const char* name) {
  KOVBaseUnknown_var value;
  KOVEngSpecServices::GetSpecAttr(feature, name, Into(value));
  return value;
}

void UpdateProduct(const KOVIPrdObject_var& product) {
  if (product != NULL_var)
    KOVTevAsmServices::UpdatePart(product, 1);
}

// Valuates the coordinate point's X, Y and Z as stored values; false when its parameters
// cannot be had or a valuation fails. A parameter that takes no stored value raises the
// platform error of an empty smart pointer, which goes on to the caller. Either way a point
// is never left with some of its coordinates carried and others not: it gets back its own.
bool WriteCoordinates(const KOVIRPFPointCoord_var& point, const KOVMathPoint& coordinates) {
  KOVIVrqParm_var x;
  KOVIVrqParm_var y;
  KOVIVrqParm_var z;
  if (FAILED(point->GetCoordinateParameters(Into(x), Into(y), Into(z))))
    return false;
  KOVMathPoint own;
  point->GetCoordinates(own);
  const KOVIVrqParm_var parameters[3] = {x, y, z};
  int written = 0;
  const auto putBack = [&] {
    for (int k = 0; k < written; ++k)
      KOVIParmAsStored_var(parameters[k])->ValuateStored(own[k]);
  };
  const long rc = GuardedOrUndone(
      [&]() -> long {
        for (; written < 3; ++written)
          if (FAILED(
                  KOVIParmAsStored_var(parameters[written])->ValuateStored(coordinates[written])))
            return E_FAIL;
        return S_OK;
      },
      putBack);
  return SUCCEEDED(rc);
}

}  // namespace

long KOVL3dAssemblyPatternServices::ManageReflection(const KOVPLMOccurrenceWrapper& source,
                                                     KOVPLMOccurrenceWrapper& copy,
                                                     const KOVMathTransformation& mirror) {
  int written = 0;
  const auto result = [&written] { return written >= 1 ? S_OK : S_FALSE; };
  KOVIPLMNavOccurrence_var sourceOccurrence = NavigationOf(source);
  KOVIPLMNavOccurrence_var copyOccurrence = NavigationOf(copy);
  const KOVIL3dRoute_var copyRoute = Query<KOVIL3dRoute>(copyOccurrence);
  if (sourceOccurrence == NULL_var || copyRoute == NULL_var)
    return result();
  KOVISpecObject_var flexibleCurve;
  if (copyRoute->IsFlexibleRoute(flexibleCurve) == 1)
    return result();

  const KOVIL3gGeomRoute_var copyGeometry = GeometryOf(copyRoute);
  const KOVIL3dRoute_var sourceRoute = Query<KOVIL3dRoute>(sourceOccurrence);
  const KOVIL3gGeomRoute_var sourceGeometry = GeometryOf(sourceRoute);
  if (copyGeometry == NULL_var || sourceGeometry == NULL_var)
    return result();
  int copyCount = 0;
  int sourceCount = 0;
  if (FAILED(copyGeometry->GetNumberOfPoints(copyCount)) ||
      FAILED(sourceGeometry->GetNumberOfPoints(sourceCount)) || copyCount < 1 ||
      copyCount != sourceCount)
    return result();

  const KOVIMovable_var sourceMovable = Query<KOVIMovable>(sourceOccurrence);
  const KOVIMovable_var copyMovable = Query<KOVIMovable>(copyOccurrence);
  KOVBaseUnknown_var reference;
  copyOccurrence->GetRelatedReference(Into(reference));
  if (sourceMovable == NULL_var || copyMovable == NULL_var || reference == NULL_var)
    return result();
  const KOVIPrdObject_var product(reference);
  KOVIPLMNavOccurrence_var father;
  const long fatherRead = copyOccurrence->GetFather(Into(father));
  if (FAILED(fatherRead) && father == NULL_var)
    return result();
  // A father that cannot be moved has no frame to carry the copy into.
  const KOVIMovable_var fatherMovable = Query<KOVIMovable>(father);
  if (fatherMovable == NULL_var)
    return E_FAIL;
  KOVMathTransformation sourcePosition;
  KOVMathTransformation fatherPosition;
  // Without both positions there is no telling where the copy goes.
  if (FAILED(sourceMovable->GetPosition(sourcePosition)) ||
      FAILED(fatherMovable->GetPosition(fatherPosition)))
    return result();
  const KOVMathTransformation carry = fatherPosition.Inverse() * mirror * sourcePosition;

  for (int i = 1; i <= copyCount; ++i) {
    KOVISpecObject_var point;
    const long read = copyGeometry->GetPoint(i, Into(point));
    if (FAILED(read) || point == NULL_var)
      continue;
    const KOVIL3gParallelPoint_var parallel(point);
    const KOVIRPFPointCoord_var coordinate(point);
    if (parallel == NULL_var && coordinate == NULL_var)
      continue;
    KOVMathPoint coordinates;
    sourceGeometry->GetPointData(i, coordinates);
    const KOVMathPoint carried = carry * coordinates;
    if (parallel != NULL_var) {
      // Only a parallel point without a previous slave point follows its own coordinates.
      const KOVBaseUnknown_var type = SpecAttribute(point, "TypeObject");
      if (type == NULL_var || SpecAttribute(type, "PrevSlavePtParallelRoute") != NULL_var)
        continue;
      UpdateProduct(product);
      const double x = carried.GetX();
      const double y = carried.GetY();
      const double z = carried.GetZ();
      parallel->SetCoordinates(x, y, z);
      ++written;
      continue;
    }
    if (WriteCoordinates(coordinate, carried))
      ++written;
  }

  int mode = 1;
  KOVMathVector orientation;
  // An orientation that cannot be read is not carried (it would be set to nothing).
  if (SUCCEEDED(copyGeometry->GetOrientation(mode, orientation)))
    copyGeometry->SetOrientation((mirror * sourcePosition) * orientation);

  UpdateProduct(product);
  copyRoute->Update(nullptr);
  copyRoute->Update(nullptr);
  UpdateProduct(product);
  return result();
}
