#include "KOVL3dAutoSpoolData.h"

int KOVL3dAutoSpoolData::_ObjectCount = 0;
KOVL3dAutoSpoolData* KOVL3dAutoSpoolData::_pGlobalL3dAutoSpoolData = nullptr;

KOVL3dAutoSpoolData* KOVL3dAutoSpoolData::GetAutoSpoolDataObject() {
  ++_ObjectCount;
  if (!_pGlobalL3dAutoSpoolData)
    _pGlobalL3dAutoSpoolData = new KOVL3dAutoSpoolData();
  return _pGlobalL3dAutoSpoolData;
}

// The count has no floor: a removal at 0 leaves it at -1 and the holder alive until a later
// removal brings it back to 0.
void KOVL3dAutoSpoolData::RemoveAutoSpoolDataObject() {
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
