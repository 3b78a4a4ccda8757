/*
 * Draws a window of a chat's messages as keyed rows, with day labels, an unread divider and
 * sentinels at the ends. Each draw first settles the list, either the stored messages or pointers
 * to those left after repeats are dropped, then picks the window and walks it in order. The window
 * bounds, the unread position and the rows are all indexes into that one settled list, so they
 * must go through the same accessor. Day labels rest on day numbers in local time, with the
 * message's text label as the fallback.
 */
#include "src/ui/chat_view/message_list/message_list.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <unordered_set>

#include <fmt/format.h>

#include "src/models/ascii_case.h"
#include "src/models/clock.h"
#include "src/models/white_space.h"
#include "src/ui/chat_view/menu_gesture/menu_gesture.h"
#include "src/ui/chat_view/message_row/message_row.h"
#include "src/ui/chat_view/moderation_until/moderation_until.h"
#include "veltra/drawn_batch.h"
#include "veltra/vdom/hooks.h"
#include "veltra/vdom/html.h"

namespace tavik::chat_view::message_list {

namespace {

// The pixel of height gives the sentinel a box, and flex-shrink 0 keeps a full column from
// squeezing it away.
constexpr const char* kSentinel = "height: 1px; width: 100%; flex-shrink: 0;";
constexpr const char* kLoadingOlder = "padding: 8px 14px; font-size: 12px; color: {}; text-align: center;";

// Days since 1970-01-01 of a proleptic Gregorian date, and back.
std::int64_t days_from_civil(std::int64_t y, unsigned m, unsigned d) {
  // The year is taken to start in March, so January and February belong to the year before and a
  // leap day falls at the year's end.
  y -= m <= 2;
  // Rounds down for negative years too: year -1 gives era -1, where plain division would give 0.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 719468 is the day number of 1970-01-01 counted from 0000-03-01. That date has era 4 and doe
  // 135080, and 584388 + 135080 - 719468 is 0.
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

struct CivilDate {
  std::int64_t year;
  unsigned month;
  unsigned day;
};

CivilDate civil_from_days(std::int64_t z) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // Leap days are taken out before dividing by 365, or the last days of a long era would spill
  // into the next year.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  // mp counts from March as 0, so 10 and 11 are January and February, and the return adds the year
  // back for them. Day 0 gives yoe 369, mp 10 and thus 1 January 1970.
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  return {static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2), m, d};
}

// FNV-1a: a stable 64-bit digest of a row's text for its key.
std::uint64_t text_hash(std::string_view text) {
  std::uint64_t h = 1469598103934665603ull;
  for (const char c : text) {
    // The cast makes bytes above 127 hash alike whether char is signed or not.
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ull;
  }
  return h;
}

}  // namespace

std::vector<const wire::ChatMessage*> collapse_repeats(const std::vector<wire::ChatMessage>& messages) {
  std::vector<const wire::ChatMessage*> kept;
  kept.reserve(messages.size());
  // Server ids mostly grow along a list: an id above every one before it is
  // new without a lookup. The ids seen in rising order stay sorted; the
  // others go to a set.
  std::vector<std::int64_t> rising;
  std::unordered_set<std::int64_t> others;
  for (const wire::ChatMessage& m : messages) {
    if (m.has_server_message_id()) {
      const std::int64_t id = m.server_message_id();
      if (rising.empty() || id > rising.back()) {
        // For ids 5, 9, 7, 9, 7 the rising list takes 5 and 9, the set takes 7, and the last two
        // are dropped, which leaves 5, 9, 7.
        rising.push_back(id);
      } else if (std::binary_search(rising.begin(), rising.end(), id) || !others.insert(id).second) {
        continue;
      }
    }
    // The first copy of an id is the one kept, and messages without a server id are all kept. The
    // pointers refer into the caller's vector, which must stay unchanged while they are used.
    kept.push_back(&m);
  }
  return kept;
}

