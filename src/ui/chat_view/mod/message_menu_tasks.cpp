/*
 * Carries out the mute and the kick after the user has confirmed them. Both tasks resolve the
 * member's reference to an identity, send the request, and write the audit line through
 * `append_chat_line` once it has succeeded. They take the state and the target by value, because
 * they go on after a `co_await`, when the caller's objects may be gone.
 */
#include "src/ui/chat_view/mod/message_menu_tasks.h"

#include <algorithm>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "src/ui/app/group_config_sync/group_config_load.h"
#include "src/ui/app/group_members/role_state.h"
#include "src/ui/app/le_mode/le_mode.h"
#include "src/ui/app/toast/toast.h"
#include "src/ui/chat_local/chat_cache.h"
#include "src/ui/chat_messages_api/generic_requests.h"
#include "src/ui/chat_messages_api/uri_encoding.h"
#include "src/ui/chat_view/chat_messages/message_order.h"
#include "src/ui/chat_view/mod/chat_view_helpers.h"
#include "src/ui/groups_api/group_membership.h"
#include "src/ui/profile/own_profile.h"

namespace tavik::chat_view {

namespace {

// The open view shows this chat's list.
bool view_shows(const ChatViewState& s, std::string_view chat_key) {
  // The order matters: both signals are checked for life before the key is read, since the view
  // may have closed during a request.
  return s.messages.alive() && s.chat_key.alive() && s.chat_key.peek() == chat_key;
}

// Gives nullopt when the path can't be built from these ids; the mute task reports that as a
// failed mute.
std::optional<std::string> mute_path(std::string_view group_id, std::string_view member) {
  auto path = api::format_path("/v1/groups/{}/members/{}/mute", {group_id, member});
  if (!path) return std::nullopt;
  return std::move(*path);
}

}  // namespace

// Index 1 gives 7 * 86'400'000 = 604'800'000 ms. Index 4 or above gives nullopt, which the mute
// task sends as permanent. The type must be 64-bit: 365 days are 31'536'000'000 ms, more than 32
// bits hold.
std::optional<std::uint64_t> mute_duration_ms(std::uint8_t duration_index) {
  constexpr std::uint64_t kDayMs = 86'400'000;
  constexpr std::uint64_t kDays[] = {1, 7, 30, 365};
  if (duration_index >= std::size(kDays)) return std::nullopt;
  return kDays[duration_index] * kDayMs;
}

void append_chat_line(const ChatViewState& s, std::string_view chat_id, std::string_view line) {
  if (!view_shows(s, chat_id)) {
    append_local_chat_line(chat_id, line);
    return;
  }
  // The change is made on a local list and published by the `set` at the end, so the view gets the
  // line already sorted into place.
  ChatMessageList list = s.messages.peek();
  auto& edited = list.items.mut();
  edited.push_back(local_chat_line(conversation::take_local_id(conversation_of(s)), line));
  sort_messages(edited);
  // Saving has to come before `set`, which moves the list away.
  chat_local::save_chat_messages_local(chat_id, list.items);
  s.messages.set(std::move(list));
}

veltra::Task<void> mute_member_task(ChatViewState s, MemberTarget target, std::uint8_t duration_index) {
  constexpr std::string_view kFailed = "Couldn\u2019t mute that member. Please try again.";
  // Identity comes from `reference`; `target.member` is just the name written into the messages.
  const auto member = group_members::resolve_member_identity(target.group_id, target.reference);
  if (!member) {
    toast::show_toast("Couldn\u2019t resolve that member \u2014 reopen the group and try again.");
    co_return;
  }
  const auto path = mute_path(target.group_id, *member);
  // `mute_path` may have run with an empty id by now, but no request leaves before this check has
  // passed.
  if (le_mode::is_le_inspecting() || target.group_id.empty() || member->empty() || !path) {
    toast::show_toast(kFailed);
    co_return;
  }
  const std::optional<std::uint64_t> duration = mute_duration_ms(duration_index);
  nlohmann::json body = nlohmann::json::object();
  // The body carries one key or the other, never both: {"duration_ms": 604800000} for index 1,
  // {"permanent": true} past the table.
  if (duration) {
    body["duration_ms"] = *duration;
  } else {
    body["permanent"] = true;
  }
  if (!co_await api::post_json(*path, std::move(body))) {
    toast::show_toast(kFailed);
    co_return;
  }
  const std::string_view label = mute_duration_label(duration_index);
  const std::string actor = profile::display_name_or_you();
  // The wording follows the same optional as the request body, so the audit line and the toast
  // agree with what was sent.
  if (duration) {
    append_chat_line(
        s, target.chat_id,
        fmt::format("{}{} muted {} for {} (auto-expires).", kAuditMarker, actor, target.member, label));
    toast::show_toast(
        fmt::format("{} muted for {} \u2014 they can\u2019t send until it expires.", target.member, label));
  } else {
    append_chat_line(s, target.chat_id,
                     fmt::format("{}{} muted {} permanently.", kAuditMarker, actor, target.member));
    toast::show_toast(
        fmt::format("{} muted permanently \u2014 they can\u2019t send until you lift it.", target.member));
  }
}

veltra::Task<void> kick_member_task(ChatViewState s, MemberTarget target) {
  const auto member = group_members::resolve_member_identity(target.group_id, target.reference);
  if (!member) co_return;
  if (!co_await groups_api::remove_group_member(target.group_id, *member)) co_return;
  // The marker stands directly before the name, with no space: "[chat-audit]Kim kicked Drew from
  // this group."
  append_chat_line(s, target.chat_id,
                   fmt::format("{}{} kicked {} from this group.", kAuditMarker,
                               profile::display_name_or_you(), target.member));
  // Roles and powers share this key, built from the group and the resolved identity, so one key
  // clears both. The push comes last, after both maps have been changed and saved.
  const std::string key = group_members::member_scope_key(target.group_id, *member);
  group_members::MEMBER_ROLES.with_mut([&](auto& roles) { roles.erase(key); });
  group_members::MEMBER_POWERS.with_mut([&](auto& powers) { powers.erase(key); });
  group_members::save_member_roles();
  group_members::save_member_powers();
  group_config_sync::push_group_config(target.group_id);
}

}  // namespace tavik::chat_view
