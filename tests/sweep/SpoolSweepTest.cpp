// The fault sweep of the spool engine's requests: the information error of the objects left
// out of spools.
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "KOVError.h"
#include "KOVIL3gGeomRoute.h"
#include "KOVIMmiImportExtLink.h"
#include "KOVITevSpool.h"
#include "KOVL3dAutoSpoolData.h"
#include "KOVL3dAutoSpoolError.h"
#include "KOVL3dCreateAutoSpools.h"
#include "KOVL3dSpoolImpactAnalyzer.h"
#include "KOVObject.h"
#include "KOVTevPortServices.h"
#include "KOVTevProdLinkServices.h"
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

// A link-mode update of a unit whose spool "Kept" holds two of a line's three parts and whose
// spool "Stale" no forecast matches: the forecast is made unarmed, then the update from it is
// swept. It is all or nothing: Kept refilled with the line and Stale deleted, or both as they
// were.
class LinkModeUpdate : public Request {
 public:
  void Build(Builder& builder, KOVIPLMNavOccurrence* root) override {
    Builder::SpoolRules(KOVStandIn::SpoolRuleSpec());
    Builder::BindBuildPath("SpoolPart");
    Builder::BindBuildPath("Assembly");
    Builder::SetVariable("Calderic", "LA_QMR_AutoSpoolUpdate", true);
    setenv("LA_QMR_AutoSpoolUpdate", "1", 1);
    unit = builder.Part(root, "Assembly", "Unit");
    Builder::MakeGroupFactory(unit);
    KOVIPLMNavOccurrence_var previous;
    std::vector<KOVIPLMNavOccurrence_var> line;
    for (int k = 1; k <= 3; ++k) {
      std::string name = "A";  // appended: "A" + number raises a false -Wrestrict in g++ -O3
      name += std::to_string(k);
      KOVIPLMNavOccurrence_var part = builder.NetworkPart(unit, "SpoolPart", name, 2);
      Builder::SetSpecification(part, "A1");
      Builder::MakeInsulatedPart(part);
      if (previous != NULL_var)
        Builder::Join(previous, 2, part, 1);
      previous = part;
      line.push_back(part);
    }
    KOVIPLMNavOccurrence_var kept = builder.SpoolProduct(unit, "Kept", 2);
    Builder::AddToSpool(kept, line[0]);
    Builder::AddToSpool(kept, line[1]);
    builder.SpoolProduct(unit, "Stale", 2);
  }
  long Call() override {
    // The traces, the update switch and the forecast's use of the shared holder are put back
    // also when an error is raised.
    struct Scope {
      Scope() : console(KOVL3dCreateAutoSpools::SetTraceStream(&traces)) {}
      ~Scope() {
        KOVL3dAutoSpoolData::RemoveAutoSpoolDataObject();
        KOVError::KOVCleanLastError();
        KOVL3dCreateAutoSpools::SetTraceStream(console);
        unsetenv("LA_QMR_AutoSpoolUpdate");
      }
      std::ostringstream traces;
      std::ostream* console;
    } scope;
    KOVL3dCreateAutoSpools engine;
    {
      const KOVStandIn::StandInScope unarmed;
      KOVListPtrKOVL3dFluSpoolData records;
      unsigned char mixed = 0;
      engine.AnalyzeDataToCreateSpools(unit, KOVL3dCreateAutoSpools::AssemblyOccurrence, 0, records,
                                       mixed, 0);
      KOVL3dAutoSpoolData::GetAutoSpoolDataObject()->AppendSpoolList(records);
    }
    KOVListValKOVBaseUnknown_var spools, single, forbidInput, forbidBorder, borderBorder,
        forbidForbid;
    unsigned char done = 0;
    return engine.CreateSpools(spools, single, forbidInput, forbidBorder, borderBorder,
                               forbidForbid, done);
  }
  // The unit's spools, each with its members.
  Lines Snapshot() override {
    Lines lines;
    KOVListValKOVBaseUnknown_var children;
    unit->ListChildren(children);
    for (const KOVBaseUnknown_var& child : children) {
      const KOVITevSpool_var spool(child);
      if (spool == NULL_var)
        continue;
      KOVListValKOVBaseUnknown_var members;
      spool->ListMembers(2, members);
      std::string line = "spool " + KOVTest::Names({child})[0] + ":";
      for (const std::string& member : KOVTest::Names(members))
        line += " " + member;
      lines.push_back(line);
    }
    return lines;
  }
  // A spool whose father cannot be had is emptied and left; without the update switch the
  // forecast is created as new spools: both are successes of their own.
  bool GoesOnPast(const std::string& call) const override {
    return call == "KOVIPLMNavOccurrence::GetFather" ||
           call == "KOVTevTechVariable::GetVariableStatus";
  }
  // A deletion that reports a failure once it is done cannot be taken back: the spool it
  // deleted may be missing after a failure.
  Lines Loose(const Lines& lines) const override { return Without(lines, "spool Stale"); }

