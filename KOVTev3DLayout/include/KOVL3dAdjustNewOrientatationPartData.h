#pragma once
// A part that a move turns: the axis it turns about and the direction given with it. The move
// services make these records beside the route records and delete them when the move ends.
#include "KOVBaseUnknown.h"
#include "KOVL3dModelerExport.h"
#include "KOVMathLine.h"
#include "KOVMathVector.h"

class ExportedByKOVL3dModeler KOVL3dAdjustNewOrientatationPartData : public KOVBaseUnknown {
 public:
  // Holds the part.
  KOVL3dAdjustNewOrientatationPartData(const KOVBaseUnknown_var& part, const KOVMathLine& axis,
                                       const KOVMathVector& direction);
  // Every field is copied, the part with a reference of its own; the reference count is the
  // copy's own.
  KOVL3dAdjustNewOrientatationPartData(const KOVL3dAdjustNewOrientatationPartData& other);
  KOVL3dAdjustNewOrientatationPartData& operator=(
      const KOVL3dAdjustNewOrientatationPartData& other);
  ~KOVL3dAdjustNewOrientatationPartData() override;

  void GetPartData(KOVBaseUnknown_var& part, KOVMathLine& axis, KOVMathVector& direction) const;

 private:
  KOVMathLine _Axis;
  KOVMathVector _Direction;
  KOVBaseUnknown_var _Part;
};
