/*
 * Builds the scripts that change the text area and evaluates them in the page. The text enters
 * each script as a quoted literal. Building is separate from evaluating, so a script can be
 * compared as plain text.
 */
#include "src/ui/chat_view/composer/composer_scripts.h"

#include <fmt/format.h>

#include "src/models/script_literal.h"
#include "src/ui/chat_view/composer/composer.h"
#include "veltra/vdom/document.h"

namespace tavik::chat_view {

extern const std::string_view kComposerClearSentScript;

std::string set_composer_text_script(std::string_view text) {
  // If no literal can be made, the script carries an empty one and still runs.
  const std::string quoted = models::script_literal(text).value_or("\"\"");
  // Doubled braces come out as single ones in the script; the lone pair takes the quoted text.
  return fmt::format(
      "const input = document.getElementById('chat-composer-input');"
      "if (!input) return;"
      "input.value = {};"
      "try {{ const end = input.value.length; input.setSelectionRange(end, end); }} catch (e) {{}}"
      "input.focus({{preventScroll: true}});"
      "if (typeof window.__composerAutosize === 'function') window.__composerAutosize(input);",
      quoted);
}

void set_composer_text(std::string_view text) { veltra::evaluate(set_composer_text_script(text)); }

std::string clear_sent_script(std::string_view sent) {
  // The constant is declared ahead of the embedded part, and the send tests find these scripts by
  // this opening.
  std::string script = "const sent = " + models::script_literal(sent).value_or("\"\"") + ";\n";
  script += kComposerClearSentScript;
  return script;
}

void clear_sent_from_composer(std::string_view sent) { veltra::evaluate(clear_sent_script(sent)); }

}  // namespace tavik::chat_view
