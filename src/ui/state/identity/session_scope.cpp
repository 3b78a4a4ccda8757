#include "src/ui/state/identity/session_scope.h"

#include "src/models/session_epoch.h"
#include "src/ui/state/identity/identity.h"

namespace tavik::identity {

SessionScope current_session_scope() {
  return SessionScope{models::peek_session_epoch(), models::session_ends(),
                      signed_in_account_id().value_or("")};
}

bool session_scope_holds(const SessionScope& scope) {
  if (models::is_session_epoch_current(scope.epoch)) return true;
  return scope.ends == models::session_ends() && !scope.account.empty() &&
         is_signed_in_account(scope.account);
}

}  // namespace tavik::identity
