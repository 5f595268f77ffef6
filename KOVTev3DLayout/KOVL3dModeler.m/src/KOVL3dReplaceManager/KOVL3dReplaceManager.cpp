// The replace manager's life, its context and insert index, and its registration: made by
// class name, and answering KOVIL3dReplaceManager through the forwarding implementation bound
// to its type.
#include "KOVL3dReplaceManager.h"

#include <utility>

#include "KOVDictionary.h"
#include "KOVL3dIdioms.h"
#include "KOVL3dRegistration.h"
#include "TIE_KOVIL3dReplaceManager.h"

KOVL3dReplaceManager::KOVL3dReplaceManager()
    : _Records(new KOVCollection<KOVL3dReplacePartData*>), _Context(nullptr), _InsertIndex(-1) {}

KOVL3dReplaceManager::~KOVL3dReplaceManager() {
  // The manager owns the records that RecordConnectionsBeforeReplace appends. Deleting a part
  // record deletes its connection records in turn, and each of those releases the route it holds.
  for (KOVL3dReplacePartData* record : *_Records)
    delete record;
  delete _Records;
  _Records = nullptr;
  if (KOVIPrdObject* context = std::exchange(_Context, nullptr))
    context->Release();
}

const KOVMetaClass& KOVL3dReplaceManager::MetaObject() {
  static constexpr KOVMetaClass meta("KOVL3dReplaceManager", "KOVTev3DLayout", "KOVBaseUnknown");
  return meta;
}

long KOVL3dReplaceManager::SetReplaceContext(KOVIPrdObject* context) {
  if (!context)
    return E_INVALIDARG;
  // The new reference is taken before the previous one is released, so setting the same context
  // again cannot drop its last reference in between.
  context->AddRef();
  if (KOVIPrdObject* previous = std::exchange(_Context, context))
    previous->Release();
  return S_OK;
}

void KOVL3dReplaceManager::SetInsertIndex(int index) {
  // The value is stored unchecked; ReconnectPartsAfterReplace rejects 0 and anything below -1.
  // With three new parts and index 1, it moves the third part to the front before pairing parts
  // with records.
  _InsertIndex = index;
}

KOVIPrdObject_var KOVL3dReplaceManager::ContextProduct() const {
  // A missing context and a failed lookup both give a null product, which the record and reconnect
  // steps turn into E_FAIL.
  if (!_Context)
    return KOVIPrdObject_var();
  KOVIPrdObject_var product;
  if (FAILED(_Context->GetRelatedObject(IID_KOVIPrdObject, KOVL3d::Into(product))))
    return KOVIPrdObject_var();
  return KOVL3d::Query<KOVIPrdObject>(product);
}

namespace {

KOVBaseUnknown* MakeKOVL3dReplaceManager() {
  return new KOVL3dReplaceManager;
}

KOVBaseUnknown* MakeTIEKOVIL3dReplaceManager() {
  return static_cast<KOVIL3dReplaceManager*>(new TIEKOVIL3dReplaceManager<KOVL3dReplaceManager>);
}

KOVOMModule* RegisterKOVL3dReplaceManagerClass() {
  KOVFillDictionary(KOVL3dReplaceManager::MetaObject().GetClassName(), MakeKOVL3dReplaceManager);
  return KOVL3dModelerModule();
}

KOVOMModule* RegisterTIEKOVIL3dReplaceManager() {
  // The class name is the same key as in the registration above; the interface id tells the two
  // entries apart.
  KOVFillDictionary(KOVL3dReplaceManager::MetaObject().GetClassName(), IID_KOVIL3dReplaceManager,
                    MakeTIEKOVIL3dReplaceManager);
  return KOVL3dModelerModule();
}

}  // namespace

KOV_L3D_REGISTRATION(RegisterKOVL3dReplaceManagerClass);
KOV_L3D_REGISTRATION(RegisterTIEKOVIL3dReplaceManager);
