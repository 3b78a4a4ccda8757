/*
 * Takes a sample screen for each kind of chat, builds its handlers with chat_view_callbacks and
 * checks which screen they lead to. Every case starts on a fresh account with a fake page and one
 * screen cell; handlers write the next screen into that cell and the tests read it back with peek.
 * Opening a listed chat finishes in a task, so those cases wait with run_until, while a tap that
 * changes the screen at once is read directly. Cases that open the own notes store a session
 * first.
 */
#include "src/ui/app/chat_screens.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "client_store/testing/fresh_account.h"
#include "src/ui/app/testing/stored_account.h"
#include "src/ui/chat_list/group_channels_cache/group_channels_cache.h"
#include "src/ui/chat_local/chat_cache.h"
#include "src/ui/groups_api/group_lists.h"
#include "src/ui/state/ui_flags/ui_flags.h"
#include "veltra/testing/fake_document.h"
#include "veltra/testing/run.h"
#include "veltra/vdom/signal.h"

namespace tavik::app {
namespace {

// The switch has no default, so a compiler that checks enum switches can point here when a kind is
// added. The return after it covers a value outside the enumerators.
const char* kind_name(ChatKind kind) {
  switch (kind) {
    case ChatKind::Home:
      return "Home";
    case ChatKind::Direct:
      return "Direct";
    case ChatKind::SelfNotes:
      return "SelfNotes";
    case ChatKind::GroupChannel:
      return "GroupChannel";
    case ChatKind::GroupInfo:
      return "GroupInfo";
  }
  return "?";
}

// The group pair is the group's id, then its name. return_tab is a plain byte in the screen, hence
// the cast from HomeTab.
screens::Chat channel() {
  screens::Chat chat;
  chat.chat_id = "chan-1";
  chat.title = "general";
  chat.group = std::pair<std::string, std::string>("grp-1", "Garden");
  chat.return_tab = static_cast<std::uint8_t>(HomeTab::Chats);
  return chat;
}

// The id alone decides between a peer's chat and the own notes ("self"). The title is the same for
// both, as no case checks it.
screens::Chat direct(std::string chat_id) {
  screens::Chat chat;
  chat.chat_id = std::move(chat_id);
  chat.title = "Dee";
  return chat;
}

// Every kind of chat, as each screen that shows one hands it over.
const std::pair<const char*, ChatScreen> kShown[] = {
    {"the Home feed", screens::Home{}},
    {"a direct chat", direct("app-dm:tavikaccountid5:tavikaccountid9")},
    {"the own notes", direct("self")},
    {"a channel from the chat list", channel()},
    {"a channel from the channel list", screens::GroupChat{"grp-1", "chan-1", true}},
    {"a group's info screen", screens::GroupInfo{"grp-1", "Garden", channel()}},
};

// The members are built in this order and destroyed in reverse: the installation refers to page_,
// so page_ must come first and outlive it.
class ChatScreens : public ::testing::Test {
 protected:
  void SetUp() override {
    app_client_store::testing::start_fresh_account();
    // Home's jump saves the feed's scroll offset through the page; the page answers nothing.
    page_.on_evaluate([](veltra::testing::FakeScript& script) { script.page_drop(); });
  }
  // Tasks still running may write to the screen cell, so they are drained while the fixture's
  // members are alive; the account is reset afterwards, which also clears what those last tasks
  // stored.
  void TearDown() override {
    veltra::testing::run_until_idle();
    app_client_store::testing::start_fresh_account();
  }
  // Each call makes a new handle on the same cell, so a screen set by a test is the one the
  // handlers see, and the other way round.
  veltra::Signal<AppScreen> screen() const { return veltra::Signal<AppScreen>(cell_.ref()); }
  ShellHandlers handlers() const { return ShellHandlers(screen()); }

