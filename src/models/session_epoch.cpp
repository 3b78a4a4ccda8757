#include "src/models/session_epoch.h"

#include "veltra/main_thread.h"
#include "veltra/vdom/global_signal.h"

namespace tavik::models {

namespace {

// The count itself lives outside the signal: the sign-out reset re-runs every
// global's initialiser, and an epoch that fell back to 0 would make answers of
// a much older session look current again.
std::int64_t g_epoch = 0;
std::int64_t g_ends = 0;
void (*g_listener)() = nullptr;

void tell_listener() {
  if (g_listener) g_listener();
}

std::int64_t load_session_epoch() { return g_epoch; }

veltra::GlobalSignal<std::int64_t> SESSION_EPOCH{load_session_epoch};

}  // namespace

// The signal carries the subscriptions; the count is read from g_epoch, which
// is already raised while a write made inside a render waits to be applied.
std::int64_t session_epoch() {
  SESSION_EPOCH.read();
  return g_epoch;
}

std::int64_t peek_session_epoch() {
  veltra::assert_main_thread("peek_session_epoch");
  return g_epoch;
}

bool is_session_epoch_current(std::int64_t epoch) {
  veltra::assert_main_thread("is_session_epoch_current");
  return g_epoch == epoch;
}

void bump_session_epoch() {
  veltra::assert_main_thread("bump_session_epoch");
  ++g_epoch;
  tell_listener();
  SESSION_EPOCH.set(g_epoch);
}

std::int64_t session_ends() {
  veltra::assert_main_thread("session_ends");
  return g_ends;
}

void count_session_end() {
  veltra::assert_main_thread("count_session_end");
  ++g_ends;
  tell_listener();
}

void set_session_change_listener(void (*listener)()) { g_listener = listener; }

}  // namespace tavik::models
