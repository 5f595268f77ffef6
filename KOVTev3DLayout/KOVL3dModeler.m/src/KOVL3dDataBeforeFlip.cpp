/*
 * Keeps a point with one or two objects so that they can be read back later. SetData takes its own
 * references, GetData hands out further ones, and the destructor drops those still held. A first
 * object that is not null marks the record as filled; the second is optional.
 */
#include "KOVL3dDataBeforeFlip.h"

#include <cstring>

namespace {
constexpr KOVMetaClass kMetaClass("KOVL3dDataBeforeFlip", "KOVTev3DLayout", "KOVBaseUnknown");
}  // namespace

KOVL3dDataBeforeFlip::KOVL3dDataBeforeFlip()
    : _Point(0.0, 0.0, 0.0), _FirstObject(nullptr), _SecondObject(nullptr) {}

KOVL3dDataBeforeFlip::~KOVL3dDataBeforeFlip() {
  if (_FirstObject)
    _FirstObject->Release();
  if (_SecondObject)
    _SecondObject->Release();
  _FirstObject = nullptr;
  _SecondObject = nullptr;
}

const KOVMetaClass& KOVL3dDataBeforeFlip::MetaObject() {
  return kMetaClass;
}

const char* KOVL3dDataBeforeFlip::IsA() const {
  return kMetaClass.GetClassName();
}

// A null name skips the comparison, which strcmp could not take, and goes to the base class.
int KOVL3dDataBeforeFlip::IsAKindOf(const char* className) const {
  return (className && std::strcmp(className, kMetaClass.GetClassName()) == 0) ||
         KOVBaseUnknown::IsAKindOf(className);
}

long KOVL3dDataBeforeFlip::SetData(const KOVMathPoint& point, KOVBaseUnknown* first,
                                   KOVBaseUnknown* second) {
  // Refused before anything changes, so the earlier data stays.
  if (!first)
    return E_INVALIDARG;
  // The new objects are held before the old ones go, so that objects given again (held only
  // by this record) survive.
  first->AddRef();
  if (second)
    second->AddRef();
  if (_FirstObject)
    _FirstObject->Release();
  if (_SecondObject)
    _SecondObject->Release();
  _Point = point;
  _FirstObject = first;
  _SecondObject = second;
  return S_OK;
}

// An unfilled record leaves the outputs untouched. Otherwise the caller must release each object
// returned, and the second may be null.
long KOVL3dDataBeforeFlip::GetData(KOVMathPoint& point, KOVBaseUnknown*& first,
                                   KOVBaseUnknown*& second) const {
  if (!_FirstObject)
    return E_INVALIDARG;
  point = _Point;
  first = _FirstObject;
  first->AddRef();
  second = _SecondObject;
  if (second)
    second->AddRef();
  return S_OK;
}
