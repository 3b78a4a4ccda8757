/*
 * Checks that two tokens differ and that a message is read only behind the exact token and its
 * colon.
 */
#include "desktop_host/page_glue.h"

#include <gtest/gtest.h>

#include "src/models/script_literal.h"

namespace tavik::desktop_host {
namespace {

TEST(PageGlue, OnlyMessagesBehindTheTokenCount) {
  const std::string token = new_ipc_token();
  EXPECT_EQ(token.size(), 32u);
  EXPECT_NE(token, new_ipc_token());
  EXPECT_EQ(strip_ipc_token(token + ":{\"method\":\"initialize\"}", token), "{\"method\":\"initialize\"}");
  EXPECT_FALSE(strip_ipc_token("{\"method\":\"initialize\"}", token));
  // Without the colon even the right token does not count, nor, below, does the token alone or one
  // lacking its first character.
  EXPECT_FALSE(strip_ipc_token(token + "{}", token));
  EXPECT_FALSE(strip_ipc_token(token, token));
  EXPECT_FALSE(strip_ipc_token(token.substr(1) + ":{}", token));
  EXPECT_NE(ipc_bridge_script(token).find(models::script_string(token)), std::string::npos);
}

}  // namespace
}  // namespace tavik::desktop_host
