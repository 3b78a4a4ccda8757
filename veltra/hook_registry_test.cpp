/*
 * Registers a two-member struct reached through a pointer and one free-standing hook, then checks
 * that the registry's report follows them. The test changes the globals between calls to probed(),
 * so each expectation sees the state of that moment. Both globals are null again at its end.
 */
#include "veltra/hook_registry.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace veltra {
namespace {

struct ProbeHooks {
  std::function<void()> first;
  std::function<int(std::string)> second;
};

ProbeHooks* installed_probe_hooks = nullptr;
std::function<void()> probe_single_hook;

VELTRA_REGISTER_HOOKS(ProbeHooks, installed_probe_hooks, first, second);
VELTRA_REGISTER_HOOK(probe_single, probe_single_hook);

// The registered members named `prefix`..., as the registry reports them now.
std::vector<HookMemberState> probed(std::string_view prefix) {
  std::vector<HookMemberState> found;
  // The prefix limits the result to the probes, so other registrations in the same binary cannot
  // disturb the comparison.
  for (HookMemberState& member : registered_hook_members()) {
    if (member.name.starts_with(prefix)) found.push_back(std::move(member));
  }
  return found;
}

TEST(HookRegistry, ReportsEachMemberAsTheInstalledStructHoldsIt) {
  using States = std::vector<HookMemberState>;
  EXPECT_EQ(probed("ProbeHooks::"), (States{{"ProbeHooks::first", false}, {"ProbeHooks::second", false}}))
      << "nothing installed";
  ProbeHooks hooks;
  hooks.second = [](std::string) { return 1; };
  installed_probe_hooks = &hooks;
  EXPECT_EQ(probed("ProbeHooks::"), (States{{"ProbeHooks::first", false}, {"ProbeHooks::second", true}}));
  // The struct is a local, so the global pointer must not outlive it.
  installed_probe_hooks = nullptr;

  EXPECT_EQ(probed("probe_single"), (States{{"probe_single", false}}));
  probe_single_hook = [] {};
  EXPECT_EQ(probed("probe_single"), (States{{"probe_single", true}}));
  probe_single_hook = nullptr;
}

}  // namespace
}  // namespace veltra
