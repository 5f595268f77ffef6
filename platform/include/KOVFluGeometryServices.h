#pragma once
// Geometry services of the fluidic data structure: bend geometry of rigid routes, coordinate
// points, bodies of route segments and the visual properties of routes.
#include "KOVBody.h"
#include "KOVISpecObject.h"
#include "KOVIVisProperties.h"
#include "KOVMathPoint.h"

class KOVIL3dRoute;

class KOV_PLATFORM_API KOVFluGeometryServices {
 public:
  // The least distance from a node point at which a directional point leaves room for a bend
  // of the radius: with the node N, the directional point D and the point F that follows D,
  // the bend at D turns from N->D to D->F, and its setback radius x tan(turn / 2) is the
  // result. 0 when D->F goes straight on; E_INVALIDARG when N, D and F do not give two
  // directions, the radius is negative or D->F turns straight back.
  static long ComputeMinimalOffsetNodalDirectionalPoint(const KOVMathPoint& node,
                                                        const KOVMathPoint& directional,
                                                        const KOVMathPoint& following,
                                                        const double& radius, double& offset);
  // A new coordinate point at the position (in the support's frame), aggregated under the
  // support (one reference). The mode is 0.
  static long CreateCoordPoint(const KOVMathPoint& position, const KOVISpecObject_var& support,
                               KOVISpecObject*& point, int mode);
  // Where the straight run of a rigid route's segment ends: side 1 on segment (node, node + 1)
  // toward node + 1, side 0 on segment (node - 1, node) toward node - 1. Without a bend at
  // that neighbour (an end point, or the route goes straight on) it is the neighbour itself;
  // with one it stands back from it by the bend's setback, bend radius x tan(turn / 2). The
  // first option 1 gives the point in global coordinates (through the route's occurrence), 0
  // in the route's frame; the second option is not read. E_INVALIDARG when the neighbour is
  // no point of the route; E_FAIL when the route has no geometry or turns straight back there.
  static long GetStraightPointBeforeBend(KOVIL3dRoute* route, const int& node, unsigned char& side,
                                         KOVMathPoint& point, unsigned char global,
                                         unsigned char option);
  // A body of the route's section swept from the first point to the second (the route's
  // frame), kept in the route's part until it is removed (one reference for the caller).
  static long GetKOVBodyOfSplitSeg(const KOVISpecObject_var& route, const KOVMathPoint& first,
                                   const KOVMathPoint& second, KOVBody*& body);
  // The visual properties that show the route: its sweep's when it has one, else its own.
  static long GetVisPropertiesOfRoute(const KOVISpecObject_var& route,
                                      KOVIVisProperties_var& properties);
  // Removes a body that GetKOVBodyOfSplitSeg kept in the route's part; E_FAIL when the part
  // does not keep it.
  static long ReomveObjectFromKOVIZRTContainer(const KOVISpecObject_var& route, KOVBody* body);
  // The colour the first route reference shows is given to the second. E_INVALIDARG for null;
  // E_FAIL for an object that is no product.
  static long CopyColourOnRoute(KOVBaseUnknown* from, KOVBaseUnknown* to);
};
