#pragma once
// The scene of the library's suites: the world binds the sample pipe classes, so that the
// builder's routes answer the route interface through them.
#include "SampleRoutes.h"
#include "support/Scene.h"

namespace KOVTest {

class SampleScene : public Scene {
 protected:
  void BindClasses() override { KOVSamples::RegisterSampleRoutes(); }
};

}  // namespace KOVTest
