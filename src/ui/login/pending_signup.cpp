#include "src/ui/login/pending_signup.h"

#include "client_store/typed_access.h"

namespace tavik::login {

std::optional<store::PendingSignupState> load_pending_signup() {
  return app_client_store::get_value<store::PendingSignupState>("app_pending_signup");
}

}  // namespace tavik::login
