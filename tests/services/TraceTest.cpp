// The trace stream: what each value is written as, where the text goes (the buffer, a direct
// output, the platform trace, whose texts the journal keeps), the manipulators, and the two
// static helpers.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "KOVL3dTrace.h"
#include "control/Faults.h"
#include "control/Journal.h"
#include "control/ObjectControl.h"

#include "support/PlantScene.h"

namespace {

namespace fs = std::filesystem;
using KOVStandIn::FaultKind;
using KOVStandIn::ScopedFault;

class TraceStream : public KOVTest::PlantScene {
 protected:
  void SetUp() override {
    PlantScene::SetUp();
    std::string pattern = (fs::temp_directory_path() / "kov-trace-XXXXXX").string();
    ASSERT_NE(nullptr, mkdtemp(pattern.data()));
    directory = pattern;
  }
  void TearDown() override {
    KOVTrace::Activate("KOVTestTrace", 0);
    PlantScene::TearDown();
    fs::remove_all(directory);
  }

  // The texts the platform trace facility took, in order.
  static std::vector<std::string> PlatformTexts() {
    std::vector<std::string> texts;
    for (const auto& entry : KOVStandIn::JournalOf("KOVTrace::TraPut"))
      texts.push_back(entry.arguments.at(1));
    return texts;
  }
  static std::string Contents(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // A trace whose platform part keeps its texts in the journal only (no file).
  char comment[16] = "test trace";
  fs::path directory;
};

TEST_F(TraceStream, InactiveTraceFormatsAndWritesNothing) {
  KOVL3dTrace trace("KOVTestTrace", comment, 1, "", 0);
  EXPECT_EQ(0, trace.IsActive());
  // Formatting would ask the text tool, whose every call fails while armed.
  ScopedFault formatting("KOVL3dStringTool::Show", FaultKind::Fail);
  trace << "text" << 3 << 2.5 << KOVMathPoint(1, 2, 3) << KOVTime() << endl;
  EXPECT_EQ(0, KOVStandIn::FaultHits("KOVL3dStringTool::Show"));
  EXPECT_TRUE(PlatformTexts().empty());
  EXPECT_TRUE(trace.BufferDump().IsNull());  // no buffer

  KOVTrace::Activate("KOVTestTrace", 1);
  EXPECT_EQ(1, trace.IsActive());
}

struct ValueCase {
  const char* name;
  std::function<void(KOVL3dTrace&)> write;
  std::string text;
};

TEST_F(TraceStream, EachValueIsWrittenAsOnePieceOfText) {
  int local = 0;
  char pointer[32];
  std::snprintf(pointer, sizeof pointer, "%p", static_cast<const void*>(&local));
  const ValueCase cases[] = {
      {"IntThenText", [](KOVL3dTrace& t) { t << 3 << " routes"; }, "3 routes"},
      {"Negative", [](KOVL3dTrace& t) { t << -42; }, "-42"},
      {"Unsigned", [](KOVL3dTrace& t) { t << 4000000000u; }, "4000000000"},
      {"Long", [](KOVL3dTrace& t) { t << -9000000000L; }, "-9000000000"},
      {"Double", [](KOVL3dTrace& t) { t << 0.1 << " " << 1e20; }, "0.1 1e+20"},
      {"Pointer", [&local](KOVL3dTrace& t) { t << static_cast<const void*>(&local); }, pointer},
      {"Point", [](KOVL3dTrace& t) { t << KOVMathPoint(1, 2.5, -3); }, "(1, 2.5, -3)"},
      {"Vector", [](KOVL3dTrace& t) { t << KOVMathVector(0, 0, 1); }, "(0, 0, 1)"},
      {"Time", [](KOVL3dTrace& t) { t << KOVTime(2026, 1, 2, 3, 4, 5); }, "2026-01-02 03:04:05"},
      {"NoError", [](KOVL3dTrace& t) { t << static_cast<KOVError*>(nullptr); }, "NULL"},
      {"NoObject", [](KOVL3dTrace& t) { t << KOVBaseUnknown_var(); }, "NULL"},
      {"Texts", [](KOVL3dTrace& t) { t << KOVString("a") << KOVUnicodeString("b") << "%d%s"; },
       "ab%d%s"},
  };
  for (const ValueCase& c : cases) {
    SCOPED_TRACE(c.name);
    KOVL3dTrace trace("KOVTestTrace", comment, 1, "", 0);
    trace.BufferOn();
    c.write(trace);
    EXPECT_EQ(c.text, trace.BufferDump().ToUtf8());
    EXPECT_TRUE(trace.BufferDump().IsNull());  // emptied by the dump
  }
}

TEST_F(TraceStream, BufferedTextGoesToThePlatformTraceEvenWithADirectOutput) {
  KOVTrace::Activate("KOVTestTrace", 1);
  KOVL3dTrace trace("KOVTestTrace", comment, 1, "", 0);
  trace.SetDirectOutput("stdout");
  testing::internal::CaptureStdout();
  trace << BufferOn << "route " << 7;
  trace.BufferOn();  // a second one keeps what the first holds
  trace << " done" << endl;
  EXPECT_EQ((std::vector<std::string>{"route 7 done\n"}), PlatformTexts());
  // An empty buffer hands nothing over; BufferOff flushes, then texts go to the direct output.
  trace << flush << "rest" << BufferOff << "direct";
  EXPECT_EQ("direct", testing::internal::GetCapturedStdout());
  EXPECT_EQ((std::vector<std::string>{"route 7 done\n", "rest"}), PlatformTexts());
  trace.SetDirectOutput("");
  trace << "platform";
  EXPECT_EQ("platform", PlatformTexts().back());
}

TEST_F(TraceStream, DirectOutputToAFileWritesTextsUnchanged) {
  const fs::path file = directory / "trace.txt";
  KOVTrace::Activate("KOVTestTrace", 1);
  {
    KOVL3dTrace trace("KOVTestTrace", comment, 1, "", 0);
    EXPECT_EQ(0, trace.SetDirectOutput(file.c_str()));
    trace << "%d%s%n " << 5 << endl;
    // Closed by a change of output: the file holds the text, later texts go elsewhere.
    EXPECT_EQ(0, trace.SetDirectOutput(""));
    EXPECT_EQ("%d%s%n 5\n", Contents(file));
    trace << "after";
    EXPECT_EQ((std::vector<std::string>{"after"}), PlatformTexts());

    // A file that cannot be opened leaves no direct output.
    EXPECT_EQ(0, trace.SetDirectOutput((directory / "missing" / "x.txt").c_str()));
    KOVTrace::Activate("KOVTestTrace", 0);
    EXPECT_EQ(0, trace.IsActive());
    // Any letter case of the standard streams' names selects them.
    EXPECT_EQ(0, trace.SetDirectOutput("STDERR"));
    EXPECT_EQ(1, trace.IsActive());
  }
  // The destructor closes a file the trace opened, and so writes what it holds.
  auto* owner = new KOVL3dTrace("KOVTestTrace", comment, 1, "", 0);
  owner->SetDirectOutput(file.c_str());
  *owner << "kept";
  delete owner;
  EXPECT_EQ("kept", Contents(file));
}

struct FileNameCase {
  const char* path;
  const char* name;
};

TEST_F(TraceStream, FileNameAndCurrentTime) {
  const FileNameCase cases[] = {
      {"D:\\logs\\route.txt", "route"}, {"a.b.c", "a"},         {"/var/log/", ""},
      {"/var/log/noext", "noext"},      {"C:name.log", "name"}, {"", ""},
  };
  for (const FileNameCase& c : cases) {
    std::string path = c.path;
    EXPECT_EQ(c.name, KOVL3dTrace::FileName(path.data()).ToUtf8()) << c.path;
  }
  EXPECT_TRUE(KOVL3dTrace::FileName(nullptr).IsNull());

  EXPECT_EQ(19, KOVL3dTrace::CurrentTime().GetLengthInChar());  // "YYYY-MM-DD hh:mm:ss"
  ScopedFault clock("KOVTime::GetCurrentLocalTime", FaultKind::Fail);
  EXPECT_EQ("1970-01-01 00:00:00", KOVL3dTrace::CurrentTime().ToUtf8());
}

}  // namespace
