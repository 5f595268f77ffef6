#pragma once
// Electrical entities of the stand-in: branch segments, branches, multi-branchable instances
// and bundles, with what the fluidic electrical services read of them.
#include <string>
#include <vector>

#include "KOVBaseUnknown.h"
#include "KOVISpecObject.h"

namespace KOVStandIn {

enum class ElecKind { Segment, Branch, MultiBranchable, Bundle };

struct ElecData {
  ElecKind kind = ElecKind::Segment;
  std::string subType;
  int profileType = 0;  // 0: no profile
  KOVISpecObject_var representation;
  KOVBaseUnknown_var multiBranchable;
  KOVBaseUnknown_var reference;
  std::vector<KOVBaseUnknown_var> segments;  // of a bundle
};

// An entity answering the interfaces of its kind (one reference for the caller).
KOVBaseUnknown* MakeElecEntity(const ElecData& data);
// An extremity of a segment at the point (one reference for the caller).
KOVBaseUnknown* MakeSegmentExtremity(KOVISpecObject* point);

}  // namespace KOVStandIn
