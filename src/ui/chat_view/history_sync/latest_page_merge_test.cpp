/*
 * Checks the merge on small scenarios written in seconds instead of real ids and timestamps. Rec
 * and Row describe list records and server rows; record, message_row and history_page build the
 * wire types from them, and sid turns a second into a server id, so a record and a row naming the
 * same second are the same message. A case table runs merge_latest_page and compares the resulting
 * messages as lines of text, in order. Separate tests cover the delivered and read marks, repeated
 * rows and append_history_rows.
 */
#include "src/ui/chat_view/history_sync/latest_page_merge.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "src/ui/chat_local/message_snowflake.h"

namespace tavik::history_sync {
namespace {

// Times in the cases are seconds after kT0; ids are snowflakes of such times.
constexpr std::int64_t kT0 = 1'750'000'000;
// The merge happens at second 1000, so with the 60 s grace an unsent record of second 970 stays
// and one of 880 goes.
constexpr std::int64_t kNow = kT0 + 1000;
constexpr const char* kOwn = "tavikaccountid1";
constexpr const char* kPeer = "tavikaccountid2";
// Spelled out instead of taken from kDeletedMessageText, so a change of that wording shows up as
// failing cases.
constexpr const char* kDeleted = "This message has been deleted";
// The same call id in both texts, but only the second carries an outcome: the first is the open
// line that the second may close.
constexpr const char* kPendingCall = "[app-call:c1:voice_1on1] Call";
constexpr const char* kEndedCall = "[app-call:c1:voice_1on1:ended:5] Call · 00:05";

// The milliseconds since the snowflake epoch sit above the low 22 bits, which stay zero. The same
// second thus gives the same id and a later second a larger one, which the range rules of the
// merge rely on.
std::int64_t sid(std::int64_t at) { return ((kT0 + at) * 1000 - chat_local::kSnowflakeEpochUnixMs) << 22; }

// `at` and `server_at` are separate so that two records can share a server id and still differ in
// sending time. Without `server_at` the record is unsent.
struct Rec {
  std::uint32_t id;
  std::int64_t at;  // sent, seconds after kT0
  std::optional<std::int64_t> server_at;
  std::string text = "m";
  std::string nonce = {};
  bool censored = false;
};

wire::ChatMessage record(const Rec& r) {
  wire::ChatMessage m;
  m.set_id(r.id);
  m.set_sent_at_ts(kT0 + r.at);
  m.set_text(r.text);
  if (r.server_at) m.set_server_message_id(sid(*r.server_at));
  if (!r.nonce.empty()) m.set_client_nonce(r.nonce);
  m.set_censored(r.censored);
  // The reaction and the reply are there so that a case shows whether the merge cleared them:
  // "re:earlier R1" disappears from the summary of a message that gets deleted.
  auto* reaction = m.add_reactions();
  reaction->set_emoji("👍");
  reaction->add_tavikaccountid(kPeer);
  m.set_reply_to("earlier");
  return m;
}

// The defaults make a plain row written by the other account. `reply_at` names the message replied
// to by its second.
struct Row {
  std::int64_t at;
  std::string body = "r";
  std::string author = kPeer;
  std::string nonce = {};
  std::optional<std::int64_t> reply_at = {};
  bool deleted = false, edited = false, censored = false;
};

wire::MessageRow message_row(const Row& r) {
  wire::MessageRow row;
  row.set_message_id(sid(r.at));
  row.set_author_id(r.author);
  row.set_body(r.body);
  if (!r.nonce.empty()) row.set_client_nonce(r.nonce);
  if (r.reply_at) row.set_reply_to(sid(*r.reply_at));
  // The merge asks only whether this timestamp is present, so its value does not matter; the same
  // goes for the edit time.
  if (r.deleted) row.set_deleted_at("2025-06-15T00:00:00Z");
  if (r.edited) row.set_edited_at("2025-06-15T00:00:00Z");
  row.set_censored(r.censored);
  return row;
}

// A page without `cursor` is complete and can remove confirmed records up to its newest id; with
// one, it can remove them only inside its range.
struct Page {
  std::vector<Row> rows;
  bool cursor = false;
  std::optional<std::vector<std::int64_t>> id_ats = {};  // the id list, else the rows' ids
};

api::HistoryPage history_page(const Page& p) {
  api::HistoryPage page;
  for (const Row& r : p.rows) page.rows.push_back(message_row(r));
  if (p.id_ats) {
    for (std::int64_t at : *p.id_ats) page.message_ids.push_back(sid(at));
  } else {
    for (const auto& row : page.rows) page.message_ids.push_back(row.message_id());
  }
  // merge_latest_page looks only at whether a cursor is set; sid(0) is used when there is no id to
  // take it from.
  if (p.cursor) page.next_cursor = page.message_ids.empty() ? sid(0) : page.message_ids.back();
  return page;
}

// "L<local id>[#<server time>]:<text>", then " re:<reply>", " C" when
// censored and " R<n>" for n reactions.
std::string summary(const wire::ChatMessage& m) {
  // For example, "L2#100:b re:earlier R1" is local id 2 with the server id of second 100 and text
  // b, its reply and one reaction kept. An unsent record has no # part.
  std::string out = "L" + std::to_string(m.id());
  if (m.has_server_message_id()) {
    out += "#" + std::to_string(chat_local::snowflake_unix_seconds(m.server_message_id()) - kT0);
  }
  out += ":" + m.text();
  if (m.has_reply_to()) out += " re:" + m.reply_to();
  if (m.censored()) out += " C";
  if (m.reactions_size() > 0) out += " R" + std::to_string(m.reactions_size());
  return out;
}

// `expected` lists the summaries in final order. None and an empty list differ: none wants no
// merge at all, an empty list wants a merge that leaves no messages. `queued` holds the nonces
// still in the outbox.
struct Case {
  const char* name;
  std::vector<Rec> list;
  Page page;
  std::optional<std::vector<std::string>> expected;  // none: nothing to write
  std::set<std::string> queued = {};
};

// The request time is second 990, so an empty complete page removes confirmed records from before
// 930: 925 goes, 950 stays. New rows take local ids in page order, after the highest in the list.
// In the reply case 300 becomes L2, 200 L3 and 250 L4, although the result is sorted by time, and
// the reply to second 5, which neither list nor page holds, leaves no reply text.
std::vector<Case> cases() {
  return {
      {"a row with the nonce of an unsent record confirms it",
       {{1, 990, {}, "hi", "n1"}},
       {{{990, "hi", kOwn, "n1"}}},
       {{"L1#990:hi re:earlier R1"}}},
      {"a confirmed placeholder takes the sent body",
       {{1, 990, {}, "[pending-media:n1|audio/webm|Voice message|3 KB]", "n1"}},
       {{{990, "[voice:https://m/a]", kOwn, "n1"}}},
       {{"L1#990:[voice:https://m/a] re:earlier R1"}}},
      {"a confirmed text keeps its own body",
       {{1, 990, {}, "hi", "n1"}},
       {{{990, "hi (as the server keeps it)", kOwn, "n1"}}},
       {{"L1#990:hi re:earlier R1"}}},
      {"an unsent record 30 s old stays",
       {{1, 970, {}, "mine"}},
       {{{500, "a"}}, true},
       {{"L2#500:a", "L1:mine re:earlier R1"}}},
      {"an unsent record 2 min old goes", {{1, 880, {}, "mine", "n2"}}, {{}}, {{}}},
      {"an unsent record 2 min old stays while queued",
       {{1, 880, {}, "mine", "n2"}},
       {{}},
       std::nullopt,
       {"n2"}},
      {"a complete page drops confirmed records it lacks up to its newest id",
       {{1, 100, 100}, {2, 200, 200}, {3, 300, 300}},
       {{{200}, {150, "new"}}},
       {{"L4#150:new", "L2#200:m re:earlier R1", "L3#300:m re:earlier R1"}}},
      {"an empty complete page drops only what was sent a minute before the request",
       {{1, 100, 100}, {2, 925, 925}, {3, 950, 950}, {4, 995, 995}},
       {{}},
       {{"L3#950:m re:earlier R1", "L4#995:m re:earlier R1"}}},
      {"a page with a cursor drops only inside its range",
       {{1, 100, 100}, {2, 250, 250}, {3, 300, 300}, {4, 400, 400}},
       {{{300}, {200, "new"}}, true},
       {{"L1#100:m re:earlier R1", "L5#200:new", "L3#300:m re:earlier R1", "L4#400:m re:earlier R1"}}},
      {"of two records of one server id the later sent stays",
       {{1, 100, 100, "a"}, {2, 101, 100, "b"}},
       {{}, true},
       {{"L2#100:b re:earlier R1"}}},
      {"of two records of one server id sent together the first stays",
       {{1, 100, 100, "a"}, {2, 100, 100, "b"}},
       {{}, true},
       {{"L1#100:a re:earlier R1"}}},
      {"a deleted row clears text, reactions and reply; its edit is ignored",
       {{1, 100, 100, "hello"}},
       {{{100, "edit", kPeer, "", {}, true, true}}, true},
       {{std::string("L1#100:") + kDeleted}}},
      {"a later edit of a deleted message changes nothing",
       {{1, 100, 100, kDeleted}},
       {{{100, "edit", kPeer, "", {}, false, true}}, true},
       {{std::string("L1#100:") + kDeleted + " re:earlier R1"}}},
      {"a censored row replaces the text once",
       {{1, 100, 100, "bad"}, {2, 200, 200, "old", "", true}},
       {{{100, "[censored]", kPeer, "", {}, false, false, true},
         {200, "[censored again]", kPeer, "", {}, false, false, true}},
        true},
       {{"L1#100:[censored] C", "L2#200:old re:earlier C R1"}}},
      {"a row both deleted and censored leaves the message deleted",
       {{1, 100, 100, "bad"}},
       {{{100, "[censored]", kPeer, "", {}, true, false, true}}, true},
       {{std::string("L1#100:") + kDeleted}}},
      {"a call outcome closes only an open call line",
       {{1, 100, 100, kPendingCall},
        {2, 200, 200, "[app-call:c2:voice_1on1:missed] Missed"},
        {3, 300, 300, "text"}},
       {{{100, kEndedCall}, {200, kEndedCall}, {300, kEndedCall}}, true},
       {{std::string("L1#100:") + kEndedCall + " re:earlier R1",
         "L2#200:[app-call:c2:voice_1on1:missed] Missed re:earlier R1", "L3#300:text re:earlier R1"}}},
      {"an edited row replaces the text unless censored",
       {{1, 100, 100, "old"}, {2, 200, 200, "hidden", "", true}},
       {{{100, "new", kPeer, "", {}, false, true}, {200, "new", kPeer, "", {}, false, true}}, true},
       {{"L1#100:new re:earlier R1", "L2#200:hidden re:earlier C R1"}}},
      {"audit lines stay, except an old found-by line",
       {{1, 10, {}, "[chat-audit] pinned a message"},
        {2, 20, {}, "[chat-audit] Ann found you by phone"},
        {3, 990, {}, "[chat-audit] Bo found you by name"}},
       {{}, true},
       {{"L1:[chat-audit] pinned a message re:earlier R1",
         "L3:[chat-audit] Bo found you by name re:earlier R1"}}},
      {"a page with nothing new and no change writes nothing", {{1, 100, 100}}, {{{100}}}, std::nullopt},
      {"reply texts come from the list and the page",
       {{1, 100, 100, "orig"}},
       {{{300, "re2", kPeer, "", 200}, {200, "re1", kPeer, "", 100}, {250, "re?", kPeer, "", 5}}, true},
       {{"L1#100:orig re:earlier R1", "L3#200:re1 re:orig", "L4#250:re?", "L2#300:re2 re:re1"}}},
  };
}

TEST(LatestPageMerge, CaseTable) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    std::vector<wire::ChatMessage> list;
    std::uint32_t next = 1;
    for (const Rec& r : c.list) {
      list.push_back(record(r));
      // Ends one past the highest local id of the case, so new rows cannot collide with its
      // records.
      next = std::max(next, r.id + 1);
    }
    LatestPageContext context;
    context.now_secs = kNow;
    context.requested_at_ms = (kT0 + 990) * 1000;
    // Captures the case by reference, so the context must not outlive this pass of the loop.
    context.outbox_has = [&](std::string_view nonce) { return c.queued.contains(std::string(nonce)); };
    context.own_account_id = kOwn;
    const auto merged = merge_latest_page(list, history_page(c.page), next, context);
    if (!c.expected) {
      EXPECT_FALSE(merged);
      continue;
    }
    ASSERT_TRUE(merged);
    std::vector<std::string> got;
    for (const auto& m : merged->messages) got.push_back(summary(m));
    // Compares order as well as content, so the final sorting is covered too.
    EXPECT_EQ(got, *c.expected);
  }
}

