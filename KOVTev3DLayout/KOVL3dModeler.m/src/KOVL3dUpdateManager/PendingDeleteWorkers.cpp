// The disconnection and merge routines the delete update calls that are not
// built yet. Each reports the unexpected call and answers E_NOTIMPL, so that a delete reaching
// one fails visibly and changes nothing.
#include "KOVL3dUpdateManager.h"
#include "KOVUBRTraceServices.h"

namespace {

long NotBuilt(const char* call, int line) {
  KOVUBRTraceServices::DumpUnexpectedError("KOVL3dUpdateManager", call, line, call, __FILE__);
  return E_NOTIMPL;
}

}  // namespace

long KOVL3dUpdateManager::DisconnectPartForDelete(KOVL3dPortData*, KOVIL3dRoute*, KOVIL3dRoute*,
                                                  unsigned char) {
  return NotBuilt("DisconnectPartForDelete", __LINE__);
}

long KOVL3dUpdateManager::MergeRoutes(KOVIL3dRoute_var&, KOVIL3dRoute_var&, KOVL3dPortDataTevPort*,
                                      KOVL3dPortDataTevPort*) {
  return NotBuilt("MergeRoutes", __LINE__);
}

long KOVL3dUpdateManager::DeleteAndCreateConnection(const KOVListPtrKOVBaseUnknown&,
                                                    const KOVBaseUnknown_var&, const unsigned char&,
                                                    KOVListPtrKOVBaseUnknown&) {
  return NotBuilt("DeleteAndCreateConnection", __LINE__);
}
