/*
 * Draws one card as a dialog over the chat screen for as long as the signal it is given holds a
 * card, and draws nothing once that signal is empty. Closing goes through the same signal: the
 * overlay's own close and the "Close" link both empty it. The card's two strings that end up in an
 * attribute a browser acts on, the picture address and the frame colour, first pass a filter that
 * returns either the input unchanged or a harmless fallback. The rest of the card is shown as
 * text, with its gold rate formatted by the catalogue's helper.
 */
#include "src/ui/chat_view/brainrot_cards_popup/brainrot_card_popup.h"

#include <fmt/format.h>

#include "src/models/ascii_case.h"
#include "src/ui/body_markers/sticker_record.h"
#include "src/ui/brainrot_catalog/gold_text.h"
#include "src/ui/chat_view/brainrot_cards_popup/brainrot_cards_popup.h"
#include "src/ui/components/overlay.h"
#include "veltra/vdom/html.h"

namespace tavik::brainrot_cards_popup {

namespace {

// Above the cards sheet, which sits at 5000 over its backdrop at 4999, so the dialog covers an
// open sheet.
constexpr components::OverlayLook kCardLook{
    .z_index = 5200, .backdrop = "rgba(0,0,0,0.24)", .padding = "20px"};
// A format string: the two gaps take background and border colour, in that order. The 40px taken
// off the window height are the overlay's 20px padding above and below, so a tall card scrolls
// inside itself instead of running off the screen.
constexpr const char* kCard =
    "width: min(440px, 100%); max-height: calc(100vh - 40px); overflow-y: auto; padding: 12px; background: "
    "{}; "
    "border: 1px solid {}; border-radius: 8px; box-shadow: 0 14px 40px rgba(0,0,0,0.28);";
constexpr const char* kCardHeader =
    "display: flex; justify-content: space-between; align-items: center; margin-bottom: 8px;";
constexpr const char* kCardTitle = "font-size: 14px; font-weight: 700; color: {};";
constexpr const char* kCardClose = "font-size: 13px; color: var(--tc-accent); cursor: pointer;";
constexpr const char* kCardBody =
    "display: flex; gap: 12px; align-items: stretch; padding: 10px; background: {}; border: 1px solid {}; "
    "border-radius: 8px;";
// The gap takes the rarity colour. The picture's limits below are 16px smaller than this frame
// each way, so a large sprite is scaled down, in proportion, before it reaches the border.
constexpr const char* kCardFrame =
    "width: 108px; min-height: 112px; border-radius: 8px; border: 2px solid {}; background: #000000; "
    "display: "
    "flex; align-items: center; justify-content: center; flex-shrink: 0;";
constexpr const char* kCardPicture = "max-width: 92px; max-height: 96px; object-fit: contain;";
// Without the zero minimum a flex item won't shrink below its content, and a long name would push
// the card wider.
constexpr const char* kCardDetails = "flex: 1; min-width: 0;";
constexpr const char* kCardName =
    "font-size: 18px; font-weight: 900; line-height: 1.12; color: {}; overflow-wrap: anywhere;";
constexpr const char* kCardPills =
    "display: flex; gap: 7px; align-items: center; flex-wrap: wrap; margin-top: 8px;";
constexpr const char* kCardPill =
    "font-size: 11px; color: white; background: {}; border-radius: 999px; padding: 4px 9px; font-weight: "
    "900;";
constexpr const char* kCardRate = "font-size: 13px; color: var(--tc-accent); font-weight: 900;";
constexpr const char* kCardGrid =
    "display: grid; grid-template-columns: repeat(2, minmax(0, 1fr)); gap: 8px; margin-top: 12px;";
constexpr const char* kCardLabel = "font-size: 10px; color: {}; font-weight: 800; text-transform: uppercase;";
constexpr const char* kCardOwned = "font-size: 13px; color: {}; font-weight: 900; margin-top: 3px;";
constexpr const char* kCardSource =
    "font-size: 13px; color: {}; font-weight: 900; margin-top: 3px; overflow-wrap: anywhere;";
constexpr const char* kCardLight = "#DBDEE1";
constexpr const char* kCardMuted = "#949BA4";
constexpr std::string_view kDefaultRarityColour = "#3A3D44";

}  // namespace

std::string card_sprite_src(std::string_view url) {
  const std::string lower = models::ascii_lower(url);
  if (lower.starts_with("https://") || lower.starts_with("appmedia://") || lower.starts_with("data:image/")) {
    return std::string(url);
  }
  constexpr std::string_view kOwnAssets = "/assets/brainrots/";
  // The folder is compared with its case kept. ".." and the backslash, which browsers read as a
  // slash in web addresses, are refused because they could lead out of the folder:
  // "/assets/brainrots/../../x" starts correctly but names something else.
  if (url.starts_with(kOwnAssets) && url.find("..") == std::string_view::npos &&
      url.find('\\') == std::string_view::npos) {
    return std::string(url);
  }
  // Everything else ends here, including plain http, "//host/path" and other relative paths.
  // Callers must treat the empty result as "no picture".
  return {};
}

// The result is put straight into style text, where a semicolon would start a further property. So
// "red; background: url(x)" yields the default grey, and so does an empty colour.
std::string card_rarity_colour(std::string_view colour) {
  return std::string(!colour.empty() && body_markers::is_plain_css_colour(colour) ? colour
                                                                                  : kDefaultRarityColour);
}

veltra::Element brainrot_card_popup(const veltra::Signal<OptionalCard>& shown) {
  using namespace veltra::html;
  // A reference into the signal, so the strings that go into the elements are copied out below.
  const OptionalCard& held = shown.read();
  if (!held) return veltra::empty();
  const auto& card = *held;
  const std::string colour = card_rarity_colour(card.colour);
  // Holds its own copy of the signal handle, because the click comes after this function has
  // returned. It is handed to both the overlay and the link.
  auto close = [shown] { shown.set(std::nullopt); };
  // When this is empty the image is built without any src attribute, leaving the alt text to name
  // the card.
  const std::string sprite = card_sprite_src(card.sprite_url);
  return components::overlay(
      {.name = "brainrot-card",
       .look = kCardLook,
       .on_close = close,
       .card_style = fmt::format(kCard, "var(--tc-bg-primary)", "var(--tc-separator)"),
       .backdrop_test = "brainrot-card-popup",
       .card_test = "brainrot-card"},
      {div({style(kCardHeader)}, span({style(fmt::format(kCardTitle, kCardLight))}, "Brainrot"),
           span({attr("data-app-test", "brainrot-card-close"), style(kCardClose), on_click(close)}, "Close")),
       div({style(fmt::format(kCardBody, "#383A40", "var(--tc-separator)"))},
           div({style(fmt::format(kCardFrame, colour))},
               sprite.empty()
                   ? img({alt(std::string(card.name)), attr("loading", "lazy"), style(kCardPicture)})
                   : img({src(sprite), alt(std::string(card.name)), attr("loading", "lazy"),
                          style(kCardPicture)})),
           div({style(kCardDetails)},
               div({attr("data-app-test", "brainrot-card-name"), style(fmt::format(kCardName, kCardLight))},
                   std::string(card.name)),
               div({style(kCardPills)},
                   card.badge.empty() ? veltra::empty()
                                      : span({attr("data-app-test", "brainrot-card-rarity"),
                                              style(fmt::format(kCardPill, colour))},
                                             std::string(card.badge)),
                   span({attr("data-app-test", "brainrot-card-rate"), style(kCardRate)},
                        brainrot_catalog::format_gold_per_hour(card.gold_per_hour))),
               div({style(kCardGrid)},
                   div({}, div({style(fmt::format(kCardLabel, kCardMuted))}, "Owned"),
                       div({attr("data-app-test", "brainrot-card-owned"),
                            style(fmt::format(kCardOwned, kCardLight))},
                           fmt::format("x{}", card.quantity))),
                   div({}, div({style(fmt::format(kCardLabel, kCardMuted))}, "Source"),
                       div({style(fmt::format(kCardSource, kCardLight))},
                           std::string(card.acquisition))))))});
}

}  // namespace tavik::brainrot_cards_popup
