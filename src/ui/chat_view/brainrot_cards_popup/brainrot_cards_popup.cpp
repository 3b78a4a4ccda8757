/*
 * Draws the bottom sheet in which a user picks an owned card and gives it to someone. One value,
 * the staged card in the props, decides which step is on screen: while it is empty the sheet shows
 * a paged, sortable grid, and clicking a tile stages that card and so brings up the recipient
 * step. There the user searches the chat's people, picks one and sends, which hands a request to
 * the owner's on_gift and closes the sheet. Page, sort order, staged card and the open flag belong
 * to the owner; the search text, pick, error and busy flag live in the sheet and are cleared when
 * a step begins or ends.
 */
#include "src/ui/chat_view/brainrot_cards_popup/brainrot_cards_popup.h"

#include <fmt/format.h>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "src/models/white_space.h"
#include "src/ui/brainrot_catalog/gold_text.h"
#include "src/ui/components/palette.h"
#include "src/ui/state/economy/card_holdings.h"
#include "veltra/vdom/hooks.h"
#include "veltra/vdom/html.h"

namespace tavik::brainrot_cards_popup {

namespace {

using namespace veltra::html;
using brainrot_catalog::BrainrotCatalogEntry;

using palette::kSeparator;
constexpr const char* kMuted = "#949BA4";
constexpr const char* kLightText = "#DBDEE1";
constexpr const char* kRoundGrey = "#383A40";
constexpr std::string_view kSpriteFolder = "/assets/brainrots/";

// One below the sheet's 5000, so it catches clicks around the sheet but not those on it.
constexpr const char* kBackdrop = "position: absolute; inset: 0; z-index: 4999; background: transparent;";
constexpr const char* kSheet =
    "position: absolute; left: 0; right: 0; bottom: 0; z-index: 5000; max-height: 60vh; display: flex; "
    "flex-direction: column; background: {}; color: {}; border-top: 0.5px solid {}; border-radius: 12px 12px "
    "0 0; box-shadow: 0 -8px 24px rgba(0,0,0,0.35); padding-bottom: var(--safe-area-bottom-effective, "
    "env(safe-area-inset-bottom, 0px));";
constexpr const char* kHeader =
    "height: 44px; display: flex; align-items: center; gap: 12px; padding: 0 16px; border-bottom: 0.5px "
    "solid "
    "{}; flex-shrink: 0;";
constexpr const char* kTitleBlock = "flex: 1; min-width: 0;";
constexpr const char* kTitle = "font-size: 16px; font-weight: 600;";
constexpr const char* kSubtitle = "font-size: 11px; color: {}; margin-top: 1px;";
constexpr const char* kPill =
    "cursor: pointer; font-size: 11px; font-weight: 700; color: {}; padding: 4px 10px; border-radius: 999px; "
    "border: 0.5px solid {}; flex-shrink: 0;";
constexpr const char* kClose = "font-size: 13px; font-weight: 600; color: var(--tc-accent); cursor: pointer;";
constexpr const char* kGridBody = "flex: 1; overflow-y: auto; padding: 12px 14px 18px;";
// The height is exactly three rows with their gaps, 3 × 116 + 2 × 8 = 364. Being fixed, it keeps
// the pager in place when the last page has fewer tiles; change row height or gap and this must
// change too.
constexpr const char* kGrid =
    "display: grid; grid-template-columns: repeat(3, 1fr); grid-auto-rows: 116px; align-content: start; "
    "height: 364px; gap: 8px;";
constexpr const char* kNoCards = "padding: 28px 12px; text-align: center; color: {}; font-size: 14px;";
constexpr const char* kPagerFooter =
    "display: flex; justify-content: center; padding: 8px 12px; border-top: 0.5px solid {}; flex-shrink: 0;";
constexpr const char* kPagerPill =
    "display: inline-flex; align-items: stretch; border: 0.5px solid {}; border-radius: 999px; overflow: "
    "hidden;";
constexpr const char* kPagerButton =
    "color: {}; font-size: 12px; font-weight: 700; padding: 6px 12px; border-left: 0.5px solid {}; cursor: "
    "{}; "
    "opacity: {};";
constexpr const char* kPagerIndicator =
    "color: {}; font-size: 12px; font-weight: 700; padding: 6px 12px; border-left: 0.5px solid {}; "
    "min-width: "
    "112px; text-align: center;";
// The relative position anchors the two badges, which are placed absolutely in the tile's upper
// corners.
constexpr const char* kTile =
    "background: #000000; border-radius: 10px; padding: 8px; text-align: center; border: 2px solid {}; "
    "cursor: pointer; position: relative; min-height: 98px;";
constexpr const char* kGoldBadge =
    "position: absolute; top: 4px; left: 4px; z-index: 1; font-size: 8px; font-weight: 700; color: white; "
    "background: {}; padding: 1px 5px; border-radius: 6px;";
constexpr const char* kQuantityChip =
    "position: absolute; top: 4px; right: 4px; font-size: 10px; font-weight: 700; background: {}; color: "
    "white; padding: 1px 5px; border-radius: 8px; min-width: 14px; text-align: center;";
constexpr const char* kSprite = "width: 44px; height: 44px; display: block; margin: 10px auto 4px;";
// On one line ending in an ellipsis by the shell's "tc-nowrap-ellipsis" class:
// the shell's sheet makes every text whose own style asks for that wrap.
constexpr const char* kTileName = "font-size: 11px; font-weight: 600; color: var(--tc-text-primary);";
constexpr const char* kTileRate = "font-size: 11px; font-weight: 700; color: var(--tc-accent);";
constexpr const char* kStepBody =
    "flex: 1; overflow-y: auto; padding: 12px 14px 18px; display: flex; flex-direction: column; gap: 10px;";
constexpr const char* kSearch =
    "width: 100%; box-sizing: border-box; border: 0.5px solid {}; background: {}; color: {}; caret-color: "
    "{}; "
    "border-radius: 10px; padding: 10px 12px; font-size: 15px; outline: none; -webkit-appearance: none; "
    "appearance: none;";
constexpr const char* kChip =
    "display: inline-flex; align-items: center; gap: 8px; align-self: flex-start; padding: 6px 10px; "
    "border-radius: 999px; border: 0.5px solid {}; background: {};";
constexpr const char* kChipLabel = "font-size: 13px; font-weight: 600; color: {};";
constexpr const char* kHandle = "font-size: 12px; color: {};";
constexpr const char* kChipClear = "font-size: 13px; font-weight: 700; color: {}; cursor: pointer;";
constexpr const char* kCandidates =
    "padding: 4px 0; max-height: 200px; overflow-y: auto; border: 0.5px solid {}; border-radius: 10px;";
constexpr const char* kCandidateRow =
    "display: flex; align-items: center; gap: 10px; padding: 8px 14px; cursor: pointer; color: {}; ";
constexpr const char* kCandidateLabel = "font-size: 14px; font-weight: 600;";
constexpr const char* kNoCandidates = "padding: 14px 4px; text-align: center; color: {}; font-size: 13px;";
constexpr const char* kGiftError = "font-size: 12px; font-weight: 700; color: #FF6B6B;";
constexpr const char* kSendFooter = "padding: 8px 14px; border-top: 0.5px solid {}; flex-shrink: 0;";
constexpr const char* kSendButton =
    "appearance: none; -webkit-appearance: none; width: 100%; border: 1px solid {}; border-radius: 10px; "
    "padding: 11px 0; font-size: 15px; font-weight: 800; font-family: inherit; color: white; background: "
    "#000; cursor: {}; opacity: {};";

// The sheet's own values, kept while it is mounted.
struct Local {
  // The text typed in the search field; it only narrows the list and doesn't affect the pick.
  veltra::Signal<std::string> search;
  // Who gets the card; empty until a row is clicked. Kept as a copy, so it stays when the search
  // no longer lists that person.
  veltra::Signal<std::optional<GiftRecipient>> picked;
  // Why the last press of "Send" did nothing; the next pick, unpick or typed letter clears it.
  veltra::Signal<std::optional<std::string>> error;
  // True only while send() hands the gift over.
  veltra::Signal<bool> busy;
};

// Run whenever a card is staged or unstaged, so that a pick or error made for one card is not
// carried over to the next. It leaves the busy flag alone, which send() and close_sheet() reset
// themselves.
void clear_step(const Local& l) {
  l.search.set(std::string());
  l.picked.set(std::nullopt);
  l.error.set(std::nullopt);
}

// Gives up the whole gift: with the staged card gone, the sheet opens on the grid next time. Page
// and sort order are left as they were.
void close_sheet(const BrainrotCardsPopupProps& p, const Local& l) {
  p.cards_popup_open.set(false);
  p.staged_card.set(std::nullopt);
  clear_step(l);
  l.busy.set(false);
}

// Decides only how the button looks. The button still takes clicks when this is false, so that
// send() can say what is missing. An account id of nothing but white space counts as missing.
bool can_send(const Local& l) {
  const auto& picked = l.picked.read();
  return !l.busy.read() && picked && !models::trim_white_space(picked->account_id).empty();
}

// Checks in the order the user can act on: first a pick, then whether that pick has an account.
// Both failures leave the sheet open with an error and change nothing else.
void send(const BrainrotCardsPopupProps& p, const Local& l) {
  // A second call that arrives while on_gift is still running is dropped, so one card isn't handed
  // over twice.
  if (l.busy.peek()) return;
  // Copied, like the card below, because clear_step() empties the signal before this function
  // ends.
  const auto picked = l.picked.peek();
  if (!picked) {
    l.error.set(std::string(kPickRecipientFirst));
    return;
  }
  // Someone may be listed by name without a known account; such a pick can be made but not sent
  // to.
  if (models::trim_white_space(picked->account_id).empty()) {
    l.error.set(std::string(kCannotResolveRecipient));
    return;
  }
  const auto card = p.staged_card.peek();
  // The recipient step is drawn only while a card is staged, so this needs no message.
  if (!card) return;
  l.busy.set(true);
  // The request carries its own copies of recipient and card, so the sheet can be cleared right
  // after the call. The outcome of the gift isn't shown here.
  p.on_gift(GiftRequest{*picked, *card});
  p.cards_popup_open.set(false);
  p.staged_card.set(std::nullopt);
  clear_step(l);
  l.busy.set(false);
}

// Shared by both steps. The caller supplies the closing action because it differs: the grid only
// has to close the sheet, while the recipient step must also drop the staged card.
veltra::Element header(std::string title_text, std::string subtitle, veltra::Element side,
                       std::function<void()> on_close) {
  return div(
      {style(fmt::format(kHeader, kSeparator))},
      div({style(kTitleBlock)}, div({style(kTitle)}, std::move(title_text)),
          div({style(fmt::format(kSubtitle, kMuted))}, std::move(subtitle))),
      std::move(side),
      div({attr("data-app-test", "brainrot-popup-close"), style(kClose), on_click(std::move(on_close))},
          "Close"));
}

veltra::Element pill(std::string_view test_id, std::string text, std::function<void()> act) {
  return div({attr("data-app-test", test_id), style(fmt::format(kPill, kMuted, kSeparator)),
              on_click(std::move(act))},
             std::move(text));
}

// The golden and the plain form of a card share an id but are separate tiles, so the suffix keeps
// their keys apart: "brainrot-card-7" and "brainrot-card-7-gold".
std::string tile_id(const BrainrotCatalogEntry& card) {
  return fmt::format("brainrot-card-{}{}", card.id, card.golden ? "-gold" : "");
}

veltra::Element card_tile(const BrainrotCardsPopupProps& p, const Local& l,
                          const BrainrotCatalogEntry& card) {
  // Only pictures from the catalogue's own folder are loaded in the grid; any other address, even
  // an https one, is replaced by the default sprite.
  const std::string sprite = std::string_view(card.sprite_url).starts_with(kSpriteFolder)
                                 ? std::string(card.sprite_url)
                                 : std::string(brainrot_catalog::kDefaultSpriteUrl);
  // The click handler copies the card, since the list it comes from is a local of card_grid() and
  // gone by the time of the click.
  return div({key(tile_id(card)), attr("data-app-test", tile_id(card)),
              style(fmt::format(kTile, card.colour)), on_click([p, l, card] {
                // Staging the card is what switches the sheet to the recipient step. It also takes
                // the place of any staged media, and the step starts without an earlier pick.
                p.staged_card.set(card);
                p.staged_media.set(std::nullopt);
                clear_step(l);
              })},
             card.golden ? div({style(fmt::format(kGoldBadge, card.colour))}, std::string(card.badge))
                         : veltra::empty(),
             div({style(fmt::format(kQuantityChip, card.quantity > 1 ? "var(--tc-accent-fill)" : "#5C5C5C"))},
                 fmt::format("x{}", card.quantity)),
             img({src(sprite), alt(std::string(card.name)), attr("loading", "lazy"), width(44), height(44),
                  style(kSprite)}),
             div({class_("tc-nowrap-ellipsis"), attr("data-card-name", "1"), style(kTileName)},
                 std::string(card.name)),
             div({style(kTileRate)}, brainrot_catalog::format_gold_per_hour(card.gold_per_hour)));
}

// A button that can't act is dimmed but stays in place, so the pager doesn't change its width at
// either end.
veltra::Element pager_button(std::string_view test_id, std::string_view text, bool acts,
                             std::function<void()> act, bool first) {
  // The left border is the line between neighbours; the first button has none to its left, but
  // keeps a transparent border of the same width.
  const std::string border = first ? "transparent" : kSeparator;
  return div({attr("data-app-test", test_id),
              style(fmt::format(kPagerButton, kLightText, border, acts ? "pointer" : "not-allowed",
                                acts ? "1" : "0.35")),
              on_click([acts, act = std::move(act)] {
                // The handler stays attached to a dimmed button, so this check is what stops it.
                if (acts) act();
              })},
             std::string(text));
}

// Needs paging from cards_paging(), where there is at least one page and the current one exists.
// On the second of three pages current is 1: "Prev" sets 0, "Next" and "Last" both set 2, and the
// label reads "Page 2 of 3".
veltra::Element pager(const BrainrotCardsPopupProps& p, CardsPaging paging) {
  const auto page = p.cards_page;
  const std::uint32_t current = paging.current;
  const std::uint32_t last = paging.pages - 1;
  // Also guards the subtraction in "Prev": on page 0 the unsigned current - 1 would wrap round to
  // a huge number.
  const bool back = current > 0;
  const bool forward = current + 1 < paging.pages;
  return div(
      {attr("data-app-test", "brainrot-pager"), style(fmt::format(kPagerFooter, kSeparator))},
      div({style(fmt::format(kPagerPill, kSeparator))},
          pager_button(
              "brainrot-page-first", "\u00ab First", back, [page] { page.set(0); }, true),
          pager_button(
              "brainrot-page-prev", "\u2190 Prev", back, [page, current] { page.set(current - 1); }, false),
          div({attr("data-app-test", "brainrot-page-indicator"),
               style(fmt::format(kPagerIndicator, kMuted, kSeparator))},
              fmt::format("Page {} of {}", current + 1, paging.pages)),
          pager_button(
              "brainrot-page-next", "Next \u2192", forward, [page, current] { page.set(current + 1); },
              false),
          pager_button(
              "brainrot-page-last", "Last \u00bb", forward, [page, last] { page.set(last); }, false)));
}

// Builds the grid step afresh from the holdings on each render, so it holds no list of its own
// that could go stale.
veltra::Element card_grid(const BrainrotCardsPopupProps& p, const Local& l) {
  std::vector<BrainrotCatalogEntry> cards = economy::owned_brainrot_cards();
  const bool desc = p.sort_gold_desc.read();
  // The holdings are taken to come with the highest gold rate first, so the other order is just
  // the reverse. A change to their order would make both sort labels wrong.
  if (!desc) std::reverse(cards.begin(), cards.end());
  // The stored page may be past the end once cards have been given away, so it is limited for this
  // render. The signal itself isn't written here; the pager's buttons work from the limited value.
  const CardsPaging paging = cards_paging(p.cards_page.read(), cards.size());
  std::vector<veltra::Element> tiles;
  // Widened before multiplying, so that a large page number can't overflow 32 bits.
  const std::size_t from = std::size_t{paging.current} * kCardsPerPage;
  for (std::size_t i = from; i < cards.size() && i < from + kCardsPerPage; ++i)
    tiles.push_back(card_tile(p, l, cards[i]));
  veltra::Element body =
      cards.empty() ? div({attr("data-app-test", "brainrot-no-cards"), style(fmt::format(kNoCards, kMuted))},
                          "You don't own any Brainrots yet \u2014 open a lootbox to get some.")
                    : div({attr("data-app-test", "brainrot-grid"), style(kGrid)}, std::move(tiles));
  const auto sort = p.sort_gold_desc;
  // The subtitle counts entries, not copies: a card owned three times is one option. The pager is
  // left out when everything fits on one page.
  return veltra::fragment({header("Pick Brainrot", fmt::format("{} owned options", cards.size()),
                                  pill("brainrot-sort", desc ? "Gold/hour \u2193" : "Gold/hour \u2191",
                                       [sort] { sort.set(!sort.peek()); }),
                                  [open = p.cards_popup_open] { open.set(false); }),
                           div({style(kGridBody)}, std::move(body)),
                           paging.pages > 1 ? pager(p, paging) : veltra::empty()});
}

// Some people have no handle; nothing is drawn for them rather than a bare "@".
veltra::Element handle_text(const std::string& handle) {
  if (handle.empty()) return veltra::empty();
  return span({style(fmt::format(kHandle, kMuted))}, "@" + handle);
}

// Rows are keyed by handle, with the label standing in where there is none.
std::string recipient_key(const GiftRecipient& r) {
  return "gift-recipient-" + (r.handle.empty() ? r.label : r.handle);
}

// Draws the search field, the pick, the matching people and the send button for the staged card.
veltra::Element recipient_step(const BrainrotCardsPopupProps& p, const Local& l,
                               const BrainrotCatalogEntry& card) {
  // A group's members are looked up under members_key, or under the chat's id when that is empty.
  // A direct chat has only its id to go by.
  const std::vector<GiftRecipient> all =
      p.is_group ? group_recipients(p.members_key.empty() ? p.chat_id : p.members_key)
                 : dm_recipients(p.chat_id);
  // Filtered from the full list on each render, so deleting letters brings people back.
  const std::vector<GiftRecipient> shown = filter_recipients(all, l.search.read());
  std::vector<veltra::Element> rows;
  for (const auto& r : shown) {
    // Each handler keeps its own copy of the person, as the lists end with this function. Clicking
    // another row replaces the pick, so there is at most one.
    rows.push_back(div({key(recipient_key(r)), attr("data-app-test", recipient_key(r)),
                        style(fmt::format(kCandidateRow, kLightText)), on_click([l, r] {
                          l.picked.set(r);
                          l.error.set(std::nullopt);
                        })},
                       span({style(kCandidateLabel)}, r.label), handle_text(r.handle)));
  }
  veltra::Element candidates =
      rows.empty()
          ? div({attr("data-app-test", "gift-no-recipient"), style(fmt::format(kNoCandidates, kMuted))},
                p.is_group ? "No matching member in this channel." : "No matching recipient in this chat.")
          : div({attr("data-app-test", "gift-recipients"), style(fmt::format(kCandidates, kSeparator))},
                std::move(rows));
  const auto& picked = l.picked.read();
  // Drawn from the pick and not from the filtered rows, so it stays visible while the user
  // searches on.
  veltra::Element chip =
      picked ? div({attr("data-app-test", "gift-picked"), style(fmt::format(kChip, kSeparator, kRoundGrey))},
                   span({style(fmt::format(kChipLabel, kLightText))}, picked->label),
                   handle_text(picked->handle),
                   span({attr("data-app-test", "gift-picked-clear"), style(fmt::format(kChipClear, kMuted)),
                         on_click([l] {
                           l.picked.set(std::nullopt);
                           l.error.set(std::nullopt);
                         })},
                        "\u00d7"))
             : veltra::empty();
  const auto& error = l.error.read();
  const bool enabled = can_send(l);
  return veltra::fragment(
      {header(
           "Who do you want to send to?",
           fmt::format("{} \u2022 {}", card.name, brainrot_catalog::format_gold_per_hour(card.gold_per_hour)),
           pill("brainrot-back", "\u2190 Back",
                [staged = p.staged_card, l] {
                  // Unstaging the card is enough to bring the grid back; the open flag isn't
                  // touched, so the sheet stays up.
                  staged.set(std::nullopt);
                  clear_step(l);
                }),
           [p, l] { close_sheet(p, l); }),
       div({style(kStepBody)},
           input({attr("data-app-test", "gift-recipient-search"), type("text"),
                  placeholder("Type a display name or username"), value(l.search.read()),
                  style(fmt::format(kSearch, kSeparator, kRoundGrey, kLightText, kLightText)),
                  on_input([l](veltra::FormData& e) {
                    // Typing removes an old error but keeps the pick, which only the chip's cross,
                    // another row or leaving the step changes.
                    l.search.set(e.value);
                    l.error.set(std::nullopt);
                  })}),
           std::move(chip), std::move(candidates),
           error ? div({attr("data-app-test", "gift-error"), style(kGiftError)}, *error) : veltra::empty()),
       div({style(fmt::format(kSendFooter, kSeparator))},
           button({attr("data-app-test", "gift-send"),
                   style(fmt::format(kSendButton, kSeparator, enabled ? "pointer" : "not-allowed",
                                     enabled ? "1" : "0.45")),
                   on_click([p, l] { send(p, l); })},
                  "Send"))});
}

}  // namespace

// Rounds the page count up and limits the wanted page to the last one. At nine a page, 19 stacks
// give (19 + 8) / 9 = 3 pages, and a wanted page of 5 becomes 2, counted from zero. No stacks
// still give one empty page, which keeps count - 1 from wrapping below zero.
CardsPaging cards_paging(std::uint32_t wanted, std::size_t stacks) {
  const std::size_t pages = std::max<std::size_t>(1, (stacks + kCardsPerPage - 1) / kCardsPerPage);
  // Limited before the cast, which would otherwise cut off the high bits and could even leave zero
  // pages.
  const auto count = static_cast<std::uint32_t>(std::min<std::size_t>(pages, UINT32_MAX));
  return {std::min(wanted, count - 1), count};
}

veltra::Element BrainrotCardsPopup(const BrainrotCardsPopupProps& p) {
  // Made before the choice between the steps, so each render calls the same hooks in the same
  // order and the values survive a switch from one step to the other.
  const Local l{.search = veltra::use_signal(std::string()),
                .picked = veltra::use_signal(std::optional<GiftRecipient>()),
                .error = veltra::use_signal(std::optional<std::string>()),
                .busy = veltra::use_signal(false)};
  const auto& staged = p.staged_card.read();
  // Backdrop and sheet are siblings, so a click within the sheet doesn't pass through the
  // backdrop's handler and close it.
  return veltra::fragment({div({attr("data-app-test", "brainrot-popup-backdrop"), style(kBackdrop),
                                on_click([p, l] { close_sheet(p, l); })}),
                           div({attr("data-app-test", "brainrot-cards-popup"),
                                style(fmt::format(kSheet, "var(--tc-input-bg)", kLightText, kSeparator))},
                               staged ? recipient_step(p, l, *staged) : card_grid(p, l))});
}

}  // namespace tavik::brainrot_cards_popup
