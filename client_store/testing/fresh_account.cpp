/*
 * Wipes the store first, because the signals' loaders would otherwise read the old keys back.
 */
#include "client_store/testing/fresh_account.h"

#include "client_store/testing/reset_store.h"
#include "veltra/vdom/global_signal.h"

namespace app_client_store::testing {

void start_fresh_account() {
  reset_store();
  veltra::reset_all_global_signals();
}

}  // namespace app_client_store::testing
