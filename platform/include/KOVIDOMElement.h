#pragma once
// An element of a DOM document.
#include "KOVIDOMNode.h"
#include "KOVUnicodeString.h"

KOV_DECLARE_IID(KOVIDOMElement);

class KOV_PLATFORM_API KOVIDOMElement : public virtual KOVIDOMNode {
  KOV_INTERFACE(KOVIDOMElement, KOVIDOMNode)

 public:
  // Sets (or replaces) the attribute. E_INVALIDARG for an empty name.
  virtual long SetAttribute(const KOVUnicodeString& name, const KOVUnicodeString& value) = 0;
};
KOV_DECLARE_VAR(KOVIDOMElement);
