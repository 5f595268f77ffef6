#pragma once
// What the routes hold of one part about to be replaced: a record per port connected to a
// route, owned and deleted with it.
#include "KOVCollection.h"
#include "KOVL3dModelerExport.h"
#include "KOVL3dReplaceConnectionData.h"

class ExportedByKOVL3dModeler KOVL3dReplacePartData {
 public:
  KOVL3dReplacePartData() = default;
  // The connection records would be deleted twice.
  KOVL3dReplacePartData(const KOVL3dReplacePartData&) = delete;
  KOVL3dReplacePartData& operator=(const KOVL3dReplacePartData&) = delete;
  virtual ~KOVL3dReplacePartData();

  KOVCollection<KOVL3dReplaceConnectionData*> _Connections;  // owned
};
