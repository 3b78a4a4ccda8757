#include "veltra/vdom/global_signal.h"

#include <vector>

namespace veltra {

namespace {
struct Reset {
  void (*reset)(const void* global);
  const void* global;
};
std::vector<Reset>& resets() {
  static std::vector<Reset> list;
  return list;
}
}  // namespace

void detail::register_global_reset(void (*reset)(const void* global), const void* global) {
  resets().push_back({reset, global});
}

void reset_all_global_signals() {
  assert_main_thread("reset_all_global_signals");
  // An initialiser may create a global signal that did not exist yet; that
  // one starts fresh anyway, so walking by index over a growing list is fine.
  auto& list = resets();
  for (std::size_t i = 0; i < list.size(); ++i) {
    const Reset reset = list[i];
    reset.reset(reset.global);
  }
}

}  // namespace veltra
