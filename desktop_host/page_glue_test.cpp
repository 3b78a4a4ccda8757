#include "desktop_host/page_glue.h"

#include <gtest/gtest.h>

#include "desktop_host/script_text.h"

namespace tavik::desktop_host {
namespace {

TEST(PageGlue, OnlyMessagesBehindTheTokenCount) {
  const std::string token = new_ipc_token();
  EXPECT_EQ(token.size(), 32u);
  EXPECT_NE(token, new_ipc_token());
  EXPECT_EQ(strip_ipc_token(token + ":{\"method\":\"initialize\"}", token), "{\"method\":\"initialize\"}");
  EXPECT_FALSE(strip_ipc_token("{\"method\":\"initialize\"}", token));
  EXPECT_FALSE(strip_ipc_token(token + "{}", token));
  EXPECT_FALSE(strip_ipc_token(token, token));
  EXPECT_FALSE(strip_ipc_token(token.substr(1) + ":{}", token));
  EXPECT_NE(ipc_bridge_script(token).find(script_string(token)), std::string::npos);
}

TEST(ScriptText, QuotesEverythingItIsGiven) {
  EXPECT_EQ(script_string("plain"), "\"plain\"");
  EXPECT_EQ(script_string("a\"b\\c\n"), R"("a\"b\\c\n")");
  EXPECT_EQ(script_string("</script><script>"), R"("\u003c/script>\u003cscript>")");
  EXPECT_EQ(script_string("\xff"), "\"\xEF\xBF\xBD\"");  // invalid UTF-8 is replaced
  EXPECT_EQ(script_string("\u2028"), "\"\u2028\"");
}

}  // namespace
}  // namespace tavik::desktop_host
