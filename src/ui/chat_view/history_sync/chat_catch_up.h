#pragma once
// The catch-up of recent chats after every (re)connect of the realtime
// channel: for the 25 chats with the newest known activity it pulls what
// arrived since the last message delivered here, merges it into the local
// lists and reconciles deletions, edits and censorship. A run starts at most
// once every 20 s and never beside another. Main thread only.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "veltra/task.h"
#include "wire/proto/chat_messages.pb.h"

namespace tavik::history_sync {

inline constexpr std::int64_t kCatchUpMinIntervalMs = 20'000;
inline constexpr std::size_t kCatchUpMaxChats = 25;

// A direct message found by the catch-up, for the inbound-DM path.
struct CaughtUpDm {
  std::string chat_id;
  std::string sender_name;  // the display name, or the chat id when unknown
  std::string body;
  std::int64_t message_id = 0;
  std::string kind;  // "opaque-dm"
};

// What the catch-up needs of the session and sync side, installed by its
// owner at start-up. Unset members do nothing (and know no activity); an
// unset deliver_inbound_dm leaves direct messages unfetched.
struct CatchUpServices {
  std::function<veltra::Task<void>()> sync_self_notes;
  std::function<void()> flush_deferred_user_state_push;
  // (chat id, message id) of the inbound DM records and the received DM
  // channel records.
  std::function<std::vector<std::pair<std::string, std::int64_t>>()> known_dm_activity;
  std::function<std::string(std::string_view account_id)> account_display_name;
  // record_inbound_dm, then accept_inbound_dm.
  std::function<void(const CaughtUpDm&)> deliver_inbound_dm;
  std::function<void()> queue_refresh_tick;
};

void set_catch_up_services(CatchUpServices services);
const CatchUpServices& catch_up_services();

veltra::Task<void> catch_up_recent_chats();

// Direct messages from others go to the inbound-DM path; other chats' rows
// are merged into the stored list and reconciled. Returns (messages added,
// highest message id of the page). A direct message's page is not taken
// while no inbound-DM path is installed: (0, 0), and its last-delivered
// mark stays.
std::pair<std::size_t, std::int64_t> apply_caught_up_page(std::string_view chat_id,
                                                          const std::vector<wire::MessageRow>& rows,
                                                          std::string_view own_account_id);

namespace testing {
// Forgets the installed services (the rest resets with the account).
void reset_catch_up_services();
}  // namespace testing

}  // namespace tavik::history_sync
