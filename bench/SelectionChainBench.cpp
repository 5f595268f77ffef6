// The chain of a multiple selection for delete over chains of growing length: every part of a
// chain of connected parts is selected, and the walk from the first one puts them all in the
// chain, one level per part.
#include <string>

#include "BenchSupport.h"
#include "KOVITevConnectable.h"
#include "KOVL3dUpdateManager.h"

struct KOVL3dUpdateManagerDeleteProbe {
  static long Chain(KOVL3dUpdateManager& manager, KOVBaseUnknown_var& start,
                    KOVListPtrKOVBaseUnknown& connected, KOVListValKOVBaseUnknown_var& selection,
                    KOVListValKOVBaseUnknown_var& chain, unsigned char enabled) {
    return manager.ManageMultipleSelection(start, connected, selection, chain, enabled);
  }
};

namespace {

// The floor: the platform calls the walk makes for each part, in the walk's order, and nothing
// else.
const KOVBench::Paired chainPair("Selection_ManageMultipleSelection", "Selection_ConnectionFloor");

struct ChainScene : KOVBench::Plant {
  explicit ChainScene(int count) : parts(builder.Chain(root, count)) {
    KOVListPtrKOVBaseUnknown own, ports;
    KOVITevConnectable_var(parts[1].get())->ListConnections(own, connected, ports, 1);
  }
  KOVListValKOVBaseUnknown_var parts;
  KOVListPtrKOVBaseUnknown connected;
};

void BM_Selection_ManageMultipleSelection(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  auto& scene = KOVBench::SceneFor<ChainScene>("SelectionChain/" + std::to_string(n), n);
  KOVBaseUnknown_var start = scene.parts[1];
  for (auto _ : state) {
    KOVL3dUpdateManager manager;
    KOVListValKOVBaseUnknown_var chain;
    benchmark::DoNotOptimize(KOVL3dUpdateManagerDeleteProbe::Chain(manager, start, scene.connected,
                                                                   scene.parts, chain, 1));
    if (chain.Size() != n)
      state.SkipWithError("the chain misses selected parts");
  }
  KOVBench::PerElement(state, n);
}
BENCHMARK(BM_Selection_ManageMultipleSelection)->Apply(KOVBench::UpTo1e4);

void BM_Selection_ConnectionFloor(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  auto& scene = KOVBench::SceneFor<ChainScene>("SelectionChain/" + std::to_string(n), n);
  KOVListPtrKOVBaseUnknown own, connected, ports;
  for (auto _ : state) {
    KOVListValKOVBaseUnknown_var chain;
    for (const KOVBaseUnknown_var& part : scene.parts) {
      void* base = nullptr;
      part->QueryInterface(IID_KOVBaseUnknown, &base);
      KOVBench::Held(static_cast<KOVBaseUnknown*>(base));
      KOVITevConnectable_var connectable(part.get());
      benchmark::DoNotOptimize(connectable->ListConnections(own, connected, ports, 1));
      chain.Append(part);
    }
  }
  KOVBench::PerElement(state, n);
}
BENCHMARK(BM_Selection_ConnectionFloor)->Apply(KOVBench::UpTo1e4);

}  // namespace
