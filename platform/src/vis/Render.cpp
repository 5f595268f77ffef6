/*
 * Gathers the points of a representation tree into one axis-aligned box, and maps a representation
 * back to the model object it shows. A render walks its PointCloudRep through ForEachPoint, which
 * carries child points through their placements, and widens a stored minimum and maximum.
 * GetBoundingBox reads these, so rendering must come first.
 */
#include "KOV3DBoundingBoxRender.h"

#include <algorithm>

#include "KOVModelIdentificator.h"
#include "control/Faults.h"
#include "product/Product.h"
#include "vis/PointCloudRep.h"

namespace KOVStandIn {

void PointCloudRep::AddChild(PointCloudRep* child, const KOVMathTransformation& placement) {
  _children.emplace_back(child, placement);
}

KOV3DRep* PointCloudRep::GetChild(int index) const {
  KOVStandIn::StandInCall standInCall("KOV3DRep::GetChild");
  if (standInCall.Fails())
    return nullptr;
  if (index < 0 || index >= static_cast<int>(_children.size()))
    return nullptr;
  // The pointer is lent: no reference is added for the caller.
  return _children[static_cast<std::size_t>(index)].first;
}

KOVBaseUnknown* PointCloudRep::ModelObject() const {
  Occurrence* occurrence = _model.Get();
  return occurrence ? static_cast<KOVIPLMNavOccurrence*>(occurrence) : nullptr;
}

PointCloudRep::~PointCloudRep() {
  // Gives back the one reference AddChild took over for each child.
  for (auto& child : _children)
    child.first->Release();
}

}  // namespace KOVStandIn

KOVBaseUnknown* KOVModelIdentificator::GetId() const {
  KOVStandIn::StandInCall standInCall("KOVModelIdentificator::GetId");
  if (standInCall.Fails() || !_rep)
    return nullptr;
  return _rep->ModelObject();
}

KOVSupport::KOVSupport(int width, int height) : _width(width), _height(height) {}

KOV3DBoundingBoxRender::KOV3DBoundingBoxRender(KOVSupport& support,
                                               const KOVMathTransformation& transformation)
    : _support(&support), _transformation(transformation) {
  _support->AddRef();
}

KOV3DBoundingBoxRender::~KOV3DBoundingBoxRender() {
  _support->Release();
}

void KOV3DBoundingBoxRender::Render(KOV3DRep* rep) {
  KOVStandIn::StandInCall standInCall("KOV3DBoundingBoxRender::Render");
  if (standInCall.Fails())
    return;  // nothing drawn
  auto* cloud = dynamic_cast<KOVStandIn::PointCloudRep*>(rep);
  if (!cloud)
    return;
  cloud->ForEachPoint(_transformation, [this](const KOVMathPoint& p) {
    // The first point sets both corners, so the box need not contain the origin. Later points can
    // only widen it, in further Render calls too: (1,5,0) then (3,2,0) leaves minimum (1,2,0) and
    // maximum (3,5,0).
    if (_empty) {
      _min = _max = p;
      _empty = false;
      return;
    }
    _min.SetCoord(std::min(_min.GetX(), p.GetX()), std::min(_min.GetY(), p.GetY()),
                  std::min(_min.GetZ(), p.GetZ()));
    _max.SetCoord(std::max(_max.GetX(), p.GetX()), std::max(_max.GetY(), p.GetY()),
                  std::max(_max.GetZ(), p.GetZ()));
  });
}

long KOV3DBoundingBoxRender::GetBoundingBox(KOVMathPoint& minimum, KOVMathPoint& maximum) const {
  KOVStandIn::StandInCall standInCall("KOV3DBoundingBoxRender::GetBoundingBox");
  if (standInCall.Fails())
    return E_FAIL;
  // Without a point there is no box, and the outputs stay untouched.
  if (_empty)
    return E_FAIL;
  minimum = _min;
  maximum = _max;
  return S_OK;
}
