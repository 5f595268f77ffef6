/*
 * Carries points and directions from one occurrence's frame into the global frame or the frame of
 * another occurrence, and global points back into its own. Positions are read from the movable
 * interface at each call and not stored here, so a moved occurrence counts at once. The relative
 * conversions share one step that combines the two positions, and the global one is the relative
 * one with no other occurrence.
 */
#include "KOVL3dContext.h"

#include "KOVIFluMovable.h"
#include "control/Faults.h"

namespace {
long GlobalPositionOf(KOVBaseUnknown* object, KOVMathTransformation& position) {
  KOVIFluMovable_var movable(object);
  if (!movable)
    return E_FAIL;
  // Read into a local first, so that a failed read leaves the caller's position as it was.
  KOVMathTransformation read;
  if (FAILED(movable->GetPosition(read, 1)))
    return E_FAIL;
  position = read;
  return S_OK;
}
}  // namespace

KOVL3dContext::KOVL3dContext(KOVBaseUnknown* occurrence) : _occurrence(occurrence) {}

KOVL3dContext::~KOVL3dContext() = default;

long KOVL3dContext::GetOccurrence(KOVBaseUnknown*& occurrence) {
  occurrence = _occurrence;
  // S_FALSE passes a SUCCEEDED test, so a caller must check the pointer before using it.
  if (!occurrence)
    return S_FALSE;
  occurrence->AddRef();
  return S_OK;
}

// Reads the position and discards it: the result only tells whether a position can be read now.
long KOVL3dContext::UpdateMatrix() {
  KOVStandIn::StandInCall standInCall("KOVL3dContext::UpdateMatrix");
  if (standInCall.Fails())
    return E_FAIL;
  KOVMathTransformation position;
  return GlobalPositionOf(_occurrence, position);
}

long KOVL3dContext::GetPosition(KOVMathTransformation& position) {
  KOVStandIn::StandInCall standInCall("KOVL3dContext::GetPosition");
  if (standInCall.Fails())
    return E_FAIL;
  return GlobalPositionOf(_occurrence, position);
}

long KOVL3dContext::ToFrameOf(KOVBaseUnknown* occurrence, KOVMathTransformation& transformation) {
  KOVMathTransformation own;
  if (FAILED(GetPosition(own)))
    return E_FAIL;
  // No other occurrence means the global frame.
  if (!occurrence) {
    transformation = own;
    return S_OK;
  }
  KOVMathTransformation other;
  if (FAILED(GlobalPositionOf(occurrence, other)))
    return E_FAIL;
  // Read from right to left: own frame to global, then global to the other frame. With this
  // occurrence moved by (100,0,0) and the other by (30,0,0), the local origin lands at (70,0,0).
  transformation = other.Inverse() * own;
  return S_OK;
}

long KOVL3dContext::GetGlobalPosition(const KOVMathPoint& local, KOVMathPoint& global) {
  KOVStandIn::StandInCall standInCall("KOVL3dContext::GetGlobalPosition");
  if (standInCall.Fails())
    return E_FAIL;
  return GetRelativePosition(local, global, nullptr);
}

long KOVL3dContext::GetLocalPosition(const KOVMathPoint& global, KOVMathPoint& local) {
  KOVMathTransformation position;
  if (FAILED(GetPosition(position)))
    return E_FAIL;
  local = position.Inverse() * global;
  return S_OK;
}

long KOVL3dContext::GetRelativePosition(const KOVMathPoint& local, KOVMathPoint& relative,
                                        KOVBaseUnknown* occurrence) {
  KOVMathTransformation transformation;
  if (FAILED(ToFrameOf(occurrence, transformation)))
    return E_FAIL;
  relative = transformation * local;
  return S_OK;
}

long KOVL3dContext::GetRelativeDirection(const KOVMathVector& local, KOVMathVector& relative,
                                         KOVBaseUnknown* occurrence) {
  KOVMathTransformation transformation;
  if (FAILED(ToFrameOf(occurrence, transformation)))
    return E_FAIL;
  relative = transformation * local;
  return S_OK;
}
