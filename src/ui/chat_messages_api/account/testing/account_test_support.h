#pragma once
// Tests only: the stand-in fixture signed in as tavikaccountid7 with a token
// the stand-in reads that account from and a page that records scripts.

#include <nlohmann/json.hpp>
#include <string>

#include "src/ui/chat_messages_api/account/profile_lookups.h"
#include "src/ui/chat_messages_api/account/profile_prefetch.h"
#include "src/ui/chat_messages_api/testing/stand_in_fixture.h"
#include "veltra/testing/fake_document.h"
#include "veltra/testing/run.h"
#include "veltra/vdom/document.h"

namespace tavik::api {

// {"tavikaccountid":"tavikaccountid7"} as a JWT-shaped token.
inline constexpr const char* kOwnToken = "h.eyJ0YXZpa2FjY291bnRpZCI6InRhdmlrYWNjb3VudGlkNyJ9.s";

class AccountTest : public StandInTest {
 protected:
  void SetUp() override {
    StandInTest::SetUp();
    sign_in(kOwnToken);
  }

  static nlohmann::json recorded(std::string_view path) { return stand_in().requests("chat_api", path); }

  veltra::testing::FakeDocument page_;
  veltra::DocumentInstallation installed_{page_};
};

}  // namespace tavik::api
