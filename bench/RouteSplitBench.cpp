// Splitting a straight rigid route at its extremity points, a marked pair every ten points,
// so that the route of n points gives n / 10 new routes. Time is reported per old route point:
// each point is examined once and copied at most once, so the per-point time stays flat as
// the route grows. The new routes are taken out of the plant between runs, untimed.
#include <string>

#include "BenchSupport.h"
#include "KOVL3dRouteServices.h"
#include "KOVOmbLifeCycleRootsBag.h"
#include "KOVParmDictionary.h"
#include "KOVTevProdServices.h"

namespace {

const KOVBench::Paired splitPair("RouteSplit_MarkedPairEveryTenPoints", "Baseline_VectorIndex");

struct Scene : KOVBench::RouteScene {
  explicit Scene(int count) : RouteScene(KOVBench::Straight(count)) {
    for (int i = 10; i < count; i += 10) {
      PointAt(i)->SetInteger("RouteExtremityPoint", 1);
      PointAt(i + 1)->SetInteger("RouteExtremityPoint", 1);
    }
    parameters.Append(KOVBench::Held(
        KOVParmDictionary::CreateString(KOVUnicodeString("V_Standard"), KOVUnicodeString("ASME"))));
  }
  KOVListValKOVBaseUnknown_var parameters;
};

void BM_RouteSplit_MarkedPairEveryTenPoints(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Scene& scene = KOVBench::SceneFor<Scene>("RouteSplit/" + std::to_string(n), n);
  int made = 0;
  for (auto _ : state) {
    KOVOmbLifeCycleRootsBag roots;
    KOVListValKOVBaseUnknown_var routes;
    KOVListValKOVUnicodeString specifications;
    int count = 0;
    benchmark::DoNotOptimize(KOVL3dRouteServices::CreateRouteBetweenExtremityPoints(
        scene.parameters, KOVBaseUnknown_var(scene.occurrence), scene.root, scene.root,
        KOVUnicodeString("KOVPiping"), roots, count, routes, specifications));
    state.PauseTiming();
    made = routes.Size();
    for (const KOVBaseUnknown_var& route : routes)
      KOVTevProdServices::RemoveProduct(route);
    state.ResumeTiming();
  }
  if (made != n / 10)
    state.SkipWithError("the route was not split into a route for every ten points");
  KOVBench::PerElement(state, n);
}
BENCHMARK(BM_RouteSplit_MarkedPairEveryTenPoints)->Apply(KOVBench::UpTo1e4);

}  // namespace
