#pragma once
// The attribute service component, registered by its class name as the implementation of
// KOVIL3dAttributeServ; other modules make it with KOVInstantiateComponent. No state.
#include "KOVIL3dAttributeServ.h"
#include "KOVL3dModelerExport.h"

class ExportedByKOVL3dModeler KOVEL3dAttributeServ : public KOVImplements<KOVIL3dAttributeServ> {
  KOV_DECLARE_CLASS(KOVEL3dAttributeServ, KOVBaseUnknown)

 public:
  KOVEL3dAttributeServ() = default;
  KOVEL3dAttributeServ(const KOVEL3dAttributeServ&) = delete;
  KOVEL3dAttributeServ& operator=(const KOVEL3dAttributeServ&) = delete;

  // Null: instances come only from the creation function registered under the class name.
  static KOVEL3dAttributeServ* CreateItself();

  // The sub type of a support (its "V_Tev_SubType" parameter; S_FALSE when it cannot be read),
  // of an equipment (the equipment's own), or of another object (its "V_SubPartType").
  long GetSubType(KOVBaseUnknown* object, KOVUnicodeString& subType) override;
};
