// After a mirror: the mirrored copy of a route still describes its source, so its geometry is
// carried through the mirror into the frame of the copy's father: a rigid copy's coordinate and
// parallel points and its orientation vector, a flexible copy's control points, their tangents
// and their local slack.
#include "KOVDictionary.h"
#include "KOVEngSpecServices.h"
#include "KOVGmoUtilitiesBody.h"
#include "KOVIFluFlexCurveServices.h"
#include "KOVIL3gGeomPortPoint.h"
#include "KOVIL3gParallelPoint.h"
#include "KOVIMovable.h"
#include "KOVIParmAsStored.h"
#include "KOVIPrdObject.h"
#include "KOVIRPFDirection.h"
#include "KOVIRPFFactory.h"
#include "KOVIRPFPointCoord.h"
#include "KOVIRPFSpline.h"
#include "KOVIVrqParmFactory.h"
#include "KOVL3dAssemblyPatternServices.h"
#include "KOVL3dGeometryServices.h"
#include "KOVL3dGuarded.h"
#include "KOVL3dIdioms.h"
#include "KOVTevAsmServices.h"

using KOVL3d::Adopt;
using KOVL3d::GeometryOf;
using KOVL3d::GuardedOrUndone;
using KOVL3d::Into;
using KOVL3d::NavigationOf;
using KOVL3d::Query;
using KOVL3d::QueryBase;
using KOVL3d::Unit;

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

KOVIFluFlexCurveServices_var FlexCurveServices() {
  KOVIFluFlexCurveServices_var services;
  KOVInstantiateComponent("KOVEFluFlexCurveServices", IID_KOVIFluFlexCurveServices, Into(services));
  return services;
}

// The shape and knowledge parameter factories of the feature's container; false when either
// is missing.
bool FactoriesOf(KOVISpecObject* feature, KOVIRPFFactory_var& shapes,
                 KOVIVrqParmFactory_var& parameters) {
  KOVBaseUnknown_var container;
  if (feature)
    feature->GetFeatContainer(Into(container));
  shapes = Query<KOVIRPFFactory>(container);
  parameters = Query<KOVIVrqParmFactory>(container);
  return shapes != NULL_var && parameters != NULL_var;
}

// A direction feature from three length parameters "X", "Y" and "Z" of the components; null
// when a parameter or the direction cannot be made.
KOVISpecObject_var DirectionFrom(const KOVIRPFFactory_var& shapes,
                                 const KOVIVrqParmFactory_var& parameters, double x, double y,
                                 double z) {
  KOVIVrqParm_var px;
  KOVIVrqParm_var py;
  KOVIVrqParm_var pz;
  parameters->CreateLength("X", x, Into(px));
  parameters->CreateLength("Y", y, Into(py));
  parameters->CreateLength("Z", z, Into(pz));
  KOVISpecObject_var direction;
  if (px != NULL_var && py != NULL_var && pz != NULL_var)
    shapes->CreateDirectionFromParameters(px, py, pz, Into<KOVBaseUnknown>(direction));
  return direction;
}

// The point a flex point's local slack record is kept on: a port point's underlying point;
// null when there is none.
KOVISpecObject_var SlackHolder(KOVIL3dRoute* route, int index) {
  KOVISpecObject_var point;
  const long read = route->GetPoint(index, Into(point));
  if (FAILED(read) || point == NULL_var)
    return KOVISpecObject_var();
  const KOVIL3gGeomPortPoint_var portPoint(point);
  if (portPoint == NULL_var)
    return point;
  KOVISpecObject_var underlying;
  const long found = portPoint->GetUnderlyingPoint(Into(underlying));
  if (FAILED(found))
    return KOVISpecObject_var();
  return underlying;
}

}  // namespace

