/*
 * Holds a part with its port and asks a connection techno table which columns and values to filter
 * on for them. The two setters both end in SetPartWithPort, and the last one called decides the
 * part, the application name and, through _Connected, which of the two held ports the filter uses.
 * A setter has to succeed before GetListOfAttriNameAndValuesToBeFiltered, which fails without a
 * part, the chosen port or a table of the right type in _RuleTable.
 */
#include "KOVCluWeldRuleManagement.h"

#include <memory>

#include "KOVCluRuleFrame.h"
#include "KOVITevConnectionTechnoTable.h"
#include "KOVITevEquipment.h"

// InitializeData releases a port that is not null, so both port members must already be null when
// this body runs.
KOVCluWeldRuleManagement::KOVCluWeldRuleManagement() {
  InitializeData();
}

KOVCluWeldRuleManagement::~KOVCluWeldRuleManagement() {
  InitializeData();
}

void KOVCluWeldRuleManagement::InitializeData() {
  // The member is null before Release runs, so calling this again, as the destructor does, cannot
  // release the same port twice.
  if (_SelectedPort)
    std::exchange(_SelectedPort, nullptr)->Release();
  if (_ConnectedPort)
    std::exchange(_ConnectedPort, nullptr)->Release();
  _Connected = 0;
  _ApplicationName = KOVUnicodeString();
}

long KOVCluWeldRuleManagement::SetConnectedPartWithPortOcc(const KOVBaseUnknown_var& part,
                                                           const KOVBaseUnknown_var& port) {
  return SetPartWithPort(part, port, _ConnectedPort, 1);
}

long KOVCluWeldRuleManagement::SetSelectedPartWithPortOcc(const KOVBaseUnknown_var& part,
                                                          const KOVBaseUnknown_var& port) {
  return SetPartWithPort(part, port, _SelectedPort, 0);
}

long KOVCluWeldRuleManagement::SetPartWithPort(const KOVBaseUnknown_var& part,
                                               const KOVBaseUnknown_var& port,
                                               KOVBaseUnknown*& member, unsigned char connected) {
  if (!part || !port)
    return E_INVALIDARG;
  // Cleared up front and set again only at the end, so a failed call leaves no name from an
  // earlier part.
  _ApplicationName = KOVUnicodeString();
  _Connected = connected;

  KOVL3d::HoldQueried(_FirstOcc, part);
  KOVL3d::HoldQueried(member, port);
  if (!_FirstOcc || !member || !KOVL3d::QueryBase(part))
    return E_FAIL;
  KOVITevObject_var tev(part);
  KOVUnicodeString application;
  if (!tev || FAILED(tev->GetApplicationName(application)))
    return E_FAIL;
  // Equipment connects in the discipline of its port.
  if (KOVL3d::SubObject<KOVITevEquipment>(tev, application)) {
    KOVITevObject_var portTev(port);
    if (!portTev || FAILED(portTev->GetApplicationName(application)))
      return E_FAIL;
  }
  _ApplicationName = application;
  return S_OK;
}

long KOVCluWeldRuleManagement::GetTableRoleToProcess(KOVUnicodeString& role) {
  role = KOVUnicodeString("ConnectionTechnoTable");
  return S_OK;
}

long KOVCluWeldRuleManagement::CheckIfRuleVrqParmTableIsGoodOne() {
  if (!_RuleTable || !KOVITevConnectionTechnoTable_var(_RuleTable))
    return E_INVALIDARG;
  _TableStatus = 6;
  return S_OK;
}

long KOVCluWeldRuleManagement::GetListOfAttriNameAndValuesToBeFiltered(
    KOVListValKOVUnicodeString& names, KOVListValKOVUnicodeString& values,
    KOVListValKOVIVrqParm_var** parameters) {
  KOVITevConnectionTechnoTable_var table(_RuleTable);
  KOVBaseUnknown* port = _Connected == 1 ? _ConnectedPort : _SelectedPort;
  if (!table || !_FirstOcc || !port)
    return E_FAIL;
  const KOVBaseUnknown_var part(_FirstOcc), heldPort(port);
  KOVListValKOVUnicodeString sources, columns;
  // Without a parameter list the values come back as texts; with one, values is left alone and the
  // caller takes ownership of a new list.
  if (!parameters) {
    KOVListValKOVUnicodeString texts;
    if (!Answered(table->GetConnectionFilter(part, heldPort, sources, columns, texts), sources,
                  columns.Size(), texts.Size()))
      return E_FAIL;
    values.Append(texts);
    names.Append(columns);
    return S_OK;
  }
  // The unique_ptr frees the list when the answer is refused; release hands it over only on
  // success.
  auto list = std::make_unique<KOVListValKOVIVrqParm_var>();
  if (!Answered(table->GetConnectionFilter(part, heldPort, sources, columns, *list), sources,
                columns.Size(), list->Size()))
    return E_FAIL;
  *parameters = list.release();
  names.Append(columns);
  return S_OK;
}

// With no sources, 2 names and 2 values are refused, while 0 names and 0 values pass as an empty
// filter.
bool KOVCluWeldRuleManagement::Answered(long rc, const KOVListValKOVUnicodeString& sources,
                                        int names, int values) {
  // A filter of columns and values that names no attribute it came from is refused.
  return SUCCEEDED(rc) && !(sources.Size() == 0 && names > 0 && values > 0);
}
