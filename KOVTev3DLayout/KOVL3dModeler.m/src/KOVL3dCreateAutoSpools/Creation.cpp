// Spools made into products: one spool product under a parent, the spools of the held
// forecast, the spools of a selection walked without a forecast, and the end of both
// creations with the information error of the parts left out of spools.
#include <vector>

#include "KOVIOccurrenceServices.h"
#include "KOVIPLMProducts.h"
#include "KOVIPrdObject.h"
#include "KOVITevAppObject.h"
#include "KOVITevObject.h"
#include "KOVL3dAutoSpoolCreateNotif.h"
#include "KOVL3dAutoSpoolData.h"
#include "KOVL3dAutoSpoolError.h"
#include "KOVL3dAutoSpoolErrorNotif.h"
#include "KOVL3dCreateAutoSpools.h"
#include "KOVL3dFluSpoolData.h"
#include "KOVL3dIdioms.h"
#include "KOVTevAsmServices.h"
#include "KOVTevPLMServices.h"
#include "KOVTevProdServices.h"
#include "KOVTevTechVariable.h"
#include "KOVUbrVariablesManager.h"

using KOVL3d::Identity;
using KOVL3d::Into;
using KOVL3d::Query;

namespace {

bool AutoSpoolUpdateOn() {
  int status = 0;
  KOVTevTechVariable::GetVariableStatus("LA_QMR_AutoSpoolUpdate", status);
  return status != 0;
}

// The father occurrence of an object; null when it is none or has none.
KOVIPLMNavOccurrence_var FatherOf(KOVBaseUnknown* object) {
  const KOVIPLMNavOccurrence_var occurrence = Query<KOVIPLMNavOccurrence>(object);
  KOVIPLMNavOccurrence_var father;
  if (occurrence != NULL_var)
    occurrence->GetFather(Into(father));
  return father;
}

// Gives the shared forecast holder back on every exit.
class HolderUse {
 public:
  HolderUse() : _holder(KOVL3dAutoSpoolData::GetAutoSpoolDataObject()) {}
  HolderUse(const HolderUse&) = delete;
  HolderUse& operator=(const HolderUse&) = delete;
  // The holder is given back only if one was obtained. Copying is deleted above because a copy
  // would give it back a second time.
  ~HolderUse() {
    if (_holder)
      KOVL3dAutoSpoolData::RemoveAutoSpoolDataObject();
  }
  KOVL3dAutoSpoolData* Get() const { return _holder; }

 private:
  KOVL3dAutoSpoolData* _holder;
};

}  // namespace

