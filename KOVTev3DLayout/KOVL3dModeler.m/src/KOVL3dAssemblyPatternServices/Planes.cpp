// The planes of a mirror: whether a part's ports lie in one plane, and which; a support's
// plane from the planes of its reference.
#include "KOVICluSelectPort.h"
#include "KOVIFluSupportReference.h"
#include "KOVIPLMNavEntityPosition.h"
#include "KOVITevHvacObj.h"
#include "KOVITevPipingObj.h"
#include "KOVITevRwyObj.h"
#include "KOVL3dAssemblyPatternServices.h"
#include "KOVL3dGeometryServices.h"
#include "KOVL3dIdioms.h"
#include "KOVL3dMathServices.h"
#include "KOVMathConstants.h"

using KOVL3d::Into;
using KOVL3d::kPlaneAngleToleranceRad;
using KOVL3d::kPlaneDistanceToleranceMm;
using KOVL3d::NavigationOf;
using KOVL3d::Parallel;
using KOVL3d::Unit;

namespace {

// The step along a line that gives a plane its third point (millimetres).
constexpr double kThirdPointStepMm = 100.0;

KOVMathVector DirectionOf(const KOVMathLine& line) {
  KOVMathVector direction;
  line.GetDirection(direction);
  return direction;
}

// Whether one of the discipline markers the part carries says yes.
bool MarkedForADiscipline(KOVBaseUnknown* part) {
  const KOVITevPipingObj_var piping(part);
  if (piping != NULL_var && piping->IsPipingObject() == 1)
    return true;
  const KOVITevRwyObj_var raceway(part);
  if (raceway != NULL_var && raceway->IsRacewayObject() == 1)
    return true;
  const KOVITevHvacObj_var hvac(part);
  return hvac != NULL_var && hvac->IsHvacObject() == 1;
}

// The positions of the occurrence's fathers composed from the nearest one up; a father
// without a position counts as the identity.
KOVMathTransformation PositionAbove(const KOVIPLMNavOccurrence_var& occurrence) {
  KOVMathTransformation above;
  KOVIPLMNavOccurrence_var current = occurrence;
  while (current != NULL_var) {
    KOVIPLMNavOccurrence_var father;
    current->GetFather(Into(father));
    if (father != NULL_var) {
      const KOVIPLMNavEntityPosition_var position(father);
      KOVMathTransformation own;
      if (position != NULL_var)
        position->GetPosition(own);
      above = above * own;
    }
    current = father;
  }
  return above;
}

}  // namespace

long KOVL3dAssemblyPatternServices::_CheckIfPlaner(KOVListValKOVMathPoint& points,
                                                   KOVListValKOVMathLine& firstLines,
                                                   KOVListValKOVMathLine& secondLines,
                                                   unsigned char& planar, KOVMathPlane& plane) {
  planar = 0;
  const int n = points.Size();
  if (firstLines.Size() != n || secondLines.Size() != n)
    return E_INVALIDARG;
  if (n >= 3) {
    KOVMathPlane through;
    // Three points on one line give no plane to test the others against.
    if (FAILED(through.Set(points[1], points[2], points[3])))
      return S_OK;
    for (int k = 4; k <= n; ++k)
      if (!KOVL3dMathServices::IsEqual(through.DistanceTo(points[k]), 0.0,
                                       kPlaneDistanceToleranceMm))
        return S_OK;
    const KOVMathVector normal = through.GetNormal();
    for (int k = 1; k <= n; ++k)
      if (!KOVL3dMathServices::IsEqual(DirectionOf(firstLines[k]).GetAngleTo(normal), KOVPIBY2,
                                       kPlaneAngleToleranceRad))
        return S_OK;
    planar = 1;
    plane = through;
    return S_OK;
  }
  if (n != 2)
    return S_OK;
  const KOVMathPoint& p1 = points[1];
  const KOVMathPoint& p2 = points[2];
  const KOVMathVector a1 = DirectionOf(firstLines[1]);
  const KOVMathVector a2 = DirectionOf(firstLines[2]);
  const KOVMathVector b1 = DirectionOf(secondLines[1]);
  const KOVMathVector b2 = DirectionOf(secondLines[2]);
  const bool p = Parallel(a1, a2);
  const KOVMathVector v = Unit(p2 - p1);
  const bool q = Parallel(v, a2);
  KOVMathPlane through;
  if (!(p && q) && Parallel(Unit(a1 ^ v), Unit(a2 ^ v)) &&
      SUCCEEDED(through.Set(p1, p2, p1 + kThirdPointStepMm * a1)))
    planar = 1;
  if (!planar && Parallel(b1, b2) && SUCCEEDED(through.Set(p1, p2, p1 + kThirdPointStepMm * b1)))
    planar = 1;
  if (planar)
    plane = through;
  return S_OK;
}

long KOVL3dAssemblyPatternServices::GetSymmetryPlaneForSupport(
    const KOVPLMOccurrenceWrapper& support, KOVMathPlane& plane) {
  if (!support.IsValid())
    return E_INVALIDARG;
  const KOVIPLMNavOccurrence_var occurrence = NavigationOf(support);
  if (occurrence == NULL_var)
    return E_FAIL;
  KOVBaseUnknown_var reference;
  const long found = occurrence->GetRelatedReference(Into(reference));
  if (FAILED(found) || reference == NULL_var)
    return E_FAIL;
  const KOVIFluSupportReference_var frames(reference);
  if (frames == NULL_var)
    return E_FAIL;
  KOVMathPoint origin;
  KOVMathPlane unused;
  KOVMathPlane second;
  KOVMathPlane third;
  if (FAILED(frames->GetDefinition(1, origin, unused, second, third)))
    return E_FAIL;
  KOVMathPlane through;
  if (FAILED(through.Set(origin, second.Project(origin), third.Project(origin))))
    return E_FAIL;
  plane = through;
  return S_OK;
}

long KOVL3dAssemblyPatternServices::GetSymmetryPlane(const KOVPLMOccurrenceWrapper& part,
                                                     KOVMathPlane& plane) {
  if (!part.IsValid())
    return E_INVALIDARG;
  const KOVIPLMNavOccurrence_var occurrence = NavigationOf(part);
  if (occurrence == NULL_var || !MarkedForADiscipline(occurrence))
    return E_FAIL;
  const KOVICluSelectPort_var select(occurrence);
  if (select == NULL_var)
    return E_FAIL;
  KOVListValKOVMathPoint points;
  KOVListValKOVMathLine firstLines;
  KOVListValKOVMathLine secondLines;
  int mode = 0;
  select->GetPortPoints(occurrence, points, mode);
  select->GetPortLines(occurrence, firstLines, secondLines);
  unsigned char planar = 0;
  KOVMathPlane through;
  _CheckIfPlaner(points, firstLines, secondLines, planar, through);
  if (!planar)
    return E_FAIL;
  // A plane that cannot be given in the part's frame is no symmetry plane of the part: the
  // output is left as it was and the failure told.
  if (FAILED(KOVL3dGeometryServices::ConvertGlobalToLocal(PositionAbove(occurrence) * through,
                                                          occurrence, plane)))
    return E_FAIL;
  return S_OK;
}
