// The fault sweep of the spool engine's requests: the information error of the objects left
// out of spools.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "KOVL3dAutoSpoolData.h"
#include "KOVL3dAutoSpoolError.h"
#include "KOVL3dCreateAutoSpools.h"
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

TEST_F(FaultSweep, ForecastDump) {
  Sweep(Make<ForecastDump>());
}

TEST_F(FaultSweep, AutoSpoolInfo) {
  Sweep(Make<AutoSpoolInfo>());
}

}  // namespace
}  // namespace KOVSweep
