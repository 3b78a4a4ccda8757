#include "src/oauth_deeplink/callback_reader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "config/app_config.h"

namespace tavik::oauth_deeplink {
namespace {

namespace fs = std::filesystem;

// A callback URL as hostile as the system can hand over: quotes, a closing
// script tag, the two line separators JavaScript treats as line ends, and
// a backslash, all in the state the script echoes.
constexpr std::string_view kHostileState = "\"');</script><script>alert(1)</script>\u2028\u2029\\\"";
std::string hostile_url() {
  return "chat.tavik.desktop://auth/callback?state=" + std::string(kHostileState) + "&error=x";
}

TEST(CallbackReaderScript, PutsEachValueInAsOneQuotedConstant) {
  std::string script = build_callback_reader_script(hostile_url(), "https://accounts.test/auth/session\"+1");
  EXPECT_EQ(script.find("</script"), std::string::npos);
  EXPECT_EQ(script.find("\u2028"), std::string::npos);
  EXPECT_EQ(script.find("\u2029"), std::string::npos);
  std::string first_line = script.substr(0, script.find('\n'));
  ASSERT_TRUE(first_line.starts_with("const callbackUrl = ") && first_line.ends_with(";")) << first_line;
  std::string literal = first_line.substr(20, first_line.size() - 21);
  EXPECT_EQ(nlohmann::json::parse(literal).get<std::string>(), hostile_url());
  EXPECT_NE(script.find("const sessionUrl = \"https://accounts.test/auth/session\\\"+1\";\n"),
            std::string::npos);
  EXPECT_NE(script.find("const supportEmail = " + nlohmann::json(config::app_config().support.email).dump() +
                        ";\n"),
            std::string::npos);
}

#ifdef TAVIK_NODE_EXECUTABLE
// Node builds the script with new Function and runs it: the URL parser gets
// the URL byte for byte, and the one answer echoes the state unchanged.
TEST(CallbackReaderScript, AHostileUrlStillParsesAndReachesTheScriptUnchanged) {
  fs::path file = fs::temp_directory_path() / ("callback_reader_" + std::to_string(::getpid()) + ".js");
  {
    std::ofstream out(file, std::ios::binary);
    out << build_callback_reader_script(hostile_url(), "https://accounts.test/auth/session");
  }
  std::string command =
      "'" + std::string(TAVIK_NODE_EXECUTABLE) + "' '" + TAVIK_READER_PAGE + "' '" + file.string() + "' 2>&1";
  std::string output;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    ::pclose(pipe);
  }
  fs::remove(file);
  auto run = nlohmann::json::parse(output, nullptr, false);
  ASSERT_FALSE(run.is_discarded()) << output;
  EXPECT_EQ(run["urls"], nlohmann::json::array({hostile_url()}));
  ASSERT_EQ(run["sent"].size(), 1u) << output;
  auto result = nlohmann::json::parse(run["sent"][0].get<std::string>());
  EXPECT_EQ(result["ok"], false);
  EXPECT_EQ(result["message"], "x");
  EXPECT_EQ(result["state"], kHostileState);
}
#endif

}  // namespace
}  // namespace tavik::oauth_deeplink
