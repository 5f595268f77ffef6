#pragma once
// The process-wide, use-counted holder through which the host hands a spool forecast to the
// spool engine. Every GetAutoSpoolDataObject is matched by one RemoveAutoSpoolDataObject; the
// holder and the records it owns go when the count comes back to 0.
#include "KOVL3dModelerExport.h"
#include "KOVListPtrKOVL3dFluSpoolData.h"

class ExportedByKOVL3dModeler KOVL3dAutoSpoolData {
 public:
  static KOVL3dAutoSpoolData* GetAutoSpoolDataObject();
  static void RemoveAutoSpoolDataObject();

  // The holder's list becomes the given records, which it then owns. The records it held
  // before are dropped from it, not deleted.
  void AppendSpoolList(KOVListPtrKOVL3dFluSpoolData& spools);
  // Appends the holder's records to the caller's list; they stay the holder's.
  void GetSpoolList(KOVListPtrKOVL3dFluSpoolData& spools);

  KOVL3dAutoSpoolData(const KOVL3dAutoSpoolData&) = delete;
  KOVL3dAutoSpoolData& operator=(const KOVL3dAutoSpoolData&) = delete;

 private:
  KOVL3dAutoSpoolData() = default;
  virtual ~KOVL3dAutoSpoolData();

  KOVListPtrKOVL3dFluSpoolData _spools;
  static int _ObjectCount;
  static KOVL3dAutoSpoolData* _pGlobalL3dAutoSpoolData;
};
