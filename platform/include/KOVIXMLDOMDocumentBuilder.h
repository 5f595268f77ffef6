#pragma once
// The XML document builder: its DOM implementation, and the writing of a document to a file
// with a list of options ("KOVEncoding", "KOVIndentation", "KOVIndentationCharacter",
// "KOVLineSeparator"; "KOVExpandEntityReferences" is accepted and not read).
#include "KOVBaseUnknown.h"
#include "KOVIDOMDocument.h"
#include "KOVIDOMImplementation.h"
#include "KOVListValKOVUnicodeString.h"
#include "KOVUnicodeString.h"

KOV_DECLARE_IID(KOVIXMLDOMDocumentBuilder);

class KOV_PLATFORM_API KOVIXMLDOMDocumentBuilder : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVIXMLDOMDocumentBuilder, KOVBaseUnknown)

 public:
  virtual long GetDOMImplementation(KOVIDOMImplementation*& implementation) = 0;
  // Writes the document to the file (UTF-8 path), replacing it. E_INVALIDARG for a null
  // document, an empty path or option lists of different sizes; E_FAIL when the file cannot
  // be written or an option has a value the writer does not know.
  virtual long WriteToFile(KOVIDOMDocument* document, const KOVUnicodeString& path,
                           const KOVListValKOVUnicodeString& optionNames,
                           const KOVListValKOVUnicodeString& optionValues) = 0;
};
KOV_DECLARE_VAR(KOVIXMLDOMDocumentBuilder);
