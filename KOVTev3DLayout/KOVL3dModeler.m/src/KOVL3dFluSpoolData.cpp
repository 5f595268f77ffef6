/*
 * Holds the reference spool, member list, name, status and name-changed mark of a spool between
 * the code that sets them and the code that reads them. The setters for the list and the two
 * strings ignore empty input, so through them a stored value can be replaced but not cleared.
 */
#include "KOVL3dFluSpoolData.h"

KOVL3dFluSpoolData::KOVL3dFluSpoolData() = default;

KOVL3dFluSpoolData::~KOVL3dFluSpoolData() {
  _referenceSpool = NULL_var;
  _members.RemoveAll();
}

void KOVL3dFluSpoolData::GetReferenceSpool(KOVITevSpool_var& spool) {
  spool = _referenceSpool;
}

void KOVL3dFluSpoolData::SetReferenceSpool(KOVITevSpool_var& spool) {
  _referenceSpool = spool;
}

void KOVL3dFluSpoolData::GetSpoolMembersList(KOVListValKOVBaseUnknown_var& members) {
  // Adds to the caller's list, so entries already in it stay.
  if (_members.Size() > 0)
    members.Append(_members);
}

void KOVL3dFluSpoolData::SetSpoolMembersList(const KOVListValKOVBaseUnknown_var& members) {
  if (members.Size() == 0)
    return;
  _members.RemoveAll();
  _members.Append(members);
}

void KOVL3dFluSpoolData::GetSpoolName(KOVUnicodeString& name) {
  name = _name;
}

void KOVL3dFluSpoolData::GetSpoolStatus(KOVUnicodeString& status) {
  status = _status;
}

void KOVL3dFluSpoolData::SetSpoolName(const KOVUnicodeString& name) {
  if (name.GetLengthInChar() > 0)
    _name = name;
}

void KOVL3dFluSpoolData::SetSpoolStatus(const KOVUnicodeString& status) {
  if (status.GetLengthInChar() > 0)
    _status = status;
}

void KOVL3dFluSpoolData::SpoolNameChanged() {
  // SetSpoolName does not set this mark; a rename has to be reported by this separate call.
  _nameChanged = 1;
}

unsigned char KOVL3dFluSpoolData::IsSpoolNameChanged() {
  return _nameChanged;
}
