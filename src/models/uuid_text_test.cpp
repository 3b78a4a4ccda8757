#include "src/models/uuid_text.h"

#include <gtest/gtest.h>

namespace tavik::models {
namespace {

TEST(UuidText, OnlyTheLowerCaseHyphenatedFormIsCanonical) {
  struct Case {
    const char* text;
    bool canonical;
  };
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

}  // namespace
}  // namespace tavik::models
