/*
 * Renders the card collection screen and drives lootbox opening from it. CollectiblesTab creates
 * the tab's signals, joins the shown holdings with the catalogue and builds the page from the
 * helpers above it, or shows the activity log alone while that flag is set. Clicks on a blank
 * slot, the open button and the dialog buttons all end in start_opening, which hands the work to
 * open_lootboxes and puts the returned texts into the slots signal. The lootbox count comes in
 * through the props, while page, flags and slots belong to the tab.
 */
#include "src/ui/brainrot_catalog/collectibles_tab/collectibles_tab.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "src/ui/brainrot_catalog/card_fields.h"
#include "src/ui/brainrot_catalog/collectibles_tab/lootbox_opening.h"
#include "src/ui/components/app_top_bar.h"
#include "src/ui/components/icons.h"
#include "src/ui/components/overlay.h"
#include "src/ui/state/economy/brainrot_activity.h"
#include "src/ui/state/economy/card_holdings.h"
#include "src/ui/state/le_mode/le_mode.h"
#include "src/ui/state/toast/toast.h"
#include "veltra/time.h"
#include "veltra/vdom/hooks.h"
#include "veltra/vdom/html.h"

namespace tavik::collectibles {

namespace {

using Slots = std::vector<std::string>;

constexpr std::string_view kLeToast = "Not available in Law Enforcement mode";

constexpr std::string_view kPage =
    "display: flex; flex-direction: column; height: 100%; min-height: 0; background: var(--tc-bg-primary); "
    "color: var(--tc-text-primary);";
// min-height: 0 lets this flex child shrink below its content's height, so the body scrolls inside
// the page instead of stretching it.
constexpr std::string_view kBody =
    "flex: 1; min-height: 0; overflow-y: auto; padding: 12px 12px 96px; display: flex; flex-direction: "
    "column; "
    "gap: 12px;";
constexpr std::string_view kLine = "font-size: 13px; color: var(--tc-text-secondary);";
constexpr std::string_view kSummary = "font-size: 15px; font-weight: 700;";
constexpr std::string_view kLootboxArea =
    "display: flex; flex-direction: column; align-items: center; gap: 10px; padding: 12px; border-radius: "
    "12px; "
    "background: var(--tc-bg-secondary);";
constexpr std::string_view kStack = "display: flex; cursor: pointer;";
// The negative margin pulls a box 14px over the one before it, which makes the row look like a
// stack.
constexpr std::string_view kStackedBox =
    "width: 36px; height: 36px; margin-left: -14px; border-radius: 8px; background: #FFC107; "
    "border: 2px solid #3A3D44;";
constexpr std::string_view kSlots =
    "display: grid; grid-template-columns: repeat(3, 1fr); gap: 6px; width: 100%;";
constexpr std::string_view kSlot =
    "min-height: 44px; border-radius: 8px; padding: 6px; font-size: 11px; text-align: center; display: flex; "
    "align-items: center; justify-content: center; background: #3A3D44; color: #fff;";
constexpr std::string_view kBlankSlot =
    "min-height: 44px; border-radius: 8px; border: 1px dashed var(--tc-separator); cursor: pointer;";
// Ends in a semicolon and a space because the result of able() is appended to it; kPagerButton
// does the same.
constexpr std::string_view kButton =
    "padding: 10px 18px; border-radius: 10px; border: none; background: var(--tc-accent-fill); color: #fff; "
    "font-size: 14px; font-weight: 700; ";
constexpr std::string_view kGrid = "display: grid; grid-template-columns: repeat(3, 1fr); gap: 8px;";
// A format string: the placeholder takes the card's colour for the border. position: relative
// makes the tile the anchor for its two absolutely placed badges.
constexpr std::string_view kTile =
    "position: relative; display: flex; flex-direction: column; align-items: center; gap: 4px; padding: 8px; "
    "border-radius: 10px; border: 1px solid {}; background: var(--tc-bg-secondary);";
constexpr std::string_view kTileImage = "width: 72px; height: 72px; object-fit: contain;";
constexpr std::string_view kRarityBadge =
    "position: absolute; top: 4px; left: 4px; font-size: 9px; font-weight: 700; padding: 1px 4px; "
    "border-radius: 4px; background: rgba(0,0,0,0.5); color: #fff;";
constexpr std::string_view kLabelBadge =
    "position: absolute; top: 4px; right: 4px; font-size: 9px; font-weight: 700; padding: 1px 4px; "
    "border-radius: 4px; color: #fff; background: {};";
constexpr std::string_view kTileName = "font-size: 12px; font-weight: 600; text-align: center;";
constexpr std::string_view kTileCount = "font-size: 11px; color: var(--tc-text-secondary);";
constexpr std::string_view kPager = "display: flex; align-items: center; justify-content: center; gap: 8px;";
constexpr std::string_view kPagerButton =
    "padding: 4px 10px; border-radius: 6px; border: none; background: var(--tc-bg-secondary); "
    "color: var(--tc-text-primary); ";
// flex-end puts the card at the bottom edge, where kSheet with its rounded top corners reads as a
// bottom sheet.
constexpr components::OverlayLook kBackdrop{
    .z_index = 500, .backdrop = "rgba(0,0,0,0.45)", .padding = "0", .align_items = "flex-end"};
constexpr std::string_view kSheet =
    "width: 100%; z-index: 501; background: var(--tc-bg-primary); border-radius: 16px 16px 0 0; padding: "
    "20px; "
    "display: flex; flex-direction: column; gap: 12px; align-items: stretch;";
constexpr std::string_view kActivityRow =
    "display: flex; flex-direction: column; gap: 2px; padding: 10px 0; border-bottom: 0.5px solid "
    "var(--tc-separator);";

// Changes the look alone. Callers also set disabled from the same condition, and the two have to
// agree.
std::string able(bool can_act) {
  return can_act ? "cursor: pointer; opacity: 1;" : "cursor: not-allowed; opacity: 0.6;";
}

// Takes whole hours since the Unix epoch. Adding 24 before the second modulo keeps the result in 0
// to 23 for negative input too: -1 gives 23:00, and 24 gives 00:00, so callers may pass hour + 1
// without wrapping it.
std::string hour_text(std::int64_t hour) { return fmt::format("{:02}:00 UTC", ((hour % 24) + 24) % 24); }

// Refused in Law Enforcement mode, with the toast.
bool le_refused() {
  // True means the caller must stop; the user has then already been told why.
  if (!le_mode::is_le_mode_active()) return false;
  toast::show_toast(kLeToast);
  return true;
}

// Handles to the signals created in CollectiblesTab. Click handlers copy them by value, since they
// run after the render call that built this struct has returned.
struct TabState {
  veltra::Signal<std::size_t> page;
  veltra::Signal<bool> activity_open;
  veltra::Signal<bool> dialog_open;
  veltra::Signal<Slots> slots;
};

// Shared end point of the opening clicks. The mode is checked first, so a refused click shows the
// toast even with no boxes left. The slots are cleared after both checks, so a click that opens
// nothing leaves the earlier pulls on screen.
void start_opening(veltra::Signal<std::uint32_t> count, LootboxOpenAmount amount,
                   veltra::Signal<Slots> slots) {
  if (le_refused()) return;
  if (boxes_to_open(amount, count.peek()) == 0) return;
  slots.set({});
  open_lootboxes(count, amount, [slots](std::vector<std::string> pulled) {
    // The tab may be gone: a write through its handle is then a no-op.
    if (!slots.alive()) return;
    // Appends instead of replacing, so texts delivered in more than one call would add up. Past
    // nine, the oldest go: with 12 texts the first 3 are erased. The size check is needed because
    // end() - 9 would point before begin() on a shorter list.
    slots.with_mut([&](Slots& shown) {
      for (auto& text : pulled) shown.push_back(std::move(text));
      if (shown.size() > kLootboxSlots)
        shown.erase(shown.begin(), shown.end() - static_cast<std::ptrdiff_t>(kLootboxSlots));
    });
  });
}

// Takes the place of the whole tab, not of a part of it. Back just clears the flag; the page and
// the slots live in signals held by CollectiblesTab, so they are still there on return.
veltra::Element activity_log(const TabState& state) {
  using namespace veltra::html;
  const auto& entries = economy::BRAINROT_ACTIVITY.read();
  std::vector<veltra::Element> rows;
  // Walks backwards, so the entry added at the end of the list is shown at the top. The key uses
  // the entry's id rather than its position, which shifts with each new entry.
  for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
    rows.push_back(div({key(fmt::format("activity-{}", it->id)), style(kActivityRow)},
                       div({style(kSummary)}, it->title), div({style(kLine)}, it->detail),
                       div({style(kLine)}, it->time)));
  }
  if (rows.empty()) rows.push_back(div({style(kLine)}, "No activity yet."));
  components::AppTopBarProps bar;
  bar.title = "Activity Log";
  bar.show_back = true;
  bar.on_back = [open = state.activity_open] { open.set(false); };
  return div({style(kPage)}, veltra::component(components::AppTopBar, std::move(bar)),
             div({id("brainrot-activity"), style(kBody)}, std::move(rows)));
}

// Draws the stack, the nine slots and the open button. The stack leads to the dialog, a blank slot
// opens one box, and the button opens up to nine.
veltra::Element lootbox_area(veltra::Signal<std::uint32_t> count_signal, const TabState& state) {
  using namespace veltra::html;
  const std::uint32_t count = count_signal.read();
  const Slots& slots = state.slots.read();
  std::vector<veltra::Element> stacked;
  // At most five boxes are drawn, however many are held; the real number appears in the button
  // label and the dialog.
  for (std::uint32_t i = 0; i < std::min<std::uint32_t>(count, 5); ++i)
    stacked.push_back(div({key(fmt::format("lootbox-stacked-{}", i)), style(kStackedBox)}));
  std::vector<veltra::Element> cells;
  for (std::size_t i = 0; i < kLootboxSlots; ++i) {
    if (i < slots.size()) {
      cells.push_back(div({key(fmt::format("lootbox-slot-{}", i)), style(kSlot)}, slots[i]));
    } else {
      // Blank cells follow the filled ones and have their own key prefix, so a cell that gets
      // filled is a different node from the clickable blank one. With three pulls shown, a click
      // on the fourth cell clears those three first, and the new pull starts again at the first
      // cell.
      cells.push_back(div({key(fmt::format("lootbox-slot-blank-{}", i)), style(kBlankSlot),
                           on_click([count_signal, s = state.slots] {
                             start_opening(count_signal, LootboxOpenAmount::One, s);
                           })}));
    }
  }
  // Holding 4 gives "Open 4" and holding 20 gives "Open 9". The 9 here, in the slots line below
  // and in the dialog is written out, so a change to kLootboxSlots has to be carried over to them.
  const std::string label =
      count == 0 ? "No boxes left" : fmt::format("Open {}", std::min<std::uint32_t>(count, 9));
  return div({id("lootbox-area"), style(kLootboxArea)},
             div({id("lootbox-stack"), style(kStack), on_click([open = state.dialog_open] {
                    // Refusing here keeps the dialog from appearing at all in that mode. An empty
                    // stack can still be clicked: the dialog then says that no boxes are left and
                    // disables both buttons.
                    if (!le_refused()) open.set(true);
                  })},
                 std::move(stacked)),
             div({style(kSlots)}, std::move(cells)),
             div({style(kLine)}, fmt::format("You opened {} of 9 slots", slots.size())),
             button({id("lootbox-open"), style(std::string(kButton) + able(count > 0)), disabled(count == 0),
                     on_click([count_signal, s = state.slots] {
                       start_opening(count_signal, LootboxOpenAmount::UpToNine, s);
                     })},
                    label));
}

veltra::Element lootbox_dialog(veltra::Signal<std::uint32_t> count_signal, const TabState& state) {
  using namespace veltra::html;
  const std::uint32_t count = count_signal.read();
  const std::string have = count == 0   ? "No lootboxes left!"
                           : count == 1 ? "You have 1 lootbox!"
                                        : fmt::format("You have {} lootboxes!", count);
  // Builds the click handler for one amount. The dialog is closed first, so it goes away even when
  // start_opening refuses, for instance because the mode was switched on while the dialog was
  // open.
  auto open_with = [count_signal, state](LootboxOpenAmount amount) {
    return [count_signal, state, amount] {
      state.dialog_open.set(false);
      start_opening(count_signal, amount, state.slots);
    };
  };
  // With 30 boxes the buttons read "Open All (30)" and "Open 9 (max)". Opening all may bring more
  // texts than there are slots, in which case start_opening keeps the last nine.
  return components::overlay({.name = "lootbox-dialog",
                              .look = kBackdrop,
                              .on_close = [open = state.dialog_open] { open.set(false); },
                              .card_style = std::string(kSheet),
                              .backdrop_id = "lootbox-dialog"},
                             {div({style(kSummary)}, "How many brainrot lootboxes would you like to open?"),
                              div({style(kLine)}, have),
                              button({id("lootbox-open-all"), style(std::string(kButton) + able(count > 0)),
                                      disabled(count == 0), on_click(open_with(LootboxOpenAmount::All))},
                                     fmt::format("Open All ({})", count)),
                              button({id("lootbox-open-max"), style(std::string(kButton) + able(count > 0)),
                                      disabled(count == 0), on_click(open_with(LootboxOpenAmount::UpToNine))},
                                     fmt::format("Open {} (max)", std::min<std::uint32_t>(count, 9)))});
}

// normal counts the plain copies, while card.quantity also includes the golden ones: 3 plain and 2
// golden copies read "Owned x3" and "Total 5". A card held just as golden therefore shows "Owned
// x0" with a total above zero.
veltra::Element card_tile(const brainrot_catalog::BrainrotCatalogEntry& card, std::uint32_t normal) {
  using namespace veltra::html;
  const bool gold = !card.badge.empty();
  return div({key(fmt::format("brainrot-{}", card.id)), style(fmt::format(kTile, card.colour))},
             img({src(card.sprite_url), alt(card.name), style(kTileImage)}),
             span({style(kRarityBadge)}, brainrot_catalog::card_rarity(card.id)),
             span({style(fmt::format(kLabelBadge, gold ? "#FFC107" : "#3A3D44"))}, gold ? "GOLD" : "LOOTBOX"),
             div({style(kTileName)}, card.name),
             div({style(kTileCount)}, fmt::format("Owned x{} \u2022 Total {}", normal, card.quantity)));
}

// page is zero-based and already clamped, and pages must be at least 1, because pages - 1 would
// wrap around at zero. CollectiblesTab ensures both.
veltra::Element pager(std::size_t page, std::size_t pages, veltra::Signal<std::size_t> page_signal) {
  using namespace veltra::html;
  // The target page is fixed at render time and captured by value, as the handler outlives this
  // call. The handler checks can itself, so it does not rely on the disabled attribute alone.
  auto pager_button = [&](std::string_view dom_id, std::string_view text, bool can, std::size_t to) {
    return button({id(dom_id), style(std::string(kPagerButton) + able(can)), disabled(!can),
                   on_click([page_signal, to, can] {
                     if (can) page_signal.set(to);
                   })},
                  std::string(text));
  };
  // With 39 pages, index 38 is the last: 38 + 1 < 39 is false, so next and last are disabled. The
  // fallback targets below keep page - 1 from wrapping on the first page.
  const bool back = page > 0, forward = page + 1 < pages;
  return div({style(kPager)}, pager_button("pager-first", "\u00ab", back, 0),
             pager_button("pager-previous", "\u2039", back, back ? page - 1 : 0),
             span({id("pager-label"), style(kLine)}, fmt::format("Page {} of {}", page + 1, pages)),
             pager_button("pager-next", "\u203a", forward, forward ? page + 1 : page),
             pager_button("pager-last", "\u00bb", forward, pages - 1));
}

}  // namespace

