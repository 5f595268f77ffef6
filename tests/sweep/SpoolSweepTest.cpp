// The fault sweep of the spool engine's requests: the information error of the objects left
// out of spools.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "KOVL3dAutoSpoolData.h"
#include "KOVL3dAutoSpoolError.h"
#include "KOVL3dCreateAutoSpools.h"
#include "KOVObject.h"
#include "support/NetworkScene.h"
#include "sweep/Sweep.h"

namespace KOVSweep {
namespace {

// One spool end of the ForbidInput combination, a part of the plant.
class AutoSpoolInfo : public Request {
 public:
  void Build(Builder& builder, KOVIPLMNavOccurrence* root) override {
    part = builder.NetworkPart(root, "SpoolPart", "Part", 2);
  }
  long Call() override {
    KOVListValKOVBaseUnknown_var forbidInput, none;
    forbidInput.Append(KOVBaseUnknown_var(part));
    KOVL3dAutoSpoolError* error = CreateAutoSpoolInfoError(forbidInput, none, none, none, none);
    answer.clear();
    for (const KOVUnicodeString& text : error->GetNLSDiagnosticParams())
      answer.push_back("count " + text.ToUtf8());
    for (const KOVUnicodeString& text : error->GetNLSAdviceParams())
      answer.push_back("paths " + text.ToUtf8());
    delete error;
    return S_OK;
  }
  Lines Snapshot() override { return {}; }
  bool Query() const override { return true; }
  Lines Answer() override { return answer; }
  // An object whose path cannot be had is counted but not listed.
  bool AnswerAllowed(const Lines& given, const Lines& clean) const override {
    Lines unlisted = clean;
    unlisted[5] = "paths ";
    return given == unlisted;
  }

 private:
  KOVIPLMNavOccurrence_var part;
  Lines answer;
};

// A forecast of one spool of two parts written over an existing file: whatever fails, the file
// is the previous one or a whole document.
class ForecastDump : public Request {
 public:
  void Build(Builder& builder, KOVIPLMNavOccurrence* root) override {
    Builder::BindBuildPath("SpoolPart");
    for (const char* name : {"A", "B"}) {
      KOVIPLMNavOccurrence_var part = builder.NetworkPart(root, "SpoolPart", name, 2);
      Builder::SetAttribute(part, "V_SubPartType", "Pipe");
      members.Append(KOVBaseUnknown_var(part));
    }
    file = std::filesystem::temp_directory_path() /
           ("forecast-sweep-" + std::to_string(::getpid()) + ".xml");
    std::ofstream(file) << "previous";
  }
  long Call() override {
    auto* record = new KOVL3dFluSpoolData();
    record->SetSpoolMembersList(members);
    KOVListPtrKOVL3dFluSpoolData records{record};
    KOVL3dAutoSpoolData::GetAutoSpoolDataObject()->AppendSpoolList(records);
    long rc = E_FAIL;
    {
      KOVL3dCreateAutoSpools engine;
      rc = engine.DumpSpoolListToXML(KOVUnicodeString(file.string()));
    }
    KOVL3dAutoSpoolData::RemoveAutoSpoolDataObject();
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const std::string written = text.str();
    const std::string end = "</SpoolForecastList>\n";
    const bool whole = written.size() > end.size() &&
                       written.compare(written.size() - end.size(), end.size(), end) == 0;
    answer = {written == "previous" || whole ? "previous or whole" : "half: " + written};
    std::filesystem::remove(file);
    return rc;
  }
  Lines Snapshot() override { return {}; }
  bool Query() const override { return true; }
  Lines Answer() override { return answer; }

 private:
  KOVListValKOVBaseUnknown_var members;
  std::filesystem::path file;
  Lines answer;
};

// The forecast loop over two lines of parts of one specification, each part a candidate.
class ForecastLoop : public Request {
  struct Engine : KOVL3dCreateAutoSpools {
    using KOVL3dCreateAutoSpools::_ListOfCandidates;
    using KOVL3dCreateAutoSpools::UpdateSpoolData;
    void Use(KOVIL3dRetrieveNetwork* walker) {
      _Retriever = walker;
      if (_Retriever)
        _Retriever->AddRef();
    }
  };

