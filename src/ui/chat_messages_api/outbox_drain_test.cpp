#include "src/ui/chat_messages_api/outbox_drain.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "client_store/testing/fresh_account.h"
#include "src/ui/chat_local/chat_cache.h"
#include "src/ui/chat_messages_api/media_blob_url.h"
#include "src/ui/chat_messages_api/outbox.h"
#include "src/ui/chat_messages_api/service_urls.h"
#include "src/ui/chat_messages_api/testing/send_path_fixture.h"

namespace tavik::api {
namespace {

using nlohmann::json;
using Kind = SendChatError::Kind;

// Pads the number to 32 hex digits, so 1 ends in "01" and 10 in "0a". Tests compute a nonce again
// from its number instead of keeping it.
std::string nonce_of(int n) { return fmt::format("{:032x}", n); }

const std::string kHash = std::string(64, 'c');
constexpr const char* kGeneration = "123e4567-e89b-42d3-a456-426614174000";

class Drain : public SendPathTest {
 protected:
  // The callbacks read the fixture's members when they are called, so a test can change the error,
  // token or address between two passes without installing the backend again.
  void SetUp() override {
    SendPathTest::SetUp();
    OutboxMediaBackend backend;
    // The nonce is taken by value because a coroutine may outlive its caller's argument. An
    // unknown nonce gives none, which is how a lost staged record looks to the pass.
    backend.read_staged = [this](std::string nonce) -> veltra::Task<std::optional<StagedMedia>> {
      if (!staged_.contains(nonce)) co_return std::nullopt;
      co_return staged_.at(nonce);
    };
    backend.delete_outbox_media = [this](std::string nonce) -> veltra::Task<void> {
      staged_.erase(nonce);
      co_return;
    };
    // Erases from the same map as the callback above, so a check on staged_ holds whichever of the
    // two the code under test uses.
    backend.delete_attach_raw = [this](std::string id) -> veltra::Task<void> {
      staged_.erase(id);
      co_return;
    };
    // The token goes into the staged record itself, so the next read of that record returns it
    // together with the bytes.
    backend.store_resume_token = [this](std::string nonce, std::string token) -> veltra::Task<bool> {
      staged_[nonce].multipart_session_token = token;
      co_return true;
    };
    backend.upload = [this](MediaUploadRequest request, std::function<void(std::string)> on_token)
        -> veltra::Task<std::expected<UploadedBlob, std::string>> {
      // Recorded before the result is chosen, so uploads_ counts failed uploads as well.
      uploads_.push_back(request);
      // The token is reported before the error is returned, so one upload can both fail and leave
      // something to resume from.
      if (session_token_) on_token(*session_token_);
      if (upload_error_) co_return std::unexpected(*upload_error_);
      co_return UploadedBlob{uploaded_address_, kHash};
    };
    install_outbox_media_backend(std::move(backend));
  }

  // A queued text message, as a send that failed left it.
  static void queue(int n, std::int64_t queued_at, std::string body = "", std::string channel = kChannel) {
    store::OutboxEntry e;
    e.set_nonce(nonce_of(n));
    e.set_channel_id(std::move(channel));
    // An empty body stands for the default text, "message 3" for n = 3, so this helper cannot
    // queue an entry that is really empty.
    e.set_body(body.empty() ? fmt::format("message {}", n) : std::move(body));
    // The queue time decides the sending order, not the order of the calls to this helper.
    e.set_queued_at_ms(queued_at);
    outbox_add(std::move(e));
  }

  // The chat's own row of queued message `n`, as the composer left it.
  static void add_local_row(int n, const std::string& text, bool outgoing = false) {
    wire::ChatMessage local;
    local.set_id(static_cast<std::uint32_t>(n));
    local.set_text(text);
    local.set_is_outgoing(outgoing);
    // The nonce ties the row to its outbox entry; local_text finds the row by it.
    local.set_client_nonce(nonce_of(n));
    // The cache is saved as a whole list, so the rows already there are loaded first and the new
    // one is appended. A chat with no cache starts from an empty list.
    auto messages =
        chat_local::load_cached_chat_messages(kChannel).value_or(std::vector<wire::ChatMessage>{});
    messages.push_back(local);
    chat_local::save_chat_messages_local(kChannel, std::move(messages));
  }

