// The chat view's smaller helpers beyond the list order: own reactions,
// member and peer labels, previews and the two composer taps.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "client_store/testing/fresh_account.h"
#include "client_store/typed_access.h"
#include "src/ui/app/le_mode/le_mode.h"
#include "src/ui/app/ui_flags/push_enabled.h"
#include "src/ui/app/ui_flags/ui_flags.h"
#include "src/ui/app/user_content/my_reactions.h"
#include "src/ui/chat_messages_api/account/profile_cache.h"
#include "src/ui/chat_view/message_menu/own_reactions.h"
#include "src/ui/chat_view/mod/chat_labels.h"
#include "src/ui/chat_view/mod/chat_view_state.h"
#include "src/ui/chat_view/mod/notice_and_push_taps.h"
#include "src/ui/groups_api/group_lists.h"
#include "src/ui/local_store/proto/cache_records.pb.h"
#include "src/ui/local_store/testing/sign_in.h"
#include "veltra/testing/test_dom.h"
#include "veltra/vdom/html.h"

namespace tavik::chat_view {
namespace {

using local_store::testing::sign_in_as;
using veltra::testing::TestDom;

// The chat id joins both account ids, so with kOwn signed in the peer is the account ending in 7.
constexpr const char* kOwn = "tavikaccountid1";
constexpr const char* kChat = "app-dm:tavikaccountid1-tavikaccountid7";

// The display name is fixed and differs from each username passed in, so a label test can tell
// which one was used. An empty avatar leaves the field unset.
void cache_profile(const std::string& id, const std::string& username, const std::string& avatar = {}) {
  store::CachedContact contact;
  contact.set_tavikaccountid(id);
  contact.set_display_name("Someone");
  contact.set_username(username);
  if (!avatar.empty()) contact.set_avatar_url(avatar);
  api::store_cached_contact(contact);
}

class ChatViewLabels : public ::testing::Test {
 protected:
  void SetUp() override { app_client_store::testing::start_fresh_account(); }
  void TearDown() override { app_client_store::testing::start_fresh_account(); }
};

TEST_F(ChatViewLabels, AReactionCountsByTheChipOrByTheUsersOwnList) {
  // user_reacted_with takes no account argument, so whose reaction counts as own depends on this
  // sign-in.
  sign_in_as(kOwn);
  wire::ChatMessage m;
  m.set_id(3);
  auto* chip = m.add_reactions();
  // The chip alone is not enough: it exists with the right emoji while only the peer is on it, and
  // the answer turns true once kOwn is added to the same chip.
  chip->set_emoji("👍");
  chip->add_tavikaccountid("tavikaccountid7");
  EXPECT_FALSE(user_reacted_with(kChat, m, "👍")) << "someone else's chip";
  chip->add_tavikaccountid(kOwn);
  EXPECT_TRUE(user_reacted_with(kChat, m, "👍"));
  EXPECT_FALSE(user_reacted_with(kChat, m, "🔥"));

  // The own list names a message by its chat and its best id.
  struct Case {
    const char* what;
    std::optional<std::int64_t> server_id;
    std::optional<std::int64_t> source_id;
    const char* source_chat;
    user_content::MyReaction listed;
    bool expected;
  } cases[] = {
      {"local id", {}, {}, "", {kChat, 4, "🔥"}, true},
      {"server id first", 90, 80, "", {kChat, 90, "🔥"}, true},
      {"not by the local id once a server id is known", 90, {}, "", {kChat, 4, "🔥"}, false},
      {"source id", {}, 80, "", {kChat, 80, "🔥"}, true},
      {"the source chat", {}, 80, "chat-b", {"chat-b", 80, "🔥"}, true},
      {"another chat", {}, {}, "", {"chat-b", 4, "🔥"}, false},
      {"another emoji", {}, {}, "", {kChat, 4, "👍"}, false},
  };
  for (const Case& c : cases) {
    // This message has local id 4 and no chips, so the answer rests on MY_REACTIONS. The id used
    // is the server's, else the source's, else the local one: with server id 90 and source id 80,
    // the entry has to name 90.
    wire::ChatMessage n;
    n.set_id(4);
    if (c.server_id) n.set_server_message_id(*c.server_id);
    if (c.source_id) n.set_source_message_id(*c.source_id);
    // An empty string in the table means no source chat, and the field is then left unset, so the
    // entry is looked up under kChat.
    if (*c.source_chat) n.set_source_chat_id(c.source_chat);
    // Replaces the whole list, so an entry from an earlier case cannot satisfy this one.
    user_content::MY_REACTIONS.set({c.listed});
    EXPECT_EQ(user_reacted_with(kChat, n, "🔥"), c.expected) << c.what;
  }
}

TEST_F(ChatViewLabels, MemberPeerAndPreviewLabels) {
  sign_in_as(kOwn);
  EXPECT_EQ(chat_member_label("grp-1", "  "), std::nullopt);
  EXPECT_EQ(chat_member_label("grp-1", "tavikaccountid7"), std::nullopt) << "nothing known";
  // The spaces around the username check trimming, and "dee" instead of "Someone" shows that the
  // username is the one chosen.
  cache_profile("tavikaccountid7", " dee ");
  EXPECT_EQ(chat_member_label("grp-1", "tavikaccountid7"), "dee");

  // The peer's text is what follows the common "tavikaccountid" prefix, whether the input is a
  // direct chat or a bare account id. Input with neither form gives an empty string.
  EXPECT_EQ(dm_peer_channel_text(kChat), "7");
  EXPECT_EQ(dm_peer_channel_text("tavikaccountid9"), "9");
  EXPECT_EQ(dm_peer_channel_text("home"), "");

  // Stores the same account again, now with an avatar; the account ending in 8 was never cached
  // and so has no origin text.
  cache_profile("tavikaccountid7", "dee", "https://media.test/dee.png");
  EXPECT_EQ(dm_origin_text(kChat), "https://media.test/dee.png");
  EXPECT_EQ(dm_origin_text("app-dm:tavikaccountid1-tavikaccountid8"), std::nullopt);

  wire::ChatMessage m;
  m.set_id(1);
  m.set_text("see you at noon");
  m.set_is_outgoing(true);
  EXPECT_EQ(message_preview_entry(kChat, m), std::nullopt) << "no server id";
  // From here the server id is present, so the last refusal below can be due only to the
  // "[chat-audit]" text.
  m.set_server_message_id(55);
  const auto entry = message_preview_entry(kChat, m);
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->server_message_id, 55);
  EXPECT_NE(entry->text.find("see you at noon"), std::string::npos) << entry->text;
  m.set_text("[chat-audit] muted");
  EXPECT_EQ(message_preview_entry(kChat, m), std::nullopt);
}

TEST_F(ChatViewLabels, PushToggleFlipsOutsideLawEnforcementOnly) {
  TestDom dom([] { return veltra::empty(); });
  // The flag starts out on, so the first toggle turns it off and the second restores it. That
  // leaves true as the value the refused third toggle must preserve.
  toggle_push_permission();
  EXPECT_FALSE(ui_flags::PUSH_ENABLED.peek());
  toggle_push_permission();
  EXPECT_TRUE(ui_flags::PUSH_ENABLED.peek());
  le_mode::LE_SESSION_ACTIVE.set(true);
  toggle_push_permission();
  // Lets pending work finish before the document's last entry is read for the refusal message.
  dom.settle();
  EXPECT_TRUE(ui_flags::PUSH_ENABLED.peek());
  ASSERT_TRUE(dom.document().last());
  EXPECT_NE(dom.document().last()->source().find("You can't do this in law enforcement mode"),
            std::string::npos);
}

TEST_F(ChatViewLabels, TheAccountNoticeOpensOnlyForAnAccountBlock) {
  // The refused case runs first because nothing closes the notice between the two calls; in the
  // other order it would already be open.
  ui_flags::MODERATION_STATE.set(ui_flags::ModerationRecord{});
  PostingGate gate;
  gate.block_notice = BlockNotice{BlockTag::BlockedByMe, "You have blocked this user."};
  open_account_notice(gate, kChat);
  EXPECT_FALSE(ui_flags::MODERATION_NOTICE_OPEN.peek());
  gate.block_notice = BlockNotice{BlockTag::AccountRestriction, "Your account has been restricted."};
  open_account_notice(gate, kChat);
  EXPECT_TRUE(ui_flags::MODERATION_NOTICE_OPEN.peek());
}

// Runs the state hook inside a mounted component and puts the resulting group name in a div that
// the test can find by id.
veltra::Element NameProbe(const ChatViewProps& p) {
  const ChatViewState s = use_chat_view_state(p);
  return veltra::html::div({veltra::html::id("name")}, s.group_info.group_name_text.peek());
}

TEST_F(ChatViewLabels, ABlankGroupNameFallsBackToTheGroupsLanding) {
  // Two spaces count as no name, so the landing "welcome" is shown until the row is renamed.
  wire::UserGroupRecord row;
  row.set_id("grp-1");
  row.set_name("  ");
  groups_api::USER_GROUPS.set({row});
  groups_api::GROUP_LANDINGS.set({{"grp-1", "welcome"}});
  ChatViewProps p;
  p.chat_id = "chan-1";
  p.group_id = "grp-1";
  {
    // Scoped so that this mount is gone before the row changes; the second name is read from a new
    // mount, not from an update of this one.
    TestDom dom(NameProbe, p);
    EXPECT_EQ(dom.text(*dom.find_by_id("name")), "welcome");
  }
  row.set_name("Garden");
  groups_api::USER_GROUPS.set({row});
  TestDom dom(NameProbe, p);
  EXPECT_EQ(dom.text(*dom.find_by_id("name")), "Garden");
}

}  // namespace
}  // namespace tavik::chat_view
