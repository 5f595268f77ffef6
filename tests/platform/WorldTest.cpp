// What the stand-in keeps beside its objects belongs to the world of the Model it was made in:
// a fresh Model starts with none of the last one's armed faults, journal, connections, site
// origin, bindings or last error, while what was bound with no Model is seen in every one.
#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "KOVDictionary.h"
#include "KOVError.h"
#include "KOVISrsCoordinateConverter.h"
#include "KOVListValKOVUnicodeString.h"
#include "KOVOMModule.h"
#include "KOVObject.h"
#include "KOVSrsInstantiateService.h"
#include "control/Faults.h"
#include "control/Journal.h"
#include "control/ObjectControl.h"
#include "model/Builder.h"
#include "support/Held.h"

namespace {

using KOVTest::Held;

using KOVStandIn::Builder;

KOV_DECLARE_IID(KOVITestWorldMark);
class KOVITestWorldMark : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVITestWorldMark, KOVBaseUnknown)
};
KOV_DECLARE_VAR(KOVITestWorldMark);

class KOVTestWorldMarkExt : public KOVImplements<KOVITestWorldMark> {
  KOV_DECLARE_CLASS(KOVTestWorldMarkExt, KOVBaseUnknown)
};

KOVBaseUnknown* MakeMark() {
  return static_cast<KOVITestWorldMark*>(new KOVTestWorldMarkExt);
}

// Whether an object of the late type answers the mark, in the current world.
bool Marked(const char* type) {
  auto* object = new KOVObject(type);
  const bool marked = KOVITestWorldMark_var(static_cast<KOVBaseUnknown*>(object)) != NULL_var;
  object->Release();
  return marked;
}

// The site coordinates the converter gives for the point, as text.
std::string SiteText(const KOVMathPoint& point) {
  KOVISrsCoordinateConverter* raw = nullptr;
  if (FAILED(KOVSrsInstantiateService::CreateSrsCoordinateConverter(raw)))
    return "";
  KOVISrsCoordinateConverter_var converter = Held(raw);
  KOVListValKOVUnicodeString coordinates;
  KOVBaseUnknown* rawSystem = nullptr;
  converter->ConvertToSrsCoordinates(point, coordinates, rawSystem);
  KOVBaseUnknown_var system = Held(rawSystem);
  std::string text;
  for (const KOVUnicodeString& coordinate : coordinates) {
    if (!text.empty())
      text += ' ';
    text += coordinate.ToUtf8();
  }
  return text;
}

constexpr const char* kCall = "KOVStandInTest::WorldCall";

// The one suite not on the scene fixture: it makes and destroys Models itself, and needs
// moments when none exists.
class World : public ::testing::Test {
 protected:
  void TearDown() override { EXPECT_EQ(baseline, KOVStandIn::LiveObjectCount()); }
  long baseline = KOVStandIn::LiveObjectCount();
};

TEST_F(World, StateMadeInOneModelIsGoneInTheNext) {
  KOVIPLMNavOccurrence_var pump, valve;
  KOVBaseUnknown_var pumpPort, valvePort, connection;
  {
    KOVStandIn::Model first;
    Builder builder(first);
    KOVIPLMNavOccurrence_var root = builder.Root("Plant");
    KOVStandIn::PortSpec port;
    port.name = "Out";
    pump = builder.PartWithPorts(root, "KOVTestWorldPump", "Pump", {port});
    port.name = "In";
    valve = builder.PartWithPorts(root, "KOVTestWorldValve", "Valve", {port},
                                  KOVMathTransformation(KOVMathVector(500, 0, 0)));
    pumpPort = Builder::PortsOf(pump)[1];
    valvePort = Builder::PortsOf(valve)[1];
    connection = Builder::Connect(pump, pumpPort, valve, valvePort);
    ASSERT_NE(NULL_var, connection);

    KOVStandIn::ArmFault(kCall, KOVStandIn::FaultKind::Fail);
    KOVStandIn::Record(kCall);
    Builder::SetSiteReferenceSystem(KOVMathPoint(100, 200, 300));
    KOVFillDictionary("KOVTestWorldMarked", IID_KOVITestWorldMark, &MakeMark);
    KOVError::GetReturn(new KOVError("WorldError", "KOVHostStandIn"));

    EXPECT_EQ(1, Builder::ConnectionCountAt(pump, pumpPort));
    EXPECT_EQ(1u, KOVStandIn::JournalOf(kCall).size());
    EXPECT_EQ("-100 -200 -300", SiteText(KOVMathPoint()));
    EXPECT_TRUE(Marked("KOVTestWorldMarked"));
    EXPECT_NE(nullptr, KOVError::KOVGetLastError());
    EXPECT_EQ(1, KOVStandIn::CheckFault(kCall));
  }
  // The parts are still held here, but their connection went with its Model.
  EXPECT_EQ(0, Builder::IsLiveConnection(connection));

  KOVStandIn::Model second;
  EXPECT_EQ(0, Builder::ConnectionCountAt(pump, pumpPort));
  EXPECT_EQ(0, KOVStandIn::CheckFault(kCall));
  EXPECT_EQ(0, KOVStandIn::FaultHits(kCall));
  EXPECT_TRUE(KOVStandIn::Journal().empty());
  EXPECT_EQ("0 0 0", SiteText(KOVMathPoint()));
  EXPECT_FALSE(Marked("KOVTestWorldMarked"));
  EXPECT_EQ(nullptr, KOVError::KOVGetLastError());
}

