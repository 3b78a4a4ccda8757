#include "veltra/page_life.h"

#include <map>
#include <utility>
#include <vector>

#include "veltra/main_thread.h"

namespace veltra {

namespace {

struct PageLife {
  std::uint64_t starts = 0;
  std::uint64_t next_id = 0;
  std::map<std::uint64_t, std::function<void()>> listeners;
};

PageLife& life() {
  assert_main_thread("page life");
  // Belongs to the program run, as the page does.
  static PageLife state;
  return state;
}

}  // namespace

void note_page_started() {
  PageLife& state = life();
  if (++state.starts == 1) return;
  // A listener may forget itself or another while the reload is told.
  std::vector<std::uint64_t> ids;
  for (const auto& [id, listener] : state.listeners) ids.push_back(id);
  for (const std::uint64_t id : ids) {
    const auto found = state.listeners.find(id);
    if (found == state.listeners.end()) continue;
    auto listener = found->second;
    listener();
  }
}

std::uint64_t page_starts() { return life().starts; }

std::uint64_t listen_for_page_reloads(std::function<void()> listener) {
  PageLife& state = life();
  const std::uint64_t id = ++state.next_id;
  state.listeners.emplace(id, std::move(listener));
  return id;
}

void forget_page_reload_listener(std::uint64_t id) { life().listeners.erase(id); }

namespace testing {
void reset_page_life() { life() = PageLife{}; }
}  // namespace testing

}  // namespace veltra
