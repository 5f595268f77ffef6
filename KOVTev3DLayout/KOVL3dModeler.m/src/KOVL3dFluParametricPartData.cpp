/*
 * Carries one part and three lists of objects as a single value that can be built, copied and
 * assigned. The constructor or an assignment sets the four members together, and
 * GetParametricPartData reads them back together, provided that each of them is filled.
 */
#include "KOVL3dFluParametricPartData.h"

KOVL3dFluParametricPartData::KOVL3dFluParametricPartData(const KOVBaseUnknown_var& part,
                                                         const KOVListValKOVBaseUnknown_var& first,
                                                         const KOVListValKOVBaseUnknown_var& second,
                                                         const KOVListValKOVBaseUnknown_var& third)
    : _part(part), _first(first), _second(second), _third(third) {}

KOVL3dFluParametricPartData::KOVL3dFluParametricPartData(const KOVL3dFluParametricPartData& other)
    : KOVBaseUnknown(),
      _part(other._part),
      _first(other._first),
      _second(other._second),
      _third(other._third) {}

KOVL3dFluParametricPartData& KOVL3dFluParametricPartData::operator=(
    const KOVL3dFluParametricPartData& other) {
  if (this != &other) {
    _part = other._part;
    _first = other._first;
    _second = other._second;
    _third = other._third;
  }
  return *this;
}

KOVL3dFluParametricPartData::~KOVL3dFluParametricPartData() {
  _part = NULL_var;
  _first.RemoveAll();
  _second.RemoveAll();
  _third.RemoveAll();
}

long KOVL3dFluParametricPartData::GetParametricPartData(KOVBaseUnknown_var& part,
                                                        KOVListValKOVBaseUnknown_var& first,
                                                        KOVListValKOVBaseUnknown_var& second,
                                                        KOVListValKOVBaseUnknown_var& third) const {
  // One null part or one empty list fails the whole call. The test comes before the first
  // assignment, so on E_FAIL the caller's four arguments keep what they held.
  if (_part == NULL_var || _first.Size() == 0 || _second.Size() == 0 || _third.Size() == 0)
    return E_FAIL;
  part = _part;
  first = _first;
  second = _second;
  third = _third;
  return S_OK;
}
