// Taking the transcript out of a picked WhatsApp .zip: a generated 200 MiB
// transcript (varied as a real chat is, so it deflates about as a real
// export does) deflated into one entry, extracted as the import does it (the
// entry's compressed bytes taken out by libzip, libdeflate inflating them
// whole into the text, the size cap, the checksum, the UTF-8 check), beside
// zlib inflating the same raw deflate stream into a buffer of the right size
// (the floor). Target: <= 1.1x the floor; a miss is reported, not an error.

#include <benchmark/benchmark.h>

#include <zlib.h>

#include <fmt/core.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "bench/support/ratio_reporter.h"
#include "bench/support/whatsapp_transcript.h"
#include "src/ui/archives/archive_files/archive_extract.h"
#include "src/ui/archives/archive_files/testing/zip_builder.h"

namespace {

using namespace tavik;

struct Fixture {
  // Just under the 200 MiB cap.
  std::string text = bench::whatsapp_transcript(archive_files::kMaxZipEntryBytes - 4096);
  std::string deflated = archive_files::testing::raw_deflate(text);
  std::string zip = archive_files::testing::build_zip({{.name = "Chat/_chat.txt", .data = text}});
};

const Fixture& fixture() {
  static const Fixture f;
  return f;
}

void set_rate(benchmark::State& state) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fixture().text.size()));
}

void BM_ZlibInflate(benchmark::State& state) {
  const Fixture& f = fixture();
  for (auto _ : state) {
    std::string out(f.text.size(), '\0');
    z_stream z{};
    inflateInit2(&z, -15);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(f.deflated.data()));
    z.avail_in = static_cast<uInt>(f.deflated.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    if (inflate(&z, Z_FINISH) != Z_STREAM_END) state.SkipWithError("inflate failed");
    inflateEnd(&z);
    benchmark::DoNotOptimize(out);
  }
  set_rate(state);
}

void BM_ExtractArchiveText(benchmark::State& state) {
  const Fixture& f = fixture();
  const archive_files::PickedFile file{"WhatsApp Chat - Bench.zip", true, f.zip};
  for (auto _ : state) {
    auto out = archive_files::extract_archive_text(archives::ArchiveSource::WhatsApp, file);
    if (!out || out->text.size() != f.text.size()) state.SkipWithError("extraction failed");
    benchmark::DoNotOptimize(out);
  }
  set_rate(state);
}

BENCHMARK(BM_ZlibInflate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExtractArchiveText)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  fmt::print("transcript {:.1f} MiB, deflated {:.1f} MiB ({:.1f}:1)\n",
             static_cast<double>(fixture().text.size()) / 1048576,
             static_cast<double>(fixture().deflated.size()) / 1048576,
             static_cast<double>(fixture().text.size()) / static_cast<double>(fixture().deflated.size()));
  tavik::bench::RatioReporter reporter(
      "Ratios to the baseline of the same run (time; target <= 1.1):",
      {{"zip extraction / zlib inflate", "BM_ExtractArchiveText", "BM_ZlibInflate"}});
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
