/*
 * Puts the caller's flag in front of the shared wake script and evaluates both as one text.
 */
#include "src/ui/app_background/page_guards/page_guards.h"

#include <nlohmann/json.hpp>
#include <string>

namespace tavik::page_guards {

extern const std::string_view kPageWakeScript;

std::shared_ptr<veltra::ScriptEvaluator> listen_for_page_wake(std::string_view window_flag) {
  // dump() adds the quotes and escapes, so any flag text arrives as a single string literal.
  std::string script = "const wakeFlag = " + nlohmann::json(std::string(window_flag)).dump() + ";\n";
  script += kPageWakeScript;
  return veltra::evaluate(script);
}

}  // namespace tavik::page_guards
