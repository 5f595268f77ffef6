#pragma once
// Names the cases of a parameterised suite after the `name` field of their parameter.
#include <gtest/gtest.h>

#include <string>

namespace KOVTest {

struct CaseName {
  template <class T>
  std::string operator()(const ::testing::TestParamInfo<T>& param) const {
    return param.param.name;
  }
};

}  // namespace KOVTest
