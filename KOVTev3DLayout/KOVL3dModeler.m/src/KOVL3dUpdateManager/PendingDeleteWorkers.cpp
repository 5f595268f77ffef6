// The connection re-creation the delete update calls, not built yet: it reports the
// unexpected call and answers E_NOTIMPL, so that a delete reaching it fails visibly and
// changes nothing.
#include "KOVL3dUpdateManager.h"
#include "KOVUBRTraceServices.h"

namespace {

long NotBuilt(const char* call, int line) {
  KOVUBRTraceServices::DumpUnexpectedError("KOVL3dUpdateManager", call, line, call, __FILE__);
  return E_NOTIMPL;
}

}  // namespace

long KOVL3dUpdateManager::DeleteAndCreateConnection(const KOVListPtrKOVBaseUnknown&,
                                                    const KOVBaseUnknown_var&, const unsigned char&,
                                                    KOVListPtrKOVBaseUnknown&) {
  return NotBuilt("DeleteAndCreateConnection", __LINE__);
}
