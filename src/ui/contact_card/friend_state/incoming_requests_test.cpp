/*
 * Checks the incoming request list against the real store functions: the exact bytes a save
 * leaves, how foreign or broken bytes are read, and what append and remove do to the list. Tests
 * write through the signal or put raw bytes under the key, then drop the loaded values by a
 * restart or a signal reset, so that the next peek has to load from the store. That is how a
 * change held only in memory is told from one that was saved.
 */
#include "src/ui/contact_card/friend_state/incoming_requests.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client_store/store_map.h"
#include "client_store/testing/store_folder.h"
#include "veltra/vdom/global_signal.h"

namespace tavik::friend_state {
namespace {

using namespace std::string_literals;

// A count of 0 gives the same entry as one whose count was never set, which is what append builds,
// so expected entries can simply pass 0.
PendingFriendRequest request(std::string name, std::string source, std::uint32_t mutual, std::string ago,
                             std::string expires) {
  PendingFriendRequest r;
  r.set_name(std::move(name));
  r.set_source(std::move(source));
  r.set_mutual_friends(mutual);
  r.set_sent_ago(std::move(ago));
  r.set_expires_in(std::move(expires));
  return r;
}

std::vector<std::string> names(const std::vector<PendingFriendRequest>& list) {
  std::vector<std::string> out;
  for (const auto& r : list) out.push_back(r.name());
  return out;
}

// "(absent)" tells a missing key from one holding an empty value, which the empty-list case
// depends on.
std::string stored_bytes() {
  const std::string* bytes = app_client_store::detail::find_bytes(kIncomingRequestListKey);
  return bytes ? *bytes : "(absent)";
}

class IncomingRequestList : public ::testing::Test {
 protected:
  // A failed ASSERT_TRUE returns from this helper only; the test body carries on after it.
  void restart_program() { ASSERT_TRUE(store_.restart()); }

