#include "src/ui/media_upload/upload/outbox_upload.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "src/ui/chat_local/chat_cache.h"
#include "src/ui/chat_messages_api/media_blob_url.h"
#include "src/ui/chat_messages_api/outbox.h"
#include "src/ui/chat_messages_api/outbox_drain.h"
#include "src/ui/chat_messages_api/outbox_media_page.h"
#include "src/ui/chat_messages_api/testing/send_path_fixture.h"
#include "src/ui/media_upload/upload/testing/fake_upload_page.h"

namespace tavik::media_upload {
namespace {

using nlohmann::json;
using testing::pattern_bytes;

std::string nonce_of(int n) { return fmt::format("{:032x}", n); }

// The outbox drain with the page's backend and the media upload installed,
// as the wiring root does, against the stand-in.
class OutboxUpload : public api::SendPathTest {
 protected:
  void SetUp() override {
    api::SendPathTest::SetUp();
    stand_in().put_state("media/uploads", json::object());
    api::OutboxMediaBackend backend = api::page_outbox_media_backend();
    backend.upload = upload_outbox_media;
    api::install_outbox_media_backend(std::move(backend));
    page_.play_preparations = true;
    page_.other = [this](veltra::testing::FakeScript& script, const std::string&, const json&) {
      play(script);
    };
  }

  // The staging stores' scripts: the call after the prelude names the nonce.
  void play(veltra::testing::FakeScript& script) {
    const std::string& source = script.source();
    const std::string call = source.substr(source.rfind("\nreturn await ") + 14);
    const std::string nonce =
        json::parse(call.substr(call.find('(') + 1, call.find(')') - call.find('(') - 1));
    if (call.starts_with("readStagedMedia(")) {
      if (const auto file = page_.staged_files.find(nonce); file != page_.staged_files.end()) {
        script.page_return(json{{"staged_attachment", true},
                                {"mime", file->second.second},
                                {"name", "f"},
                                {"size", file->second.first.size()}}
                               .dump());
      } else if (const auto queued = data_urls_.find(nonce); queued != data_urls_.end()) {
        script.page_return(
            json{{"mime", "image/gif"}, {"name", ""}, {"size", 3}, {"data_url", queued->second}}.dump());
      } else {
        script.page_return("null");
      }
    } else if (call.starts_with("deleteAttachRaw(")) {
      page_.staged_files.erase(nonce);
      deleted_raw_.push_back(nonce);
      script.page_return("ok");
    } else if (call.starts_with("deleteOutboxMedia(")) {
      data_urls_.erase(nonce);
      deleted_queued_.push_back(nonce);
      script.page_return("ok");
    } else {
      script.page_return("ERR");
    }
  }

  // A pending entry and its placeholder row in the chat.
  void queue(int n, const std::string& placeholder) {
    store::OutboxEntry e;
    e.set_nonce(nonce_of(n));
    e.set_channel_id(kChannel);
    e.set_body(placeholder);
    e.set_queued_at_ms(n);
    api::outbox_add(std::move(e));
    wire::ChatMessage local;
    local.set_id(static_cast<std::uint32_t>(n));
    local.set_text(placeholder);
    local.set_client_nonce(nonce_of(n));
    auto messages =
        chat_local::load_cached_chat_messages(kChannel).value_or(std::vector<wire::ChatMessage>{});
    messages.push_back(local);
    chat_local::save_chat_messages_local(kChannel, std::move(messages));
  }

  static std::string local_text(int n) {
    for (const auto& m :
         chat_local::load_cached_chat_messages(kChannel).value_or(std::vector<wire::ChatMessage>{})) {
      if (m.client_nonce() == nonce_of(n)) return m.text();
    }
    return "";
  }

  void drain() { run(api::drain_outbox()); }

  std::vector<std::string> bodies() const {
    std::vector<std::string> out;
    for (const json& m : accepted()) out.push_back(m.at("body"));
    return out;
  }

  std::string blob_of(const std::string& bytes) const {
    return api::media_blob_prefix() + testing::sha256_hex(bytes) + "/";
  }

