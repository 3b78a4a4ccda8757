/*
 * Mounts the chat list over stores that the tests fill, drives it by clicks, typing and scrolling,
 * and checks the rows it draws and the callbacks it makes. The fixture signs in as tavikaccountid1
 * on emptied stores; direct_chats and set_unread fill them, mount() wires callbacks into opened_,
 * and shown_rows reads the chat ids in drawn order. The stores can be set before a mount or under
 * a mounted list; in the second case the tests call settle() before they read the DOM again. One
 * test skips all this and calls empty_states directly, as that needs only its arguments.
 */
#include "src/ui/chat_list/chat_list_screen/chat_list.h"

#include <gtest/gtest.h>

#include "client_store/testing/fresh_account.h"
#include "client_store/typed_access.h"
#include "src/models/clock.h"
#include "src/ui/chat_list/chat_list_screen/display_rows.h"
#include "src/ui/chat_list/chat_list_stores/archived_chats.h"
#include "src/ui/chat_list/chat_list_stores/pin_stores.h"
#include "src/ui/chat_list/chat_row/chat_row.h"
#include "src/ui/chat_list/dm_entries/chat_list_dm_entries.h"
#include "src/ui/chat_local/chat_cache.h"
#include "src/ui/chat_view/history_sync/latest_page_merge.h"
#include "src/ui/contact_card/friend_state/blocked_users.h"
#include "src/ui/contacts/contact_joined/contact_joined.h"
#include "src/ui/groups_api/group_lists.h"
#include "src/ui/local_store/me_cache.h"
#include "src/ui/local_store/proto/value_records.pb.h"
#include "src/ui/local_store/testing/sign_in.h"
#include "src/ui/presence_api/presence.h"
#include "src/ui/state/chat_open/dm_peer_numbers.h"
#include "src/ui/state/inbound_dm_records/inbound_dm_records.h"
#include "src/ui/state/inbound_dm_records/received_dm_channels.h"
#include "src/ui/state/le_mode/le_mode.h"
#include "src/ui/state/user_content/saved_messages.h"
#include "veltra/testing/test_dom.h"

namespace tavik::chat_list {
namespace {

using local_store::testing::sign_in_as;
using veltra::testing::TestDom;

// Whole seconds, the unit in which the records below are stamped, while the models' clock counts
// milliseconds.
std::int64_t now_s() { return models::now_unix_ms() / 1000; }

// dm(3) is "app-dm:tavikaccountid1-tavikaccountid3". The first account is the one the fixture
// signs in, so the ids fit no other sign-in.
std::string dm(int peer) { return "app-dm:tavikaccountid1-tavikaccountid" + std::to_string(peer); }

// What the callbacks set in mount() were given, in call order. Titles are dropped, and archives
// counts the Telegram callback alone.
struct Opened {
  std::vector<std::string> direct;
  std::vector<std::string> chats;
  std::vector<OpenMessageRequest> messages;
  int archives = 0;
};

class ChatListScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    // Clearing comes first, so the sign-in acts on empty stores. TearDown clears again, so what a
    // test stored is not left for whatever runs next.
    app_client_store::testing::start_fresh_account();
    sign_in_as("tavikaccountid1");
  }
  void TearDown() override { app_client_store::testing::start_fresh_account(); }

  TestDom mount() {
    ChatListProps p;
    // The callbacks hold a pointer into the fixture, which outlives the TestDom objects local to a
    // test body. Callbacks not set here stay empty, so a test that needs one must add it.
    Opened* o = &opened_;
    p.open_direct_chat = [o](std::string id, std::string) { o->direct.push_back(id); };
    p.open_chat = [o](std::string id, std::string) { o->chats.push_back(id); };
    p.open_message = [o](OpenMessageRequest r) { o->messages.push_back(r); };
    p.open_telegram_archive = [o] { ++o->archives; };
    return TestDom(ChatList, p);
  }

