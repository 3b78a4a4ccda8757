/*
 * Builds two strips of a chat: the bar that counts messages newer than the last-seen mark, and the
 * notice for a group whose access was refused. For the bar, the message list, mark and boundary
 * record go through a filter; the size of its result and the time of its first record become the
 * text. The notice looks its chat up in the shared denials and takes its border from the error
 * code. Both give an empty element when there is nothing to say.
 */
#include "src/ui/chat_view/message_list/new_messages_banner.h"

#include <utility>

#include <fmt/format.h>

#include "src/models/clock.h"
#include "src/ui/chat_view/chat_messages/chat_messages.h"
#include "src/ui/chat_view/history_sync/history_sync.h"
#include "src/ui/chat_view/message_list/message_list.h"
#include "src/ui/components/icons.h"
#include "src/ui/state/device_time/device_time.h"
#include "veltra/vdom/html.h"

namespace tavik::chat_view::message_list {

namespace {

// The `{}` takes the background through fmt::format, so a literal brace added here would have to
// be doubled.
constexpr const char* kBanner =
    "display: flex; align-items: center; gap: 10px; padding: 8px 14px; background: {}; color: white; "
    "font-size: 13px; font-weight: 600; flex-shrink: 0;";
constexpr const char* kBannerClose =
    "width: 18px; height: 18px; cursor: pointer; display: inline-flex; align-items: center; "
    "justify-content: center; flex-shrink: 0;";
constexpr const char* kNotice =
    "margin: 10px 4px 6px 4px; padding: 12px 14px; border-radius: 10px; background: rgba(255,149,0,0.10); "
    "border: 1px solid {}; color: var(--tc-text-primary); font-size: 13.5px; line-height: 1.45; "
    "font-weight: 500;";

}  // namespace

std::vector<const wire::ChatMessage*> new_messages_after(const std::vector<wire::ChatMessage>& messages,
                                                         std::optional<std::uint32_t> mark,
                                                         const std::optional<wire::ChatMessage>& boundary) {
  std::vector<const wire::ChatMessage*> found;
  if (!mark) return found;
  // A boundary kept under another mark says nothing about this one.
  const wire::ChatMessage* after = boundary && boundary->id() == *mark ? &*boundary : nullptr;
  for (const wire::ChatMessage& m : messages) {
    // Local ids are compared first: with mark 2, records 1 and 2 drop out here, and so does an own
    // record 3.
    if (m.is_outgoing() || m.id() <= *mark) continue;
    if (after && !message_before(*after, m)) continue;
    // Pointers into `messages`, not copies: the result holds only while that vector lives and is
    // not changed.
    found.push_back(&m);
  }
  return found;
}

std::string new_messages_text(std::size_t count, std::int64_t first_sent_at, std::int64_t now_seconds) {
  if (first_sent_at <= 0) return fmt::format("{} new messages", count);
  const auto local = [](std::int64_t t, std::string_view f) { return device_time::format_local_time(t, f); };
  std::string_view pattern = "%b %-d %Y, %-I:%M %p";
  // Days are compared as formatted local dates, not as spans of 86400 seconds, so the change of
  // day follows the device offset. At GMT+2, 23:30 UTC yesterday is 1:30 AM today and gets the
  // time alone.
  if (local(first_sent_at, "%Y-%m-%d") == local(now_seconds, "%Y-%m-%d")) {
    pattern = "%-I:%M %p";
  } else if (local(first_sent_at, "%Y") == local(now_seconds, "%Y")) {
    pattern = "%b %-d, %-I:%M %p";
  }
  const std::string time = local(first_sent_at, pattern);
  if (time.empty()) return fmt::format("{} new messages", count);
  return fmt::format("{} new messages since {}", count, time);
}

veltra::Element new_messages_banner(const NewMessagesBannerProps& p) {
  using namespace veltra::html;
  // Tested before the list is scanned, so a dismissed bar stays away however many messages follow.
  if (p.home_or_self || p.dismissed.read()) return veltra::empty();
  const std::vector<const wire::ChatMessage*> fresh =
      new_messages_after(p.messages.read().items, p.mark.read(), p.boundary.read());
  if (fresh.empty()) return veltra::empty();
  // The front record is the first in list order, so the list must be sorted for "since" to name
  // the earliest one. The clock gives milliseconds, the text wants seconds.
  const std::string text =
      new_messages_text(fresh.size(), fresh.front()->sent_at_ts(), models::now_unix_ms() / 1000);
  return div(
      {attr("data-app-test", "new-messages-banner"), style(fmt::format(kBanner, "var(--tc-accent-fill)"))},
      span({style("flex: 1;")}, text),
      span({attr("data-app-test", "new-messages-banner-close"), attr("role", "button"), style(kBannerClose),
            on_click([dismissed = p.dismissed] { dismissed.set(true); }),
            dangerous_inner_html(
                components::icon(components::Icon::Close, {.size = 16, .stroke_width = "2.2"}))}));
}

std::string_view access_notice_border(std::string_view code) {
  // The match is exact; a code such as "group_muted", or an empty one, gets the second colour.
  return code == "group_deleted" ? "#FF3B30" : "#FF9500";
}

veltra::Element access_notice(std::string_view chat_id) {
  using namespace veltra::html;
  const auto& denials = history_sync::GROUP_ACCESS_DENIALS.read();
  const auto it = denials.find(std::string(chat_id));
  if (it == denials.end()) return veltra::empty();
  return div({attr("data-app-test", "chat-access-notice"),
              style(fmt::format(kNotice, access_notice_border(it->second.error)))},
             it->second.message);
}

}  // namespace tavik::chat_view::message_list
