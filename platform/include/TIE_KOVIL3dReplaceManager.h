#pragma once
// The forwarding implementation of KOVIL3dReplaceManager for a class that offers its four
// operations without deriving from the interface: bound to the class's type in the dictionary,
// it extends each object of the class and calls the object's operations.
#include "KOVIL3dReplaceManager.h"

template <class Impl>
class TIEKOVIL3dReplaceManager : public KOVImplements<KOVIL3dReplaceManager> {
 public:
  long RecordConnectionsBeforeReplace(KOVListValKOVBaseUnknown_var parts) override {
    Impl* impl = Extended();
    return impl ? impl->RecordConnectionsBeforeReplace(parts) : E_FAIL;
  }
  long ReconnectPartsAfterReplace(KOVListValKOVBaseUnknown_var parts) override {
    Impl* impl = Extended();
    return impl ? impl->ReconnectPartsAfterReplace(parts) : E_FAIL;
  }
  long SetReplaceContext(KOVIPrdObject* context) override {
    Impl* impl = Extended();
    return impl ? impl->SetReplaceContext(context) : E_FAIL;
  }
  void SetInsertIndex(int index) override {
    if (Impl* impl = Extended())
      impl->SetInsertIndex(index);
  }

 private:
  Impl* Extended() { return dynamic_cast<Impl*>(GetImpl()); }
};