// Makes an empty spool product and places it under the parent. iStart only supplies the
// application, and through it the spool type; adding the members, iStart included, is up to the
// caller. _RootOcc must be set beforehand, and oSpool is written only when every step has
// succeeded.
long KOVL3dCreateAutoSpools::CreateSpool(const KOVUnicodeString& iName, KOVBaseUnknown_var& iStart,
                                         KOVIPLMNavOccurrence* iParentOcc, KOVITevSpool_var& oSpool,
                                         unsigned char iNameChanged) {
  if (iStart == NULL_var || !iParentOcc || _RootOcc == NULL_var)
    return E_INVALIDARG;
  const int version = KOVUbrVariablesManager::GetRecordYRVVersion("IsNewVersion", 1);
  // iName is used when the version reads 0 or the name was changed; with version 1 and
  // iNameChanged 0 an empty name goes to the product creation instead. The notification at the end
  // carries this same name, so it can be empty too.
  const KOVUnicodeString name = version == 0 || iNameChanged == 1 ? iName : KOVUnicodeString();

  const KOVITevObject_var tev = Query<KOVITevObject>(iStart);
  KOVUnicodeString application;
  if (tev == NULL_var || FAILED(tev->GetApplicationName(application)) ||
      application.GetLengthInChar() == 0)
    return E_FAIL;
  const KOVITevAppObject_var appObject = KOVL3d::SubObject<KOVITevAppObject>(tev, application);
  if (appObject == NULL_var)
    return E_FAIL;
  KOVIType_var type;
  const long typed = appObject->GetSpoolType(Into(type));
  if (FAILED(typed) || type == NULL_var)
    return E_FAIL;

  KOVBaseUnknown_var reference;
  const long made = KOVTevProdServices::CreateProductReference(name, type, Into(reference), 1);
  if (FAILED(made) || reference == NULL_var)
    return E_FAIL;
  KOVBaseUnknown_var parentReference;
  // A product is added to a reference, not to an occurrence, so the parent occurrence is first
  // turned into its reference.
  const long read = KOVTevAsmServices::GetReferencePrd(iParentOcc, Into(parentReference));
  const KOVIPLMProducts_var products = Query<KOVIPLMProducts>(parentReference);
  if (FAILED(read) || products == NULL_var)
    return E_FAIL;
  KOVIPrdObject_var instance;
  const long added = products->AddProduct(reference, IID_KOVIPrdObject, Into(instance), 0);
  if (FAILED(added) || instance == NULL_var)
    return E_FAIL;

  KOVIOccurrenceServices_var services;
  const long found = KOVGetOccurrenceServices(Into(services));
  if (FAILED(found) || services == NULL_var)
    return E_FAIL;
  KOVListValKOVBaseUnknown_var path;
  // The path runs from the root down to the new instance. When the parent is the root itself there
  // is nothing in between, so the listing is skipped and the path holds the new instance alone.
  // Identities are compared because two interface pointers to one object may differ.
  if (Identity(iParentOcc) != Identity(_RootOcc) &&
      FAILED(services->ListInstancePath(iParentOcc, path)))
    return E_FAIL;
  path.Append(KOVBaseUnknown_var(instance));
  KOVIPLMNavOccurrence_var occurrence;
  const long placed = services->GetOccurrenceOfPath(path, _RootOcc, Into(occurrence), 1);
  // AddProduct gave an instance, but members are added through the occurrence in the tree of
  // _RootOcc, which must answer as a spool.
  const KOVITevSpool_var spool = Query<KOVITevSpool>(occurrence);
  if (FAILED(placed) || spool == NULL_var)
    return E_FAIL;
  oSpool = spool;
  DispatchNotification(new KOVL3dAutoSpoolCreateNotif(name));
  return S_OK;
}

// Hands out the parts left out of spools, appending to the caller's lists. oDone becomes 1 either
// way: S_OK says nothing was left out, S_FALSE says the spools were made and an information error
// describes the rest.
long KOVL3dCreateAutoSpools::EndCreation(KOVListValKOVBaseUnknown_var& oSingleElements,
                                         KOVListValKOVBaseUnknown_var& oForbidInputObjs,
                                         KOVListValKOVBaseUnknown_var& oForbidBorderObjs,
                                         KOVListValKOVBaseUnknown_var& oBorderBorderObjs,
                                         KOVListValKOVBaseUnknown_var& oForbidForbidObjs,
                                         unsigned char& oDone) {
  oSingleElements.Append(_ListOfSingleElements);
  oForbidInputObjs.Append(_ListOfForbidInputObjs);
  oForbidBorderObjs.Append(_ListOfForbidBorderObjs);
  oBorderBorderObjs.Append(_ListOfBorderBorderObjs);
  oForbidForbidObjs.Append(_ListOfForbidForbidObjs);
  oDone = 1;
  if (_ListOfSingleElements.Size() == 0 && _ListOfForbidInputObjs.Size() == 0 &&
      _ListOfForbidBorderObjs.Size() == 0 && _ListOfBorderBorderObjs.Size() == 0 &&
      _ListOfForbidForbidObjs.Size() == 0)
    return S_OK;
  KOVL3dAutoSpoolError* error = CreateAutoSpoolInfoError(
      _ListOfForbidInputObjs, _ListOfForbidBorderObjs, _ListOfBorderBorderObjs,
      _ListOfForbidForbidObjs, _ListOfSingleElements);
  TraceInformationError(error, __LINE__, __FILE__);
  // The last error is cleared first, so that the one registered below is the information error and
  // not a leftover from an earlier step.
  KOVError::KOVCleanLastError();
  if (error)
    KOVError::GetReturn(2, error, nullptr, __FILE__, __LINE__);  // keeps the error
  return S_FALSE;
}

