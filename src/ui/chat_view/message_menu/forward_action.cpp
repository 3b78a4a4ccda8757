/*
 * Forwards one message to the chats picked in a sheet. Request and picks live in signals of the
 * menu state; sending copies them, closes the sheet, hands a copy for the own notes to the note
 * sender and leaves the other targets to a task of the session. That task sends to one target
 * after another, showing the copy before its answer and settling it after, and folds the answers
 * into a tally that words the toast and the notice. The shown copy and its request must carry the
 * same nonce. Expanding a group row loads its channels, with a set of running loads to keep one
 * group from loading twice.
 */
#include "src/ui/chat_view/message_menu/forward_action.h"

#include <algorithm>

#include <fmt/format.h>

#include "src/ui/body_markers/forward_header.h"
#include "src/ui/chat_list/group_channels_cache/group_channels_cache.h"
#include "src/ui/chat_local/dm_chat_ids.h"
#include "src/ui/chat_messages_api/send_chat_error.h"
#include "src/ui/chat_view/conversation/conversation.h"
#include "src/ui/groups_api/group_channels.h"
#include "src/ui/state/group_config_sync/group_config_load.h"
#include "src/ui/state/identity/session_tasks.h"
#include "src/ui/state/signal_queue/refresh_tick.h"
#include "src/ui/state/toast/toast.h"
#include "veltra/spawn.h"

