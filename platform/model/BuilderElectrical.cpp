// The builder's electrical entities.
#include "control/Faults.h"
#include "model/Builder.h"
#include "tev/Electrical.h"

namespace KOVStandIn {

KOVBaseUnknown_var Builder::ElecEntity(const ElecSpec& spec) {
  const KOVStandIn::StandInScope standInScope;
  ElecData data;
  // The cast goes by number, so the enumerators of spec.kind and ElecKind must keep the same
  // values in the same order.
  data.kind = static_cast<ElecKind>(static_cast<int>(spec.kind));
  data.subType = spec.subType;
  data.profileType = spec.profileType;
  data.representation = spec.representation;
  data.multiBranchable = spec.multiBranchable;
  data.reference = spec.reference;
  data.segments = spec.segments;
  KOVBaseUnknown_var entity;
  // Attach takes over the reference that MakeElecEntity returns; building the handle from the
  // pointer would add a second one.
  entity.Attach(MakeElecEntity(data));
  return entity;
}

KOVBaseUnknown_var Builder::SegmentExtremity(const KOVISpecObject_var& point) {
  const KOVStandIn::StandInScope standInScope;
  KOVBaseUnknown_var extremity;
  extremity.Attach(MakeSegmentExtremity(point.get()));
  return extremity;
}

}  // namespace KOVStandIn
