/*
 * Carries out the sheet's clicks and typing by changing the signals in the props. Each GIF list
 * request takes a new generation number first, and its answer is applied only while that number is
 * the latest, so a slow old answer cannot replace a newer one. A chosen GIF passes the PIN gate
 * and is then staged beside the composer text, not posted.
 */
#include "src/ui/chat_view/gif_picker/gif_picker_actions.h"

#include <utility>

#include "src/models/utf8.h"
#include "src/models/white_space.h"
#include "src/ui/klipy/gif_generation.h"
#include "src/ui/klipy/klipy_client.h"
#include "src/ui/pin_gate/pin_gate.h"
#include "src/ui/state/identity/session_tasks.h"
#include "src/ui/state/user_content/emoji_usage.h"
#include "veltra/spawn.h"

namespace tavik::gif_picker {

namespace {

// An empty answer is applied too: gifs_loaded then turns the loading text into an empty text.
void apply_gifs(const GifPickerProps& p, std::vector<klipy::PickerGif> list) {
  p.gifs.set(std::move(list));
  p.gifs_loaded.set(true);
}

void start_trending(const GifPickerProps& p) {
  const std::uint64_t generation = klipy::next_gif_generation();
  veltra::spawn(load_trending_gifs(p, generation));
}

}  // namespace

void close_picker_sheet(const GifPickerProps& p) {
  p.reaction_target.set(std::nullopt);
  p.picker_tab.set(kEmojiTab);
  p.picker_open.set(false);
}

void pick_emoji(const GifPickerProps& p, const emoji_catalog::EmojiEntry& entry) {
  const std::string glyph(entry.glyph);
  user_content::EMOJI_USAGE.change([&](user_content::EmojiUsage& usage) {
    ++usage[glyph];
    return true;
  });
  user_content::save_emoji_usage();

  // Clearing the target matters as much as closing, or the next opening would react again.
  if (const std::optional<std::uint32_t> target = p.reaction_target.peek()) {
    p.toggle_reaction(*target, glyph);
    p.reaction_target.set(std::nullopt);
    p.picker_open.set(false);
    return;
  }
  // The send path cuts a text above the cap: an emoji that would not fit
  // is left out rather than cut off unseen.
  std::string text = p.composer_text.peek() + glyph;
  // Counts characters, not bytes: "Hi" and one emoji make 3, which fits a cap of 3 but not 2.
  if (models::char_count(text) <= p.composer_cap) {
    p.composer_text.set(text);
    p.set_composer_text(std::move(text));
    p.composer_has_text.set(true);
  }
  p.picker_open.set(false);
}

void select_picker_tab(const GifPickerProps& p, std::uint8_t tab) {
  p.picker_tab.set(tab);
  // An empty earlier answer leaves the list empty, so the next visit asks again.
  if (tab == kGifTab && p.gifs.peek().empty()) start_trending(p);
}

void on_gif_search_input(const GifPickerProps& p, std::string text) {
  p.gif_query.set(text);
  const std::uint64_t generation = klipy::next_gif_generation();
  veltra::spawn(run_gif_search(p, std::move(text), generation));
}

veltra::Task<void> load_trending_gifs(GifPickerProps p, std::uint64_t generation) {
  auto list = co_await klipy::fetch_trending_if_current(generation, 1);
  if (list) apply_gifs(p, std::move(*list));
}

// Parameters are taken by value because the coroutine runs on after its caller has returned.
veltra::Task<void> run_gif_search(GifPickerProps p, std::string text, std::uint64_t generation) {
  const std::string query(models::trim_white_space(text));
  if (query.empty()) {
    co_await load_trending_gifs(p, generation);
    co_return;
  }
  std::vector<klipy::PickerGif> list = co_await klipy::fetch_search(query, 1);
  // Checked after the wait, since a newer request may have started during it.
  if (klipy::is_current_gif_generation(generation)) apply_gifs(p, std::move(list));
}

void confirm_send_gif(const GifPickerProps& p, const klipy::PickerGif& gif) {
  pin_gate::run_gated(pin_gate::OCD_GATE_SIGNALS.send_gif, "Send this GIF?", "Send",
                      [p, gif] { send_gif_message(p, gif); });
}

chat_view::GifSelection staged_gif(const klipy::PickerGif& gif) {
  chat_view::GifSelection staged;
  staged.key = "klipy-" + gif.id;
  staged.url = gif.url;
  staged.provider = "KLIPY";
  return staged;
}

void send_gif_message(const GifPickerProps& p, const klipy::PickerGif& gif) {
  p.staged_media.set(staged_gif(gif));
  p.staged_card.set(std::nullopt);
  p.picker_open.set(false);
  p.attach_menu_open.set(false);
  p.cards_popup_open.set(false);
  p.card_detail.set(std::nullopt);
  identity::spawn_for_session(klipy::share_klipy_gif(gif.id));
}

}  // namespace tavik::gif_picker
