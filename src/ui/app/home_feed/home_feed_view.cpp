/*
 * Draws the Home feed screen and handles its clicks. Each render builds the chat-list entries,
 * turns the kept ones into feed lines and maps each line to a bubble. Clicks write UI flags or
 * call the callbacks from the props: a line click marks the chat as opened from Home, starts
 * saving the scroll offset and then opens the entry. In law enforcement mode the pills are left
 * out and the gear answers with a toast.
 */
#include "src/ui/app/home_feed/home_feed_view.h"

#include <charconv>
#include <utility>
#include <vector>

#include "src/ui/app/app_switches/app_switches.h"
#include "src/ui/app/home_feed/feed_contact_sources.h"
#include "src/ui/app/home_feed/home_feed_hooks.h"
#include "src/ui/app/home_feed/home_feed_lines.h"
#include "src/ui/app/home_scroll/home_scroll_reader.h"
#include "src/ui/app/home_scroll/home_scroll_return.h"
#include "src/ui/app/le_mode/le_mode.h"
#include "src/ui/app/signal_queue/refresh_tick.h"
#include "src/ui/app/toast/toast.h"
#include "src/ui/app/ui_flags/ui_flags.h"
#include "src/ui/chat_list/chat_list_rows/chat_list_rows.h"
#include "src/ui/chat_messages_api/account/profile_cache.h"
#include "veltra/spawn.h"
#include "veltra/vdom/document.h"
#include "veltra/vdom/hooks.h"
#include "veltra/vdom/html.h"