  app_client_store::testing::StoreFolder store_;
};

TEST_F(IncomingRequestList, SavesTheExactEncodingAndReadsItBackAfterARestart) {
  struct Case {
    const char* what;
    std::vector<PendingFriendRequest> list;
    // The s suffix on the expected literals keeps a zero byte such as the one ending "\x0a\x00",
    // where a plain C string would stop. The literals are split because a hex escape takes every
    // hex digit after it: "\x03" followed directly by "ann" would swallow the a.
    std::string bytes;
  } cases[] = {
      {"an empty list: an empty value, not a removal", {}, ""},
      {"an all-empty entry still counts", {PendingFriendRequest{}}, "\x0a\x00"s},
      {"mutual friends 0 left out",
       {request("ann", "username", 0, "now", "24 hr")},
       "\x0a\x1b"
       "\x0a\x03"
       "ann"
       "\x1a\x08"
       "username"
       "\x2a\x03"
       "now"
       "\x32\x05"
       "24 hr"s},
      {"order kept, a count written",
       {request("bob", "", 3, "", ""), request("+6591234567", "phone number", 0, "", "")},
       "\x0a\x07"
       "\x0a\x03"
       "bob"
       "\x20\x03"
       "\x0a\x1b"
       "\x0a\x0b"
       "+6591234567"
       "\x1a\x0c"
       "phone number"s},
  };
  // The bytes are compared before and after the restart, so a wrong encoding and a value lost on
  // the way to disk fail at different lines. The last check then loads the list from those bytes.
  for (const Case& c : cases) {
    // This signal has a load function but no store function, so set changes memory only and the
    // save must follow.
    INCOMING_REQUEST_LIST.set(c.list);
    save_incoming_request_list(INCOMING_REQUEST_LIST.peek());
    EXPECT_EQ(stored_bytes(), c.bytes) << c.what;
    restart_program();
    EXPECT_EQ(stored_bytes(), c.bytes) << c.what;
    EXPECT_EQ(INCOMING_REQUEST_LIST.peek(), c.list) << c.what;
  }
}

TEST_F(IncomingRequestList, ATagTwoInsideAnEntryIsSkippedWhenRead) {
  // name "a", tag 2 as a varint and as a text, then source "x".
  app_client_store::detail::put_bytes(kIncomingRequestListKey,
                                      "\x0a\x0b"
                                      "\x0a\x01"
                                      "a"
                                      "\x10\x05"
                                      "\x12\x01"
                                      "z"
                                      "\x1a\x01"
                                      "x"s);
  // The reset discards the loaded list, so the peek below decodes the bytes just put.
  veltra::reset_all_global_signals();
  EXPECT_EQ(INCOMING_REQUEST_LIST.peek(), std::vector{request("a", "x", 0, "", "")});
}

TEST_F(IncomingRequestList, CorruptBytesReadAsEmptyAndTheNextSaveReplacesThem) {
  app_client_store::detail::put_bytes(kIncomingRequestListKey,
                                      "\x0a\x05"
                                      "ab"s);
  ::testing::internal::CaptureStderr();
  veltra::reset_all_global_signals();
  // Loading is lazy: this peek decodes the bytes and logs the failure, so it must stand between
  // the start of the capture and the reading of the captured text.
  EXPECT_TRUE(INCOMING_REQUEST_LIST.peek().empty());
  EXPECT_NE(::testing::internal::GetCapturedStderr().find(
                "decode failed for key app.chat.incoming_friend_requests"),
            std::string::npos);
  // The list was read as empty, so the append saves a list of one entry over the broken bytes; the
  // restart below shows that the new value decodes.
  EXPECT_TRUE(append_incoming_friend_request("ann", "username"));
  restart_program();
  EXPECT_EQ(INCOMING_REQUEST_LIST.peek(), std::vector{request("ann", "username", 0, "now", "24 hr")});
}

TEST_F(IncomingRequestList, ARequestIsAppendedOncePerNameWithItsSourceLabel) {
  // The group rule tests a prefix in exact letter case: "group:" with nothing after it still
  // counts, while "Group:x" falls through to the default label.
  struct Case {
    const char* source;
    const char* label;
  } cases[] = {
      {"username", "username"},         {"phone", "phone number"},   {"nearby", "Nearby"},
      {"profile_link", "profile link"}, {"group:4f1c9a3e", "group"}, {"group:", "group"},
      {"Group:x", "your profile"},      {"", "your profile"},        {"qr", "your profile"},
  };
  for (const Case& c : cases) EXPECT_EQ(friend_request_source_label(c.source), c.label) << c.source;

  EXPECT_TRUE(append_incoming_friend_request("ann", "group:42"));
  // Only the name decides what is a duplicate; the different source does not make this a new
  // request, and the first entry keeps its "group" label.
  EXPECT_FALSE(append_incoming_friend_request("ann", "phone")) << "a second request from ann";
  EXPECT_FALSE(append_incoming_friend_request("", "phone"));
  EXPECT_TRUE(append_incoming_friend_request("Ann", "nearby")) << "names compare exactly";
  const std::vector<PendingFriendRequest> expected{request("ann", "group", 0, "now", "24 hr"),
                                                   request("Ann", "Nearby", 0, "now", "24 hr")};
  EXPECT_EQ(INCOMING_REQUEST_LIST.peek(), expected);
  veltra::reset_all_global_signals();
  EXPECT_EQ(INCOMING_REQUEST_LIST.peek(), expected) << "saved";
}

TEST_F(IncomingRequestList, AnAnswerRemovesEveryEntryOfTheName) {
  // A hydrate whose server list named one requester twice.
  INCOMING_REQUEST_LIST.set({request("ann", "username", 0, "now", "24 hr"), request("bob", "", 0, "", ""),
                             request("ann", "phone number", 2, "1 hr", "23 hr")});
  save_incoming_request_list(INCOMING_REQUEST_LIST.peek());
  EXPECT_TRUE(remove_incoming_friend_requests("ann"));
  EXPECT_EQ(names(INCOMING_REQUEST_LIST.peek()), std::vector<std::string>{"bob"});
  // Both "ann" entries went in the first call, so the second finds none and returns false.
  EXPECT_FALSE(remove_incoming_friend_requests("ann"));
  veltra::reset_all_global_signals();
  EXPECT_EQ(names(INCOMING_REQUEST_LIST.peek()), std::vector<std::string>{"bob"}) << "saved";
}

}  // namespace
}  // namespace tavik::friend_state
