#pragma once
// Symbols of libKOVL3dModeler that other modules may use; everything else stays hidden.
#define ExportedByKOVL3dModeler __attribute__((visibility("default")))
