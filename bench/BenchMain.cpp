// The benchmark program's main: it runs the benchmarks with the console's report and, at the
// end, prints for every benchmark run at 10^2 and 10^4 elements the ratio of its per-element
// times, beside the ratio of its baseline on plain containers. A ratio near 1 is linear growth;
// 100 would be quadratic.
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "BenchSupport.h"

namespace KOVBench {
namespace {

// A function-local static is built on the first call, so the namespace-scope Paired objects of
// other source files can register here during static initialization, whichever file is initialized
// first.
std::map<std::string, std::string>& Baselines() {
  static std::map<std::string, std::string> baselines;
  return baselines;
}

std::map<std::string, std::string>& Floors() {
  static std::map<std::string, std::string> floors;
  return floors;
}

// The shared_ptr<void> owns the scene and still destroys it as its real type. The raw pointer owns
// nothing and is what SceneFor casts back to the scene's type.
struct Kept {
  std::string key;
  std::shared_ptr<void> scene;
  void* raw = nullptr;
};
Kept& TheKept() {
  static Kept kept;
  return kept;
}

// Splits "BM_Name/n:100/order:2" into "Name/order:2" and 100; false without a first argument.
bool Split(const std::string& name, std::string& family, long& size) {
  // The prefix is cut only at the very start, so table names match those given to PairWithBaseline
  // and PairWithFloor.
  std::string base = name.rfind("BM_", 0) == 0 ? name.substr(3) : name;
  const std::size_t slash = base.find('/');
  if (slash == std::string::npos)
    return false;
  std::size_t begin = slash + 1;
  std::size_t end = base.find('/', begin);
  std::string argument = base.substr(begin, end == std::string::npos ? end : end - begin);
  if (const std::size_t colon = argument.find(':'); colon != std::string::npos)
    argument = argument.substr(colon + 1);
  char* rest = nullptr;
  size = std::strtol(argument.c_str(), &rest, 10);
  // The whole argument must be a number: "n:100" leaves "100" and passes, while trailing text
  // rejects the name.
  if (!rest || *rest != '\0')
    return false;
  family = base.substr(0, slash) + (end == std::string::npos ? "" : base.substr(end));
  return true;
}

// Collects times while the benchmarks run and prints the tables in Finalize, since a benchmark and
// its baseline may be reported in either order.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      // Aggregates such as mean or median are skipped, so only measured runs enter the table.
      if (run.error_occurred || run.run_type != Run::RT_Iteration)
        continue;
      auto counter = run.counters.find("per_element");
      std::string family;
      long size = 0;
      if (counter == run.counters.end() || !Split(run.benchmark_name(), family, size))
        continue;
      // A repeated run keeps its fastest time.
      double& time = _times[family][size];
      // operator[] creates a missing entry as 0.0, so a time of zero or less means nothing is
      // recorded yet.
      if (time <= 0.0 || counter->second.value < time)
        time = counter->second.value;
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\nPer-element time at 10^4 : 10^2 (1.0 is linear growth)\n");
    std::printf("%-64s %12s %12s %8s %10s\n", "benchmark", "10^2 (ns)", "10^4 (ns)", "ratio",
                "baseline");
    for (const auto& [family, times] : _times) {
      if (family.rfind("Baseline_", 0) == 0)
        continue;
      double ratio = 0.0;
      if (!Ratio(family, ratio))
        continue;
      std::string baseline = "-";
      // Pairing ignores further arguments: "Name/order:2" looks up the baseline of "Name".
      auto pair = Baselines().find(family.substr(0, family.find('/')));
      double baselineRatio = 0.0;
      if (pair != Baselines().end() && Ratio(pair->second, baselineRatio)) {
        char text[32];
        std::snprintf(text, sizeof text, "%.2f", baselineRatio);
        baseline = text;
      }
      // at() cannot throw here, as Ratio has already found both sizes; 1e9 turns seconds into
      // nanoseconds.
      std::printf("%-64s %12.1f %12.1f %8.2f %10s\n", family.c_str(), times.at(kSmall) * 1e9,
                  times.at(kLarge) * 1e9, ratio, baseline.c_str());
    }
    PrintFloors();
  }

 private:
  // Per-element time over the floor's at 10^3, 10^4 and 10^5, and 10^5 : 10^3 of the benchmark.
  void PrintFloors() const {
    if (Floors().empty())
      return;
    std::printf("\nPer-element time over the floor's at 10^3, 10^4, 10^5; own 10^5 : 10^3\n");
    std::printf("%-40s %10s %10s %10s %12s\n", "benchmark", "10^3", "10^4", "10^5", "10^5:10^3");
    // Floors are matched by the whole family, further arguments included, unlike baselines. A pair
    // with either side not run is left out.
    for (const auto& [benchmark, floor] : Floors()) {
      auto own = _times.find(benchmark);
      auto base = _times.find(floor);
      if (own == _times.end() || base == _times.end())
        continue;
      std::printf("%-40s", benchmark.c_str());
      for (long size : {1000L, 10000L, 100000L}) {
        auto a = own->second.find(size);
        auto b = base->second.find(size);
        // A missing size prints a dash, so the later columns stay in place.
        if (a == own->second.end() || b == base->second.end() || b->second <= 0.0)
          std::printf(" %10s", "-");
        else
          std::printf(" %10.2f", a->second / b->second);
      }
      auto first = own->second.find(1000L);
      auto last = own->second.find(100000L);
      if (first == own->second.end() || last == own->second.end() || first->second <= 0.0)
        std::printf(" %12s\n", "-");
      else
        std::printf(" %12.2f\n", last->second / first->second);
    }
  }

  // Per-element times of 20 ns at 10^2 and 30 ns at 10^4 give 1.5. Returns false, leaving ratio
  // untouched, when a size is missing or the divisor is not positive.
  bool Ratio(const std::string& family, double& ratio) const {
    auto found = _times.find(family);
    if (found == _times.end())
      return false;
    auto small = found->second.find(kSmall);
    auto large = found->second.find(kLarge);
    if (small == found->second.end() || large == found->second.end() || small->second <= 0.0)
      return false;
    ratio = large->second / small->second;
    return true;
  }

  std::map<std::string, std::map<long, double>> _times;  // seconds per element by size
};

}  // namespace

void PairWithBaseline(const std::string& benchmark, const std::string& baseline) {
  // Registering the same benchmark again replaces its earlier baseline.
  Baselines()[benchmark] = baseline;
}

void PairWithFloor(const std::string& benchmark, const std::string& floor) {
  Floors()[benchmark] = floor;
}

// The key must tell apart scene type as well as size, because the caller casts the result
// unchecked: "Chain/100" and "ConnectedChain/100" are different scenes. The pointer holds until
// the next KeepScene or DropScene.
void* KeptScene(const std::string& key) {
  return TheKept().scene && TheKept().key == key ? TheKept().raw : nullptr;
}

void KeepScene(const std::string& key, std::shared_ptr<void> scene, void* raw) {
  DropScene();
  TheKept() = Kept{key, std::move(scene), raw};
}

void DropScene() {
  // The scene is destroyed before the key and raw pointer are cleared.
  TheKept().scene.reset();
  TheKept() = Kept{};
}

}  // namespace KOVBench

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  KOVBench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // The kept scene sits in a static, so without this it would live on until static destruction,
  // after main returns.
  KOVBench::DropScene();
  benchmark::Shutdown();
  return 0;
}
