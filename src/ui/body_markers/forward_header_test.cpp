#include "src/ui/body_markers/forward_header.h"

#include <gtest/gtest.h>

#include <string>

namespace tavik::body_markers {
namespace {

constexpr std::string_view kDm = "app-dm:tavikaccountid100-tavikaccountid20";
constexpr std::string_view kUuid = "0f8fad5b-d9cb-469f-a165-70867728950e";

TEST(ForwardHeader, ParsesTheLineAtTheEndOfTheBody) {
  struct Case {
    std::string body;
    std::optional<ForwardHeader> header;
  } cases[] = {
      {"hello\n[fwd:self|42]", ForwardHeader{"self", 42, "hello"}},
      {"hello\r\n\n[fwd:home|-7]  \n", ForwardHeader{"home", -7, "hello"}},
      {"[fwd:self|+9]", ForwardHeader{"self", 9, ""}},
      {"a\n[fwd:" + std::string(kDm) + "|1]", ForwardHeader{std::string(kDm), 1, "a"}},
      {"a\n[fwd:" + std::string(kUuid) + "|1]", ForwardHeader{std::string(kUuid), 1, "a"}},
      {"  keeps leading blanks\n[fwd:self|1]", ForwardHeader{"self", 1, "  keeps leading blanks"}},
      // Not a source chat: anything else, an upper-case UUID, an own-notes id.
      {"hello [fwd:general|42]", std::nullopt},
      {"a\n[fwd:0F8FAD5B-D9CB-469F-A165-70867728950E|1]", std::nullopt},
      {"a\n[fwd:app-dm:tavikaccountid5-tavikaccountid5|1]", std::nullopt},
      {"a\n[fwd:app-id-dm:tavikaccountid1-tavikaccountid2|1]", std::nullopt},
      // Malformed lines.
      {"a\n[fwd:self|42] tail", std::nullopt},
      {"a\n[fwd:self42]", std::nullopt},
      {"a\n[fwd:self|]", std::nullopt},
      {"a\n[fwd:self|4x]", std::nullopt},
      {"a\n[fwd:self|9223372036854775808]", std::nullopt},
      {"a\n[fwd:self|1", std::nullopt},
      // A quoted "[fwd:" before the line does not hide it.
      {"see [fwd: this]\n[fwd:self|1]", ForwardHeader{"self", 1, "see [fwd: this]"}},
      {"x [fwd:self|1]\n[fwd:home|2]", ForwardHeader{"home", 2, "x [fwd:self|1]"}},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(parse_forward_header(c.body), c.header) << c.body;
    EXPECT_EQ(forward_stripped_text(c.body), c.header ? c.header->text : c.body) << c.body;
  }
}

TEST(ForwardHeader, ForwardBodyReplacesAnEarlierLine) {
  EXPECT_EQ(forward_body("hello", "self", 42), "hello\n[fwd:self|42]");
  EXPECT_EQ(forward_body("hello\n[fwd:home|1]", "C", 9), "hello\n[fwd:C|9]");
  EXPECT_EQ(forward_body("", "self", 42), "[fwd:self|42]");
  EXPECT_EQ(forward_body("[fwd:home|1]", "self", -3), "[fwd:self|-3]");
  // A forwarded copy of a body that quotes a forward line keeps its source.
  EXPECT_EQ(parse_forward_header(forward_body("see [fwd:x", "home", 8)),
            (ForwardHeader{"home", 8, "see [fwd:x"}));
  // What the copy says is parsed back as its source.
  EXPECT_EQ(parse_forward_header(forward_body("x\n", std::string(kUuid), 5)),
            (ForwardHeader{std::string(kUuid), 5, "x"}));
}

}  // namespace
}  // namespace tavik::body_markers
