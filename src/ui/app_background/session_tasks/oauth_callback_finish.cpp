#include "src/ui/app_background/session_tasks/oauth_callback_finish.h"

#include <memory>

#include "src/models/strict_json.h"
#include "veltra/logging.h"
#include "veltra/vdom/document.h"

namespace tavik::session_tasks {

veltra::Task<void> finish_oauth_callback(std::string reader_script) {
  std::shared_ptr<veltra::ScriptEvaluator> script = veltra::evaluate(reader_script);
  auto message = co_await script->recv();
  auto log = veltra::log::logger("session");
  if (!message) {
    log->info("finish_oauth_callback: the callback script sent nothing ({})", message.error().message);
    co_return;
  }
  // The script sends its answer as JSON text.
  bool ok = false;
  if (message->is_string()) {
    if (auto answer = models::parse_json_bounded(message->get_ref<const std::string&>());
        answer && answer->is_object()) {
      auto field = answer->find("ok");
      ok = field != answer->end() && field->is_boolean() && field->get<bool>();
    }
  }
  log->info("finish_oauth_callback: callback answer received (ok: {}); landing it is not wired", ok);
}

}  // namespace tavik::session_tasks
