/*
 * Checks the source normaliser by itself, with a table of given and sent values and no network.
 */
#include "src/ui/chat_messages_api/friendship/friend_request.h"

#include <gtest/gtest.h>

namespace tavik::api {
namespace {

// The near misses matter most: a bare prefix, a capital letter or a leading space each turn a
// known source into "username", since matching is exact.
TEST(FriendRequestSource, UnknownSourcesAreSentAsUsername) {
  struct Case {
    const char* given;
    const char* sent;
  } cases[] = {
      {"nearby", "nearby"},
      {"phone", "phone"},
      {"username", "username"},
      {"profile_link", "profile_link"},
      {"friend_request", "friend_request"},
      {"group:4f1c", "group:4f1c"},
      {"group: ", "group: "},
      {"group:", "username"},
      {"Group:4f1c", "username"},
      {"Nearby", "username"},
      {" phone", "username"},
      {"", "username"},
      {"qr", "username"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(normalize_friend_request_source(c.given), c.sent) << "'" << c.given << "'";
}

}  // namespace
}  // namespace tavik::api
