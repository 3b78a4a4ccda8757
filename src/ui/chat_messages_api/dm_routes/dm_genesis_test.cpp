/*
 * Checks that genesis records outlive a restart, and that undecodable stored bytes are reported on
 * stderr, read as no record and do not block later writes.
 */
#include "src/ui/chat_messages_api/dm_routes/dm_genesis.h"

#include <gtest/gtest.h>

#include <string>

#include "client_store/store_map.h"
#include "client_store/testing/store_folder.h"
#include "veltra/vdom/global_signal.h"

namespace tavik::api {
namespace {

using namespace std::string_literals;

constexpr std::string_view kChat = "app-dm:tavikaccountid7-tavikaccountid9";

DmGenesisRecord record(std::string method, std::string display) {
  DmGenesisRecord r;
  r.set_method(std::move(method));
  r.set_i_initiated(true);
  r.set_peer_username("nine");
  r.set_peer_display(std::move(display));
  return r;
}

// Compares records by their printed form; "(none)" keeps a missing record apart from one whose
// fields are all unset, which prints as empty text.
std::string text(const std::optional<DmGenesisRecord>& r) { return r ? r->ShortDebugString() : "(none)"; }

TEST(DmGenesis, TheRecordsSurviveARestartAndCorruptBytesReadAsNone) {
  app_client_store::testing::StoreFolder store;
  put_dm_genesis(kChat, record("username", "Nine"));
  ASSERT_TRUE(store.restart());
  EXPECT_EQ(text(dm_genesis_for(kChat)), text(record("username", "Nine")));

  app_client_store::detail::put_bytes(kDmGenesisKey,
                                      "\x0a\x05"
                                      "ab"s);
  ::testing::internal::CaptureStderr();
  // Without this reset the signal would still hold the map loaded earlier, and the corrupt bytes
  // would not be read.
  veltra::reset_all_global_signals();  // what a start reads
  EXPECT_FALSE(dm_genesis_for(kChat));
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("decode failed for key app.chat.dm_genesis"),
            std::string::npos);
  // This put starts from the empty map and overwrites the corrupt bytes.
  put_dm_genesis(kChat, record("phone", ""));
  ASSERT_TRUE(store.restart());
  EXPECT_EQ(text(dm_genesis_for(kChat)), text(record("phone", "")));
}

}  // namespace
}  // namespace tavik::api
