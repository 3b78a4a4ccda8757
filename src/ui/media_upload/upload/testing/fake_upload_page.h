#pragma once
// Tests only: a page that plays the upload's page scripts with a
// FakeDocument. It keeps a slot of bytes per token as the page does; the
// transfer scripts PUT their token's bytes with an HTTP client of their own
// (no default headers: the page sends neither the bearer nor the device
// header), the discard script empties the slot of its token. Preparation
// scripts are kept for the test to answer. Main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "src/ui/chat_messages_api/http_client.h"
#include "src/ui/media_upload/upload/upload_records.h"
#include "veltra/spawn.h"
#include "veltra/testing/fake_document.h"
#include "veltra/vdom/document.h"

namespace tavik::media_upload::testing {

// 0, 1, ... 250, 0, 1, ...: the bytes of the test objects.
std::string pattern_bytes(std::size_t size);
// The SHA-256 of `bytes` in lower-case hex.
std::string sha256_hex(std::string_view bytes);
// The description the preparation would give for `bytes`.
PreparedUpload prepared_for(const std::string& bytes, std::string mime = "application/pdf",
                            std::string kind = "file");

// The page's JSON answer for `prepared`.
std::string description_of(const PreparedUpload& prepared);

class FakeUploadPage {
 public:
  // `ca_file`: the stand-in's test CA.
  explicit FakeUploadPage(std::string ca_file);
  ~FakeUploadPage();

  void park(std::string token, std::string bytes) {
    slots[std::move(token)] = std::make_shared<const std::string>(std::move(bytes));
  }
  // The parked bytes by slot token.
  std::map<std::string, std::shared_ptr<const std::string>> slots;

  // Files of the attachment staging store: id -> {bytes, type}. With
  // `play_preparations`, a staged-file preparation parks the file's bytes
  // (or answers "ERR:blob_missing") and a data-URL preparation the decoded
  // bytes, each answering the description a page would give (a typeless
  // file as "application/octet-stream").
  std::map<std::string, std::pair<std::string, std::string>> staged_files;
  bool play_preparations = false;
  // Staged ids whose preparation the page refuses, with its answer ("ERR:...").
  std::map<std::string, std::string> refusals;
  // Plays any other script (the staging store's, say); unplayed when empty.
  std::function<void(veltra::testing::FakeScript&, const std::string& function,
                     const nlohmann::json& arguments)>
      other;

  // The scripts of each kind, in order, with their call's arguments.
  struct Call {
    std::string function;      // "putSingleUpload", "putUploadParts", "discardUploadBytes", or a preparation
    nlohmann::json arguments;  // after `veltra`
    std::shared_ptr<veltra::testing::FakeScript> script;
  };
  const std::vector<Call>& calls() const { return calls_; }
  std::vector<Call> calls_of(std::string_view function) const;
  // The preparation scripts (kept unanswered).
  std::vector<Call> preparations() const { return calls_of("prepare"); }
  // Part PUTs the page made, in order: {session URL base, part number, status}.
  struct PartPut {
    std::string url;
    int status = 0;
  };
  const std::vector<PartPut>& part_puts() const { return part_puts_; }

  veltra::testing::FakeDocument& document() { return document_; }

 private:
  void play(veltra::testing::FakeScript& script);
  void prepare(std::shared_ptr<veltra::testing::FakeScript> script, const std::string& function,
               const std::string& slot_token);

  std::string ca_file_;
  std::shared_ptr<api::HttpClient> client_;
  veltra::testing::FakeDocument document_;
  veltra::DocumentInstallation installed_;
  std::vector<Call> calls_;
  std::vector<PartPut> part_puts_;
  veltra::TaskScope transfers_;
};

}  // namespace tavik::media_upload::testing
