/*
 * Keeps a path of counted objects from the top element to the leaf, with one cursor that walks it
 * in both directions. Elements are stored by their base interface, so comparing pointers compares
 * objects. The cursor runs from -1, before the top, to the size of the path, after the leaf.
 * Adding an element puts it after the leaf, so a walk upwards can start at once while a walk
 * downwards needs InitToTopElement first.
 */
#include "KOVPathElement.h"

#include <algorithm>

#include "control/Faults.h"

namespace {

// Asking for the base interface gives the same pointer for an object whichever of its interfaces
// was passed. The result carries a reference that the caller must release or store.
KOVBaseUnknown* BaseOf(KOVBaseUnknown* object) {
  void* out = nullptr;
  if (!object || FAILED(object->QueryInterface(IID_KOVBaseUnknown, &out)))
    return nullptr;
  return static_cast<KOVBaseUnknown*>(out);
}

}  // namespace

// The elements are copied and counted, but the cursor is not taken over from the other path.
KOVPathElement::KOVPathElement(const KOVPathElement& other)
    : KOVBaseUnknown(), _elements(other._elements) {
  for (KOVBaseUnknown* element : _elements)
    element->AddRef();
}

KOVPathElement::~KOVPathElement() {
  for (KOVBaseUnknown* element : _elements)
    element->Release();
}

void KOVPathElement::InitToTopElement() {
  KOVStandIn::StandInCall standInCall("KOVPathElement::InitToTopElement");
  if (standInCall.Fails())
    return;
  _current = -1;
}

void KOVPathElement::InitToLeafElement() {
  KOVStandIn::StandInCall standInCall("KOVPathElement::InitToLeafElement");
  if (standInCall.Fails())
    return;
  _current = GetSize();
}

KOVBaseUnknown* KOVPathElement::NextChildElement() {
  KOVStandIn::StandInCall standInCall("KOVPathElement::NextChildElement");
  if (standInCall.Fails())
    return nullptr;
  // At the end the cursor stays where it is. With three elements and the cursor on index 2 this
  // gives null, and NextFatherElement then gives index 1.
  if (_current + 1 >= GetSize())
    return nullptr;
  return _elements[static_cast<std::size_t>(++_current)];
}

KOVBaseUnknown* KOVPathElement::NextFatherElement() {
  KOVStandIn::StandInCall standInCall("KOVPathElement::NextFatherElement");
  if (standInCall.Fails())
    return nullptr;
  // After InitToLeafElement on three elements the cursor is 3, so the calls give indexes 2, 1 and
  // 0, then null.
  if (_current - 1 < 0 || _current - 1 >= GetSize())
    return nullptr;
  return _elements[static_cast<std::size_t>(--_current)];
}

int KOVPathElement::FindElement(KOVBaseUnknown* object) const {
  KOVStandIn::StandInCall standInCall("KOVPathElement::FindElement");
  if (standInCall.Fails())
    return 0;
  KOVBaseUnknown* base = BaseOf(object);
  if (!base)
    return 0;
  const bool found = std::find(_elements.begin(), _elements.end(), base) != _elements.end();
  base->Release();
  return found ? 1 : 0;
}

KOVBaseUnknown* KOVPathElement::FindElement(const KOVIID& iid) const {
  KOVStandIn::StandInCall standInCall("KOVPathElement::FindElement");
  if (standInCall.Fails())
    return nullptr;
  // Searches from the leaf upwards, so the deepest element with the interface wins. The element
  // itself is returned, not the interface, and without a reference for the caller.
  for (auto it = _elements.rbegin(); it != _elements.rend(); ++it) {
    KOVBaseUnknown* element = *it;
    void* out = nullptr;
    // Interfaces share their object's count (extensions too): the element gives it back.
    if (SUCCEEDED(element->QueryInterface(iid, &out)) && out) {
      element->Release();
      return element;
    }
  }
  return nullptr;
}

void KOVPathElement::AddFatherElement(KOVBaseUnknown* element, KOVBaseUnknown* reference) {
  KOVStandIn::StandInCall standInCall("KOVPathElement::AddFatherElement");
  if (standInCall.Fails())
    return;
  KOVBaseUnknown* base = BaseOf(element);
  if (!base)
    return;
  auto at = _elements.begin();
  // The new element goes directly above the reference element, or to the top when that is null or
  // not in the path. Adding X to A, B, C gives A, B, X, C with reference C, and X, A, B, C without
  // one.
  if (KOVBaseUnknown* under = BaseOf(reference)) {
    at = std::find(_elements.begin(), _elements.end(), under);
    if (at == _elements.end())
      at = _elements.begin();
    under->Release();
  }
  // The reference obtained by BaseOf passes to the list, and the destructor gives it back.
  _elements.insert(at, base);
  _current = GetSize();
}

void KOVPathElement::AddChildElement(KOVBaseUnknown* element) {
  KOVStandIn::StandInCall standInCall("KOVPathElement::AddChildElement");
  if (standInCall.Fails())
    return;
  if (KOVBaseUnknown* base = BaseOf(element))
    _elements.push_back(base);
  _current = GetSize();
}
