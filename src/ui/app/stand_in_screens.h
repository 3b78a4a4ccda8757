#pragma once
// Stand-ins for the screens that other parts of the application own: each
// shows its title under a top bar with its back control, in a root element
// whose id names the screen. They take what the shell hands the real screen
// and are replaced one by one as those screens are built.

#include <string>
#include <vector>

#include "veltra/vdom/callback.h"
#include "veltra/vdom/element.h"

namespace tavik::app {

// One control of a stand-in: a button that runs one handler the shell gave
// the screen, so the real screen's navigation can be driven before it lands.
struct StandInAction {
  std::string id;     // the button's id, e.g. "go-open-account"
  std::string label;  // the handler's name
  veltra::Callback<> run;
  bool operator==(const StandInAction&) const = default;
};

struct StandInScreenProps {
  std::string screen_id;  // the root element's id, e.g. "screen-chat-list"
  std::string title;
  std::string detail;      // the body's text; "" shows the title
  std::string root_class;  // e.g. "login-screen"; "" for none
  bool show_back = true;
  veltra::Callback<> on_back;
  std::vector<StandInAction> actions;  // below the body, in order
  bool operator==(const StandInScreenProps&) const = default;
};

veltra::Element StandInScreen(const StandInScreenProps& props);

}  // namespace tavik::app
