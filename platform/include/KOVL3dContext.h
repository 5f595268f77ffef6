#pragma once
// The positioning context of an occurrence (any object with KOVIFluMovable): carries points
// between its local frame, global coordinates and the frame of another occurrence. The
// position is read at each call, so the context follows the occurrence when it moves.
#include "KOVBaseUnknown.h"
#include "KOVMathPoint.h"
#include "KOVMathTransformation.h"
#include "KOVMathVector.h"

class KOV_PLATFORM_API KOVL3dContext : public KOVBaseUnknown {
  KOV_DECLARE_CLASS(KOVL3dContext, KOVBaseUnknown)

 public:
  explicit KOVL3dContext(KOVBaseUnknown* occurrence);
  ~KOVL3dContext() override;

  // The occurrence (one reference); S_FALSE with null when the context has none.
  long GetOccurrence(KOVBaseUnknown*& occurrence);
  // The occurrence's position, local to global. Every operation gives E_FAIL when it cannot
  // be read, and writes its result on success only.
  long GetPosition(KOVMathTransformation& position);
  // Reads the occurrence's position again after it moved; E_FAIL when it cannot be read.
  long UpdateMatrix();

  long GetGlobalPosition(const KOVMathPoint& local, KOVMathPoint& global);
  long GetLocalPosition(const KOVMathPoint& global, KOVMathPoint& local);
  // A local point expressed in the frame of the other occurrence (global without one).
  long GetRelativePosition(const KOVMathPoint& local, KOVMathPoint& relative,
                           KOVBaseUnknown* occurrence);
  long GetRelativeDirection(const KOVMathVector& local, KOVMathVector& relative,
                            KOVBaseUnknown* occurrence);

 private:
  // This context's local frame to the other occurrence's (global without one).
  long ToFrameOf(KOVBaseUnknown* occurrence, KOVMathTransformation& transformation);

  KOVBaseUnknown_var _occurrence;
};
