#include "desktop_host/single_instance.h"

#include <gio/gio.h>

#include <memory>

#include "desktop_host/host_log.h"
#include "veltra/gobject_ptr.h"
#include "veltra/main_thread.h"

namespace tavik::desktop_host {

namespace {

struct Instance {
  GApplication* application = nullptr;
  OpenedUrlsCallback on_open;
};

Instance& instance() {
  static Instance the_instance;  // lives as long as the process
  return the_instance;
}

void on_open(GApplication*, GFile** files, gint count, gchar*, gpointer) {
  std::vector<std::string> urls;
  for (gint i = 0; i < count; ++i) {
    veltra::GCharPtr uri(g_file_get_uri(files[i]));
    if (uri != nullptr) urls.emplace_back(uri.get());
  }
  if (!urls.empty() && instance().on_open) instance().on_open(urls);
}

}  // namespace

void begin_session_bus_connection() {
  veltra::assert_main_thread("begin_session_bus_connection");
  // The pending connection holds itself until this callback, which runs on the
  // loop; by then the application holds it. A failure is the claim's to report.
  g_bus_get(
      G_BUS_TYPE_SESSION, nullptr,
      [](GObject*, GAsyncResult* result, gpointer) { veltra::adopt(g_bus_get_finish(result, nullptr)); },
      nullptr);
}

std::vector<std::string> urls_from_arguments(int argc, char** argv) {
  std::vector<std::string> urls;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg.starts_with("-") || arg.find(':') == std::string_view::npos) continue;
    urls.emplace_back(arg);
  }
  return urls;
}

bool claim_single_instance(std::string_view application_id, const std::vector<std::string>& urls,
                           OpenedUrlsCallback on_open_urls) {
  veltra::assert_main_thread("claim_single_instance");
  std::string id(application_id);
  auto application = veltra::adopt(g_application_new(id.c_str(), G_APPLICATION_HANDLES_OPEN));
  veltra::GErrorPtr error;
  if (!g_application_register(application.get(), nullptr, veltra::out(error))) {
    host_log()->warn("running without single-instance hand-over: {}", error != nullptr ? error->message : "");
    if (!urls.empty()) veltra::post_to_main([urls, on_open_urls] { on_open_urls(urls); });
    return true;
  }
  if (g_application_get_is_remote(application.get())) {
    if (urls.empty()) {
      g_application_activate(application.get());
    } else {
      std::vector<veltra::GObjectPtr<GFile>> files;
      std::vector<GFile*> borrowed;
      for (const auto& url : urls) {
        files.push_back(veltra::adopt(g_file_new_for_uri(url.c_str())));
        borrowed.push_back(files.back().get());
      }
      g_application_open(application.get(), borrowed.data(), static_cast<gint>(borrowed.size()), "");
    }
    // The hand-over is a message on the bus: send it before ending.
    if (GDBusConnection* bus = g_application_get_dbus_connection(application.get())) {
      g_dbus_connection_flush_sync(bus, nullptr, nullptr);
    }
    return false;
  }
  // The primary instance keeps its application for the life of the process.
  instance().application = application.release();
  instance().on_open = std::move(on_open_urls);
  g_signal_connect(instance().application, "open", G_CALLBACK(on_open), nullptr);
  // A later start without URLs asks the window forward; the window shows itself.
  g_signal_connect(instance().application, "activate", G_CALLBACK(+[](GApplication*, gpointer) {}), nullptr);
  if (!urls.empty()) {
    veltra::post_to_main([urls] {
      if (instance().on_open) instance().on_open(urls);
    });
  }
  return true;
}

}  // namespace tavik::desktop_host
