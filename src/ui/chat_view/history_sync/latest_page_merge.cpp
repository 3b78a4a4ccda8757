/*
 * Builds a new version of a chat's list from a fetched page and leaves the caller's list
 * untouched. merge_latest_page reads from the page which ids it covers and which known messages it
 * changes, filters the list, matches rows to unsent records by nonce, appends the remaining rows,
 * and last applies the changes, fills reply texts and sorts. The order matters: changes are looked
 * up by server id, which a just confirmed record gets only in the matching step.
 * append_history_rows is the shorter path for other pages: it adds unknown rows and never drops a
 * message.
 */
#include "src/ui/chat_view/history_sync/latest_page_merge.h"

#include <algorithm>
#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "src/ui/body_markers/audit_line.h"
#include "src/ui/calls/call_log_record.h"
#include "src/ui/chat_local/message_from_row.h"
#include "src/ui/chat_local/message_snowflake.h"
#include "src/ui/chat_local/reply_texts.h"
#include "src/ui/chat_messages_api/outbox.h"
#include "src/ui/chat_view/chat_messages/chat_messages.h"
#include "src/ui/chat_view/history_sync/message_reconcile.h"

namespace tavik::history_sync {

namespace {

using chat_local::fill_reply_texts;
using chat_local::ReplyPairs;

// What the rows say about messages the list may already show.
struct RowChanges {
  // Keyed by server message id. One id can sit in several of these at once; apply_row_changes
  // settles which change wins.
  std::set<std::int64_t> deleted;
  std::map<std::int64_t, std::string> censored;
  std::map<std::int64_t, std::string> edited;
  std::map<std::int64_t, std::string> call_outcomes;
  bool empty() const {
    return deleted.empty() && censored.empty() && edited.empty() && call_outcomes.empty();
  }
};

bool is_final_call_outcome(calls::CallLineOutcome outcome) {
  return outcome == calls::CallLineOutcome::LineEnded || outcome == calls::CallLineOutcome::LineMissed;
}

RowChanges collect_row_changes(const std::vector<wire::MessageRow>& rows) {
  RowChanges changes;
  for (const auto& row : rows) {
    const std::int64_t id = row.message_id();
    if (row.has_deleted_at()) changes.deleted.insert(id);
    if (row.censored()) changes.censored[id] = row.body();
    if (row.has_edited_at()) changes.edited[id] = row.body();
    // The body itself tells whether a call is over; a body that is no call record, or a call still
    // open, adds nothing.
    const auto call = calls::parse_call_record_body(row.body());
    if (call && is_final_call_outcome(call->outcome)) changes.call_outcomes[id] = row.body();
  }
  return changes;
}

// The passes run in order of rank. Deletion comes first, and the censor and edit passes recognise
// its text and step back; edits come last and also skip censored messages. A row that is deleted,
// censored and edited therefore ends as kDeletedMessageText alone.
void apply_row_changes(std::vector<wire::ChatMessage>& list, const RowChanges& changes) {
  if (!changes.deleted.empty()) {
    for (auto& message : list) {
      if (!message.has_server_message_id() || !changes.deleted.contains(message.server_message_id()))
        continue;
      if (message.text() == kDeletedMessageText) continue;
      message.set_text(std::string(kDeletedMessageText));
      message.clear_reactions();
      message.clear_reply_to();
    }
  }
  if (!changes.censored.empty()) {
    for (auto& message : list) {
      // A deleted message stays deleted: censoring it too would undo that.
      if (message.censored() || message.text() == kDeletedMessageText || !message.has_server_message_id())
        continue;
      auto found = changes.censored.find(message.server_message_id());
      if (found == changes.censored.end()) continue;
      message.set_text(found->second);
      // The flag makes the replacement happen once: a later page with the same row skips this
      // message, and so does the edit pass below.
      message.set_censored(true);
      message.clear_reactions();
      message.clear_reply_to();
    }
  }
  if (!changes.call_outcomes.empty()) {
    for (auto& message : list) {
      if (!message.has_server_message_id()) continue;
      auto found = changes.call_outcomes.find(message.server_message_id());
      if (found == changes.call_outcomes.end()) continue;
      const auto own = calls::parse_call_record_body(message.text());
      // Only an open call line is closed. A line with a final outcome keeps it, and a text that is
      // no call record is not turned into one.
      if (!own || is_final_call_outcome(own->outcome)) continue;
      message.set_text(found->second);
    }
  }
  if (!changes.edited.empty()) {
    for (auto& message : list) {
      if (message.censored() || message.text() == kDeletedMessageText || !message.has_server_message_id())
        continue;
      auto found = changes.edited.find(message.server_message_id());
      if (found == changes.edited.end() || found->second == message.text()) continue;
      message.set_text(found->second);
    }
  }
}

std::unordered_set<std::int64_t> server_ids_of(const std::vector<wire::ChatMessage>& list) {
  std::unordered_set<std::int64_t> ids;
  for (const auto& message : list) {
    if (message.has_server_message_id()) ids.insert(message.server_message_id());
  }
  return ids;
}

// The rows whose id the list does not hold yet, each id once, in page order.
std::vector<const wire::MessageRow*> unknown_rows(const std::vector<wire::MessageRow>& rows,
                                                  std::unordered_set<std::int64_t> known) {
  // `known` is this function's own copy and grows as rows are taken, which is what drops a
  // repeated id. The pointers lead into `rows`, so that vector must outlive the result unchanged.
  std::vector<const wire::MessageRow*> left;
  for (const auto& row : rows) {
    if (known.insert(row.message_id()).second) left.push_back(&row);
  }
  return left;
}

// The view points into the caller's string, which must outlive it.
std::optional<std::string_view> own_view(const std::optional<std::string>& own) {
  if (!own) return std::nullopt;
  return std::string_view(*own);
}

// For each server id several records carry, the index of the one that stays:
// the latest sent, the first of equals.
std::unordered_map<std::int64_t, std::size_t> winners_by_server_id(
    const std::vector<wire::ChatMessage>& list) {
  std::unordered_map<std::int64_t, std::size_t> winners;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (!list[i].has_server_message_id()) continue;
    auto [slot, inserted] = winners.emplace(list[i].server_message_id(), i);
    // Strictly later, so equal times leave the earlier index in place: of records sent at 100 and
    // 101 the second stays, of two sent at 100 the first.
    if (!inserted && list[i].sent_at_ts() > list[slot->second].sent_at_ts()) slot->second = i;
  }
  return winners;
}

// `range` is unset for a page without ids, and `complete` means there is no cursor to go on from;
// gone_from_server weighs the two together.
struct PageBounds {
  std::unordered_set<std::int64_t> ids;
  std::optional<std::pair<std::int64_t, std::int64_t>> range;  // smallest, largest
  bool complete = false;
};

PageBounds page_bounds(const api::HistoryPage& page) {
  PageBounds bounds;
  bounds.ids.insert(page.message_ids.begin(), page.message_ids.end());
  if (!page.message_ids.empty()) {
    const auto [low, high] = std::minmax_element(page.message_ids.begin(), page.message_ids.end());
    bounds.range = {*low, *high};
  }
  bounds.complete = !page.next_cursor;
  return bounds;
}

// Whether a confirmed record the page does not hold is gone from the server.
// A complete page only speaks for messages it can have seen: ids up to its
// largest, or, when it is empty, messages sent before the request went out.
bool gone_from_server(std::int64_t id, const PageBounds& bounds, const LatestPageContext& context) {
  // If a complete page holds 150 and 200, a missing 100 is gone, while 300 is newer than the page
  // and stays. An empty page requested at second 990 allows for 60 s of clock difference, so it
  // removes 925 but not 950.
  if (bounds.complete) {
    if (bounds.range) return id <= bounds.range->second;
    return chat_local::snowflake_unix_ms(id) < context.requested_at_ms - kClockSkewMs;
  }
  // More pages follow, so only gaps inside the range count: with ids from 200 to 300, a missing
  // 250 is gone, while 100 and 400 stay. A page with a cursor but no ids removes nothing here.
  return bounds.range && id >= bounds.range->first && id <= bounds.range->second;
}

bool keeps_record(const wire::ChatMessage& message, std::size_t index,
                  const std::unordered_map<std::int64_t, std::size_t>& winners, const PageBounds& bounds,
                  const LatestPageContext& context) {
  if (message.has_server_message_id()) {
    const std::int64_t id = message.server_message_id();
    // `winners` was built from the same list, so at() finds the id. A losing duplicate goes even
    // when the page holds its id.
    if (winners.at(id) != index) return false;
    if (bounds.ids.contains(id)) return true;
    return !gone_from_server(id, bounds, context);
  }
  // Audit-prefixed texts that is_chat_audit_line does not accept stay whatever their age; those it
  // accepts go on to the rules for unsent records.
  if (body_markers::starts_with_chat_audit(message.text()) &&
      !body_markers::is_chat_audit_line(message.text()))
    return true;
  if (!message.client_nonce().empty() && context.outbox_has && context.outbox_has(message.client_nonce()))
    return true;
  // Refused: the server will never return it, and the user is to see it failed.
  if (message.has_send_failure()) return true;
  // Merged at second 1000, a record sent at 970 stays and one sent at 940 or earlier goes.
  return message.sent_at_ts() > context.now_secs - kUnsentGraceSecs;  // younger than the grace
}

}  // namespace

