#include "desktop_host/evaluate.h"

#include "desktop_host/host_log.h"
#include "desktop_host/query_script.h"

namespace tavik::desktop_host {

namespace {

class HostScriptEvaluator final : public veltra::ScriptEvaluator {
 public:
  HostScriptEvaluator(std::shared_ptr<veltra::ScriptChannel> channel, QueryId id, PageLink page)
      : ScriptEvaluator(std::move(channel)), id_(id), page_(std::move(page)) {}

  veltra::EvalResult<void> send(const nlohmann::json& value) override {
    auto run = page_.lock();
    if (!run) return std::unexpected(veltra::EvalError{"Query has already been resolved"});
    // The web view reports a refusal at once (no view) or later (the
    // script threw: the page's channel is closed and the value is lost).
    struct Outcome {
      bool returned = false;
      std::optional<std::string> refused;
    };
    auto outcome = std::make_shared<Outcome>();
    (*run)(host_send_script(id_, value), [outcome, id = id_](const std::string& error) {
      if (outcome->returned) {
        host_log()->debug("a value for query {} was not delivered: {}", id, error);
      } else {
        outcome->refused = error;
      }
    });
    outcome->returned = true;
    if (outcome->refused) {
      return std::unexpected(veltra::EvalError{"Error sending message to query: " + *outcome->refused});
    }
    return {};
  }

 private:
  QueryId id_;
  PageLink page_;
};

}  // namespace

QueryRegistry::Opened open_query(const std::shared_ptr<QueryRegistry>& queries, const PageLink& page,
                                 std::string_view script) {
  QueryRegistry::Opened opened = queries->open();
  auto run = page.lock();
  if (!run) {
    host_log()->error("Query error: the window is gone");
    queries->abandon(opened.id);
    return opened;
  }
  (*run)(query_wrapper_script(opened.id, script),
         [weak = std::weak_ptr<QueryRegistry>(queries), id = opened.id](const std::string& error) {
           host_log()->warn("Query error: {}", error);
           // The wrapper registers its channel first and catches everything
           // after: a throw that reached the web view means no channel.
           if (auto queries = weak.lock()) queries->abandon(id);
         });
  return opened;
}

std::shared_ptr<veltra::ScriptEvaluator> HostDocument::evaluate(std::string_view script) {
  QueryRegistry::Opened opened = open_query(queries_, page_, script);
  auto evaluator = std::make_shared<HostScriptEvaluator>(opened.channel, opened.id, page_);
  queries_->set_owner(opened.id, evaluator);
  return evaluator;
}

}  // namespace tavik::desktop_host
