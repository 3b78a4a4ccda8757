/*
 * Checks the session JSON in both directions. Writing is compared with the exact text, since the
 * member order and the null expiry are part of the form. Reading is checked by a round trip, by
 * sparse or reordered input, and by a list of texts that must fail as a whole. The last test takes
 * the overload for values parsed already.
 */
#include "src/models/account_session_json.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace tavik::models {
namespace {

// Every field differs from its default, so one dropped on the way changes the text or the round
// trip.
AccountSession full_session() {
  AccountSession s;
  s.set_tavikaccountid("tavikaccountid42");
  s.set_email("a@example.com");
  s.set_access_token("acc");
  s.set_refresh_token("ref");
  s.set_expires_at(1'767'225'600);
  s.set_pin_required(true);
  return s;
}

TEST(AccountSessionJson, WritesTheSixMembersInOrderCompactly) {
  EXPECT_EQ(encode_account_session_json(full_session()).value(),
            R"({"tavikaccountid":"tavikaccountid42","email":"a@example.com","access_token":"acc",)"
            R"("refresh_token":"ref","expires_at":1767225600,"pin_required":true})");
  EXPECT_EQ(encode_account_session_json(AccountSession{}).value(),
            R"({"tavikaccountid":"","email":"","access_token":"","refresh_token":"",)"
            R"("expires_at":null,"pin_required":false})");
}

TEST(AccountSessionJson, RoundTripsKeepingAZeroExpiryApartFromNone) {
  AccountSession zero = full_session();
  zero.set_expires_at(0);
  AccountSession none = full_session();
  none.clear_expires_at();
  // `zero` and `none` differ only in whether an expiry is present. A writer that took 0 for
  // unknown would turn the first into the second.
  for (const AccountSession& s : {full_session(), zero, none}) {
    auto back = decode_account_session_json(encode_account_session_json(s).value());
    ASSERT_TRUE(back) << back.error().message;
    // Comparing the serialized form covers all the fields at once, including any this test does
    // not name.
    EXPECT_EQ(back->SerializeAsString(), s.SerializeAsString());
    EXPECT_EQ(back->has_expires_at(), s.has_expires_at());
  }
}

TEST(AccountSessionJson, TextThatIsNotUtf8CannotBeWritten) {
  AccountSession s;
  // The byte 0xff occurs in no valid UTF-8 text.
  s.set_email(std::string("\xff", 1));
  EXPECT_FALSE(encode_account_session_json(s));
}

TEST(AccountSessionJson, MissingMembersReadAsDefaultsAndUnknownOnesAreIgnored) {
  auto s = decode_account_session_json(R"({"access_token": "a", "extra": [1, {"x": 2}]})");
  ASSERT_TRUE(s) << s.error().message;
  EXPECT_EQ(s->access_token(), "a");
  EXPECT_EQ(s->tavikaccountid(), "");
  EXPECT_EQ(s->email(), "");
  EXPECT_EQ(s->refresh_token(), "");
  EXPECT_FALSE(s->has_expires_at());
  EXPECT_FALSE(s->pin_required());

  auto reordered = decode_account_session_json(
      R"({"pin_required":true,"expires_at":null,"email":"e","tavikaccountid":"t"})");
  ASSERT_TRUE(reordered);
  EXPECT_TRUE(reordered->pin_required());
  EXPECT_FALSE(reordered->has_expires_at());
  EXPECT_EQ(reordered->email(), "e");

  // The lowest 64-bit value must be accepted; its counterpart, one above the highest, is in the
  // failing list below.
  auto negative = decode_account_session_json(R"({"expires_at":-9223372036854775808})");
  ASSERT_TRUE(negative);
  EXPECT_EQ(negative->expires_at(), INT64_MIN);
}

TEST(AccountSessionJson, WrongTypesAndDoubledMembersFailTheWholeRead) {
  // Some of these come close to valid: "email" is doubled with equal values, 1e3 is whole but
  // written as floating point, and 9223372036854775808 is one too large. The last rows are valid
  // JSON that is no object, an object without its closing brace, and an empty text.
  const char* bad[] = {
      R"({"access_token":"a","access_token":"b"})",
      R"({"email":"e","email":"e"})",
      R"({"tavikaccountid":7})",
      R"({"email":null})",
      R"({"refresh_token":["r"]})",
      R"({"expires_at":"1767225600"})",
      R"({"expires_at":1.5})",
      R"({"expires_at":1e3})",
      R"({"expires_at":9223372036854775808})",
      R"({"expires_at":true})",
      R"({"pin_required":1})",
      R"({"pin_required":null})",
      R"({"pin_required":"true"})",
      R"(["access_token","a"])",
      R"("session")",
      R"(null)",
      R"({"access_token":"a")",
      "",
  };
  for (const char* text : bad) EXPECT_FALSE(decode_account_session_json(text)) << text;
}

TEST(AccountSessionJson, ReadsAParsedValue) {
  // The 5 comes from an int and is held as a signed number, whereas a parsed 5 is unsigned. This
  // takes the side of the range check that the positive expiries read from text do not reach.
  auto s = decode_account_session_json(nlohmann::json{{"access_token", "a"}, {"expires_at", 5}});
  ASSERT_TRUE(s);
  EXPECT_EQ(s->expires_at(), 5);
  EXPECT_FALSE(decode_account_session_json(nlohmann::json{{"pin_required", 0}}));
}

}  // namespace
}  // namespace tavik::models
