/*
 * Carries the settings and references from which a parallel point is built. Setters fill
 * independent groups of fields in no required order, and a setter that fails leaves the earlier
 * values in place. Getters of features go through Give, which adds a reference for the caller and
 * reports an unset feature as S_FALSE. Numeric arrays are checked for size when set, so readers
 * get either an empty array or three values.
 */
#include "KOVL3gParallelPointData.h"
#include "control/Faults.h"

namespace {
// The output is overwritten even when nothing is held, so a caller can reuse one variable for
// several getters without seeing an old pointer. On S_OK the caller must release what it got.
long Give(const KOVISpecObject_var& held, KOVISpecObject*& out) {
  out = held;
  if (!out)
    return S_FALSE;
  out->AddRef();
  return S_OK;
}
}  // namespace

long KOVL3gParallelPointData::SetAlgoDetailsForParallelPoint(double offset, int firstMode,
                                                             int secondMode) {
  KOVStandIn::StandInCall standInCall("KOVL3gParallelPointData::SetAlgoDetailsForParallelPoint");
  if (standInCall.Fails())
    return E_FAIL;
  // The flag tells values that were set from values never set, since 0 is a legitimate offset or
  // mode.
  _hasAlgoDetails = true;
  _offset = offset;
  _firstMode = firstMode;
  _secondMode = secondMode;
  return standInCall.Done(S_OK);
}

long KOVL3gParallelPointData::GetAlgoDetailsForParallelPoint(double& offset, int& firstMode,
                                                             int& secondMode) const {
  KOVStandIn::StandInCall standInCall("KOVL3gParallelPointData::GetAlgoDetailsForParallelPoint");
  if (standInCall.Fails())
    return E_FAIL;
  // The outputs are not touched here, so a caller that ignores the result keeps the values it had.
  // The ParallelPoint constructor depends on this.
  if (!_hasAlgoDetails)
    return E_FAIL;
  offset = _offset;
  firstMode = _firstMode;
  secondMode = _secondMode;
  return S_OK;
}

long KOVL3gParallelPointData::SetCurrentMasterExtRefForParallelPoint(KOVISpecObject* reference) {
  KOVStandIn::StandInCall standInCall(
      "KOVL3gParallelPointData::SetCurrentMasterExtRefForParallelPoint");
  if (standInCall.Fails())
    return E_FAIL;
  // Passing null clears the reference, and the getter then answers S_FALSE.
  _currentMaster = reference;
  return standInCall.Done(S_OK);
}

long KOVL3gParallelPointData::GetCurrentMasterExtRefForParallelPoint(
    KOVISpecObject*& reference) const {
  return Give(_currentMaster, reference);
}

long KOVL3gParallelPointData::SetNextMasterExtRefForParallelPoint(KOVISpecObject* reference) {
  KOVStandIn::StandInCall standInCall(
      "KOVL3gParallelPointData::SetNextMasterExtRefForParallelPoint");
  if (standInCall.Fails())
    return E_FAIL;
  // The next master is stored apart from the current one, and setting either does not move the
  // other.
  _nextMaster = reference;
  return standInCall.Done(S_OK);
}

long KOVL3gParallelPointData::GetNextMasterExtRefForParallelPoint(
    KOVISpecObject*& reference) const {
  return Give(_nextMaster, reference);
}

long KOVL3gParallelPointData::SetPreviousSlaveForParallelPoint(KOVISpecObject* point) {
  KOVStandIn::StandInCall standInCall("KOVL3gParallelPointData::SetPreviousSlaveForParallelPoint");
  if (standInCall.Fails())
    return E_FAIL;
  // Only this data object changes. The link on the model is made later, when a ParallelPoint is
  // constructed from it.
  _previousSlave = point;
  return standInCall.Done(S_OK);
}

long KOVL3gParallelPointData::GetPreviousSlaveForParallelPoint(KOVISpecObject*& point) const {
  return Give(_previousSlave, point);
}

long KOVL3gParallelPointData::SetMasterCrvExtRefForParallelPoint(KOVISpecObject* reference) {
  KOVStandIn::StandInCall standInCall(
      "KOVL3gParallelPointData::SetMasterCrvExtRefForParallelPoint");
  if (standInCall.Fails())
    return E_FAIL;
  _masterCurve = reference;
  return standInCall.Done(S_OK);
}

long KOVL3gParallelPointData::GetMasterCrvExtRefForParallelPoint(KOVISpecObject*& reference) const {
  return Give(_masterCurve, reference);
}

long KOVL3gParallelPointData::SetSectionsForParallelPoint(KOVISpecObject* masterSection,
                                                          KOVISpecObject* slaveSection) {
  KOVStandIn::StandInCall standInCall("KOVL3gParallelPointData::SetSectionsForParallelPoint");
  if (standInCall.Fails())
    return E_FAIL;
  // Both sections are replaced together, so passing null for one clears it rather than keeping the
  // earlier section.
  _masterSection = masterSection;
  _slaveSection = slaveSection;
  return standInCall.Done(S_OK);
}

long KOVL3gParallelPointData::GetSectionsForParallelPoint(KOVISpecObject*& masterSection,
                                                          KOVISpecObject*& slaveSection) const {
  // Both outputs are filled before the results are combined. With a master section and no slave
  // section the answer is S_FALSE, yet masterSection holds a reference that the caller must
  // release.
  const long master = Give(_masterSection, masterSection);
  const long slave = Give(_slaveSection, slaveSection);
  return master == S_OK && slave == S_OK ? S_OK : S_FALSE;
}

long KOVL3gParallelPointData::SetMasterCoordsInSlaveContextForParallelPoint(
    const KOVRawColldouble& coordinates) {
  KOVStandIn::StandInCall standInCall(
      "KOVL3gParallelPointData::SetMasterCoordsInSlaveContextForParallelPoint");
  if (standInCall.Fails())
    return E_FAIL;
  // Exactly three values are accepted. An empty array is refused too, so coordinates once set can
  // be replaced but not cleared through this method.
  if (coordinates.Size() != 3)
    return E_INVALIDARG;
  _masterCoordinates = coordinates;
  return standInCall.Done(S_OK);
}

long KOVL3gParallelPointData::GetMasterCoordsInSlaveContextForParallelPoint(
    KOVRawColldouble& coordinates) const {
  // The copy is made even when nothing was set, which empties the caller's array instead of
  // leaving old numbers in it.
  coordinates = _masterCoordinates;
  return _masterCoordinates.Size() ? S_OK : S_FALSE;
}

long KOVL3gParallelPointData::SetZDirInSlaveContextForParallelPoint(
    const KOVRawColldouble& direction) {
  KOVStandIn::StandInCall standInCall(
      "KOVL3gParallelPointData::SetZDirInSlaveContextForParallelPoint");
  if (standInCall.Fails())
    return E_FAIL;
  // Unlike the master coordinates, the direction is optional: an empty array is accepted and
  // clears it, while a size such as 2 is refused.
  if (direction.Size() != 0 && direction.Size() != 3)
    return E_INVALIDARG;
  _zDirection = direction;
  return standInCall.Done(S_OK);
}

long KOVL3gParallelPointData::GetZDirInSlaveContextForParallelPoint(
    KOVRawColldouble& direction) const {
  direction = _zDirection;
  // S_FALSE covers both a direction never set and one cleared with an empty array.
  return _zDirection.Size() ? S_OK : S_FALSE;
}
