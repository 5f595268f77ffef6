#pragma once
// The smallest scene of the service suites: a plant root occurrence in the fresh world.
#include "KOVIPLMNavOccurrence.h"
#include "support/SampleScene.h"

namespace KOVTest {

class PlantScene : public SampleScene {
 protected:
  KOVStandIn::Builder& B() { return builder; }
  KOVIPLMNavOccurrence* Root() { return root; }

  KOVIPLMNavOccurrence_var root = builder.Root("Plant");
};

}  // namespace KOVTest
