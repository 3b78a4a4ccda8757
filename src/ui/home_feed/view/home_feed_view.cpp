/*
 * Shows the Home feed by handing prepared lines to the ordinary chat view, and takes the user from
 * a line into its chat. HomeFeed builds the lines and passes on the shell's callbacks. The click
 * handler looks the chat up and gives the opening step to leave_home_then, which runs it after the
 * scroll offset has been dealt with.
 */
#include "src/ui/home_feed/view/home_feed_view.h"

#include <functional>
#include <utility>
#include <vector>

#include "src/ui/chat_list/chat_list_rows/chat_list_rows.h"
#include "src/ui/chat_messages_api/account/profile_cache.h"
#include "src/ui/chat_view/mod/chat_view.h"
#include "src/ui/home_feed/feed_contact_sources.h"
#include "src/ui/home_feed/feed_messages.h"
#include "src/ui/home_feed/home_feed_hooks.h"
#include "src/ui/home_feed/home_feed_lines.h"
#include "src/ui/state/home_scroll/home_scroll_reader.h"
#include "src/ui/state/home_scroll/home_scroll_return.h"
#include "src/ui/state/identity/session_tasks.h"
#include "src/ui/state/signal_queue/refresh_tick.h"
#include "src/ui/state/ui_flags/ui_flags.h"
#include "veltra/spawn.h"
#include "veltra/vdom/document.h"
#include "veltra/vdom/hooks.h"

namespace tavik::home_feed {

namespace {

using veltra::Element;

}  // namespace

veltra::Task<void> save_feed_scroll_offset() { co_await home_scroll::save_home_scroll_from_page(); }

// Returns before `go` has run, so `go` must own what it uses; references to the caller's locals
// could be gone by then.
void leave_home_then(std::function<void()> go) {
  identity::spawn_for_session([go = std::move(go)]() -> veltra::Task<void> {
    co_await save_feed_scroll_offset();
    go();
  });
}

void open_listed_chat_alt_handler(
    const std::string& entry_id, std::optional<std::int64_t> message_number,
    const veltra::Callback<chat_list::ChatListEntry, std::optional<std::uint64_t>>& open) {
  // Looked up before leaving, so a line whose chat is not listed stores no offset either.
  auto entry = chat_list::listed_chat_entry(entry_id);
  if (!entry) return;
  std::optional<std::uint64_t> focus;
  // 41 focuses message 41. A value of 0 or less gives no focus, since casting -1 would produce a
  // huge message number.
  if (message_number && *message_number > 0) focus = static_cast<std::uint64_t>(*message_number);
  leave_home_then([open, entry = std::move(*entry), focus]() mutable {
    // Set first, so that whatever `open` runs can already read it.
    ui_flags::CHAT_OPENED_FROM_HOME.set(true);
    open(std::move(entry), focus);
  });
}

Element HomeFeed(const HomeFeedProps& p) {
  veltra::use_effect([] { record_feed_contact_sources(); });
  // Cached lists and profiles are store reads, which subscribe to nothing:
  // these counters stand for their changes.
  signal_queue::REFRESH_TICK.read();
  api::PROFILE_CACHE_VERSION.read();

  chat_list::CachedLists lists;
  const std::vector<chat_list::ChatListEntry> entries = chat_list::build_chat_list_rows(lists);
  const FeedLines lines = build_home_feed(entries, home_feed_kept_entries(entries), lists);

  chat_view::ChatViewProps view;
  view.chat_id = "home";
  view.title = "Home";
  view.preloaded_messages = feed_messages(lines);
  view.embedded = true;
  view.callbacks = p.callbacks;
  return veltra::component(chat_view::ChatView, std::move(view));
}

}  // namespace tavik::home_feed
