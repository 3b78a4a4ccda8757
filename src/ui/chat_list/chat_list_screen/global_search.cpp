/*
 * Searches messages on the server for the chat list's search box and keeps hits, cursor, error and
 * loading state in signals. The runner's effect restarts the search when the text, scope, account
 * or law enforcement mode changes; load_more_global_results fetches further pages. Each start
 * takes a new generation number, and a task checks it after every wait, so the answer to an
 * outdated search changes nothing.
 */
#include "src/ui/chat_list/chat_list_screen/global_search.h"

#include <set>
#include <utility>

#include "src/models/session_epoch.h"
#include "src/models/white_space.h"
#include "src/ui/chat_list/message_search_view/search_text.h"
#include "src/ui/state/identity/identity.h"
#include "src/ui/state/identity/session_tasks.h"
#include "src/ui/state/le_mode/le_mode.h"
#include "veltra/spawn.h"
#include "veltra/time.h"
#include "veltra/vdom/hooks.h"

namespace tavik::chat_list {

namespace {

constexpr const char* kFirstPageFailed = "Message search is temporarily unavailable.";
constexpr const char* kNextPageFailed = "Could not load more messages. Try again.";

std::string trimmed_text(const GlobalSearch& s) {
  return std::string(models::trim_white_space(s.text.peek()));
}

// Both limits are inclusive and apply to the trimmed text.
bool searchable(const std::string& text) {
  const std::size_t n = char_count(text);
  return n >= kGlobalSearchMinChars && n <= kGlobalSearchMaxChars;
}

// What a task started with; it applies its outcome only while all still hold.
struct Started {
  std::string text;
  std::string account;
  std::uint64_t generation = 0;
};

// The next page runs on after the screen has gone; its state goes with it.
bool still_current(const GlobalSearch& s, const Started& started) {
  // Must come first, as the next line reads the signals.
  if (!s.generation.alive()) return false;
  // The generation moves only when a search is reset or a page is requested; the other tests catch
  // a change made before that. When signed out there is no account id, so the comparison fails.
  return s.generation.peek() == started.generation && !le_mode::is_le_mode_active() &&
         identity::signed_in_account_id() == started.account && trimmed_text(s) == started.text &&
         s.scope.peek() == SearchScope::Global;
}

veltra::Task<void> first_page(GlobalSearch s, Started started) {
  // Each edit during the pause makes the waiting task outdated, so quick typing sends one request,
  // for the last text.
  co_await veltra::sleep(kGlobalSearchPauseMs);
  if (!still_current(s, started)) co_return;
  auto page = co_await api::search_messages(started.text, std::nullopt);
  // An outdated task leaves loading alone too: it now belongs to the newer search.
  if (!still_current(s, started)) co_return;
  if (page) {
    s.results.set(std::move(page->hits));
    s.cursor.set(std::move(page->next_cursor));
    s.error.set("");
  } else {
    s.results.set({});
    s.cursor.set(std::nullopt);
    s.error.set(kFirstPageFailed);
  }
  s.loading.set(false);
}

veltra::Task<void> next_page(GlobalSearch s, Started started, std::optional<std::string> cursor) {
  auto page = co_await api::search_messages(started.text, cursor);
  if (!still_current(s, started)) co_return;
  if (!page) {
    // Unlike a failed first page, this keeps the hits and the cursor, so another try asks for the
    // same page.
    s.error.set(kNextPageFailed);
    s.loading.set(false);
    co_return;
  }
  // No cursor means the first page was requested again, for example after it had failed, so its
  // hits replace the list.
  if (!cursor) {
    s.results.set(std::move(page->hits));
  } else {
    s.results.with_mut([&](std::vector<api::GlobalMessageSearchHit>& shown) {
      // Pages may overlap. If message 7 of a chat is shown and the page brings 7 and 8 of that
      // chat, only 8 is appended.
      std::set<std::pair<std::string, std::int64_t>> seen;
      for (const auto& hit : shown) seen.emplace(hit.channel_id, hit.message_id);
      for (auto& hit : page->hits) {
        if (seen.emplace(hit.channel_id, hit.message_id).second) shown.push_back(std::move(hit));
      }
    });
  }
  s.cursor.set(std::move(page->next_cursor));
  s.error.set("");
  s.loading.set(false);
}

}  // namespace

GlobalSearch use_global_search(veltra::Signal<std::string> text, veltra::Signal<SearchScope> scope) {
  return {.results = veltra::use_signal(std::vector<api::GlobalMessageSearchHit>{}),
          .cursor = veltra::use_signal(std::optional<std::string>{}),
          .loading = veltra::use_signal(false),
          .error = veltra::use_signal(std::string{}),
          .generation = veltra::use_signal(std::uint64_t{0}),
          .text = text,
          .scope = scope};
}

void reset_global_search(const GlobalSearch& s) {
  // This alone makes the tasks in flight outdated. It peeks, so the runner's effect does not come
  // to follow a signal it writes.
  s.generation.set(s.generation.peek() + 1);
  s.results.set({});
  s.cursor.set(std::nullopt);
  s.error.set("");
  s.loading.set(false);
}

void use_global_search_runner(const GlobalSearch& search) {
  // The account, re-read when the session changes; a renewal of the same
  // account's session gives an equal value and restarts nothing.
  const auto signed_in = veltra::use_memo([] {
    (void)models::session_epoch();
    return identity::signed_in_account_id();
  });
  veltra::use_effect([s = search, signed_in] {
    // What the runner follows; the rest it only peeks.
    const std::string text(models::trim_white_space(s.text.read()));
    const SearchScope scope = s.scope.read();
    const bool le = le_mode::is_le_mode_active();
    const auto account = signed_in.read();
    // Runs before the checks, so a text that became too short or a change of scope also clears the
    // old hits.
    reset_global_search(s);
    if (scope != SearchScope::Global || le || !account || !searchable(text)) return;
    // Set before the pause, which also keeps load_more_global_results from starting meanwhile.
    s.loading.set(true);
    // The generation is read after the reset, so the task carries the new number. first_page takes
    // its arguments by value, so they outlive this lambda.
    veltra::spawn([s, started = Started{text, *account, s.generation.peek()}]() -> veltra::Task<void> {
      return first_page(s, started);
    });
  });
}

void load_more_global_results(const GlobalSearch& s) {
  if (s.loading.peek() || le_mode::is_le_mode_active() || s.scope.peek() != SearchScope::Global) return;
  const auto account = identity::signed_in_account_id();
  const std::string text = trimmed_text(s);
  if (!account || !searchable(text)) return;
  // If this makes it 5 and the user then edits the text, the reset makes it 6 and the page is
  // dropped on arrival.
  s.generation.set(s.generation.peek() + 1);
  s.loading.set(true);
  s.error.set("");
  identity::spawn_for_session(
      [s, started = Started{text, *account, s.generation.peek()},
       cursor = s.cursor.peek()]() -> veltra::Task<void> { return next_page(s, started, cursor); });
}

}  // namespace tavik::chat_list
