#pragma once
// The chat list's search over the service: the page state, the runner that
// starts a first page whenever the text, the scope or the account changes,
// and the load-more handler. A task drops its outcome when the generation
// has moved on or the text, scope, account or mode it started with no longer
// hold, before and after its request. Main thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "src/ui/read_state_api/message_search.h"
#include "veltra/vdom/signal.h"

namespace tavik::chat_list {

enum class SearchScope : std::uint8_t { OwnChats = 0, Global = 1 };

// A first page waits this long, so that typing on sends one request.
inline constexpr std::int64_t kGlobalSearchPauseMs = 250;
inline constexpr std::size_t kGlobalSearchMinChars = 3;
inline constexpr std::size_t kGlobalSearchMaxChars = 100;

struct GlobalSearch {
  veltra::Signal<std::vector<api::GlobalMessageSearchHit>> results;
  veltra::Signal<std::optional<std::string>> cursor;
  veltra::Signal<bool> loading;
  veltra::Signal<std::string> error;
  veltra::Signal<std::uint64_t> generation;
  // What the search is for: the box's text and the scope.
  veltra::Signal<std::string> text;
  veltra::Signal<SearchScope> scope;
  bool operator==(const GlobalSearch&) const = default;
};

// Hooks: the state, and the runner effect (call once, at mount).
GlobalSearch use_global_search(veltra::Signal<std::string> text, veltra::Signal<SearchScope> scope);
void use_global_search_runner(const GlobalSearch& search);

// Moves the generation on and empties the page: results, cursor, loading,
// error.
void reset_global_search(const GlobalSearch& search);

// The paging button: the next page after the cursor, or a fresh first page
// without one. Does nothing while loading, in Law Enforcement mode, outside
// "Global", signed out, or for a text out of bounds.
void load_more_global_results(const GlobalSearch& search);

}  // namespace tavik::chat_list
