// The design criteria and isometric paths in their setting repositories, kept in files of a
// settings directory of the test's own: values and lock states written through the settings
// classes and read back by a fresh repository, the modified flag that decides whether Commit
// saves, the path defaults, the default settings adapter and the small settings services.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "KOVAL3dSettingData.h"
#include "KOVL3dISOGenSettingData.h"
#include "KOVL3dSettingData.h"
#include "KOVL3dSettingServices.h"
#include "KOVSysSettingRepository.h"
#include "control/Exact.h"
#include "control/Faults.h"
#include "control/ObjectControl.h"

#include "support/PlantScene.h"

namespace {

namespace fs = std::filesystem;
using KOVStandIn::FaultKind;
using KOVStandIn::ScopedFault;
using SD = KOVL3dSettingData;
using ISO = KOVL3dISOGenSettingData;

// Environment variables that change what the settings answer. They are cleared before and after
// each test, so neither the machine's environment nor an earlier test decides a result.
const char* const kVariables[] = {"KOVTemp", "PWK_YRV_IN", "LA_QMR_NewFluidicUI_ASM_Local"};

class Settings : public KOVTest::PlantScene {
 protected:
  void SetUp() override {
    PlantScene::SetUp();
    std::string pattern = (fs::temp_directory_path() / "kov-settings-XXXXXX").string();
    // mkdtemp replaces the six X characters in the buffer itself, so pattern has to be writable
    // and directory can be set only after the call.
    ASSERT_NE(nullptr, mkdtemp(pattern.data()));
    directory = pattern;
    setenv("KOV_SETTINGS_DIR", directory.c_str(), 1);
    for (const char* variable : kVariables)
      unsetenv(variable);
    // The marks are cleared so that one left by an earlier test cannot make the first Commit here
    // save a file.
    SD::SetOptionRepositoryFlag(0);
    ISO::SetOptionRepositoryFlag(0);
  }
  void TearDown() override {
    // The reopened model took over from the scene's, so it goes first, in the reverse order of
    // creation. The directory is removed last, when both are gone.
    reopened.reset();
    PlantScene::TearDown();
    unsetenv("KOV_SETTINGS_DIR");
    for (const char* variable : kVariables)
      unsetenv(variable);
    fs::remove_all(directory);
  }

  // A fresh Model, taking over from the scene's: its world reads the repositories afresh from
  // their files.
  void Reopen() {
    // The earlier reopened model is destroyed before the next is built, so two of them do not
    // exist at once. Values that were not committed are lost here, which several tests rely on.
    reopened.reset();
    reopened.emplace();
  }
  // The repository's file is the evidence that a Commit really saved, so tests delete it first
  // when they need to see a new save.
  bool Saved(const char* repository) const {
    return fs::exists(directory / (std::string(repository) + ".kovsettings"));
  }
  // The key's integer as a private copy of the saved repository reads it; nothing when it
  // holds none.
  static std::optional<int> SavedInt(const char* repository, const char* key) {
    std::unique_ptr<KOVSysSettingRepository> copy(
        KOVSysSettingRepository::GetRepository(repository, 1));
    int value = 0;
    // Fewer than one value read means that the key is absent. It is given as nullopt and not as 0,
    // because 0 is a value that a key may hold.
    if (!copy || copy->ReadAttr(key, &value, 1) < 1)
      return std::nullopt;
    return value;
  }

