/*
 * Builds the element tree of the emoji and GIF sheet from the signals in its props and keeps no
 * state of its own. GifPicker settles the mode and the tab, then hands the props to emoji_tab or
 * gif_tab, which read the signals they show and return a fragment of search bar, grid or text
 * block. Clicks and typing go the other way: a handler holds a copy of the props, or of one
 * signal, and sets a signal or calls a function of gif_picker_actions. The style constants are
 * plain CSS or fmt patterns, whose arguments must come in the order of the placeholders.
 */
#include "src/ui/chat_view/gif_picker/gif_picker.h"

#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "src/ui/chat_view/gif_picker/emoji_list.h"
#include "src/ui/chat_view/gif_picker/gif_picker_actions.h"
#include "src/ui/components/app_top_bar.h"
#include "src/ui/components/icons.h"
#include "src/ui/components/palette.h"
#include "src/ui/state/media_cache/media_cache.h"
#include "src/ui/state/user_content/emoji_usage.h"
#include "veltra/vdom/html.h"

namespace tavik::gif_picker {

namespace {

using namespace veltra::html;

constexpr const char* kRoot =
    "position: absolute; inset: 0; z-index: 5100; background: {}; display: flex; flex-direction: column; "
    "color: {};";
constexpr const char* kTabBar =
    "display: grid; grid-template-columns: repeat(2, 1fr); gap: 6px; padding: 8px 12px; border-bottom: 0.5px "
    "solid {}; flex-shrink: 0;";
// Takes background, text colour and border colour. All three are strings, so swapped arguments
// would still format and only show as wrong colours.
constexpr const char* kTabButton =
    "height: 34px; border-radius: 10px; display: flex; align-items: center; justify-content: center; "
    "font-size: "
    "12px; font-weight: 900; cursor: pointer; opacity: 1; background: {}; color: {}; border: 1px solid {};";
// Used without fmt. The bottom padding is the safe-area inset plus 16px: an inset of 34px gives
// 50px. When the app's own variable is not set, the browser's inset is used, and 0px where there
// is none.
constexpr const char* kScrollArea =
    "flex: 1; min-height: 0; overflow-y: auto; padding: 12px 14px calc(var(--safe-area-bottom-effective, "
    "env(safe-area-inset-bottom, 0px)) + 16px);";
constexpr const char* kSearchBar =
    "display: flex; align-items: center; gap: 8px; border: 1px solid {}; border-radius: 10px; background: "
    "{}; "
    "padding: 0 10px; min-height: 42px;";
constexpr const char* kSearchIconBox = "width: 18px; height: 18px; flex-shrink: 0;";
// min-width: 0 lets the field shrink below its default width, so it stays inside the bar on narrow
// screens.
constexpr const char* kSearchInput =
    "flex: 1; min-width: 0; border: none; background: transparent; outline: none; font-size: 15px; color: "
    "{}; "
    "height: 40px;";
constexpr const char* kCategoryStrip = "display: flex; gap: 6px; padding: 10px 0 12px;";
constexpr const char* kCategoryButton =
    "flex-shrink: 0; height: 34px; min-width: 40px; padding: 0 10px; border-radius: 10px; display: flex; "
    "align-items: center; justify-content: center; font-size: 18px; cursor: pointer; background: {}; border: "
    "1px "
    "solid {};";
constexpr const char* kCategoryPicture = "width: 24px; height: 24px; pointer-events: none;";
// minmax(0, 1fr) keeps the eight columns equal; with a plain 1fr, a picture wider than its share
// would widen its column.
constexpr const char* kEmojiGrid =
    "display: grid; grid-template-columns: repeat(8, minmax(0, 1fr)); gap: 6px;";
constexpr const char* kEmojiCell =
    "aspect-ratio: 1; min-height: 36px; border-radius: 10px; background: {}; display: flex; align-items: "
    "center; "
    "justify-content: center; cursor: pointer; border: 1px solid {};";
constexpr const char* kEmojiPicture = "width: 32px; height: 32px; pointer-events: none;";
constexpr const char* kEmptyBlock = "padding: 28px 12px; text-align: center; color: {}; font-size: 14px;";
constexpr const char* kGifGrid =
    "display: grid; grid-template-columns: repeat(2, minmax(0, 1fr)); gap: 10px; margin-top: 10px;";
constexpr const char* kGifCell =
    "border: 1px solid {}; border-radius: 10px; overflow: hidden; background: {}; cursor: pointer;";
// The fixed height with object-fit: cover crops previews of any shape to one box, so rows are
// level and do not jump when a picture arrives.
constexpr const char* kGifPicture =
    "width: 100%; height: 118px; object-fit: cover; display: block; background: #111;";
constexpr const char* kCredit =
    "margin-top: 14px; padding: 8px 0; text-align: center; font-size: 11px; color: {}; letter-spacing: "
    "0.4px;";

using palette::kAccentFill;
using palette::kSeparator;
constexpr const char* kRoundGrey = "#383A40";
constexpr const char* kMuted = "#949BA4";
constexpr const char* kLightText = "#DBDEE1";

// Shared by both tabs. The field shows `text`, so on_text has to bring the typed text back into
// the signal that `text` was read from. It gets the field's whole value, not the last key.
veltra::Element search_bar(std::string_view hint, const std::string& text, std::string_view test_id,
                           std::function<void(std::string)> on_text) {
  return div({style(fmt::format(kSearchBar, kSeparator, kRoundGrey))},
             span({style(kSearchIconBox), dangerous_inner_html(components::icon(
                                              components::Icon::Search, {.size = 18, .color = "#949BA4"}))}),
             input({attr("data-app-test", test_id), type("text"), placeholder(std::string(hint)), value(text),
                    style(fmt::format(kSearchInput, kLightText)),
                    on_input([on_text = std::move(on_text)](veltra::FormData& e) { on_text(e.value); })}));
}

// A tab adds at most one such block and one tab is shown at a time, so the test id names at most
// one element.
veltra::Element empty_block(std::string text) {
  return div({attr("data-app-test", "picker-empty"), style(fmt::format(kEmptyBlock, kMuted))},
             std::move(text));
}

// The loop index is also the tab value given to select_picker_tab, so the labels must keep the
// order of kEmojiTab (0) and kGifTab (1).
veltra::Element tab_bar(const GifPickerProps& p, std::uint8_t current) {
  std::vector<veltra::Element> buttons;
  const char* labels[] = {"Emoji", "GIF"};
  for (std::uint8_t i = 0; i < 2; ++i) {
    const bool on = i == current;
    // The handler runs after this function has returned, so it copies the props rather than
    // keeping the reference.
    buttons.push_back(div({key(fmt::format("media-picker-tab-{}", i)),
                           attr("data-app-test", fmt::format("media-picker-tab-{}", i)),
                           style(fmt::format(kTabButton, on ? kAccentFill : kRoundGrey, on ? "white" : kMuted,
                                             on ? kAccentFill : kSeparator)),
                           on_click([p, i] { select_picker_tab(p, i); })},
                          labels[i]));
  }
  return div({style(fmt::format(kTabBar, kSeparator))}, std::move(buttons));
}

// `index` is the value stored in emoji_category, which is one more than the catalogue index for
// all buttons but "Most used".
veltra::Element category_button(const GifPickerProps& p, std::uint32_t index, std::uint32_t current,
                                std::string_view name, std::string_view code) {
  const bool on = index == current;
  return div(
      {key(fmt::format("emoji-cat-{}", index)), attr("data-app-test", fmt::format("emoji-cat-{}", index)),
       style(fmt::format(kCategoryButton, on ? kAccentFill : kRoundGrey, on ? kAccentFill : kSeparator)),
       title(std::string(name)), on_click([p, index] { p.emoji_category.set(index); })},
      img({src(emoji_catalog::emoji_picture_src(code)), alt(std::string(name)), attr("loading", "lazy"),
           style(kCategoryPicture)}));
}

veltra::Element emoji_tab(const GifPickerProps& p) {
  const std::string& query = p.emoji_query.read();
  const std::uint32_t category = p.emoji_category.read();
  std::vector<veltra::Element> parts;
  // The text is stored untrimmed, so a single space already counts as a search: it hides the strip
  // below.
  parts.push_back(search_bar("Search emoji", query, "emoji-search",
                             [q = p.emoji_query](std::string text) { q.set(std::move(text)); }));
  if (query.empty()) {
    std::vector<veltra::Element> buttons;
    buttons.push_back(category_button(p, kMostUsedCategory, category, "Most used", "1F550"));
    // Value 0 belongs to "Most used", so catalogue entry i gets i + 1: the first of the eleven
    // categories is 1, the last 11.
    for (std::uint32_t i = 0; i < emoji_catalog::kEmojiCategoryCount; ++i) {
      const auto& c = emoji_catalog::EMOJI_CATEGORIES[i];
      buttons.push_back(category_button(p, i + 1, category, c.name, c.icon_code));
    }
    parts.push_back(div({class_("tc-drag-scroll"), style(kCategoryStrip)}, std::move(buttons)));
  }
  const EmojiList list = emoji_list(query, category, user_content::EMOJI_USAGE.read());
  if (list.empty()) {
    parts.push_back(
        empty_block(query.empty() ? "No emoji in this category." : "No emoji match your search."));
  } else {
    std::vector<veltra::Element> cells;
    cells.reserve(list.size());
    for (const emoji_catalog::EmojiEntry& e : list) {
      // `e` is copied into the handler because `list` is local to this render and gone by the time
      // of a click.
      cells.push_back(div(
          {key(fmt::format("emoji-picker-{}", e.code)),
           attr("data-app-test", fmt::format("emoji-picker-{}", e.code)),
           style(fmt::format(kEmojiCell, kRoundGrey, kSeparator)), on_click([p, e] { pick_emoji(p, e); })},
          img({src(emoji_catalog::emoji_picture_src(e.code)), alt(std::string(e.glyph)),
               attr("loading", "lazy"), style(kEmojiPicture)})));
    }
    parts.push_back(div({attr("data-app-test", "emoji-grid"), style(kEmojiGrid)}, std::move(cells)));
  }
  return veltra::fragment(std::move(parts));
}

// The order of the tests matters: a list that is not empty is shown whatever the other signals
// say, so the previous GIFs stay up while a new search runs. Only an empty list leads on to the
// loading text or one of the two empty texts.
veltra::Element gif_tab(const GifPickerProps& p) {
  const std::string& query = p.gif_query.read();
  const std::vector<klipy::PickerGif>& gifs = p.gifs.read();
  std::vector<veltra::Element> parts;
  parts.push_back(search_bar("Search KLIPY", query, "gif-search",
                             [p](std::string text) { on_gif_search_input(p, std::move(text)); }));
  if (!gifs.empty()) {
    std::vector<veltra::Element> cells;
    cells.reserve(gifs.size());
    for (const klipy::PickerGif& gif : gifs) {
      cells.push_back(div({key("klipy-gif-" + gif.id), attr("data-app-test", "klipy-gif-" + gif.id),
                           style(fmt::format(kGifCell, kSeparator, kRoundGrey)),
                           on_click([p, gif] { confirm_send_gif(p, gif); })},
                          img({src(media_cache::media_cached_src(gif.url)), alt("GIF"),
                               attr("loading", "lazy"), style(kGifPicture)})));
    }
    parts.push_back(div({attr("data-app-test", "gif-grid"), style(kGifGrid)}, std::move(cells)));
  } else if (!p.gifs_loaded.read()) {
    parts.push_back(empty_block("Loading trending GIFs from KLIPY..."));
  } else if (query.empty()) {
    // A failed request ends here too, since it is applied as an empty list; hence the hint about
    // the connection.
    parts.push_back(empty_block("No trending GIFs available right now. Check your connection or try again."));
  } else {
    parts.push_back(empty_block("No GIFs match your search."));
  }
  // Added in every state, below the grid as well as below a text.
  parts.push_back(div({style(fmt::format(kCredit, kMuted))}, "Powered by KLIPY"));
  return veltra::fragment(std::move(parts));
}

}  // namespace

// A set reaction_target overrides the stored tab: with picker_tab at kGifTab the sheet still shows
// the emoji tab, titled "More Emoji", without a tab bar. The stored value is not changed here.
veltra::Element GifPicker(const GifPickerProps& p) {
  const bool reacting = p.reaction_target.read().has_value();
  const std::uint8_t tab = reacting ? kEmojiTab : p.picker_tab.read();
  const char* title = reacting ? "More Emoji" : tab == kGifTab ? "GIFs" : "Emoji";
  components::AppTopBarProps bar;
  bar.title = title;
  bar.show_back = true;
  // Goes through close_picker_sheet because that also clears reaction_target; setting only
  // picker_open would make the next opening start in "More Emoji" mode.
  bar.on_back = [p] { close_picker_sheet(p); };
  return div(
      {attr("data-app-test", "gif-picker"), style(fmt::format(kRoot, "var(--tc-input-bg)", kLightText))},
      veltra::component(components::AppTopBar, std::move(bar)), reacting ? veltra::empty() : tab_bar(p, tab),
      div({style(kScrollArea)}, tab == kGifTab ? gif_tab(p) : emoji_tab(p)));
}

}  // namespace tavik::gif_picker
