// The fault sweep of the spool engine's requests: the information error of the objects left
// out of spools.
#include "KOVL3dAutoSpoolError.h"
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

TEST_F(FaultSweep, AutoSpoolInfo) {
  Sweep(Make<AutoSpoolInfo>());
}

}  // namespace
}  // namespace KOVSweep
