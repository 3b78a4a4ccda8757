#include "veltra/vdom/global_signal.h"

#include <vector>

namespace veltra {

namespace {
std::vector<std::function<void()>>& resets() {
  static std::vector<std::function<void()>> list;
  return list;
}
}  // namespace

void detail::register_global_reset(std::function<void()> reset) { resets().push_back(std::move(reset)); }

void reset_all_global_signals() {
  assert_main_thread("reset_all_global_signals");
  // An initialiser may create a global signal that did not exist yet; that
  // one starts fresh anyway, so walking by index over a growing list is fine.
  auto& list = resets();
  for (std::size_t i = 0; i < list.size(); ++i) {
    auto reset = list[i];
    reset();
  }
}

}  // namespace veltra
