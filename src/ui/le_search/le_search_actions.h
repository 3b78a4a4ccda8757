#pragma once
// The Law Enforcement search screen's state and handlers. One search and one
// start run at a time. Answers are written through the screen's signal
// handles, so an answer that arrives after the screen went changes nothing.
// Main thread only.

#include <optional>
#include <string>
#include <vector>

#include "src/ui/le_search/le_search_look.h"
#include "src/ui/le_search/le_search_screen.h"
#include "src/ui/state/le_inspect_data/le_inspect_data.h"
#include "veltra/task.h"
#include "veltra/vdom/signal.h"

namespace tavik::le_search {

// Protobuf records have no ==: a write re-renders the readers.
using AccountHits = le_inspect_data::Uncompared<std::vector<le_api::LeSearchHit>>;
using GroupHits = le_inspect_data::Uncompared<std::vector<le_api::LeSearchGroupHit>>;
using SelectedTarget = le_inspect_data::Uncompared<std::optional<LeTarget>>;

struct LeSearchState {
  veltra::Signal<std::string> query;  // the search box
  veltra::Signal<AccountHits> results;
  veltra::Signal<GroupHits> group_results;
  veltra::Signal<bool> searching;
  veltra::Signal<bool> searched;                     // a search was started since the mount
  veltra::Signal<std::optional<std::string>> error;  // the last search or start failure
  veltra::Signal<SelectedTarget> selected;           // a value shows the confirm view
  veltra::Signal<std::string> case_ref;
  veltra::Signal<bool> starting;
};

// Made once per mount.
LeSearchState use_le_search_state();

// The search box's input: the query as typed; the error goes.
void le_search_input(const LeSearchState& s, std::string text);
// Starts a search for `text` as given, unless its trimmed text is empty or
// a search runs.
void le_search_submit(const LeSearchState& s, std::string text);
veltra::Task<void> le_search_task(LeSearchState s, std::string text);

void le_pick_account_hit(const LeSearchState& s, le_api::LeSearchHit hit);
void le_pick_group_hit(const LeSearchState& s, le_api::LeSearchGroupHit hit);
// Back to the results, unless a start runs; the case reference is kept.
void le_confirm_back(const LeSearchState& s);

// Starts the inspection of the picked target with the trimmed case
// reference, unless a start runs.
void le_inspect_submit(const LeSearchState& s, const LeSearchScreenProps& props);
// A failure keeps the confirm view with its text; a success hands over and
// leaves `starting` set (the shell replaces the screen).
veltra::Task<void> start_le_inspection_task(LeSearchState s, LeSearchScreenProps props, LeTarget target,
                                            std::string case_ref);

}  // namespace tavik::le_search