  // A pending media message: the placeholder in the chat and in the outbox,
  // the bytes staged.
  void queue_media(int n, const std::string& placeholder) {
    // The number doubles as the queue time, so lower numbers go first.
    queue(n, n, placeholder);
    add_local_row(n, placeholder);
    staged_[nonce_of(n)] = StagedMedia{"image/png", "cat.png", 3, "data:image/png;base64,AAAA", std::nullopt};
  }

  // None means that no cached row has this nonce, which differs from a row with empty text. With
  // several such rows the first one counts.
  static std::optional<std::string> local_text(int n) {
    for (const auto& m :
         chat_local::load_cached_chat_messages(kChannel).value_or(std::vector<wire::ChatMessage>{})) {
      if (m.client_nonce() == nonce_of(n)) return m.text();
    }
    return std::nullopt;
  }

  // Returns when the pass ends, not when the outbox is empty: entries waiting for another try are
  // still in it.
  static void drain() { veltra::testing::run_task(drain_outbox(), std::chrono::seconds(30)); }

  // A pass, then the tries that come by themselves after a busy or failing
  // service's back-off, until `count` sends are in and settled.
  void drain_until_sent(std::size_t count) const {
    drain();
    // Waits for both conditions, since the service sees a send before the client has taken its
    // entry out of the outbox.
    EXPECT_TRUE(veltra::testing::run_until([&] { return sent_nonces().size() >= count && outbox_len() == 0; },
                                           std::chrono::seconds(30)));
  }

  // Nonces of the sends the stand-in saw, in order.
  std::vector<std::string> sent_nonces() const {
    // Built from the accepted messages, so a request that was answered with a fault does not
    // appear here.
    std::vector<std::string> out;
    for (const json& m : accepted()) out.push_back(m.at("client_nonce"));
    return out;
  }

  // The full address expected in a sent marker: the service's blob prefix, then the same hash and
  // generation that end the default uploaded_address_.
  std::string blob_url() const { return media_blob_prefix() + kHash + "/" + kGeneration; }

