// Re-keying an open direct message to its room, against the stand-in.

#include "src/ui/chat_view/conversation/open_dm_room.h"
#include <glib.h>
#include <gtest/gtest.h>
#include <chrono>
#include <optional>
#include <string>
#include <vector>
#include "src/ui/chat_local/chat_cache.h"
#include "src/ui/chat_messages_api/dm_routes/dm_peer_hints.h"
#include "src/ui/chat_messages_api/dm_routes/dm_routes.h"
#include "src/ui/chat_messages_api/dm_routes/proto/dm_records.pb.h"
#include "src/ui/chat_messages_api/dm_routes/testing/signed_in_as_seven.h"
#include "src/ui/chat_view/conversation/testing/stored_opening.h"
#include "veltra/logging.h"
#include "veltra/spawn.h"
#include "veltra/testing/log_capture.h"
#include "veltra/testing/run.h"
#include "veltra/testing/test_dom.h"

namespace tavik::conversation {
namespace {

using api::kProvisional;
using api::kRoom;
using veltra::testing::TestDom;

// The conversation of the latest render, kept so that a test can drive it from outside the view.
std::optional<Conversation> probed;

// A view of the chat `chat`: it opens the chat from its stored list.
veltra::Element OpenChat(const std::string& chat) {
  probed = use_conversation(testing::stored_opening(chat));
  return veltra::empty();
}

wire::ChatMessage msg(std::uint32_t id, std::int64_t sent, std::string text, std::string nonce = {},
                      std::optional<std::int64_t> server_id = {}) {
  wire::ChatMessage m;
  m.set_id(id);
  m.set_sent_at_ts(sent);
  m.set_text(std::move(text));
  if (!nonce.empty()) m.set_client_nonce(nonce);
  if (server_id) m.set_server_message_id(*server_id);
  return m;
}

// Each row as text#id, so one comparison covers the order, which record survived a merge and the
// local id it kept.
std::vector<std::string> texts(const std::vector<wire::ChatMessage>& list) {
  std::vector<std::string> out;
  for (const auto& m : list) out.push_back(m.text() + "#" + std::to_string(m.id()));
  return out;
}

// Each test starts with a provisional chat of three rows open in a view, and a room of two stored
// rows that partly overlap it.
class OpenDmRoom : public api::SignedInAsSeven {
 protected:
  void SetUp() override {
    SignedInAsSeven::SetUp();
    api::remember_dm_peer_hint(kProvisional, "username", "nine", "");
    chat_local::save_chat_messages_local(
        kRoom, {msg(1, 100, "from the room", "", 11), msg(2, 200, "sent", "n1", 22)});
    // One row for each way of joining: "typed before" is new to the room but its id 1 is taken
    // there, "sent" shares the nonce n1, and "confirmed" shares the server id 11.
    chat_local::save_chat_messages_local(
        kProvisional,
        {msg(1, 150, "typed before", "n0"), msg(3, 200, "sent", "n1"), msg(4, 210, "confirmed", "", 11)});
    // Mounted last: the view opens from the stored list, so both lists have to be in place by now.
    dom_.emplace(OpenChat, std::string(kProvisional));
  }
  void TearDown() override {
    dom_.reset();
    probed.reset();
    SignedInAsSeven::TearDown();
  }

  // Makes the next resolve request, and only that one, answer with `room`. The serialized answer
  // is binary, so it travels as base64; GLib allocates that string, and it is freed once the fault
  // is registered.
  static void answer_resolve_with(const std::string& room) {
    api::ResolveDmResponse answer;
    answer.set_room_id(room);
    const std::string bytes = answer.SerializeAsString();
    gchar* encoded = g_base64_encode(reinterpret_cast<const guchar*>(bytes.data()), bytes.size());
    stand_in().add_fault({{"path", "/v1/dm/resolve"}, {"body_base64", encoded}, {"count", 1}});
    g_free(encoded);
  }

  std::optional<TestDom> dom_;
};

TEST_F(OpenDmRoom, TheRoomShowsItsStoredMessagesWithTheOldRecords) {
  Conversation& s = *probed;
  run(resolve_open_dm_room(s, kProvisional));
  EXPECT_EQ(s.chat_key.peek(), kRoom);
  // Rows run by send time: 100, 150, 200. "typed before" gives up id 1 to the room's row and gets
  // 5, one above the highest id in either list (4). "sent" keeps the room's id 2, and "confirmed"
  // disappears into the room's row with server id 11.
  const std::vector<std::string> joined{"from the room#1", "typed before#5", "sent#2"};
  EXPECT_EQ(texts(s.messages.peek().items), joined) << "same nonce or server id: one record";
  EXPECT_EQ(texts(chat_local::load_cached_chat_messages(kRoom).value()), joined);
  EXPECT_FALSE(chat_local::load_cached_chat_messages(kProvisional));
  EXPECT_GE(s.next_local_id.peek(), 4u);

  // Once resolved, the stored route answers at once and nothing changes.
  const auto asked = stand_in().requests("chat_api", "/v1/dm/resolve").size();
  run(resolve_open_dm_room(s, kRoom));
  EXPECT_EQ(stand_in().requests("chat_api", "/v1/dm/resolve").size(), asked);
  EXPECT_EQ(texts(s.messages.peek().items), joined);
}

// An answer equal to the asked id is no room: the task ends before it touches the store, since
// merging a chat with itself and then forgetting it would lose the list.
TEST_F(OpenDmRoom, AnAnswerNamingTheSameIdChangesNothing) {
  Conversation& s = *probed;
  answer_resolve_with(kProvisional);
  const auto before = texts(s.messages.peek().items);
  run(resolve_open_dm_room(s, kProvisional));
  EXPECT_EQ(s.chat_key.peek(), kProvisional);
  EXPECT_EQ(texts(s.messages.peek().items), before);
  EXPECT_TRUE(chat_local::load_cached_chat_messages(kProvisional));
}

TEST_F(OpenDmRoom, AChatSwitchDuringTheAwaitChangesNothing) {
  Conversation& s = *probed;
  // The delay holds the answer back long enough for the chat to be switched while the task is
  // suspended.
  stand_in().add_fault({{"path", "/v1/dm/resolve"}, {"action", "delay"}, {"delay_ms", 300}, {"count", 1}});
  bool done = false;
  veltra::TaskScope tasks;
  tasks.spawn([&]() -> veltra::Task<void> {
    co_await resolve_open_dm_room(s, kProvisional);
    done = true;
  });
  // Waits until the request has arrived: only then is the task known to be past its first lookup
  // and inside the await.
  ASSERT_TRUE(veltra::testing::run_until(
      [] { return !stand_in().requests("chat_api", "/v1/dm/resolve").empty(); }, std::chrono::seconds(20)));
  s.chat_key.set("chan-elsewhere");
  ASSERT_TRUE(veltra::testing::run_until([&] { return done; }, std::chrono::seconds(20)));
  EXPECT_EQ(s.chat_key.peek(), "chan-elsewhere");
  // Both stored lists keep their seeded sizes, three and two: the task gave up before merging or
  // forgetting anything.
  EXPECT_EQ(chat_local::load_cached_chat_messages(kProvisional).value().size(), 3u);
  EXPECT_EQ(chat_local::load_cached_chat_messages(kRoom).value().size(), 2u);
}

}  // namespace
}  // namespace tavik::conversation