std::optional<LatestPageMerge> merge_latest_page(const std::vector<wire::ChatMessage>& list,
                                                 const api::HistoryPage& page, std::uint32_t next_local_id,
                                                 const LatestPageContext& context) {
  const PageBounds bounds = page_bounds(page);
  const RowChanges changes = collect_row_changes(page.rows);
  const std::vector<const wire::MessageRow*> rows = unknown_rows(page.rows, server_ids_of(list));

  const auto winners = winners_by_server_id(list);
  LatestPageMerge merge;
  merge.next_local_id = next_local_id;
  std::vector<wire::ChatMessage>& kept = merge.messages;
  kept.reserve(list.size() + rows.size());
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (keeps_record(list[i], i, winners, bounds, context)) kept.push_back(list[i]);
  }
  // `kept` is a filtered copy of the list, so equal sizes mean that nothing was dropped.
  if (kept.size() == list.size() && rows.empty() && changes.empty()) return std::nullopt;

  const std::optional<std::string_view> own = own_view(context.own_account_id);
  // Nonces are matched only against records that came from the list, not against rows appended in
  // the loop below.
  const std::size_t known = kept.size();
  ReplyPairs replies;
  for (const wire::MessageRow* row : rows) {
    if (!row->client_nonce().empty()) {
      auto confirmed = std::find_if(kept.begin(), kept.begin() + static_cast<std::ptrdiff_t>(known),
                                    [&](const wire::ChatMessage& message) {
                                      return !message.has_server_message_id() &&
                                             message.client_nonce() == row->client_nonce();
                                    });
      if (confirmed != kept.begin() + static_cast<std::ptrdiff_t>(known)) {
        // The record keeps its local id; the row uses up no new one and does not count for
        // read_up_to. Having a server id now, the record cannot be matched by a second row with
        // the same nonce.
        confirmed->set_server_message_id(row->message_id());
        // A picture or voice note sent from the outbox still shows its placeholder: the sent body replaces
        // it.
        if (confirmed->text().starts_with(api::kPendingMediaMarker) && !row->body().empty())
          confirmed->set_text(row->body());
        continue;
      }
    }
    const std::uint32_t local_id = merge.next_local_id++;
    kept.push_back(chat_local::chat_message_from_row(*row, local_id, own));
    // An unset or empty own id matches no author, so each appended row then counts as someone
    // else's.
    if (!own || own->empty() || *own != row->author_id()) {
      merge.read_up_to = std::max(merge.read_up_to.value_or(row->message_id()), row->message_id());
    }
    // Only noted here, because the message replied to may be appended later in this loop.
    if (row->has_reply_to()) replies.emplace_back(local_id, row->reply_to());
  }

  // Runs before fill_reply_texts, so that quotes are taken from texts already deleted, censored or
  // edited.
  apply_row_changes(kept, changes);
  fill_reply_texts(kept, replies);
  chat_view::sort_messages(kept);
  // Comes from the id list, not from the appended rows, so it also covers messages the list
  // already held.
  if (bounds.range) merge.delivered_up_to = bounds.range->second;
  return merge;
}

AppendedRows append_history_rows(std::vector<wire::ChatMessage> list,
                                 const std::vector<wire::MessageRow>& rows, std::uint32_t next_local_id,
                                 std::optional<std::string_view> own_account_id) {
  AppendedRows result;
  result.next_local_id = next_local_id;
  ReplyPairs replies;
  // Marks where the appended part begins, which sort_appended_messages is given along with the
  // list.
  const std::size_t held = list.size();
  for (const wire::MessageRow* row : unknown_rows(rows, server_ids_of(list))) {
    const std::uint32_t local_id = result.next_local_id++;
    list.push_back(chat_local::chat_message_from_row(*row, local_id, own_account_id));
    if (row->has_reply_to()) replies.emplace_back(local_id, row->reply_to());
    ++result.appended;
  }
  fill_reply_texts(list, replies);
  chat_view::sort_appended_messages(list, held);
  result.messages = std::move(list);
  return result;
}

}  // namespace tavik::history_sync