// outbox_has stays unset, so no unsent record counts as queued, and the request time equals the
// merge time.
LatestPageContext context_at_now(std::optional<std::string> own) {
  LatestPageContext context;
  context.now_secs = kNow;
  context.requested_at_ms = kNow * 1000;
  context.own_account_id = std::move(own);
  return context;
}

TEST(LatestPageMerge, MarksAndReadReport) {
  const Page mixed{
      {{300, "mine", kOwn}, {200, "theirs"}, {100, "known"}}, true, std::vector<std::int64_t>{300, 200, 100}};
  const std::vector<wire::ChatMessage> list{record({1, 100, 100})};

  const auto merged = merge_latest_page(list, history_page(mixed), 7, context_at_now(kOwn));
  ASSERT_TRUE(merged);
  // Only 300 and 200 are new and take local ids 7 and 8; 100 is in the list already.
  EXPECT_EQ(merged->next_local_id, 9u);
  EXPECT_EQ(merged->delivered_up_to, sid(300));
  EXPECT_EQ(merged->read_up_to, sid(200));  // the newest row by someone else
  // The sorted list is 100, 200, 300, so index 2 is the row written by the own account.
  EXPECT_TRUE(merged->messages[2].is_outgoing());

  const Page own_only{{{300, "a", kOwn}, {200, "b", kOwn}}};
  const auto all_own = merge_latest_page({}, history_page(own_only), 1, context_at_now(kOwn));
  ASSERT_TRUE(all_own);
  // Both rows are the user's own, so there is no read mark, while the delivered mark does not look
  // at authors.
  EXPECT_FALSE(all_own->read_up_to);
  EXPECT_EQ(all_own->delivered_up_to, sid(300));

  // Signed out, every row counts as someone else's.
  const auto signed_out = merge_latest_page({}, history_page(own_only), 1, context_at_now(std::nullopt));
  ASSERT_TRUE(signed_out);
  EXPECT_EQ(signed_out->read_up_to, sid(300));

  // An answer with no ids marks nothing.
  const auto empty = merge_latest_page({record({1, 10, {}})}, history_page({{}}), 2, context_at_now(kOwn));
  // There is a merge only because the unsent record of second 10 is past its grace and gets
  // dropped; with an empty list the same page would give none.
  ASSERT_TRUE(empty);
  EXPECT_FALSE(empty->delivered_up_to);
}

