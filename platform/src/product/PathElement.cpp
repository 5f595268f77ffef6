#include "KOVPathElement.h"

#include <algorithm>

#include "control/Faults.h"

namespace {

KOVBaseUnknown* BaseOf(KOVBaseUnknown* object) {
  void* out = nullptr;
  if (!object || FAILED(object->QueryInterface(IID_KOVBaseUnknown, &out)))
    return nullptr;
  return static_cast<KOVBaseUnknown*>(out);
}

}  // namespace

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
  KOVStandIn::CheckFault("KOVPathElement::InitToTopElement");
  _current = -1;
}

void KOVPathElement::InitToLeafElement() {
  KOVStandIn::CheckFault("KOVPathElement::InitToLeafElement");
  _current = GetSize();
}

KOVBaseUnknown* KOVPathElement::NextChildElement() {
  if (KOVStandIn::CheckFault("KOVPathElement::NextChildElement"))
    return nullptr;
  if (_current + 1 >= GetSize())
    return nullptr;
  return _elements[static_cast<std::size_t>(++_current)];
}

KOVBaseUnknown* KOVPathElement::NextFatherElement() {
  if (KOVStandIn::CheckFault("KOVPathElement::NextFatherElement"))
    return nullptr;
  if (_current - 1 < 0 || _current - 1 >= GetSize())
    return nullptr;
  return _elements[static_cast<std::size_t>(--_current)];
}

int KOVPathElement::FindElement(KOVBaseUnknown* object) const {
  if (KOVStandIn::CheckFault("KOVPathElement::FindElement"))
    return 0;
  KOVBaseUnknown* base = BaseOf(object);
  if (!base)
    return 0;
  const bool found = std::find(_elements.begin(), _elements.end(), base) != _elements.end();
  base->Release();
  return found ? 1 : 0;
}

KOVBaseUnknown* KOVPathElement::FindElement(const KOVIID& iid) const {
  if (KOVStandIn::CheckFault("KOVPathElement::FindElement"))
    return nullptr;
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
  KOVStandIn::CheckFault("KOVPathElement::AddFatherElement");
  KOVBaseUnknown* base = BaseOf(element);
  if (!base)
    return;
  auto at = _elements.begin();
  if (KOVBaseUnknown* under = BaseOf(reference)) {
    at = std::find(_elements.begin(), _elements.end(), under);
    if (at == _elements.end())
      at = _elements.begin();
    under->Release();
  }
  _elements.insert(at, base);
  _current = GetSize();
}

void KOVPathElement::AddChildElement(KOVBaseUnknown* element) {
  KOVStandIn::CheckFault("KOVPathElement::AddChildElement");
  if (KOVBaseUnknown* base = BaseOf(element))
    _elements.push_back(base);
  _current = GetSize();
}