  // Direct chats 2 .. 1 + n, the later the newer.
  static void direct_chats(int n) {
    // The whole store is replaced, so a later call with a smaller n removes chats. With n = 3 the
    // chats dm(2), dm(3) and dm(4) were last seen 10,000, 9,999 and 9,998 seconds ago, so dm(4) is
    // the newest. Up to n = 10,000 every stamp stays in the past.
    std::vector<inbound_dm_records::ReceivedDmRecord> records;
    for (int i = 0; i < n; ++i) {
      inbound_dm_records::ReceivedDmRecord r;
      r.set_chat_id(dm(2 + i));
      r.set_title("peer" + std::to_string(2 + i));
      r.set_last_body("hi");
      r.set_last_seen_ts(now_s() - 10'000 + i);
      records.push_back(r);
    }
    inbound_dm_records::RECEIVED_DM_CHANNELS.set(records);
  }

  // Follows document order and sees only rows that are drawn: a chat whose place is covered by a
  // spacer is not returned.
  static std::vector<std::string> shown_rows(TestDom& dom) {
    std::vector<std::string> ids;
    for (veltra::ElementId row : dom.find_all_by_attribute("class", "chat-row")) {
      ids.push_back(*dom.attribute(row, "data-chat-id"));
    }
    return ids;
  }

  // Opens the view menu, then clicks one of its items by element id. The button is found by its
  // position in the bar, so another cell or button placed before it would break the lookup. The
  // item is looked up only after the first click, once the menu is open.
  static void choose(TestDom& dom, std::string_view item) {
    using veltra::testing::element_children;
    const auto& area = dom.node(*dom.find_by_id("chat-list-top-bar"));
    // The bar's right cell holds the round button.
    const auto* bar = element_children(area).at(0);
    dom.click(element_children(*element_children(*bar).at(2)).at(0)->id());
    dom.click(*dom.find_by_id(item));
  }

  // The counterpart of choose: clicks the first child of the bar's left cell, which leads from
  // another view to the main list.
  static void back(TestDom& dom) {
    using veltra::testing::element_children;
    const auto* bar = element_children(dom.node(*dom.find_by_id("chat-list-top-bar"))).at(0);
    dom.click(element_children(*element_children(*bar).at(0)).at(0)->id());
  }

  // Appends to the stored messages, so several chats can be given unread ones in turn; a second
  // call for the same chat would repeat the ids from 100 on. Received five seconds ago, the
  // messages also make the chat newer than those direct_chats stamps in these tests.
  static void set_unread(const std::string& chat, int n) {
    auto list = inbound_dm_records::INBOUND_DM_MESSAGES.peek();
    for (int i = 0; i < n; ++i) {
      wire::InboundDmMessage m;
      m.set_chat_id(chat);
      m.set_body("new " + std::to_string(i));
      m.set_msg_id(100 + i);
      m.set_received_ts(now_s() - 5);
      list.push_back(m);
    }
    inbound_dm_records::INBOUND_DM_MESSAGES.set(std::move(list));
  }

  Opened opened_;
};

// The group was created 5,000 seconds ago and the direct chats were last seen 10,000 and 9,999
// seconds ago, which gives g1, dm(3), dm(2). The notes row comes first whatever the times are.
TEST_F(ChatListScreen, TheNotesRowLeadsThenChatsByLastActivity) {
  wire::UserGroupRecord g;
  g.set_id("g1");
  g.set_name("Garden");
  g.set_created_at(now_s() - 5'000);
  groups_api::USER_GROUPS.set({g});
  direct_chats(2);
  TestDom dom = mount();
  EXPECT_EQ(shown_rows(dom), (std::vector<std::string>{"self", "g1", dm(3), dm(2)}));
  EXPECT_TRUE(dom.find_by_text("Chats List"));
  EXPECT_NE(dom.html().find("<style>" + std::string(chat_row::kChatRowStyleSheet) + "</style>"),
            std::string::npos)
      << "the rows' parts are styled by the sheet the screen holds";
  EXPECT_EQ(CHAT_LIST_DM_ENTRIES.peek().size(), 2u) << "the list records each DM row's peer";

  dom.click(*dom.find_by_attribute("data-chat-id", dm(2)));
  dom.click(*dom.find_by_attribute("data-chat-id", "g1"));
  EXPECT_EQ(opened_.direct, (std::vector<std::string>{dm(2)}));
  EXPECT_EQ(opened_.chats, (std::vector<std::string>{"g1"}));
}

TEST_F(ChatListScreen, ArchivedChatsShowInTheMainListOnlyWhileUnread) {
  direct_chats(3);
  save_archived_chats({dm(2), dm(3)});
  // The two new messages do two things: they bring the archived dm(3) back into the main list, and
  // they lift it above dm(4), whose last activity is 9,998 seconds old. dm(2) is archived with
  // nothing unread, so only the Archived view shows it.
  set_unread(dm(3), 2);
  TestDom dom = mount();
  EXPECT_EQ(shown_rows(dom), (std::vector<std::string>{"self", dm(3), dm(4)}));
  choose(dom, "chat-list-view-unread");
  EXPECT_TRUE(dom.find_by_text("Unread Messages"));
  EXPECT_EQ(shown_rows(dom), (std::vector<std::string>{dm(3)}));
  back(dom);
  choose(dom, "chat-list-view-archived");
  EXPECT_EQ(shown_rows(dom), (std::vector<std::string>{dm(3), dm(2)}));
}

TEST_F(ChatListScreen, BlockedShowsBlockedDirectChatsOnlyAndEmptyStatesStackInOrder) {
  direct_chats(2);
  // This group has no creation time, so it sorts after both direct chats.
  wire::UserGroupRecord g;
  g.set_id("g1");
  g.set_name("Sam");
  groups_api::USER_GROUPS.set({g});
  friend_state::BLOCKED_USERS.set({"tavikaccountid2"});
  TestDom dom = mount();
  EXPECT_EQ(shown_rows(dom), (std::vector<std::string>{"self", dm(3), "g1"}));
  choose(dom, "chat-list-view-unread");
  EXPECT_TRUE(dom.find_by_id("chat-list-empty-unread"));
  back(dom);
  choose(dom, "chat-list-view-blocked");
  EXPECT_EQ(shown_rows(dom), (std::vector<std::string>{dm(2)}));
  // Unblocking while the Blocked view is open must empty that view at once, without leaving it and
  // coming back.
  friend_state::BLOCKED_USERS.set({});
  dom.settle();
  EXPECT_TRUE(shown_rows(dom).empty());
  EXPECT_TRUE(dom.find_by_text("No Blocked Chats"));
  back(dom);
  choose(dom, "chat-list-view-archived");
  EXPECT_TRUE(dom.find_by_text("No Archived Chats"));
  back(dom);
  EXPECT_EQ(shown_rows(dom), (std::vector<std::string>{"self", dm(3), dm(2), "g1"}));
  friend_state::BLOCKED_USERS.set({"tavikaccountid2"});  // the first block, while the list shows
  dom.settle();
  EXPECT_EQ(shown_rows(dom), (std::vector<std::string>{"self", dm(3), "g1"}));
}

TEST_F(ChatListScreen, ADirectRowIsOnlineByTheFirstPresenceEntryNamingItsPeer) {
  direct_chats(3);
  for (int peer : {2, 3, 4}) chat_open::remember_dm_peer_account_number(dm(peer), peer);
  auto entry = [](std::string slug, std::string account, bool online) {
    presence::Presence p;
    p.set_slug(slug);
    p.set_tavikaccountid(std::move(account));
    p.set_online(online);
    return std::pair{std::move(slug), p};
  };
  // Peer 2 by account id under another slug; peer 3 by its slug before a
  // later entry naming it offline; peer 4 only by a slug entry that is offline
  // before an online one naming its account.
  presence::PRESENCE_CACHE.set(
      {.entries = {entry("aaa", "tavikaccountid2", true), entry("tavikaccountid3", "", true),
                   entry("tavikaccountid4", "x", false), entry("zzz", "tavikaccountid3", false),
                   entry("zzzz", "tavikaccountid4", true)}});
  TestDom dom = mount();
  // A row counts as online when its own HTML contains this colour, so the check depends on the
  // exact spelling of the colour in the row's markup.
  auto online = [&](int peer) {
    return dom.html(*dom.find_by_attribute("data-chat-id", dm(peer))).find("#4DCA56") != std::string::npos;
  };
  EXPECT_TRUE(online(2));
  EXPECT_TRUE(online(3));
  EXPECT_FALSE(online(4));
}

TEST(ChatListEmptyStates, EachSetFlagShowsItsOwnInOrder) {
  DisplayList none;
  // Without this flag empty_states returns nothing, whatever the view is. The last case shows that
  // an empty main list, with no flag set, has no empty state either.
  none.empty_view = true;
  DisplayList some_archived = none;
  some_archived.any_archived = true;
  const struct {
    ChatListViewFlags view;
    DisplayList list;
    std::vector<std::string> titles;
  } cases[] = {
      {{.archived = true, .unread = true}, none, {"No Archived Chats", "No Unread Messages"}},
      {{.archived = true}, some_archived, {"No Matching Archived Chats"}},
      {{.blocked = true, .unread = true}, none, {"No Blocked Chats", "No Unread Messages"}},
      {{}, none, {}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> titles;
    for (const EmptyState& e : empty_states(c.view, c.list)) titles.push_back(e.title);
    EXPECT_EQ(titles, c.titles);
  }
}

TEST_F(ChatListScreen, LawEnforcementRefusesTheUnreadArchivedAndBlockedViews) {
  le_mode::LE_SESSION_ACTIVE.set(true);
  TestDom dom = mount();
  for (const char* item : {"chat-list-view-unread", "chat-list-view-archived", "chat-list-view-blocked"}) {
    choose(dom, item);
    // The refusal is looked for in the last script given to the document, so the check has to
    // follow the choice directly.
    EXPECT_NE(dom.document().last()->source().find("You can't do this in law enforcement mode"),
              std::string::npos);
    EXPECT_TRUE(dom.find_by_text("Chats List")) << item;
    // The menu is still open after a refused choice; a click on its backdrop closes it, so the
    // next choose starts from a closed menu.
    dom.click(*dom.find_by_id("chat-list-view-backdrop"));
  }
  choose(dom, "chat-list-archive-telegram");
  EXPECT_EQ(opened_.archives, 1);
  // The mode is a global flag, so it is switched off again before the next test.
  le_mode::LE_SESSION_ACTIVE.set(false);
}

// The list draws the pages of rows around the reader's place and spacers of
// the exact height of the rest: the same few rows for a list of 1,000 as for
// one screen's worth, the rows at any place (the end as End puts it there),
// a list that keeps its whole height, and the place kept for a return.
TEST_F(ChatListScreen, DrawsOnlyThePagesAroundThePlaceBetweenSpacersOfTheRest) {
  constexpr double kRow = kChatListRowHeightPx;
  struct Spacer {
    double height;
    std::size_t rows;
  };
  // Reads one spacer, "above" or "below": its height style without the "px" at the end, and the
  // number of rows it stands for. Both spacers must exist even at height 0, as the lookups are
  // dereferenced unchecked.
  const auto spacer = [](TestDom& dom, const char* which) {
    const auto found = *dom.find_by_attribute("data-chat-list-spacer", which);
    const std::string height = *dom.style(found, "height");
    return Spacer{std::stod(height.substr(0, height.size() - 2)),
                  std::stoul(*dom.attribute(found, "data-rows"))};
  };
  // Row i (after the notes row) is chat dm(1 + n - i + 1) of n: the newest first.
  const auto scroll = [](TestDom& dom, double top, double content = 0) {
    // Reports a scroll position for a visible part 800 px high. A content height of 0 stands for
    // one that was not reported.
    veltra::ScrollData d;
    d.scroll_top = top;
    d.client_height = 800;
    d.scroll_height = content;
    dom.fire(*dom.find_by_id("chat-list-scroll"), "scroll", d, false);
  };
  direct_chats(3);
  {
    TestDom dom = mount();
    EXPECT_EQ(shown_rows(dom), (std::vector<std::string>{"self", dm(4), dm(3), dm(2)}));
    EXPECT_EQ(spacer(dom, "above").height + spacer(dom, "below").height, 0);
  }
  // With the notes row this makes 1,001 rows. No scroll has been reported yet, so one page is
  // drawn and the other 977 rows are the lower spacer's.
  direct_chats(1000);
  TestDom dom = mount();
  EXPECT_EQ(shown_rows(dom).size(), kChatListPage) << "a large account draws what a small one does";
  EXPECT_EQ(spacer(dom, "below").rows, 1001 - kChatListPage);
  EXPECT_EQ(spacer(dom, "below").height, (1001 - kChatListPage) * kRow);

  // With rows of 64 px, row 500 lies at 32,000 px. Less the 600 px margin that is row 490, in the
  // page starting at 480; the far edge, 32,000 + 800 + 600 px, falls in row 521, in the page
  // ending at 528. The 300 px of contacts are less than five rows and leave the same pages. A
  // place past the end draws the last page, 984 to 1001.
  const struct {
    const char* what;
    double top;
    double content;  // the scrolled content's height; 0: not reported
    std::size_t first, last;
  } places[] = {
      {"row 500", 500 * kRow, 0, 480, 528},
      {"row 500 below 300 px of joined contacts", 300 + 500 * kRow, 300 + 1001 * kRow + 76, 480, 528},
      {"the end", 1001 * kRow - 800, 0, 960, 1001},
      {"past the end", 1e7, 0, 984, 1001},
      {"the top again", 0, 0, 0, kChatListPage},
  };
  for (const auto& c : places) {
    scroll(dom, c.top, c.content);
    const std::vector<std::string> shown = shown_rows(dom);
    // A fatal check, because back() below needs a list that is not empty.
    ASSERT_EQ(shown.size(), c.last - c.first) << c.what;
    // Row i is dm(1002 - i) here: the span ending at 528 closes with row 527, dm(475), and the one
    // ending at 1001 with dm(2), the oldest chat.
    EXPECT_EQ(shown.back(), dm(static_cast<int>(1002 - (c.last - 1)))) << c.what;
    EXPECT_EQ(spacer(dom, "above").height, c.first * kRow) << c.what;
    EXPECT_EQ(spacer(dom, "above").rows + shown.size() + spacer(dom, "below").rows, 1001u) << c.what;
  }

  // A chat added above the reader's place or gone from there: the same
  // place draws the same span of the new list, whose height stays true.
  scroll(dom, 500 * kRow);
  // With 1,001 chats row i is dm(1003 - i), so row 480 becomes dm(523); with 999 chats it is
  // dm(1001 - i), so dm(521). The drawn span stays 480 to 528 both times, and only the lower
  // spacer takes up the change.
  direct_chats(1001);
  dom.settle();
  EXPECT_EQ(shown_rows(dom).front(), dm(1003 - 480));
  EXPECT_EQ(spacer(dom, "below").height, (1002 - 528) * kRow);
  direct_chats(999);
  dom.settle();
  EXPECT_EQ(shown_rows(dom).front(), dm(1001 - 480));
  EXPECT_EQ(spacer(dom, "below").rows, 1000u - 528);

  // Back and return: the list opens where it was and scrolls there.
  TestDom again = mount();
  // This second mount has had no scroll event, so it can know the place only from what the first
  // one kept.
  EXPECT_EQ(shown_rows(again).front(), dm(1001 - 480));
  bool returned = false;
  // 32000 is 500 rows of 64 px, the last place scrolled to. All scripts are searched, so the order
  // in which the screen runs them does not matter.
  for (const auto& script : again.document().scripts())
    returned = returned || script->source().find("el.scrollTop = 32000") != std::string::npos;
  EXPECT_TRUE(returned);

  // A list shorter than a screen draws all of its rows wherever the place was.
  direct_chats(2);
  again.settle();
  EXPECT_EQ(shown_rows(again), (std::vector<std::string>{"self", dm(3), dm(2)}));
}

TEST_F(ChatListScreen, ASavedItemOpensItsMessageAndLeavesTheSavedView) {
  groups_api::SavedMessageSummary saved;
  saved.channel_id = dm(2);
  saved.body = "keep this";
  saved.source_name = "Dee";
  saved.message_id = 77;
  user_content::SAVED_MESSAGES.set({saved});
  TestDom dom = mount();
  choose(dom, "chat-list-view-saved");
  EXPECT_TRUE(dom.find_by_text("Saved Messages"));
  dom.click(*dom.find_by_text("keep this"));
  ASSERT_EQ(opened_.messages.size(), 1u);
  // The label is the saved item's source name, and the group is none because the message was saved
  // from a direct chat.
  EXPECT_EQ(opened_.messages[0], (OpenMessageRequest{dm(2), "Dee", std::nullopt, 77}));
  EXPECT_TRUE(dom.find_by_text("Chats List"));
}

TEST_F(ChatListScreen, TheSearchTextNarrowsTheSavedItems) {
  groups_api::SavedMessageSummary saved;
  saved.channel_id = dm(2);
  saved.body = "Keep THIS";
  saved.source_name = "Dee";
  saved.message_id = 77;
  user_content::SAVED_MESSAGES.set({saved});
  TestDom dom = mount();
  choose(dom, "chat-list-view-saved");
  // The spaces around the text and its letter case must not matter: " this " has to find "Keep
  // THIS".
  dom.input(*dom.find_by_id("chat-list-search"), " this ");
  EXPECT_TRUE(dom.find_by_text("Keep THIS"));
  EXPECT_FALSE(dom.find_by_id("message-search-own")) << "the saved view shows no message hits";
  dom.input(*dom.find_by_id("chat-list-search"), "other");
  EXPECT_FALSE(dom.find_by_text("Keep THIS"));
  EXPECT_TRUE(dom.find_by_text("No Matching Saved Messages"));
}

TEST_F(ChatListScreen, AJoinedContactOpensItsDirectChatOnceAndCanBeDismissed) {
  contacts::ContactJoinedEventsList joined;
  auto* a = joined.add_entries();
  a->set_name("Ann");
  a->set_phone("+1 555-0100");
  a->set_account("tavikaccountid5");
  auto* b = joined.add_entries();
  b->set_phone("+15550101");
  b->set_account("tavikaccountid6");
  contacts::CONTACT_JOINED.set(joined);
  TestDom dom = mount();
  EXPECT_TRUE(dom.find_by_text("Ann"));
  dom.click(*dom.find_by_text("Ann"));
  EXPECT_EQ(opened_.direct, (std::vector<std::string>{"app-id-dm:tavikaccountid1-tavikaccountid5"}));
  EXPECT_FALSE(dom.find_by_text("Ann"));
  // Ann's entry is gone by now, so the first dismiss button belongs to the second contact, and the
  // click leaves the store empty.
  dom.click(*dom.find_by_attribute("class", "chat-list-joined-dismiss"));
  EXPECT_EQ(opened_.direct.size(), 1u) << "the \u00d7 only dismisses";
  EXPECT_EQ(contacts::CONTACT_JOINED.peek().entries_size(), 0);
}

// The reply filter over what the records hold: a reply merged from the
// server's history quotes the message's text, one sent here "{author}: ...".
TEST_F(ChatListScreen, TheReplyFilterFindsTheQuotedAuthor) {
  direct_chats(3);  // peer2, peer3, peer4
  // A question and its reply, as the history merge stores them.
  const auto store_exchange = [](const std::string& chat, const char* asker, const char* answerer) {
    wire::MessageRow question;
    question.set_message_id(4'194'304'001);
    question.set_author_id(asker);
    question.set_body("who is in?");
    wire::MessageRow answer;
    answer.set_message_id(4'194'304'002);
    answer.set_author_id(answerer);
    answer.set_body("me");
    answer.set_reply_to(question.message_id());
    chat_local::save_chat_messages_local(
        chat, history_sync::append_history_rows({}, {question, answer}, 1, "tavikaccountid1").messages);
  };
  // The user answers peer2; peer4 answers the user; in peer3's chat the user
  // replied from this device.
  store_exchange(dm(2), "tavikaccountid2", "tavikaccountid1");
  store_exchange(dm(4), "tavikaccountid1", "tavikaccountid4");
  wire::ChatMessage quoted;
  quoted.set_id(1);
  quoted.set_text("count me in");
  quoted.set_is_outgoing(true);
  // No row for the quoted question is stored in this chat, so its author can be found only in the
  // text before the colon.
  quoted.set_reply_to("peer3: who is in?");
  chat_local::save_chat_messages_local(dm(3), {quoted});
  api::MeResp me;
  me.set_tavikaccountid("tavikaccountid1");
  // The name "Robin" occurs nowhere else in the data, so a search for it can match only through
  // the user's own profile.
  me.set_display_name("Robin");
  app_client_store::set_value(local_store::kMeCacheKey, me);

  TestDom dom = mount();
  dom.click(*dom.find_by_id("filter-button"));
  // The cases below rely on item 3 being the reply filter.
  dom.click(*dom.find_by_id("filter-item-3"));
  // "@Peer2" shows that a leading @ and letter case are ignored. "peer" finds dm(3) and dm(2) but
  // not dm(4), although that chat is titled peer4: its reply quotes the user, so only "robin"
  // finds it.
  const struct {
    const char* name;
    std::vector<std::string> rows;
  } cases[] = {
      {"@Peer2", {dm(2)}}, {"peer3", {dm(3)}}, {"robin", {dm(4)}}, {"peer", {dm(3), dm(2)}}, {"nobody", {}},
  };
  for (const auto& c : cases) {
    dom.input(*dom.find_by_id("chat-list-search"), c.name);
    std::vector<std::string> shown = shown_rows(dom);
    // The notes row is left out of the comparison, so the cases speak of chats alone.
    std::erase(shown, "self");
    EXPECT_EQ(shown, c.rows) << c.name;
  }
}

}  // namespace
}  // namespace tavik::chat_list