long KOVL3dAssemblyPatternServices::CopySlackStatus(KOVIL3dRoute_var& source,
                                                    KOVIL3dRoute_var& copy) {
  if (source == NULL_var || copy == NULL_var)
    return E_FAIL;
  const KOVIFluFlexCurveServices_var services = FlexCurveServices();
  int count = 0;
  if (services == NULL_var || FAILED(copy->GetNumberOfPoints(count)) || count < 1)
    return E_FAIL;
  for (int i = 1; i <= count; ++i) {
    const KOVISpecObject_var from = SlackHolder(source, i);
    if (from == NULL_var)
      continue;
    KOVUnicodeString type;
    double length = 0.0;
    if (FAILED(services->GetFlexPointAttr(from, type, length)))
      continue;
    const KOVISpecObject_var to = SlackHolder(copy, i);
    if (to != NULL_var)
      services->SetFlexPointAttr(to, type, length);
  }
  return S_OK;
}

long KOVL3dAssemblyPatternServices::UpdateCurveTangentAtPosition(
    int index, KOVIRPFSpline_var& source, KOVIRPFSpline_var& copy, KOVBaseUnknown* context,
    const KOVMathTransformation& carry) {
  const KOVISpecObject_var copyCurve(copy);
  if (copy == NULL_var || copyCurve == NULL_var || !context || source == NULL_var)
    return E_INVALIDARG;
  int count = 0;
  copy->GetNumberOfControlPoints(count);
  if (index < 1 || index > count)
    return E_INVALIDARG;
  KOVISpecObject_var control;
  const long read = copy->GetControlPoint(index, Into(control));
  if (FAILED(read) || control == NULL_var)
    return read;

  KOVISpecObject_var tangent;
  const long tangentRead = copy->GetTangent(index, Into(tangent));
  KOVISpecObject_var direction;
  KOVIRPFFactory_var shapes;
  KOVIVrqParmFactory_var parameters;
  if (SUCCEEDED(tangentRead) && tangent != NULL_var) {
    // A tangent of a kind that follows the curve is rebuilt from the curve's own direction.
    const int kind = KOVGmoUtilitiesBody::GetGeometryType(tangent, 0, nullptr);
    if (kind == 2 || kind == 3) {
      const bool factories = FactoriesOf(tangent, shapes, parameters);
      const KOVIFluFlexCurveServices_var services = FlexCurveServices();
      if (services == NULL_var)
        return E_FAIL;
      KOVMathDirection aligned(1, 0, 0);
      if (factories &&
          SUCCEEDED(services->GetAlignmentDirection(context, copyCurve, index, aligned))) {
        KOVMathVector d = aligned;
        if (index == 1)
          d = Unit(-d);
        direction = DirectionFrom(shapes, parameters, -d.GetX(), d.GetY(), d.GetZ());
      }
    }
  } else {
    if (!FactoriesOf(copyCurve, shapes, parameters))
      return E_FAIL;
    KOVISpecObject_var sourceTangent;
    const long sourceRead = source->GetTangent(index, Into(sourceTangent));
    if (FAILED(sourceRead) || sourceTangent == NULL_var)
      return E_FAIL;
    const KOVIRPFDirection_var components(sourceTangent);
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    if (components == NULL_var || FAILED(components->GetComponents(x, y, z)))
      return E_FAIL;
    const KOVMathVector d = Unit(carry * Unit(KOVMathVector(x, y, z)));
    direction =
        DirectionFrom(shapes, parameters, d.GetX() / 1000.0, d.GetY() / 1000.0, d.GetZ() / 1000.0);
    if (direction == NULL_var)
      return E_FAIL;
  }
  if (direction == NULL_var)
    return E_FAIL;
  const long set = copy->SetTangent(index, direction);
  if (FAILED(set))
    return set;
  int state = 0;
  const long stateRead = source->GetTangentState(index, state);
  if (FAILED(stateRead))
    return stateRead;
  if (state == -1)
    return copy->InvertTangent(index);
  return stateRead;
}

