// The fault sweep of the spool impact analyser: the walk of the spools a spool reaches, and
// the ends of a spool. Both only read the model.
#include <algorithm>
#include <string>
#include <vector>

#include "KOVITevSpool.h"
#include "KOVL3dSpoolImpactAnalyzer.h"
#include "support/NetworkScene.h"
#include "sweep/Sweep.h"

namespace KOVSweep {
namespace {

// Three spools of two parts, the first driving the second and the second the third.
class ImpactScene : public Request {
 public:
  void Build(Builder& builder, KOVIPLMNavOccurrence* root) override {
    std::vector<KOVIPLMNavOccurrence_var> last;
    for (const char* name : {"A", "B", "C"}) {
      KOVIPLMNavOccurrence_var spool = builder.SpoolProduct(root, name);
      spools.push_back(spool);
      KOVIPLMNavOccurrence_var first;
      KOVIPLMNavOccurrence_var previous;
      for (int k = 1; k <= 2; ++k) {
        KOVIPLMNavOccurrence_var part =
            builder.NetworkPart(spool, "SpoolPart", std::string(name) + std::to_string(k), 2);
        Builder::AddToSpool(spool, part);
        if (previous != NULL_var)
          Builder::Join(previous, 2, part, 1);
        else
          first = part;
        previous = part;
      }
      if (!last.empty())
        Builder::Join(last.back(), 2, first, 1);
      last.push_back(previous);
    }
  }
  Lines Snapshot() override { return {}; }
  bool Query() const override { return true; }
  Lines Answer() override { return answer; }

 protected:
  static void Append(Lines& lines, const std::string& label,
                     const KOVListValKOVBaseUnknown_var& list) {
    for (const std::string& name : KOVTest::Names(list))
      lines.push_back(label + " " + name);
  }

  std::vector<KOVIPLMNavOccurrence_var> spools;
  Lines answer;
};

class SpoolImpacts : public ImpactScene {
 public:
  long Call() override {
    KOVL3dSpoolImpactAnalyzer analyzer;
    KOVListValKOVBaseUnknown_var reached;
    unsigned char metAgain = 0;
    KOVBaseUnknown* examined = nullptr;
    KOVBaseUnknown* met = nullptr;
    const long rc = analyzer.GetImpactingSpools(spools[0], reached, &metAgain, &examined, &met);
    if (examined)
      examined->Release();
    if (met)
      met->Release();
    answer.clear();
    Append(answer, "spool", reached);
    return rc;
  }
  // A port whose lookup fails is passed over: the walk then stops short of the spools beyond.
  bool AnswerAllowed(const Lines& given, const Lines& clean) const override {
    return given.size() < clean.size() && std::equal(given.rbegin(), given.rend(), clean.rbegin());
  }
};

class SpoolEnds : public ImpactScene {
 public:
  long Call() override {
    KOVL3dSpoolImpactAnalyzer analyzer;
    KOVListValKOVBaseUnknown_var routes;
    KOVListValKOVBaseUnknown_var parts;
    KOVListValKOVBaseUnknown_var connections;
    const KOVITevSpool_var spool(spools[1]);
    const long rc = analyzer.GetSpoolExtremity(spools[1], spool, routes, parts, connections);
    answer.clear();
    Append(answer, "part", parts);
    answer.push_back("connections " + std::to_string(connections.Size()));
    return rc;
  }
  // The search of the ends reports S_OK whatever its last step gives.
  bool AnswerAllowed(const Lines&, const Lines&) const override { return true; }
};

TEST_F(FaultSweep, SpoolImpacts) {
  Sweep(Make<SpoolImpacts>());
}

TEST_F(FaultSweep, SpoolEnds) {
  Sweep(Make<SpoolEnds>());
}

}  // namespace
}  // namespace KOVSweep