  std::map<std::string, StagedMedia> staged_;
  std::vector<MediaUploadRequest> uploads_;
  // While set, each upload fails with this text; the text decides whether the entry is tried again
  // or given up.
  std::optional<std::string> upload_error_;
  std::optional<std::string> session_token_;
  // A path without a host, as the upload reports it; the messages are expected to carry the form
  // blob_url() builds.
  std::string uploaded_address_ = std::string("/v1/media/blob/generations/") + kHash + "/" + kGeneration;
};

// The entries share one chat, so a pass that ends and a chat that is held look the same here:
// entry 1 is tried, 2 and 3 are not.
TEST_F(Drain, SendsOldestFirstAndStopsAtAFailureLaterEntriesWouldMeetToo) {
  struct Case {
    const char* what;
    json fault;
  } cases[] = {
      {"no connection", {{"action", "close"}}},
      {"session expired", {{"status", 401}}},
      {"busy", {{"status", 429}}},
      {"unavailable", {{"status", 503}}},
  };
  for (const Case& c : cases) {
    stand_in().reset();
    save_outbox({});
    veltra::reset_all_global_signals();
    // Queued out of order on purpose: the times 100, 200 and 300 must give 1, 2, 3, where the
    // order of the calls would give 3, 1, 2.
    queue(3, 300);
    queue(1, 100);
    queue(2, 200);
    json fault = c.fault;
    fault["path"] = "/v1/messages";
    stand_in().add_fault(fault);
    drain();
    // Only the oldest entry was tried (curl may try a lost one twice).
    EXPECT_GE(stand_in().requests("chat_api", "/v1/messages").size(), 1u) << c.what;
    EXPECT_LE(stand_in().requests("chat_api", "/v1/messages").size(), 2u) << c.what;
    // Attempts count tries of the entry, not requests, so this stays 1 even when curl sent the
    // lost request twice.
    EXPECT_EQ(outbox_entry(nonce_of(1))->attempts(), 1u) << c.what;
    EXPECT_EQ(outbox_entry(nonce_of(2))->attempts(), 0u) << c.what;
    EXPECT_EQ(outbox_entry(nonce_of(3))->attempts(), 0u) << c.what;

    // Clears both the fault and the recorded requests, so the sends checked below come from the
    // later tries alone.
    stand_in().reset();
    drain_until_sent(3);
    EXPECT_EQ(sent_nonces(), (std::vector<std::string>{nonce_of(1), nonce_of(2), nonce_of(3)})) << c.what;
    EXPECT_EQ(outbox_len(), 0u) << c.what;
  }
}

TEST_F(Drain, ARefusedEntryIsDroppedItsRowMarkedNotSentTheAcceptedOneSettledAndThePassGoesOn) {
  std::vector<std::vector<std::string>> refused;
  std::vector<std::vector<std::string>> settled;
  SendPathServices services;
  services.mark_send_refused = [&](std::string_view chat, std::string_view nonce, std::string_view reason) {
    refused.push_back({std::string(chat), std::string(nonce), std::string(reason)});
  };
  services.settle_accepted_send = [&](std::string_view chat, std::string_view sent_chat,
                                      std::string_view nonce, std::int64_t server_id, std::string_view) {
    settled.push_back(
        {std::string(chat), std::string(sent_chat), std::string(nonce), std::to_string(server_id)});
  };
  install_send_path_services(std::move(services));
  for (int n : {1, 2}) {
    queue(n, n * 100);
    add_local_row(n, fmt::format("message {}", n), true);
  }
  // The single refusal is used up by the oldest entry, so entry 2 is accepted within the same
  // pass.
  stand_in().add_fault({{"path", "/v1/messages"}, {"status", 404}, {"count", 1}});
  drain();
  EXPECT_EQ(sent_nonces(), std::vector<std::string>{nonce_of(2)});
  EXPECT_EQ(outbox_len(), 0u);
  const auto rows =
      chat_local::load_cached_chat_messages(kChannel).value_or(std::vector<wire::ChatMessage>{});
  ASSERT_EQ(rows.size(), 2u);
  // Rows keep the order they were added in, so the first is the refused message.
  EXPECT_EQ(rows[0].send_failure(), "The server refused this message (HTTP 404).");
  EXPECT_FALSE(rows[0].is_delivered());
  EXPECT_FALSE(rows[1].has_send_failure()) << "the sent one";
  // The chat's open view is told to mark its own row.
  EXPECT_EQ(refused, (std::vector<std::vector<std::string>>{
                         {kChannel, nonce_of(1), "The server refused this message (HTTP 404)."}}));
  // The accepted one takes the service's id, time and place, as a send from its chat does.
  ASSERT_EQ(accepted().size(), 1u);
  EXPECT_EQ(settled, (std::vector<std::vector<std::string>>{
                         {kChannel, kChannel, nonce_of(2),
                          std::to_string(accepted()[0].at("message_id").get<std::int64_t>())}}));
}

TEST_F(Drain, APassAskedForWhileOneRunsEndsWithItAndItsNewEntriesGoInIt) {
  // A second file picked while the first uploads: its pass starts none, the
  // running pass takes the new entry, and the second call ends only then
  // (so its caller finds the entry sent).
  for (const bool queue_more : {false, true}) {
    stand_in().reset();
    save_outbox({});
    veltra::reset_all_global_signals();
    queue(1, 100);
    // The delay keeps the first request open for half a second, so the first pass is still running
    // when the second one is asked for.
    stand_in().add_fault({{"path", "/v1/messages"}, {"action", "delay"}, {"delay_ms", 500}, {"count", 1}});
    bool first_done = false;
    bool second_done = false;
    // Declared after the flags its tasks write, so it is destroyed before them.
    veltra::TaskScope scope;
    scope.spawn([&]() -> veltra::Task<void> {
      co_await drain_outbox();
      first_done = true;
    });
    // Once the request has arrived, the running pass has already taken entry 1; an entry queued
    // from here on is new to it.
    ASSERT_TRUE(veltra::testing::run_until(
        [&] { return stand_in().requests("chat_api", "/v1/messages").size() == 1; },
        std::chrono::seconds(20)));
    if (queue_more) queue(2, 200);
    scope.spawn([&]() -> veltra::Task<void> {
      co_await drain_outbox();
      second_done = true;
      // EXPECT and not ASSERT, because a failing ASSERT uses a plain return, which a coroutine
      // does not allow.
      EXPECT_TRUE(first_done);
      EXPECT_EQ(outbox_len(), 0u);
    });
    // Gives the second call every chance to finish early; had it returned at once instead of
    // waiting for the running pass, its flag would be set by now.
    veltra::testing::run_until_idle();
    EXPECT_FALSE(second_done);
    ASSERT_TRUE(veltra::testing::run_until([&] { return second_done; }, std::chrono::seconds(20)));
    const std::vector<std::string> sent = queue_more ? std::vector<std::string>{nonce_of(1), nonce_of(2)}
                                                     : std::vector<std::string>{nonce_of(1)};
    EXPECT_EQ(sent_nonces(), sent) << "each entry sent once";
  }
}

TEST_F(Drain, APendingMediaEntryIsUploadedThenSent) {
  // The fifth field, "extra", is not carried over: the final file marker has the address, type,
  // name and size field only.
  queue_media(1, "[pending-media:p1|image/png|cat.png|4|extra]");
  session_token_ = "multipart-1";
  upload_error_ = "presign_multipart_http_503";
  drain();
  EXPECT_EQ(outbox_last_error(nonce_of(1)), "Upload failed, retrying");
  EXPECT_EQ(outbox_entry(nonce_of(1))->attach_resume_token(), "multipart-1");
  // The entry has the token when the pass ends, while the write to the staged record may still be
  // under way, so it is given time before the check.
  veltra::testing::run_until_idle();
  EXPECT_EQ(staged_.at(nonce_of(1)).multipart_session_token, "multipart-1");
  EXPECT_TRUE(accepted().empty());

  session_token_.reset();
  upload_error_.reset();
  drain();
  ASSERT_EQ(uploads_.size(), 2u);
  EXPECT_EQ(uploads_[1].resume_token, "multipart-1") << "the upload resumes";
  EXPECT_EQ(uploads_[1].media.data_url, "data:image/png;base64,AAAA");
  const std::string final_text = "[file:" + blob_url() + "|image/png|cat.png|4]";
  EXPECT_EQ(local_text(1), final_text);
  ASSERT_EQ(accepted().size(), 1u);
  EXPECT_EQ(accepted()[0].at("body"), final_text);
  EXPECT_EQ(accepted()[0].at("media_refs"), json::array()) << "a file marker's address is no reference";
  EXPECT_EQ(outbox_len(), 0u);
}

// The first pass uploads and then meets the 503. The later try must go straight to the send, so
// one upload serves both tries.
TEST_F(Drain, AnUploadedEntryWhoseSendFailedIsNotUploadedAgain) {
  queue_media(1, "[pending-media:p1|image/png|cat.png|4]");
  stand_in().add_fault({{"path", "/v1/messages"}, {"status", 503}, {"count", 1}});
  drain();
  EXPECT_EQ(outbox_last_error(nonce_of(1)), "Server error (HTTP 503)");
  drain_until_sent(1);
  EXPECT_EQ(uploads_.size(), 1u);
  EXPECT_EQ(sent_nonces(), std::vector<std::string>{nonce_of(1)});
}

TEST_F(Drain, APendingVoiceEntryBecomesAVoiceMessage) {
  // The field after the id is copied when present, so 7 ends the message in "|7]". When it is
  // empty, its separator goes too.
  queue_media(1, "[pending-voice:v1|7]");
  queue_media(2, "[pending-voice:v2|]");
  drain();
  EXPECT_EQ(local_text(1), "[voice:" + blob_url() + "|7]");
  EXPECT_EQ(local_text(2), "[voice:" + blob_url() + "]");
  ASSERT_EQ(uploads_.size(), 2u);
  EXPECT_TRUE(uploads_[0].voice);
  EXPECT_EQ(sent_nonces(), (std::vector<std::string>{nonce_of(1), nonce_of(2)}));
  // Braces around a string make a JSON array of one element, not a string. Unlike a file marker, a
  // voice message does list its hash as a reference.
  EXPECT_EQ(accepted()[0].at("media_refs"), json{kHash});
  EXPECT_EQ(outbox_len(), 0u);
}

TEST_F(Drain, APermanentUploadFailureEndsThatEntryOnly) {
  struct Case {
    const char* what;
    std::optional<std::string> error;
    std::string address;
    std::string reason;
  } cases[] = {
      {"too large", "b2_put_failed_413", "", "file too large"},
      {"refused address", std::nullopt,
       "/v1/media/blob/generations/" + std::string(64, 'd') + "/" + kGeneration, "rejected by server (502)"},
      {"address with a query", std::nullopt,
       "/v1/media/blob/generations/" + kHash + "/" + kGeneration + "?x=1", "rejected by server (502)"},
  };
  for (const Case& c : cases) {
    stand_in().reset();
    save_outbox({});
    veltra::reset_all_global_signals();
    // Each case reuses nonce 1, and local_text returns the first match, so a row left by the
    // previous case would be read instead of the new one.
    chat_local::forget_chat_local(kChannel);
    toasts_.clear();
    upload_error_ = c.error;
    // An empty address keeps whatever is set already, so the first case runs with the fixture's
    // default.
    if (!c.address.empty()) uploaded_address_ = c.address;
    queue_media(1, "[pending-media:p1|image/png|cat.png|4|5]");
    queue(2, 2);
    drain();
    EXPECT_FALSE(outbox_has(nonce_of(1))) << c.what;
    EXPECT_FALSE(staged_.contains(nonce_of(1))) << c.what;
    // The marker keeps its first four fields and the reason takes the place of the fifth, so "4|5"
    // becomes "4|file too large".
    EXPECT_EQ(local_text(1), "[failed-media:p1|image/png|cat.png|4|" + c.reason + "]") << c.what;
    EXPECT_EQ(toasts_, std::vector<std::string>{"Upload failed — attachment: " + c.reason}) << c.what;
    EXPECT_EQ(sent_nonces(), std::vector<std::string>{nonce_of(2)}) << c.what << ": later entries go on";
  }
}

TEST_F(Drain, AMissingStagedRecordDropsTheEntry) {
  queue_media(1, "[pending-media:p1|image/png|cat.png|4]");
  // Leaves the entry and its row but no bytes. A backend that answers "none" makes the pass drop
  // the entry; with no backend at all the entry waits, as the next test shows.
  staged_.clear();
  queue(2, 2);
  drain();
  EXPECT_FALSE(outbox_has(nonce_of(1)));
  EXPECT_TRUE(uploads_.empty());
  EXPECT_EQ(sent_nonces(), std::vector<std::string>{nonce_of(2)});
}

TEST_F(Drain, WithoutAnUploaderPendingMediaWaits) {
  // The bytes are still staged below, but nothing can read or upload them, so the entry stays and
  // the pass goes on to the text behind it.
  testing::reset_outbox_media_backend();
  queue_media(1, "[pending-media:p1|image/png|cat.png|4]");
  queue(2, 2);
  drain();
  EXPECT_TRUE(outbox_has(nonce_of(1)));
  EXPECT_EQ(sent_nonces(), std::vector<std::string>{nonce_of(2)});
}

TEST_F(Drain, SelfNotesGoToTheOwnNotesChat) {
  std::vector<std::pair<std::string, std::int64_t>> server_ids;
  int ticks = 0;
  SendPathServices services;
  services.set_self_note_server_id = [&](std::string_view nonce, std::int64_t id) {
    server_ids.emplace_back(nonce, id);
  };
  services.queue_refresh_tick = [&] { ++ticks; };
  install_send_path_services(std::move(services));
  queue(1, 1, "note to self", "self-notes-room");
  drain();
  ASSERT_EQ(accepted().size(), 1u);
  // The room name is replaced by a direct chat of the account with itself, hence the same account
  // id twice.
  EXPECT_EQ(accepted()[0].at("channel_id"), "app-dm:tavikaccountid7-tavikaccountid7");
  ASSERT_EQ(server_ids.size(), 1u);
  EXPECT_EQ(server_ids[0].first, nonce_of(1));
  EXPECT_EQ(server_ids[0].second, accepted()[0].at("message_id").get<std::int64_t>());
  EXPECT_EQ(ticks, 1);
  EXPECT_EQ(outbox_len(), 0u);

  // A voice note: the note's record and the notes chat's own row both become the voice message.
  std::vector<std::pair<std::string, std::string>> note_texts;
  SendPathServices voice_services;
  voice_services.self_note_text_for = [](std::string_view) -> std::optional<std::string> {
    return "[pending-voice:v3|4]";
  };
  voice_services.update_self_note_text = [&](std::string_view nonce, std::string_view text) {
    note_texts.emplace_back(nonce, text);
  };
  install_send_path_services(std::move(voice_services));
  const std::string notes = "app-dm:tavikaccountid7-tavikaccountid7";
  wire::ChatMessage row;
  row.set_id(3);
  row.set_text("[pending-voice:v3|4]");
  row.set_is_outgoing(true);
  row.set_client_nonce(nonce_of(3));
  // The row is cached under the real notes chat, while the outbox entry below names
  // "self-notes-room". The pass has to map one to the other to find this row.
  chat_local::save_chat_messages_local(notes, {row});
  queue(3, 3, "[pending-voice:v3|4]", "self-notes-room");
  staged_[nonce_of(3)] = StagedMedia{"audio/mp4", "voice.m4a", 3, "data:audio/mp4;base64,AAAA", std::nullopt};
  drain();
  const std::string voice = "[voice:" + blob_url() + "|4]";
  EXPECT_EQ(note_texts, (std::vector<std::pair<std::string, std::string>>{{nonce_of(3), voice}}));
  // Checked first because the next line dereferences the result.
  ASSERT_TRUE(chat_local::load_cached_chat_messages(notes));
  EXPECT_EQ(chat_local::load_cached_chat_messages(notes)->front().text(), voice)
      << "the notes chat's row no longer waits";

  // The notes chat's id is built from the account id, so without an account there is no chat to
  // send to and the entry keeps waiting.
  app_client_store::testing::start_fresh_account();  // signed out
  queue(2, 2, "later note", "self-notes-room");
  drain();
  EXPECT_EQ(outbox_last_error(nonce_of(2)), "Waiting for sign-in");
}

}  // namespace
}  // namespace tavik::api

