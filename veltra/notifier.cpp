#include "veltra/notifier.h"

#include <utility>

#include "veltra/main_thread.h"

namespace veltra {

namespace {
Notifier* g_notifier = nullptr;
}  // namespace

NotifierInstallation::NotifierInstallation(Notifier& notifier)
    : installed_(&notifier), previous_(std::exchange(g_notifier, &notifier)) {
  assert_main_thread("NotifierInstallation");
}

NotifierInstallation::~NotifierInstallation() {
  if (g_notifier == installed_) g_notifier = previous_;
}

Notifier* notifier() {
  assert_main_thread("veltra::notifier");
  return g_notifier;
}

}  // namespace veltra
