#pragma once
// DM-route tests against the stand-in, signed in as account 7 whose new
// contact is account 9.

#include "src/ui/chat_messages_api/testing/stand_in_fixture.h"

namespace tavik::api {

// {"tavikaccountid":"tavikaccountid7"} as a JWT-shaped token.
inline constexpr const char* kOwnToken = "h.eyJ0YXZpa2FjY291bnRpZCI6InRhdmlrYWNjb3VudGlkNyJ9.s";
inline constexpr const char* kProvisional = "app-id-dm:tavikaccountid7-tavikaccountid9";
inline constexpr const char* kRoom = "app-dm:tavikaccountid7-tavikaccountid9";

class SignedInAsSeven : public StandInTest {
 protected:
  void SetUp() override {
    StandInTest::SetUp();
    sign_in(kOwnToken);
  }
};

}  // namespace tavik::api
