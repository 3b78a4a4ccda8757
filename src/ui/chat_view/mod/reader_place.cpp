/*
 * Works out which rows the chat list draws and writes that window back into the view's state. A
 * page script reports where the reader is, and its words set plain fields of a shared ReaderPlace.
 * The memo uses those fields the next time the list or the written window changes; a word alone
 * does not recompute it. Each look measures from the newest id the look before it saw, so the
 * order of looks matters.
 */
#include "src/ui/chat_view/mod/reader_place.h"

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "src/ui/chat_view/chat_messages/chat_messages.h"
#include "src/ui/chat_view/message_list/message_list.h"
#include "src/ui/chat_view/mod/chat_view_effects_trace.h"
#include "veltra/spawn.h"
#include "veltra/vdom/document.h"
#include "veltra/vdom/hooks.h"
#include "wire/proto/chat_messages.pb.h"

namespace tavik::chat_view {

namespace {

struct ReaderPlace {
  std::shared_ptr<veltra::ScriptEvaluator> script;
  ReaderWindow window;
};

// Looked for from the newest row up: the window's rows are near the end.
std::optional<std::size_t> index_of(const std::vector<wire::ChatMessage>& list, std::uint32_t id) {
  for (std::size_t j = list.size(); j > 0; --j) {
    if (list[j - 1].id() == id) return j - 1;
  }
  return std::nullopt;
}

// The number must fill the whole text and fit 32 bits: "960" gives 960, while "", "96x" and "-1"
// give no row, which clears the reader's row.
std::optional<std::uint32_t> row_id(std::string_view text) {
  std::uint32_t id = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return id;
}

}  // namespace

RowWindow ReaderWindow::look(const std::vector<wire::ChatMessage>& list, const RowWindow& written) {
  const std::optional<std::uint32_t> newest =
      list.empty() ? std::nullopt : std::optional<std::uint32_t>(list.back().id());
  // The new id is stored before the early returns below, so the next look measures from this one
  // whatever happens here.
  const std::optional<std::uint32_t> before = std::exchange(newest_, newest);
  // On the first look `written_` is empty and equals no window, so the written one is taken.
  const RowWindow held = written_ == written ? shown_ : written;
  written_ = written;
  shown_ = held;
  if (!away || before == newest || !before || held.last) return shown_;
  // Messages arrived below an away reader: the window's top stays where it
  // was before them.
  const std::optional<std::size_t> end = index_of(list, *before);
  // The row that was newest is no longer in the list, so the old top cannot be worked out.
  if (!end) return shown_;
  // With ids 1 to 1000, a count of 50 and ten arrivals, id 1000 is at index 999; ending the span
  // at 1000 puts the top at index 950 (id 951), though the list now has 1010 rows.
  const std::size_t top = span_of(list.size(), *end + 1, held.count).begin;
  const std::optional<std::size_t> reader = reader_row ? index_of(list, *reader_row) : std::nullopt;
  shown_ = window_kept_for_reader(list, top, reader);
  return shown_;
}

veltra::Memo<RowWindow> use_reader_place(const ChatViewState& s) {
  const auto& place = veltra::use_hook([] { return std::make_shared<ReaderPlace>(); });
  veltra::use_effect([place] {
    detail::trace_effect("reader place watch");
    place->script = message_list::start_reader_place_watch();
    veltra::spawn([place, script = place->script]() -> veltra::Task<void> {
      // The loop holds its own references to the place and the script, so both stay alive until
      // recv gives no value.
      while (auto said = co_await script->recv()) {
        if (!said->is_string()) continue;
        const std::string word = said->get<std::string>();
        if (word == "away") place->window.away = true;
        if (word == "newest") {
          place->window.away = false;
          place->window.reader_row.reset();
        }
        if (word.starts_with("row:")) place->window.reader_row = row_id(std::string_view(word).substr(4));
      }
    });
  });
  veltra::use_drop([place] {
    if (place->script) (void)place->script->send(message_list::list_top_stop());
  });
  const auto shown = veltra::use_memo([s, place] {
    return place->window.look(s.conversation.messages.read().items, s.render_window.read());
  });
  // The window drawn becomes the written one, for everything that moves it
  // from there.
  veltra::use_effect([s, shown] {
    detail::trace_effect("reader place window");
    const RowWindow window = shown.read();
    // Peeking keeps this effect from subscribing to `render_window`, and the comparison leaves out
    // writes that would change nothing.
    if (s.render_window.peek() != window) s.render_window.set(window);
  });
  return shown;
}

}  // namespace tavik::chat_view
