#pragma once
// The web view's script evaluation, faked for tests of script queries: every
// script is recorded; the page can refuse the next one at once, or any of
// them later. Answers come back through QueryRegistry::deliver, as the IPC
// dispatcher would hand them over.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "desktop_host/evaluate.h"
#include "desktop_host/query_registry.h"

namespace tavik::desktop_host::testing {

struct ScriptPage {
  struct Run {
    std::string script;
    std::function<void(const std::string&)> fail;
  };
  std::vector<Run> runs;
  std::optional<std::string> refuse_next;  // refused while being evaluated

  // What the window would hold; reset it to make the window go away.
  std::shared_ptr<const EvaluateScript> link = std::make_shared<const EvaluateScript>(
      [this](const std::string& script, std::function<void(const std::string&)> on_failure) {
        if (refuse_next) {
          on_failure(*std::exchange(refuse_next, std::nullopt));
          return;
        }
        runs.push_back({script, std::move(on_failure)});
      });
  std::shared_ptr<QueryRegistry> queries = std::make_shared<QueryRegistry>();

  const std::string& last_script() const { return runs.back().script; }

  void answer(QueryId id, QueryResultData::Kind kind, nlohmann::json data = nullptr) {
    queries->deliver(QueryResult{id, {kind, std::move(data)}});
  }
};

}  // namespace tavik::desktop_host::testing
