/*
 * Draws the page as a fixed list of root nodes: style sheets, the frame with the current screen,
 * then the overlay slots. The screen signal drives it: the shell reads it to choose what to draw,
 * screens write it through the provided context, and an effect reads it to record a contact card's
 * route. The two entry points share one function and differ in how the first screen is made. An
 * owed login PIN overrides the choice when drawing.
 */
#include "src/ui/app/app_shell.h"

#include <functional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "src/ui/app/chat_screens.h"
#include "src/ui/app/contact_route.h"
#include "src/ui/app/overlay_layer.h"
#include "src/ui/app/render_screen.h"
#include "src/ui/app/screen_parts.h"
#include "src/ui/app/shell_handlers.h"
#include "src/ui/app/shell_styles.h"
#include "src/ui/app_background/background_loops/utc_day.h"
#include "src/ui/app_background/page_scripts/page_scripts.h"
#include "src/ui/brainrot_catalog/lootbox/lootbox_state.h"
#include "src/ui/chat_export/export_task/export_task.h"
#include "src/ui/contacts/contact_sources/contact_sources.h"
#include "src/ui/login/pending_signup.h"
#include "src/ui/settings/home_settings/home_settings_state.h"
#include "src/ui/state/identity/identity.h"
#include "src/ui/state/session/login_pin_check.h"
#include "src/ui/state/ui_flags/ui_flags.h"
#include "veltra/spawn.h"
#include "veltra/vdom/hooks.h"
#include "veltra/vdom/html.h"

namespace tavik::app {

// With 21 root nodes the overlay layer has 17 slots; a slot added without a change of the count
// stops the build.
static_assert(kShellRootNodes == 4 + kOverlayLayerSlots);

namespace {

// The transform makes the frame the containing block of its fixed-position descendants, so the
// safe-area bar inside it is placed against the frame, not the viewport.
constexpr const char* kAppFrame =
    "font-family: -apple-system, BlinkMacSystemFont, 'Segoe UI', Roboto, sans-serif; background: "
    "var(--tc-bg-primary); color: var(--tc-text-primary); height: calc(100dvh - var(--kb-inset, 0px)); "
    "width: 100%; max-width: 100%; min-width: 0; margin: 0 auto; overflow: hidden; position: relative; "
    "transform: translateZ(0); overflow-wrap: anywhere; word-break: break-word; -webkit-font-smoothing: "
    "antialiased;";
constexpr const char* kSafeAreaBar =
    "position: fixed; top: 0; left: 0; right: 0; height: var(--safe-area-top, env(safe-area-inset-top, "
    "0px)); "
    "background: var(--tc-bg-primary); z-index: 9999; pointer-events: none;";

using veltra::Element;

Element screen_node(const AppScreen& current, veltra::Signal<AppScreen> screen, const HomeState& home_state,
                    veltra::Memo<std::string> chat_title) {
  const ShellHandlers h(screen);
  const ScreenContext context{
      .handlers = h, .screen = screen, .home_state = home_state, .chat_title = std::move(chat_title)};
  // Picks the overload by the kind held; a kind that render_screen does not accept fails to
  // compile.
  return std::visit([&context](const auto& s) -> Element { return render_screen(s, context); }, current.kind);
}

// The route of a contact card is recorded after the render that found it.
void record_contact_route(const AppScreen& current) {
  const auto* contact = std::get_if<screens::Contact>(&current.kind);
  if (!contact) return;
  auto route = contact_route(*contact);
  if (!route || !route->to_record) return;
  contacts::record_contact_source(contact->account_id, route->route);
}

}  // namespace

AppScreen initial_screen() {
  // A session whose login PIN was never checked here goes back to the
  // sign-in screen, whose hand-over asks for the PIN.
  if (identity::session_or_me_account_id() && !session::login_pin_outstanding()) return home(HomeTab::Home);
  // Tested before the pending sign-up, so an owed PIN wins: with an account, a PIN owed and a
  // sign-up pending, the first test fails and this one returns SignIn.
  if (session::login_pin_outstanding()) return AppScreen{screens::SignIn{}};
  if (login::load_pending_signup()) return AppScreen{screens::Onboarding{}};
  return AppScreen{screens::SignIn{}};
}

namespace {

Element shell(const std::function<AppScreen()>& start) {
  using namespace veltra::html;
  veltra::use_effect(chat_export::start_requested_export);
  // Runs at mount and not at later renders, which would start the tasks again; the returned value
  // is just what the hook stores.
  veltra::use_hook([] {
    veltra::spawn(chat_export::resume_chat_exports());
    veltra::spawn(chat_export::export_resume_listener());
    return true;
  });
  veltra::use_effect([] { page_scripts::install_keyboard_inset_js(); });
  // The start function is called during the first render and not kept, so the reference capture
  // does not outlive the caller's function.
  auto screen = veltra::use_signal([&start] { return start(); });
  // The global count: sign-out and the user-state pull reach what the tab shows.
  const auto lootbox_count = lootbox::LOOTBOX_COUNT.signal();
  auto utc_day_start = veltra::use_signal([] { return background_loops::current_utc_day_start(); });
  const HomeState home_state{.settings = home_settings::use_home_settings_state(),
                             .lootbox_count = lootbox_count};
  veltra::provide_context(ScreenSignal{screen});
  // The open chat's title follows its DM details; the shell draws again only
  // when the title changes, not at each chat's details.
  const auto chat_title = veltra::use_memo([screen] {
    const auto* chat = std::get_if<screens::Chat>(&screen.read().kind);
    // Screens other than a chat give an empty title, so moving between them leaves the memo's
    // value unchanged.
    return chat ? shown_chat_title(*chat) : std::string();
  });
  // Reading the signal here makes the effect run again after a change of screen.
  veltra::use_effect([screen] { record_contact_route(screen.read()); });

  std::vector<Element> roots;
  roots.reserve(kShellRootNodes);
  roots.push_back(style_tag({}, std::string(kGlobalStyleSheet)));
  roots.push_back(style_tag({}, std::string(kLoginScreenStyleSheet)));
  roots.push_back(style_tag({dangerous_inner_html(std::string(kPaletteStyleSheet))}));
  // While the login PIN is owed nothing past sign-in shows, whatever asked
  // for it: the sign-in screen asks for the PIN first.
  const AppScreen& asked = screen.read();
  // Only what is drawn changes; the signal keeps the screen that was asked for, and a render with
  // no PIN owed shows it.
  const bool held = session::read_login_pin_outstanding() &&
                    !std::holds_alternative<screens::SignIn>(asked.kind) &&
                    !std::holds_alternative<screens::LeSignIn>(asked.kind);
  roots.push_back(div({id("app-frame"), style(kAppFrame)}, div({style(kSafeAreaBar)}),
                      held ? screen_node(AppScreen{screens::SignIn{}}, screen, home_state, chat_title)
                           : screen_node(asked, screen, home_state, chat_title)));
  append_overlay_layer(roots,
                       {.screen = screen, .lootbox_count = lootbox_count, .utc_day_start = utc_day_start});
  return veltra::fragment(std::move(roots));
}

}  // namespace

Element AppShell() { return shell(initial_screen); }

Element AppShellAt(const AppShellAtProps& props) {
  return shell([&props] { return clone_screen_state(props.start); });
}

}  // namespace tavik::app
