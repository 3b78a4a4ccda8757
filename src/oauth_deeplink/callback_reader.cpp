/*
 * Builds the page script by writing three quoted constants in front of the fixed script body.
 */
#include "src/oauth_deeplink/callback_reader.h"

#include "config/app_config.h"
#include "src/models/script_literal.h"

namespace tavik::oauth_deeplink {

extern const std::string_view kCallbackReaderScript;

std::string build_callback_reader_script(std::string_view callback_url, std::string_view session_url) {
  std::string script = "const callbackUrl = ";
  script += models::script_string(callback_url);
  script += ";\nconst sessionUrl = ";
  script += models::script_string(session_url);
  script += ";\nconst supportEmail = ";
  script += models::script_string(config::app_config().support.email);
  script += ";\n";
  // The body comes last because JavaScript cannot read a const before its declaration has run.
  script += kCallbackReaderScript;
  return script;
}

}  // namespace tavik::oauth_deeplink
