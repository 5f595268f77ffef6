// The library as the host loads it: dlopen runs its static initialisers, which build the
// module record, set the error-console switch from the environment and make the four static
// traces, which go when the library's static objects are destroyed. Every case loads the
// library afresh in a child process, so that each sees its own environment at load.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "KOVDictionary.h"
#include "KOVIL3dAttributeServ.h"
#include "KOVIL3dConnection.h"
#include "KOVIL3dPortServ.h"
#include "KOVIL3dProductServ.h"
#include "KOVIL3dReplaceManager.h"
#include "KOVIL3dRetrieveNetwork.h"
#include "KOVOMModule.h"
#include "KOVObject.h"
#include "control/Journal.h"

#include "support/CaseName.h"
#include "support/Scene.h"

namespace {

// Runs the check in a child process; the child's exit code is the number of failed checks.
int InChild(const std::function<int()>& check) {
  const pid_t pid = fork();
  if (pid == 0)
    _exit(check());
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
}

void* Load() {
  return dlopen(KOV_MODELER_LIBRARY, RTLD_NOW | RTLD_GLOBAL);
}

// The environment lookups the library made while it loaded, as "name=defined|undefined".
std::vector<std::string> LookupsAtLoad() {
  std::vector<std::string> lookups;
  for (const auto& entry : KOVStandIn::JournalOf("KOVGetEnv"))
    lookups.push_back(entry.arguments.at(0) + "=" + entry.arguments.at(1));
  return lookups;
}

class Loading : public KOVTest::Scene {};

TEST_F(Loading, BuildsTheModuleRecordAndAnswersTheMarker) {
  EXPECT_EQ(0, InChild([] {
              if (KOVOMModule::Find("KOVL3dModeler"))
                return 1;  // not before the load
              void* library = Load();
              if (!library)
                return 2;
              using Marker = int (*)();
              auto marker = reinterpret_cast<Marker>(
                  dlsym(library, "HALVERNE_QUINTARO_PRX2_INTERNAL_KOVL3dModeler"));
              if (!marker || marker() != 1)
                return 3;
              KOVOMModule* module = KOVOMModule::Find("KOVL3dModeler");
              if (!module)
                return 4;
              const KOVOMModuleInfo& info = module->GetInfo();
              if (!info.first || !info.last || info.last < info.first)
                return 5;
              // Registration is lazy: nothing has consulted the dictionary yet.
              if (module->IsRegistered())
                return 6;
              KOVOMModule::RegisterPending();
              if (!module->IsRegistered())
                return 7;
              return 0;
            }));
}

// Whether a bare object of the type answers the interface.
template <class Interface>
bool Answers(const char* type) {
  KOVBaseUnknown_var object;
  object.Attach(new KOVObject(type));
  return KOVSmartPtr<Interface>(object) != NULL_var;
}

// Whether the class is made by name and answers the interface, and so does a bare object of
// the class name.
template <class Interface>
bool MadeByName(const char* className, const KOVIID& iid) {
  void* out = nullptr;
  if (FAILED(KOVInstantiateComponent(className, iid, &out)) || !out)
    return false;
  static_cast<Interface*>(out)->Release();
  return Answers<Interface>(className);
}

TEST_F(Loading, EveryRegistrationFunctionEntersItsComponent) {
  EXPECT_EQ(
      0, InChild([] {
        if (!Load())
          return 1;
        KOVOMModule* module = KOVOMModule::Find("KOVL3dModeler");
        if (!module)
          return 2;
        // Seventeen functions between the null entries, each handing back the module.
        const KOVOMModuleInfo& info = module->GetInfo();
        int functions = 0;
        for (const KOVOMRegistrationFunction* at = info.first; at < info.last; ++at)
          if (*at) {
            ++functions;
            if ((*at)() != module)
              return 3;
          }
        if (functions != 17)
          return 4;
        // The components by class name.
        if (!MadeByName<KOVIL3dConnection>("KOVEL3dConnection", IID_KOVIL3dConnection) ||
            !MadeByName<KOVIL3dAttributeServ>("KOVEL3dAttributeServ", IID_KOVIL3dAttributeServ) ||
            !MadeByName<KOVIL3dPortServ>("KOVEL3dPortServ", IID_KOVIL3dPortServ) ||
            !MadeByName<KOVIL3dProductServ>("KOVEL3dProductServ", IID_KOVIL3dProductServ) ||
            !MadeByName<KOVIL3dReplaceManager>("KOVL3dReplaceManager", IID_KOVIL3dReplaceManager))
          return 5;
        // The retrievers by late type.
        for (const char* type :
             {"KOVL3dRetrieveNetwork", "KOVL3dRetrieveNetworkForIsoGen",
              "KOVL3dRetrieveNetworkForPhyInLogDrivenPart",
              "KOVL3dRetrieveNetworkForSourceToDestination", "KOVL3dRetrieveNetworkForResize",
              "KOVL3dRetrieveNetworkForSpool", "KOVL3dRetrieveLogicalNetwork"})
          if (!Answers<KOVIL3dRetrieveNetwork>(type))
            return 6;
        return 0;
      }));
}

const char* const kStaticTraces[] = {"L3dModelerON0", "L3dModelerON1", "L3dModelerON2",
                                     "L3dModelerON3"};

// The names of the library's static traces among the entries of the call, in order.
std::vector<std::string> StaticTracesIn(const std::string& call) {
  std::vector<std::string> names;
  for (const auto& entry : KOVStandIn::JournalOf(call))
    if (entry.arguments.at(0).starts_with("L3dModelerON"))
      names.push_back(entry.arguments.at(0));
  return names;
}

// Runs after the library's static objects are destroyed at exit (it was registered before the
// load), and ends the child with its verdict.
void CheckStaticTracesGone() {
  const std::vector<std::string> gone = StaticTracesIn("KOVTrace::~KOVTrace");
  std::vector<std::string> expected(std::begin(kStaticTraces), std::end(kStaticTraces));
  std::sort(expected.begin(), expected.end());
  std::vector<std::string> sorted = gone;
  std::sort(sorted.begin(), sorted.end());
  _exit(sorted == expected ? 0 : 20);
}

TEST_F(Loading, MakesTheFourStaticTracesAndDestroysThemAtUnload) {
  const pid_t pid = fork();
  if (pid == 0) {
    KOVStandIn::ClearJournal();
    std::atexit(CheckStaticTracesGone);
    if (!Load())
      _exit(1);
    std::vector<std::string> made;
    for (const auto& entry : KOVStandIn::JournalOf("KOVTrace::KOVTrace")) {
      const auto& a = entry.arguments;
      if (!a.at(0).starts_with("L3dModelerON"))
        continue;
      if (a.at(1) != a.at(0) + " Trace " || a.at(2) != "1" || a.at(3) != "STDOUT" ||
          a.at(4) != "1024")
        _exit(2);
      made.push_back(a.at(0));
    }
    if (made != std::vector<std::string>(std::begin(kStaticTraces), std::end(kStaticTraces)))
      _exit(3);
    if (!StaticTracesIn("KOVTrace::~KOVTrace").empty())
      _exit(4);
    std::exit(30);  // the check at exit decides the code
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(0, WEXITSTATUS(status));
}

struct SwitchCase {
  const char* name;
  const char* defined;  // variable defined before the load, or null
  std::vector<std::string> lookups;
  bool on;
};

class ErrorConsoleSwitch : public KOVTest::Scene,
                           public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(ErrorConsoleSwitch, IsSetFromTheEnvironmentAtLoad) {
  const SwitchCase& c = GetParam();
  EXPECT_EQ(0, InChild([&c] {
              unsetenv("DisplayTevErrorsInConsole");
              unsetenv("PWK_YRV_IN");
              if (c.defined)
                setenv(c.defined, "", 1);  // presence alone counts
              KOVStandIn::ClearJournal();
              if (!Load())
                return 1;
              // Every source file of the library that includes the switch's header makes the
              // same lookups for its own copy.
              const auto lookups = LookupsAtLoad();
              if (lookups.empty() || lookups.size() % c.lookups.size() != 0)
                return 2;
              for (std::size_t i = 0; i < lookups.size(); ++i)
                if (lookups[i] != c.lookups[i % c.lookups.size()])
                  return 2;
              bool on = false;
              for (const auto& lookup : lookups)
                on = on || lookup.ends_with("=defined");
              return on == c.on ? 0 : 3;
            }));
}

INSTANTIATE_TEST_SUITE_P(
    Environments, ErrorConsoleSwitch,
    ::testing::Values(SwitchCase{"Neither",
                                 nullptr,
                                 {"DisplayTevErrorsInConsole=undefined", "PWK_YRV_IN=undefined"},
                                 false},
                      SwitchCase{"Display",
                                 "DisplayTevErrorsInConsole",
                                 {"DisplayTevErrorsInConsole=defined"},
                                 true},
                      SwitchCase{"Pwk",
                                 "PWK_YRV_IN",
                                 {"DisplayTevErrorsInConsole=undefined", "PWK_YRV_IN=defined"},
                                 true}),
    KOVTest::CaseName());

}  // namespace
