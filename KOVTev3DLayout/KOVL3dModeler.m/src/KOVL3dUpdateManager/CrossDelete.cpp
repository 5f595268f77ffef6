// The four routes of a deleted cross: joined pairwise into straight runs across the space the
// cross leaves, or each freed from its port.
#include <cmath>

#include "KOVIFluRouteOcc.h"
#include "KOVIL3dRoute.h"
#include "KOVL3dIdioms.h"
#include "KOVL3dPortDataTevPort.h"
#include "KOVL3dUpdateManager.h"
#include "KOVMathConstants.h"

using KOVL3d::Adopt;
using KOVL3d::Query;

namespace {

// Two ports face each other when the angle between them lies strictly within this of pi or of
// 0 (radians).
constexpr double kFacingToleranceRad = 0.01;

bool Facing(double angle) {
  return std::fabs(angle - KOVPI) < kFacingToleranceRad || std::fabs(angle) < kFacingToleranceRad;
}

}  // namespace

long KOVL3dUpdateManager::ManageCrossDeleteCase(KOVListPtrKOVBaseUnknown& ports,
                                                KOVListPtrKOVBaseUnknown& routes,
                                                KOVIPLMNavOccurrence* partOccurrence,
                                                const unsigned char& merge) {
  if (ports.Size() != 4 || !partOccurrence || routes.Size() != 4)
    return S_OK;
  KOVIL3dRoute_var route[4];
  KOVSmartPtr<KOVL3dPortDataTevPort> port[4];
  for (int i = 0; i < 4; ++i) {
    route[i] = Query<KOVIL3dRoute>(routes[i + 1]);
    port[i] = Adopt(new KOVL3dPortDataTevPort(partOccurrence, ports[i + 1]));
  }
  // Every route freed at the extremity that follows its port; E_FAIL when one could not be.
  const auto freeAll = [&]() {
    long rc = S_OK;
    for (int i = 0; i < 4; ++i) {
      int removed = 0;
      if (FAILED(DisconnectRouteNode(Query<KOVIFluRouteOcc>(route[i]), port[i], 1, removed)))
        rc = E_FAIL;
    }
    return rc;
  };
  if (merge == 0)
    return freeAll();

  const auto facing = [&](int a, int b) { return Facing(port[a]->GetAngle(port[b], nullptr, 0)); };
  static constexpr int kPairings[3][4] = {{0, 1, 2, 3}, {0, 2, 1, 3}, {0, 3, 1, 2}};
  for (const auto& pairing : kPairings) {
    if (!facing(pairing[0], pairing[1]) || !facing(pairing[2], pairing[3]))
      continue;
    const long first =
        MergeRoutes(route[pairing[0]], route[pairing[1]], port[pairing[0]], port[pairing[1]]);
    const long second =
        MergeRoutes(route[pairing[2]], route[pairing[3]], port[pairing[2]], port[pairing[3]]);
    return SUCCEEDED(first) && SUCCEEDED(second) ? S_OK : E_FAIL;
  }
  // No straight runs across the part: the routes are still freed from it, as it goes away.
  freeAll();
  return E_FAIL;
}
