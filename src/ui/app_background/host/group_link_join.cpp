/*
 * Starts at most one join for a waiting group link code per offer, handing a copy of it to
 * join_group_link_task with the screen signal.
 */
#include "src/ui/app_background/host/group_link_join.h"

#include <string>
#include <variant>

#include "src/models/session_epoch.h"
#include "src/oauth_deeplink/group_link_slug.h"
#include "src/ui/state/group_link_open/pending_group_link.h"
#include "src/ui/state/group_link_open/pending_group_link_slug.h"
#include "src/ui/state/identity/identity.h"
#include "src/ui/state/le_mode/le_mode.h"
#include "veltra/spawn.h"

namespace tavik::app_background {

namespace {

bool holds_entry_screen(const app::AppScreen& screen) {
  return std::holds_alternative<app::screens::SignIn>(screen.kind) ||
         std::holds_alternative<app::screens::LeSignIn>(screen.kind) ||
         std::holds_alternative<app::screens::Onboarding>(screen.kind);
}

}  // namespace

void spawn_group_link_join_task(veltra::Signal<app::AppScreen> screen) {
  // The session epoch stands for the signed-in session: it moves at every
  // sign-in, refresh and sign-out.
  models::session_epoch();
  // The code and the screen are both read before the first return, so a run that finds no code
  // still leaves the effect subscribed to each.
  const std::string& code = group_link_open::PENDING_GROUP_LINK_SLUG.read();
  const app::AppScreen& current = screen.read();
  if (code.empty()) return;
  if (!identity::session_or_me_account_id() || le_mode::is_le_mode_active() || holds_entry_screen(current))
    return;
  // A copy of its own, so emptying the signal below leaves the slug intact for the task.
  std::string slug = group_link_open::PENDING_GROUP_LINK_SLUG.peek();
  if (!oauth_deeplink::is_group_link_code(slug)) return;
  // Emptied before the spawn: the run that this write or a later screen change causes finds no
  // code and cannot start a second join.
  group_link_open::PENDING_GROUP_LINK_SLUG.set(std::string());
  veltra::spawn(group_link_open::join_group_link_task(std::move(slug), screen));
}

}  // namespace tavik::app_background