std::string row_key(const wire::ChatMessage& m) {
  // Identities are tried in a fixed order, and each kind has its own prefix, so server id 12 and
  // plain id 12 give "s12" and "id12". A server id of zero or less falls through to the next kind.
  if (m.has_server_message_id() && m.server_message_id() > 0)
    return fmt::format("s{}", m.server_message_id());
  if (m.has_client_nonce() && !m.client_nonce().empty()) return "n" + m.client_nonce();
  if (m.has_source_chat_id() && m.has_source_message_id())
    return fmt::format("src{}:{}", m.source_chat_id(), m.source_message_id());
  if (m.sent_at_ts() > 0 || !m.text().empty())
    return fmt::format("c{}:{}:{:016x}", m.source_chat_id(), m.sent_at_ts(), text_hash(m.text()));
  return fmt::format("id{}", m.id());
}

std::int64_t day_offset_of_label(std::string_view label) {
  const std::string text = models::ascii_lower(models::trim_white_space(label));
  if (text.empty() || text == "now" || text == "just now") return 0;
  // Tested before the leading number is read, so "5 min ago" is today and not five days back.
  if (text.find("second") != std::string::npos || text.find("min") != std::string::npos ||
      text.find("hour") != std::string::npos)
    return 0;
  if (text.starts_with("yesterday")) return 1;
  const std::string_view view(text);
  const std::size_t end = std::min(view.size(), view.find_first_of(" \t\n\r\f\v"));
  const std::string_view first = view.substr(0, end);
  std::int64_t n = 0;
  const auto [at, error] = std::from_chars(first.data(), first.data() + first.size(), n);
  // 100 is the answer for a label that gives no day count, such as "Monday", whose first word is
  // not a number.
  if (first.empty() || error != std::errc() || at != first.data() + first.size()) return 100;
  if (text.find("day") == std::string::npos) return 100;
  // "3 days ago" gives 3, and "0 days ago" is raised to 1.
  return std::max<std::int64_t>(n, 1);
}

std::optional<std::int64_t> local_day_of(std::int64_t unix_seconds) {
  const auto local = moderation_until::local_time_of(unix_seconds);
  if (!local) return std::nullopt;
  // Subtracting two such numbers counts midnights, not spans of 24 hours: a message from 23:50 is
  // one day old at 00:10.
  return days_from_civil(local->year, static_cast<unsigned>(local->month), static_cast<unsigned>(local->day));
}

std::int64_t message_day_offset(const wire::ChatMessage& m, std::int64_t today) {
  // -1 means not yet known. It cannot be mistaken for a result, since a time in the future is
  // raised to 0 below.
  std::int64_t offset = -1;
  if (m.sent_at_ts() > 0) {
    if (const auto day = local_day_of(m.sent_at_ts())) offset = std::max<std::int64_t>(today - *day, 0);
  }
  if (offset < 0) offset = day_offset_of_label(m.time());
  return std::clamp<std::int64_t>(offset, 0, kMaxDayOffset);
}

std::string day_label(std::int64_t offset, std::int64_t today) {
  if (offset == 0) return "Today";
  if (offset == 1) return "Yesterday";
  // With today at 10 and an offset of 5, day 5 is 6 January 1970.
  const CivilDate date = civil_from_days(today - std::clamp<std::int64_t>(offset, 0, kMaxDayOffset));
  return fmt::format("{} {} {}", date.day, moderation_until::month_abbreviation(static_cast<int>(date.month)),
                     date.year);
}

