/*
 * Checks how audit lines and the genesis record together decide a chat's origin, and which picture
 * follows from it. The fixture's helpers fill the three sources, namely record, cached messages
 * and cached contact, and a test changes one at a time to show which source wins.
 */
#include "src/ui/chat_messages_api/dm_routes/dm_origin.h"

#include <gtest/gtest.h>

#include "client_store/testing/fresh_account.h"
#include "client_store/testing/reset_store.h"
#include "client_store/typed_access.h"
#include "src/ui/chat_local/chat_cache.h"
#include "src/ui/chat_messages_api/account/profile_cache.h"
#include "src/ui/chat_messages_api/dm_routes/dm_genesis.h"
#include "src/ui/local_store/testing/sign_in.h"
#include "veltra/vdom/global_signal.h"

namespace tavik::api {
namespace {

using local_store::testing::sign_in_as;

constexpr std::string_view kChat = "app-dm:tavikaccountid100-tavikaccountid20";

class DmOrigin : public ::testing::Test {
 protected:
  void SetUp() override { reset(); }
  void TearDown() override { reset(); }
  // Runs before and after each test, so that records, messages and contacts do not leak from one
  // test into the next.
  static void reset() { app_client_store::testing::start_fresh_account(); }

  static void genesis(std::string method, std::string avatar = "") {
    DmGenesisRecord record;
    record.set_method(std::move(method));
    record.set_peer_avatar_url(std::move(avatar));
    put_dm_genesis(kChat, record);
  }
  static void messages(std::initializer_list<const char*> texts) {
    std::vector<wire::ChatMessage> list;
    // The list runs from oldest to newest, so the last text given is the newest message.
    for (const char* text : texts) list.emplace_back().set_text(text);
    chat_local::save_chat_messages_local(kChat, std::move(list));
  }
  static void cache_peer_avatar(std::string url) {
    store::CachedContact contact;
    contact.set_tavikaccountid("tavikaccountid100");
    contact.set_avatar_url(std::move(url));
    store_cached_contact(contact);
  }
};

TEST_F(DmOrigin, TheNewestFoundByLineDecidesElseTheGenesisMethod) {
  EXPECT_FALSE(dm_origin_matches(kChat));  // nothing known
  genesis("username");
  EXPECT_FALSE(dm_origin_matches(kChat));
  genesis("Phone");
  EXPECT_TRUE(dm_origin_matches(kChat));

  // An audit line overrides the record; the newest one counts, and lines
  // that do not tell how the peer was found are passed over.
  messages({"[chat-audit] Ann found Bob by PHONE number", "[chat-audit] Ann found Bob by username",
            "[chat-audit] pinned a message", "hello by the way"});
  // The PHONE line is older than the username line, and the two texts after that tell no method.
  // The answer is therefore false although the record still says "Phone".
  EXPECT_FALSE(dm_origin_matches(kChat));
  messages({"[chat-audit] Ann found Bob by username", "[chat-audit] Ann found Bob by  iPhone contacts "});
  genesis("username");
  // "iPhone" contains "phone" once lowered, and this newest line outweighs the username record.
  EXPECT_TRUE(dm_origin_matches(kChat));
}

TEST_F(DmOrigin, ThePictureIsTheCachedPeersElseTheGenesisRecordsButNoneForAPhoneOrigin) {
  // Account 20 is one half of kChat, which leaves account 100, the cached contact, as the peer.
  sign_in_as("tavikaccountid20");
  EXPECT_EQ(dm_origin_label(kChat), "");
  cache_peer_avatar("https://media.test/peer.png");
  EXPECT_EQ(dm_origin_label(kChat), "https://media.test/peer.png");  // the chat id names the peer

  genesis("username", "  https://media.test/genesis.png ");
  EXPECT_EQ(dm_origin_label(kChat), "https://media.test/peer.png");
  cache_peer_avatar("  ");
  // A blank cached avatar counts as none, and the record's picture comes back without its padding.
  EXPECT_EQ(dm_origin_label(kChat), "https://media.test/genesis.png");

  cache_peer_avatar("https://media.test/peer.png");
  genesis("phone", "https://media.test/genesis.png");
  // Both sources hold a picture here, so only the phone origin can make the label empty.
  EXPECT_EQ(dm_origin_label(kChat), "");
}

TEST_F(DmOrigin, TheShownPictureIsTheLabelAndNoneWhereItIsEmpty) {
  sign_in_as("tavikaccountid20");
  cache_peer_avatar("https://media.test/peer.png");
  EXPECT_EQ(dm_origin_text(kChat), "https://media.test/peer.png");
  // The peer here is account 8, which has neither a cached contact nor a record.
  EXPECT_EQ(dm_origin_text("app-dm:tavikaccountid20-tavikaccountid8"), std::nullopt) << "nothing known";
  genesis("phone");
  EXPECT_EQ(dm_origin_text(kChat), std::nullopt) << "a phone origin shows no picture";
}

}  // namespace
}  // namespace tavik::api
