/*
 * Shows a contact's card when the way the user reached it is known, and otherwise a page saying
 * that it cannot be opened. contact_route makes that choice, and its result also supplies the
 * card's context label. Both outcomes share one back action, which returns to the screen stored in
 * the contact.
 */
#include "src/ui/app/render_screen.h"

#include <string>
#include <utility>
#include <vector>

#include "config/app_config.h"
#include "src/ui/app/contact_route.h"
#include "src/ui/app/screen_parts.h"
#include "src/ui/components/icons.h"
#include "src/ui/contact_card/card/contact_card.h"
#include "veltra/vdom/html.h"

namespace tavik::app {

using veltra::Element;

namespace {

constexpr const char* kUnavailable =
    "display: flex; flex-direction: column; height: 100vh; background: var(--tc-bg-secondary);";
constexpr const char* kUnavailableHeader =
    "display: flex; align-items: center; gap: 10px; padding: 14px 16px; border-bottom: 0.5px solid "
    "var(--tc-separator);";
// Uses a fixed dark disc under a white icon instead of theme colours; flex-shrink: 0 keeps it
// round in the flex header.
constexpr const char* kRoundBack =
    "width: 36px; height: 36px; border-radius: 50%; background: rgba(0,0,0,0.35); display: flex; "
    "align-items: center; justify-content: center; cursor: pointer; flex-shrink: 0;";
constexpr const char* kUnavailableTitle = "font-size: 16px; font-weight: 700; color: var(--tc-text-primary);";
constexpr const char* kUnavailableBody =
    "flex: 1; display: flex; flex-direction: column; align-items: center; justify-content: center; padding: "
    "32px 24px; text-align: center; gap: 14px;";
constexpr const char* kUnavailableHeading =
    "font-size: 18px; font-weight: 800; color: var(--tc-text-primary);";
constexpr const char* kUnavailableLine = "font-size: 14px; color: var(--tc-text-secondary);";

// The contact's name enters the page as a text child. Keep it that way: dangerous_inner_html
// parses its input as markup and is used here for the icons only.
Element contact_unavailable(const screens::Contact& contact, veltra::Callback<> on_back) {
  using namespace veltra::html;
  // The routes are listed as plain text, not taken from contact_route, so a change to the accepted
  // routes needs a change here too. The host comes from the app's config.
  const std::string line =
      "We couldn\u2019t trace how you got to " + contact.display_name +
      "\u2019s contact card. Tavik only opens a contact card when the route is one of "
      "these five: Nearby, phone number, username, a group message in your Home tab, or a "
      "direct URL (" +
      config::app_config().web_front.host + "/u/\u2026).";
  return div({id("screen-contact-unavailable"), style(kUnavailable)},
             div({style(kUnavailableHeader)},
                 div({id("contact-unavailable-back"), style(kRoundBack), on_click([on_back] { on_back(); }),
                      dangerous_inner_html(components::icon(components::Icon::ChevronLeft,
                                                            {.size = 20, .color = "#FFFFFF"}))}),
                 div({style(kUnavailableTitle)}, "Contact unavailable")),
             div({style(kUnavailableBody)},
                 div({dangerous_inner_html(
                     components::icon(components::Icon::Question, {.size = 56, .stroke_width = "1.5"}))}),
                 div({style(kUnavailableHeading)}, "Can\u2019t open this contact"),
                 div({style(kUnavailableLine)}, line)));
}

Element contact_screen(const screens::Contact& contact, const ShellHandlers& h) {
  // Copied out of the contact so that the callback owns its target; without a return screen, back
  // goes to the Home tab.
  const AppScreen back_to = contact.return_screen ? *contact.return_screen : home(HomeTab::Home);
  veltra::Callback<> on_back = [h, back_to] { h.refresh_to(back_to); };
  auto route = contact_route(contact);
  // This branch returns, so the move here and the one into on_close below do not both happen.
  if (!route) return contact_unavailable(contact, std::move(on_back));
  contact_card::ContactCardProps props;
  props.account_id = contact.account_id;
  props.handle = contact.display_name;
  // A route that has no phrase still opens the card, with an empty label.
  props.context_label = contact_route_phrase(route->route).value_or("");
  props.group_id = contact.group_id;
  props.on_close = std::move(on_back);
  // The second argument is ignored: the shell gets the account alone.
  props.open_chat = [h](std::string account, std::string) {
    h.open_chat_from_shell_action(std::move(account));
  };
  // The card passes no group name, so the shell receives an empty one.
  props.open_group = [h](std::string group_id) { h.open_group_from_chats(std::move(group_id), {}); };
  return veltra::component(contact_card::ContactCard, std::move(props));
}

}  // namespace

Element render_screen(const screens::Contact& s, const ScreenContext& c) {
  const ShellHandlers& h = c.handlers;
  return contact_screen(s, h);
}

}  // namespace tavik::app
