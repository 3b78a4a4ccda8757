/*
 * Checks the texts derived from a global hit, the states of both result lists and what their
 * clicks do. The lists are rendered into a TestDom, with callbacks that record into local
 * variables for the tests to compare.
 */
#include "src/ui/chat_list/message_search_view/search_hits.h"

#include <gtest/gtest.h>

#include "client_store/testing/fresh_account.h"
#include "src/ui/groups_api/searched_communities.h"
#include "src/ui/state/device_time/time_texts.h"
#include "veltra/testing/test_dom.h"

namespace tavik::chat_list {
namespace {

using veltra::testing::TestDom;

// A hit with group, channel, author and body filled in; the tests blank or replace single fields.
// The last 999 milliseconds of the stamp are there to be cut off by hit_time.
api::GlobalMessageSearchHit hit(std::string channel_id = "c1", std::int64_t message_id = 1) {
  api::GlobalMessageSearchHit h;
  h.group_id = "g1";
  h.group_name = "Team";
  h.searchability_revision = 4;
  h.channel_id = std::move(channel_id);
  h.channel_name = "general";
  h.message_id = message_id;
  h.author_tavikaccountid = "tavikaccountid9";
  h.author_username = "nine";
  h.author_display_name = "Nine";
  h.body = "hello there";
  h.kind = "text";
  h.ts_ms = 1'700'000'000'999;
  return h;
}

// A fresh account on both sides of a test, because tapping a hit changes the global
// SEARCHED_COMMUNITIES, which would otherwise carry over into the next test.
class SearchHits : public ::testing::Test {
 protected:
  void SetUp() override { app_client_store::testing::start_fresh_account(); }
  void TearDown() override { app_client_store::testing::start_fresh_account(); }
};

TEST_F(SearchHits, DerivedTextsOfAGlobalHit) {
  // Applies one change to the default hit, so an expectation names just the fields it depends on.
  auto with = [](auto change) {
    api::GlobalMessageSearchHit h = hit();
    change(h);
    return h;
  };
  using H = api::GlobalMessageSearchHit;
  EXPECT_EQ(hit_author_label(hit()), "Nine");
  EXPECT_EQ(hit_author_label(with([](H& h) {
              h.author_display_name = "  ";
              h.author_username = " @@ann";
            })),
            "@ann");
  EXPECT_EQ(hit_author_label(with([](H& h) {
              h.author_display_name = "";
              h.author_username = "";
            })),
            "tavikaccountid9");
  EXPECT_EQ(hit_title_line(hit()), "Team  #general");
  EXPECT_EQ(hit_title_line(with([](H& h) { h.channel_name = "welcome-lobby"; })), "Team  #Welcome Lobby");
  EXPECT_EQ(hit_title_line(with([](H& h) { h.group_name = "   "; })), "general");
  EXPECT_EQ(hit_title_line(with([](H& h) { h.channel_name = ""; })), "Team");
  EXPECT_EQ(hit_preview(with([](H& h) {
              h.body = "  ";
              h.kind = " image ";
            })),
            "image");
  EXPECT_EQ(hit_time(with([](H& h) { h.ts_ms = 0; })), "");
  // The expected text comes from the same formatter, because a "time ago" text depends on the
  // moment the test runs.
  EXPECT_EQ(hit_time(hit()), device_time::format_time_ago(1'700'000'000));

  EXPECT_EQ(hit_target(hit()), (SearchHitTarget{"c1", "general", std::pair{"g1", "Team"}, 1}));
  // Blank group id and blank channel name together: the target loses its group but still takes the
  // group's name as title.
  EXPECT_EQ(hit_target(with([](H& h) {
              h.group_id = "  ";
              h.channel_name = " ";
            })),
            (SearchHitTarget{"c1", "Team", std::nullopt, 1}));
  // An absent id must act like the blank one above.
  EXPECT_EQ(hit_target(with([](H& h) { h.group_id.reset(); })).group, std::nullopt);
}

// Records what the callbacks were given. The callbacks hold a reference to it, so it has to be
// declared before the TestDom that uses them and outlive it.
struct Shown {
  std::vector<SearchHitTarget> opened;
  int more = 0;
};

// Works on a copy of the props and replaces both callbacks, so the cases need to state only what
// is shown.
TestDom global(const GlobalMessageSearchResultsProps& base, Shown& shown) {
  GlobalMessageSearchResultsProps p = base;
  p.on_open = [&shown](SearchHitTarget t) { shown.opened.push_back(t); };
  p.on_more = [&shown] { ++shown.more; };
  return TestDom(GlobalMessageSearchResults, p);
}

// The first case sets a hit, an error and loading at once, to prove that a query too short hides
// them all. The accented case proves that characters are counted rather than bytes.
TEST_F(SearchHits, WhatTheGlobalResultsShowInEachState) {
  const struct {
    const char* name;
    GlobalMessageSearchResultsProps props;
    std::vector<std::string> texts;  // in order
    std::vector<std::string> absent;
  } cases[] = {
      {"two characters with blanks",
       {.query = "  ab  ", .hits = {hit()}, .error = "boom!", .loading = true},
       {"Type at least 3 characters to search messages."},
       {"Messages", "boom!", "hello there", "Loading\u2026"}},
      {"three accented characters",
       {.query = "äöü"},
       {"Messages", "No messages found.", "Check for new messages"},
       {}},
      {"error above hits",
       {.query = "abc",
        .hits = {hit()},
        .error = "Could not load more messages. Try again.",
        .next_cursor = "2.x"},
       {"Messages", "Could not load more messages. Try again.", "hello there", "Load more messages"},
       {}},
      {"loading with hits",
       {.query = "abc", .hits = {hit()}, .loading = true},
       {"hello there", "Loading\u2026"},
       {"Searching\u2026", "No messages found."}},
      {"loading without hits", {.query = "abc", .loading = true}, {"Searching\u2026", "Loading\u2026"}, {}},
  };
  for (const auto& c : cases) {
    Shown shown;
    TestDom dom = global(c.props, shown);
    const std::string html = dom.html();
    // The search for a text starts where the previous one was found, so the texts must appear in
    // the listed order; this is what proves that the error stands above the hits.
    std::size_t at = 0;
    for (const std::string& t : c.texts) {
      const std::size_t found = html.find(t, at);
      EXPECT_NE(found, std::string::npos) << c.name << ": " << t;
      // After a miss the position stays, so the remaining texts are still looked for from the last
      // match and reported on their own.
      if (found != std::string::npos) at = found;
    }
    for (const std::string& t : c.absent) EXPECT_EQ(html.find(t), std::string::npos) << c.name << ": " << t;
  }
}

TEST_F(SearchHits, TheButtonAndATapOnAHit) {
  Shown shown;
  // Differs from the default hit in three ways: its body looks like markup, it has no group, and
  // its avatar address is a script.
  api::GlobalMessageSearchHit markup = hit("c2", 2);
  markup.body = "<img src=x onerror=alert(1)>";
  markup.group_id = std::nullopt;
  markup.author_avatar_url = "javascript:alert(1)";
  TestDom dom = global({.query = "abc", .hits = {hit(), markup}}, shown);
  EXPECT_TRUE(dom.find_by_text("<img src=x onerror=alert(1)>")) << "a body is text, never markup";
  // The script address must not appear anywhere in the output, not even as an attribute of the
  // avatar.
  EXPECT_EQ(dom.html().find("javascript:"), std::string::npos);
  dom.click(*dom.find_by_id("message-search-more"));
  EXPECT_EQ(shown.more, 1);
  dom.click(*dom.find_by_text("hello there"));
  dom.click(*dom.find_by_text("<img src=x onerror=alert(1)>"));
  // Both hits were tapped, yet the list of communities below holds one entry: "g1" with the
  // revision 4 set by hit().
  ASSERT_EQ(shown.opened.size(), 2u);
  EXPECT_EQ(shown.opened[1], (SearchHitTarget{"c2", "general", std::nullopt, 2}));
  EXPECT_EQ(groups_api::SEARCHED_COMMUNITIES.peek(),
            (std::vector<groups_api::SearchedCommunity>{{"g1", "Team", 4}}))
      << "only a hit with a group is remembered";

  // A recorder of its own, so the click counted above cannot hide one that gets through here.
  Shown loading;
  TestDom busy = global({.query = "abc", .hits = {hit()}, .loading = true}, loading);
  const auto button = *busy.find_by_id("message-search-more");
  EXPECT_EQ(busy.attribute(button, "disabled"), "true");
  EXPECT_EQ(busy.style(button, "opacity"), "0.65");
  EXPECT_EQ(busy.style(button, "cursor"), "default");
  // The test DOM delivers the click although the button is disabled, so the count of 0 rests on
  // the handler's own check as well.
  busy.click(button);
  EXPECT_EQ(loading.more, 0);
}

TEST_F(SearchHits, OwnResultsListTheirHitsOrSayNone) {
  std::vector<SearchHitTarget> opened;
  auto open = [&opened](SearchHitTarget t) { opened.push_back(t); };
  {
    // The default props carry no hits, which gives the empty text.
    TestDom dom(OwnMessageSearchResults, {.on_open = open});
    EXPECT_TRUE(dom.find_by_text("No messages found."));
  }
  // `time` is 0, so the row shows no time.
  OwnSearchHit in_group{.chat_id = "ch1",
                        .channel_name = "general",
                        .chat_title = "Garden",
                        .avatar_name = "Garden",
                        .preview = "see the roses",
                        .group = std::pair{"g1", "Garden"},
                        .message_id = 5,
                        .time = 0,
                        .is_group = true};
  TestDom dom(OwnMessageSearchResults, {.hits = {in_group}, .on_open = open});
  EXPECT_TRUE(dom.find_by_text("Garden  #general"));
  EXPECT_TRUE(dom.find_by_key("own-message-search-ch1-5"));
  dom.click(*dom.find_by_text("see the roses"));
  // The target carries the channel's name "general" as title, not the joined text shown in the
  // row.
  EXPECT_EQ(opened, (std::vector<SearchHitTarget>{{"ch1", "general", std::pair{"g1", "Garden"}, 5}}));
}

}  // namespace
}  // namespace tavik::chat_list
