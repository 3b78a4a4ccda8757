/*
 * Keeps one replaceable refresh function, so code that asks for a refresh does not depend on the
 * fetches behind it.
 */
#include "src/ui/state/economy/economy_refresh.h"

#include <utility>

#include "src/ui/state/identity/session_tasks.h"
#include "veltra/hook_registry.h"
#include "veltra/main_thread.h"
#include "veltra/spawn.h"

namespace tavik::economy {

namespace {

// A function-local static is built on the first call, so a use during static initialization still
// finds it constructed.
EconomyRefresh& installed_refresh() {
  static EconomyRefresh refresh;
  return refresh;
}

}  // namespace

VELTRA_REGISTER_HOOK(economy_refresh, installed_refresh());

void install_economy_refresh(EconomyRefresh refresh) {
  veltra::assert_main_thread("install_economy_refresh");
  installed_refresh() = std::move(refresh);
}

void refresh_economy_state() {
  if (const auto& refresh = installed_refresh()) identity::spawn_for_session(refresh());
}

}  // namespace tavik::economy
