#pragma once
// Ports of parts and the links of route points to them: creating a published port with its
// axis system and optional offset point, cutting the contextual-import link of a point so it
// keeps its place without following another product, the rotation of a port's axis system,
// telling whether a route point is a part port's point or offset point, and switching the
// synchronisation of an imported feature's links. No state.
#include "KOVBaseUnknown.h"
#include "KOVIL3dPort.h"
#include "KOVIL3gGeomRoute.h"
#include "KOVIPrdObject.h"
#include "KOVISpecObject.h"
#include "KOVL3dModelerExport.h"
#include "KOVL3gGeomPortTypeEnum.h"
#include "KOVListValKOVISpecObject_var.h"
#include "KOVMathPoint.h"
#include "KOVMathVector.h"
#include "KOVResult.h"
#include "KOVUnicodeString.h"

class ExportedByKOVL3dModeler KOVL3dPortServices {
 public:
  KOVL3dPortServices() = delete;

  // A port of the application ("KOVPiping", "KOVHVAC", "KOVRaceway") on the part, with its
  // axis system at the position (first direction the direction, up vector the up) and, for
  // the port types 3 and 4 only, an offset point published as "<name>_Offset". The inputs are
  // checked first (E_INVALIDARG, nothing made): a null part or a non-null out port, another
  // application, the types -1 and 1, an offset point missing or out of place for the type, an
  // empty name, a zero or non-orthogonal offset vector (or, without one, a direction not
  // orthogonal to the up vector), a name or offset name the part's ports of the application
  // already carry. A failing platform step gives E_FAIL. A failure before the port exists
  // takes its axis system and offset point out of the part again (the switch of the part to
  // design stays); once the port exists, it and its axis system stay.
  static long CreatePort(KOVBaseUnknown* part, const KOVUnicodeString& application,
                         const KOVMathPoint& position, const KOVMathVector& direction,
                         const KOVMathVector& up, KOVL3gGeomPortTypeEnum type,
                         const KOVUnicodeString& name, KOVBaseUnknown*& port,
                         const KOVMathPoint* offset);

  // Cuts the contextual import the point rests on: the point's own, its port point's or B-rep
  // reference's feature's, a projection's input's, a point on a curve's curve and reference
  // point (not when another point on a curve uses the same curve, or when that cannot be
  // told), or the element a centre, between, on-plane, tangent or on-surface point is built
  // on. The result of the last cut; E_FAIL when nothing was cut or the point is null.
  // Platform errors are flushed.
  static long BreakLink(KOVBaseUnknown* point);

  // Rotation of a port's axis system about its first direction (radians). E_INVALIDARG for a
  // null input, E_FAIL without an axis system or rotation parameter.
  static long CopyPortAxisRotation(KOVBaseUnknown* sourceAxis, KOVBaseUnknown* targetAxis);
  // Also E_FAIL when the rotation has no value.
  static long ReversePortAxisRotation(KOVBaseUnknown* axis);
  // Mode 0 adds the angle to the rotation; mode 1 sets a quarter turn either way as given and
  // any other angle as a half turn; any other mode sets the angle.
  static long SetPortAxisRotation(KOVBaseUnknown* axis, double angle, unsigned char mode);

  // Flag 1 when the route point is an imported copy of a part port's offset point, with the
  // product holding that port and the point's source, when asked for. S_OK also for no;
  // E_INVALIDARG for a null point; E_FAIL when the source's product or its ports cannot be had.
  static long IsOffSetPoint(KOVISpecObject* point, unsigned char& isOffset, KOVIPrdObject** product,
                            KOVBaseUnknown** source, KOVBaseUnknown_var context);
  // Flag 1 when the route point (a port point, or a port geometry itself) is an imported copy
  // of a part port's geometry, with that product and port when asked for. The no-source flag
  // tells a point that traces back to nothing. S_OK for any non-null point.
  static long IsPortPoint(KOVISpecObject* point, unsigned char& isPort, KOVIPrdObject** product,
                          KOVIL3dPort** port, KOVBaseUnknown_var context,
                          unsigned char* noSource = nullptr);

  // Sets the synchronisation of the imported feature's contextual links: every one when the
  // flag is set, only those in step with their source when it is clear. The state receives
  // each link's previous mode, so the last one's remains (untouched without links). E_FAIL
  // without the import-link interface, a failed listing, a null link or a refused setting
  // (links handled before stay changed); a platform error raised meanwhile is flushed (S_OK).
  static long ManageSynchronizationOfCtxLinks(KOVBaseUnknown* object, unsigned char& synchronize,
                                              unsigned char& state);

  // The geometric set of the route's part holding the branch-port element, and its features.
  static long GetBranchPortGeomSetOfABranchPortGeomElemWrapper(
      KOVIL3gGeomRoute* route, KOVISpecObject* element, KOVISpecObject*& geometricSet,
      KOVListValKOVISpecObject_var& elements);
};