// Makes one spool for each usable record of the held forecast. Callers need both the return code
// and oDone: when no record could be used the return is S_OK with oDone still 0.
long KOVL3dCreateAutoSpools::CreateSpools(KOVListValKOVBaseUnknown_var& oCreatedSpools,
                                          KOVListValKOVBaseUnknown_var& oSingleElements,
                                          KOVListValKOVBaseUnknown_var& oForbidInputObjs,
                                          KOVListValKOVBaseUnknown_var& oForbidBorderObjs,
                                          KOVListValKOVBaseUnknown_var& oBorderBorderObjs,
                                          KOVListValKOVBaseUnknown_var& oForbidForbidObjs,
                                          unsigned char& oDone) {
  oDone = 0;
  int created = 0;
  // created is captured by reference, so the lambda sees the count at the time of the failure.
  // Once a spool has been made, a later failure returns E_FAIL without this notification.
  const auto failed = [&]() {
    if (created == 0)
      DispatchNotification(new KOVL3dAutoSpoolErrorNotif("SpoolCreationError"));
    return E_FAIL;
  };
  // Declared ahead of records, so on every exit the list is destroyed before the holder is given
  // back.
  const HolderUse holder;
  if (!holder.Get())
    return failed();
  KOVListPtrKOVL3dFluSpoolData records;
  holder.Get()->GetSpoolList(records);

  if (AutoSpoolUpdateOn() && _ListOfSpoolsBefore.Size() > 0 && _SpoolMode == 2) {
    if (FAILED(DoSpoolModificationsForLinkMode(records)))
      return failed();
    // In this mode the modifications may use up the records. An empty list then means the work is
    // finished, while an empty list without that step is a failure.
    if (records.Size() == 0) {
      oDone = 1;
      return S_OK;
    }
  } else if (records.Size() == 0) {
    return failed();
  }

  for (KOVL3dFluSpoolData* record : records) {
    if (!record)
      continue;
    KOVUnicodeString name;
    record->GetSpoolName(name);
    const unsigned char nameChanged = record->IsSpoolNameChanged();
    KOVListValKOVBaseUnknown_var members;
    record->GetSpoolMembersList(members);
    // The first member gives both the parent and the spool type, so a record without one is
    // skipped, not treated as an error.
    if (members.Size() == 0 || members[1] == NULL_var)
      continue;
    // The spool is placed under the father of the first member, whatever the fathers of the other
    // members are.
    const KOVIPLMNavOccurrence_var parent = FatherOf(members[1]);
    if (parent == NULL_var)
      continue;
    KOVBaseUnknown_var first = members[1];
    KOVITevSpool_var spool;
    if (FAILED(CreateSpool(name, first, parent, spool, nameChanged)) || spool == NULL_var)
      return failed();
    for (const KOVBaseUnknown_var& member : members)
      if (member == NULL_var || FAILED(spool->AddMember(member, 0)))
        return failed();
    const KOVBaseUnknown_var base = KOVL3d::QueryBase(spool);
    if (base == NULL_var)
      return failed();
    // The spool is handed out only after its last member went in, so a spool that failed halfway
    // is not in the caller's list, while those finished before it are.
    oCreatedSpools.Append(base);
    ++created;
  }
  // Reached when every record was skipped above, since a failed creation has already returned.
  if (created == 0) {
    DispatchNotification(new KOVL3dAutoSpoolErrorNotif("SpoolNotCreated"));
    DispatchNotification(new KOVL3dAutoSpoolErrorNotif("SpoolCreationError"));
    return S_OK;
  }
  return EndCreation(oSingleElements, oForbidInputObjs, oForbidBorderObjs, oBorderBorderObjs,
                     oForbidForbidObjs, oDone);
}
