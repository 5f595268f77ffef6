/*
 * Static forwarders let a test call single workers of KOVL3dUpdateManager directly and get their
 * return codes back unchanged. The caller supplies the manager, and nothing is stored between
 * calls.
 */
#pragma once
// The tests' view of the update manager's connection and insertion workers.
#include "KOVIFluRouteOcc.h"
#include "KOVL3dPartPositionData.h"
#include "KOVL3dPortData.h"
#include "KOVL3dUpdateManager.h"

struct KOVL3dUpdateManagerConnectProbe {
  static long PortRoute(KOVL3dUpdateManager& manager, KOVL3dPortData* routeEnd,
                        KOVL3dPortData* partPort) {
    return manager.ConnectPortRoute(routeEnd, partPort);
  }
  static long RouteEnds(KOVL3dUpdateManager& manager, KOVL3dPortData* fixedEnd,
                        KOVL3dPortData* movedEnd) {
    return manager.ConnectRouteExtremities(fixedEnd, movedEnd);
  }
  static long BetweenEnds(KOVL3dUpdateManager& manager, KOVL3dPartPositionData* request, int first,
                          int second) {
    return manager.InsertBetweenRouteExtremity(request, first, second);
  }
  static long Branch(KOVL3dUpdateManager& manager, KOVL3dPartPositionData* request, int first,
                     int second) {
    return manager.InsertBranch(request, first, second);
  }
  static long Prepare(KOVL3dUpdateManager& manager, KOVBaseUnknown* route, KOVL3dPortData* port,
                      unsigned char& removed, unsigned char& stop) {
    // The route is wrapped in a temporary _var that lives until the call returns, so the worker
    // must not depend on it afterwards. Both flags are references, so the worker writes straight
    // into the test's variables.
    return manager.PreProcessRouteFor2PtPort(KOVIFluRouteOcc_var(route), port, removed, stop);
  }
};
