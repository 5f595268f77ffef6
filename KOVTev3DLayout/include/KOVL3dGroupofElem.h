#pragma once
// A match between a forecast spool and an existing spool: how many of the forecast's members
// the existing spool holds.
#include "KOVITevSpool.h"
#include "KOVL3dFluSpoolData.h"
#include "KOVL3dModelerExport.h"

struct ExportedByKOVL3dModeler KOVL3dGroupofElem {
  KOVL3dGroupofElem() = default;
  KOVL3dGroupofElem(const KOVL3dGroupofElem&) = default;
  KOVL3dGroupofElem& operator=(const KOVL3dGroupofElem&) = default;
  ~KOVL3dGroupofElem() {
    _Count = 0;
    _Spool = NULL_var;
    _SpoolData = nullptr;
  }

  int _Count = 0;
  KOVITevSpool_var _Spool;
  KOVL3dFluSpoolData* _SpoolData = nullptr;  // not owned
};
