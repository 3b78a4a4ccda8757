// The people search's request path: the query encoded, the limit clamped.
#include "src/ui/friends_api/user_search.h"

#include <gtest/gtest.h>

namespace tavik::friends_api {
namespace {

// The rows cover both clamp bounds and a limit above the signed 32-bit range. In the last row a
// raw & or # would cut the query short, and a raw + could be read as a space.
TEST(UserSearchPath, QueryEncodedAndLimitClamped) {
  const struct {
    const char* query;
    std::uint32_t limit;
    const char* path;
  } cases[] = {
      {"dre", 10, "/v1/users/search?q=dre&limit=10"},
      {"dre", 0, "/v1/users/search?q=dre&limit=1"},
      {"dre", 51, "/v1/users/search?q=dre&limit=50"},
      {"dre", 4000000000u, "/v1/users/search?q=dre&limit=50"},
      {"+65 9123&x=1#y", 50, "/v1/users/search?q=%2B65%209123%26x%3D1%23y&limit=50"},
  };
  for (const auto& c : cases) EXPECT_EQ(user_search_path(c.query, c.limit), c.path) << c.query;
}

}  // namespace
}  // namespace tavik::friends_api
