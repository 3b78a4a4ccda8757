/*
 * Builds the fallback notice for a banned account from the locally cached account id and the
 * configured support address.
 */
#include "src/ui/chat_messages_api/banned_account_message.h"

#include <fmt/format.h>

#include "config/app_config.h"
#include "src/ui/local_store/me_cache.h"

namespace tavik::api {

std::string banned_account_message() {
  const std::string id = local_store::me_account_id_text();
  const std::string& email = config::app_config().support.email;
  if (!id.empty()) {
    // The arguments are numbered because the id appears twice; fmt does not accept numbered and
    // automatic fields mixed in one string.
    return fmt::format(
        "Your account {0} has been banned. Please contact {1} with {0} to find out how long the ban lasts "
        "and "
        "to appeal.",
        id, email);
  }
  return fmt::format(
      "Your account has been banned. Please contact {} — sign out and back in to see your tavikaccountid, "
      "which "
      "we need to look you up and tell you how long the ban lasts.",
      email);
}

}  // namespace tavik::api
