/*
 * Evaluates the page scripts for scrolling and the composer's height, giving some of them a value
 * first. The two builders put a `const` line ahead of the script text and write the value as JSON,
 * which makes it a valid JavaScript literal. The Home offset makes a round trip:
 * save_home_scroll_from_page stores it and run_home_bottom_pin takes it out again.
 */
#include "src/ui/chat_view/mod/scroll_scripts.h"

#include <charconv>
#include <cmath>
#include <string_view>
#include <system_error>

#include <nlohmann/json.hpp>

#include "client_store/store_map.h"
#include "src/ui/app/home_scroll/home_scroll_return.h"
#include "veltra/vdom/document.h"

namespace tavik::chat_view {

extern const std::string_view kComposerAutosizeScript;
extern const std::string_view kBottomPinScript;
extern const std::string_view kHomeScrollRestoreScript;
extern const std::string_view kHomeScrollReaderScript;
extern const std::string_view kScrollToTargetScript;

namespace {

// The reader's text, when it is a whole finite number as JavaScript prints one.
std::optional<double> parse_offset(std::string_view text) {
  if (text.empty()) return std::nullopt;
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Trailing text such as "12px" leaves `end` short of the text's end, and from_chars also accepts
  // "inf" and "nan", which the finite check turns away.
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace

void install_composer_autosize() { veltra::evaluate(kComposerAutosizeScript); }

void run_bottom_pin() { veltra::evaluate(kBottomPinScript); }

void run_home_bottom_pin() {
  const std::optional<double> saved = home_scroll::load_home_scroll_return();
  // Removing the offset limits it to one return; a later pin with no new save goes to the bottom.
  if (saved) app_client_store::remove_value(std::string(home_scroll::kHomeScrollReturnKey));
  veltra::evaluate(home_scroll_restore_script(saved));
}

void run_scroll_to_target(std::uint64_t target) { veltra::evaluate(scroll_to_target_script(target)); }

std::string home_scroll_restore_script(std::optional<double> saved_offset) {
  const nlohmann::json offset =
      saved_offset && std::isfinite(*saved_offset) ? nlohmann::json(*saved_offset) : nlohmann::json(nullptr);
  // An offset of 120.5 gives `const savedOffset = 120.5;`, and a missing one gives `null`.
  std::string script = "const savedOffset = " + offset.dump() + ";\n";
  script += kHomeScrollRestoreScript;
  return script;
}

std::string scroll_to_target_script(std::uint64_t target) {
  // The id is passed as a string because JavaScript numbers are exact for whole numbers only up to
  // 2^53, and a 64-bit id can be larger.
  std::string script = "const targetId = " + nlohmann::json(std::to_string(target)).dump() + ";\n";
  script += kScrollToTargetScript;
  return script;
}

veltra::Task<void> save_home_scroll_from_page() {
  auto script = veltra::evaluate(kHomeScrollReaderScript);
  const auto answer = co_await script->recv();
  if (!answer || !answer->is_string()) co_return;
  if (const auto offset = parse_offset(answer->get<std::string>()))
    home_scroll::save_home_scroll_return(*offset);
}

}  // namespace tavik::chat_view
