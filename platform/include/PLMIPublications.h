#pragma once
// The publications of a product.
#include "KOVBaseUnknown.h"
#include "KOVListValKOVBaseUnknown_var.h"
#include "KOVUnicodeString.h"

KOV_DECLARE_IID(PLMIPublications);

class KOV_PLATFORM_API PLMIPublications : public virtual KOVBaseUnknown {
  KOV_INTERFACE(PLMIPublications, KOVBaseUnknown)

 public:
  // Publishes the object the descriptor designates under the name, below the parent
  // publication (null: at the top), with the knowledge type; the new publication (one
  // reference). E_FAIL when the name is already published or the descriptor designates
  // nothing of the product.
  virtual long Publish(KOVBaseUnknown* parent, const KOVUnicodeString& knowledgeType,
                       const KOVUnicodeString& name, KOVBaseUnknown* descriptor,
                       KOVBaseUnknown*& publication) = 0;
  // The publications made with Publish, in order (ports are listed by the port services).
  virtual long ListPublications(KOVListValKOVBaseUnknown_var& publications) = 0;
};
KOV_DECLARE_VAR(PLMIPublications);
