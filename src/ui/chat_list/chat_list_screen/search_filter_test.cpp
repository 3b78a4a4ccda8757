/*
 * Checks which rows chat_list_entry_filter keeps and which names user_filter_matches accepts, over
 * entries built by hand. The fixture lends its two id sets to each filter by pointer and compares
 * the ids that come back, in order. The reply test needs more: it first stores account details and
 * messages locally, because reply matches depend on stored messages, and then asks each question
 * with and without labels built in advance.
 */
#include "src/ui/chat_list/chat_list_screen/search_filter.h"

#include <gtest/gtest.h>

#include "client_store/testing/fresh_account.h"
#include "client_store/typed_access.h"
#include "src/ui/chat_local/chat_cache.h"
#include "src/ui/local_store/me_cache.h"

namespace tavik::chat_list {
namespace {

ChatListEntry entry(std::string id, std::string title, std::string preview = "", std::uint32_t unread = 0,
                    bool is_group = false, std::vector<std::string> tags = {}) {
  ChatListEntry e;
  e.id = std::move(id);
  e.title = std::move(title);
  e.preview = std::move(preview);
  e.unread = unread;
  e.is_group = is_group;
  e.tags = std::move(tags);
  return e;
}

// The text is "m" plus the id, so a later message quotes message 1 by passing "m1" as `reply_to`.
// An optional left out leaves its field unset, not empty.
wire::ChatMessage message(std::uint32_t id, bool outgoing, std::optional<std::string> reply_to = {},
                          std::optional<std::string> sender = {}) {
  wire::ChatMessage m;
  m.set_id(id);
  m.set_text("m" + std::to_string(id));
  m.set_is_outgoing(outgoing);
  if (reply_to) m.set_reply_to(*reply_to);
  if (sender) m.set_sender_name(*sender);
  return m;
}

class SearchFilter : public ::testing::Test {
 protected:
  // Runs before and after each test, so the account record and messages that the reply test stores
  // do not carry over.
  void SetUp() override { app_client_store::testing::start_fresh_account(); }
  void TearDown() override { app_client_store::testing::start_fresh_account(); }

  std::vector<std::string> kept(const std::vector<ChatListEntry>& entries, EntryFilter f) {
    // The filter holds pointers to the fixture's sets, so a test can change the sets between calls
    // and reuse its filters.
    f.excluded_dm_chats = &excluded_;
    f.set_aside_chats = &set_aside_;
    std::vector<std::string> ids;
    for (const ChatListEntry* e : chat_list_entry_filter(entries, f)) ids.push_back(e->id);
    return ids;
  }

