#pragma once
// Fakes of the desktop's ports: a notifier and a URL opener that record what
// they were handed and install themselves while they live.
//
//   veltra::testing::FakeNotifier desktop;
//   show_something();
//   EXPECT_EQ(desktop.posted.size(), 1u);

#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "veltra/notifier.h"
#include "veltra/url_opener.h"

namespace veltra::testing {

class FakeNotifier final : public Notifier {
 public:
  bool window_in_front() override { return in_front; }
  void post(const Notification& notification) override { posted.push_back(notification); }

  bool in_front = false;
  std::vector<Notification> posted;

 private:
  NotifierInstallation installation_{*this};
};

class FakeUrlOpener final : public UrlOpener {
 public:
  std::expected<void, std::string> open(const std::string& url) override {
    opened.push_back(url);
    if (failure) return std::unexpected(*failure);
    return {};
  }

  // Every open fails with this reason when set.
  std::optional<std::string> failure;
  std::vector<std::string> opened;

 private:
  UrlOpenerInstallation installation_{*this};
};

}  // namespace veltra::testing
