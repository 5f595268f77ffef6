#pragma once
// Port services of the layout, offered by a registered component.
#include "KOVBaseUnknown.h"
#include "KOVL3gGeomPortTypeEnum.h"
#include "KOVMathPoint.h"
#include "KOVMathVector.h"
#include "KOVUnicodeString.h"

KOV_DECLARE_IID(KOVIL3dPortServ);

class KOV_PLATFORM_API KOVIL3dPortServ : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVIL3dPortServ, KOVBaseUnknown)

 public:
  // A new port of the application on the part (one reference for the caller; the out port
  // must be null on entry), with its axis system at the position and, for the port types that
  // carry one, an offset point.
  virtual long CreatePort(KOVBaseUnknown* part, const KOVUnicodeString& application,
                          const KOVMathPoint& position, const KOVMathVector& direction,
                          const KOVMathVector& up, const KOVL3gGeomPortTypeEnum& portType,
                          const KOVUnicodeString& name, KOVBaseUnknown*& port,
                          KOVMathPoint* offsetPoint) = 0;
};
KOV_DECLARE_VAR(KOVIL3dPortServ);
