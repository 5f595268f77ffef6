#pragma once
// The branch ports of a route, as its application's sub-object gives them: the ports other
// routes branch off at, each with the geometric set of its branch features.
#include "KOVBaseUnknown.h"
#include "KOVListValKOVBaseUnknown_var.h"

KOV_DECLARE_IID(KOVITevBranchPortsMgr);

class KOV_PLATFORM_API KOVITevBranchPortsMgr : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVITevBranchPortsMgr, KOVBaseUnknown)

 public:
  // Appends the route's branch ports, the routes branching there and their points at the
  // ports, as three lists; the stand-in lists no branching routes or points.
  virtual long ListBranchPorts(KOVListValKOVBaseUnknown_var& ports,
                               KOVListValKOVBaseUnknown_var& routes,
                               KOVListValKOVBaseUnknown_var& points) = 0;
};
KOV_DECLARE_VAR(KOVITevBranchPortsMgr);
