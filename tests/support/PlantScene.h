#pragma once
// The smallest scene of the suites: a model with its builder and a plant root occurrence.
#include "KOVIPLMNavOccurrence.h"
#include "model/Builder.h"
#include "model/Model.h"

namespace KOVTest {

struct PlantScene {
  KOVStandIn::Model model;
  KOVStandIn::Builder builder{model};
  KOVIPLMNavOccurrence_var root = builder.Root("Plant");
};

}  // namespace KOVTest
