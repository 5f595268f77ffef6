#pragma once
// A DOM document: it makes its elements and holds its document element.
#include "KOVIDOMElement.h"
#include "KOVIDOMNode.h"
#include "KOVUnicodeString.h"

KOV_DECLARE_IID(KOVIDOMDocument);

class KOV_PLATFORM_API KOVIDOMDocument : public virtual KOVIDOMNode {
  KOV_INTERFACE(KOVIDOMDocument, KOVIDOMNode)

 public:
  // The root element (one reference).
  virtual long GetDocumentElement(KOVIDOMElement*& element) = 0;
  // A new element of the document, in no place of the tree yet (one reference). E_INVALIDARG
  // for an empty name.
  virtual long CreateElement(const KOVUnicodeString& name, KOVIDOMElement*& element) = 0;
};
KOV_DECLARE_VAR(KOVIDOMDocument);
