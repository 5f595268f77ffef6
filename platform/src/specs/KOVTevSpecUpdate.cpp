/*
 * Answers the two update calls on a feature, which share one path: note the call in the journal,
 * let an armed fault fail it, then count the update on the model feature and let the route ends
 * follow.
 */
#include "KOVTevSpecUpdate.h"

#include "control/Faults.h"
#include "control/Journal.h"
#include "product/RouteProducts.h"
#include "specs/Feature.h"

namespace {
// An update succeeds for any feature of the model; armed faults make it fail (negative result)
// or raise.
long Update(KOVStandIn::FaultPointName call, KOVISpecObject* feature, int mode,
            const KOVUnicodeString& name) {
  KOVStandIn::StandInCall standInCall(call);
  // Recording comes before the failure check, so a call that returns E_FAIL is still in the
  // journal.
  KOVStandIn::Record(call.c_str(), {feature ? feature->GetName().ToUtf8() : "",
                                    std::to_string(mode), name.ToUtf8()});
  if (standInCall.Fails())
    return E_FAIL;
  auto* model = KOVStandIn::Feature::FromInterface(feature);
  if (!model)
    return E_FAIL;
  model->CountUpdate();
  KOVStandIn::FollowRouteEnds(model);
  return S_OK;
}
}  // namespace

long KOVTevSpecUpdate::UpdateP(KOVISpecObject* feature, int mode, const KOVUnicodeString& name) {
  return Update("KOVTevSpecUpdate::UpdateP", feature, mode, name);
}

long KOVTevSpecUpdate::UpdateSP(KOVISpecObject* feature, int mode, const KOVUnicodeString& name) {
  return Update("KOVTevSpecUpdate::UpdateSP", feature, mode, name);
}
