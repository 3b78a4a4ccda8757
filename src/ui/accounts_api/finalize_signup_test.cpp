/*
 * Checks that the built script quotes its inputs as constants at its start, and that the decoder
 * accepts or rejects an answer by the types of its fields.
 */
#include "src/ui/accounts_api/finalize_signup.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace tavik::accounts_api {
namespace {

using Json = nlohmann::json;

TEST(FinalizeSignup, TheInputsGoInAsStringConstants) {
  const std::string script = build_finalize_signup_script("https://a.test/auth/finalize-signup",
                                                          "t\";alert(1);//", "+65 \\ 81", "a-b-c\n");
  // Position 0 shows that the constants come before the body that uses them. In the token the
  // quote becomes \", so the text cannot end its constant early; the backslash in the phone is
  // doubled and the line break becomes \n.
  EXPECT_EQ(script.find("const signupUrl = \"https://a.test/auth/finalize-signup\";\n"
                        "const pendingToken = \"t\\\";alert(1);//\";\n"
                        "const phone = \"+65 \\\\ 81\";\n"
                        "const handleSuggestion = \"a-b-c\\n\";\n"),
            0u);
  // The body must go on using the constant's name, or the quoted handle would not reach the
  // request.
  EXPECT_NE(script.find("handle_suggestion: handleSuggestion"), std::string::npos);
}

TEST(FinalizeSignup, TheAnswerDecodesOnlyWithTheRightTypes) {
  const Json session = {{"tavikaccountid", "tavikaccountid9"}, {"email", "n@t"}, {"access_token", "a"}};
  // The first two entries are read again by index below, so they must keep their places.
  struct Case {
    Json value;
    bool decodes;
  } cases[] = {
      {{{"ok", true}, {"message", "Signup complete."}, {"session", session}, {"status", ""}}, true},
      {{{"ok", false}, {"message", "no"}, {"session", nullptr}, {"status", "pending_expired"}}, true},
      {{{"ok", false}}, true},
      {{{"ok", "true"}, {"message", "x"}}, false},
      {{{"message", "x"}}, false},
      {{{"ok", false}, {"message", 3}}, false},
      {{{"ok", false}, {"status", true}}, false},
      {{{"ok", true}, {"session", "a"}}, false},
      {{{"ok", true}, {"session", {{"expires_at", "soon"}}}}, false},
      {Json::array({true}), false},
      {Json(), false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(decode_finalize_signup_result(c.value).has_value(), c.decodes) << c.value;

  const auto done = decode_finalize_signup_result(cases[0].value);
  // Stops the test here on failure, as the lines below dereference both optionals.
  ASSERT_TRUE(done && done->session);
  EXPECT_TRUE(done->ok);
  EXPECT_EQ(done->session->tavikaccountid(), "tavikaccountid9");
  EXPECT_EQ(done->session->access_token(), "a");
  const auto expired = decode_finalize_signup_result(cases[1].value);
  ASSERT_TRUE(expired);
  EXPECT_FALSE(expired->session);
  EXPECT_EQ(expired->status, "pending_expired");
  EXPECT_EQ(expired->message, "no");
}

}  // namespace
}  // namespace tavik::accounts_api
