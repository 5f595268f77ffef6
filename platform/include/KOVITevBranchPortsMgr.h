#pragma once
// The branch ports of a route's reference: the ports where rigid branches and grid parts are
// attached to the route, each with what is attached there and where it stands.
#include "KOVBaseUnknown.h"
#include "KOVITevPort.h"
#include "KOVListValKOVBaseUnknown_var.h"
#include "KOVListValKOVMathPoint.h"

KOV_DECLARE_IID(KOVITevBranchPortsMgr);

class KOV_PLATFORM_API KOVITevBranchPortsMgr : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVITevBranchPortsMgr, KOVBaseUnknown)

 public:
  // Appends, in parallel and in the order the ports were made, the branch ports (KOVITevPort,
  // kind 3), the object attached at each and each port's position (millimetres, in the
  // reference's frame).
  virtual long ListBranchPorts(KOVListValKOVBaseUnknown_var& ports,
                               KOVListValKOVBaseUnknown_var& objects,
                               KOVListValKOVMathPoint& positions) = 0;
  // Takes the port off the reference; E_FAIL when the reference has no such branch port.
  virtual long RemoveBranchPort(KOVITevPort* port) = 0;
};
KOV_DECLARE_VAR(KOVITevBranchPortsMgr);
