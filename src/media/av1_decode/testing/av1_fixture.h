#pragma once
// The AV1 test clips' bytes (TAVIK_AV1_FIXTURES, set by the module's tests).

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace tavik::media::testing {

inline std::string av1_fixture(const std::string& name) {
  std::ifstream in(std::string(TAVIK_AV1_FIXTURES) + "/" + name, std::ios::binary);
  EXPECT_TRUE(in) << name;
  return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace tavik::media::testing
