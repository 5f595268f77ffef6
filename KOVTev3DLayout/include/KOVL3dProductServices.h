#pragma once
// Product-level questions of other modules: whether an HVAC route has a size its
// specification's size table does not know, whether a part or a network is parametric, the
// supports linked to a route, the logical line of an object, the objects related to a route or
// an insulated part, the branch routes that start on a main route and where, and placing a
// product at a position. No state.
//
// Objects and lists handed out carry one reference per object, released by the caller; a list
// handed out by pointer is the caller's to delete.
#include "KOVBaseUnknown.h"
#include "KOVIPLMNavOccurrence.h"
#include "KOVIPrdObject.h"
#include "KOVL3dModelerExport.h"
#include "KOVListPtrKOVBaseUnknown.h"
#include "KOVListValKOVBaseUnknown_var.h"
#include "KOVMathTransformation.h"
#include "KOVRawColldouble.h"
#include "KOVRawCollint.h"
#include "KOVResult.h"
#include "KOVUnicodeString.h"

class ExportedByKOVL3dModeler KOVL3dProductServices {
 public:
  KOVL3dProductServices() = delete;

  // Flag 1 when no row of the size table of the route's specification matches the route's
  // sizing attributes. E_INVALIDARG for no route, a route of another application than HVAC,
  // or a resource switch at 0.
  static long CheckIfHVACRouteIsNonStandard(const KOVIPLMNavOccurrence_var& route,
                                            unsigned char& nonStandard);
  // Flag 1 when every route of the list is non-standard and every part parametric
  // (insulations are skipped); the checks' own failures count as a 0 flag. E_FAIL for an
  // empty list or an object that is no route, part or insulation occurrence.
  static long CheckIfNetworkIsParameteric(const KOVListValKOVBaseUnknown_var& objects,
                                          unsigned char& parametric);
  // Flag 1 when the reference's "V_InstanciationRule" is "NewReference" and the instance's
  // "V_ReferenceMode" is "NewFrom". E_INVALIDARG for no occurrence or a route.
  static long CheckIfParametricPart(const KOVIPLMNavOccurrence_var& part,
                                    unsigned char& parametric);
  static long GetAppInstInterfaces(KOVBaseUnknown* object, const IID& iid, void*& out);
  static long IsV1TypeObject(KOVBaseUnknown* object, const KOVUnicodeString& type,
                             const KOVUnicodeString& package, unsigned char& yes);
  // The supports on the route and, for each, the indices of the route points around it: the
  // point it rests on and the next one (the next one first when the point is a projection or
  // a translation). The support list must be empty; the index lists may be null. S_FALSE when
  // there is none.
  static long GetLinkedSupportsFromRoute(KOVBaseUnknown* route, KOVListPtrKOVBaseUnknown& supports,
                                         KOVRawCollint* first, KOVRawCollint* second);
  // The first group the object belongs to; S_FALSE when none. The line must be null on entry.
  static long GetLogicalLine(KOVBaseUnknown* object, KOVBaseUnknown*& line);
  // The parts on a route, or the objects related to an insulated part (S_OK with no list when
  // it has none). The list must be null on entry; it stays null on failure.
  static long GetRelatedObject(KOVBaseUnknown* object, KOVListPtrKOVBaseUnknown*& related);
  // The branch routes whose first or last point lies on a curve of the main route, each with
  // the position of that point along the curve from the curve's start (mm); a branch with both
  // ends on the main route is listed twice. The list must be null on entry and is made on the
  // first branch found; the positions must be empty. S_FALSE when the route has no branch;
  // E_FAIL when the route is none or its branches cannot be listed, and also when a branch is
  // no route product (the others are still listed, and the list is the caller's in every
  // case).
  static long ListGeometricalBranch(KOVBaseUnknown* route, KOVListPtrKOVBaseUnknown*& branches,
                                    KOVRawColldouble& positions);
  // Places the product at the position given in global coordinates; with mode 1 the position
  // places the centre of the product's base instead of its origin. The move's own result is
  // answered. E_INVALIDARG for a null product, a reference or root, or a product that cannot
  // move; E_FAIL without a parent product or for a platform error.
  static long PositionProduct(KOVIPrdObject* product, const KOVMathTransformation& position,
                              const int& mode);
};
