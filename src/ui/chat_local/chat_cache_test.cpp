/*
 * Runs the chat cache against a fresh test account and a virtual clock, and checks both what
 * callers read and which bytes reach the client store. Most tests put a list in front through a
 * save or straight into the store, act on it, then force a flush and look at the store. Two kinds
 * of state are told apart throughout: the pending list, which reads see first, and the stored
 * record, which changes on a flush or when a list is removed. The sharing tests compare list
 * addresses and stamps, since equal texts would not show whether a list was copied. Asking whether
 * a list is pending performs a flush, so the order of checks matters.
 */
#include "src/ui/chat_local/chat_cache.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "client_store/pending_writes.h"
#include "client_store/store_map.h"
#include "client_store/testing/fresh_account.h"
#include "client_store/testing/reset_store.h"
#include "client_store/typed_access.h"
#include "src/models/clock.h"
#include "src/ui/chat_local/chat_local_flush.h"
#include "src/ui/chat_local/chat_messages_writer.h"
#include "src/ui/chat_local/last_delivered.h"
#include "src/ui/chat_local/proto/seen_map.pb.h"
#include "src/ui/chat_local/recency_index.h"

#include "src/ui/local_store/chat_keep_rule.h"
#include "src/ui/local_store/proto/value_records.pb.h"
#include "src/ui/local_store/store_keys.h"
#include "veltra/testing/virtual_clock.h"
#include "veltra/vdom/global_signal.h"

namespace tavik::chat_local {
namespace {

using wire::CachedChatMessages;
using wire::ChatMessage;

// Expiries and last-opened times are in milliseconds and use this one; send times are in seconds
// and use kDay. Mixing them is off by a factor of 1000.
constexpr std::int64_t kDayMs = 86'400'000;
constexpr std::int64_t kDay = 86'400;

// Starts a fresh account before a test and again after it, so neither pending lists nor stored
// keys carry over. SetUp can also be called inside a test to begin a second run from nothing.
class ChatCache : public ::testing::Test {
 protected:
  void SetUp() override { app_client_store::testing::start_fresh_account(); }
  void TearDown() override { SetUp(); }

  // Whole seconds, the unit of sent_at_ts; the division drops the milliseconds.
  std::int64_t now_s() const { return models::now_unix_ms() / 1000; }
  ChatMessage message(std::string text, std::int64_t sent_at_ts) const {
    ChatMessage m;
    m.set_text(std::move(text));
    m.set_sent_at_ts(sent_at_ts);
    return m;
  }
  // No list and an empty list both come out as an empty vector, so a test that needs to see "none"
  // checks the optional itself.
  static std::vector<std::string> texts(const std::optional<std::vector<ChatMessage>>& list) {
    std::vector<std::string> out;
    if (list) {
      for (const auto& m : *list) out.push_back(m.text());
    }
    return out;
  }
  // A stored list that expires `expires_in_ms` from now, written straight to the store.
  void store_list(std::string_view chat, std::vector<ChatMessage> messages,
                  std::int64_t expires_in_ms) const {
    CachedChatMessages record;
    // A relative time, so 0 means expiring at this very moment, which a load already treats as
    // expired.
    record.set_expires_at_ms(models::now_unix_ms() + expires_in_ms);
    for (auto& m : messages) *record.add_messages() = std::move(m);
    app_client_store::set_value(local_store::chat_messages_key(chat), record);
    // Takes the write just queued by set_value off the pending writes, so that a later look at
    // them shows what the cache wrote and not this setup.
    app_client_store::take_pending_writes();
  }
  static bool stored(std::string_view chat) {
    // Looks at the bytes under the key without loading the list, because a load could itself
    // remove or refresh it.
    return app_client_store::detail::find_bytes(local_store::chat_messages_key(chat)) != nullptr;
  }
  // Whether the next flush writes the chat's list (it is pending).
  static bool pending(std::string_view chat) {
    // Earlier queued writes are taken away first, so the key can be found below only if this flush
    // wrote it. The call is not a plain query: afterwards the chat's list has been handed to the
    // store and is no longer pending.
    app_client_store::take_pending_writes();
    flush_chat_local_now();
    return app_client_store::pending_writes().contains(local_store::chat_messages_key(chat));
  }
  static std::optional<std::int64_t> stored_recency(std::string_view chat) {
    // Reads the index as stored, so a raised recency shows up here only after a flush, while
    // chat_last_activity_ms sees it at once.
    auto index = app_client_store::get_value<store::I64MapValue>(local_store::kRecencyIndexKey);
    if (!index || !index->entries().contains(std::string(chat))) return std::nullopt;
    return index->entries().at(std::string(chat));
  }

