/*
 * Builds each script by putting its inputs in front of a fixed body as const declarations. The
 * body refers to them by name, so a constant renamed here must be renamed there too.
 */
#include "src/ui/login/sign_in_scripts.h"

#include "src/models/script_literal.h"

namespace tavik::login {

// The extern gives these constants external linkage, so that they can be defined in another source
// file; a plain const would be local to this one.
extern const std::string_view kMagicLinkStartScript;
extern const std::string_view kMagicLinkPollScript;
extern const std::string_view kSignInLandingScript;

std::string build_magic_link_start_script(std::string_view start_url, std::string_view email) {
  std::string script = "const startUrl = " + models::script_string(start_url) +
                       ";\nconst email = " + models::script_string(email) +
                       ";\nconst returnTo = " + models::script_string(kLinkReturnTo) + ";\n";
  script += kMagicLinkStartScript;
  return script;
}

std::string build_magic_link_poll_script(std::string_view poll_url, std::string_view attempt_id) {
  std::string script = "const pollUrl = " + models::script_string(poll_url) +
                       ";\nconst attemptId = " + models::script_string(attempt_id) + ";\n";
  script += kMagicLinkPollScript;
  return script;
}

std::string sign_in_landing_script() { return std::string(kSignInLandingScript); }

}  // namespace tavik::login