namespace tavik::api {
namespace {

// Pictures use the same outbox, but their channel id holds a target instead of a chat, and a
// successful upload ends with the owner and not with a send.
class DrainPhotos : public Drain {
 protected:
  void SetUp() override {
    Drain::SetUp();
    install_photo_owner();
  }

  void install_photo_owner(bool accept = true) {
    SendPathServices services;
    // Set here as well, because the services are installed as one struct and the toast checks need
    // this callback.
    services.show_toast = [this](std::string_view text) { toasts_.emplace_back(text); };
    services.apply_photo = [this, accept](std::string target, std::string url) -> veltra::Task<bool> {
      // Recorded before the answer, so a refused picture shows up in applied_ too.
      applied_.emplace_back(std::move(target), std::move(url));
      co_return accept;
    };
    install_send_path_services(std::move(services));
  }

  // A picked picture waiting in the outbox, its bytes in the attachment store.
  void queue_photo(int n, const std::string& target) {
    store::OutboxEntry e;
    e.set_nonce(nonce_of(n));
    e.set_channel_id(target);
    // The marker's id is the entry's own nonce, and the bytes are staged under that same key.
    e.set_body("[pending-avatar:" + nonce_of(n) + "]");
    e.set_queued_at_ms(n);
    // Must reach the upload request, where the first picture test checks it.
    e.set_attach_compress(true);
    outbox_add(std::move(e));
    staged_[nonce_of(n)] =
        StagedMedia{"image/jpeg", "me.jpg", 3, "data:image/jpeg;base64,AAAA", std::nullopt};
  }