veltra::Element CollectiblesTab(const CollectiblesTabProps& props) {
  using namespace veltra::html;
  // All four hooks run before the early return for the activity log, so their order is the same in
  // both kinds of render.
  const TabState state{veltra::use_signal([] { return std::size_t{0}; }),
                       veltra::use_signal([] { return false; }), veltra::use_signal([] { return false; }),
                       veltra::use_signal([] { return Slots{}; })};
  if (state.activity_open.read()) return activity_log(state);

  // While inspecting, the inspected account's cards.
  const economy::ShownHoldings holdings = economy::shown_holdings();
  // The entries come back with plain and golden copies already summed. The plain map is still
  // needed further down for the "Owned" figure.
  const auto cards = brainrot_catalog::parse_brainrot_catalog(holdings.ownership, holdings.golden);
  const auto& ownership = holdings.ownership;
  // A card with 2 plain copies and 1 golden adds 1 to distinct and 3 to copies.
  std::size_t distinct = 0, copies = 0;
  for (const auto& card : cards) {
    distinct += card.quantity > 0 ? 1 : 0;
    copies += card.quantity;
  }
  // Rounds up: 465 cards at 12 per page give 39 pages, the last holding 9. An empty catalogue
  // still counts as one page, which keeps pages - 1 valid.
  const std::size_t pages = std::max<std::size_t>(1, (cards.size() + kCardsPerPage - 1) / kCardsPerPage);
  // Clamps for display without writing the signal back, so a stored page past the end shows the
  // last page.
  const std::size_t page = std::min(state.page.read(), pages - 1);
  std::vector<veltra::Element> tiles;
  // On page index 38 this runs from 456 up to 465, since the catalogue ends before 39 * 12 = 468.
  for (std::size_t i = page * kCardsPerPage; i < std::min(cards.size(), (page + 1) * kCardsPerPage); ++i) {
    // Ids are unsigned in the entries but signed as map keys, hence the cast. A card missing from
    // the map has no plain copies.
    auto held = ownership.find(static_cast<std::int32_t>(cards[i].id));
    tiles.push_back(card_tile(cards[i], held == ownership.end() ? 0 : held->second));
  }

  // Integer division drops the part of the hour already gone, so at 14:35 UTC the labels below
  // read 14:00 and 15:00. They follow the clock as it stood at this render.
  const std::int64_t hour = veltra::wall_clock_unix_ms() / 3'600'000;
  const std::uint32_t count = props.lootbox_count.read();
  components::AppTopBarProps bar;
  bar.title = "Brainrots";
  bar.show_back = true;
  bar.on_back = props.go_home;
  bar.right_icon = components::icon(components::Icon::Activity);
  bar.show_right_icon = true;
  bar.on_right_icon = [open = state.activity_open] { open.set(true); };
  return div({id("screen-collectibles"), style(kPage)},
             veltra::component(components::AppTopBar, std::move(bar)),
             div({style(kBody)},
                 div({id("collection-summary"), style(kSummary)},
                     fmt::format("{} out of {} owned ({} total card owned)", distinct, cards.size(), copies)),
                 div({style(kLine)}, fmt::format("Last gold calculation {} \u2022 Next gold calculation {}",
                                                 hour_text(hour), hour_text(hour + 1))),
                 div({id("lootbox-credit"), style(kLine)}, span({}, fmt::format("{} left", count)),
                     " \u2022 ", span({}, fmt::format("Next: {}", hour_text(hour + 1)))),
                 lootbox_area(props.lootbox_count, state),
                 div({id("brainrot-grid"), style(kGrid)}, std::move(tiles)), pager(page, pages, state.page)),
             state.dialog_open.read() ? lootbox_dialog(props.lootbox_count, state) : veltra::empty());
}

}  // namespace tavik::collectibles
