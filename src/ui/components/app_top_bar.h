#pragma once
// The header row of a screen: a back button, a centred title and one
// optional action on the right (a text action wins over an icon button).

#include <string>

#include "veltra/vdom/callback.h"
#include "veltra/vdom/element.h"

namespace tavik::components {

struct AppTopBarProps {
  std::string title;
  bool show_back = false;
  veltra::Callback<> on_back;
  // Inline SVG markup of the right icon button: the caller's own constant,
  // never text from a user or a server.
  std::string right_icon;
  bool show_right_icon = false;  // used only while right_text is empty
  veltra::Callback<> on_right_icon;
  std::string right_text;  // "" means none
  veltra::Callback<> on_right_text;
  std::string title_id{};  // element ids of the title and the back button; "" for none
  std::string back_id{};
  bool operator==(const AppTopBarProps&) const = default;
};

veltra::Element AppTopBar(const AppTopBarProps& props);

}  // namespace tavik::components
