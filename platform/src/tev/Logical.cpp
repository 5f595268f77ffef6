/*
 * Gives objects of bound types a logical view with a linked flag, and implements two
 * KOVTevPLMServices queries, one on an object's type name and one on the top of its occurrence
 * tree. BindLogicalInterface registers the view's maker for a type; SetPhysicalLink then reaches
 * the view by asking the object for KOVITevLogical and sets the flag that HasPhysicalLink reports.
 */
#include "tev/Logical.h"

#include "KOVDictionary.h"
#include "KOVITevAppObject.h"
#include "KOVITevLogical.h"
#include "KOVTevPLMServices.h"
#include "control/Faults.h"
#include "product/Product.h"

namespace KOVStandIn {
namespace {

// A logical object follows no specification of its own; it knows whether it is linked.
class LogicalView : public KOVImplements<KOVITevLogical> {
  KOV_DECLARE_CLASS(LogicalView, KOVBaseUnknown)

 public:
  long GetSpecification(const KOVUnicodeString&, KOVTevPRMSpecification*& specification) override {
    specification = nullptr;
    return E_FAIL;
  }
  long HasPhysicalLink(unsigned char& linked) override {
    // Cleared before the fault check, so a failed call also leaves the answer at not linked.
    linked = 0;
    KOVStandIn::StandInCall standInCall("KOVITevLogical::HasPhysicalLink");
    if (standInCall.Fails())
      return E_FAIL;
    linked = _linked ? 1 : 0;
    return S_OK;
  }
  void SetLinked(bool linked) { _linked = linked; }

 private:
  bool _linked = false;
};

KOVBaseUnknown* MakeLogicalView() {
  return static_cast<KOVITevLogical*>(new LogicalView);
}

}  // namespace

void BindLogicalInterface(const std::string& type) {
  KOVFillDictionary(type.c_str(), IID_KOVITevLogical, MakeLogicalView);
}

bool SetPhysicalLink(KOVBaseUnknown* object, bool linked) {
  KOVITevLogical_var logical(object);
  // Another implementation may answer the interface; it has no flag to set here, so the cast gives
  // null and the caller gets false.
  auto* view = logical ? dynamic_cast<LogicalView*>(logical.get()) : nullptr;
  if (!view)
    return false;
  view->SetLinked(linked);
  return true;
}

}  // namespace KOVStandIn

long KOVTevPLMServices::DoesObjectSupportType(KOVBaseUnknown* object, const KOVUnicodeString& type,
                                              unsigned char& answer) {
  answer = 0;
  KOVStandIn::StandInCall standInCall("KOVTevPLMServices::DoesObjectSupportType");
  if (standInCall.Fails())
    return E_FAIL;
  if (!object || type.IsNull())
    return E_INVALIDARG;
  KOVITevAppObject_var appObject(object);
  // An object without this interface is a failure, not an answer of no: callers must check the
  // result before they read answer.
  if (!appObject)
    return E_FAIL;
  // An occurrence's own view gives its reference's type name: compared in place.
  if (const KOVStandIn::Occurrence* occurrence = KOVStandIn::Occurrence::FromInterface(object);
      occurrence && static_cast<const KOVITevAppObject*>(occurrence) == appObject.get()) {
    answer = occurrence->HasTypeName(type) ? 1 : 0;
    return S_OK;
  }
  KOVUnicodeString name;
  if (FAILED(appObject->GetTypeName(name)))
    return E_FAIL;
  // Only the object's own type name is compared; no parent type is consulted here.
  answer = name == type ? 1 : 0;
  return S_OK;
}

long KOVTevPLMServices::GetRootFather(KOVBaseUnknown* occurrence, KOVBaseUnknown*& root) {
  root = nullptr;
  KOVStandIn::StandInCall standInCall("KOVTevPLMServices::GetRootFather");
  if (standInCall.Fails())
    return E_FAIL;
  KOVStandIn::Occurrence* model = KOVStandIn::Occurrence::FromInterface(occurrence);
  if (!model)
    return E_FAIL;
  // Climbs until an occurrence has no father. For a part in an assembly under a root this takes
  // two steps; an occurrence that is already the root is returned itself.
  while (model->Father())
    model = model->Father();
  root = static_cast<KOVIPLMNavOccurrence*>(model);
  // The caller receives a reference of its own and has to release it.
  root->AddRef();
  return S_OK;
}
