/*
 * Gives the runtime its contacts from a vCard file: pick() lets the user choose a path, read()
 * loads and parses the file there, and watch() reports changes to it. The object keeps neither the
 * path nor the contacts, so the caller passes the path each time and reads again after a change. A
 * watch belongs to the caller, and destroying it ends the reports.
 */
#include "desktop_host/vcard_address_book.h"

#include <gio/gio.h>

#include <utility>

#include "desktop_host/file_dialog.h"
#include "desktop_host/host_log.h"
#include "desktop_host/open_panel.h"
#include "desktop_host/vcard_contacts.h"
#include "veltra/gobject_ptr.h"
#include "veltra/main_thread.h"

namespace tavik::desktop_host {

namespace {

class FileMonitorWatch final : public veltra::AddressBookWatch {
 public:
  FileMonitorWatch(GFileMonitor* monitor, std::function<void()> changed)
      : monitor_(monitor), changed_(std::move(changed)) {
    // The signal keeps a raw pointer to this object, which therefore has to stay at one address
    // until the destructor disconnects it.
    handler_ = g_signal_connect(monitor_.get(), "changed", G_CALLBACK(on_changed), this);
  }
  ~FileMonitorWatch() override {
    // Disconnected first, so that nothing emitted while cancelling can reach a watch that is being
    // destroyed.
    g_signal_handler_disconnect(monitor_.get(), handler_);
    g_file_monitor_cancel(monitor_.get());
  }

 private:
  // A write ends with CHANGES_DONE_HINT; a file put in place by a rename
  // or made anew shows as moved in, renamed or created.
  static void on_changed(GFileMonitor*, GFile*, GFile*, GFileMonitorEvent event, gpointer data) {
    // Plain CHANGED events are passed over, since a long write can send many of them. One save can
    // still give several calls, such as CREATED and then CHANGES_DONE_HINT, so changed_ must bear
    // repeats.
    switch (event) {
      case G_FILE_MONITOR_EVENT_CHANGES_DONE_HINT:
      case G_FILE_MONITOR_EVENT_CREATED:
      case G_FILE_MONITOR_EVENT_MOVED_IN:
      case G_FILE_MONITOR_EVENT_RENAMED:
        static_cast<FileMonitorWatch*>(data)->changed_();
        break;
      default:
        break;
    }
  }

  veltra::GObjectPtr<GFileMonitor> monitor_;
  std::function<void()> changed_;
  gulong handler_ = 0;
};

}  // namespace

void VcardAddressBook::pick(std::function<void(std::optional<std::string>)> done) {
  veltra::assert_main_thread("VcardAddressBook::pick");
  OpenPanel panel;
  panel.filter = gtk_file_filter_new();
  gtk_file_filter_set_name(panel.filter, "vCard");
  gtk_file_filter_add_pattern(panel.filter, extension_pattern("vcf").c_str());
  // An empty parent_ gives a null window here; calling it would throw std::bad_function_call.
  show_open_panel(parent_ ? parent_() : nullptr, panel, test_answer_,
                  [done = std::move(done)](std::vector<std::filesystem::path> chosen) {
                    // Nothing chosen is reported as nullopt, and front() is not reached on an
                    // empty list.
                    if (chosen.empty()) return done(std::nullopt);
                    done(chosen.front().string());
                  });
}

std::expected<std::vector<veltra::AddressBookContact>, std::string> VcardAddressBook::read(
    const std::string& path) {
  // The fallback text keeps the reason from being empty when no GError was set.
  const auto failure = [](const veltra::GErrorPtr& error) {
    return std::unexpected(std::string(error ? error->message : "the file cannot be read"));
  };
  veltra::GObjectPtr<GFile> file(g_file_new_for_path(path.c_str()));
  veltra::GErrorPtr error;
  veltra::GObjectPtr<GFileInfo> info(g_file_query_info(file.get(), G_FILE_ATTRIBUTE_STANDARD_SIZE,
                                                       G_FILE_QUERY_INFO_NONE, nullptr, veltra::out(error)));
  if (!info) return failure(error);
  // Checked on the file's reported size before anything is loaded. The limit is 33,554,432 bytes,
  // and a file of exactly that size is still read.
  if (g_file_info_get_size(info.get()) > static_cast<goffset>(kMaxVcardFileBytes))
    return std::unexpected("the file is larger than 32 MiB");
  gchar* contents = nullptr;
  gsize length = 0;
  if (!g_file_get_contents(path.c_str(), &contents, &length, veltra::out(error))) return failure(error);
  // Holds the buffer until parsing is done. The length goes along with it because the file may
  // contain NUL bytes.
  veltra::GCharPtr owned(contents);
  return parse_vcard_contacts(std::string_view(contents, length));
}

std::unique_ptr<veltra::AddressBookWatch> VcardAddressBook::watch(const std::string& path,
                                                                  std::function<void()> changed) {
  veltra::GObjectPtr<GFile> file(g_file_new_for_path(path.c_str()));
  veltra::GErrorPtr error;
  // WATCH_MOVES makes a rename arrive as RENAMED or MOVED_IN instead of a deletion and a creation;
  // on_changed() handles those events.
  GFileMonitor* monitor =
      g_file_monitor_file(file.get(), G_FILE_MONITOR_WATCH_MOVES, nullptr, veltra::out(error));
  if (monitor == nullptr) {
    // A failed watch is logged and gives null, so the caller must test the result; reading the
    // file does not depend on it.
    host_log()->warn("address book: {} cannot be watched: {}", path,
                     error ? error->message : "unknown error");
    return nullptr;
  }
  return std::make_unique<FileMonitorWatch>(monitor, std::move(changed));
}

}  // namespace tavik::desktop_host
