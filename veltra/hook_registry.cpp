/*
 * Collects probe functions in one list, then runs them on request and merges their results, sorted
 * by name.
 */
#include "veltra/hook_registry.h"

#include <algorithm>

#include "veltra/main_thread.h"

namespace veltra {

namespace {

// Filled during static initialisation, before main; read afterwards.
std::vector<HookProbe>& probes() {
  // Built on first use, so registrations from other files' static initialisers work in whatever
  // order those run.
  static std::vector<HookProbe> registered;
  return registered;
}

}  // namespace

bool register_hook_probe(HookProbe probe) {
  probes().push_back(probe);
  return true;
}

std::vector<HookMemberState> registered_hook_members() {
  assert_main_thread("registered_hook_members");
  std::vector<HookMemberState> members;
  for (HookProbe probe : probes()) {
    for (HookMemberState& state : probe()) members.push_back(std::move(state));
  }
  std::ranges::sort(members, {}, &HookMemberState::name);
  return members;
}

}  // namespace veltra