 private:
  KOVIPLMNavOccurrence_var unit;
};

// A spool's pipe whose start rests on a copy of the port of a valve outside the spool, held:
// the copy stops following and a connection joins the pipe's end to the valve. The steps stand
// when a later one fails.
class HeldExternalReference : public Request {
 public:
  void Build(Builder& builder, KOVIPLMNavOccurrence* root) override {
    spool = builder.SpoolProduct(root, "S");
    pipe = builder.RigidRoute(spool, Spec("Pipe", {At(0, 0, 0), At(1000, 0, 0)}));
    Builder::AddToSpool(spool, pipe);
    routePorts = Builder::AddExtremityPorts(pipe);
    valve = ValveAt(builder, root, "Valve", -50);
    // The pipe's end rests on a valve of the spool: that reference stays as it is.
    KOVIPLMNavOccurrence_var inner = ValveAt(builder, spool, "Inner", 1050);
    Builder::AddToSpool(spool, inner);
    outward = RestOn(1, valve, 2);
    RestOn(2, inner, 1);
  }
  long Call() override {
    KOVL3dSpoolImpactAnalyzer analyzer;
    KOVListValKOVBaseUnknown_var pipes{KOVBaseUnknown_var(pipe)};
    int changed = 0;
    return analyzer.ManageExternalRefSynchronization(spool, pipes, 0, changed);
  }
  // The pipe's features, whether the outside copy follows its source, and how many
  // connections stand at the pipe's start (a connection once made stays made).
  Lines Snapshot() override {
    Lines lines;
    Features(pipe, lines);
    KOVListPtrKOVOmbOutputRelation relations;
    KOVIMmiImportExtLink_var link(outward.get());
    const bool listed = link != NULL_var && SUCCEEDED(link->GetOutputRelations(relations)) &&
                        relations.Size() > 0 && relations[1];
    lines.push_back(std::string("synchronised ") +
                    (listed ? std::to_string(relations[1]->GetSynchronizationState()) : "-"));
    KOVListValKOVBaseUnknown_var connections;
    KOVTevProdLinkServices::ListPortConnections(pipe, routePorts[1], connections);
    lines.push_back("connections " + std::to_string(connections.Size()));
    return lines;
  }
  bool StepsStand() const override { return true; }
  // A reference whose source or state cannot be read is left alone.
  bool SkipsSilently() const override { return true; }

 private:
  static KOVIPLMNavOccurrence_var ValveAt(Builder& builder, KOVIPLMNavOccurrence* father,
                                          const std::string& name, double x) {
    KOVIPLMNavOccurrence_var made =
        builder.ApplicationPart(father, "KOVValve", name, "KOVPiping",
                                {Port(name + ".P1", At(-50, 0, 0), KOVMathVector(-1, 0, 0)),
                                 Port(name + ".P2", At(50, 0, 0), KOVMathVector(1, 0, 0))},
                                KOVMathTransformation(KOVMathVector(x, 0, 0)));
    Builder::MakePhysical(made);
    return made;
  }
  // The pipe's point at the index becomes a port point on a copy of the part's port geometry.
  KOVISpecObject_var RestOn(int index, KOVBaseUnknown* part, int port) {
    KOVBaseUnknown* geometry = nullptr;
    KOVTevPortServices::GetPortGeometry(part, Builder::PortsOf(part)[port], geometry);
    const KOVISpecObject_var copy =
        Builder::Import(KOVISpecObject_var(Held(geometry).get()), part, pipe);
    KOVIL3gGeomRoute_var(Builder::GeomRouteOf(pipe))
        ->ReplacePoint(Builder::PortPoint(pipe, copy), index, 0);
    return copy;
  }

  KOVIPLMNavOccurrence_var spool, pipe, valve;
  KOVISpecObject_var outward;
  KOVListValKOVBaseUnknown_var routePorts;
};

TEST_F(FaultSweep, LinkModeUpdate) {
  Sweep(Make<LinkModeUpdate>());
}

TEST_F(FaultSweep, HeldExternalReference) {
  Sweep(Make<HeldExternalReference>());
}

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
