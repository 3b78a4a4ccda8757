/*
 * Evaluates the message list's scroll scripts. Some run as they stand; the two that need a value
 * get it as a `const` line put in front of their text, encoded as JSON so that it is a valid
 * literal. The watches return their evaluator to the caller, and the small JSON builders shape the
 * messages meant for a watch.
 */
#include "src/ui/chat_view/message_list/scroll_scripts.h"

#include <charconv>
#include <cmath>
#include <string_view>
#include <system_error>

#include <nlohmann/json.hpp>

#include "client_store/store_map.h"
#include "src/ui/chat_view/message_list/message_list.h"
#include "src/ui/state/home_scroll/home_scroll_return.h"

namespace tavik::chat_view::message_list {

extern const std::string_view kBottomPinScript;
extern const std::string_view kHomeScrollRestoreScript;
extern const std::string_view kScrollToTargetScript;
extern const std::string_view kListTopWatchScript;
extern const std::string_view kReaderPlaceWatchScript;

void run_bottom_pin() { veltra::evaluate(kBottomPinScript); }

void run_home_bottom_pin() {
  const std::optional<double> saved = home_scroll::load_home_scroll_return();
  // Removed before the script runs, so one saved offset serves one return; the next run finds none
  // and passes null.
  if (saved) app_client_store::remove_value(std::string(home_scroll::kHomeScrollReturnKey));
  veltra::evaluate(home_scroll_restore_script(saved));
}

void run_scroll_to_target(std::uint64_t target) { veltra::evaluate(scroll_to_target_script(target)); }

std::shared_ptr<veltra::ScriptEvaluator> start_list_top_watch() {
  return veltra::evaluate(kListTopWatchScript);
}

nlohmann::json list_top_answer(bool grown, bool more) {
  return {{"done", true}, {"grown", grown}, {"more", more}};
}

nlohmann::json list_top_stop() { return {{"stop", true}}; }

std::shared_ptr<veltra::ScriptEvaluator> start_reader_place_watch() {
  return veltra::evaluate(kReaderPlaceWatchScript);
}

std::string home_scroll_restore_script(std::optional<double> saved_offset) {
  // JSON has no NaN or infinity. 120.5 gives `const savedOffset = 120.5;`, no offset gives `null`.
  const nlohmann::json offset =
      saved_offset && std::isfinite(*saved_offset) ? nlohmann::json(*saved_offset) : nlohmann::json(nullptr);
  std::string script = "const savedOffset = " + offset.dump() + ";\n";
  script += kHomeScrollRestoreScript;
  return script;
}

std::string scroll_to_target_script(std::uint64_t target) {
  // Passed as a string, since a JavaScript number is exact only up to 2^53 and a larger id would
  // lose digits.
  std::string script = "const targetId = " + nlohmann::json(std::to_string(target)).dump() + ";\n";
  script += kScrollToTargetScript;
  return script;
}

}  // namespace tavik::chat_view::message_list
