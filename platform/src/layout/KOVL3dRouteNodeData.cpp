/*
 * Keeps what is known about a route node: its port and product, the related source port and
 * product, and two lists of point indices, all handed in at construction. The handle getters go
 * through Give, so each of them reports a missing object in the same way.
 */
#include "KOVL3dRouteNodeData.h"
#include "control/Faults.h"

namespace {
// Assigns even when nothing is held, so the caller's handle is cleared instead of keeping an old
// object. S_FALSE marks that case, and SUCCEEDED alone does not reveal it.
template <class Var>
long Give(const Var& held, Var& out) {
  out = held;
  return held ? S_OK : S_FALSE;
}
}  // namespace

KOVL3dRouteNodeData::KOVL3dRouteNodeData(const KOVBaseUnknown_var& nodePort,
                                         const KOVIPrdObject_var& nodeProduct,
                                         const KOVBaseUnknown_var& sourcePort,
                                         const KOVIPrdObject_var& sourceProduct,
                                         const KOVRawCollint& relatedPoints,
                                         const KOVRawCollint& relatedDirectionalPoints)
    : _nodePort(nodePort),
      _nodeProduct(nodeProduct),
      _sourcePort(sourcePort),
      _sourceProduct(sourceProduct),
      _relatedPoints(relatedPoints),
      _relatedDirectionalPoints(relatedDirectionalPoints) {}

KOVL3dRouteNodeData::~KOVL3dRouteNodeData() = default;

long KOVL3dRouteNodeData::GetNodePort(KOVBaseUnknown_var& port) const {
  return Give(_nodePort, port);
}

long KOVL3dRouteNodeData::GetNodeProduct(KOVIPrdObject_var& product) const {
  return Give(_nodeProduct, product);
}

long KOVL3dRouteNodeData::GetRelatedSourcePort(KOVBaseUnknown_var& port) const {
  return Give(_sourcePort, port);
}

long KOVL3dRouteNodeData::GetRelatedSourceProduct(KOVIPrdObject_var& product) const {
  return Give(_sourceProduct, product);
}

long KOVL3dRouteNodeData::GetRelatedPoints(KOVRawCollint& indices) const {
  KOVStandIn::StandInCall standInCall("KOVL3dRouteNodeData::GetRelatedPoints");
  if (standInCall.Fails())
    return E_FAIL;
  // Replaces the caller's list. An empty list is still S_OK, unlike an empty handle.
  indices = _relatedPoints;
  return S_OK;
}

long KOVL3dRouteNodeData::GetRelatedDirectionalPoints(KOVRawCollint& indices) const {
  indices = _relatedDirectionalPoints;
  return S_OK;
}
