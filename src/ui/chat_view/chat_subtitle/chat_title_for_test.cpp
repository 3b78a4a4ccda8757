/*
 * Checks which local record decides the line under a chat's name. Each case seeds genesis, route
 * and profile records through their own stores on a fresh account, then compares one call's text.
 * The cases follow the order of the rules, so a later source shows only where the earlier ones
 * yield nothing.
 */
#include "src/ui/chat_view/chat_subtitle/chat_title_for.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "client_store/testing/fresh_account.h"
#include "src/ui/chat_messages_api/account/profile_cache.h"
#include "src/ui/chat_messages_api/dm_routes/dm_genesis.h"
#include "src/ui/chat_messages_api/dm_routes/dm_routes.h"

namespace tavik::chat_view {
namespace {

constexpr const char* kDm = "app-dm:tavikaccountid3-tavikaccountid9";

class ChatTitleFor : public ::testing::Test {
 protected:
  void SetUp() override { app_client_store::testing::start_fresh_account(); }
  void TearDown() override { app_client_store::testing::start_fresh_account(); }
};

void genesis(const char* method, const char* username) {
  api::DmGenesisRecord record;
  record.set_method(method);
  record.set_peer_username(username);
  api::put_dm_genesis(kDm, record);
}

void route(const char* method, const char* handle) {
  api::DmRouteRecord record;
  record.set_method(method);
  record.set_handle(handle);
  api::save_dm_route(kDm, record);
}

// The lookup goes by display name, so that name must match the one passed to chat_title_for.
void profile(const char* display_name, const char* username) {
  store::CachedContact contact;
  contact.set_tavikaccountid("tavikaccountid9");
  contact.set_display_name(display_name);
  contact.set_username(username);
  api::store_cached_contact(contact);
}

TEST_F(ChatTitleFor, TheFirstRuleThatGivesATextDecides) {
  struct Case {
    const char* name;
    std::function<void()> seed;
    const char* chat_id;
    const char* text;
  };
  const Case cases[] = {
      {"the genesis record's user name", [] { genesis("username", " casey "); }, kDm, "@casey"},
      {"a chat begun by phone shows nothing, user name or not",
       [] {
         genesis("Phone", "casey");
         // Either user name would give "@casey", so the empty result proves that neither was used.
         profile("Casey Moor", "casey");
       },
       kDm, ""},
      {"a blank genesis user name falls to the phone route",
       [] {
         genesis("username", "  ");
         route("PHONE number", " +1 234-567 8901 ");
       },
       kDm, "+1 234567 8901"},
      {"a handle with brackets is no phone: the profile cache",
       [] {
         // The brackets fail the phone character check, though the method does say phone.
         route("phone", "(0151) 2345");
         profile("Casey Moor", "@@casey");
       },
       kDm, "@casey"},
      {"a route by user name is no phone", [] { route("username", "12345"); }, kDm, ""},
      {"a chat that is no DM asks the profile cache only",
       [] {
         genesis("username", "other");
         profile("Casey Moor", "casey");
       },
       "c-123", "@casey"},
      {"nothing known", [] {}, kDm, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share kDm, so records left by one would decide the next.
    app_client_store::testing::start_fresh_account();
    c.seed();
    // The padded name also checks that blanks are trimmed before the profile lookup.
    EXPECT_EQ(chat_title_for(c.chat_id, " Casey Moor "), c.text);
  }
  EXPECT_EQ(chat_title_for(kDm, "  "), "");
}

}  // namespace
}  // namespace tavik::chat_view
