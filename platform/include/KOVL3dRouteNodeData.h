#pragma once
// What is attached at a route node: the node's port feature and its product, the source port
// and source product it comes from, the indices of the route points that belong to the same
// attachment and of the directional points tied to it. Made with one reference, which the
// receiver releases.
#include "KOVBaseUnknown.h"
#include "KOVIPrdObject.h"
#include "KOVRawCollint.h"

class KOV_PLATFORM_API KOVL3dRouteNodeData : public KOVBaseUnknown {
  KOV_DECLARE_CLASS(KOVL3dRouteNodeData, KOVBaseUnknown)

 public:
  KOVL3dRouteNodeData(const KOVBaseUnknown_var& nodePort, const KOVIPrdObject_var& nodeProduct,
                      const KOVBaseUnknown_var& sourcePort, const KOVIPrdObject_var& sourceProduct,
                      const KOVRawCollint& relatedPoints,
                      const KOVRawCollint& relatedDirectionalPoints);
  ~KOVL3dRouteNodeData() override;

  // Each getter gives S_OK with the object, S_FALSE with an empty one.
  long GetNodePort(KOVBaseUnknown_var& port) const;
  long GetNodeProduct(KOVIPrdObject_var& product) const;
  long GetRelatedSourcePort(KOVBaseUnknown_var& port) const;
  long GetRelatedSourceProduct(KOVIPrdObject_var& product) const;
  // The indices replace the list's content.
  long GetRelatedPoints(KOVRawCollint& indices) const;
  long GetRelatedDirectionalPoints(KOVRawCollint& indices) const;

 private:
  KOVBaseUnknown_var _nodePort;
  KOVIPrdObject_var _nodeProduct;
  KOVBaseUnknown_var _sourcePort;
  KOVIPrdObject_var _sourceProduct;
  KOVRawCollint _relatedPoints;
  KOVRawCollint _relatedDirectionalPoints;
};
