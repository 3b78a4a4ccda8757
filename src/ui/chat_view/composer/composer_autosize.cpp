/*
 * Evaluates the embedded autosize script in the page and hands nothing back to the caller.
 */
#include "src/ui/chat_view/composer/composer.h"

#include <string_view>

#include "veltra/vdom/document.h"

namespace tavik::chat_view {

extern const std::string_view kComposerAutosizeScript;

void install_composer_autosize() { veltra::evaluate(kComposerAutosizeScript); }

}  // namespace tavik::chat_view
