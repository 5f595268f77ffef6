#include "support/Scene.h"

#include "KOVError.h"
#include "ZRTTkCompatCtx.h"
#include "control/Faults.h"
#include "control/Journal.h"
#include "control/ObjectControl.h"

namespace KOVTest {

namespace {
// A test neither finds nor leaves a fault armed or a last error (which holds an object).
void Quieten() {
  KOVStandIn::DisarmAllFaults();
  KOVError::KOVCleanLastError();
}
}  // namespace

Scene::Scene()
    : _baseline(KOVStandIn::LiveObjectCount()),
      _model(std::make_unique<KOVStandIn::Model>()),
      _builder(std::make_unique<KOVStandIn::Builder>(*_model)),
      model(*_model),
      builder(*_builder) {
  Quieten();
  KOVStandIn::ClearJournal();
}

Scene::~Scene() {
  Quieten();
  _builder.reset();
  _model.reset();
  KOVStandIn::ClearJournal();
  EXPECT_EQ(_baseline, KOVStandIn::LiveObjectCount()) << "objects left unreleased";
  EXPECT_EQ(0, ZRTTkCompatCtx::Depth()) << "a guarded block left open";
}

void Scene::SetUp() {
  BindClasses();
  _setUpMark = KOVStandIn::LiveObjectCount();
}

void Scene::TearDown() {
  Quieten();
}

long Scene::Live() const {
  return KOVStandIn::LiveObjectCount() - _setUpMark;
}

}  // namespace KOVTest
