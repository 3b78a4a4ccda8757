/*
 * Puts the configured support address into the ban sentence at each call.
 */
#include "src/ui/login/sign_in_texts.h"

#include "config/app_config.h"

namespace tavik::login {

std::string default_ban_message() {
  return "Your account has been banned. Please contact " + config::app_config().support.email +
         " with your tavikaccountid to appeal.";
}

}  // namespace tavik::login
