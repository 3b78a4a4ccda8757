#include "src/ui/home_feed/home_feed_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "src/ui/chat_list/chat_list_rows/chat_list_rows.h"
#include "src/ui/chat_list/group_channels_cache/group_channels_cache.h"
#include "src/ui/chat_local/proto/seen_map.pb.h"
#include "src/ui/home_feed/feed_mention.h"
#include "src/ui/home_feed/home_feed_hooks.h"
#include "src/ui/home_feed/system_view.h"
#include "src/ui/home_feed/testing/feed_fixture.h"
#include "src/ui/state/app_switches/app_switches.h"
#include "src/ui/state/home_notifications/home_feed.h"
#include "src/ui/state/le_inspect_data/le_inspect_data.h"
#include "src/ui/state/le_mode/le_mode.h"
#include "src/ui/state/self_notes_sync/self_notes.h"
#include "src/ui/state/ui_flags/ui_flags.h"

namespace tavik::home_feed {
namespace {

using namespace testing;

constexpr const char* kDee = "tavikaccountid2";
constexpr const char* kCy = "tavikaccountid3";
const std::string kDeeChat = "app-dm:tavikaccountid1-tavikaccountid2";
const std::string kPatChat = "app-dm:tavikaccountid1-tavikaccountid4";

class HomeFeedLines : public ::testing::Test {
 protected:
  void SetUp() override {
    app_client_store::testing::start_fresh_account();
    install_home_feed_hooks({});
    sign_in(kOwn, "me_user");
    cache_profile(kDee, "Dee", "dee");
    cache_profile(kCy, "Cy", "cy");
  }
  void TearDown() override { app_client_store::testing::start_fresh_account(); }

