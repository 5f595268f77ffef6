// Spool forecasts and creations over plants of 10^3 to 10^5 parts: an assembly of lines of ten
// joined parts, each line one spool, analysed whole (AnalyzeDataToCreateSpools) or made into
// spools straight away (CreateSpools from the assembly). Its floor is the spool
// retriever's walk of every line from its first part, the least the forecast does. The closing
// table gives the forecast's time per part over the floor's at each size, and its own per-part time
// at 10^5 over 10^3.
#include <ostream>
#include <sstream>
#include <string>

#include "BenchSupport.h"
#include "KOVError.h"
#include "KOVIL3dRetrieveNetwork.h"
#include "KOVITevGroupFactory.h"
#include "KOVITevSpool.h"
#include "KOVL3dCreateAutoSpools.h"
#include "KOVObject.h"

namespace {

using KOVBench::PerElement;

constexpr int kLine = 10;

struct SpoolPlant : KOVBench::Plant {
  explicit SpoolPlant(int count) {
    using KOVStandIn::Builder;
    Builder::SpoolRules(KOVStandIn::SpoolRuleSpec());
    Builder::BindBuildPath("SpoolPart");
    Builder::BindBuildPath("Assembly");
    unit = builder.Part(root, "Assembly", "Unit");
    Builder::MakeGroupFactory(unit);
    for (int k = 0; k < count; ++k) {
      KOVIPLMNavOccurrence_var part = builder.NetworkPart(unit, "SpoolPart", std::to_string(k), 2);
      Builder::SetSpecification(part, "A1");
      Builder::MakeInsulatedPart(part);
      if (k % kLine != 0)
        Builder::Join(parts[parts.Size()], 2, part, 1);
      else
        starts.Append(KOVBaseUnknown_var(part));
      parts.Append(KOVBaseUnknown_var(part));
    }
  }
  KOVIPLMNavOccurrence_var unit;
  KOVListValKOVBaseUnknown_var parts, starts;
};

SpoolPlant& PlantFor(int n) {
  std::string key = "Spool/";
  key += std::to_string(n);
  return KOVBench::SceneFor<SpoolPlant>(key, n);
}

// The progress lines of the analysis go nowhere while it is timed.
struct QuietTraces {
  QuietTraces() : previous(KOVL3dCreateAutoSpools::SetTraceStream(&sink)) {}
  ~QuietTraces() { KOVL3dCreateAutoSpools::SetTraceStream(previous); }
  std::ostringstream sink;
  std::ostream* previous;
};

void BM_Spool_Forecast(benchmark::State& state) {
  SpoolPlant& plant = PlantFor(static_cast<int>(state.range(0)));
  QuietTraces quiet;
  int forecast = 0;
  for (auto _ : state) {
    KOVListPtrKOVL3dFluSpoolData records;
    {
      KOVL3dCreateAutoSpools engine;
      unsigned char mixed = 0;
      benchmark::DoNotOptimize(engine.AnalyzeDataToCreateSpools(
          plant.unit, KOVL3dCreateAutoSpools::AssemblyOccurrence, 0, records, mixed, 0));
    }
    forecast = records.Size();
    for (KOVL3dFluSpoolData* record : records)
      delete record;
    quiet.sink.str("");
  }
  if (forecast != plant.starts.Size())
    state.SkipWithError("the forecast did not make one spool a line");
  PerElement(state, plant.parts.Size());
}

void BM_Spool_Walks(benchmark::State& state) {
  SpoolPlant& plant = PlantFor(static_cast<int>(state.range(0)));
  int walked = 0;
  for (auto _ : state) {
    KOVIL3dRetrieveNetwork_var retriever(
        KOVBench::Held<KOVBaseUnknown>(new KOVObject("KOVL3dRetrieveNetworkForSpool")));
    walked = 0;
    for (const KOVBaseUnknown_var& start : plant.starts) {
      KOVListValKOVBaseUnknown_var members, extremities, attached, equipmentSide;
      retriever->GetAllConnectedParts(2, start, 1, 1, members, extremities, attached, equipmentSide,
                                      nullptr, nullptr, 1, 0, 1);
      walked += members.Size();
    }
  }
  if (walked != plant.parts.Size())
    state.SkipWithError("the walks did not reach every part");
  PerElement(state, plant.parts.Size());
}

// The spools of every line made straight from the assembly (CreateSpools from a selection);
// between runs, untimed, the spools are emptied and deleted again.
void BM_Spool_Create(benchmark::State& state) {
  SpoolPlant& plant = PlantFor(static_cast<int>(state.range(0)));
  QuietTraces quiet;
  int created = 0;
  const KOVITevGroupFactory_var factory(plant.unit);
  for (auto _ : state) {
    KOVListValKOVBaseUnknown_var spools, single, forbidInput, forbidBorder, borderBorder,
        forbidForbid;
    {
      KOVL3dCreateAutoSpools engine;
      unsigned char done = 0;
      benchmark::DoNotOptimize(engine.CreateSpools(
          plant.unit, KOVL3dCreateAutoSpools::AssemblyOccurrence, 0, spools, single, forbidInput,
          forbidBorder, borderBorder, forbidForbid, done, 0));
    }
    state.PauseTiming();
    created = spools.Size();
    for (const KOVBaseUnknown_var& spool : spools) {
      KOVITevSpool_var(spool)->RemoveAllMembers();
      factory->DeleteGroup(spool);
    }
    KOVError::KOVCleanLastError();
    quiet.sink.str("");
    state.ResumeTiming();
  }
  if (created != plant.starts.Size())
    state.SkipWithError("the creation did not make one spool a line");
  PerElement(state, plant.parts.Size());
}

void Sizes(benchmark::internal::Benchmark* bench) {
  bench->ArgName("n");
  for (int n : {1000, 10000, 100000})
    bench->Arg(n);
  bench->Unit(benchmark::kMillisecond);
}

// The forecast runs right after the walks of the same plant, which is kept between them.
BENCHMARK(BM_Spool_Walks)->Apply(Sizes);
BENCHMARK(BM_Spool_Forecast)->Apply(Sizes);
BENCHMARK(BM_Spool_Create)->Apply(Sizes);

const KOVBench::Floored forecastFloor("Spool_Forecast", "Spool_Walks");
const KOVBench::Floored creationFloor("Spool_Create", "Spool_Walks");

}  // namespace
