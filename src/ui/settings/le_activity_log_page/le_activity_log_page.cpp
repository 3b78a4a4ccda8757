/*
 * Shows an activity log page by page, with a control for loading more. LeActivityLogPage owns the
 * signals and starts load_first_page from an effect; load_more then appends using the next_before
 * cursor from the latest page. Each loader sets its own busy flag before it spawns the request and
 * clears it when the request ends, whether or not it succeeded. The le_activity_ functions turn
 * one entry into the texts of its row.
 */
#include "src/ui/settings/le_activity_log_page/le_activity_log_page.h"

#include <fmt/format.h>

#include <ctime>
#include <limits>
#include <string_view>
#include <utility>

#include "src/ui/le_api/le_requests.h"
#include "veltra/spawn.h"
#include "veltra/vdom/hooks.h"
#include "veltra/vdom/html.h"

namespace tavik::settings_le_activity_log {

namespace {

using namespace veltra::html;

// A present, non-empty optional text.
bool given(bool has, const std::string& text) { return has && !text.empty(); }

// An account target wins over a group target, and an empty one counts as missing. With the verb
// "Started" and only group "g7" set, the result is "Started inspecting group g7"; with neither it
// is "Started inspecting".
std::string inspect_title(const LeActivityLogEntry& entry, std::string_view verb) {
  if (given(entry.has_target_tavikaccountid(), entry.target_tavikaccountid()))
    return fmt::format("{} inspecting {}", verb, entry.target_tavikaccountid());
  if (given(entry.has_target_group_id(), entry.target_group_id()))
    return fmt::format("{} inspecting group {}", verb, entry.target_group_id());
  return fmt::format("{} inspecting", verb);
}

constexpr std::string_view kNoteStyle = "padding: 24px; text-align: center; color: var(--tc-text-secondary);";

// The index can serve as the key because load_more only adds entries at the end, so a row keeps
// its index. The row that was last gains its border once others follow it.
veltra::Element entry_row(const LeActivityLogEntry& entry, std::size_t index, bool last) {
  std::string row_style = "padding: 12px 16px;";
  if (!last) row_style += " border-bottom: 0.5px solid var(--tc-separator);";
  return div(
      {key(std::to_string(index)), attr("data-le-activity-row", std::to_string(index)), style(row_style)},
      div({attr("data-le-activity-title", "1"),
           style("font-size: 14px; font-weight: 600; color: var(--tc-text-primary);")},
          le_activity_title(entry)),
      div({attr("data-le-activity-detail", "1"),
           style("font-size: 12px; color: var(--tc-text-secondary); margin-top: 3px;")},
          span({}, le_activity_time(entry.at_ms())), span({}, le_activity_case(entry))));
}

veltra::Element more_control(const LeActivityLogState& state) {
  // The control stays clickable while it says "Loading", but load_more returns early during that
  // time.
  return div(
      {attr("data-app-test", "le-activity-log-more"),
       style("padding: 12px 16px; text-align: center; font-size: 14px; font-weight: 600; cursor: pointer; "
             "color: var(--tc-accent);"),
       on_click([state] { load_more(state); })},
      state.loading_more.read() ? "Loading\u2026" : "Load more");
}

}  // namespace

std::string le_activity_title(const LeActivityLogEntry& entry) {
  const std::string& action = entry.action();
  if (action == "search") {
    // A search with a missing or empty query falls back to the bare "Searched", so no empty quotes
    // are shown.
    if (given(entry.has_query(), entry.query())) return "Searched \u201c" + entry.query() + "\u201d";
    return "Searched";
  }
  if (action == "inspect_start") return inspect_title(entry, "Started");
  if (action == "inspect_end") return inspect_title(entry, "Stopped");
  // An action unknown here is shown under its raw name, so the row still has a title.
  return action;
}

std::string le_activity_time(std::int64_t at_ms) {
  // Floor division, so a moment before 1970 lands in its own minute.
  std::int64_t seconds = at_ms / 1000;
  // Integer division rounds toward zero, so -1 ms gives 0 with remainder -1 and is moved to second
  // -1, which prints as 1969-12-31 23:59 UTC. For -1000 the remainder is 0 and the quotient -1 is
  // already right.
  if (at_ms % 1000 < 0) --seconds;
  // Matters where time_t is narrower than 64 bits: the cast below would otherwise change the
  // value.
  if (seconds < std::numeric_limits<std::time_t>::min() || seconds > std::numeric_limits<std::time_t>::max())
    return "";
  const auto moment = static_cast<std::time_t>(seconds);
  std::tm parts{};
  // gmtime_r returns null when the year doesn't fit into the tm fields; the row then shows no
  // time.
  if (gmtime_r(&moment, &parts) == nullptr) return "";
  // Years of four digits at most: beyond them the text would not read as a date.
  const long year = static_cast<long>(parts.tm_year) + 1900;
  if (year < 0 || year > 9999) return "";
  char text[32];
  // The result is at most 20 characters, such as "2024-01-02 03:04 UTC", so it fits the buffer.
  // strftime returns the length without the terminating zero.
  const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M UTC", &parts);
  return std::string(text, length);
}

// The separating dot is part of this text, so an entry without a case leaves none dangling after
// the time.
std::string le_activity_case(const LeActivityLogEntry& entry) {
  if (entry.case_ref().empty()) return "";
  return " \u00b7 Case: " + entry.case_ref();
}

void load_first_page(const LeActivityLogState& state) {
  // peek checks the flag without subscribing the calling effect to a signal that this function
  // changes itself.
  if (state.loading.peek()) return;
  state.loading.set(true);
  veltra::spawn([state]() -> veltra::Task<void> {
    auto page = co_await le_api::fetch_le_activity_log(std::nullopt, kLeActivityPageSize);
    if (page) {
      // The first page replaces the list, whereas load_more adds to it.
      state.entries.set(std::vector<LeActivityLogEntry>(page->entries().begin(), page->entries().end()));
      // A page without a cursor is the last one: nullopt hides "Load more" and makes load_more
      // return at once.
      state.next_before.set(page->has_next_before() ? std::optional(page->next_before()) : std::nullopt);
    } else {
      state.error.set(std::move(page.error()));
    }
    state.loading.set(false);
  });
}

void load_more(const LeActivityLogState& state) {
  // The cursor is taken before the task starts and passed along, so the request uses the value
  // that the check below has seen.
  const std::optional<std::int64_t> before = state.next_before.peek();
  if (!before || state.loading_more.peek()) return;
  // Set before the spawn, so a second click while the request runs can't fetch and append the same
  // page twice.
  state.loading_more.set(true);
  veltra::spawn([state, before]() -> veltra::Task<void> {
    auto page = co_await le_api::fetch_le_activity_log(before, kLeActivityPageSize);
    if (page) {
      // Appends to the list as it is when the answer arrives, not to a copy taken before the
      // request.
      state.entries.update([&](std::vector<LeActivityLogEntry> entries) {
        entries.insert(entries.end(), page->entries().begin(), page->entries().end());
        return entries;
      });
      state.next_before.set(page->has_next_before() ? std::optional(page->next_before()) : std::nullopt);
    } else {
      state.error.set(std::move(page.error()));
    }
    state.loading_more.set(false);
  });
}

veltra::Element LeActivityLogPage() {
  // All hooks run ahead of the early returns below, so each render calls them in the same order.
  const LeActivityLogState state{
      .entries = veltra::use_signal([] { return std::vector<LeActivityLogEntry>(); }),
      .loading = veltra::use_signal(false),
      .loading_more = veltra::use_signal(false),
      .error = veltra::use_signal([] { return std::optional<std::string>(); }),
      .next_before = veltra::use_signal([] { return std::optional<std::int64_t>(); }),
  };
  veltra::use_effect([state] { load_first_page(state); });

  // The order of these checks matters: the loading note comes before an error, and an error before
  // the list or the empty note.
  if (state.loading.read())
    return div({attr("data-app-test", "le-activity-log-page"), style(kNoteStyle)}, "Loading\u2026");
  if (const std::optional<std::string>& error = state.error.read()) {
    return div({attr("data-app-test", "le-activity-log-page"), attr("data-le-activity-error", "1"),
                style("padding: 24px; text-align: center; font-size: 13px; color: #FF3B30;")},
               *error);
  }
  const std::vector<LeActivityLogEntry>& entries = state.entries.read();
  if (entries.empty())
    return div({attr("data-app-test", "le-activity-log-page"), style(kNoteStyle)}, "No activity yet.");

  std::vector<veltra::Element> rows;
  rows.reserve(entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i)
    rows.push_back(entry_row(entries[i], i, i + 1 == entries.size()));
  // The "Load more" control sits outside the rounded card and is drawn only while a cursor is
  // held.
  return div({attr("data-app-test", "le-activity-log-page"),
              style("display: flex; flex-direction: column; gap: 12px;")},
             div({style("background: var(--tc-bg-primary); border-radius: 12px; overflow: hidden;")},
                 std::move(rows)),
             state.next_before.read() ? more_control(state) : veltra::empty());
}

}  // namespace tavik::settings_le_activity_log
