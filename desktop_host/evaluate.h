#pragma once
// Script evaluation for the window's page: the host's document service.
// Each evaluation is a query of the window's registry; its wrapper script
// runs in the page and answers over IPC ("query" messages), which
// QueryRegistry::deliver routes back to the caller's evaluator.

#include <memory>
#include <string_view>

#include "desktop_host/edits.h"
#include "desktop_host/query_registry.h"
#include "veltra/vdom/document.h"

namespace tavik::desktop_host {

// The web view's script evaluation as handles hold it: expired once the
// window is gone.
using PageLink = std::weak_ptr<const EvaluateScript>;

// Registers a query and starts `script` in the page. A page that cannot run
// the wrapper (no window, no page runtime yet) ends the query at once, so
// nobody waits for an answer that cannot come.
QueryRegistry::Opened open_query(const std::shared_ptr<QueryRegistry>& queries, const PageLink& page,
                                 std::string_view script);

class HostDocument final : public veltra::Document {
 public:
  HostDocument(std::shared_ptr<QueryRegistry> queries, PageLink page)
      : queries_(std::move(queries)), page_(std::move(page)) {}

  std::shared_ptr<veltra::ScriptEvaluator> evaluate(std::string_view script) override;

 private:
  std::shared_ptr<QueryRegistry> queries_;
  PageLink page_;
};

}  // namespace tavik::desktop_host
