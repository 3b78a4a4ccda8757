#pragma once
// What the program tells the host: the window, the page and the web view.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "desktop_host/navigation_filter.h"
#include "desktop_host/page_request.h"
#include "desktop_host/paint_mode.h"

namespace tavik::desktop_host {

struct WindowSettings {
  std::string title;
  // Logical (device-independent) inner size.
  double width = 800.0;
  double height = 600.0;
  bool resizable = true;
  bool visible = true;
};

enum class CloseRequestAction { Close, Hide };

// A place on the earth, in degrees.
struct DevicePosition {
  double latitude = 0;
  double longitude = 0;
};

// Answers requests to a URL scheme of the page (at once or later).
using SchemeHandler = std::function<void(const PageRequest&, Responder)>;

struct Config {
  WindowSettings window_settings;
  // Further URL schemes, registered after "veltra" in list order.
  std::vector<std::pair<std::string, SchemeHandler>> async_scheme_handlers;
  std::string mount_element_id = "main";
  std::optional<std::string> extra_head_markup;
  std::optional<std::string> index_page_override;
  // Where the web engine keeps website data; none: its default persistent store.
  std::optional<std::filesystem::path> web_data_folder;
  // True: no context menu in the page; false: developer tools instead.
  bool suppress_context_menu = true;
  CloseRequestAction close_request_action = CloseRequestAction::Close;
  bool quit_when_no_window = true;
  // Whether the web view composites its layers (paint_mode.h chooses it for
  // the machine).
  Compositing compositing = Compositing::EngineDefault;
  // WebDriver may drive the web view (end-to-end tests).
  bool automation = false;
  // Checks only: the file the first screen's picture goes to, after which
  // the window closes (first_screen_shot.h).
  std::optional<std::filesystem::path> first_screen_shot;
  // Tests only: a PEM file of the test service's certificate, which the web
  // engine accepts for these hosts instead of refusing the connection.
  std::optional<std::filesystem::path> test_certificate_file;
  std::vector<std::string> test_certificate_hosts;
  // Tests only: the device position the page gets, in place of the
  // desktop's location service (desktop_host/geolocation.h).
  std::optional<DevicePosition> test_position;
  // Which outside pages the web view may load, and the say of the program on
  // URLs of schemes the navigation filter does not know.
  NavigationRules navigation;
  OtherSchemeHook other_scheme_hook;
};

}  // namespace tavik::desktop_host
