// The worker of the placement dispatch that is not built yet. It reports the unexpected call
// and answers E_NOTIMPL, so that a placement reaching it fails
// visibly and changes nothing.
#include <string>

#include "KOVL3dUpdateManager.h"
#include "KOVUBRTraceServices.h"

namespace {

long NotBuilt(const std::string& call, int line) {
  KOVUBRTraceServices::DumpUnexpectedError("KOVL3dUpdateManager", call.c_str(), line, call.c_str(),
                                           __FILE__);
  return E_NOTIMPL;
}

}  // namespace

long KOVL3dUpdateManager::InsertBetweenParts(KOVL3dPartPositionData*, KOVL3dPortDataTevPort*,
                                             KOVL3dPortDataTevPort*) {
  return NotBuilt("InsertBetweenParts(part port, part port)", __LINE__);
}