namespace tavik::home_feed {

namespace {

constexpr std::string_view kLeRefusal = "You can't do this in law enforcement mode";

// A full-height column: the header and the pills have flex-shrink: 0 and keep their height, so the
// message list takes what is left and scrolls inside it.
constexpr const char* kScreen =
    "display: flex; flex-direction: column; height: 100%; min-height: 0; background: var(--tc-bg-primary);";
constexpr const char* kHeader =
    "display: flex; align-items: center; justify-content: space-between; padding: 12px 16px; border-bottom: "
    "0.5px solid var(--tc-separator); flex-shrink: 0;";
constexpr const char* kTitle = "font-size: 20px; font-weight: 700; color: var(--tc-text-primary);";
constexpr const char* kGear =
    "width: 32px; height: 32px; display: flex; align-items: center; justify-content: center; cursor: "
    "pointer; "
    "color: var(--tc-text-secondary);";
constexpr const char* kPills = "display: flex; gap: 8px; padding: 8px 16px; flex-shrink: 0;";
constexpr const char* kPillOn =
    "padding: 6px 12px; border-radius: 14px; font-size: 13px; font-weight: 600; cursor: pointer; background: "
    "var(--tc-accent); color: #FFFFFF;";
constexpr const char* kPillOff =
    "padding: 6px 12px; border-radius: 14px; font-size: 13px; font-weight: 600; cursor: pointer; background: "
    "transparent; color: var(--tc-text-secondary);";
constexpr const char* kMessages =
    "flex: 1; overflow-y: auto; min-height: 0; padding: 8px 12px; display: flex; flex-direction: column; "
    "gap: "
    "8px;";
constexpr const char* kLine =
    "padding: 8px 12px; border-radius: 12px; background: var(--tc-bg-secondary); font-size: 14px; color: "
    "var(--tc-text-primary); max-width: 85%; align-self: flex-start;";
// align-self picks the side: flex-end sets the user's own lines apart from the others, which kLine
// puts at flex-start. Both stop at 85% of the width.
constexpr const char* kOwnLine =
    "padding: 8px 12px; border-radius: 12px; background: var(--tc-accent); font-size: 14px; color: #FFFFFF; "
    "max-width: 85%; align-self: flex-end;";
constexpr const char* kLineTime = "font-size: 11px; color: var(--tc-text-secondary); margin-top: 2px;";
// currentColor makes the icon take the text colour set by kGear. The markup goes in raw through
// dangerous_inner_html, so it has to stay a constant with no outside text in it.
constexpr const char* kGearIcon =
    "<svg width=\"20\" height=\"20\" viewBox=\"0 0 24 24\" fill=\"none\" stroke=\"currentColor\" "
    "stroke-width=\"2\" stroke-linecap=\"round\" stroke-linejoin=\"round\"><circle cx=\"12\" cy=\"12\" "
    "r=\"3\"/><path d=\"M19.4 15a1.65 1.65 0 0 0 .33 1.82l.06.06a2 2 0 1 1-2.83 2.83l-.06-.06a1.65 1.65 0 0 "
    "0-1.82-.33 1.65 1.65 0 0 0-1 1.51V21a2 2 0 1 1-4 0v-.09A1.65 1.65 0 0 0 9 19.4a1.65 1.65 0 0 0-1.82.33l-"
    ".06.06a2 2 0 1 1-2.83-2.83l.06-.06A1.65 1.65 0 0 0 4.6 15a1.65 1.65 0 0 0-1.51-1H3a2 2 0 1 1 "
    "0-4h.09A1.65 "
    "1.65 0 0 0 4.6 9a1.65 1.65 0 0 0-.33-1.82l-.06-.06a2 2 0 1 1 2.83-2.83l.06.06A1.65 1.65 0 0 0 9 "
    "4.6a1.65 "
    "1.65 0 0 0 1-1.51V3a2 2 0 1 1 4 0v.09a1.65 1.65 0 0 0 1 1.51 1.65 1.65 0 0 0 1.82-.33l.06-.06a2 2 0 1 1 "
    "2.83 2.83l-.06.06A1.65 1.65 0 0 0 19.4 9a1.65 1.65 0 0 0 1.51 1H21a2 2 0 1 1 0 4h-.09a1.65 1.65 0 0 "
    "0-1.51 "
    "1z\"/></svg>";

using veltra::Element;

// `on` picks the look and `outgoing` is the value a click stores. The Home pill passes false for
// `outgoing`, so it is lit while HOME_OUTGOING_VIEW is false; a click on a lit pill stores the
// same value again.
Element pill(std::string id_text, std::string label, bool on, bool outgoing) {
  using namespace veltra::html;
  return div({id(std::move(id_text)), style(on ? kPillOn : kPillOff),
              on_click([outgoing] { ui_flags::HOME_OUTGOING_VIEW.set(outgoing); })},
             std::move(label));
}

Element line_row(std::size_t index, const FeedLine& line,
                 const veltra::Callback<chat_list::ChatListEntry>& open) {
  using namespace veltra::html;
  // A line without an entry id gets no click handler. For the others the id and the callback are
  // copied into the lambda, because `line` refers to a vector that is gone once the render ends.
  auto click =
      line.entry_id.empty() ? Attr::nothing() : on_click([entry_id = std::string(line.entry_id), open] {
        open_listed_chat_alt_handler(entry_id, open);
      });
  // The key is the line's position, the first being "home-line-0", so keys stay unique even when
  // two lines have the same text and time.
  return div({key("home-line-" + std::to_string(index)), class_("home-feed-line"),
              style(line.is_outgoing ? kOwnLine : kLine), std::move(click)},
             div({}, std::string(line.text)), div({style(kLineTime)}, std::string(line.time)));
}

}  // namespace

// The offset has to be fetched from the page, so this is a task; the click handler starts it and
// does not wait.
veltra::Task<void> save_feed_scroll_offset() { co_await home_scroll::save_home_scroll_from_page(); }

void open_listed_chat_alt_handler(const std::string& entry_id,
                                  const veltra::Callback<chat_list::ChatListEntry>& open) {
  // The entry is looked up at click time rather than kept from the render. If the chat has left
  // the list since, the click ends here with no flag set and no offset saved.
  auto entry = chat_list::listed_chat_entry(entry_id);
  if (!entry) return;
  ui_flags::CHAT_OPENED_FROM_HOME.set(true);
  // Started before open(), while the feed is still the screen on show; afterwards its scroll
  // element may be gone.
  veltra::spawn_detached(save_feed_scroll_offset());
  open(std::move(*entry));
}

Element HomeFeed(const HomeFeedProps& p) {
  using namespace veltra::html;
  veltra::use_effect([] { record_feed_contact_sources(); });
  // Cached lists and profiles are store reads, which subscribe to nothing:
  // these counters stand for their changes.
  signal_queue::REFRESH_TICK.read();
  api::PROFILE_CACHE_VERSION.read();

  // Shared by the row build and the feed build, so both work from the same cached lists within one
  // render. It is local, so the next render starts with a new one.
  chat_list::CachedLists lists;
  const std::vector<chat_list::ChatListEntry> entries = chat_list::build_chat_list_rows(lists);
  const FeedLines lines = build_home_feed(entries, home_feed_kept_entries(entries), lists);
  const bool le_mode = le_mode::is_le_mode_active();

  std::vector<Element> rows;
  rows.reserve(lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) rows.push_back(line_row(i, lines[i], p.open_listed_chat));

  Element pills = veltra::empty();
  // The mode is tested first: while it is on, neither the switch nor HOME_OUTGOING_VIEW is read
  // here, and this block subscribes the render to neither.
  if (!le_mode && app_switches::OCD_OUTGOING_TAB.read()) {
    const bool outgoing = ui_flags::HOME_OUTGOING_VIEW.read();
    pills = div({style(kPills)}, pill("home-pill-incoming", "Home", !outgoing, false),
                pill("home-pill-outgoing", "Outgoing", outgoing, true));
  }

  auto on_gear = [open_settings = p.open_home_settings] {
    // Asked again at click time, because the `le_mode` taken during the render may be out of date
    // by then.
    if (le_mode::is_le_mode_active()) {
      toast::show_toast(kLeRefusal);
      return;
    }
    if (open_settings) {
      open_settings();
    } else {
      ui_flags::HOME_SETTINGS_OPEN.set(true);
    }
  };
  // The scroll saving finds the list by the id "chat-messages-scroll", so the two must change
  // together. Hidden pills are passed as an empty element, which keeps the order of the children
  // the same.
  return div({id("screen-home-feed"), attr("data-chat-id", "home-feed"), style(kScreen)},
             div({style(kHeader)}, div({style(kTitle)}, "Home"),
                 div({id("home-settings-gear"), style(kGear), on_click(std::move(on_gear)),
                      dangerous_inner_html(kGearIcon)})),
             std::move(pills), div({id("chat-messages-scroll"), style(kMessages)}, std::move(rows)));
}

}  // namespace tavik::home_feed
