/*
 * Pins the accepted UUID text and the bits that version 4 fixes, first with constant bytes, where
 * the whole text is known, then with random ones, where just the fixed digits can be checked.
 */
#include "src/models/uuid_text.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>

namespace tavik::models {
namespace {

TEST(UuidText, OnlyTheLowerCaseHyphenatedFormIsCanonical) {
  struct Case {
    const char* text;
    bool canonical;
  };
  // The underscore case keeps the length at 36 and puts a wrong character at index 23, so only the
  // hyphen check can refuse it; the final g does the same for the hex check.
  for (const Case& c : {
           Case{"0f8fad5b-d9cb-469f-a165-70867728950e", true},
           Case{"0F8FAD5B-D9CB-469F-A165-70867728950E", false},
           Case{"0f8fad5bd9cb469fa16570867728950e", false},
           Case{"{0f8fad5b-d9cb-469f-a165-70867728950e}", false},
           Case{" 0f8fad5b-d9cb-469f-a165-70867728950e", false},
           Case{"0f8fad5b-d9cb-469f-a165-70867728950g", false},
           Case{"0f8fad5b-d9cb-469f-a165_70867728950e", false},
           Case{"", false},
       })
    EXPECT_EQ(is_canonical_uuid(c.text), c.canonical) << c.text;
}

TEST(UuidText, VersionFourSetsItsVersionAndVariantBitsOnly) {
  std::array<unsigned char, 16> ones{};
  ones.fill(0xFF);
  EXPECT_EQ(uuid_v4_from_bytes(ones), "ffffffff-ffff-4fff-bfff-ffffffffffff");
  // All ones show which bits are cleared, all zeros which are set.
  EXPECT_EQ(uuid_v4_from_bytes({}), "00000000-0000-4000-8000-000000000000");
  std::set<std::string> seen;
  for (int i = 0; i < 64; ++i) {
    const std::string id = random_uuid_v4();
    EXPECT_TRUE(is_canonical_uuid(id)) << id;
    EXPECT_EQ(id[14], '4') << id;
    EXPECT_NE(std::string_view("89ab").find(id[19]), std::string_view::npos) << id;
    seen.insert(id);
  }
  EXPECT_EQ(seen.size(), 64u);
}

}  // namespace
}  // namespace tavik::models
