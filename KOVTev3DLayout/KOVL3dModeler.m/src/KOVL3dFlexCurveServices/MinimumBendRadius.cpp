// The smallest bend radius of a built flexible curve: the largest curvature of its body's
// edges between the first and the last control point.
#include <algorithm>

#include "KOVCurveOperators.h"
#include "KOVEdge.h"
#include "KOVIGeometricalElement.h"
#include "KOVIRPFSpline.h"
#include "KOVL3dFlexCurveServices.h"
#include "KOVL3dGuarded.h"
#include "KOVL3dIdioms.h"
#include "KOVMfAlgoConfigServices.h"

using KOVL3d::Adopt;
using KOVL3d::Into;

namespace {

// What the radius is while nothing bends (metres).
constexpr double kNoBendRadiusM = 1.0e12;
constexpr double kMillimetresPerMetre = 1000.0;

// The edges of the body, in its order: the cells of its domains that lie on a curve.
std::vector<KOVEdge_var> EdgesOf(KOVBody* body) {
  std::vector<KOVEdge_var> edges;
  for (int d = 1; d <= body->GetNbSubElements(); ++d) {
    KOVTopObject_var domain;
    body->GetSubElement(d, Into(domain));
    if (domain == NULL_var)
      continue;
    for (int c = 1; c <= domain->GetNbSubElements(); ++c) {
      KOVTopObject_var cell;
      domain->GetSubElement(c, Into(cell));
      if (KOVEdge_var edge = cell)
        edges.push_back(edge);
    }
  }
  return edges;
}

// The point's parameter on the curve; false when the operator finds it off the curve, cannot
// be made or raises.
bool ParameterOn(KOVGeoFactory* factory, KOVSoftwareConfiguration* configuration, KOVPoint* point,
                 KOVCurve* curve, double tolerance, double& parameter) {
  return KOVL3d::Guarded(false, [&]() {
    KOVSmartPtr<KOVPointInCurve> inclusion =
        Adopt(KOVXQDCreateInclusion(factory, configuration, point, curve, tolerance, 1));
    return inclusion != NULL_var && inclusion->Run() == 0 && inclusion->GetParam(parameter) == S_OK;
  });
}

// The curve's largest curvature over the range; 0 when it cannot be measured.
double MaxCurvature(KOVGeoFactory* factory, KOVSoftwareConfiguration* configuration,
                    KOVCurve* curve, const KOVCrvLimits& range) {
  return KOVL3d::Guarded(0.0, [&]() {
    KOVSmartPtr<KOVMaxCurveCurvature> curvature =
        Adopt(KOVXQDCreateMaxCurveCurvature(factory, configuration, curve, range));
    if (curvature == NULL_var || curvature->Run() != 0)
      return 0.0;
    return curvature->GetMaxCurvature();
  });
}

}  // namespace

long KOVL3dFlexCurveServices::ComputeMinimumBendRadius(KOVISpecObject* curve, double& radius) {
  radius = kNoBendRadiusM;
  if (!curve)
    return E_INVALIDARG;
  long rc = E_FAIL;
  KOVSoftwareConfiguration* rawConfiguration = nullptr;
  KOVMfAlgoConfigServices::GetConfiguration(curve, rawConfiguration);
  KOVSmartPtr<KOVSoftwareConfiguration> configuration = Adopt(rawConfiguration);
  KOVBody_var body;
  if (KOVIGeometricalElement_var element = curve)
    element->GetBodyResult(Into(body));
  if (body == NULL_var || !KOVXQDTopTools::IsAZRTExactTopology(body))
    return rc;
  KOVGeoFactory_var factory;
  body->GetContainer(Into(factory));
  const double tolerance =
      factory != NULL_var ? factory->GetResolution(0) : KOVL3d::kDefaultResolutionMm;

  KOVIRPFSpline_var spline = curve;
  int count = 0;
  if (spline == NULL_var || FAILED(spline->GetNumberOfControlPoints(count)) || count < 1)
    return rc;
  KOVISpecObject_var firstPoint, lastPoint;
  spline->GetControlPoint(1, Into(firstPoint));
  spline->GetControlPoint(count, Into(lastPoint));
  KOVPoint_var first = GetRIRPoint(firstPoint);
  KOVPoint_var last = GetRIRPoint(lastPoint);
  if (first == NULL_var || last == NULL_var)
    return rc;

  bool measuring = false;
  for (const KOVEdge_var& edge : EdgesOf(body)) {
    KOVCurve_var edgeCurve;
    edge->GetCurve(Into(edgeCurve));
    if (edgeCurve == NULL_var)
      continue;
    KOVCrvLimits limits;
    edgeCurve->GetLimits(limits);
    double from = 0.0, to = 0.0;
    const bool hasFirst = ParameterOn(factory, configuration, first, edgeCurve, tolerance, from);
    const bool hasLast = ParameterOn(factory, configuration, last, edgeCurve, tolerance, to);
    KOVCrvLimits range;
    if (hasFirst && hasLast) {
      range = KOVCrvLimits(from, to);
    } else if (hasFirst) {
      range = KOVCrvLimits(from, limits.GetHigh());
      measuring = true;
    } else if (hasLast) {
      range = KOVCrvLimits(limits.GetLow(), to);
    } else if (measuring) {
      range = limits;
    } else {
      // Before the edge holding the first control point: not part of the curve measured.
      continue;
    }
    const double curvature = MaxCurvature(factory, configuration, edgeCurve, range);
    if (curvature > KOVL3d::kStraightCurvaturePerMm) {
      radius = std::min(radius, 1.0 / (curvature * kMillimetresPerMetre));
      rc = S_OK;
    }
    if (hasLast && !hasFirst)
      break;
  }
  return rc;
}
