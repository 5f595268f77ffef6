#include "support/Scene.h"

#include "KOVError.h"
#include "ZRTTkCompatCtx.h"
#include "control/Faults.h"
#include "control/ObjectControl.h"

namespace KOVTest {

// The Model's world is made with it: no fault armed, an empty journal and no last error.
Scene::Scene()
    : _baseline(KOVStandIn::LiveObjectCount()),
      _model(std::make_unique<KOVStandIn::Model>()),
      _builder(std::make_unique<KOVStandIn::Builder>(*_model)),
      model(*_model),
      builder(*_builder) {}

Scene::~Scene() {
  _builder.reset();
  _model.reset();
  EXPECT_EQ(_baseline, KOVStandIn::LiveObjectCount()) << "objects left unreleased";
  EXPECT_EQ(0, ZRTTkCompatCtx::Depth()) << "a guarded block left open";
}

void Scene::SetUp() {
  BindClasses();
  _setUpMark = KOVStandIn::LiveObjectCount();
}

// A derived fixture's handles are released after this, with no fault to trip on and no last
// error holding an object.
void Scene::TearDown() {
  KOVStandIn::DisarmAllFaults();
  KOVError::KOVCleanLastError();
}

long Scene::Live() const {
  return KOVStandIn::LiveObjectCount() - _setUpMark;
}

}  // namespace KOVTest
