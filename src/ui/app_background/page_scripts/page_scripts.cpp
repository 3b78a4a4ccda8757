/*
 * Evaluates three embedded scripts and drops the returned evaluations, as no answer is awaited
 * from them.
 */
#include "src/ui/app_background/page_scripts/page_scripts.h"

#include <string_view>

#include "veltra/vdom/document.h"

namespace tavik::page_scripts {

// A const at namespace scope is local to its source file unless declared extern.
extern const std::string_view kStickyBottomScript;
extern const std::string_view kLazyEmbedScript;
extern const std::string_view kKeyboardInsetScript;

veltra::Task<void> install_sticky_bottom_js() {
  veltra::evaluate(kStickyBottomScript);
  co_return;
}

veltra::Task<void> install_lazy_embed_js() {
  veltra::evaluate(kLazyEmbedScript);
  co_return;
}

void install_keyboard_inset_js() { veltra::evaluate(kKeyboardInsetScript); }

}  // namespace tavik::page_scripts