long KOVL3dAssemblyPatternServices::ManageFlexiblePipe(KOVIPLMNavOccurrence_var& source,
                                                       KOVIPLMNavOccurrence_var& copy,
                                                       const KOVMathTransformation& mirror,
                                                       KOVISpecObject_var& copyCurve) {
  if (source == NULL_var || copy == NULL_var || copyCurve == NULL_var)
    return E_FAIL;
  KOVIL3dRoute_var sourceRoute = Query<KOVIL3dRoute>(source);
  KOVISpecObject_var sourceCurve;
  if (sourceRoute == NULL_var || sourceRoute->IsFlexibleRoute(sourceCurve) != 1)
    return E_FAIL;
  KOVIRPFSpline_var sourceSpline(sourceCurve);
  KOVIRPFSpline_var copySpline(copyCurve);
  KOVIL3dRoute_var copyRoute = Query<KOVIL3dRoute>(copy);
  if (sourceSpline == NULL_var || copySpline == NULL_var || copyRoute == NULL_var)
    return E_FAIL;
  int copyCount = 0;
  int sourceCount = 0;
  copyRoute->GetNumberOfPoints(copyCount);
  sourceRoute->GetNumberOfPoints(sourceCount);
  if (copyCount < 1 || copyCount != sourceCount)
    return E_INVALIDARG;
  const KOVIMovable_var sourceMovable = Query<KOVIMovable>(source);
  const KOVIMovable_var copyMovable = Query<KOVIMovable>(copy);
  if (sourceMovable == NULL_var || copyMovable == NULL_var)
    return E_INVALIDARG;
  KOVBaseUnknown_var reference;
  copy->GetRelatedReference(Into(reference));
  if (reference == NULL_var)
    return E_FAIL;
  const KOVIPrdObject_var product(reference);
  KOVIPLMNavOccurrence_var father;
  copy->GetFather(Into(father));
  const KOVIMovable_var fatherMovable = Query<KOVIMovable>(father);
  const KOVBaseUnknown_var fatherBase = QueryBase(father);
  if (father == NULL_var || fatherMovable == NULL_var || fatherBase == NULL_var)
    return E_FAIL;
  KOVMathTransformation sourcePosition;
  KOVMathTransformation fatherPosition;
  // Without both positions there is no telling where the copy goes: nothing is written.
  if (FAILED(sourceMovable->GetPosition(sourcePosition)) ||
      FAILED(fatherMovable->GetPosition(fatherPosition)))
    return E_FAIL;
  const KOVMathTransformation carry = fatherPosition.Inverse() * mirror * sourcePosition;

  for (int i = 1; i <= copyCount; ++i) {
    KOVISpecObject_var point;
    const long read = copyRoute->GetPoint(i, Into(point));
    if (FAILED(read) || point == NULL_var)
      continue;
    // A point whose place cannot be read is not carried: it would be written at the carried
    // origin.
    KOVMathPoint coordinates;
    if (FAILED(KOVL3dGeometryServices::GetMathPoint(point, coordinates, copy)))
      continue;
    const KOVIRPFPointCoord_var coordinate(point);
    if (coordinate == NULL_var)
      continue;
    WriteCoordinates(coordinate, carry * coordinates);
    UpdateCurveTangentAtPosition(i, sourceSpline, copySpline, fatherBase, carry);
  }
  if (FAILED(CopySlackStatus(sourceRoute, copyRoute)))
    return E_FAIL;
  UpdateProduct(product);
  copyRoute->Update(nullptr);
  const long updated = copyRoute->Update(nullptr);
  UpdateProduct(product);
  return updated;
}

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
  if (copyRoute->IsFlexibleRoute(flexibleCurve) == 1) {
    // Only the points of a rigid copy are counted; a failed flexible mirror is told.
    const long flexible =
        ManageFlexiblePipe(sourceOccurrence, copyOccurrence, mirror, flexibleCurve);
    return FAILED(flexible) ? flexible : result();
  }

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
  // A copy without branch ports has none to carry; any other failure there is told.
  bool withoutBranchPorts = false;
  const long branches =
      CarryBranchPorts(sourceOccurrence, copyOccurrence, carry, withoutBranchPorts);
  copyRoute->Update(nullptr);
  UpdateProduct(product);
  if (FAILED(branches) && !withoutBranchPorts)
    return branches;
  return result();
}
