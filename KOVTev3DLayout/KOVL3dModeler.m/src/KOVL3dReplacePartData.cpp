// The record of one replaced part: its connection records.
#include "KOVL3dReplacePartData.h"

KOVL3dReplacePartData::~KOVL3dReplacePartData() {
  for (KOVL3dReplaceConnectionData* connection : _Connections)
    delete connection;
  _Connections.RemoveAll();
}
