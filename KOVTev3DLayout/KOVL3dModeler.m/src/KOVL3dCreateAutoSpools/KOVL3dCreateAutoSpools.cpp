// The engine's state: construction, copy, reset, the result getters, the rule-table check, the
// synchronisation and the one notification rule.
#include "KOVL3dCreateAutoSpools.h"

#include "KOVApplication.h"
#include "KOVCallbackManager.h"
#include "KOVIOccurrenceServices.h"
#include "KOVITevSpoolRuleTable.h"
#include "KOVL3dIdioms.h"

using KOVL3d::Adopt;
using KOVL3d::Identity;
using KOVL3d::Into;

// InitializeData assigns null to the held pointers without reading them, so it can run on members
// that have no value yet.
KOVL3dCreateAutoSpools::KOVL3dCreateAutoSpools() {
  InitializeData();
}

KOVL3dCreateAutoSpools::KOVL3dCreateAutoSpools(const KOVL3dCreateAutoSpools& other) {
  CopyFrom(other);
}

KOVL3dCreateAutoSpools& KOVL3dCreateAutoSpools::operator=(const KOVL3dCreateAutoSpools& other) {
  if (this != &other) {
    // The source's retriever and document may be this engine's too: take them before letting go.
    if (other._Retriever)
      other._Retriever->AddRef();
    if (other._ForecastDocument)
      other._ForecastDocument->AddRef();
    // The locals let the closing Release calls drop exactly the references taken above. With a
    // retriever held once by each engine, the count runs 2, then 3 with the extra reference, 2
    // after ReleaseHeld, 3 after CopyFrom and 2 again at the end.
    KOVIL3dRetrieveNetwork* retriever = other._Retriever;
    KOVBaseUnknown* document = other._ForecastDocument;
    ReleaseHeld();
    CopyFrom(other);
    if (retriever)
      retriever->Release();
    if (document)
      document->Release();
  }
  return *this;
}

// The order matters: InitializeData only nulls the two pointers, so running it first would lose
// the references that ReleaseHeld has to give back.
KOVL3dCreateAutoSpools::~KOVL3dCreateAutoSpools() {
  ReleaseHeld();
  InitializeData();
}

// Nulling both pointers after the release makes a second call do nothing, and leaves the engine
// ready for CopyFrom.
void KOVL3dCreateAutoSpools::ReleaseHeld() {
  if (_Retriever)
    _Retriever->Release();
  if (_ForecastDocument)
    _ForecastDocument->Release();
  _Retriever = nullptr;
  _ForecastDocument = nullptr;
}

// Overwrites the two counted pointers without releasing them, so the target must hold none: it is
// either under construction or has just been through ReleaseHeld. Each copied pointer gets its own
// reference, which this engine's ReleaseHeld later gives back.
void KOVL3dCreateAutoSpools::CopyFrom(const KOVL3dCreateAutoSpools& other) {
  _Retriever = other._Retriever;
  if (_Retriever)
    _Retriever->AddRef();
  _ForecastDocument = other._ForecastDocument;
  if (_ForecastDocument)
    _ForecastDocument->AddRef();
  _RootOcc = other._RootOcc;
  _ListOfRuleTables = other._ListOfRuleTables;
  _ListOfCandidates = other._ListOfCandidates;
  _ListOfSpoolEndParts = other._ListOfSpoolEndParts;
  _ListOfSingleElements = other._ListOfSingleElements;
  _ListOfForbidInputObjs = other._ListOfForbidInputObjs;
  _ListOfForbidBorderObjs = other._ListOfForbidBorderObjs;
  _ListOfBorderBorderObjs = other._ListOfBorderBorderObjs;
  _ListOfInsulationMembers = other._ListOfInsulationMembers;
  _ListOfForbidForbidObjs = other._ListOfForbidForbidObjs;
  _Notify = other._Notify;
  _ListOfSpoolsToDelete = other._ListOfSpoolsToDelete;
  _ListOfSpoolsBefore = other._ListOfSpoolsBefore;
  _SpoolMode = other._SpoolMode;
  _ListOfPartReshuffleData = other._ListOfPartReshuffleData;
  _ListOfDeletionSpoolData = other._ListOfDeletionSpoolData;
}