veltra::Element MessageList(const MessageListProps& p) {
  using namespace veltra::html;
  // A closed menu leaves the gesture flag down for the next one.
  veltra::use_effect([menu = p.handles.menu_target] {
    // read() subscribes the effect, so it runs again when the target changes; a negative target
    // means no menu is open.
    if (menu.read() < 0) clear_menu_gesture();
  });
  const chat_local::SharedMessages& items = p.messages.read().items;
  const std::vector<wire::ChatMessage>& all = items;
  // The Home feed and "self" keep every message, and so does a list known to
  // repeat no server id: the list is then its own collapse.
  const bool keep_all = p.is_home_feed || p.chat_id == "self" || items.server_ids_known_unique();
  std::vector<const wire::ChatMessage*> kept;
  if (!keep_all) {
    kept = collapse_repeats(all);
    // Equal sizes prove that nothing was dropped. Noting it lets later draws of this list skip the
    // scan.
    if (kept.size() == all.size()) items.note_server_ids_unique();
  }
  const std::size_t n = keep_all ? all.size() : kept.size();
  const auto at = [&](std::size_t j) -> const wire::ChatMessage& { return keep_all ? all[j] : *kept[j]; };
  const RowWindow window = p.window.read();
  const std::size_t end = window_end(n, window, [&](std::size_t j) { return at(j).id(); });
  const std::size_t start = span_of(n, end, window.count).begin;

  std::optional<std::size_t> first_unread;
  const std::optional<std::uint32_t> mark = p.read_mark.read();
  if (!p.hide_unread_divider && mark) {
    // The whole list is searched, not just the window; otherwise the window's first row could
    // wrongly carry the divider. With a mark of 40, an outgoing 41 is passed over and an incoming
    // 42 gets it.
    for (std::size_t j = 0; j < n; ++j) {
      if (!at(j).is_outgoing() && at(j).id() > *mark) {
        first_unread = j;
        break;
      }
    }
  }

  std::vector<veltra::Element> nodes;
  // Room for the rows plus the top sentinel, the loading line and the bottom sentinel.
  nodes.reserve(end - start + 3);
  // Shown when rows lie above the window or when the older cursor is not zero.
  if (start > 0 || p.older_cursor.read() != 0) {
    // Home's first screen alone: its older lines are still to come, after
    // the frame that draws this batch, and home_scroll_restore.js keeps the
    // place until they have.
    const bool first_screen = p.is_home_feed && window == RowWindow{kFirstScreenRows, std::nullopt};
    if (first_screen) veltra::acknowledge_batch_once_drawn();
    nodes.push_back(div({key("chat-scroll-top-sentinel"), id("chat-scroll-top-sentinel"), style(kSentinel),
                         first_screen ? attr("data-first-screen", "1") : Attr::nothing()}));
    nodes.push_back(div({key("loading-older"), style(fmt::format(kLoadingOlder, "#949BA4"))},
                        "Loading older messages\u2026"));
  }
  const std::int64_t today = local_day_of(models::now_unix_ms() / 1000).value_or(0);
  // Seeded from the message just above the window, so the first row gets a day divider only if its
  // day really differs.
  std::int64_t previous = start > 0 ? message_day_offset(at(start - 1), today) : -1;
  for (std::size_t j = start; j < end; ++j) {
    const wire::ChatMessage& m = at(j);
    const std::int64_t offset = message_day_offset(m, today);
    message_row::MessageRowProps row;
    row.message = m;
    row.day_label = day_label(offset, today);
    row.chat_id = p.chat_id;
    row.chat_title = p.chat_title;
    row.group_id = p.group_id;
    row.messages = p.messages;
    row.handles = p.handles;
    row.show_day_divider = p.is_home_feed && (j == 0 || offset != previous);
    // An empty first_unread equals no index, so no row gets the divider.
    row.show_unread_divider = first_unread == j;
    row.is_group = p.is_group;
    row.can_post = p.can_post;
    row.is_home_feed = p.is_home_feed;
    row.is_self_chat = p.chat_id == "self";
    row.actions = p.row_actions;
    nodes.push_back(veltra::component(message_row::MessageRow, std::move(row), row_key(m)));
    previous = offset;
  }
  // Present only while messages remain below the window.
  if (end < n)
    nodes.push_back(
        div({key("chat-scroll-bottom-sentinel"), id("chat-scroll-bottom-sentinel"), style(kSentinel)}));
  if (nodes.empty()) return veltra::empty();
  return veltra::fragment(std::move(nodes));
}

}  // namespace tavik::chat_view::message_list