  testing::FakeUploadPage page_{stand_in().ca_file()};
  std::map<std::string, std::string> data_urls_;
  std::vector<std::string> deleted_raw_;
  std::vector<std::string> deleted_queued_;
};

TEST_F(OutboxUpload, AStagedFileAVoiceNoteAndQueuedBytesEachSendOnce) {
  const std::string pdf = pattern_bytes(900);
  const std::string voice = pattern_bytes(300);
  page_.staged_files[nonce_of(1)] = {pdf, "application/pdf"};
  page_.staged_files[nonce_of(2)] = {voice, "audio/mp4"};
  data_urls_[nonce_of(3)] = "data:image/gif;base64,R0lG";
  queue(1, "[pending-media:" + nonce_of(1) + "|application/pdf|a.pdf|900]");
  queue(2, "[pending-voice:" + nonce_of(2) + "|7]");
  queue(3, "[pending-media:" + nonce_of(3) + "|image/gif|g.gif|3]");

  drain();
  const std::vector<std::string> sent = bodies();
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_TRUE(sent[0].starts_with("[file:" + blob_of(pdf))) << sent[0];
  EXPECT_TRUE(sent[0].ends_with("|application/pdf|a.pdf|900]")) << sent[0];
  EXPECT_TRUE(sent[1].starts_with("[voice:" + blob_of(voice))) << sent[1];
  EXPECT_TRUE(sent[1].ends_with("|7]")) << sent[1];
  EXPECT_TRUE(sent[2].starts_with("[file:" + blob_of("GIF"))) << sent[2];
  EXPECT_EQ(local_text(1), sent[0]);
  // The staged store is read first; nothing crosses for a staged file.
  EXPECT_EQ(page_.preparations().size(), 3u);
  EXPECT_EQ(page_.preparations()[0].function, "prepare:prepareStagedUpload");
  EXPECT_EQ(page_.preparations()[1].function, "prepare:prepareStagedUpload");
  EXPECT_EQ(page_.preparations()[1].script->received().at(0),
            (json{{"id", nonce_of(2)}, {"compress", false}}));
  EXPECT_EQ(page_.preparations()[2].function, "prepare:prepareDataUrlUpload");
  EXPECT_EQ(deleted_raw_, (std::vector<std::string>{nonce_of(1), nonce_of(2)}));
  EXPECT_EQ(deleted_queued_, std::vector<std::string>{nonce_of(3)});
  EXPECT_EQ(api::outbox_len(), 0u);

  drain();
  EXPECT_EQ(bodies().size(), 3u) << "each sends once";
  EXPECT_EQ(page_.preparations().size(), 3u);
}

TEST_F(OutboxUpload, AFailedRegisterHealsOnTheNextPass) {
  const std::string pdf = pattern_bytes(500);
  page_.staged_files[nonce_of(1)] = {pdf, "application/pdf"};
  queue(1, "[pending-media:" + nonce_of(1) + "|application/pdf|a.pdf|500]");
  stand_in().add_fault({{"service", "media"}, {"path", "/v1/media/register"}, {"status", 500}, {"count", 1}});

  drain();
  EXPECT_TRUE(bodies().empty());
  ASSERT_TRUE(api::outbox_has(nonce_of(1)));
  EXPECT_EQ(api::outbox_last_error(nonce_of(1)), "Upload failed, retrying");
  EXPECT_TRUE(deleted_raw_.empty()) << "the staged file stays for the retry";

  drain();
  ASSERT_EQ(bodies().size(), 1u);
  EXPECT_TRUE(bodies()[0].starts_with("[file:" + blob_of(pdf)));
  EXPECT_FALSE(api::outbox_has(nonce_of(1)));
  EXPECT_EQ(deleted_raw_, std::vector<std::string>{nonce_of(1)});
}

TEST_F(OutboxUpload, AFailureThatCannotSucceedMarksTheMessageAndSaysWhy) {
  struct Case {
    std::string refusal;
    std::string reason;
  } cases[] = {
      {"ERR:unsupported_kind_text/markdown", "unsupported file type"},
      {"ERR:This upload is over 500 MB. Sent without compression -- only up to 500 MB is supported.",
       "file too large"},
      {"ERR:media_recorder_unsupported", "file too large"},
  };
  int n = 0;
  for (const Case& c : cases) {
    ++n;
    toasts_.clear();
    page_.staged_files[nonce_of(n)] = {"x", "text/markdown"};
    page_.refusals[nonce_of(n)] = c.refusal;
    queue(n, "[pending-media:" + nonce_of(n) + "|text/markdown|n.md|1]");
    drain();
    veltra::testing::run_until_idle();  // the staged bytes go in the background
    EXPECT_FALSE(api::outbox_has(nonce_of(n))) << c.reason;
    EXPECT_EQ(local_text(n), "[failed-media:" + nonce_of(n) + "|text/markdown|n.md|1|" + c.reason + "]");
    EXPECT_EQ(toasts_, std::vector<std::string>{"Upload failed — attachment: " + c.reason});
    EXPECT_TRUE(std::ranges::find(deleted_raw_, nonce_of(n)) != deleted_raw_.end()) << c.reason;
    EXPECT_TRUE(std::ranges::find(deleted_queued_, nonce_of(n)) != deleted_queued_.end()) << c.reason;
  }
  EXPECT_TRUE(bodies().empty());
}

}  // namespace
}  // namespace tavik::media_upload
