#pragma once
// The runtime's address-book port on the desktop: a vCard file the user
// chooses in the host's open panel (the test answer of open_panel.h under
// WebDriver), read whole at each `read` and watched by a GFileMonitor.
// Main thread only.

#include <gtk/gtk.h>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>

#include "veltra/address_book.h"

namespace tavik::desktop_host {

// A larger file is refused unread.
inline constexpr std::size_t kMaxVcardFileBytes = 32u << 20;

class VcardAddressBook final : public veltra::AddressBook {
 public:
  // `parent` names the window the panel is modal over (null when none).
  VcardAddressBook(std::function<GtkWindow*()> parent, std::optional<std::filesystem::path> test_answer)
      : parent_(std::move(parent)), test_answer_(std::move(test_answer)) {}

  void pick(std::function<void(std::optional<std::string>)> done) override;
  std::expected<std::vector<veltra::AddressBookContact>, std::string> read(const std::string& path) override;
  std::unique_ptr<veltra::AddressBookWatch> watch(const std::string& path,
                                                  std::function<void()> changed) override;

 private:
  std::function<GtkWindow*()> parent_;
  std::optional<std::filesystem::path> test_answer_;
};

}  // namespace tavik::desktop_host
