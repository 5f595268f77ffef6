#pragma once
// A node of a DOM document.
#include "KOVBaseUnknown.h"

KOV_DECLARE_IID(KOVIDOMNode);

class KOV_PLATFORM_API KOVIDOMNode : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVIDOMNode, KOVBaseUnknown)

 public:
  // Appends the child (a node of the same document, not yet in the tree) as the last child;
  // gives it back (one reference). E_INVALIDARG for a null child, E_FAIL for a node of another
  // document or one already in the tree.
  virtual long AppendChild(KOVIDOMNode* child, KOVIDOMNode*& appended) = 0;
};
KOV_DECLARE_VAR(KOVIDOMNode);
