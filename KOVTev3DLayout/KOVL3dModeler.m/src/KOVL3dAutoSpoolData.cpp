#include "KOVL3dAutoSpoolData.h"

int KOVL3dAutoSpoolData::_ObjectCount = 0;
KOVL3dAutoSpoolData* KOVL3dAutoSpoolData::_pGlobalL3dAutoSpoolData = nullptr;

KOVL3dAutoSpoolData* KOVL3dAutoSpoolData::GetAutoSpoolDataObject() {
  ++_ObjectCount;
  if (!_pGlobalL3dAutoSpoolData)
    _pGlobalL3dAutoSpoolData = new KOVL3dAutoSpoolData();
  return _pGlobalL3dAutoSpoolData;
}

// The count never goes below 0: a removal that finds it at 0 has no use to give back, and a
// count left at -1 would keep the next holder, and its records, alive past its last user.
void KOVL3dAutoSpoolData::RemoveAutoSpoolDataObject() {
  if (_ObjectCount == 0)
    return;
  --_ObjectCount;
  if (_ObjectCount == 0 && _pGlobalL3dAutoSpoolData) {
    delete _pGlobalL3dAutoSpoolData;
    _pGlobalL3dAutoSpoolData = nullptr;
  }
}

KOVL3dAutoSpoolData::~KOVL3dAutoSpoolData() {
  for (int i = _spools.Size(); i >= 1; --i)
    delete _spools[i];
  _spools.RemoveAll();
}

void KOVL3dAutoSpoolData::AppendSpoolList(KOVListPtrKOVL3dFluSpoolData& spools) {
  _spools.RemoveAll();
  _spools.Append(spools);
}

void KOVL3dAutoSpoolData::GetSpoolList(KOVListPtrKOVL3dFluSpoolData& spools) {
  spools.Append(_spools);
}
