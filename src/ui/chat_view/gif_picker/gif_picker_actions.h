#pragma once
// The sheet's handlers, as named functions over its props. Main thread; the
// GIF list tasks are started in the calling component's scope, so they end
// with the sheet, and the share report is detached, so it outlives it.

#include <cstdint>
#include <string>

#include "src/ui/chat_view/gif_picker/gif_picker_props.h"
#include "src/ui/emoji_catalog/emoji_catalog.h"
#include "veltra/task.h"

namespace tavik::gif_picker {

// The back action: leaves "More Emoji" mode and the GIF tab and closes; the
// queries, the category and the GIF list stay for the next opening.
void close_picker_sheet(const GifPickerProps& p);

// Counts the use and stores every count; then, in "More Emoji" mode, toggles
// the reaction on the target message, else appends the glyph to the
// composer text (only while the result fits the composer's cap). Closes.
void pick_emoji(const GifPickerProps& p, const emoji_catalog::EmojiEntry& entry);

// Shows tab `tab`; the GIF tab's first visit with an empty list loads the
// trending page.
void select_picker_tab(const GifPickerProps& p, std::uint8_t tab);

// Keeps the typed text and starts a request for it at once; older requests
// run on and their answers are dropped.
void on_gif_search_input(const GifPickerProps& p, std::string text);

veltra::Task<void> load_trending_gifs(GifPickerProps p, std::uint64_t generation);
// A blank text (after trimming) loads trending instead.
veltra::Task<void> run_gif_search(GifPickerProps p, std::string text, std::uint64_t generation);

// A grid cell's click: asks for the PIN first when the send_gif switch is on
// and a PIN is set, else stages the GIF at once.
void confirm_send_gif(const GifPickerProps& p, const klipy::PickerGif& gif);

// Stages the GIF to go with the composer text, drops a staged card, closes
// the sheet, the attachment menu, the cards popup and the card detail, and
// reports the share in the background.
void send_gif_message(const GifPickerProps& p, const klipy::PickerGif& gif);

// The staged record of a GIF: key "klipy-" + id, no name, the URL, no
// texts, provider "KLIPY".
chat_view::GifSelection staged_gif(const klipy::PickerGif& gif);

}  // namespace tavik::gif_picker
