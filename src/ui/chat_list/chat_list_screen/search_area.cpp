/*
 * Builds the search controls from the signals in SearchState and writes the user's input back to
 * them. The one text box serves two values: the user filter's name while a filter is active, the
 * global search text otherwise. The filter menu picks the kind, the chip takes the filter away,
 * and the tabs set the scope, which for Global also ends the filter. Rendering uses read(), while
 * the handlers look at current values with peek() so that they do not act on what was captured at
 * render time.
 */
#include "src/ui/chat_list/chat_list_screen/search_area.h"

#include <array>

#include "src/ui/components/icons.h"
#include "src/ui/state/le_mode/le_mode.h"
#include "veltra/vdom/html.h"

namespace tavik::chat_list {

namespace {

using veltra::Element;

// The relative position makes this row the anchor of the absolutely placed filter card, which is
// built as its child. Without it the card's offsets would count from some outer element.
constexpr const char* kArea =
    "position: relative; display: flex; align-items: center; gap: 8px; padding: 8px 12px;";
constexpr const char* kBox =
    "flex: 1; display: flex; align-items: center; background: var(--tc-bg-secondary); border-radius: 10px; "
    "padding: 8px 12px; gap: 6px;";
constexpr const char* kInput =
    "flex: 1; border: none; background: transparent; outline: none; font-size: 16px; color: "
    "var(--tc-text-primary); -webkit-appearance: none;";
// Covers the whole window one z-index step below the card (199 against 200), so a click beside the
// card lands here and closes the menu, while the card stays clickable.
constexpr const char* kFilterBackdrop =
    "position: fixed; top: 0; left: 0; right: 0; bottom: 0; background: rgba(0,0,0,0.3); z-index: 199;";
constexpr const char* kFilterCard =
    "position: absolute; right: 12px; top: 44px; z-index: 200; background: var(--tc-bg-primary); "
    "border-radius: "
    "14px; box-shadow: 0 8px 30px rgba(0,0,0,0.18); min-width: 260px; max-width: calc(100vw - 24px); "
    "overflow: "
    "hidden; border: 1px solid var(--tc-separator);";
constexpr const char* kFilterHeading =
    "padding: 12px 16px 6px; font-size: 12px; font-weight: 700; text-transform: uppercase; letter-spacing: "
    "0.4px; "
    "color: var(--tc-text-secondary);";
// Ends in an open "background: " that filter_menu completes with a colour and semicolon. A
// property added at the end here would break that.
constexpr const char* kFilterItem =
    "display: flex; align-items: center; gap: 12px; padding: 12px 16px; font-size: 15px; cursor: pointer; "
    "background: ";
constexpr const char* kItemIcon = "width: 22px; height: 22px; display: flex; flex-shrink: 0;";
constexpr const char* kChipBar = "padding: 8px 12px; background: var(--tc-bg-secondary);";
constexpr const char* kChip =
    "display: inline-flex; align-items: center; gap: 6px; padding: 4px 4px 4px 12px; border-radius: 16px; "
    "background: var(--tc-bg-primary); font-size: 13px;";
constexpr const char* kChipClear =
    "width: 26px; height: 26px; border-radius: 50%; border: none; background: transparent; cursor: pointer; "
    "color: var(--tc-text-secondary);";
constexpr const char* kTabs =
    "display: flex; overflow-x: auto; border-bottom: 0.5px solid var(--tc-separator);";

struct FilterItem {
  const char* label;
  UserFilterKind kind;
};
// The position in this table becomes the element id, "filter-item-0" to "filter-item-3", so
// reordering changes the ids. The labels also serve as the chip's text.
constexpr std::array<FilterItem, 4> kFilterItems{{{"All result (no filter)", UserFilterKind::None},
                                                  {"From specific user", UserFilterKind::From},
                                                  {"Mention specific user", UserFilterKind::Mention},
                                                  {"Reply to specific user", UserFilterKind::ReplyTo}}};

// A kind without a row in the table gives an empty label, so a new kind needs a row there too.
const char* filter_label(UserFilterKind kind) {
  for (const FilterItem& item : kFilterItems) {
    if (item.kind == kind) return item.label;
  }
  return "";
}

// The inspection mode is tested first, so its notice replaces the hint of any active filter. The
// kind None leaves the switch and gets the plain "Search".
std::string placeholder_for(const UserFilter& filter) {
  if (le_mode::is_le_mode_active()) return "Read-only \u2014 Law Enforcement inspection mode";
  switch (filter.kind) {
    case UserFilterKind::From:
      return "Type a username\u2026";
    case UserFilterKind::Mention:
    case UserFilterKind::ReplyTo:
      return "Type a username (no @)\u2026";
    case UserFilterKind::None:
      break;
  }
  return "Search";
}

Element filter_menu(const SearchState& s) {
  using namespace veltra::html;
  if (!s.filter_menu_open.read()) return veltra::empty();
  const UserFilter current = s.user_filter.read();
  auto close = [open = s.filter_menu_open] { open.set(false); };
  std::vector<Element> items;
  items.push_back(div({style(kFilterHeading)}, "Filter by"));
  for (std::size_t i = 0; i < kFilterItems.size(); ++i) {
    // Picking an item stores this value whole, so a name typed for an earlier filter is dropped.
    // The first item has the kind None and thereby removes the filter.
    const UserFilter value{kFilterItems[i].kind, ""};
    const bool chosen = current == value;
    items.push_back(
        div({key("fi-" + std::to_string(i)), id("filter-item-" + std::to_string(i)),
             style(std::string(kFilterItem) + (chosen ? "var(--tc-input-bg);" : "transparent;")),
             on_click([s, value] {
               s.user_filter.set(value);
               s.filter_menu_open.set(false);
             })},
            span({style(kItemIcon), dangerous_inner_html(components::icon(components::Icon::Person,
                                                                          {.size = 22, .round = false}))}),
            span(kFilterItems[i].label)));
  }
  std::vector<Element> parts;
  parts.push_back(div({id("filter-menu-backdrop"), style(kFilterBackdrop), on_click(close)}));
  // Comes after the backdrop as its sibling, not inside it, so clicks on the items do not pass
  // through the backdrop's close handler.
  parts.push_back(div({id("filter-menu"), style(kFilterCard)}, std::move(items)));
  return veltra::fragment(std::move(parts));
}

// The clear button stores a default UserFilter, which drops kind and name together. The box then
// shows the global text again.
Element filter_chip(const SearchState& s) {
  using namespace veltra::html;
  const UserFilter filter = s.user_filter.read();
  if (filter.kind == UserFilterKind::None) return veltra::empty();
  return div({id("filter-chip"), style(kChipBar)},
             span({style(kChip)}, span(filter_label(filter.kind)),
                  button({id("filter-chip-clear"), type("button"), style(kChipClear),
                          on_click([f = s.user_filter] { f.set({}); })},
                         "\u2715")));
}

}  // namespace

// The scope has to be put back here because scope_tabs shows nothing once the text is empty: a
// leftover Global would stay chosen with no tab on screen to tell.
void reset_search(const SearchState& s) {
  s.filter_menu_open.set(false);
  s.global.text.set("");
  s.global.scope.set(SearchScope::OwnChats);
}

Element search_area(const SearchState& s) {
  using namespace veltra::html;
  const bool le = le_mode::is_le_mode_active();
  const std::string& text = s.global.text.read();
  const UserFilter filter = s.user_filter.read();
  // The icon goes by the global text, not by the filter's name. Only the form for a non-empty text
  // has a click handler, and that handler clears the text and leaves the user filter as it is.
  Element icon =
      text.empty()
          ? span({id("search-icon"), style("width: 16px; height: 16px; display: flex; cursor: default;"),
                  dangerous_inner_html(components::icon(components::Icon::Search,
                                                        {.size = 16, .color = "#999", .round = false}))})
          : span({id("search-clear"), style("width: 16px; height: 16px; display: flex; cursor: pointer;"),
                  dangerous_inner_html(
                      components::icon(components::Icon::Close, {.size = 16, .round = false})),
                  on_click([g = s.global] {
                    // The text is looked at again at click time, since it may have been emptied
                    // after this handler was built; there is then nothing to reset.
                    if (g.text.peek().empty()) return;
                    reset_global_search(g);
                    g.text.set("");
                    g.scope.set(SearchScope::OwnChats);
                  })});
  // Sends the typed value to one of two places. With a filter active it becomes the filter's name
  // and the global search is left untouched; otherwise it starts the global search over with the
  // new text. The mode test repeats what the read-only attribute does, so an input event that
  // still arrives changes nothing.
  auto typed = [s](veltra::FormData& e) {
    if (le_mode::is_le_mode_active()) return;
    if (s.user_filter.peek().kind != UserFilterKind::None) {
      // Changes the name in place so that the chosen kind survives each keystroke.
      s.user_filter.with_mut([&](UserFilter& f) { f.username = e.value; });
      return;
    }
    // The reset comes before the new text is stored, so the typed value stands whatever the reset
    // does to the text.
    reset_global_search(s.global);
    s.global.text.set(e.value);
  };
  // Decides which value the box shows. With "cat" typed and "From specific user" then picked, the
  // box turns empty for the name, but "cat" stays in the global text and the tabs stay visible;
  // removing the filter brings "cat" back into the box.
  const bool filtering = filter.kind != UserFilterKind::None;
  std::vector<Element> parts;
  parts.push_back(div(
      {style(kArea)},
      div({style(kBox)}, std::move(icon),
          input({id("chat-list-search"), type("text"), maxlength(std::to_string(kSearchMaxChars)),
                 style(kInput), placeholder(placeholder_for(filter)), readonly(le),
                 value(filtering ? filter.username : text), on_input(std::move(typed))})),
      span({id("filter-button"),
            style(std::string("width: 24px; height: 24px; display: flex; cursor: pointer; color: ") +
                  (filtering ? "var(--tc-accent);" : "#666;")),
            dangerous_inner_html(components::icon(components::Icon::Filter, {.size = 24, .round = false})),
            on_click([open = s.filter_menu_open] { open.set(!open.peek()); })}),
      filter_menu(s)));
  // Added outside the flex row, so the chip gets a line of its own below the box.
  parts.push_back(filter_chip(s));
  return div({id("chat-list-search-area")}, std::move(parts));
}

// Depends on the global text alone: a name typed into a user filter does not bring up the tabs.
Element scope_tabs(const SearchState& s) {
  using namespace veltra::html;
  if (s.global.text.read().empty()) return veltra::empty();
  const SearchScope current = s.global.scope.read();
  std::vector<Element> tabs;
  for (auto [scope, label] :
       {std::pair{SearchScope::OwnChats, "Your chats"}, std::pair{SearchScope::Global, "Global"}}) {
    const bool on = scope == current;
    // The enum's number is part of the key and id, so renumbering SearchScope changes the ids.
    const std::string tab_key = "message-search-scope-" + std::to_string(static_cast<int>(scope));
    tabs.push_back(div(
        {key(tab_key), id(tab_key),
         style(std::string("padding: 8px 14px; font-size: 13px; white-space: nowrap; cursor: pointer; ") +
               (on ? "font-weight: 600; color: var(--tc-accent); border-bottom: 2px solid var(--tc-accent);"
                   : "font-weight: 400; color: var(--tc-text-secondary); border-bottom: 2px solid "
                     "transparent;")),
         on_click([s, scope] {
           s.global.scope.set(scope);
           // Global ends the user filter, which takes the chip away and returns the box to the
           // global text. Going back to "Your chats" does not restore the filter.
           if (scope == SearchScope::Global) s.user_filter.set({});
         })},
        label));
  }
  return div({id("message-search-scopes"), style(kTabs)}, std::move(tabs));
}

}  // namespace tavik::chat_list