TEST_F(World, ALaterModelTakesOverAndTheEarlierComesBack) {
  KOVStandIn::Model outer;
  KOVStandIn::ArmFault(kCall, KOVStandIn::FaultKind::Fail);
  {
    KOVStandIn::Model inner;
    EXPECT_EQ(0, KOVStandIn::CheckFault(kCall));
    KOVStandIn::ScopedFault own(kCall, KOVStandIn::FaultKind::Fail, KOVStandIn::FaultCount::Once);
    EXPECT_EQ(1, KOVStandIn::CheckFault(kCall));
  }
  EXPECT_EQ(0, KOVStandIn::FaultHits(kCall));  // the inner hit was the inner world's
  EXPECT_EQ(1, KOVStandIn::CheckFault(kCall));
  EXPECT_EQ(1, KOVStandIn::CheckFault(kCall));  // still armed: Always
}

TEST_F(World, WhatIsKeptWithNoModelComesBackWhenTheModelGoes) {
  KOVStandIn::Record(kCall, {"outside"});
  const std::size_t outside = KOVStandIn::JournalOf(kCall).size();
  // Bound with no Model: the process's, seen in every Model, and bound twice harmlessly.
  KOVFillDictionary("KOVTestWorldEverywhere", IID_KOVITestWorldMark, &MakeMark);
  KOVFillDictionary("KOVTestWorldEverywhere", IID_KOVITestWorldMark, &MakeMark);
  {
    KOVStandIn::Model model;
    EXPECT_TRUE(KOVStandIn::JournalOf(kCall).empty());
    KOVStandIn::Record(kCall, {"inside"});
    EXPECT_TRUE(Marked("KOVTestWorldEverywhere"));
    // A binding of the Model's own comes first, and twice is as once.
    KOVFillDictionary("KOVTestWorldOwn", IID_KOVITestWorldMark, &MakeMark);
    KOVFillDictionary("KOVTestWorldOwn", IID_KOVITestWorldMark, &MakeMark);
    EXPECT_TRUE(Marked("KOVTestWorldOwn"));
  }
  EXPECT_EQ(outside, KOVStandIn::JournalOf(kCall).size());
  EXPECT_EQ("outside", KOVStandIn::JournalOf(kCall).back().arguments.at(0));
  EXPECT_TRUE(Marked("KOVTestWorldEverywhere"));
  EXPECT_FALSE(Marked("KOVTestWorldOwn"));
}

int moduleRegistrations = 0;
KOVOMModule* RegisterWorldModule() {
  ++moduleRegistrations;
  KOVFillDictionary("KOVTestWorldModuleMarked", IID_KOVITestWorldMark, &MakeMark);
  return nullptr;
}
const KOVOMRegistrationFunction kWorldModuleTable[] = {&RegisterWorldModule};

TEST_F(World, AModulesEntriesComeBackInEachFreshModel) {
  // Module records are the loader's: this one lives for the process.
  auto* module = new KOVOMModule(
      {"KOVStandInTestWorldModule", std::begin(kWorldModuleTable), std::end(kWorldModuleTable)});
  moduleRegistrations = 0;
  for (int model = 1; model <= 2; ++model) {
    KOVStandIn::Model fresh;
    EXPECT_EQ(0, module->IsRegistered());
    EXPECT_TRUE(Marked("KOVTestWorldModuleMarked"));  // the first consult registers
    EXPECT_EQ(1, module->IsRegistered());
    EXPECT_TRUE(Marked("KOVTestWorldModuleMarked"));
    EXPECT_EQ(model, moduleRegistrations);  // once per Model
  }
}

}  // namespace