  static std::vector<std::string> texts() {
    const auto entries = chat_list::build_chat_list_rows();
    std::vector<std::string> out;
    for (const FeedLine& line : build_home_feed(entries, home_feed_kept_entries(entries))) {
      out.push_back(feed_sentence(line));
    }
    return out;
  }
  static bool has(const std::vector<std::string>& lines, const std::string& text) {
    return std::find(lines.begin(), lines.end(), text) != lines.end();
  }
  static std::size_t count_containing(const std::vector<std::string>& lines, const std::string& part) {
    return std::count_if(lines.begin(), lines.end(),
                         [&](const std::string& l) { return l.find(part) != std::string::npos; });
  }
};

TEST_F(HomeFeedLines, ChannelsAreCutAtTheLastOpeningWhileAnOldDirectMessageStillShows) {
  add_group("g1", "Garden", {"ch1"});
  set_last_opened("ch1", (now_s() - 100) * 1000);
  save_chat("ch1", {in(1, "before opening", now_s() - 200, kCy), in(2, "after opening", now_s() - 50, kCy)});
  set_last_opened(kDeeChat, (now_s() - 10) * 1000);
  save_chat(kDeeChat, {in(1, "twenty days old", now_s() - 20 * 86'400, kDee)});

  const auto lines = texts();
  EXPECT_EQ(count_containing(lines, "before opening"), 0u);
  EXPECT_TRUE(has(lines, "cy posted in Garden - after opening")) << ::testing::PrintToString(lines);
  EXPECT_TRUE(has(lines, "Dee direct messaged you \u2014 twenty days old"))
      << ::testing::PrintToString(lines);
}

TEST_F(HomeFeedLines, OwnMessagesShowOnlyInTheOutgoingView) {
  save_chat(kDeeChat, {own(1, "hi from me", now_s() - 30), in(2, "hi back", now_s() - 20, kDee)});
  add_group("g1", "Garden", {});
  save_chat("g1", {own(1, "my post", now_s() - 10)});

  auto incoming = texts();
  EXPECT_EQ(count_containing(incoming, "hi from me"), 0u);
  EXPECT_EQ(count_containing(incoming, "my post"), 0u);
  EXPECT_TRUE(has(incoming, "Dee direct messaged you \u2014 hi back"));

  ui_flags::HOME_OUTGOING_VIEW.set(true);
  EXPECT_EQ(texts(), incoming) << "the Outgoing view needs the Outgoing tab switch too";
  app_switches::OCD_OUTGOING_TAB.set(true);
  EXPECT_EQ(texts(),
            (std::vector<std::string>{"You messaged Dee: hi from me", "You posted in Garden: my post"}));
}

TEST_F(HomeFeedLines, MentionsShowTheirOwnTextAndOtherGroupPostsNeverClaimAMention) {
  add_group("g1", "Garden", {"ch1"});
  save_chat("ch1",
            {in(1, "plain post", now_s() - 40, kCy, 11), in(2, "look @ME_user!", now_s() - 30, kCy, 12),
             in(3, "not @me_username", now_s() - 20, kCy, 13)});
  // Nothing unread (an undated message counts as no one's news): the group posts.
  add_group("g2", "Quiet", {"ch2"});
  save_chat("ch2", {in(1, "seen post", 0, kCy, 21)});

  const auto lines = texts();
  EXPECT_TRUE(has(lines, "look @ME_user!"));
  // Unread, but no mention of the user: a post, not a mention.
  EXPECT_TRUE(has(lines, "cy posted in Garden - plain post"));
  EXPECT_TRUE(has(lines, "cy posted in Garden - not @me_username"));
  EXPECT_EQ(count_containing(lines, "mentioned you"), 0u) << ::testing::PrintToString(lines);
  EXPECT_TRUE(has(lines, "cy posted in Quiet - seen post")) << ::testing::PrintToString(lines);
}

TEST_F(HomeFeedLines, AGroupsPostIsOneLineNamingItsChannel) {
  // Garden's channels: the same words posted in two of them, and a post in an
  // archived channel the user cannot open.
  add_group("g1", "Garden", {"ch-general", "ch-trips", "ch-old"});
  auto cache = chat_list::GROUP_CHANNELS_CACHE.peek();
  for (wire::ChannelRecord& record : *(*cache.mutable_entries())["g1"].mutable_entries()) {
    const std::string& id = record.channel_uuid();
    record.set_name(id == "ch-general" ? "general" : id == "ch-trips" ? "trips" : "old");
    if (id == "ch-old") record.set_archived_at("2026-01-01T00:00:00Z");
  }
  chat_list::GROUP_CHANNELS_CACHE.set(std::move(cache));
  save_chat("ch-general", {in(1, "Anyone up for Saturday?", now_s() - 50, kCy, 31)});
  save_chat("ch-trips", {in(1, "Anyone up for Saturday?", now_s() - 40, kCy, 32)});
  save_chat("ch-old", {in(1, "from the archive", now_s() - 30, kCy, 33)});

  const auto lines = texts();
  EXPECT_EQ(lines, (std::vector<std::string>{"cy posted in Garden #general - Anyone up for Saturday?",
                                             "cy posted in Garden #trips - Anyone up for Saturday?"}));
}

TEST_F(HomeFeedLines, MentionMatchesOnlyAWholeNameAtAMentionStart) {
  struct Case {
    const char* text;
    const char* name;
    bool mentioned;
  } cases[] = {
      {"@me_user hi", "me_user", true}, {"hi (@Me_User)", "@me_user", true}, {"a@me_user", "me_user", false},
      {"@me_user2", "me_user", false},  {"@me_use", "me_user", false},       {"@me_user", "  ", false},
      {"", "me_user", false},           {"x @me_user", "me_user", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(mentions_user(c.text, c.name), c.mentioned) << c.text << " / " << c.name;
}

TEST_F(HomeFeedLines, SenderNamesAndTheTwoDashes) {
  add_group("g1", "Garden", {"ch1"});
  save_chat("ch1", {in(1, "nobody wrote this", 0, std::nullopt, 3),
                    in(2, "an unnamed account", 0, "tavikaccountid9", 2), in(3, "a known one", 0, kCy, 1)});
  add_genesis(kDeeChat, "username", "Dee Dee", "dee");
  save_chat(kDeeChat, {in(1, "yo", now_s() - 5, kDee)});
  add_genesis(kPatChat, "phone", "Secret Name", "pat");
  save_chat(kPatChat, {in(1, "call me", now_s() - 6)});

  const auto lines = texts();
  EXPECT_TRUE(has(lines, "\u2014 posted in Garden - nobody wrote this")) << ::testing::PrintToString(lines);
  EXPECT_TRUE(has(lines, "\u2014 posted in Garden - an unnamed account"));
  EXPECT_TRUE(has(lines, "cy posted in Garden - a known one"));
  EXPECT_TRUE(has(lines, "Dee Dee dee direct messaged you by username \u2014 yo"));
  // A chat begun by phone shows neither the peer's chosen name nor its handle.
  EXPECT_TRUE(has(lines, "pat direct messaged you by phone number \u2014 call me"));
  EXPECT_EQ(count_containing(lines, "Secret Name"), 0u);
}

TEST_F(HomeFeedLines, AHandleThatIsTheShownNameIsNotRepeated) {
  add_genesis(kDeeChat, "username", "Dee", "@DEE");
  save_chat(kDeeChat, {in(1, "once", now_s() - 5, kDee)});
  EXPECT_EQ(texts(), (std::vector<std::string>{"Dee direct messaged you by username \u2014 once"}));
}

TEST_F(HomeFeedLines, InboundRecordsShowOnceAndOnlyWithAServerId) {
  const std::int64_t t = (now_s() - 60) * 1000;
  save_chat(kDeeChat, {in(1, "cached", t / 1000, kDee, snowflake(t))});
  inbound_dm_records::INBOUND_DM_MESSAGES.set({
      inbound(kDeeChat, "cached", snowflake(t)),            // already in the cache
      inbound(kDeeChat, "no server id", 0),                 // msg_id 0
      inbound(kDeeChat, "twice", snowflake(t + 5'000, 1)),  // kept
      inbound(kDeeChat, "twice", snowflake(t + 5'000, 2)),  // same body, same millisecond
      inbound(kDeeChat, "fresh", snowflake(t + 9'000)),     // kept
      inbound(kDeeChat, "fresh", snowflake(t + 9'000)),     // the same id again
      inbound(kDeeChat, "[chat-audit] x", snowflake(t + 10'000)),
  });
  const auto lines = texts();
  EXPECT_EQ(count_containing(lines, "cached"), 1u);
  EXPECT_EQ(count_containing(lines, "no server id"), 0u);
  EXPECT_EQ(count_containing(lines, "twice"), 1u);
  EXPECT_EQ(count_containing(lines, "fresh"), 1u);
  EXPECT_EQ(count_containing(lines, "chat-audit"), 0u);
  // Oldest first: the cached message, then the two records by their ids' time.
  EXPECT_EQ(lines, (std::vector<std::string>{"Dee direct messaged you \u2014 cached",
                                             "Dee direct messaged you \u2014 twice",
                                             "Dee direct messaged you \u2014 fresh"}));
}

TEST_F(HomeFeedLines, ABodyIsTheMessagesOwnTextUnderAHeaderOfItsOwn) {
  // A line's body is drawn as its chat draws the message, so markers stay
  // whole and no colon in them splits a name off; among enough items to move
  // them.
  const std::int64_t t = (now_s() - 600) * 1000;
  const std::string sticker = "__APP_STICKER__|happy_cat|#F59E0B";
  const std::string call = "[app-call:c-1:voice_1on1:ended:8] Call \u00b7 00:08";
  const std::string gif = "[app-gif]\nDancing cat\nhttps://media.test/cat.gif\ncat\nFriday";
  std::vector<Msg> cached;
  for (std::uint32_t i = 1; i <= 40; ++i) {
    cached.push_back(in(i, i % 2 ? sticker : "words", t / 1000 + i, kDee, snowflake(t + i * 1000)));
  }
  save_chat(kDeeChat, cached);
  inbound_dm_records::INBOUND_DM_MESSAGES.set({
      inbound(kDeeChat, call, snowflake(t + 100'000)),
      inbound(kDeeChat, gif, snowflake(t + 101'000)),
      inbound(kDeeChat, "https://garden.example/notes", snowflake(t + 102'000)),
  });
  add_group("g1", "Garden", {"ch1"});
  save_chat("ch1", {in(1, "from the channel", now_s() - 5, kCy, 4242)});

  const auto entries = chat_list::build_chat_list_rows();
  const FeedLines feed = build_home_feed(entries, home_feed_kept_entries(entries));
  std::size_t stickers = 0;
  for (const FeedLine& line : feed) {
    if (line.body == sticker) {
      ++stickers;
      EXPECT_EQ(line.header, "Dee direct messaged you");
      EXPECT_GT(line.server_id, 0);
      EXPECT_EQ(line.server_id, line.message_number) << "a direct chat's line names its own message";
    }
  }
  EXPECT_EQ(stickers, 20u);
  ASSERT_GE(feed.size(), 4u);
  const FeedLine& channel = feed[feed.size() - 1];
  EXPECT_EQ(channel.body, "from the channel");
  EXPECT_EQ(channel.header, "cy posted in Garden");
  EXPECT_EQ(channel.separator, " - ");
  EXPECT_EQ(channel.server_id, 4242) << "a group's line carries its channel message's server id";
  EXPECT_EQ(feed[feed.size() - 4].body, call);
  EXPECT_EQ(feed[feed.size() - 3].body, gif);
  EXPECT_EQ(feed[feed.size() - 2].body, "https://garden.example/notes");
  EXPECT_EQ(feed[feed.size() - 2].server_id, snowflake(t + 102'000));
}

TEST_F(HomeFeedLines, AReceivedPhotoOrVideoShowsAsItself) {
  const std::string photo =
      "[file:https://media.test/v1/media/blob/generations/ab/1|image/jpeg|IMG_1.jpg|2048]";
  const std::string video =
      "[file:https://media.test/v1/media/blob/generations/cd/2|video/mp4|clip.mp4|4096]";
  const std::int64_t t = (now_s() - 600) * 1000;
  add_group("g1", "Garden", {"ch1"});
  save_chat("ch1", {in(1, video, now_s() - 50, kCy, 11)});
  save_chat(kDeeChat, {in(1, photo, now_s() - 60, kDee, snowflake(t))});
  inbound_dm_records::INBOUND_DM_MESSAGES.set({inbound(kDeeChat, video, snowflake(t + 1000))});
  const auto lines = texts();
  EXPECT_TRUE(has(lines, photo)) << ::testing::PrintToString(lines);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), video), 2) << ::testing::PrintToString(lines);
}

TEST_F(HomeFeedLines, SelfNotesFollowTheSwitchAndTakeTheirPlaceInTime) {
  save_chat(kDeeChat, {in(1, "middle", now_s() - 50, kDee)});
  store::SelfNoteRecordsList notes;
  auto* early = notes.add_entries();
  early->set_id(1);
  early->set_text("early note");
  early->set_created_at(now_s() - 100);
  auto* late = notes.add_entries();
  late->set_id(2);
  late->set_text("late note");
  late->set_created_at(now_s() - 10);
  self_notes::SELF_NOTES.set(notes);

  app_switches::SHOW_SELF_NOTES.set(false);
  EXPECT_EQ(texts(), (std::vector<std::string>{"Dee direct messaged you \u2014 middle"}));
  app_switches::SHOW_SELF_NOTES.set(true);
  EXPECT_EQ(texts(),
            (std::vector<std::string>{"early note", "Dee direct messaged you \u2014 middle", "late note"}));

  const auto entries = chat_list::build_chat_list_rows();
  const auto lines = build_home_feed(entries, home_feed_kept_entries(entries));
  EXPECT_TRUE(lines.front().is_outgoing);
  EXPECT_EQ(lines.front().id, 60'001u);
  EXPECT_TRUE(lines.front().entry_id.empty());
}

TEST_F(HomeFeedLines, LinesWithoutASendTimeAreOrderedByTheirTimeLabel) {
  struct Case {
    const char* label;
    std::int64_t ago;  // seconds before now; -1: no time
  } cases[] = {
      {"1 second ago", 1},   {"59 seconds ago", 59},  {"1 min ago", 60}, {"5 mins ago", 300},
      {"1 hour ago", 3'600}, {"2 days ago", 172'800}, {"", -1},          {"whenever", -1},
  };
  for (const Case& c : cases) {
    wire::ChatMessage m;
    m.set_time(c.label);
    const std::int64_t t = feed_line_time(m);
    if (c.ago < 0) {
      EXPECT_EQ(t, 0) << c.label;
    } else {
      EXPECT_NEAR(static_cast<double>(t), static_cast<double>(now_s() - c.ago), 2.0) << c.label;
    }
  }
  wire::ChatMessage dated;
  dated.set_time("Mar 7, 2025");
  EXPECT_EQ(feed_line_time(dated), 1'741'305'600);
  dated.set_sent_at_ts(42);
  EXPECT_EQ(feed_line_time(dated), 42) << "a send time wins over the label";

  // Two groups whose posts have no send time take their entries' labels.
  add_group("g1", "Older", {"a"});
  save_chat("a", {in(1, "old undated", 0, kCy), own(2, "own", now_s() - 7'200)});
  add_group("g2", "Newer", {"b"});
  save_chat("b", {in(1, "new undated", 0, kCy), own(2, "own", now_s() - 120)});
  save_chat(kDeeChat, {in(1, "dated", now_s() - 600, kDee)});
  EXPECT_EQ(texts(), (std::vector<std::string>{"cy posted in Older - old undated",
                                               "Dee direct messaged you \u2014 dated",
                                               "cy posted in Newer - new undated"}));
}

TEST_F(HomeFeedLines, HomeEventsJoinTheFeedAsSystemLines) {
  store::HomeEventRecord event;
  event.set_id(7);
  event.set_text("Welcome to Tavik");
  event.set_created_at(now_s() - 5);
  home_notifications::HOME_FEED_EVENTS.set({event});
  save_chat(kDeeChat, {in(1, "hello", now_s() - 50, kDee)});
  EXPECT_EQ(texts(), (std::vector<std::string>{"Dee direct messaged you \u2014 hello", "Welcome to Tavik"}));
}

TEST_F(HomeFeedLines, TheFilterDecidesWhichEntriesSpeak) {
  save_chat(kDeeChat, {in(1, "hello", now_s() - 50, kDee)});
  install_home_feed_hooks({.kept_entries = [](const auto&) { return KeptEntries{}; }});
  EXPECT_TRUE(texts().empty());
  install_home_feed_hooks({});
  EXPECT_EQ(texts().size(), 1u);
}

TEST_F(HomeFeedLines, SystemViewWordsEachSideAndWaitsWhileLoading) {
  const std::vector<ui_flags::FriendEvent> events = {
      {"1", (now_s() - 60) * 1000, "request_sent", kOwn, kDee, ""},
      {"2", (now_s() - 50) * 1000, "request_sent", kDee, kOwn, ""},
      {"3", (now_s() - 40) * 1000, "blocked", kOwn, kCy, ""},
      {"4", (now_s() - 30) * 1000, "request_accepted", kCy, kOwn, ""},
      {"5", (now_s() - 20) * 1000, "system_note", "", "", "Your account was verified."},
      {"6", (now_s() - 10) * 1000, "mystery", kCy, kOwn, ""},
  };
  std::vector<std::string> got;
  for (const auto& m : build_system_view(events, kOwn, false)) got.push_back(m.text());
  EXPECT_EQ(got, (std::vector<std::string>{
                     "You sent a friend request to dee.", "dee sent you a friend request.", "You blocked cy.",
                     "cy accepted your friend request.", "Your account was verified."}));
  const auto loading = build_system_view({}, kOwn, true);
  ASSERT_EQ(loading.size(), 1u);
  EXPECT_EQ(loading[0].text(), "Loading\u2026");
  EXPECT_TRUE(build_system_view({}, kOwn, false).empty());

  // From the flags, worded for the signed-in account.
  ui_flags::FRIEND_EVENTS_LOADING.set(true);
  EXPECT_EQ(self_notes_system_view().at(0).text(), "Loading\u2026");
  ui_flags::FRIEND_EVENTS.set({events[0]});
  EXPECT_EQ(self_notes_system_view().at(0).text(), "You sent a friend request to dee.");
}

TEST_F(HomeFeedLines, LawEnforcementFeedComesFromTheInspectedData) {
  store::HomeEventRecord event;
  event.set_id(1);
  event.set_text("An event");
  event.set_created_at(now_s() - 30);
  InspectedFeed data;
  data.home_events = {event};
  data.messages = {
      {"zed", "later", now_s() - 10}, {"amy", "   ", now_s() - 20}, {"amy", "earlier", now_s() - 40}};
  std::vector<std::string> got;
  for (const auto& line : build_le_feed(data)) got.push_back(feed_sentence(line));
  EXPECT_EQ(got, (std::vector<std::string>{"amy: earlier", "An event", "zed: later"}));

  // In the mode, the local stores are not shown.
  save_chat(kDeeChat, {in(1, "private", now_s() - 50, kDee)});
  le_mode::LE_SESSION_ACTIVE.set(true);
  wire::SavedMessage saved;
  saved.set_channel_id("ch");
  saved.set_body("saved text");
  saved.set_source_name("bob");
  saved.set_message_id(5);
  saved.set_saved_at_ms((now_s() - 5) * 1000);
  le_inspect_data::write_le_inspect(le_inspect_data::le_inspect_generation(),
                                    le_inspect_data::LE_INSPECT_SAVED, {saved});
  wire::HomeEventRecord inspected_event;
  inspected_event.set_id(2);
  inspected_event.set_text("They joined a group");
  inspected_event.set_created_at(now_s() - 8);
  le_inspect_data::write_le_inspect(le_inspect_data::le_inspect_generation(),
                                    le_inspect_data::LE_INSPECT_HOME_EVENTS, {inspected_event});
  EXPECT_EQ(texts(), (std::vector<std::string>{"They joined a group", "bob: saved text"}));
  le_mode::LE_SESSION_ACTIVE.set(false);
  le_inspect_data::clear_le_inspect_data();
}

}  // namespace
}  // namespace tavik::home_feed
