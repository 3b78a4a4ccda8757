/*
 * Fills the client store with a signed-in account and one generated chat, and returns the same
 * messages it saved. Times are counted back from the present, so they differ from run to run while
 * the texts do not.
 */
#include "bench/support/stored_chat.h"

#include <fmt/format.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "client_store/typed_access.h"
#include "src/models/clock.h"
#include "src/models/proto/account_session.pb.h"
#include "src/ui/chat_local/chat_cache.h"
#include "src/ui/chat_view/conversation/testing/snowflake_at.h"
#include "src/ui/local_store/account_session_store.h"

namespace tavik::bench {

chat_local::SharedMessages seed_stored_chat(const std::string& chat_id, int count,
                                            std::string_view newest_text) {
  models::AccountSession session;
  session.set_tavikaccountid(kChatOwnId);
  app_client_store::set_value(session);
  const std::int64_t newest_ms = models::now_unix_ms() - 3'600'000;
  std::vector<wire::ChatMessage> list;
  // `count` must not be negative: the cast would turn it into a huge size.
  list.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    // With a count of 3 the messages lie 2, 1 and 0 minutes before newest_ms.
    const std::int64_t at_ms = newest_ms - std::int64_t{count - 1 - i} * 60'000;
    wire::ChatMessage& m = list.emplace_back();
    m.set_id(static_cast<std::uint32_t>(i + 1));
    if (i == count - 1 && !newest_text.empty()) {
      m.set_text(std::string(newest_text));
    } else {
      m.set_text(fmt::format("message {}: see you at the station at {}:30", i, i % 24));
    }
    // These two fields take seconds, while the server id is made from the milliseconds.
    m.set_sent_at_ts(at_ms / 1000);
    m.set_delivered_at_ts(at_ms / 1000);
    m.set_server_message_id(chat_view::testing::snowflake_at(at_ms));
    m.set_is_delivered(true);
    m.set_is_outgoing(i % 2 == 0);
    // Only incoming messages, those with an odd i, name a sender.
    if (!m.is_outgoing()) m.set_sender_id(kChatPeerId);
  }
  chat_local::SharedMessages stored(std::move(list));
  chat_local::save_chat_messages_local(chat_id, stored);
  return stored;
}

}  // namespace tavik::bench
