#pragma once
// The scene fixture the suites derive from (all but the world suite, which makes and destroys
// Models itself). Each test runs in a Model of its own, with its builder: a fresh world of the
// stand-in, with no fault armed, an empty journal, no last error and only the bindings the
// suite makes (BindClasses). When it is over, the Model is destroyed and every object the test
// made must have been released (the live-object count is back where it was) with no guarded
// block left open.
#include <gtest/gtest.h>

#include <memory>

#include "model/Builder.h"
#include "model/Model.h"

namespace KOVTest {

class Scene : public ::testing::Test {
 protected:
  Scene();
  // The release and depth checks run here rather than in TearDown: a derived fixture's own
  // handles are released only after its TearDown, and they must go before the Model does.
  ~Scene() override;

  // Binds the classes the suite's scenes need (BindClasses), in the fresh world.
  void SetUp() override;
  // Disarms the faults and cleans the last error, so that a derived fixture's own teardown
  // runs in a quiet world.
  void TearDown() override;

  // What the suite binds in each fresh world; nothing here. Harmless to repeat.
  virtual void BindClasses() {}

  // Objects alive now that were not when SetUp ended.
  long Live() const;

 private:
  long _baseline;
  long _setUpMark = 0;
  std::unique_ptr<KOVStandIn::Model> _model;
  std::unique_ptr<KOVStandIn::Builder> _builder;

 protected:
  KOVStandIn::Model& model;
  KOVStandIn::Builder& builder;
};

}  // namespace KOVTest