  fs::path directory;
  std::optional<KOVStandIn::Model> reopened;
};

// ------------------------------------------------------------------------- design criteria

struct IntKey {
  const char* key;
  int (*get)();
  // A std::function, so that the table can hold lambdas next to plain setters.
  std::function<void(int)> set;
  int defaultValue;
};

// One row for each integer key: the name it is stored under, its getter and setter, and the value
// the getter gives while nothing is stored. A new integer setting needs a row here to be covered
// by the save and reload test.
std::vector<IntKey> IntKeys() {
  return {
      {"L3dCompatibilityCheck", SD::GetCompatibilitySetting, SD::SetCompatibilitySetting, 0},
      {"L3dPartOriginCheck", SD::GetPartOriginSetting, SD::SetPartOriginSetting, 0},
      {"L3dDataSourceCheck", SD::GetDataSourceSetting, SD::SetDataSourceSetting, 0},
      {"L3dStraightRouteCheck", SD::GetStraightRouteSetting, SD::SetStraightRouteSetting, 1},
      {"L3dLineIDCheck", SD::GetLineIDSetting, SD::SetLineIDSetting, 1},
      {"L3dSpecDrivenCheck", SD::GetSpecDrivenSetting, SD::SetSpecDrivenSetting, 0},
      {"L3dPopUpPipeTablesCheck", SD::GetPopUpPipeTablesSetting, SD::SetPopUpPipeTablesSetting, 0},
      {"L3dFlexStraightRouteCheck", SD::GetFlexStraightRouteSetting,
       SD::SetFlexStraightRouteSetting, 1},
      {"L3dResourceTablesCheck", SD::GetResourceTablesSetting, SD::SetResourceTablesSetting, 0},
      {"L3dFlexTableCheck", SD::GetFlexTableSetting, SD::SetFlexTableSetting, 0},
      {"L3dPopUpFlexPipeTablesCheck", SD::GetPopUpFlexPipeTablesSetting,
       SD::SetPopUpFlexPipeTablesSetting, 0},
      {"L3dCablewayOrientationCheck", SD::GetCablewayOrientationSetting,
       SD::SetCablewayOrientationSetting, 0},
      {"L3dClosestToHeightAndWidthCheck", SD::GetHeightAndWidthChkButtonSetting,
       SD::SetHeightAndWidthChkButtonSetting, 0},
      {"L3dMultiRouteOnPortCheck", SD::GetPortWithMultipleRoute, SD::SetPortWithMultipleRoute, 0},
      {"L3dSearchRouteNewRefCheck", SD::GetSearchRouteWithNewRefSetting,
       SD::SetSearchRouteWithNewRefSetting, 0},
      {"L3dDontApplyNSFilterCheck", SD::GetDontApplyNSFilterSetting,
       [](int value) { SD::SetDontApplyNSFilterSetting(value); }, 0},
      {"L3dDisplayRouteTableNeededWhenMultipleChoiceCheck",
       SD::GetDisplayRouteTableNeededWhenMultipleChoiceSetting,
       [](int value) { SD::SetDisplayRouteTableNeededWhenMultipleChoiceSetting(value); }, 0},
      {"L3dNXLTOfRunToCheck", SD::GetNXLTOfRunSetting, SD::SetNXLTOfRunSetting, 0},
      {"L3dNXLTObjectTypeCreation", SD::GetNXLTObjectTypeCreation, SD::SetNXLTObjectTypeCreation,
       0},
      {"L3dCreateSingleSpoolCheck", SD::GetCreateSingleSpoolSetting,
       SD::SetCreateSingleSpoolSetting, 0},
      {"L3dCreate3DShapeWithOptionCheck", SD::GetCreate3DShapeSetting, SD::SetCreate3DShapeSetting,
       0},
      {"L3dPartPlacementWithOptionCheck", SD::GetCreatePartPlacementSetting,
       SD::SetCreatePartPlacementSetting, 0},
      {"L3dConsiderInnerThicknessOfDuctCheck", SD::GetIfHVACWithInvardThickness,
       SD::SetIfHVACWithInvardThickness, 0},
      {"L3dLocalbendRadiusModifOptionCheck", SD::GetIfLocalBendRadiusModifSetting,
       SD::SetIfLocalBendRadiusModifSetting, 1},
      {"L3dLocalbendRadiusForceUsageFromTblOptionCheck",
       SD::GetIfLocalbendRadiusForceUsageFromTblSetting,
       SD::SetIfLocalbendRadiusForceUsageFromTblSetting, 0},
      {"L3dCopyColorFromRouteRefOptionCheck", SD::GetIfCopyColorFromRouteRefSetting,
       SD::SetIfCopyColorFromRouteRefSetting, 0},
      {"L3dAutoSetContextCheck", SD::GetIfAutoSetContext, SD::SetIfAutoSetContext, 0},
  };
}

TEST_F(Settings, DesignCriteriaAreSavedUnderTheirKeysAndReadBackAfresh) {
  const std::vector<IntKey> keys = IntKeys();
  for (const IntKey& k : keys) {
    SCOPED_TRACE(k.key);
    EXPECT_EQ(k.defaultValue, k.get());
    // Adding 7 gives 7 where the default is 0 and 8 where it is 1. The stored value thus differs
    // from every default in the table, and a getter that fell back to its default would be
    // noticed. It also shows that values other than 0 and 1 are kept unchanged.
    k.set(k.defaultValue + 7);
  }
  SD::SetHeightSetting(2.5);
  SD::SetWidthSetting(0.75);
  SD::SetCreate3DShapeComboValue("Envelope");
  // The setters alone write no file. It appears with the Commit that follows.
  EXPECT_FALSE(Saved("L3dDesignCriteria"));
  SD::Commit();
  ASSERT_TRUE(Saved("L3dDesignCriteria"));

  Reopen();
  for (const IntKey& k : keys) {
    SCOPED_TRACE(k.key);
    EXPECT_EQ(k.defaultValue + 7, k.get());
    // Reading the saved key by name as well catches a getter and a setter that agree with each
    // other but use another key.
    EXPECT_EQ(k.defaultValue + 7, SavedInt("L3dDesignCriteria", k.key));
  }
  EXPECT_NEAR(2.5, SD::GetHeightSetting(), 1e-12);
  EXPECT_NEAR(0.75, SD::GetWidthSetting(), 1e-12);
  EXPECT_EQ("Envelope", SD::GetCreate3DShapeComboValue().ToUtf8());

  // The technological variable answers for the key while it is on.
  SD::SetSearchRouteWithNewRefSetting(0);
  // The stored 0 stays in place while the variable is set, so the 1 comes from the environment.
  // The getter returns to 0 as soon as the variable is gone.
  setenv("LA_QMR_NewFluidicUI_ASM_Local", "1", 1);
  EXPECT_EQ(1, SD::GetSearchRouteWithNewRefSetting());
  unsetenv("LA_QMR_NewFluidicUI_ASM_Local");
  EXPECT_EQ(0, SD::GetSearchRouteWithNewRefSetting());
}

TEST_F(Settings, WithoutRepositoryGettersGiveTheirDefaultsAndNothingIsMarked) {
  // The handle is kept for the process once had, so this runs in a process of its own.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // An EXPECT that fails in the child process would not reach the parent, so each failed check
  // adds one to failures and the sum becomes the exit code, where 0 means that all held. The
  // threadsafe style runs the test program again for the child, SetUp included, so the directory
  // removed at the end is the child's own. The inner block ends the fault, so the Commit after it
  // has a repository and would save if one of the setters had left a mark.
  EXPECT_EXIT(
      {
        int failures = 0;
        auto check = [&failures](bool good) { failures += good ? 0 : 1; };
        {
          ScopedFault none("KOVSysSettingRepository::GetRepository", FaultKind::Fail);
          check(SD::GetLineIDSetting() == 1);
          check(SD::GetCompatibilitySetting() == 0);
          check(KOVStandIn::ExactlyEqual(0.0, SD::GetHeightSetting()));
          check(SD::GetCreate3DShapeComboValue().IsNull());
          check(SD::GetDesignCriteriaRepositoryHandle() == nullptr);
          check(SD::GetDlgLock("L3dLineIDCheck", nullptr) == 0);
          SD::SetLineIDSetting(0);
          SD::SetDlgLock("L3dLineIDCheck", 1);
          SD::Commit();
          check(ISO::GetISOGenErrorPath().IsNull());
          check(ISO::GetISOGenRepositoryHandle() == nullptr);
        }
        // Had at last, the repository holds nothing and no change was marked to save.
        SD::Commit();
        check(!Saved("L3dDesignCriteria"));
        check(SD::GetLineIDSetting() == 1);
        check(SD::GetDesignCriteriaRepositoryHandle() != nullptr);
        fs::remove_all(directory);  // the process ends without its teardown
        _exit(failures);
      },
      ::testing::ExitedWithCode(0), "");
}

struct FlagCase {
  const char* name;
  std::function<void(int)> set;
  const char* key;
  // Chooses how the write is refused: a lock on the key, or a fault in WriteAttr. In both cases
  // the value is not written, and only the mark can differ.
  bool refuseByLock;  // else the write fails
  bool saved;
};

// The two pop-up keys leave the repository unmarked when their write is refused, so Commit saves
// nothing. The compatibility key marks it all the same, and Commit then saves a file although the
// value was refused.
TEST_F(Settings, ModifiedFlagFollowsTheWritesAsEachKeyTells) {
  const FlagCase cases[] = {
      {"PopUpLocked", SD::SetPopUpPipeTablesSetting, "L3dPopUpPipeTablesCheck", true, false},
      {"PopUpFailed", SD::SetPopUpPipeTablesSetting, "L3dPopUpPipeTablesCheck", false, false},
      {"PopUpFlexLocked", SD::SetPopUpFlexPipeTablesSetting, "L3dPopUpFlexPipeTablesCheck", true,
       false},
      // Any other key marks the repository whatever the write gives.
      {"CompatibilityLocked", SD::SetCompatibilitySetting, "L3dCompatibilityCheck", true, true},
      {"CompatibilityFailed", SD::SetCompatibilitySetting, "L3dCompatibilityCheck", false, true},
  };
  for (const FlagCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The file of the case before is deleted, so Saved speaks for this case alone. Reopen must
    // come after it, or the fresh repository would read the old file with its values and locks.
    fs::remove(directory / "L3dDesignCriteria.kovsettings");
    Reopen();
    SD::SetOptionRepositoryFlag(0);
    // The handle is fetched after Reopen, as the repository of the earlier model cannot be relied
    // on any more.
    KOVSysSettingRepository* repository = SD::GetDesignCriteriaRepositoryHandle();
    ASSERT_NE(nullptr, repository);
    if (c.refuseByLock) {
      repository->Lock(c.key);
      c.set(1);
    } else {
      // The fault ends with this block, so the Commit below runs without it.
      ScopedFault failed("KOVSysSettingRepository::WriteAttr", FaultKind::Fail);
      c.set(1);
    }
    SD::Commit();
    EXPECT_EQ(c.saved, Saved("L3dDesignCriteria"));
  }
}

TEST_F(Settings, CommitSavesOnlyMarkedChangesAndRollbackKeepsTheMark) {
  KOVSysSettingRepository* repository = SD::GetDesignCriteriaRepositoryHandle();
  ASSERT_NE(nullptr, repository);
  const int value = 1;
  // A write made directly on the repository sets no mark, so the Commit that follows passes over
  // it although the value is there.
  repository->WriteAttr("L3dFlexTableCheck", &value, 1);  // not through the settings class
  SD::Commit();
  EXPECT_FALSE(Saved("L3dDesignCriteria"));
  // The mark is not limited to 1: with 5 the Commit saves as well, and the value written directly
  // above goes to the file.
  SD::SetOptionRepositoryFlag(5);
  SD::Commit();
  EXPECT_EQ(1, SavedInt("L3dDesignCriteria", "L3dFlexTableCheck"));
  SD::Commit();  // the flag went back to 0: nothing more to save

  // A rollback drops the write but not the mark: the next Commit saves the repository as it is.
  SD::SetCompatibilitySetting(1);
  SD::Rollback();
  // The value 1 was dropped by the rollback, so the getter is back at its default 0.
  EXPECT_EQ(0, SD::GetCompatibilitySetting());
  // Deleting the file makes its return the proof of a save. The new file then holds no
  // compatibility key, since the rollback took the value away before the mark was used.
  fs::remove(directory / "L3dDesignCriteria.kovsettings");
  SD::Commit();
  EXPECT_TRUE(Saved("L3dDesignCriteria"));
  EXPECT_EQ(std::nullopt, SavedInt("L3dDesignCriteria", "L3dCompatibilityCheck"));

  // Initialize commits without marking.
  KOVL3dSettingData* data = new KOVL3dSettingData;
  // This write also goes around the settings class and is not marked.
  repository->WriteAttr("L3dSpecDrivenCheck", &value, 1);
  data->Initialize();
  // If Initialize had not committed the write, this rollback would drop it and the getter below
  // would give its default 0 and not 1.
  repository->Rollback();
  EXPECT_EQ(1, SD::GetSpecDrivenSetting());
  // With the file gone, a Commit that writes none shows that Initialize left no mark behind.
  fs::remove(directory / "L3dDesignCriteria.kovsettings");
  SD::Commit();
  EXPECT_FALSE(Saved("L3dDesignCriteria"));
  // Gives back the reference that came with new.
  data->Release();
}

TEST_F(Settings, LockStatesAreReadAndKept) {
  KOVSettingInfo info;
  EXPECT_EQ(0, SD::GetDlgLock("L3dLineIDCheck", &info));  // no value, no lock state
  SD::SetDlgLock("L3dLineIDCheck", 1);
  EXPECT_EQ(1, SD::GetDlgLock("L3dLineIDCheck", &info));
  EXPECT_EQ("L3dLineIDCheck", std::string(info.GetName().CastToCharPtr()));
  // An unlocked state is set explicitly as well, so that both states are read back after the
  // reload.
  SD::SetDlgLock("L3dHeight", 0);
  // The isometric paths have their own repository and mark, so their lock needs the separate
  // ISO::Commit below.
  ISO::SetDlgLock("L3dISOGenRootPath", 1);
  SD::Commit();  // the lock marked the repository
  ISO::Commit();

  Reopen();
  // The info argument may be null when just the state is wanted.
  EXPECT_EQ(1, SD::GetDlgLock("L3dLineIDCheck", nullptr));
  EXPECT_EQ(0, SD::GetDlgLock("L3dHeight", nullptr));
  EXPECT_EQ(1, ISO::GetDlgLock("L3dISOGenRootPath", nullptr));
  SD::SetLineIDSetting(0);  // refused by the lock
  // The refused 0 would have shown here. The getter still gives 1, the default of this key.
  EXPECT_EQ(1, SD::GetLineIDSetting());

  // A key that holds a value but no lock state of its own is read as unlocked, and is then.
  SD::SetCompatibilitySetting(1);
  EXPECT_EQ(0, SD::GetDlgLock("L3dCompatibilityCheck", &info));
  unsigned char locked = 9;
  // The first GetDlgLock answers 0 but leaves info without a lock state. It also gives the key an
  // unlocked state, so the second call fills info, and GetLock replaces the 9, which is no lock
  // state, with 0.
  EXPECT_EQ(E_FAIL, info.GetLock(locked));
  EXPECT_EQ(0, SD::GetDlgLock("L3dCompatibilityCheck", &info));
  EXPECT_EQ(S_OK, info.GetLock(locked));
  EXPECT_EQ(0, locked);
}

// ------------------------------------------------------------------------ isometric paths

struct PathCase {
  const char* name;
  KOVUnicodeString (*get)();
  const char* stored;  // null: the key is left empty
  bool tempDefined;
  // Whether PWK_YRV_IN is defined. The root, project and style paths have a default only when it
  // is.
  bool isoEnvironment;
  std::string expected;  // "<temp>" stands for the temporary directory
};

// The defaults build on each other: the root is the temporary directory with IsoRootProject, the
// project adds IsoProject to it and the style adds IsoStyle to that. The error log needs no
// isometric environment and falls back to its bare file name without a temporary directory. The
// IRUN path has no default, and a stored path wins over all of this.
TEST_F(Settings, IsometricPathsDefaultOnTheTemporaryDirectory) {
  const PathCase cases[] = {
      {"ErrorDefault", ISO::GetISOGenErrorPath, nullptr, true, false, "<temp>/ISOGenErrorLog.txt"},
      {"ErrorWithoutTemp", ISO::GetISOGenErrorPath, nullptr, false, false, "ISOGenErrorLog.txt"},
      {"ErrorStored", ISO::GetISOGenErrorPath, "D:\\iso\\err.log", true, true, "D:\\iso\\err.log"},
      {"RootOutsideIso", ISO::GetISOGenRootPath, nullptr, true, false, ""},
      {"RootInIso", ISO::GetISOGenRootPath, nullptr, true, true, "<temp>/IsoRootProject"},
      {"ProjectInIso", ISO::GetISOGenProjectPath, nullptr, true, true,
       "<temp>/IsoRootProject/IsoProject"},
      {"StyleInIso", ISO::GetISOGenStylePath, nullptr, true, true,
       "<temp>/IsoRootProject/IsoProject/IsoStyle"},
      {"StyleOutsideIso", ISO::GetISOGenStylePath, nullptr, true, false, ""},
      {"StyleStored", ISO::GetISOGenStylePath, "D:\\styles", false, false, "D:\\styles"},
      {"IrunNoDefault", ISO::GetISOGenIRUNPath, nullptr, true, true, ""},
  };
  // The directory is not created, as the test compares texts and opens no file under it.
  const std::string temp = (directory / "temp").string();
  for (const PathCase& c : cases) {
    SCOPED_TRACE(c.name);
    // No path is committed in this test, so each reopened model starts with empty keys even after
    // a case that stored some.
    Reopen();
    c.tempDefined ? setenv("KOVTemp", temp.c_str(), 1) : unsetenv("KOVTemp");
    // The variable is set to an empty text: being defined is enough to turn the defaults on.
    c.isoEnvironment ? setenv("PWK_YRV_IN", "", 1) : unsetenv("PWK_YRV_IN");
    if (c.stored) {
      // Both paths take the stored text, so a row can read either of them through its getter.
      ISO::SetISOGenErrorPath(c.stored);
      ISO::SetISOGenStylePath(c.stored);
    }
    std::string expected = c.expected;
    // The mark "<temp>" is six characters long, so "<temp>/IsoRootProject" becomes the temporary
    // directory followed by "/IsoRootProject". Rows without the mark are compared as they stand.
    if (expected.starts_with("<temp>"))
      expected.replace(0, 6, temp);
    EXPECT_EQ(expected, c.get().ToUtf8());
  }
}

TEST_F(Settings, IsometricPathsAreSavedAndReadBackAfresh) {
  // Five different texts are used, so a path stored under the key of another would be noticed.
  ISO::SetISOGenRootPath("D:\\iso");
  ISO::SetISOGenProjectPath("D:\\iso\\project");
  ISO::SetISOGenStylePath("D:\\iso\\project\\style");
  ISO::SetISOGenErrorPath("D:\\iso\\errors.txt");
  ISO::SetISOGenIRUNPath("D:\\irun");
  ISO::Commit();
  Reopen();
  EXPECT_EQ("D:\\iso", ISO::GetISOGenRootPath().ToUtf8());
  EXPECT_EQ("D:\\iso\\project", ISO::GetISOGenProjectPath().ToUtf8());
  EXPECT_EQ("D:\\iso\\project\\style", ISO::GetISOGenStylePath().ToUtf8());
  EXPECT_EQ("D:\\iso\\errors.txt", ISO::GetISOGenErrorPath().ToUtf8());
  EXPECT_EQ("D:\\irun", ISO::GetISOGenIRUNPath().ToUtf8());
  EXPECT_FALSE(Saved("L3dDesignCriteria"));  // the two repositories are apart

  ISO::SetISOGenIRUNPath("D:\\other");
  // The rollback goes back to the last committed path, "D:\irun", and not to an empty one.
  ISO::Rollback();
  EXPECT_EQ("D:\\irun", ISO::GetISOGenIRUNPath().ToUtf8());
  // ModelValue divides by 1000: 2500 becomes 2.5.
  EXPECT_NEAR(2.5, ISO::ModelValue(2500.0), 1e-12);
}

// ----------------------------------------------------------------- adapter and services

TEST_F(Settings, DefaultAdapterAnswersNoSetting) {
  KOVBaseUnknown* adapter = new KOVAL3dSettingData;
  KOVIL3dSettingData_var data(adapter);
  // The handler has its own reference by now, so the one from new can go. Releasing before the
  // handler was built would destroy the adapter too early.
  adapter->Release();
  ASSERT_NE(nullptr, data.get());
  using Query = int (KOVIL3dSettingData::*)();
  // Pointers to members let one loop ask every parameterless integer query of the table. A new
  // query of that form needs a row here.
  const Query queries[] = {
      &KOVIL3dSettingData::GetCablewayOrientationSetting,
      &KOVIL3dSettingData::GetCompatibilitySetting,
      &KOVIL3dSettingData::GetCreate3DShapeSetting,
      &KOVIL3dSettingData::GetCreatePartPlacementSetting,
      &KOVIL3dSettingData::GetCreateSingleSpoolSetting,
      &KOVIL3dSettingData::GetDataSourceSetting,
      &KOVIL3dSettingData::GetDisplayRouteTableNeededWhenMultipleChoiceSetting,
      &KOVIL3dSettingData::GetDontApplyNSFilterSetting,
      &KOVIL3dSettingData::GetNXLTObjectTypeCreation,
      &KOVIL3dSettingData::GetNXLTOfRunSetting,
      &KOVIL3dSettingData::GetFlexStraightRouteSetting,
      &KOVIL3dSettingData::GetFlexTableSetting,
      &KOVIL3dSettingData::GetHeightAndWidthChkButtonSetting,
      &KOVIL3dSettingData::GetIfAutoSetContext,
      &KOVIL3dSettingData::GetIfCopyColorFromRouteRefSetting,
      &KOVIL3dSettingData::GetIfHVACWithInvardThickness,
      &KOVIL3dSettingData::GetIfLocalBendRadiusModifSetting,
      &KOVIL3dSettingData::GetIfLocalbendRadiusForceUsageFromTblSetting,
      &KOVIL3dSettingData::GetIgnoreSpoolMaturityForRevisionCreationSetting,
      &KOVIL3dSettingData::GetLineIDSetting,
      &KOVIL3dSettingData::GetNSOrderAlgoSetting,
      &KOVIL3dSettingData::GetOpenFromQelbarnPreference,
      &KOVIL3dSettingData::GetPartOriginSetting,
      &KOVIL3dSettingData::GetPopUpFlexPipeTablesSetting,
      &KOVIL3dSettingData::GetPopUpPipeTablesSetting,
      &KOVIL3dSettingData::GetPortWithMultipleRoute,
      &KOVIL3dSettingData::GetResourceTablesSetting,
      &KOVIL3dSettingData::GetSearchRouteWithNewRefSetting,
      &KOVIL3dSettingData::GetSpecDrivenSetting,
      &KOVIL3dSettingData::GetStraightRouteSetting,
  };
  // The answer -1 means no setting and cannot be taken for the 0 or 1 that the real getters give
  // by default.
  for (const Query query : queries)
    EXPECT_EQ(-1, (data.get()->*query)());
  // The 1 given as second argument does not come back either.
  EXPECT_EQ(-1, data->GetIntProperty("L3dLineIDCheck", 1));
  EXPECT_NEAR(-1.0, data->GetHeightSetting(), 1e-12);
  EXPECT_NEAR(-1.0, data->GetWidthSetting(), 1e-12);
  EXPECT_TRUE(data->GetCreate3DShapeComboValue().IsNull());
  EXPECT_EQ(nullptr, data->GetDesignCriteriaRepositoryHandle());
}

TEST_F(Settings, TemporaryDirectoryAndKeepLinkOption) {
  KOVUnicodeString path("stale");
  // SetUp cleared the variable, so the call fails and empties the old text. Once it is set, its
  // text comes back unchanged, and no such directory has to be made for that.
  EXPECT_EQ(E_FAIL, KOVL3dSettingServices::GetKOVTempPath(path));
  EXPECT_TRUE(path.IsNull());
  setenv("KOVTemp", "/var/tmp/kov", 1);
  EXPECT_EQ(S_OK, KOVL3dSettingServices::GetKOVTempPath(path));
  EXPECT_EQ("/var/tmp/kov", path.ToUtf8());

  EXPECT_EQ(0, KOVL3dSettingServices::IsPartKeepLinkChecked());
  std::unique_ptr<KOVSysSettingRepository> editor(
      KOVSysSettingRepository::GetRepository("PartInfrastructure", 0));
  const int on = 1;
  // The service sees this write without a commit, so the repository opened with 0 shares its
  // values with the one the service reads.
  editor->WriteAttr("KeepLinkOption", &on, 1);
  EXPECT_EQ(1, KOVL3dSettingServices::IsPartKeepLinkChecked());
  // The repository still holds 1, but a failed read of the option counts as unchecked.
  ScopedFault silent("KOVIMmiPartInfrastructureSettingAtt::GetKeepLinkOption", FaultKind::Fail);
  EXPECT_EQ(0, KOVL3dSettingServices::IsPartKeepLinkChecked());
}

struct SplitCase {
  const char* path;
  const char* name;
  const char* directory;
};

// A backslash at the end is dropped before the split, so "C:\Temp\Sub\" gives "Sub" and "C:\Temp".
// The directory loses its own last backslash except at the root of a drive, where "C:\file.txt"
// gives "C:\".
TEST_F(Settings, PathsSplitAtTheirLastBackslash) {
  const SplitCase cases[] = {
      {"C:\\Temp\\file.txt", "file.txt", "C:\\Temp"},
      {"C:\\file.txt", "file.txt", "C:\\"},
      {"C:\\Temp\\Sub\\", "Sub", "C:\\Temp"},
      {"C:\\Sub\\", "Sub", "C:\\"},
      {"", "", ""},
  };
  for (const SplitCase& c : cases) {
    SCOPED_TRACE(c.path);
    // Old texts in both outputs show that each is overwritten, even by the empty path, which gives
    // two empty parts.
    KOVUnicodeString name("stale"), directoryPart("stale");
    KOVL3dSettingServices::GetStripDirectoryPath(c.path, name, directoryPart);
    EXPECT_EQ(c.name, name.ToUtf8());
    EXPECT_EQ(c.directory, directoryPart.ToUtf8());
  }
}

}  // namespace