// The first copy claims the id in unknown_rows, so the second uses up no local id: counting starts
// at 1 and the next one is 2.
TEST(LatestPageMerge, RowsRepeatedInOnePageBecomeOneRecord) {
  const Page page{{{100, "a"}, {100, "a"}}};
  const auto merged = merge_latest_page({}, history_page(page), 1, context_at_now(kOwn));
  ASSERT_TRUE(merged);
  EXPECT_EQ(merged->messages.size(), 1u);
  EXPECT_EQ(merged->next_local_id, 2u);
}

// The rows come newest first and 300 is already held, so 200 becomes L5 and 100 becomes L6. Since
// 200 replies to 100, which is appended after it, the expected "re:a" shows that reply texts are
// filled once the rows are in. Sorting then puts L6 before L5.
TEST(AppendHistoryRows, AppendsOnlyUnknownRowsWithRepliesInListOrder) {
  std::vector<wire::ChatMessage> list{record({1, 300, 300, "newest"})};
  const std::vector<wire::MessageRow> rows{message_row({300, "dup"}), message_row({200, "b", kPeer, "", 100}),
                                           message_row({100, "a", kOwn})};
  const AppendedRows appended = append_history_rows(list, rows, 5, kOwn);
  EXPECT_EQ(appended.appended, 2u);
  EXPECT_EQ(appended.next_local_id, 7u);
  std::vector<std::string> got;
  for (const auto& m : appended.messages) got.push_back(summary(m));
  EXPECT_EQ(got, (std::vector<std::string>{"L6#100:a", "L5#200:b re:a", "L1#300:newest re:earlier R1"}));
  EXPECT_TRUE(appended.messages[0].is_outgoing());
  EXPECT_FALSE(appended.messages[1].is_outgoing());
}

}  // namespace
}  // namespace tavik::history_sync
