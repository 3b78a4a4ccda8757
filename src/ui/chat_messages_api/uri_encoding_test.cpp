/*
 * Pins the exact output of the two encodings and the inputs that path building and the target
 * check must refuse. The tables stream the failing input, so a broken row can be told from the
 * others.
 */
#include "src/ui/chat_messages_api/uri_encoding.h"

#include <gtest/gtest.h>

namespace tavik::api {
namespace {

TEST(EncodeUriComponent, EncodesEveryByteButTheUnreservedOnes) {
  EXPECT_EQ(encode_uri_component("a b/c?d=\xC3\xA9"), "a%20b%2Fc%3Fd%3D%C3%A9");
  EXPECT_EQ(encode_uri_component("-_.!~*'()"), "-_.!~*'()");
  EXPECT_EQ(encode_uri_component("AZaz09"), "AZaz09");
  EXPECT_EQ(encode_uri_component("%+&#\n"), "%25%2B%26%23%0A");
  // The explicit length keeps the zero byte, at which a plain C string would end.
  EXPECT_EQ(encode_uri_component(std::string_view("\0\xff", 2)), "%00%FF");
}

TEST(FormQuery, UsesFormEncoding) {
  EXPECT_EQ(form_query({}), "");
  EXPECT_EQ(form_query({{"app", "chat"}, {"limit", "20"}}), "?app=chat&limit=20");
  // The same "~" and "!" that encode_uri_component leaves alone are escaped here, and the space
  // becomes "+".
  EXPECT_EQ(form_query({{"q", "a b&c=d~!"}}), "?q=a+b%26c%3Dd%7E%21");
}

TEST(FormatPath, EncodesParametersAndRefusesOnesThatRetarget) {
  EXPECT_EQ(format_path("/v1/groups/{}/members/{}/mute", {"g 1", "tavikaccountid7"}).value(),
            "/v1/groups/g%201/members/tavikaccountid7/mute");
  // A parameter that already looks encoded is encoded again, so decoding once gives back the text
  // "%2F" and not a slash.
  EXPECT_EQ(format_path("/v1/users/{}/brainrots", {"%2F"}).value(), "/v1/users/%252F/brainrots");
  EXPECT_EQ(format_path("/v1/me", {}).value(), "/v1/me");

  for (const char* hostile :
       {"", ".", "..", "../admin", "a/b", "a\\b", "a?x=1", "a#frag", "a..b", "a\nb", "a\rb", "a\x7f"}) {
    EXPECT_FALSE(format_path("/v1/users/{}/brainrots", {hostile})) << "accepted: " << hostile;
  }
  // The number of parameters must match the slots exactly: one too few is refused, and so is one
  // too many.
  EXPECT_FALSE(format_path("/v1/users/{}/{}", {"a"}));
  EXPECT_FALSE(format_path("/v1/users/{}", {"a", "b"}));
}

TEST(PlainRequestTarget, RefusesDotSegmentsAndRawSpecials) {
  // The accepted rows mark the limits of the dot rule: dots in the query are ignored, and "a.b",
  // "..c" and "c.." are ordinary segments because they hold other characters too.
  struct Case {
    const char* url;
    bool plain;
  } cases[] = {
      {"https://h/v1/me", true},
      {"https://h/v1/me/friend-events?limit=50&before=e..1", true},
      {"https://h/v1/a.b/..c/c..", true},
      {"https://h/v1/../admin", false},
      {"https://h/v1/./me", false},
      {"https://h/v1/me/..", false},
      {"https://h/v1/%2e%2E/admin", false},
      {"https://h/v1/.%2e", false},
      {"https://h/v1/me#x", false},
      {"https://h/v1/m e", false},
      {"https://h/v1/me\r\nx-injected: 1", false},
      {"https://h/v1\\..\\admin", false},
  };
  for (const Case& c : cases) EXPECT_EQ(is_plain_request_target(c.url), c.plain) << c.url;
}

}  // namespace
}  // namespace tavik::api
