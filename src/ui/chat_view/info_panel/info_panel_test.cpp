// The info panel as the user meets it: its tabs and counts, the search with
// its result cards, the member list, pins, media and files.

#include "src/ui/chat_view/info_panel/info_panel.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "client_store/testing/fresh_account.h"
#include "src/models/clock.h"
#include "src/ui/body_markers/voice_marker.h"
#include "src/ui/chat_list/group_channels_cache/group_channels_cache.h"
#include "src/ui/chat_local/chat_cache.h"
#include "src/ui/chat_view/conversation/testing/chat_fixtures.h"
#include "src/ui/chat_view/info_panel/info_panel_model.h"
#include "src/ui/chat_view/info_panel/search_cards.h"
#include "src/ui/chat_view/info_panel/testing/info_panel_probe.h"
#include "src/ui/groups_api/group_cache.h"
#include "src/ui/groups_api/group_lists.h"
#include "src/ui/groups_api/group_member_pages.h"
#include "src/ui/local_store/testing/sign_in.h"
#include "src/ui/state/group_members/group_members.h"
#include "src/ui/state/group_members/role_state.h"
#include "src/ui/state/member_names/group_mentions.h"
#include "src/ui/state/user_content/pinned_by_channel.h"
#include "veltra/spawn.h"
#include "veltra/testing/test_dom.h"

namespace tavik::chat_view::info_panel {
namespace {

using testing::InfoPanelProbe;
using testing::InfoPanelProbeProps;
using testing::probed_panel;
using veltra::testing::TestDom;

// The channel most tests open, and the group it belongs to.
constexpr const char* kGroup = "grp-panel";
constexpr const char* kChannel = "chan-a";

// In a group the title is the channel's name; in a direct chat it is the other person's, which the
// cards then use as the sender.
SearchCardContext card_context(bool is_group) {
  SearchCardContext c;
  c.chat_id = kChannel;
  c.chat_title = is_group ? "general" : "Blake Rivers";
  c.group_id = kGroup;
  c.is_group = is_group;
  return c;
}

InfoPanelProbeProps group_props(bool group_info_mode = false) {
  InfoPanelProbeProps p;
  p.chat_id = kChannel;
  p.title = "general";
  p.group_id = kGroup;
  p.is_group = true;
  p.group_info_mode = group_info_mode;
  return p;
}

// Leaves the group fields at their defaults, which makes the chat a direct one.
InfoPanelProbeProps dm_props(std::string chat_id) {
  InfoPanelProbeProps p;
  p.chat_id = std::move(chat_id);
  p.title = "Blake Rivers";
  return p;
}

// Mounts the probe component, which publishes the panel's props in probed_panel, and drives the
// panel through its DOM. mount() has to come first: the other helpers dereference dom_ or
// probed_panel. A test then calls open() with its messages, acts, and settles the DOM after each
// signal it sets by hand.
class InfoPanel : public chat_view::testing::SignedInTest {
 protected:
  // The view goes first, then the captured props with their signal handles, and the signed-in
  // account they depend on last.
  void TearDown() override {
    dom_.reset();
    probed_panel.reset();
    SignedInTest::TearDown();
  }

  void mount(InfoPanelProbeProps p) {
    dom_.emplace(InfoPanelProbe, std::move(p));
    dom().settle();
  }
  // The messages are set before the panel opens, so its first visible render already has them.
  void open(std::vector<wire::ChatMessage> messages = {}) {
    panel().conversation.messages.set(ChatMessageList{chat_local::SharedMessages(std::move(messages))});
    panel().open.set(true);
    dom().settle();
  }
  TestDom& dom() { return *dom_; }
  const InfoPanelProps& panel() { return *probed_panel; }
  const InfoPanelState& s() { return panel().state; }
  // Empty when nothing carries the id. Tests dereference the result directly only where the
  // element has to be there.
  std::optional<veltra::ElementId> find(std::string_view test_id) {
    return chat_view::testing::find_test_id(dom(), test_id);
  }
  std::vector<std::string> texts(std::string_view test_id) {
    std::vector<std::string> out;
    for (auto id : dom().find_all_by_attribute("data-app-test", test_id)) out.push_back(dom().text(id));
    return out;
  }
  // Looks a tab up by its bare label and returns the text with the count, as in "Members (2)". An
  // unknown label gives an empty string, so the comparison fails with a readable message.
  std::string tab(std::string_view label) {
    for (auto id : dom().find_all_by_attribute("data-app-test", "info-tab"))
      if (dom().attribute(id, "data-tab") == label) return dom().text(id);
    return "";
  }
  void click_tab(std::string_view label) { chat_view::testing::click_info_tab(dom(), label); }
  void search(std::string text) { dom().input(*find("info-search-input"), std::move(text)); }

