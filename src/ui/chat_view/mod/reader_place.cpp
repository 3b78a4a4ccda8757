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
  bool away = false;
  // The local id of the row at the top of the reader's view, while away.
  std::optional<std::uint32_t> reader_row;
  // When the window was last looked at: the local ids of its top row and of
  // the list's newest row.
  std::optional<std::uint32_t> top;
  std::optional<std::uint32_t> newest;
};

// Looked for from the newest row up: the window's top is a window's length
// from the end.
std::optional<std::size_t> index_of(const std::vector<wire::ChatMessage>& list, std::uint32_t id) {
  for (std::size_t j = list.size(); j > 0; --j) {
    if (list[j - 1].id() == id) return j - 1;
  }
  return std::nullopt;
}

std::optional<std::uint32_t> row_id(std::string_view text) {
  std::uint32_t id = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return id;
}

}  // namespace

void use_reader_place(const ChatViewState& s) {
  const auto& place = veltra::use_hook([] { return std::make_shared<ReaderPlace>(); });
  veltra::use_effect([place] {
    detail::trace_effect("reader place watch");
    place->script = message_list::start_reader_place_watch();
    veltra::spawn([place, script = place->script]() -> veltra::Task<void> {
      while (auto said = co_await script->recv()) {
        if (!said->is_string()) continue;
        const std::string word = said->get<std::string>();
        if (word == "away") place->away = true;
        if (word == "newest") {
          place->away = false;
          place->reader_row.reset();
        }
        if (word.starts_with("row:")) place->reader_row = row_id(std::string_view(word).substr(4));
      }
    });
  });
  veltra::use_drop([place] {
    if (place->script) (void)place->script->send(message_list::list_top_stop());
  });
  // Messages that arrive while the reader is away join the window below
  // their rows; the oldest leave only past the window's cap, and never the
  // rows just above the reader's.
  veltra::use_effect([s, place] {
    detail::trace_effect("reader place window");
    const auto& list = s.conversation.messages.read().items;
    const RowWindow window = s.render_window.read();
    const std::optional<std::uint32_t> newest =
        list.empty() ? std::nullopt : std::optional<std::uint32_t>(list.back().id());
    const bool arrived = std::exchange(place->newest, newest) != newest;
    if (place->away && arrived && !window.last && place->top) {
      if (const auto at = index_of(list, *place->top)) {
        const std::optional<std::size_t> reader =
            place->reader_row ? index_of(list, *place->reader_row) : std::nullopt;
        const RowWindow kept = window_kept_for_reader(list, *at, reader);
        if (kept != window) s.render_window.set(kept);
        return;
      }
    }
    const RowSpan shown = span_in(list, window);
    place->top = shown.size() > 0 ? std::optional<std::uint32_t>(list[shown.begin].id()) : std::nullopt;
  });
}

}  // namespace tavik::chat_view
