// The branch-ports manager of a product as an application sub-object: its reference's own.
#include "KOVITevBranchPortsMgr.h"
#include "KOVITevObject.h"
#include "control/Faults.h"
#include "product/Port.h"
#include "product/Product.h"
#include "tev/TevObjects.h"

namespace KOVStandIn {
namespace {

// A product in an application gives its reference's branch-ports manager, when the reference
// keeps one; none otherwise.
KOVBaseUnknown* MakeBranchPortsMgr(KOVBaseUnknown* object, const KOVUnicodeString&) {
  Product* reference = Product::FromInterface(object);
  if (!reference)
    if (Occurrence* occurrence = Occurrence::FromInterface(object))
      reference = occurrence->Reference();
  if (!reference)
    return nullptr;
  KOVITevBranchPortsMgr_var manager(static_cast<KOVIPrdObject*>(reference));
  if (manager == NULL_var)
    return nullptr;
  KOVITevBranchPortsMgr* handed = manager;
  handed->AddRef();
  return handed;
}

[[maybe_unused]] const bool registered = [] {
  RegisterTevSubObject(IID_KOVITevBranchPortsMgr, MakeBranchPortsMgr);
  return true;
}();

}  // namespace
}  // namespace KOVStandIn
