/*
 * Pairs a list of members with one destination occurrence, held as a raw pointer whose references
 * are counted by hand. Copies share the destination but each counts its own reference, which its
 * destructor gives back.
 */
#include "KOVL3dFluSpoolPartReshuffleData.h"

#include "KOVL3dIdioms.h"

KOVL3dFluSpoolPartReshuffleData::KOVL3dFluSpoolPartReshuffleData() = default;

KOVL3dFluSpoolPartReshuffleData::KOVL3dFluSpoolPartReshuffleData(
    const KOVL3dFluSpoolPartReshuffleData& other)
    : _destination(other._destination), _members(other._members) {
  // The initializer copied only the pointer, so the reference this object will later release is
  // taken here.
  if (_destination)
    _destination->AddRef();
}

KOVL3dFluSpoolPartReshuffleData& KOVL3dFluSpoolPartReshuffleData::operator=(
    const KOVL3dFluSpoolPartReshuffleData& other) {
  if (this == &other)
    return *this;
  // Taken before the old reference is given up, so the incoming destination is already held for
  // this object when the old one goes.
  if (other._destination)
    other._destination->AddRef();
  if (_destination)
    _destination->Release();
  _destination = other._destination;
  _members = other._members;
  return *this;
}

KOVL3dFluSpoolPartReshuffleData::~KOVL3dFluSpoolPartReshuffleData() {
  if (_destination)
    _destination->Release();
  _destination = nullptr;
  _members.RemoveAll();
}

void KOVL3dFluSpoolPartReshuffleData::GetMembersList(KOVListValKOVBaseUnknown_var& members) {
  if (_members.Size() > 0)
    members.Append(_members);
}

void KOVL3dFluSpoolPartReshuffleData::SetMembersList(const KOVListValKOVBaseUnknown_var& members) {
  if (members.Size() == 0)
    return;
  _members.RemoveAll();
  _members.Append(members);
}

void KOVL3dFluSpoolPartReshuffleData::GetDestinationOcc(KOVBaseUnknown*& occurrence) {
  if (_destination)
    KOVL3d::HandOut(KOVL3d::QueryBase(_destination), occurrence);
}

void KOVL3dFluSpoolPartReshuffleData::SetDestinationOcc(KOVBaseUnknown* occurrence) {
  // A null occurrence is ignored and the stored destination stays.
  if (occurrence)
    KOVL3d::HoldQueried(_destination, occurrence);
}
