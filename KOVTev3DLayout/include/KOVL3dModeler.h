#pragma once
// The module marker of libKOVL3dModeler: the host looks it up to tell the module is present.
#include "KOVL3dModelerExport.h"

extern "C" ExportedByKOVL3dModeler int HALVERNE_QUINTARO_PRX2_INTERNAL_KOVL3dModeler();
