// tavik-chat: describes the window and hands control to the host, with the
// client store around it, and the root component App.

#include <gtk/gtk.h>

#include <cstdlib>
#include <future>
#include <string>
#include <string_view>

#include "config/app_config.h"
#include "desktop_host/absent_fonts.h"
#include "desktop_host/appmedia_scheme.h"
#include "desktop_host/call_media_engine.h"
#include "desktop_host/first_screen_shot.h"
#include "desktop_host/geolocation.h"
#include "desktop_host/host_with_store.h"
#include "desktop_host/opened_urls.h"
#include "desktop_host/paint_mode.h"
#include "desktop_host/profile_lock.h"
#include "desktop_host/program_image.h"
#include "desktop_host/single_instance.h"
#include "desktop_host/test_certificate.h"
#include "desktop_host/vdom_root.h"
#include "src/ui/app/app.h"
#include "src/ui/app/shell_styles.h"
#include "src/ui/chat_messages_api/http_client.h"
#include "veltra/call_media.h"
#include "veltra/fatal.h"
#include "veltra/logging.h"
#include "veltra/main_thread.h"

namespace {

bool has_flag(int argc, char** argv, std::string_view flag) {
  for (int i = 1; i < argc; ++i) {
    if (argv[i] == flag) return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace tavik::desktop_host;
  veltra::init_main_thread();
  // Changes the environment, so before anything starts a thread.
  const PaintMode paint_mode = choose_paint_mode();
  // Which of the page's font families this system lacks: fontconfig is asked
  // while GTK starts, and the answer goes into the page's head.
  std::future<std::string> font_faces = std::async(std::launch::async, [] {
    return absent_font_faces_markup(absent_font_families(tavik::app::kFontStackFamilies));
  });
  // The bus connection is made while GTK starts; the claim below then only
  // asks for the name.
  begin_session_bus_connection();
  const bool has_display = gtk_init_check(&argc, &argv);
  // A second start hands its URLs to the running program and ends, with a
  // display or without.
  if (!claim_single_instance(kApplicationId, urls_from_arguments(argc, argv), route_opened_urls)) return 0;
  // Another program on this profile that the bus could not reach (another
  // desktop session, no bus), or a folder that cannot be locked: say so and
  // end before anything is written, with a status a launcher tells from a
  // normal end.
  if (!hold_profile(has_display)) return EXIT_FAILURE;
  if (!has_display) veltra::fatal("cannot open the display");
  // After GTK's start, whose own mappings would wait for it.
  begin_mapping_program_image();
  veltra::log::install_logging();
  // The store is read while the web view starts.
  begin_reading_store();

  Config config;
  config.window_settings.title = "Tavik Chat";
  config.window_settings.width = 430.0;
  config.window_settings.height = 920.0;
  config.window_settings.resizable = true;
  config.compositing = paint_mode.compositing;
  config.async_scheme_handlers.emplace_back("appmedia", appmedia_scheme_handler());
  config.navigation = navigation_rules_from_config();
  if (std::string faces = font_faces.get(); !faces.empty()) config.extra_head_markup = std::move(faces);
  apply_test_certificate_from_config(config);
  apply_test_position_from_config(config);
  // End-to-end tests drive the program through WebDriver.
  config.automation = has_flag(argc, argv, "--automation");
  // ./scripts/run --check: the first screen's picture, then the end.
  if (const char* file = g_getenv(kFirstScreenShotVariable); file != nullptr && *file != '\0') {
    config.first_screen_shot = file;
  }
  // Calls run their media natively: this web engine has no peer connection.
  tavik::call_webrtc_native::NativeCallMedia call_media(
      call_media_options(tavik::config::app_config().calls));
  veltra::CallMediaInstallation call_media_installed{call_media};

  const int code = run_host_with_store([] { return make_vdom_root(tavik::app::App); }, std::move(config));
  // Before the exit handlers, OpenSSL's among them: the HTTP client's worker
  // must not be inside a TLS exchange as they run.
  tavik::api::stop_http_client();
  return code;
}
