// The realtime frame codec against protobuf alone: decoding and encoding a
// 200-byte message frame and a Ready snapshot of about 4 MB, beside
// ParseFromString and SerializeToString of the same bytes.

#include <benchmark/benchmark.h>

#include <fmt/core.h>
#include "bench/support/bench_setup.h"
#include "bench/support/ratio_reporter.h"

#include <map>
#include <string>
#include <vector>

#include "wire/wire_frame_codec.h"

namespace {

using tavik::wire::WireFrame;

// Builds two fixed frames, one small and one large, and runs both through the frame codec and
// through protobuf alone, in each direction. Four shared loops do the timing, and the BM_
// functions only pair a loop with a frame. The frames are function-local statics, built at the
// first call and then shared read-only by reference; main asks for their sizes before the
// benchmarks run, so they exist by then. The reporter at the end pairs each codec benchmark with
// its baseline by name.
const WireFrame& message_frame() {
  static const WireFrame frame = [] {
    WireFrame f;
    auto* m = f.mutable_message();
    m->set_channel_id("0f8e6a52-3c1d-4b7a-9e21-5d6c7b8a9f10");
    m->set_message_id(7'234'567'890'123'456'789);
    m->set_author_id("tavikaccountid1234567");
    m->set_author_slug("ann");
    // The dash takes three bytes in UTF-8, so the body is not plain ASCII.
    m->set_body("see you at the station at half past six — bring both tickets for the train");
    m->set_msg_kind("text");
    m->set_ts(1'767'225'600'123);
    m->set_client_nonce("0123456789abcdef0123456789abcdef");
    return f;
  }();
  return frame;
}

// Holds 22,000 list entries: 10,000 direct channels, 2,000 groups and 10,000 previews. The
// numbered ids and texts keep the entries distinct, and the loop counters make the frame the same
// in every run.
const WireFrame& ready_frame() {
  static const WireFrame frame = [] {
    WireFrame f;
    auto* ready = f.mutable_ready();
    ready->set_server_ts(1'767'225'600'000);
    ready->mutable_self_notes()->set_channel_id("self-notes-channel");
    ready->mutable_moderation()->set_app("chat");
    for (int i = 0; i < 10'000; ++i) {
      auto* dm = ready->add_dm_channels();
      dm->set_channel_id(fmt::format("dm-channel-{:08}", i));
      // The same numbering as the preview authors below, so the author of preview 42 is the peer
      // of direct channel 42, number 100042.
      dm->set_peer_tavikaccountid(fmt::format("tavikaccountid{}", 100'000 + i));
      dm->set_peer_username(fmt::format("user{}", i));
      dm->set_peer_display_name(fmt::format("Person Number {}", i));
      dm->set_peer_avatar_url(fmt::format("https://media.example/avatars/{}.webp", i));
      dm->set_discovery_method("username");
      dm->set_initiator_tavikaccountid("tavikaccountid1");
      dm->set_last_message(fmt::format("the last thing we said, number {}", i));
      dm->set_last_message_id(7'000'000'000'000'000'000 + i);
      dm->set_created_at("2026-01-01T00:00:00Z");
    }
    for (int i = 0; i < 2'000; ++i) {
      auto* group = ready->add_groups();
      group->set_group_id(fmt::format("group-{:08}", i));
      group->set_name(fmt::format("Group {}", i));
      group->set_photo_url(fmt::format("https://media.example/groups/{}.webp", i));
      group->set_url_slug("abcdefghjk");
      group->set_terms("Be kind. No spam.");
      group->set_tavikaccountid("tavikaccountid1");
      group->set_created_at("2026-01-01T00:00:00Z");
      group->set_created_by("tavikaccountid2");
      group->set_searchable(i % 2 == 0);
      group->set_searchability_revision(i);
    }
    for (int i = 0; i < 10'000; ++i) {
      auto* preview = ready->add_group_preview_snapshots();
      // Wraps round the 2,000 groups added above, so each has five previews and none names an
      // absent group: preview 4,500 belongs to group 500.
      preview->set_group_id(fmt::format("group-{:08}", i % 2'000));
      preview->set_authorization_epoch(3);
      preview->set_channel_id(fmt::format("channel-{:08}", i));
      preview->set_message_id(7'000'000'000'000'000'000 + i);
      preview->set_author_id(fmt::format("tavikaccountid{}", 100'000 + i));
      preview->set_body(fmt::format("latest message in channel {}", i));
      preview->set_msg_kind("text");
      preview->set_ts(1'767'225'600 + i);
      preview->set_channel_revision(i);
    }
    return f;
  }();
  return frame;
}

// The input is serialised once, before the loop. The parsed frame is declared inside it, so
// creating and freeing the whole message counts in the time, as it does for the result in decode.
void decode_baseline(benchmark::State& state, const WireFrame& frame) {
  const std::string bytes = frame.SerializeAsString();
  for (auto _ : state) {
    WireFrame parsed;
    benchmark::DoNotOptimize(parsed.ParseFromString(bytes));
    benchmark::DoNotOptimize(parsed);
  }
  // Bytes per pass times passes, from which the library reports a throughput. The size is
  // unsigned, hence the cast to the signed type the call takes.
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}

// The input comes from the codec's own encoder, so the decoder gets the form it expects, and the
// throughput is counted over that form's length.
void decode(benchmark::State& state, const WireFrame& frame) {
  const std::string bytes = tavik::wire::encode_wire_frame(frame);
  for (auto _ : state) {
    auto parsed = tavik::wire::decode_wire_frame(bytes);
    // A frame that fails to decode marks the benchmark as an error, so that a quick failure is not
    // reported as a fast decode.
    if (!parsed) state.SkipWithError("the frame did not decode");
    benchmark::DoNotOptimize(parsed);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}

// The string starts empty in each pass, so allocating the output is part of the time, as it is in
// encode, which gets a new string back.
void encode_baseline(benchmark::State& state, const WireFrame& frame) {
  for (auto _ : state) {
    std::string bytes;
    frame.SerializeToString(&bytes);
    benchmark::DoNotOptimize(bytes);
  }
}

void encode(benchmark::State& state, const WireFrame& frame) {
  for (auto _ : state) {
    std::string bytes = tavik::wire::encode_wire_frame(frame);
    benchmark::DoNotOptimize(bytes);
  }
}

// The frame is fetched as an argument, before the loop in the callee starts, so even a first call
// that had to build it would stay outside the measured time.
void BM_MessageDecodeBaseline(benchmark::State& state) { decode_baseline(state, message_frame()); }
void BM_MessageDecode(benchmark::State& state) { decode(state, message_frame()); }
void BM_MessageEncodeBaseline(benchmark::State& state) { encode_baseline(state, message_frame()); }
void BM_MessageEncode(benchmark::State& state) { encode(state, message_frame()); }
void BM_ReadyDecodeBaseline(benchmark::State& state) { decode_baseline(state, ready_frame()); }
void BM_ReadyDecode(benchmark::State& state) { decode(state, ready_frame()); }
void BM_ReadyEncodeBaseline(benchmark::State& state) { encode_baseline(state, ready_frame()); }
void BM_ReadyEncode(benchmark::State& state) { encode(state, ready_frame()); }

BENCHMARK(BM_MessageDecodeBaseline);
BENCHMARK(BM_MessageDecode);
BENCHMARK(BM_MessageEncodeBaseline);
BENCHMARK(BM_MessageEncode);
// The large frame is reported in milliseconds; the small one above keeps the library's default of
// nanoseconds. The unit does not become part of the benchmark's name.
BENCHMARK(BM_ReadyDecodeBaseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadyDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadyEncodeBaseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadyEncode)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  tavik::bench::keep_freed_heap_pages();
  // ByteSizeLong is protobuf's serialised size, not the length of the codec's output. These calls
  // are also the first use of both frames, and so build them.
  fmt::print("message frame: {} bytes; ready frame: {} bytes\n", message_frame().ByteSizeLong(),
             ready_frame().ByteSizeLong());

  benchmark::Initialize(&argc, argv);
  // Initialize has taken out the flags it knows, so whatever is left is a mistyped or unknown one
  // and ends the run before anything is measured.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // Each entry holds a label, the measured benchmark and its baseline. The last two repeat the
  // names registered above, so renaming a function means changing them here too.
  tavik::bench::RatioReporter reporter(
      "Ratios to the baseline of the same run (1.00 = as fast as the baseline):",
      {{"BM_MessageDecode", "BM_MessageDecode", "BM_MessageDecodeBaseline"},
       {"BM_MessageEncode", "BM_MessageEncode", "BM_MessageEncodeBaseline"},
       {"BM_ReadyDecode", "BM_ReadyDecode", "BM_ReadyDecodeBaseline"},
       {"BM_ReadyEncode", "BM_ReadyEncode", "BM_ReadyEncodeBaseline"}});
  benchmark::RunSpecifiedBenchmarks(&reporter);
  return 0;
}
