#pragma once
// A parametric part with three lists of objects, grouped for the modules that fill and read
// them; the record only stores them and tells whether it is complete. It holds a reference on
// the part and on every listed object.
#include "KOVBaseUnknown.h"
#include "KOVL3dModelerExport.h"
#include "KOVListValKOVBaseUnknown_var.h"

class ExportedByKOVL3dModeler KOVL3dFluParametricPartData : public KOVBaseUnknown {
 public:
  KOVL3dFluParametricPartData(const KOVBaseUnknown_var& part,
                              const KOVListValKOVBaseUnknown_var& first,
                              const KOVListValKOVBaseUnknown_var& second,
                              const KOVListValKOVBaseUnknown_var& third);
  // A copy holds references of its own; its reference count is its own too.
  KOVL3dFluParametricPartData(const KOVL3dFluParametricPartData& other);
  KOVL3dFluParametricPartData& operator=(const KOVL3dFluParametricPartData& other);
  ~KOVL3dFluParametricPartData() override;

  // E_FAIL with nothing copied when the part is not set or a list is empty.
  long GetParametricPartData(KOVBaseUnknown_var& part, KOVListValKOVBaseUnknown_var& first,
                             KOVListValKOVBaseUnknown_var& second,
                             KOVListValKOVBaseUnknown_var& third) const;

 private:
  KOVBaseUnknown_var _part;
  KOVListValKOVBaseUnknown_var _first;
  KOVListValKOVBaseUnknown_var _second;
  KOVListValKOVBaseUnknown_var _third;
};