  veltra::testing::FakeDocument page_;
  veltra::DocumentInstallation installed_{page_};
  veltra::detail::OwnedCell<AppScreen> cell_{AppScreen{screens::Home{HomeTab::Chats}}};
};

// A handler left empty for one kind of chat is a control that does nothing
// there: every handler is filled for every kind, but for the few where the
// view's own answer is meant, and those stay empty.
TEST_F(ChatScreens, EveryKindOfChatFillsEveryHandlerTheViewDoesNotAnswerItself) {
  // Keyed by kind and member name, since a handler may be left to the view in one kind and filled
  // in another.
  std::map<std::pair<ChatKind, std::string>, std::string_view> own;
  for (const ViewOwnHandler& entry : view_own_handlers())
    own[{entry.kind, std::string(entry.member)}] = entry.reason;

  std::set<std::string> members;
  std::set<ChatKind> kinds;
  for (const auto& [label, shown] : kShown) {
    SCOPED_TRACE(label);
    const ChatKind kind = chat_kind(shown);
    kinds.insert(kind);
    for (const veltra::HookMemberState& member :
         chat_view::callback_states(chat_view_callbacks(handlers(), shown))) {
      members.insert(member.name);
      // The check runs both ways: a listed handler must be empty and an unlisted one filled. A
      // list entry that is no longer true therefore fails just as a forgotten handler does.
      if (own.contains({kind, member.name})) {
        EXPECT_FALSE(member.filled) << kind_name(kind) << " fills " << member.name
                                    << ": drop it from view_own_handlers()";
      } else {
        EXPECT_TRUE(member.filled) << member.name << " is empty for " << kind_name(kind)
                                   << " and view_own_handlers() does not name it";
      }
    }
  }
  // Six screens give five kinds, because a channel from the chat list and one from the channel
  // list are both GroupChannel. A new kind needs a row in kShown and a higher count here.
  EXPECT_EQ(kinds.size(), 5u) << "every kind of chat is walked";
  // A misspelt member name would exempt nothing and go unnoticed in the loop above, so each listed
  // name must have been met at least once.
  for (const auto& [key, reason] : own) {
    EXPECT_TRUE(members.contains(key.second)) << "view_own_handlers() names no handler: " << key.second;
  }
}

TEST_F(ChatScreens, AChannelFromTheChannelListOpensMentionsAndMemberCards) {
  const ChatScreen shown = screens::GroupChat{"grp-1", "chan-1", true};
  screen().set(AppScreen{std::get<screens::GroupChat>(shown)});
  const chat_view::ChatViewCallbacks callbacks = chat_view_callbacks(handlers(), shown);

  // The last argument is the row's group id. It is empty here, so the card has to take the group
  // of the channel the handlers were built for, grp-1.
  callbacks.on_member_name_tap("tavikaccountid9", "Nine", "");
  const auto* card = std::get_if<screens::Contact>(&screen().peek().kind);
  ASSERT_TRUE(card);
  EXPECT_EQ(card->account_id, "tavikaccountid9");
  EXPECT_EQ(card->group_id, "grp-1") << "the card opens in the channel's group";

  // "@name": the chat the mention names.
  testing::store_session("tavikaccountid5");
  // The tap above left the contact card on screen. The channel is put back so that the jump starts
  // from it, with the same callbacks.
  screen().set(AppScreen{std::get<screens::GroupChat>(shown)});
  callbacks.on_open_chat("self", "");
  ASSERT_TRUE(veltra::testing::run_until([&] {
    const auto* chat = std::get_if<screens::Chat>(&screen().peek().kind);
    return chat && chat->chat_id == "self";
  }));
}

TEST_F(ChatScreens, AChannelBackFromItsInfoScreenStillOpensMemberCards) {
  const screens::GroupInfo info{"grp-1", "Garden", channel()};
  chat_view_callbacks(handlers(), info).on_back();
  // The group is not among the user's groups: back leaves for the chat list.
  EXPECT_EQ(screen().peek(), (AppScreen{screens::Home{HomeTab::Chats}}));

  const ChatScreen shown = channel();
  screen().set(AppScreen{channel()});
  // The chat belongs to grp-1 but the row names grp-2, and the row wins; the channel's own group
  // is only for a row that gives none.
  chat_view_callbacks(handlers(), shown).on_member_avatar_tap("tavikaccountid9", "Nine", "grp-2");
  const auto* card = std::get_if<screens::Contact>(&screen().peek().kind);
  ASSERT_TRUE(card);
  EXPECT_EQ(card->group_id, "grp-2") << "a row of another group opens the card in that group";
  // return_screen is a pointer, so the screen it points to is compared: leaving the card must lead
  // back to this very channel.
  EXPECT_EQ(*card->return_screen, AppScreen{channel()});
}

// A jump to a listed chat's message works from every chat; only a jump from
// Home marks the chat as opened from Home.
TEST_F(ChatScreens, AJumpOpensTheListedChatAtItsMessageFromEveryKind) {
  testing::store_session("tavikaccountid5");
  for (const auto& [label, shown] : kShown) {
    SCOPED_TRACE(label);
    // The flag and the screen are reset in each round. The round before left the notes open, which
    // would satisfy the wait below at once, and the Home round, which comes first, left the flag
    // set.
    ui_flags::CHAT_OPENED_FROM_HOME.set(false);
    screen().set(AppScreen{screens::Home{HomeTab::Chats}});
    chat_view_callbacks(handlers(), shown).on_open_listed_chat("self", 7);
    ASSERT_TRUE(veltra::testing::run_until([&] {
      const auto* chat = std::get_if<screens::Chat>(&screen().peek().kind);
      return chat && chat->chat_id == "self";
    }));
    const auto& chat = std::get<screens::Chat>(screen().peek().kind);
    EXPECT_EQ(chat.focus_message_id, std::optional<std::uint64_t>(7));
    // The screen cell holds the Chats tab in every round, so the expected return tab can only come
    // from the kind the handlers were built for, not from the tab that is open.
    const bool home = chat_kind(shown) == ChatKind::Home;
    EXPECT_EQ(ui_flags::CHAT_OPENED_FROM_HOME.peek(), home);
    EXPECT_EQ(chat.return_tab, static_cast<std::uint8_t>(home ? HomeTab::Home : HomeTab::Chats));
  }
  veltra::testing::run_until_idle();
}

// Reply on a Home line opens the line's chat from Home on its message, with
// the reply bar asked for; a group's line opens the channel that holds the
// message, and the group as its jump does when no cached channel does.
TEST_F(ChatScreens, AReplyFromHomeOpensTheLinesChatOnItsMessage) {
  testing::store_session("tavikaccountid5");
  wire::UserGroupRecord garden;
  garden.set_id("grp-1");
  garden.set_name("Garden");
  groups_api::USER_GROUPS.set({garden});
  auto cache = chat_list::GROUP_CHANNELS_CACHE.peek();
  // Two channels are cached and only chan-2 gets a message, so picking the first channel of the
  // group would give the wrong answer. chan-1 has no name either.
  auto& channels = (*cache.mutable_entries())["grp-1"];
  channels.add_entries()->set_channel_uuid("chan-1");
  auto* random = channels.add_entries();
  random->set_channel_uuid("chan-2");
  random->set_name("random");
  chat_list::GROUP_CHANNELS_CACHE.set(cache);
  // The local id (1) and the server's id (777) differ on purpose: the reply below names 777, so
  // the channel must be found by the server's id.
  wire::ChatMessage held;
  held.set_id(1);
  held.set_text("seeds?");
  held.set_server_message_id(777);
  chat_local::save_chat_messages_local("chan-2", {held});

  // The handler is copied out of the temporary callbacks, so it stays usable for all four replies
  // below.
  const auto reply = chat_view_callbacks(handlers(), screens::Home{}).on_home_reply;
  const auto shown_chat = [this] { return std::get_if<screens::Chat>(&screen().peek().kind); };

  // The fields are the chat's id, its title and the message to reply to.
  reply({"self", "Self", 900});
  ASSERT_TRUE(veltra::testing::run_until([&] { return shown_chat() && shown_chat()->chat_id == "self"; }));
  EXPECT_EQ(shown_chat()->focus_message_id, std::optional<std::uint64_t>(900));
  EXPECT_TRUE(shown_chat()->reply_to_focus);
  EXPECT_EQ(shown_chat()->return_tab, static_cast<std::uint8_t>(HomeTab::Home));
  EXPECT_TRUE(ui_flags::CHAT_OPENED_FROM_HOME.peek());

  // Back to Home before each further reply, since the waits below accept any open chat and the
  // last one would still be showing.
  screen().set(AppScreen{screens::Home{HomeTab::Home}});
  // For a group line the id is the group's and the title given is "Home"; the opened chat must
  // carry the channel's id and name instead.
  reply({"grp-1", "Home", 777});
  ASSERT_TRUE(veltra::testing::run_until([&] { return shown_chat() != nullptr; }));
  EXPECT_EQ(shown_chat()->chat_id, "chan-2") << "the channel that holds the message";
  EXPECT_EQ(shown_chat()->title, "random");
  EXPECT_EQ(shown_chat()->group, (std::pair<std::string, std::string>("grp-1", "Garden")));
  EXPECT_EQ(shown_chat()->focus_message_id, std::optional<std::uint64_t>(777));
  EXPECT_TRUE(shown_chat()->reply_to_focus);

  screen().set(AppScreen{screens::Home{HomeTab::Home}});
  // No cached channel holds 778, so there is no channel to open and the group's channel choice is
  // shown.
  reply({"grp-1", "Home", 778});
  ASSERT_TRUE(veltra::testing::run_until(
      [&] { return std::holds_alternative<screens::ChannelSelect>(screen().peek().kind); }));
  EXPECT_EQ(std::get<screens::ChannelSelect>(screen().peek().kind).group_id, "grp-1");

  // A line with no message: the chat alone, without a reply bar.
  screen().set(AppScreen{screens::Home{HomeTab::Home}});
  reply({"self", "Self", std::nullopt});
  ASSERT_TRUE(veltra::testing::run_until([&] { return shown_chat() != nullptr; }));
  EXPECT_FALSE(shown_chat()->focus_message_id);
  EXPECT_FALSE(shown_chat()->reply_to_focus);
  veltra::testing::run_until_idle();
}

TEST_F(ChatScreens, AChannelsTitleOpensItsGroupsInfoAndOnlyThere) {
  for (const auto& [label, shown] : kShown) {
    SCOPED_TRACE(label);
    screen().set(AppScreen{screens::Home{HomeTab::Chats}});
    const auto tap = chat_view_callbacks(handlers(), shown).on_title_tap;
    // Only the two channel screens go on to the tap. It changes the screen without a task, so the
    // result is read right after it.
    if (chat_kind(shown) != ChatKind::GroupChannel) continue;
    tap();
    const auto* info = std::get_if<screens::GroupInfo>(&screen().peek().kind);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->group_id, "grp-1");
    // The screen from the channel list has no Chat of its own, only ids, yet the info screen must
    // still be given the channel it was opened over.
    EXPECT_EQ(info->channel.chat_id, "chan-1");
  }
}

}  // namespace
}  // namespace tavik::app
