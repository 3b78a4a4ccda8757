// The members' roles map at its cap: 2,048 writes of new members into a full
// MEMBER_ROLES (each evicting the member written longest ago), then 10,000
// rewrites of members it holds, and the one save of the map that the flush
// runs; beside the same assignments into a std::map and one encoding of the
// final map.

#include <benchmark/benchmark.h>

#include <fmt/core.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bench/support/bench_setup.h"
#include "bench/support/ratio_reporter.h"
#include "client_store/deferred_writes.h"
#include "src/ui/local_store/proto/value_records.pb.h"
#include "src/ui/state/group_members/role_state.h"

namespace {

using namespace tavik;

constexpr int kFull = static_cast<int>(group_members::kMaxMemberRoleEntries);
constexpr int kRewrites = 10'000;

struct Write {
  std::string group;
  std::string account;
  std::vector<std::string> roles;
};

group_members::TextListMap g_full;  // the map the rounds start from
std::vector<Write> g_writes;        // the round's writes, in order

std::string account(int n) { return fmt::format("tavikaccountid{}", n); }

void seed() {
  for (int n = 0; n < kFull; ++n)
    g_full["grp-" + std::to_string(n % 16) + "::" + account(n + 1)] = {"Agreed", "Member"};
  for (int n = 0; n < kFull; ++n) {
    g_writes.push_back({"grp-" + std::to_string(n % 16), account(100'000 + n), {"Agreed", "Mod"}});
  }
  for (int n = 0; n < kRewrites; ++n) {
    const int member = (n * 7919) % kFull;  // among the members just written
    g_writes.push_back(
        {"grp-" + std::to_string(member % 16), account(100'000 + member),
         n % 2 == 0 ? std::vector<std::string>{"Agreed"} : std::vector<std::string>{"Agreed", "r-x"}});
  }
}

void BM_MapBaseline(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    std::map<std::string, std::vector<std::string>, std::less<>> map(g_full.begin(), g_full.end());
    state.ResumeTiming();
    for (const Write& w : g_writes) map[w.group + "::" + w.account] = w.roles;
    store::StringListMapValue value;
    for (const auto& [key, roles] : map)
      (*value.mutable_entries())[key].mutable_values()->Assign(roles.begin(), roles.end());
    std::string bytes;
    value.SerializeToString(&bytes);
    benchmark::DoNotOptimize(bytes);
  }
}

void BM_SetMemberRoles(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    group_members::MEMBER_ROLES.set(g_full);
    state.ResumeTiming();
    for (const Write& w : g_writes) group_members::set_member_roles_local(w.group, w.account, w.roles);
    app_client_store::run_deferred_writes();
  }
  state.counters["entries"] = static_cast<double>(group_members::MEMBER_ROLES.peek().size());
}

BENCHMARK(BM_MapBaseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SetMemberRoles)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  const auto dir = tavik::bench::open_scratch_store("bench-roles");
  if (!dir) return 1;
  tavik::bench::keep_freed_heap_pages();
  seed();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  tavik::bench::RatioReporter reporter(
      "Ratios to the baseline of the same run (1.00 = as fast as the baseline; target <= 2.00):",
      {{"BM_SetMemberRoles", "BM_SetMemberRoles", "BM_MapBaseline"}});
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::filesystem::remove_all(*dir);
  return 0;
}
