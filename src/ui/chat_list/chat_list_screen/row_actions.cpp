/*
 * Carries out the actions on a chat row: pin, move, archive and report. Pinning works on two
 * stores, an order of ids and a map of overrides that beats a chat's default. Pin and archive
 * changes follow one pattern: save locally, schedule a push of the user's state, then start a
 * follow-up for that chat. Reports run as session tasks, and a direct chat that cannot be reported
 * yet gets a notice instead.
 */
#include "src/ui/chat_list/chat_list_screen/row_actions.h"

#include <algorithm>
#include <utility>

#include "src/ui/chat_list/chat_list_rows/message_previews.h"
#include "src/ui/chat_list/chat_list_stores/archived_chats.h"
#include "src/ui/chat_list/chat_list_stores/chat_view_followups.h"
#include "src/ui/chat_list/chat_list_stores/pin_stores.h"
#include "src/ui/groups_api/group_lists.h"
#include "src/ui/state/chat_open/dm_peer_numbers.h"
#include "src/ui/state/identity/session_tasks.h"
#include "src/ui/state/moderation_flow/moderation_flow.h"
#include "src/ui/state/ui_flags/ui_flags.h"
#include "src/ui/state/user_state_sync/user_state_push.h"
#include "veltra/spawn.h"

namespace tavik::chat_list {

namespace {

constexpr const char* kReportFailedTitle = "Couldn\u2019t submit report";

void show_report_notice(std::string text) {
  ui_flags::REPORT_RESULT.set(ui_flags::ReportResult{kReportFailedTitle, std::move(text)});
}

}  // namespace

// Both results skip archived chats. The notes row is listed, so it can be moved, but not counted:
// notes plus two pinned chats give three ids and a count of 2.
PinInputs pin_inputs(const std::vector<ChatListEntry>& entries, const std::set<std::string>& archived) {
  PinInputs in;
  for (const ChatListEntry& e : entries) {
    if (archived.contains(e.id) || !is_chat_pinned(e.id, e.pinned_by_default)) continue;
    in.pinned_ids.push_back(e.id);
    if (e.id != kSelfNotesEntryId) ++in.pinned_count;
  }
  return in;
}

PinOutcome toggle_pin(const std::string& chat_id, bool pinned_by_default, bool archived,
                      std::size_t pinned_count) {
  if (chat_id.empty() || archived) return PinOutcome::Unchanged;
  const bool pinned = is_chat_pinned(chat_id, pinned_by_default);
  // The limit stops only new pins; unpinning works at any count.
  if (!pinned && pinned_count >= kChatPinCap) return PinOutcome::LimitReached;
  std::vector<std::string> order = PINNED_ORDER.peek();
  if (pinned) {
    std::erase(order, chat_id);
  } else if (std::ranges::find(order, chat_id) == order.end()) {
    order.push_back(chat_id);
  }
  // Written in both directions, so that a chat pinned by default can be unpinned for good.
  PIN_OVERRIDES.with_mut([&](PinOverrides& o) { o[chat_id] = !pinned; });
  save_pinned_order(std::move(order));
  save_pin_overrides();
  user_state_sync::schedule_user_state_push();
  spawn_pin_followup(chat_id, !pinned);
  return pinned ? PinOutcome::Unpinned : PinOutcome::Pinned;
}

void move_pinned(const std::string& chat_id, const std::vector<std::string>& pinned_ids, bool up) {
  std::vector<std::string> order = PINNED_ORDER.peek();
  // Pinned chats missing from the saved order join at its end first, so each has a place to swap
  // with. A saved [a] with pinned [a, b] becomes [a, b].
  for (const std::string& id : pinned_ids) {
    if (std::ranges::find(order, id) == order.end()) order.push_back(id);
  }
  // Looked up only after the appends, which could invalidate an earlier iterator.
  const auto at = std::ranges::find(order, chat_id);
  if (at == order.end()) {
    if (up) {
      order.insert(order.begin(), chat_id);
    } else {
      order.push_back(chat_id);
    }
  } else if (up && at != order.begin()) {
    // Moving c up in [a, b, c] gives [a, c, b]. The first id moved up, or the last moved down,
    // stays where it is.
    std::iter_swap(at, at - 1);
  } else if (!up && at + 1 != order.end()) {
    std::iter_swap(at, at + 1);
  }
  save_pinned_order(std::move(order));
}

// Works on its own copy of the set; the caller has to put the returned one into its signal.
std::set<std::string> toggle_archive(const std::string& chat_id, std::set<std::string> archived) {
  const bool now_archived = !archived.contains(chat_id);
  if (now_archived) {
    archived.insert(chat_id);
  } else {
    archived.erase(chat_id);
  }
  save_archived_chats(archived);
  user_state_sync::schedule_user_state_push();
  spawn_archive_followup(chat_id, now_archived);
  return archived;
}

void report_chat(const ChatListEntry& entry) {
  if (entry.is_group) {
    identity::spawn_for_session(
        [target = moderation_flow::group_report_target(entry.id, entry.title)]() -> veltra::Task<void> {
          (void)co_await moderation_flow::submit_group_report(target);
        });
    return;
  }
  const auto number = chat_open::lookup_dm_peer_account_number(entry.id);
  // A missing or non-positive number cannot name an account, so no report is sent.
  if (!number || *number <= 0) {
    show_report_notice("We couldn\u2019t identify this account yet. Reopen the chat and try again.");
    return;
  }
  const auto recent = recent_messages_for_report(entry.id);
  if (!recent) {
    show_report_notice("Open this chat first, then report a recent message.");
    return;
  }
  api::ReportTarget target;
  target.kind = "message";
  target.reported_account_id = "tavikaccountid" + std::to_string(*number);
  target.chat_id = entry.id;
  // The pair holds the message's id and then its text.
  target.message_id = recent->first;
  target.message_body = recent->second;
  identity::spawn_for_session([target = std::move(target)]() -> veltra::Task<void> {
    (void)co_await moderation_flow::submit_report(target);
  });
}

}  // namespace tavik::chat_list
