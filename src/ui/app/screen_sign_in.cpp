#include "src/ui/app/render_screen.h"

#include <utility>

#include "src/ui/login/screen/login_screen.h"

namespace tavik::app {

using veltra::Element;

Element render_screen(const screens::SignIn& s, const ScreenContext& c) {
  const ShellHandlers& h = c.handlers;
  login::LoginScreenProps props;
  props.on_signed_in = [h] { h.signed_in(); };
  props.on_open_le_login = [h] { h.switch_to_le_sign_in(); };
  props.hold_stored_session = s.hold_stored_session;
  return veltra::component(login::LoginScreen, std::move(props));
}

}  // namespace tavik::app