  std::vector<std::pair<std::string, std::string>> applied_;
};

TEST_F(DrainPhotos, AnUploadedPictureGoesToItsOwnerInsteadOfAChat) {
  queue_photo(1, "avatar-self");
  queue_photo(2, "group-photo:g1");
  queue(3, 3);
  drain();
  ASSERT_EQ(uploads_.size(), 2u);
  EXPECT_TRUE(uploads_[0].compress);
  EXPECT_FALSE(uploads_[0].voice);
  EXPECT_EQ(applied_, (std::vector<std::pair<std::string, std::string>>{{"avatar-self", blob_url()},
                                                                        {"group-photo:g1", blob_url()}}));
  EXPECT_FALSE(outbox_has(nonce_of(1)));
  EXPECT_FALSE(outbox_has(nonce_of(2)));
  // The bytes may be deleted after the pass has ended, so this waits instead of checking at once.
  EXPECT_TRUE(veltra::testing::run_until([this] { return staged_.empty(); })) << "the staged bytes go";
  EXPECT_TRUE(toasts_.empty());
  EXPECT_EQ(sent_nonces(), std::vector<std::string>{nonce_of(3)}) << "pictures are not sent as messages";
}

TEST_F(DrainPhotos, FailuresShowThePhotoToastOrWaitForTheNextPass) {
  struct Case {
    const char* what;
    std::optional<std::string> upload_error;
    bool owner_accepts;
    bool stays;
    std::vector<std::string> toasts;
  } cases[] = {
      {"owner refuses", std::nullopt, false, false, {"Photo upload failed — the new photo was not saved"}},
      {"too large", "b2_put_failed_413", true, false, {"Photo upload failed — file too large"}},
      {"service busy", "presign_http_503", true, true, {}},
  };
  int later = 10;
  for (const Case& c : cases) {
    save_outbox({});
    veltra::reset_all_global_signals();
    toasts_.clear();
    applied_.clear();
    install_photo_owner(c.owner_accepts);
    upload_error_ = c.upload_error;
    queue_photo(1, "avatar-self");
    queue(++later, 2);
    drain();
    EXPECT_EQ(outbox_has(nonce_of(1)), c.stays) << c.what;
    if (c.stays) EXPECT_EQ(outbox_last_error(nonce_of(1)), "Upload failed, retrying") << c.what;
    // The owner is asked only after a successful upload, so a case with an upload error leaves the
    // list empty.
    EXPECT_EQ(applied_.size(), c.upload_error ? 0u : 1u) << c.what;
    EXPECT_EQ(toasts_, c.toasts) << c.what;
    EXPECT_EQ(sent_nonces().back(), nonce_of(later)) << c.what << ": later entries go on";
  }
}

TEST_F(DrainPhotos, PicturesWithoutAKnownOwnerOrWithoutAnUploaderWait) {
  // Neither target can be resolved: the first matches no known form, and the second has the group
  // prefix with no id after it. Both stay without an upload.
  queue_photo(1, "new-group-form");
  queue_photo(2, "group-photo:");
  drain();
  EXPECT_TRUE(uploads_.empty());
  EXPECT_TRUE(outbox_has(nonce_of(1)));
  EXPECT_TRUE(outbox_has(nonce_of(2)));

  // The media backend is still installed, but no owner is left to take the picture. The missing
  // upload shows that the owner is looked for before any bytes are sent.
  testing::reset_send_path_services();
  queue_photo(3, "avatar-self");
  drain();
  EXPECT_TRUE(uploads_.empty());
  EXPECT_TRUE(outbox_has(nonce_of(3)));
}

}  // namespace
}  // namespace tavik::api