 public:
  void Build(Builder& builder, KOVIPLMNavOccurrence* root) override {
    Builder::SpoolRules(KOVStandIn::SpoolRuleSpec());
    for (const char* line : {"A", "B"}) {
      KOVIPLMNavOccurrence_var previous;
      for (int k = 1; k <= 2; ++k) {
        KOVIPLMNavOccurrence_var part =
            builder.NetworkPart(root, "SpoolPart", line + std::to_string(k), 2);
        Builder::SetSpecification(part, "A1");
        Builder::MakeInsulatedPart(part);
        if (previous != NULL_var)
          Builder::Join(previous, 2, part, 1);
        candidates.Append(KOVBaseUnknown_var(part));
        previous = part;
      }
    }
    KOVBaseUnknown_var object;
    object.Attach(new KOVObject("KOVL3dRetrieveNetworkForSpool"));
    retriever = object;
  }
  long Call() override {
    Engine engine;
    engine.Use(retriever);
    engine._ListOfCandidates = candidates;
    // The records are the caller's, also when a raised error ends the loop.
    struct Records {
      KOVListPtrKOVL3dFluSpoolData list;
      ~Records() {
        for (KOVL3dFluSpoolData* record : list)
          delete record;
      }
    } records;
    int counter = 1;
    const long rc = engine.UpdateSpoolData(candidates.Size(), counter, records.list, 0);
    answer.clear();
    for (KOVL3dFluSpoolData* record : records.list) {
      KOVUnicodeString name;
      record->GetSpoolName(name);
      answer.push_back(name.ToUtf8());
    }
    return rc;
  }
  Lines Snapshot() override { return {}; }
  bool Query() const override { return true; }
  Lines Answer() override { return answer; }
  // A part whose application or specification cannot be read is not classified and cannot
  // start a spool: fewer spools, named from 1 all the same.
  bool AnswerAllowed(const Lines& given, const Lines& clean) const override {
    return given.size() < clean.size() && std::equal(given.begin(), given.end(), clean.begin());
  }

 private:
  KOVListValKOVBaseUnknown_var candidates;
  KOVIL3dRetrieveNetwork_var retriever;
  Lines answer;
};

// The analysis of an assembly with two lines of two parts and a sub-assembly with one more.
class SpoolAnalysis : public Request {
 public:
  void Build(Builder& builder, KOVIPLMNavOccurrence* root) override {
    Builder::SpoolRules(KOVStandIn::SpoolRuleSpec());
    Builder::BindBuildPath("SpoolPart");
    Builder::BindBuildPath("Assembly");
    unit = builder.Part(root, "Assembly", "Unit");
    KOVIPLMNavOccurrence_var sub = builder.Part(unit, "Assembly", "Sub");
    for (const char* line : {"A", "B", "C"}) {
      KOVIPLMNavOccurrence_var previous;
      for (int k = 1; k <= 2; ++k) {
        KOVIPLMNavOccurrence_var part = builder.NetworkPart(
            *line == 'C' ? sub.get() : unit.get(), "SpoolPart", line + std::to_string(k), 2);
        Builder::SetSpecification(part, "A1");
        Builder::MakeInsulatedPart(part);
        if (previous != NULL_var)
          Builder::Join(previous, 2, part, 1);
        previous = part;
      }
    }
  }
  long Call() override {
    struct Records {
      KOVListPtrKOVL3dFluSpoolData list;
      ~Records() {
        for (KOVL3dFluSpoolData* record : list)
          delete record;
      }
    } records;
    std::ostringstream traces;
    std::ostream* console = KOVL3dCreateAutoSpools::SetTraceStream(&traces);
    long rc = E_FAIL;
    {
      KOVL3dCreateAutoSpools engine;
      unsigned char mixed = 0;
      rc = engine.AnalyzeDataToCreateSpools(unit, KOVL3dCreateAutoSpools::AssemblyOccurrence, 0,
                                            records.list, mixed, 0);
    }
    KOVL3dCreateAutoSpools::SetTraceStream(console);
    answer.clear();
    for (KOVL3dFluSpoolData* record : records.list) {
      KOVUnicodeString name;
      record->GetSpoolName(name);
      answer.push_back(name.ToUtf8());
    }
    return rc;
  }
  Lines Snapshot() override { return {}; }
  bool Query() const override { return true; }
  Lines Answer() override { return answer; }
  // A walk or a part test that fails ends that item's loop or skips the part: fewer spools,
  // named from 1 all the same.
  bool AnswerAllowed(const Lines& given, const Lines& clean) const override {
    return given.size() < clean.size() && std::equal(given.begin(), given.end(), clean.begin());
  }

 private:
  KOVIPLMNavOccurrence_var unit;
  Lines answer;
};

TEST_F(FaultSweep, SpoolAnalysis) {
  Sweep(Make<SpoolAnalysis>());
}

TEST_F(FaultSweep, ForecastLoop) {
  Sweep(Make<ForecastLoop>());
}

TEST_F(FaultSweep, ForecastDump) {
  Sweep(Make<ForecastDump>());
}

TEST_F(FaultSweep, AutoSpoolInfo) {
  Sweep(Make<AutoSpoolInfo>());
}

}  // namespace
}  // namespace KOVSweep