namespace tavik::chat_view {

namespace {

using Kind = api::SendChatError::Kind;

// The label goes in as it is. Kinds without a case of their own, such as a malformed response, end
// in "{label} failed".
std::string failure_line(const std::string& label, const api::SendChatError& e) {
  switch (e.kind) {
    case Kind::Forbidden:
      return fmt::format("{} blocked you", label);
    case Kind::MemberMuted:
      return fmt::format("you're muted in {}", label);
    case Kind::ChannelArchived:
      return fmt::format("{} is read-only", label);
    case Kind::BadChannel:
      return fmt::format("{} doesn't allow this", label);
    default:
      return fmt::format("{} failed", label);
  }
}

// The copy for the own notes shows in the notes chat at once, as a note
// written there does; the note sender sends it under the record's nonce, so
// the service's copy takes that record's place.
conversation::SelfNote forward_to_notes(std::string body) {
  const std::string nonce = api::new_client_nonce();
  // Without an id for the notes chat nothing is shown, but the note still goes to the sender.
  if (const std::optional<std::string> notes = chat_local::self_notes_chat_id()) {
    conversation::show_own_send(*notes, body, nonce);
  }
  // `body` is moved here, so the copy above has to be shown first.
  return {.text = std::move(body), .reply_text = {}, .chat_id = {}, .nonce = nonce};
}

bool keeps_in_outbox(const api::SendChatError& e) {
  // The status counts only for Kind::Other: 429 and 503 are kept, 404 is not. The toast promises
  // that these copies go out later, so this must agree with what the outbox keeps.
  return e.kind == Kind::Network || (e.kind == Kind::Other && (e.status > 499 || e.status == 429));
}

}  // namespace

std::string forwarded_text(std::string_view text, std::string_view origin, std::int64_t message_id) {
  if (origin.empty() || message_id < 1) return std::string(body_markers::forward_stripped_text(text));
  return body_markers::forward_body(text, origin, message_id);
}

void tally_forward(ForwardTally& tally, const std::string& label, const api::SendChatResult& result) {
  // The first test also guards the second: error() may be asked only of a result that holds no
  // value.
  if (result || result.error().kind == Kind::Duplicate) {
    ++tally.sent;
  } else if (keeps_in_outbox(result.error())) {
    ++tally.queued;
  } else {
    tally.failures.push_back(failure_line(label, result.error()));
  }
}

std::optional<std::string> forward_toast_text(const ForwardTally& t, std::uint32_t total) {
  // Mixed outcomes give bare counts, as in "Forwarded to 1, 1 queued". With failures alone there
  // are no parts and no toast; the notice speaks for them.
  if (!t.failures.empty() || (t.queued > 0 && t.sent > 0)) {
    std::vector<std::string> parts;
    if (t.sent > 0) parts.push_back(fmt::format("Forwarded to {}", t.sent));
    if (t.queued > 0) parts.push_back(fmt::format("{} queued", t.queued));
    if (parts.empty()) return std::nullopt;
    return fmt::format("{}", fmt::join(parts, ", "));
  }
  if (t.queued == 1) return "Queued \u2014 will send when online";
  if (t.queued > 1) return fmt::format("{} queued \u2014 will send when online", t.queued);
  // Here nothing failed and nothing is queued, so `total` stands for the number sent.
  if (total == 1) return "Forwarded";
  return fmt::format("Forwarded to {} chats", total);
}

std::optional<std::string> forward_notice_text(const ForwardTally& t) {
  if (t.failures.empty()) return std::nullopt;
  return fmt::format("Couldn\u2019t forward \u2014 {}", fmt::join(t.failures, ", "));
}

veltra::Task<void> forward_task(ForwardJob job, veltra::Signal<std::optional<std::string>> notice) {
  ForwardTally tally;
  // The notes copy was handed over before the task began. Notes plus one chat start at 1 and can
  // reach the total of 2.
  tally.sent = job.delivered;
  for (const auto& [chat_id, label] : job.targets) {
    const std::string body = forwarded_text(job.text, job.origin, job.message_id);
    // A new nonce for each target, shared by the shown copy and the request. With one nonce for
    // several targets their copies could not be told apart.
    const std::string nonce = api::new_client_nonce();
    // The copy shows in its chat at once, as a typed message does, and its
    // answer settles it there.
    const conversation::OwnSend shown = conversation::show_own_send(chat_id, body, nonce);
    // Awaited inside the loop, so the next target waits for this answer and pick order is send
    // order.
    const api::SendChatResult result =
        co_await api::send_chat_kind(chat_id, body, std::nullopt, std::nullopt, nonce);
    conversation::settle_own_send(shown, result);
    tally_forward(tally, label, result);
  }
  if (auto toast = forward_toast_text(tally, job.total)) toast::show_toast(*toast);
  if (auto text = forward_notice_text(tally); text && notice.alive()) notice.set(std::move(text));
  // Copies that are merely queued ask for no refresh. A forward to the notes alone does, as
  // `delivered` is part of `sent`.
  if (tally.sent > 0) signal_queue::queue_refresh_tick();
}

void open_forward_sheet(const MessageMenuState& s, ForwardRequest request) {
  // Old picks go before the request is set, so the sheet does not open with them.
  s.forward_picks.set(std::nullopt);
  s.forward_request.set(std::move(request));
}

void on_forward_close(const MessageMenuState& s) {
  s.forward_request.set(std::nullopt);
  s.forward_picks.set(std::nullopt);
}

void on_forward_send(const MessageMenuState& s,
                     const veltra::Callback<conversation::SelfNote>& send_self_note) {
  const std::optional<ForwardRequest> request = s.forward_request.peek();
  const std::optional<std::vector<ForwardPick>> picks = s.forward_picks.peek();
  if (!request || !picks || picks->empty()) return;
  // `request` and `picks` are copies, so clearing the signals leaves them whole for the job below.
  on_forward_close(s);
  ForwardJob job{.targets = {},
                 .text = request->text,
                 .origin = request->origin,
                 .message_id = request->message_id,
                 .delivered = 0,
                 .total = static_cast<std::uint32_t>(picks->size())};
  for (const ForwardPick& pick : *picks) {
    if (pick.kind == ForwardPick::Kind::Self) {
      // Counted as delivered on being handed over, without waiting for an answer. When it is the
      // only pick, the task has no targets and just reports.
      send_self_note(forward_to_notes(forwarded_text(request->text, request->origin, request->message_id)));
      ++job.delivered;
    } else {
      job.targets.emplace_back(pick.chat_id, pick.label);
    }
  }
  // Captures the job and the notice signal but not `s`: the view may close before the sends end.
  identity::spawn_for_session([job = std::move(job), notice = s.forward_notice]() -> veltra::Task<void> {
    co_await forward_task(job, notice);
  });
}

void toggle_forward_pick(const MessageMenuState& s, ForwardPick pick) {
  std::vector<ForwardPick> picks = s.forward_picks.peek().value_or(std::vector<ForwardPick>{});
  // Picks are matched by chat id alone; kind and label play no part.
  const auto found = std::ranges::find(picks, pick.chat_id, &ForwardPick::chat_id);
  if (found != picks.end()) {
    picks.erase(found);
  } else {
    picks.push_back(std::move(pick));
  }
  // An empty list is stored as nullopt, so "nothing picked" has one form.
  s.forward_picks.set(picks.empty() ? std::nullopt : std::optional(std::move(picks)));
}

void on_forward_group_tap(const MessageMenuState& s, const std::string& group_id) {
  if (s.forward_expanded.peek() == group_id) {
    s.forward_expanded.set(std::nullopt);
    return;
  }
  s.forward_expanded.set(group_id);
  group_config_sync::ensure_group_config(group_id);
  if (chat_list::GROUP_CHANNELS_CACHE.peek().entries().contains(group_id)) return;
  if (s.forward_loads.peek().contains(group_id)) return;
  // Entered before the task starts, so a second tap during the load stops at the check above. The
  // loader takes the id out again.
  s.forward_loads.change([&](std::set<std::string>& loads) { return loads.insert(group_id).second; });
  identity::spawn_for_session(
      [group_id, expanded = s.forward_expanded, loads = s.forward_loads]() -> veltra::Task<void> {
        co_await load_forward_channels(group_id, true, expanded, loads);
      });
}

// Expects the caller to have put the group in `loads`. The parameters are values because they are
// used after the wait.
veltra::Task<void> load_forward_channels(std::string group_id, bool show_errors,
                                         veltra::Signal<std::optional<std::string>> expanded,
                                         veltra::Signal<std::set<std::string>> loads) {
  auto channels = co_await groups_api::list_all_group_channels_bounded(group_id);
  // An empty list is neither cached nor reported, so the next expansion asks again.
  if (channels && !channels->empty()) {
    chat_list::GROUP_CHANNELS_CACHE.change([&](chat_list::GroupChannelsCacheMap& cache) {
      chat_list::ChannelRecordsList list;
      for (const wire::ChannelRecord& channel : *channels) *list.add_entries() = channel;
      (*cache.mutable_entries())[group_id] = std::move(list);
      return true;
    });
  } else if (!channels && show_errors) {
    // The user may have opened another group meanwhile, and that one must stay open.
    if (expanded.alive() && expanded.peek() == group_id) expanded.set(std::nullopt);
    toast::show_toast("Couldn\u2019t load this group\u2019s channels. Check your connection and try again.");
  }
  // Reached after success, an empty list and a failure alike; an id left behind would keep the
  // group from loading again.
  if (loads.alive()) loads.change([&](std::set<std::string>& set) { return set.erase(group_id) > 0; });
}

}  // namespace tavik::chat_view
