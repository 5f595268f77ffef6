#pragma once
// The port service component, registered by its class name as the implementation of
// KOVIL3dPortServ; other modules make it with KOVInstantiateComponent. No state.
#include "KOVIL3dPortServ.h"
#include "KOVL3dModelerExport.h"

class ExportedByKOVL3dModeler KOVEL3dPortServ : public KOVImplements<KOVIL3dPortServ> {
  KOV_DECLARE_CLASS(KOVEL3dPortServ, KOVBaseUnknown)

 public:
  KOVEL3dPortServ() = default;
  KOVEL3dPortServ(const KOVEL3dPortServ&) = delete;
  KOVEL3dPortServ& operator=(const KOVEL3dPortServ&) = delete;

  // Null: instances come only from the creation function registered under the class name.
  static KOVEL3dPortServ* CreateItself();

  // A port of the application ("KOVPiping", "KOVHVAC", "KOVRaceway") on the part, of the
  // knowledge type "Piping_Port", "HVAC_PartPort" or "Raceway_PartPort", with an offset point
  // published as "<name>_Offset" for the port types 3 and 4. Refused arguments and name clashes
  // give E_INVALIDARG with nothing made; a failing platform step E_FAIL, and a failure before
  // the port exists takes its axis system and offset point out of the part again.
  long CreatePort(KOVBaseUnknown* part, const KOVUnicodeString& application,
                  const KOVMathPoint& position, const KOVMathVector& direction,
                  const KOVMathVector& up, const KOVL3gGeomPortTypeEnum& portType,
                  const KOVUnicodeString& name, KOVBaseUnknown*& port,
                  KOVMathPoint* offsetPoint) override;
};
