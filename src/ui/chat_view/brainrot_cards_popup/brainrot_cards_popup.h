#pragma once
// BrainrotCardsPopup: the bottom sheet of the open chat from which the user
// gifts one of their cards. Two views: the grid of owned card stacks (nine a
// page, sortable by gold per hour) while no card is staged, and the
// recipient step (search, candidates, the picked one, Send) once one is.
// Send hands a GiftRequest to `on_gift` and closes the sheet at once; the
// chat view sends the gift and reports its outcome. The chat view mounts the
// sheet while `cards_popup_open` is true; the page, the sort and the staged
// card are the chat view's and outlive it. Also the popup of one shown card.
// Main thread only.

#include <cstdint>
#include <optional>
#include <string>

#include "src/ui/brainrot_catalog/catalog.h"
#include "src/ui/chat_view/brainrot_cards_popup/gift_recipients.h"
#include "src/ui/chat_view/chat_messages/chat_messages.h"
#include "veltra/vdom/callback.h"
#include "veltra/vdom/element.h"
#include "veltra/vdom/signal.h"

namespace tavik::brainrot_cards_popup {

using OptionalCard = std::optional<brainrot_catalog::BrainrotCatalogEntry>;

inline constexpr std::uint32_t kCardsPerPage = 9;

inline constexpr std::string_view kPickRecipientFirst = "Pick a recipient first";
inline constexpr std::string_view kCannotResolveRecipient = "Can't resolve recipient";

struct GiftRequest {
  GiftRecipient recipient;
  brainrot_catalog::BrainrotCatalogEntry card;  // the stack given: its golden flag says which
};

struct BrainrotCardsPopupProps {
  std::string chat_id;
  // The key of the chat's list in the members cache; empty: chat_id.
  std::string members_key;
  veltra::Signal<std::uint32_t> cards_page;  // 0-based, clamped when shown
  veltra::Signal<bool> sort_gold_desc;
  veltra::Signal<bool> cards_popup_open;
  veltra::Signal<OptionalCard> staged_card;
  veltra::Signal<std::optional<chat_view::GifSelection>> staged_media;
  veltra::Callback<GiftRequest> on_gift;
  bool is_group = false;
  bool operator==(const BrainrotCardsPopupProps&) const = default;
};

// The page shown for a wanted page and a stack count, and how many pages
// there are (at least one).
struct CardsPaging {
  std::uint32_t current = 0;
  std::uint32_t pages = 1;
};
CardsPaging cards_paging(std::uint32_t wanted, std::size_t stacks);

veltra::Element BrainrotCardsPopup(const BrainrotCardsPopupProps& props);

// The card popup: one catalogue card, centred over the chat screen, while
// `shown` holds it (a gifted card's block sets it). The backdrop and "Close"
// empty it; a click on the card itself keeps it open. Nothing while `shown`
// holds no card.
veltra::Element brainrot_card_popup(const veltra::Signal<OptionalCard>& shown);

}  // namespace tavik::brainrot_cards_popup