  std::optional<TestDom> dom_;
};

TEST(InfoPanelSearch, BodyMatchesSearch) {
  struct Case {
    const char* body;
    const char* search;
    bool expected;
  };
  // In the voice cases "world" appears nowhere in the raw body, so a match proves that the marker
  // was decoded. The marker with invalid Base64 must end in no match and not in an error.
  const Case cases[] = {
      {"anything", "", true},
      {"", "", true},
      {"Hello There", "THERE", true},
      {"Hello", "bye", false},
      {"[voice:https://m.example/v.m4a|SGVsbG8gV29ybGQ=]", "world", true},  // Base64 "Hello World"
      {"[voice:https://m.example/v.m4a|SGVsbG8gV29ybGQ=]", "bye", false},
      {"[voice:https://m.example/v.m4a|%%%]", "hello", false},  // no valid Base64
  };
  for (const Case& c : cases) EXPECT_EQ(body_matches_search(c.body, c.search), c.expected) << c.body;
}

// Goes through the sources of the count in turn: fixed numbers for chats that are not groups, then
// the mention candidates, then the cached count.
TEST_F(InfoPanel, MemberCountPerChatKind) {
  struct Case {
    const char* chat_id;
    const char* group_id;
    bool is_group;
    std::uint32_t want;
  };
  const Case cases[] = {{"home", "", false, 1}, {"self", "", false, 1}, {"app-dm:7:9", "", false, 2}};
  for (const Case& c : cases)
    EXPECT_EQ(panel_member_count(c.chat_id, c.chat_id, c.is_group), c.want) << c.chat_id;

  // A group without a cached count counts its mention candidates; a cached
  // count wins.
  group_members::GROUP_MEMBERS.set(
      {{kGroup,
        {member("tavikaccountid21", "blake", "Blake"), member("tavikaccountid22", "casey", "Casey"),
         member("tavikaccountid23", "drew", "Drew")}}});
  // The expected number is taken from mention_candidates itself, so the test does not depend on
  // who counts as a candidate. Demanding at least one keeps the next comparison from passing as 0
  // == 0.
  const std::size_t candidates = member_names::mention_candidates(kGroup).size();
  EXPECT_GE(candidates, 1u);
  EXPECT_EQ(panel_member_count(kChannel, kGroup, true), candidates);
  // 120 is far from the three members set above, so the result shows which source was used.
  groups_api::GROUP_MEMBER_COUNTS.set({{kGroup, 120}});
  EXPECT_EQ(panel_member_count(kChannel, kGroup, true), 120u);

  mount(dm_props("app-dm:7:9"));
  open();
  EXPECT_EQ(tab("Members"), "Members (2)");
}

// Six messages, one for each case: 1 and 6 are plain text, 2 is an audit line, 3 a link, 4 an
// image and 5 a document. All but the audit line count under Messages, which gives 5.
TEST_F(InfoPanel, TabsCountTheSetAndTheSearchMatchesWithoutCase) {
  mount(group_props());
  open({message(1, "Hello garden"), message(2, "[chat-audit] Blake was muted"),
        message(3, "see https://example.com"), message(4, "[file:https://m.example/a.png|image/png|a.png|1]"),
        message(5, "[file:https://m.example/b.pdf|application/pdf|b.pdf|1]"),
        message(6, "hello again", true)});
  EXPECT_EQ(tab("Members"), "Members (1)") << "the own account is the only candidate";
  EXPECT_EQ(tab("Pinned"), "Pinned");
  EXPECT_EQ(tab("Messages"), "Messages (5)") << "an empty search counts every line but the audit line";
  EXPECT_EQ(tab("Media"), "Media (1)");
  EXPECT_EQ(tab("Links"), "Links (1)");
  EXPECT_EQ(tab("Files"), "Files (1)");

  EXPECT_FALSE(find("info-search-clear"));
  // Spaces at both ends and capitals are dropped, so this is the same search as "hello" below;
  // both find messages 1 and 6.
  search("  Hello ");
  EXPECT_TRUE(find("info-search-clear")) << "one character shows the clear button";
  EXPECT_EQ(tab("Messages"), "Messages (2)") << "\"Hello\" finds \"hello\" too";
  search("hello");
  EXPECT_EQ(tab("Messages"), "Messages (2)");
  // The word occurs only in the audit line, which is left out of the matches even when the search
  // fits it.
  search("audit");
  EXPECT_EQ(tab("Messages"), "Messages (0)");
  dom().click(*find("info-search-clear"));
  EXPECT_EQ(s().info_search_query.peek(), "");
  EXPECT_FALSE(find("info-search-clear"));
}

// The open channel has a stored copy whose text differs from the live list, so taking the wrong
// one, or both, would show in the counts.
TEST_F(InfoPanel, AllChannelsAddsTheOtherChannelsOnce) {
  chat_list::GroupChannelsCacheMap cache;
  for (const char* id : {kChannel, "chan-b", "chan-c"})
    (*cache.mutable_entries())[kGroup].add_entries()->set_channel_uuid(id);
  chat_list::GROUP_CHANNELS_CACHE.set(cache);
  // This copy must never reach the panel while the channel is open.
  chat_local::save_chat_messages_local(kChannel, chat_local::SharedMessages({message(1, "stored copy")}));
  chat_local::save_chat_messages_local(
      "chan-b", chat_local::SharedMessages({message(1, "tomato"), message(2, "basil")}));
  chat_local::save_chat_messages_local("chan-c", chat_local::SharedMessages({message(1, "tomato seeds")}));

  mount(group_props());
  open({message(1, "tomato soup")});
  EXPECT_EQ(tab("Messages"), "Messages (1)") << "this channel only";
  s().search_all_channels.set(true);
  dom().settle();
  // One live message, two from chan-b and one from chan-c make 4; counting the stored copy too
  // would make 5.
  EXPECT_EQ(tab("Messages"), "Messages (4)") << "the open channel's list, never its stored copy again";
  search("tomato");
  // "basil" drops out, which leaves one hit in each of the three channels.
  EXPECT_EQ(tab("Messages"), "Messages (3)");
  click_tab("Messages");
  EXPECT_EQ(texts("search-card").size(), 3u);
}

// Group-info mode shows the Group Info slot alone, and back is handed to the screen around the
// panel.
TEST_F(InfoPanel, GroupInfoModeHasNoSearchNoTabsAndBackLeaves) {
  int backs = 0;
  InfoPanelProbeProps p = group_props(true);
  p.on_back = [&backs] { ++backs; };
  mount(p);
  dom().settle();
  EXPECT_TRUE(find("info-group-info")) << "index 0 is the Group Info slot";
  EXPECT_FALSE(find("info-tab-bar"));
  EXPECT_FALSE(find("info-search-input"));
  EXPECT_FALSE(find("info-filter-button"));
  // The same content sits one index higher in group-info mode, where index 0 is taken. Index 9 is
  // past the last tab and falls through to Files.
  EXPECT_EQ(panel_content(true, 1), PanelContent::Members);
  EXPECT_EQ(panel_content(false, 0), PanelContent::Members);
  EXPECT_EQ(panel_content(false, 9), PanelContent::Files);
  EXPECT_EQ(panel_tabs(true, 3, {}).front().shown, "Group Info");
  dom().click(*find("info-panel-back"));
  EXPECT_EQ(backs, 1);
  // In this mode back only calls on_back; the panel's own open flag stays as it was.
  EXPECT_TRUE(panel().open.peek());
}

// The filter rows close their menu and touch nothing else, while back clears both the search and
// the channel scope.
TEST_F(InfoPanel, BackClosesAndForgetsTheSearchAndFilterRowsChangeNothing) {
  mount(group_props());
  open({message(1, "tomato")});
  click_tab("Messages");
  search("tom");
  dom().click(*find("info-filter-button"));
  ASSERT_TRUE(find("info-filter-menu"));
  const auto rows = dom().find_all_by_attribute("data-app-test", "info-filter-row");
  ASSERT_EQ(rows.size(), 3u);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // The menu is already open for the first row. Each click shuts it, so it has to be opened
    // again before the second and third.
    if (i > 0) dom().click(*find("info-filter-button"));
    // The rows are looked up afresh, since the ids collected above belong to a menu that has
    // closed in the meantime.
    dom().click(dom().find_all_by_attribute("data-app-test", "info-filter-row").at(i));
    EXPECT_FALSE(find("info-filter-menu"));
    EXPECT_EQ(s().info_search_query.peek(), "tom");
    // Tab 2 is Messages when there is no Group Info slot in front.
    EXPECT_EQ(s().info_tab.peek(), 2);
  }
  // Set by hand so that the last check can tell a cleared scope from one that was never on.
  s().search_all_channels.set(true);
  dom().click(*find("info-panel-back"));
  EXPECT_FALSE(find("info-panel"));
  EXPECT_EQ(s().info_search_query.peek(), "");
  EXPECT_FALSE(s().search_all_channels.peek());
}

// The result cards: the header per chat kind, the sender, the voice
// transcript, and the clicks.
TEST_F(InfoPanel, SearchCardsShowWhereWhoWhenAndWhat) {
  const std::string voice = "[voice:https://m.example/v.webm|cGxhbnQgdGhlIGJlYW5z]";  // "plant the beans"
  struct Case {
    bool is_group;
    const char* header;
    const char* incoming_sender;
  };
  // The member list knows the sender as "Blake" and the chat title says "Blake Rivers", so the
  // expected sender shows which of the two each chat kind uses.
  for (const Case c : {Case{true, "general", "Blake"}, Case{false, "Direct Message", "Blake Rivers"}}) {
    group_members::GROUP_MEMBERS.set({{kGroup, {member("tavikaccountid21", "", "Blake")}}});
    const SearchCardContext context = card_context(c.is_group);
    const SearchCardText in = search_card_text(context, message(1, "hi"));
    EXPECT_EQ(in.header, c.header);
    EXPECT_EQ(in.sender, c.incoming_sender);
    EXPECT_EQ(in.time, "09:15");
    // Own messages read "You" in both kinds of chat.
    EXPECT_EQ(search_card_text(context, message(2, "mine", true)).sender, "You");
  }
  const SearchCardContext context = card_context(true);
  // A dated message reads its age as the row does, not the label it was stored with.
  const std::int64_t now_s = models::now_unix_ms() / 1000;
  // 240 seconds give whole minutes, and 26 hours are more than one day but less than two, so the
  // age rounds down to "1 day ago".
  for (const auto& [age_s, text] :
       std::vector<std::pair<std::int64_t, std::string>>{{4 * 60, "4 mins ago"}, {26 * 3600, "1 day ago"}}) {
    wire::ChatMessage dated = message(4, "dated", true);
    // A stored label that would be wrong for these ages, so the check fails if the card falls back
    // to it.
    dated.set_time("now");
    dated.set_sent_at_ts(now_s - age_s);
    EXPECT_EQ(search_card_text(context, dated).time, text) << age_s;
  }
  const SearchCardText spoken = search_card_text(context, message(3, voice));
  // The transcript follows the rest of the preview after a dash and in curly quotes. Only that
  // part is checked.
  EXPECT_NE(spoken.preview.find(" \u2014 \u201cplant the beans\u201d"), std::string::npos) << spoken.preview;

  std::vector<std::string> mentions;
  InfoPanelProbeProps p = group_props();
  p.on_mention = [&mentions](std::string account, std::string shown) {
    mentions.push_back(account + " " + shown);
  };
  mount(p);
  open({message(1, voice), message(2, "beans are up", true), message(3, "[chat-audit] beans")});
  // Capitals on purpose: the search has to match both the decoded transcript of message 1 and the
  // plain text of message 2.
  search("BEANS");
  click_tab("Messages");
  ASSERT_EQ(texts("search-card").size(), 2u) << "the transcript matches; the audit line never";
  const auto names = dom().find_all_by_attribute("data-app-test", "search-card-name");
  // Neither the name nor the avatar of an own card may do anything, which the two checks after
  // these clicks confirm.
  dom().click(names.at(1));  // the own card
  dom().click(dom().find_all_by_attribute("data-app-test", "search-card-avatar").at(1));
  EXPECT_TRUE(mentions.empty());
  EXPECT_FALSE(panel().sender_card.peek().open);
  // The element is looked up again for each click, because a click may have rendered the cards
  // anew.
  dom().click(dom().find_all_by_attribute("data-app-test", "search-card-name").at(0));
  dom().click(dom().find_all_by_attribute("data-app-test", "search-card-name").at(0));
  // Mentions are not merged: each click on the name calls on_mention once more, with the account
  // and the shown name.
  EXPECT_EQ(mentions, (std::vector<std::string>{"tavikaccountid21 Blake", "tavikaccountid21 Blake"}))
      << "two clicks, two mentions";
  // The avatar opens the sender's card where the name writes a mention.
  dom().click(dom().find_all_by_attribute("data-app-test", "search-card-avatar").at(0));
  EXPECT_TRUE(panel().sender_card.peek().open);
  EXPECT_EQ(panel().sender_card.peek().account_id, "tavikaccountid21");
}

// A card opens its chat at the message (the server id, else the local id;
// a hit from another channel names that channel), and the panel shuts.
TEST_F(InfoPanel, AResultCardOpensItsChatAtTheMessageAndShutsThePanel) {
  // Three hits in two channels. The first messages of both channels have the local id 1, so only
  // the server id and the chat id can tell them apart.
  chat_list::GroupChannelsCacheMap cache;
  for (const char* id : {kChannel, "chan-b"})
    (*cache.mutable_entries())[kGroup].add_entries()->set_channel_uuid(id);
  chat_list::GROUP_CHANNELS_CACHE.set(cache);
  wire::ChatMessage elsewhere = message(1, "tomato seeds");
  elsewhere.set_server_message_id(777);
  chat_local::save_chat_messages_local("chan-b", chat_local::SharedMessages({elsewhere}));
  wire::ChatMessage sent = message(1, "tomato soup");
  sent.set_server_message_id(501);

  std::vector<std::pair<std::string, std::uint64_t>> opened;
  InfoPanelProbeProps p = group_props();
  p.on_open_hit = [&opened](std::string chat, std::uint64_t target) { opened.emplace_back(chat, target); };
  mount(p);
  open({sent, message(2, "tomato on its way", true)});
  // Each hit shuts the panel and clears the search and the channel scope, so every round sets all
  // of it up again before it clicks the next card.
  for (std::size_t card = 0; card < 3; ++card) {
    panel().open.set(true);
    s().search_all_channels.set(true);
    dom().settle();
    search("tomato");
    click_tab("Messages");
    ASSERT_EQ(texts("search-card").size(), 3u);
    dom().click(dom().find_all_by_attribute("data-app-test", "search-card").at(card));
    EXPECT_FALSE(find("info-panel")) << card;
    EXPECT_EQ(s().info_search_query.peek(), "") << card;
  }
  // The order is that of the set: the open chat's two messages, then chan-b. The second one was
  // given no server id, so its local id 2 is the target.
  EXPECT_EQ(opened, (std::vector<std::pair<std::string, std::uint64_t>>{
                        {kChannel, 501}, {kChannel, 2}, {"chan-b", 777}}));
}

// Two members in one group, the second archived and with a role besides the agreed one, so each
// difference between rows shows up on a known index.
TEST_F(InfoPanel, MemberRowsPillsBordersFooterAndGear) {
  group_members::GROUP_MEMBERS.set(
      {{kGroup,
        {member("tavikaccountid21", "blake", "Blake"), member("tavikaccountid22", "casey", "Casey", true)}}});
  group_members::MEMBER_ROLES.set(
      {{group_members::member_scope_key(kGroup, "tavikaccountid21"), {"Agreed"}},
       {group_members::member_scope_key(kGroup, "tavikaccountid22"), {"Agreed", "r-mod"}}});
  // Not a plain colour: pasted into the style it would add a second declaration. The name must
  // show the theme's text colour instead.
  group_members::MEMBER_NAME_COLORS.set(
      {{group_members::member_scope_key(kGroup, "tavikaccountid21"), "red;x:url(j)"}});
  // An entry for the group is enough to show the footer; no page is requested in this test.
  groups_api::GROUP_MEMBER_CURSORS.set({{kGroup, "m2"}});
  std::vector<std::string> opened;
  std::vector<std::string> invited;
  InfoPanelProbeProps p = group_props();
  p.on_member_name_tap = [&opened](std::string account, std::string, std::string group) {
    opened.push_back(account + "@" + group);
  };
  p.on_invite = [&invited](std::string group) { invited.push_back(std::move(group)); };
  mount(p);
  open();
  const auto rows = dom().find_all_by_attribute("data-app-test", "member-row");
  ASSERT_EQ(rows.size(), 2u);
  // The separator is visible between the rows and transparent under the last one.
  EXPECT_EQ(dom().style(rows[0], "border-bottom"), "0.5px solid var(--tc-separator)");
  EXPECT_EQ(dom().style(rows[1], "border-bottom"), "0.5px solid transparent");
  EXPECT_EQ(texts("role-pill"), std::vector<std::string>{"Role"}) << "no pill for Agreed";
  EXPECT_NE(dom().text(rows[1]).find("Archived"), std::string::npos);
  const auto names = dom().find_all_by_attribute("data-app-test", "member-name");
  EXPECT_EQ(dom().style(names[0], "color"), "var(--tc-text-primary)") << "no colour that is not plain CSS";

  auto footer = find("load-more-members");
  ASSERT_TRUE(footer);
  EXPECT_EQ(dom().text(*footer), "Load more members");
  // The flag is set directly, without a click, to check the footer's two looks without starting a
  // request.
  s().members_loading.set(true);
  dom().settle();
  EXPECT_EQ(dom().text(*find("load-more-members")), "Loading members\u2026");
  EXPECT_EQ(dom().style(*find("load-more-members"), "cursor"), "progress");
  s().members_loading.set(false);
  groups_api::GROUP_MEMBER_CURSORS.set({});
  dom().settle();
  EXPECT_FALSE(find("load-more-members")) << "no footer without a further page";

  // The gear of the second row must put that row's account into the picker's target.
  dom().click(dom().find_all_by_attribute("data-app-test", "member-gear").at(1));
  ASSERT_TRUE(panel().role_picker_target.peek());
  EXPECT_EQ(panel().role_picker_target.peek()->member_id, "tavikaccountid22");
  // Clears the target again and lets the view settle, so the picker is gone before the next click.
  panel().role_picker_target.set(std::nullopt);
  dom().settle();
  dom().click(dom().find_all_by_attribute("data-app-test", "member-name").at(0));
  // The name's callback receives the group key as well as the account.
  EXPECT_EQ(opened, std::vector<std::string>{std::string("tavikaccountid21@") + kGroup});
  dom().click(*find("invite-people"));
  EXPECT_EQ(invited, std::vector<std::string>{kGroup});
}

// One plain message belongs to none of the media, link or file lists, and no pins are set, so all
// four tabs show their notices.
TEST_F(InfoPanel, PinsMediaLinksAndFilesWithNothingToShow) {
  mount(group_props());
  open({message(1, "plain words")});
  click_tab("Pinned");
  EXPECT_EQ(dom().text(*find("no-pins")), "No pinned messages yet.");
  click_tab("Media");
  EXPECT_EQ(dom().text(*find("no-media")), "No shared media yet");
  EXPECT_FALSE(find("media-grid"));
  click_tab("Links");
  EXPECT_EQ(dom().text(*find("no-links")), "No shared links");
  click_tab("Files");
  EXPECT_EQ(dom().text(*find("no-files")), "No shared files");

  // A pin whose message is not loaded: its id's age, an empty line.
  const std::int64_t pinned = (std::int64_t{3600} * 1000 * 24 * 400) << 22;
  // The id carries 400 days of milliseconds above its low 22 bits, which is where a snowflake
  // keeps its time. No message with this id is loaded.
  user_content::PINNED_BY_CHANNEL.set({{kChannel, {pinned}}});
  click_tab("Pinned");
  auto row = dom().find_by_key("pinned-" + std::to_string(pinned));
  // The row's text line is empty here, so any text found in it comes from the age worked out from
  // the id.
  ASSERT_TRUE(row);
  EXPECT_FALSE(dom().text(*row).empty());

  // A media tile of a refused address is no image.
  panel().conversation.messages.set(ChatMessageList{
      chat_local::SharedMessages({message(1, "[file:https://m.example/a.png|image/png|a.png|1]"),
                                  message(2, "[file:https://m.example/v.mp4|video/mp4|v.mp4|1]")})});
  // One message with a picture and one with a video: each gives a tile, and both kinds share the
  // same test id.
  click_tab("Media");
  EXPECT_EQ(dom().find_all_by_attribute("data-app-test", "media-tile").size(), 2u);
}

}  // namespace
}  // namespace tavik::chat_view::info_panel
