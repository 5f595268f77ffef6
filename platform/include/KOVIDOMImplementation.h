#pragma once
// The DOM implementation of a document builder: it makes documents.
#include "KOVBaseUnknown.h"
#include "KOVIDOMDocument.h"
#include "KOVUnicodeString.h"

KOV_DECLARE_IID(KOVIDOMImplementation);

class KOV_PLATFORM_API KOVIDOMImplementation : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVIDOMImplementation, KOVBaseUnknown)

 public:
  // A document whose root element has the qualified name (one reference). The namespace and
  // the document type are not read; E_INVALIDARG for an empty name.
  virtual long CreateDocument(const KOVUnicodeString& namespaceUri,
                              const KOVUnicodeString& qualifiedName, KOVBaseUnknown* documentType,
                              KOVIDOMDocument*& document) = 0;
};
KOV_DECLARE_VAR(KOVIDOMImplementation);
