#pragma once
// Members to be moved under a destination occurrence.
#include "KOVBaseUnknown.h"
#include "KOVL3dModelerExport.h"
#include "KOVListValKOVBaseUnknown_var.h"

class ExportedByKOVL3dModeler KOVL3dFluSpoolPartReshuffleData {
 public:
  KOVL3dFluSpoolPartReshuffleData();
  KOVL3dFluSpoolPartReshuffleData(const KOVL3dFluSpoolPartReshuffleData& other);
  KOVL3dFluSpoolPartReshuffleData& operator=(const KOVL3dFluSpoolPartReshuffleData& other);
  virtual ~KOVL3dFluSpoolPartReshuffleData();

  void GetMembersList(KOVListValKOVBaseUnknown_var& members);
  void SetMembersList(const KOVListValKOVBaseUnknown_var& members);
  // One reference for the caller; the pointer is left untouched when none is held.
  void GetDestinationOcc(KOVBaseUnknown*& occurrence);
  // Null changes nothing.
  void SetDestinationOcc(KOVBaseUnknown* occurrence);

 private:
  KOVBaseUnknown* _destination = nullptr;  // one reference
  KOVListValKOVBaseUnknown_var _members;
};