  std::set<std::string> excluded_;
  std::set<std::string> set_aside_;
};

TEST_F(SearchFilter, TextTagAndViewTests) {
  const std::vector<ChatListEntry> rows{
      entry("d1", "Ärger Anna", "see you", 0, false, {"Work"}),
      entry("d2", "Bo", "ÄRGER later", 2),
      entry("g1", "Garden", "", 0, true, {"No Tag"}),
      entry("d3", "Cy", "  ", 0),
  };
  excluded_ = {"d3", "g1"};  // a group is never excluded
  set_aside_ = {"d1", "d2"};
  const struct {
    const char* name;
    EntryFilter filter;
    std::vector<std::string> ids;
  } cases[] = {
      {"main list: set aside only while unread", {}, {"d2", "g1"}},
      {"preview alone matches, full lower case", {.query = "ärger"}, {"d2"}},
      {"a run of spaces", {.query = "  ", .view = {.unread = false}}, {}},
      {"No Tag: untagged, or a tag named so", {.selected_tag = "No Tag", .view = {.archived = true}}, {"d2"}},
      {"exact tag", {.selected_tag = "Work", .view = {.archived = true}}, {"d1"}},
      {"tag case matters", {.selected_tag = "work", .view = {.archived = true}}, {}},
      {"excluded only wins over unread",
       {.view = {.archived = false, .blocked = true, .unread = true}},
       {"d3"}},
      {"set aside only", {.view = {.archived = true}}, {"d1", "d2"}},
      {"unread leaves out the excluded", {.view = {.unread = true}}, {"d2"}},
  };
  // In the main list, d1 is set aside with 0 unread and drops out, while d2 is set aside with 2
  // unread and stays. The query "ärger" also occurs in d1's title, but the view has already ruled
  // d1 out, which leaves d2's preview to prove the match.
  for (const auto& c : cases) EXPECT_EQ(kept(rows, c.filter), c.ids) << c.name;

  // With both sets empty the main view keeps all four rows, so the next two results come from the
  // tag or the query alone.
  set_aside_.clear();
  excluded_.clear();
  EXPECT_EQ(kept(rows, {.selected_tag = "No Tag"}), (std::vector<std::string>{"d2", "g1", "d3"}));
  // Only d3 holds two spaces in a row, in its preview. A trimmed query would be empty and could
  // not single it out.
  EXPECT_EQ(kept(rows, {.query = "  "}), (std::vector<std::string>{"d3"})) << "spaces test the text as typed";
}

TEST_F(SearchFilter, FromAndMentionFilters) {
  const ChatListEntry bo = entry("d1", "Bobby Tables", "hey @ANN look");
  const ChatListEntry blank = entry("d2", "", "");
  const struct {
    UserFilter filter;
    bool bo;
    bool blank;
  } cases[] = {
      {{UserFilterKind::From, "  Bo "}, true, false},    {{UserFilterKind::From, "   "}, true, true},
      {{UserFilterKind::Mention, "@@Ann"}, true, false}, {{UserFilterKind::Mention, "ann"}, true, false},
      {{UserFilterKind::Mention, "@@"}, true, true},     {{UserFilterKind::Mention, "bobby"}, false, false},
      {{UserFilterKind::None, "zzz"}, true, true},
  };
  // Each filter meets a row with text and a blank one. A name with nothing left after its spaces
  // or "@" signs filters nothing, so even the blank row passes. "bobby" fails as a mention because
  // it stands in the title, not the preview.
  for (const auto& c : cases) {
    EXPECT_EQ(user_filter_matches(bo, c.filter), c.bo) << c.filter.username;
    EXPECT_EQ(user_filter_matches(blank, c.filter), c.blank) << c.filter.username;
  }
}

TEST_F(SearchFilter, ReplyFilterLabelsSendersAsTheChatKnowsThem) {
  api::MeResp me;
  me.set_tavikaccountid("tavikaccountid7");
  me.set_display_name("Me Myself");
  // This name labels outgoing messages: "myself" matches the group because message 4 quotes "m3",
  // which is outgoing.
  app_client_store::set_value(local_store::kMeCacheKey, me);
  // A reply holds the text it quotes. A direct chat: an unnamed incoming
  // message is the peer's.
  chat_local::save_chat_messages_local("dm", {message(1, false), message(2, true, "m1")});
  // A group: unnamed incoming messages carry no label; named ones theirs.
  chat_local::save_chat_messages_local(
      "g", {message(1, false), message(2, false, "m1"), message(3, true), message(4, false, "m3"),
            message(5, false, {}, "Zed"), message(6, true, "m5")});
  // In "dm", message 2 quotes the unnamed incoming "m1", so the title "Ann Lee" becomes the label
  // and both "@ann" and "lee" match.
  const ChatListEntry dm = entry("dm", "Ann Lee");
  const ChatListEntry group = entry("g", "Garden", "", 0, true);
  // Nothing is stored for "empty", so its title alone gives no reply match.
  const ChatListEntry none = entry("empty", "Ann");
  const struct {
    const char* name;
    const ChatListEntry& e;
    bool matches;
  } cases[] = {
      {"@ann", dm, true},   {"lee", dm, true},    {"garden", group, false}, {"myself", group, true},
      {"zed", group, true}, {"ann", none, false}, {"@@", none, true},       {"zed", dm, false},
  };
  const ReplyLabels labels = build_reply_labels({dm, group, none});
  for (const auto& c : cases) {
    EXPECT_EQ(user_filter_matches(c.e, {UserFilterKind::ReplyTo, c.name}), c.matches)
        << c.name << " in " << c.e.id;
    EXPECT_EQ(user_filter_matches(c.e, {UserFilterKind::ReplyTo, c.name}, &labels), c.matches)
        << c.name << " in " << c.e.id << ", labels read once";
  }
}

}  // namespace
}  // namespace tavik::chat_list
