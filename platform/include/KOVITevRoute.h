#pragma once
// A route as a technological object of its application: where branches meet it, and what
// its branch ports carry.
#include "KOVBaseUnknown.h"
#include "KOVListPtrKOVBaseUnknown.h"
#include "KOVListValKOVBaseUnknown_var.h"
#include "KOVUnicodeString.h"

KOV_DECLARE_IID(KOVITevRoute);

class KOV_PLATFORM_API KOVITevRoute : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVITevRoute, KOVBaseUnknown)

 public:
  // Appends the route's branch points (its points where a branch meets it, or where it meets
  // its main route) and, beside each, the route on the other side (null when unknown).
  virtual long ListBranchPoints(KOVListValKOVBaseUnknown_var& points,
                                KOVListValKOVBaseUnknown_var& routes) = 0;
  // Appends the routes that branch on this one: the known routes beside its branch points,
  // each once, in the order of the points.
  virtual long ListBranches(KOVListValKOVBaseUnknown_var& branches) = 0;
  // Appends one entry per branch port of the route's reference (KOVITevBranchPortsMgr), in
  // the ports' order: with routesOnly 1 the branch route attached there (a null entry where
  // something else is), with 0 whatever is attached (a branch route or a grid part).
  virtual long ListObjectsAtBranchPorts(KOVListValKOVBaseUnknown_var& objects,
                                        unsigned char routesOnly) = 0;
  // Appends the routes this one branches from (the routes its branch extremities are anchored
  // on, or whose branch ports it is attached at), each once; the list holds no references.
  virtual long ListMainRoutes(KOVListPtrKOVBaseUnknown& routes) = 0;
  // The route's two texts (its from- and to-designations), which a route split off it takes.
  virtual long GetRouteTexts(KOVUnicodeString& from, KOVUnicodeString& to) = 0;
  virtual long SetRouteTexts(const KOVUnicodeString& from, const KOVUnicodeString& to) = 0;
  // Cuts the route between the points of the two indices (lower, upper): the route keeps its
  // points up to the lower one, a new route beside it (one reference, handed out) takes those
  // from the upper one. E_FAIL with nothing changed for indices outside 2..n-1 or not in order,
  // or a route that cannot be split.
  virtual long SplitRoute(const KOVUnicodeString& name, int lower, int upper,
                          KOVBaseUnknown*& newRoute) = 0;
};
KOV_DECLARE_VAR(KOVITevRoute);
