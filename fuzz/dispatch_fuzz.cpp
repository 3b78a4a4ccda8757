// Hostile realtime frames fed one after another to the dispatcher, as the
// service would send them to a signed-in account. The input is a run of
// frames, each behind its length as two little-endian bytes. Besides not
// crashing, after every frame: no chat holds more than 300 live messages,
// the inbound DM records stay within 2,000, and after a typing frame no
// typing entry of any channel has expired once the loop's turn applied it.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "client_store/testing/fresh_account.h"
#include "client_store/typed_access.h"
#include "fuzz/support/quiet_main_thread.h"
#include "src/models/clock.h"
#include "src/models/proto/account_session.pb.h"
#include "src/ui/call_runtime/dispatch_wire_frame.h"
#include "src/ui/call_runtime/live_messages/live_messages.h"
#include "src/ui/call_runtime/typing_peers.h"
#include "src/ui/local_store/account_session_store.h"
#include "src/ui/state/inbound_dm_records/inbound_dm_records.h"
#include "veltra/testing/run.h"
#include "veltra/testing/virtual_clock.h"
#include "wire/wire_frame_codec.h"

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

veltra::testing::VirtualClock* clock_ = nullptr;

// The own account, without an access token: whatever the frames start on
// the network ends as signed out before a request leaves.
void sign_in() {
  tavik::models::AccountSession session;
  session.set_tavikaccountid("tavikaccountid7");
  app_client_store::set_value(session);
}

void check_caps(bool after_typing) {
  for (const auto& [chat, list] : tavik::call_runtime::LIVE_MESSAGES.peek().by_chat) {
    check(list.size() <= tavik::call_runtime::kLiveMessagesPerChat);
  }
  check(tavik::inbound_dm_records::INBOUND_DM_MESSAGES.peek().size() <= 2'000);
  if (!after_typing) return;
  const std::int64_t now = tavik::models::now_unix_ms();
  for (const auto& [channel, peers] : tavik::call_runtime::TYPING_PEERS.peek().by_channel) {
    check(!peers.empty());
    for (const auto& [account, expiry] : peers) check(expiry > now);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  clock_ = &tavik::fuzz::start_quiet_main_thread();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  app_client_store::testing::start_fresh_account();
  sign_in();
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  while (rest.size() >= 2) {
    const std::size_t length =
        static_cast<unsigned char>(rest[0]) | (static_cast<unsigned char>(rest[1]) << 8);
    rest.remove_prefix(2);
    const std::string_view frame = rest.substr(0, length);
    rest.remove_prefix(frame.size());
    tavik::call_runtime::dispatch_wire_frame(frame);
    // Typing frames are applied together at the end of the loop's turn.
    veltra::testing::run_until_idle();
    const auto decoded = tavik::wire::decode_wire_frame(frame);
    check_caps(decoded && decoded->frame_case() == tavik::wire::WireFrame::kTyping);
    // Time moves between frames, so entries of earlier frames expire.
    clock_->advance(1'000);
  }
  veltra::testing::run_until_idle();
  return 0;
}