// Shared by construction and destruction: the held references have been let go before (or were
// never taken), and the records belong to the callers they were handed to.
void KOVL3dCreateAutoSpools::InitializeData() {
  _Retriever = nullptr;
  _ForecastDocument = nullptr;
  _RootOcc = NULL_var;
  _Notify = 0;
  _ListOfCandidates.RemoveAll();
  _ListOfSpoolEndParts.RemoveAll();
  _ListOfSingleElements.RemoveAll();
  _ListOfForbidInputObjs.RemoveAll();
  _ListOfForbidBorderObjs.RemoveAll();
  _ListOfBorderBorderObjs.RemoveAll();
  _ListOfForbidForbidObjs.RemoveAll();
  _ListOfSpoolsToDelete.RemoveAll();
  _ListOfSpoolsBefore.RemoveAll();
  _ListOfPartReshuffleData.RemoveAll();
  _ListOfDeletionSpoolData.RemoveAll();
}

// Reduces the rule tables to distinct objects, then checks each one up to the first failure.
// Tables are compared by identity and the first of each is kept in its place, so A, B, A becomes
// A, B. An empty list passes with S_OK.
long KOVL3dCreateAutoSpools::CheckUsedTables() {
  KOVListValKOVBaseUnknown_var distinct;
  for (const KOVBaseUnknown_var& table : _ListOfRuleTables) {
    bool met = false;
    for (const KOVBaseUnknown_var& held : distinct)
      met = met || Identity(held) == Identity(table);
    if (!met)
      distinct.Append(table);
  }
  // The member is replaced before the checks run, so the shortened list stays even when a table
  // fails.
  _ListOfRuleTables = distinct;
  long rc = S_OK;
  for (const KOVBaseUnknown_var& entry : _ListOfRuleTables) {
    const KOVITevSpoolRuleTable_var table = KOVL3d::Query<KOVITevSpoolRuleTable>(entry);
    int valid = 0;
    // An entry that does not offer the rule table interface counts as a failure, like a failing
    // CheckTable.
    rc = table == NULL_var ? E_FAIL : table->CheckTable(valid);
    if (FAILED(rc))
      return rc;
  }
  return rc;
}

// An empty result is reported as E_FAIL and leaves the caller's list as it was; otherwise the
// list's former content is replaced. UpdateSpoolsWithExistingSpools appends the same records to
// its spools argument too, so a caller holding both lists must delete each record only once.
long KOVL3dCreateAutoSpools::GetListofDeletionSpool(KOVListPtrKOVL3dFluSpoolData& list) {
  if (_ListOfDeletionSpoolData.Size() == 0)
    return E_FAIL;
  list.RemoveAll();
  list.Append(_ListOfDeletionSpoolData);
  return S_OK;
}

// DoSpoolModificationsForManufMode fills these records only once its whole run has succeeded, so
// after a failed run this still gives the result of an earlier one, if there was any.
long KOVL3dCreateAutoSpools::GetListofPartReshuffleData(
    KOVListPtrKOVL3dFluSpoolPartReshuffleData& list) {
  if (_ListOfPartReshuffleData.Size() == 0)
    return E_FAIL;
  list.RemoveAll();
  list.Append(_ListOfPartReshuffleData);
  return S_OK;
}

long KOVL3dCreateAutoSpools::GetListofSpoolsBefore(KOVListValKOVITevSpool_var& list) {
  if (_ListOfSpoolsBefore.Size() == 0)
    return E_FAIL;
  list = _ListOfSpoolsBefore;
  return S_OK;
}

// A null occurrence or an absent service is passed over, and the result is S_OK either way, so it
// does not tell whether a synchronisation took place.
long KOVL3dCreateAutoSpools::Syncronize(KOVIPLMNavOccurrence*& occurrence) {
  KOVIOccurrenceServices_var services;
  KOVGetOccurrenceServices(Into(services));
  if (services != NULL_var && occurrence)
    services->Synchronize(occurrence, 0);
  return S_OK;
}

// Takes ownership of the notification whatever happens, so the caller must not use or delete it
// afterwards. It is sent only when _Notify is exactly 1 and a manager is found; a null one ends in
// a harmless delete of null.
void KOVL3dCreateAutoSpools::DispatchNotification(KOVNotification* notification) {
  KOVCallbackManager* manager = nullptr;
  if (_Notify == 1 && notification)
    manager = GetDefaultCallbackManager(KOVApplication::MainApplication());
  if (manager)
    manager->DispatchCallbacks(notification, nullptr);  // the manager takes it over
  else
    delete notification;  // dropped: not sent, and not left behind
}
