// Folding one address-book text of 10,000 contacts into the saved ledger
// (parse, phone keys, ledger entries, the ledger and the pending uploads
// stored), beside a strict JSON parse of the same text into a map from phone
// to name. No target: the sync runs in the background and nobody waits on it.

#include <benchmark/benchmark.h>

#include <fmt/core.h>

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "bench/support/bench_setup.h"
#include "bench/support/ratio_reporter.h"
#include "src/models/strict_json.h"
#include "src/ui/contact_sync/contact_inbox.h"
#include "src/ui/contact_sync/contact_ledger.h"

namespace {

using namespace tavik;

constexpr int kContacts = 10'000;

std::string inbox_text() {
  nlohmann::json contacts = nlohmann::json::array();
  for (int i = 0; i < kContacts; ++i)
    contacts.push_back(
        {{"name", fmt::format("Contact {:05}", i)}, {"phone", fmt::format("+65 9{:03} {:04}", i / 100, i)}});
  return contacts.dump();
}

void BM_ParseIntoMapBaseline(benchmark::State& state) {
  const std::string text = inbox_text();
  for (auto _ : state) {
    std::map<std::string, std::string> names;
    for (const auto& contact : *models::parse_json_strict(text))
      names[contact.at("phone").get<std::string>()] = contact.at("name").get<std::string>();
    benchmark::DoNotOptimize(names);
  }
}

void BM_InboxIntoLedger(benchmark::State& state) {
  const std::string text = inbox_text();
  for (auto _ : state) {
    state.PauseTiming();
    contact_sync::CONTACT_LEDGER.set({});
    contact_sync::save_contact_pending_uploads({});
    contact_sync::append_contact_inbox(text);
    state.ResumeTiming();
    benchmark::DoNotOptimize(contact_sync::process_contact_inbox());
  }
  state.counters["entries"] = contact_sync::CONTACT_LEDGER.peek().entries_size();
}

BENCHMARK(BM_ParseIntoMapBaseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InboxIntoLedger)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  tavik::bench::keep_freed_heap_pages();
  const auto dir = tavik::bench::open_scratch_store("bench-contact-sync");
  if (!dir) return 1;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  tavik::bench::RatioReporter reporter(
      "Ratios to the baseline of the same run (1.00 = as fast as a strict parse into a map; no target):",
      {{"BM_InboxIntoLedger", "BM_InboxIntoLedger", "BM_ParseIntoMapBaseline"}});
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::filesystem::remove_all(*dir);
  return 0;
}
