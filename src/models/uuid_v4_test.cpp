/*
 * Draws 200 ids and checks each with is_canonical_uuid, which shares no code with the generator,
 * then checks that the set kept them all, since a repeated id would leave it smaller.
 */
#include "src/models/uuid_v4.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "src/models/uuid_text.h"

namespace tavik::models {
namespace {

TEST(UuidV4, CanonicalVersionFourTextsThatDoNotRepeat) {
  std::set<std::string> seen;
  for (int i = 0; i < 200; ++i) {
    const std::string id = new_uuid_v4();
    ASSERT_TRUE(is_canonical_uuid(id)) << id;
    EXPECT_EQ(id[14], '4') << id;
    EXPECT_NE(std::string("89ab").find(id[19]), std::string::npos) << id;
    seen.insert(id);
  }
  EXPECT_EQ(seen.size(), 200u);
}

}  // namespace
}  // namespace tavik::models