  // Time moves only when a test advances or sets it. Several checks rely on this, such as those
  // comparing whole stored records, whose expiry is taken from the clock.
  veltra::testing::VirtualClock clock_;
};

TEST_F(ChatCache, APendingListIsReadBackAsSavedEvenWithOldMessages) {
  // The first message is 40 days old, past the 30-day rule, yet stays: pruning applies to a stored
  // list when it is loaded, not to a pending one.
  save_chat_messages_local("c", {message("old", now_s() - 40 * kDay), message("new", now_s())});
  EXPECT_EQ(texts(load_cached_chat_messages("c")), (std::vector<std::string>{"old", "new"}));
  EXPECT_FALSE(load_cached_chat_messages("other"));
  // A second save replaces the pending list whole; the two are not merged.
  save_chat_messages_local("c", {message("replaced", 0)});
  EXPECT_EQ(texts(load_cached_chat_messages("c")), std::vector<std::string>{"replaced"});
}

TEST_F(ChatCache, AnExpiredStoredListReadsAsNoneAndIsRemoved) {
  // Holds an absolute expiry, not a distance from now, so that the lowest 64-bit value can be
  // given as it is.
  struct Case {
    const char* name;
    std::int64_t expires_at_ms;
  };
  const std::int64_t now = models::now_unix_ms();
  // The middle case fixes the boundary: a list whose expiry equals the current time is already
  // expired.
  const Case cases[] = {
      {"expired a moment ago", now - 1},
      {"expiring now", now},
      // A corrupt expiry far in the past must not wrap around into the future.
      {"lowest expiry", std::numeric_limits<std::int64_t>::min()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    store_list("c", {message("hi", now_s())}, 0);
    CachedChatMessages record =
        *app_client_store::get_value<CachedChatMessages>(local_store::chat_messages_key("c"));
    // Overwrites the expiry that store_list computed, since adding an offset to the current time
    // could not produce the lowest value.
    record.set_expires_at_ms(c.expires_at_ms);
    app_client_store::set_value(local_store::chat_messages_key("c"), record);
    EXPECT_FALSE(load_cached_chat_messages("c"));
    // Checked with no flush in between: the load itself removes the key.
    EXPECT_FALSE(stored("c"));
  }
}

TEST_F(ChatCache, AStoredListIsSavedAgainWhenPrunedOrNearItsExpiry) {
  struct Case {
    const char* name;
    std::int64_t expires_in_ms;
    // Adds a message 40 days old in front of the two that survive, so the expected texts are the
    // same in each case.
    bool with_old_message;
    bool saved_again;
  };
  // The second case fixes the boundary: 15 days is 1,296,000,000 ms, exactly the threshold, and
  // only less than that causes a rewrite. The last has plenty of time left, so pruning alone must
  // cause it.
  const Case cases[] = {
      {"20 days left, nothing to prune", 20 * kDayMs, false, false},
      {"exactly 15 days left", kChatCacheRefreshThresholdMs, false, false},
      {"10 days left", 10 * kDayMs, false, true},
      {"20 days left, an old message pruned", 20 * kDayMs, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases run in one test without a new SetUp, so process-wide signal state from the case
    // before is cleared here.
    veltra::reset_all_global_signals();
    // A send time of 0 means undated, and the 30-day rule leaves such a message alone although 0
    // would otherwise count as very old.
    std::vector<ChatMessage> list{message("undated", 0), message("recent", now_s() - 60)};
    if (c.with_old_message) list.insert(list.begin(), message("old", now_s() - 40 * kDay));
    store_list("c", list, c.expires_in_ms);
    EXPECT_EQ(texts(load_cached_chat_messages("c")), (std::vector<std::string>{"undated", "recent"}));
    // This also flushes, so after the last case the store holds the rewritten record whose expiry
    // is checked below the loop.
    EXPECT_EQ(pending("c"), c.saved_again);
  }
  // The rewrite carries a fresh 30-day expiry.
  EXPECT_EQ(
      app_client_store::get_value<CachedChatMessages>(local_store::chat_messages_key("c"))->expires_at_ms(),
      models::now_unix_ms() + 30 * kDayMs);
}

TEST_F(ChatCache, AnArchivedChatNotOpenedFor30DaysIsNotKept) {
  save_chat_messages_local("g", {message("hi", now_s())});
  flush_chat_local_now();
  // Leaves a pending list in front of the stored one, so the refused save further down has both to
  // drop.
  save_chat_messages_local("g", {message("hi again", now_s())});
  ASSERT_TRUE(stored("g"));
  store::StringSetValue archived;
  archived.add_values("g");
  app_client_store::set_value(local_store::kArchivedChatsKey, archived);
  store::I64Value opened;
  // One day past the limit. Being archived and being unopened this long are both needed for the
  // refusal.
  opened.set_value(models::now_unix_ms() - 31 * kDayMs);
  app_client_store::set_value(local_store::last_opened_key("g"), opened);
  const auto recency_before = chat_last_activity_ms("g");

  // The send time is 100 seconds ahead of the earlier message, so an accepted save would raise the
  // recency; the unchanged value shows that a refused one stops before that.
  save_chat_messages_local("g", {message("newest", now_s() + 100)});
  EXPECT_FALSE(stored("g"));
  EXPECT_FALSE(load_cached_chat_messages("g"));
  EXPECT_EQ(chat_last_activity_ms("g"), recency_before);
}

TEST_F(ChatCache, SavingRaisesRecencyToTheNewestKnownSendTime) {
  // Send times of 0 say nothing about activity, so there is no recency entry at all, and the flush
  // then writes no index key.
  save_chat_messages_local("undated", {message("a", 0), message("b", 0)});
  EXPECT_FALSE(chat_last_activity_ms("undated"));
  flush_chat_local_now();
  EXPECT_FALSE(app_client_store::detail::find_bytes(local_store::kRecencyIndexKey));

  // The newest message is in the middle: taking the last one's time would give 200 instead of 300.
  // The recency is the send time itself, with no conversion of units.
  save_chat_messages_local("c", {message("a", 100), message("b", 300), message("c", 200)});
  EXPECT_EQ(chat_last_activity_ms("c"), 300);
  save_chat_messages_local("c", {message("a", 100)});  // an older list never lowers it
  EXPECT_EQ(chat_last_activity_ms("c"), 300);
  flush_chat_local_now();
  EXPECT_EQ(stored_recency("c"), 300);
}

TEST_F(ChatCache, ForgettingAChatKeepsItsDeliveryMarkAndSeenMap) {
  save_chat_messages_local("c", {message("hi", now_s())});
  flush_chat_local_now();
  // Puts a pending list in front of the stored one; forgetting must drop both, or a load would
  // still find the other.
  save_chat_messages_local("c", {message("pending", now_s())});
  bump_last_delivered("c", 9);
  SeenMap seen;
  (*seen.mutable_seen())[9] = now_s();
  app_client_store::set_value(local_store::seen_key("c"), seen);

  forget_chat_local("c");
  EXPECT_FALSE(load_cached_chat_messages("c"));
  EXPECT_FALSE(stored("c"));
  EXPECT_FALSE(chat_last_activity_ms("c"));
  // Flushing after the forget shows that nothing left behind writes the list's recency back, and
  // that the index in the store has lost the chat too.
  flush_chat_local_now();
  EXPECT_FALSE(stored_recency("c"));
  EXPECT_TRUE(app_client_store::detail::find_bytes(local_store::last_delivered_key("c")));
  EXPECT_TRUE(app_client_store::detail::find_bytes(local_store::seen_key("c")));
}

// A flush keeps what it wrote as the decoded list, so the chat list's first
// read lends it at once; it must be what the store holds: the capped list, or
// the earlier one when the store refused the write.
TEST_F(ChatCache, AWrittenListIsLentAsTheStoreHoldsIt) {
  // Copies the texts out at once, because the lent pointer stays valid only until the next flush
  // or the next call for the same chat.
  auto lent = [](std::string_view chat) {
    const std::vector<ChatMessage>* list = cached_chat_messages_view(chat);
    return list ? texts(*list) : std::vector<std::string>{};
  };
  save_chat_messages_local("c", {message("one", now_s()), message("two", now_s())});
  flush_chat_local_now();
  EXPECT_EQ(lent("c"), (std::vector<std::string>{"one", "two"}));
  EXPECT_EQ(texts(load_cached_chat_messages("c")), (std::vector<std::string>{"one", "two"}));

  // Text that is not UTF-8 is refused by the store: the earlier list stays.
  save_chat_messages_local("c", {message("one", now_s()), message("\xff\xfe", now_s())});
  flush_chat_local_now();
  // The refused list is not lent either: once flushed it is no longer pending, so the read falls
  // back to what the store still holds.
  EXPECT_EQ(lent("c"), (std::vector<std::string>{"one", "two"}));

  // Past the cap the oldest messages are not written.
  const std::string big(kChatMessagesCapBytes / 3, 'x');
  save_chat_messages_local("c", {message("a" + big, now_s()), message("b" + big, now_s()),
                                 message("c" + big, now_s()), message("d" + big, now_s())});
  flush_chat_local_now();
  // Each text is a third of the cap plus one letter. Three of them exceed the cap by themselves,
  // even with the division rounded down, while two fit, so of a, b, c and d the last two remain.
  // The letter is enough to tell them apart.
  std::vector<std::string> firsts;
  for (const std::string& text : lent("c")) firsts.push_back(text.substr(0, 1));
  EXPECT_EQ(firsts, (std::vector<std::string>{"c", "d"}));
}

TEST_F(ChatCache, FieldsUnknownToTheRecordAreDroppedOnTheNextWrite) {
  // One message with text "x" and the unassigned fields 5 (varint) and 13 (text).
  const std::string message_bytes("\x12\x01x\x28\x01\x6a\x01y", 8);
  CachedChatMessages record;
  record.set_expires_at_ms(models::now_unix_ms() + 10 * kDayMs);  // near expiry: rewritten on load
  // Appending to a serialized record works because protobuf reads a repeated field's entries
  // wherever they stand. The length fits in one byte as the message is only 8 bytes long.
  std::string bytes =
      record.SerializeAsString() + "\x12" + static_cast<char>(message_bytes.size()) + message_bytes;
  // Writes raw bytes, so the unassigned fields reach the store exactly as built above.
  app_client_store::detail::put_bytes(local_store::chat_messages_key("c"), bytes);

  EXPECT_EQ(texts(load_cached_chat_messages("c")), std::vector<std::string>{"x"});
  flush_chat_local_now();
  const std::string written = *app_client_store::detail::find_bytes(local_store::chat_messages_key("c"));
  EXPECT_EQ(written.find("\x6a\x01y"), std::string::npos);
  EXPECT_EQ(app_client_store::get_value<CachedChatMessages>(local_store::chat_messages_key("c"))
                ->messages(0)
                .text(),
            "x");
}

TEST_F(ChatCache, AListLentWithoutACopyFollowsWhatALoadGives) {
  using Texts = std::vector<std::string>;
  const auto lent = [](std::string_view chat) {
    const std::vector<ChatMessage>* list = cached_chat_messages_view(chat);
    return list ? texts(*list) : Texts{};
  };
  constexpr std::int64_t kMinuteMs = 60'000;
  EXPECT_EQ(cached_chat_messages_view("c"), nullptr);

  // A message 10 minutes short of the 30-day rule, in a list 20 days from expiry.
  store_list("c",
             {message("undated", 0), message("aging", now_s() - 30 * kDay + 600), message("new", now_s())},
             20 * kDayMs);
  const std::vector<ChatMessage>* first = cached_chat_messages_view("c");
  EXPECT_EQ(lent("c"), (Texts{"undated", "aging", "new"}));
  // The address is compared, not the texts: a second decode would give equal texts in another
  // vector.
  EXPECT_EQ(cached_chat_messages_view("c"), first) << "decoded once while its bytes stay";
  EXPECT_FALSE(pending("c"));

  // Time alone makes the load prune: the lent list must not keep the message.
  clock_.advance(11 * kMinuteMs);
  // 660 seconds have passed and the message had 600 left, so it is now 60 seconds too old. The
  // stored bytes have not changed, so comparing bytes alone would not be enough to keep lending
  // the decoded list.
  EXPECT_EQ(lent("c"), (Texts{"undated", "new"}));
  EXPECT_EQ(texts(load_cached_chat_messages("c")), (Texts{"undated", "new"}));
  EXPECT_TRUE(pending("c")) << "pruned, so saved again as a load does";

  // New bytes under the key are decoded again.
  store_list("c", {message("rewritten", now_s())}, 20 * kDayMs);
  EXPECT_EQ(lent("c"), Texts{"rewritten"});
  // A pending list comes first, as it is.
  save_chat_messages_local("c", {message("pending", 0)});
  EXPECT_EQ(lent("c"), Texts{"pending"});
  // Without this flush the pending list would hide the records that are put straight into the
  // store below.
  flush_chat_local_now();

  // Near its expiry the list is refreshed; once expired it reads as none and goes.
  store_list("c", {message("kept", now_s())}, kChatCacheRefreshThresholdMs + kMinuteMs);
  EXPECT_EQ(lent("c"), Texts{"kept"});
  EXPECT_FALSE(pending("c"));
  // The list had 15 days and one minute left; after two minutes it is one minute under the
  // threshold.
  clock_.advance(2 * kMinuteMs);
  // Lending still gives the list, but takes the path of a load, and it is this call that makes the
  // list pending for the next check.
  EXPECT_EQ(lent("c"), Texts{"kept"});
  EXPECT_TRUE(pending("c"));
  store_list("c", {message("expiring", now_s())}, kMinuteMs);
  clock_.advance(2 * kMinuteMs);
  EXPECT_EQ(cached_chat_messages_view("c"), nullptr);
  EXPECT_FALSE(stored("c"));
}

TEST_F(ChatCache, AListSharedWithThePendingOneChangesInPlaceAndIsStoredAsASaveOfIt) {
  using Texts = std::vector<std::string>;
  EXPECT_EQ(pending_list_stamp("c"), 0u);
  SharedMessages holder({message("a", now_s() - 60)});
  save_chat_messages_local("c", holder);
  const std::uint64_t first = pending_list_stamp("c");
  EXPECT_NE(first, 0u);
  // The address of the shared vector, kept to show below that changes happen in this very object.
  const std::vector<ChatMessage>* body = &holder.list();
  // Reporting send order lets the newest send time be taken from the last message, which is b
  // here, without a search through the list.
  const auto append_b = [&](std::vector<ChatMessage>& list) {
    list.push_back(message("b", now_s()));
    return ListChange{.changed = true, .in_send_order = true};
  };
  const auto second = change_pending_list("c", first, holder, append_b);
  ASSERT_TRUE(second);
  EXPECT_NE(*second, first);
  EXPECT_EQ(pending_list_stamp("c"), *second);
  EXPECT_EQ(texts(holder.list()), (Texts{"a", "b"}));
  EXPECT_EQ(&holder.list(), body) << "changed in place, not copied";
  EXPECT_EQ(cached_chat_messages_view("c"), body) << "and still shared";
  EXPECT_EQ(chat_last_activity_ms("c"), now_s()) << "raised as a save raises it";

  // A change that changes nothing is no save, and the two still share.
  const auto nothing = [](std::vector<ChatMessage>&) { return ListChange{}; };
  // The old stamp comes back, so a holder's stamp stays good; a new one would claim a save that
  // did not happen.
  EXPECT_EQ(change_pending_list("c", *second, holder, nothing), second);
  EXPECT_EQ(cached_chat_messages_view("c"), &holder.list());

  // Another save since, another chat, another list, or a list already handed
  // over: nothing changes.
  bool ran = false;
  // Sets a flag when called, so the refusals below are shown to happen before the change runs, not
  // after it.
  const auto mark = [&](std::vector<ChatMessage>&) {
    ran = true;
    return ListChange{.changed = true};
  };
  // Equal in content to the holder's list but a separate one: a matching stamp with equal texts is
  // not enough, the list must be the shared one.
  SharedMessages other({message("a", now_s() - 60), message("b", now_s())});
  EXPECT_FALSE(change_pending_list("c", first, holder, mark));
  EXPECT_FALSE(change_pending_list("d", *second, holder, mark));
  // 0 is what pending_list_stamp gives when nothing is pending, so it must not match a list that
  // is.
  EXPECT_FALSE(change_pending_list("c", 0, holder, mark));
  EXPECT_FALSE(change_pending_list("c", *second, other, mark));
  flush_chat_local_now();
  EXPECT_EQ(pending_list_stamp("c"), 0u);
  EXPECT_FALSE(change_pending_list("c", *second, holder, mark));
  EXPECT_FALSE(ran);

  // The stored bytes are those of saving the changed list whole.
  const std::string changed = *app_client_store::stored_bytes(local_store::chat_messages_key("c"));
  // Built anew with the clock unmoved, so send times and expiry come out the same and the records
  // can be compared byte for byte.
  save_chat_messages_local("c", {message("a", now_s() - 60), message("b", now_s())});
  flush_chat_local_now();
  EXPECT_EQ(*app_client_store::stored_bytes(local_store::chat_messages_key("c")), changed);
}

// A list as a load gave it changes in place: the stored list as decoded
// (not copied, and saved as the chat's pending list when changed), or the
// pending list; any other list is left to a save.
TEST_F(ChatCache, AListAsLoadedChangesInPlaceAndIsSavedWhenChanged) {
  using Texts = std::vector<std::string>;
  store_list("c", {message("a", now_s() - 60)}, 20 * kDayMs);
  SharedMessages loaded = *load_shared_chat_messages("c");
  const std::vector<ChatMessage>* body = &loaded.list();
  const auto nothing = [](std::vector<ChatMessage>&) { return ListChange{}; };
  const auto append = [&](const char* text) {
    // The text pointer is captured by value because the parameter is gone once append returns; the
    // rest is captured by reference and is used only inside this test.
    return [&, text](std::vector<ChatMessage>& list) {
      list.push_back(message(text, now_s()));
      return ListChange{.changed = true, .in_send_order = true};
    };
  };

  // Unchanged, the decoded list stays the one lent, with no flush round.
  EXPECT_TRUE(change_loaded_list("c", loaded, nothing));
  // True was returned although nothing changed: the result tells that the change was run, not that
  // it altered the list. The equal stamp shows the cache took the same decoded list back.
  EXPECT_EQ(load_shared_chat_messages("c")->stamp(), loaded.stamp()) << "not decoded again";
  EXPECT_FALSE(pending("c"));

  loaded = *load_shared_chat_messages("c");
  EXPECT_TRUE(change_loaded_list("c", loaded, append("b")));
  EXPECT_EQ(&loaded.list(), body) << "changed in place, not copied";
  // The list came from the store, so this stamp is the first sign of a pending one; before the
  // change there was none.
  EXPECT_NE(pending_list_stamp("c"), 0u) << "saved as the pending list";
  EXPECT_EQ(cached_chat_messages_view("c"), body);
  EXPECT_EQ(chat_last_activity_ms("c"), now_s()) << "raised as a save raises it";

  // Now the pending list, changed as change_pending_list does.
  EXPECT_TRUE(change_loaded_list("c", loaded, append("c")));
  EXPECT_EQ(&loaded.list(), body);
  EXPECT_EQ(texts(load_cached_chat_messages("c")), (Texts{"a", "b", "c"}));

  // A copy, another chat, an earlier version, an empty holder: untouched.
  bool ran = false;
  const auto mark = [&](std::vector<ChatMessage>&) {
    ran = true;
    return ListChange{.changed = true};
  };
  // Built from the vector, so it holds equal messages but is not the list the cache knows.
  SharedMessages copy(loaded.list());
  SharedMessages empty;
  EXPECT_FALSE(change_loaded_list("c", copy, mark));
  EXPECT_FALSE(change_loaded_list("d", loaded, mark));
  EXPECT_FALSE(change_loaded_list("c", empty, mark));
  // Shares the list as it stands before d is added. The change through the other holder makes a
  // newer version the chat's list, so this one is refused afterwards.
  SharedMessages earlier = loaded;
  ASSERT_TRUE(change_loaded_list("c", loaded, append("d")));
  EXPECT_FALSE(change_loaded_list("c", earlier, mark));
  EXPECT_FALSE(ran);

  // What is stored is what saving the changed list whole stores.
  EXPECT_TRUE(pending("c"));
  const std::string changed = *app_client_store::stored_bytes(local_store::chat_messages_key("c"));
  save_chat_messages_local(
      "c", {message("a", now_s() - 60), message("b", now_s()), message("c", now_s()), message("d", now_s())});
  flush_chat_local_now();
  EXPECT_EQ(*app_client_store::stored_bytes(local_store::chat_messages_key("c")), changed);
}

TEST_F(ChatCache, AListKeptAsLoadedEndsStoredAsSavingItWould) {
  constexpr std::int64_t kMinuteMs = 60'000;
  // Stored lists 20 days from expiry; the flush runs a minute after the keep.
  const auto canonical = [&] {
    save_chat_messages_local("c", {message("a", now_s() - kDay), message("b", now_s())});
    flush_chat_local_now();
    CachedChatMessages record =
        *app_client_store::get_value<CachedChatMessages>(local_store::chat_messages_key("c"));
    record.set_expires_at_ms(models::now_unix_ms() + 20 * kDayMs);
    app_client_store::set_value(local_store::chat_messages_key("c"), record);
  };
  // The message is 30 seconds short of the 30-day rule at the load and 30 seconds past it when the
  // flush runs a minute later. Keeping the list must then end the same way as saving it.
  const auto aging = [&] {
    store_list("c", {message("aging", now_s() - 30 * kDay + 30), message("b", now_s())}, 20 * kDayMs);
  };
  const auto unknown_field = [&] {
    CachedChatMessages record;
    record.set_expires_at_ms(models::now_unix_ms() + 20 * kDayMs);
    const std::string with_unknown("\x12\x01x\x28\x01", 5);
    app_client_store::detail::put_bytes(
        local_store::chat_messages_key("c"),
        record.SerializeAsString() + "\x12" + static_cast<char>(with_unknown.size()) + with_unknown);
  };
  struct Case {
    const char* what;
    std::function<void()> store;
  };
  const std::vector<Case> cases = {
      {"stored as written", canonical},
      {"a message meets the 30-day rule before the flush", aging},
      {"a field the record does not know", unknown_field},
  };
  // Both runs of a case start from this moment, so send times and expiries agree and the stored
  // bytes can be compared whole.
  const std::int64_t start_ms = models::now_unix_ms();
  for (const Case& c : cases) {
    // Kept as loaded, then flushed.
    SetUp();
    // Undoes the minute that the previous run moved the clock forward, and must come before the
    // store step, which takes its times from the clock.
    clock_.set_wall_clock(start_ms);
    c.store();
    const std::optional<SharedMessages> loaded = load_shared_chat_messages("c");
    ASSERT_TRUE(loaded) << c.what;
    ASSERT_TRUE(keep_loaded_chat_messages("c", *loaded)) << c.what;
    clock_.advance(kMinuteMs);
    flush_chat_local_now();
    // Copied out of the store, as the second SetUp clears the account it came from.
    const std::string kept = *app_client_store::stored_bytes(local_store::chat_messages_key("c"));
    const auto kept_recency = chat_last_activity_ms("c");

    // Saved as loaded, then flushed.
    SetUp();
    clock_.set_wall_clock(start_ms);
    c.store();
    // The reference path: a full copy is loaded and saved, the work that keeping the list avoids.
    save_chat_messages_local("c", *load_cached_chat_messages("c"));
    clock_.advance(kMinuteMs);
    flush_chat_local_now();
    EXPECT_EQ(kept, *app_client_store::stored_bytes(local_store::chat_messages_key("c"))) << c.what;
    EXPECT_EQ(kept_recency, chat_last_activity_ms("c")) << c.what;
    // The new lifetime counts from the flush, a minute after the keep or save. Only the second
    // run's record is read here; the first is covered by the byte comparison.
    EXPECT_EQ(
        app_client_store::get_value<CachedChatMessages>(local_store::chat_messages_key("c"))->expires_at_ms(),
        models::now_unix_ms() + local_store::kChatCacheLifetimeMs)
        << c.what;
  }
}

TEST_F(ChatCache, OnlyTheListAsLoadedIsKept) {
  using Texts = std::vector<std::string>;
  store_list("c", {message("a", now_s())}, 20 * kDayMs);
  const SharedMessages stored = *load_shared_chat_messages("c");
  EXPECT_EQ(load_shared_chat_messages("c")->stamp(), stored.stamp()) << "shared, not decoded again";
  EXPECT_FALSE(keep_loaded_chat_messages("c", SharedMessages(stored.list()))) << "a copy";
  EXPECT_FALSE(keep_loaded_chat_messages("d", stored)) << "another chat";
  SharedMessages changed = stored;
  // The list is shared with the first holder until this call separates them, so that holder still
  // has only message a, and the changed one no longer matches the chat's list.
  changed.mut().push_back(message("b", now_s()));
  EXPECT_FALSE(keep_loaded_chat_messages("c", changed));

  // A pending list is kept while it is the one saved last.
  save_chat_messages_local("c", changed);
  const std::uint64_t stamp = pending_list_stamp("c");
  EXPECT_TRUE(keep_loaded_chat_messages("c", changed));
  // Keeping a pending list gives it a new stamp, so a stamp taken earlier no longer allows a
  // change in place.
  EXPECT_NE(pending_list_stamp("c"), stamp) << "counts as a save";
  // This list still matches the stored record, but a pending one comes first and is what the
  // chat's list now means.
  EXPECT_FALSE(keep_loaded_chat_messages("c", stored)) << "no longer the chat's list";
  flush_chat_local_now();
  EXPECT_EQ(texts(load_cached_chat_messages("c")), (Texts{"a", "b"}));

  // A list kept, then replaced by a save before the flush: the save is stored.
  const SharedMessages reloaded = *load_shared_chat_messages("c");
  // Marks the stored list to be written again at the next flush; the save that follows must win,
  // or the flush would put the older messages back.
  EXPECT_TRUE(keep_loaded_chat_messages("c", reloaded));
  save_chat_messages_local("c", {message("c", now_s())});
  flush_chat_local_now();
  EXPECT_EQ(texts(load_cached_chat_messages("c")), Texts{"c"});
}

}  // namespace
}  // namespace tavik::chat_local
