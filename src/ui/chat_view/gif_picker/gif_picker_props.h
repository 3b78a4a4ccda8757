#pragma once
// What the chat view hands its emoji and GIF sheet: every value the sheet
// shows or changes (the sheet keeps none of its own, so the search texts,
// the category and the GIF list outlive a closing), and the two chat-view
// services an emoji pick calls.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "src/ui/brainrot_catalog/catalog.h"
#include "src/ui/chat_view/chat_messages/chat_messages.h"
#include "src/ui/klipy/klipy_records.h"
#include "veltra/vdom/callback.h"
#include "veltra/vdom/signal.h"

namespace tavik::gif_picker {

using OptionalCard = std::optional<brainrot_catalog::BrainrotCatalogEntry>;

inline constexpr std::uint8_t kEmojiTab = 0;
inline constexpr std::uint8_t kGifTab = 1;

struct GifPickerProps {
  std::string chat_id;
  veltra::Signal<chat_view::ChatMessageList> messages;
  veltra::Signal<bool> composer_has_text;
  // 0: "Most used"; 1 to 11: the catalogue's categories in order.
  veltra::Signal<std::uint32_t> emoji_category;
  veltra::Signal<std::string> emoji_query;
  veltra::Signal<std::string> gif_query;  // as typed
  veltra::Signal<std::string> composer_text;
  // False until the GIF tab applied its first answer.
  veltra::Signal<bool> gifs_loaded;
  veltra::Signal<std::vector<klipy::PickerGif>> gifs;
  veltra::Signal<std::uint8_t> picker_tab;  // kEmojiTab or kGifTab
  veltra::Signal<OptionalCard> card_detail;
  veltra::Signal<OptionalCard> staged_card;
  veltra::Signal<std::optional<chat_view::GifSelection>> staged_media;
  // The message to react to: present, the sheet is "More Emoji".
  veltra::Signal<std::optional<std::uint32_t>> reaction_target;
  veltra::Signal<bool> attach_menu_open;
  veltra::Signal<bool> cards_popup_open;
  veltra::Signal<bool> picker_open;

  // The composer's length cap for what is staged now, in characters.
  std::size_t composer_cap = 0;
  // The chat view's services: put a text into the page's composer field;
  // add or take back the user's reaction (message local id, glyph).
  veltra::Callback<std::string> set_composer_text;
  veltra::Callback<std::uint32_t, std::string> toggle_reaction;

  bool operator==(const GifPickerProps&) const = default;
};

}  // namespace tavik::gif_picker
