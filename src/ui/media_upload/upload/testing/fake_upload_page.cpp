#include "src/ui/media_upload/upload/testing/fake_upload_page.h"

#include <fmt/format.h>
#include <openssl/sha.h>

#include <utility>

#include "veltra/spawn.h"

namespace tavik::media_upload::testing {

using nlohmann::json;

std::string pattern_bytes(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i % 251);
  return bytes;
}

std::string sha256_hex(std::string_view bytes) {
  unsigned char digest[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), digest);
  std::string hex;
  for (unsigned char b : digest) hex += fmt::format("{:02x}", b);
  return hex;
}

PreparedUpload prepared_for(const std::string& bytes, std::string mime, std::string kind) {
  return PreparedUpload{sha256_hex(bytes), std::move(mime), bytes.size(), std::move(kind)};
}

std::string description_of(const PreparedUpload& prepared) {
  return json{{"content_hash", prepared.content_hash},
              {"mime", prepared.mime},
              {"byte_size", prepared.byte_size},
              {"kind", prepared.kind}}
      .dump();
}

FakeUploadPage::FakeUploadPage(std::string ca_file)
    : ca_file_(std::move(ca_file)),
      client_(api::HttpClient::create(api::HttpClientOptions{
          {}, std::chrono::seconds(5), std::chrono::seconds(120), std::nullopt, 64u << 20})),
      installed_(document_) {
  document_.on_evaluate([this](veltra::testing::FakeScript& script) { play(script); });
}

FakeUploadPage::~FakeUploadPage() {
  transfers_.cancel_all();
  if (client_) client_->stop();
}

std::vector<FakeUploadPage::Call> FakeUploadPage::calls_of(std::string_view function) const {
  std::vector<Call> out;
  for (const Call& call : calls_) {
    if (call.function.starts_with(function)) out.push_back(call);
  }
  return out;
}

void FakeUploadPage::play(veltra::testing::FakeScript& script) {
  const std::string& source = script.source();
  const auto at = source.rfind("\nreturn ");
  std::string call = at == std::string::npos ? "" : source.substr(at + 8);
  if (call.starts_with("await ")) call.erase(0, 6);
  const auto open = call.find('(');
  const std::string function = call.substr(0, open);
  json arguments = json::array();
  const auto first = call.find(", ", open);
  const auto close = call.rfind(");");
  if (first != std::string::npos && close != std::string::npos && close > first) {
    arguments = json::parse("[" + call.substr(first + 2, close - first - 2) + "]", nullptr, false);
  }
  std::shared_ptr<veltra::testing::FakeScript> handle;
  for (const auto& s : document_.scripts()) {
    if (s.get() == &script) handle = s;
  }
  calls_.push_back(Call{function, arguments, handle});

  auto take = [this](const json& token, bool consume) -> std::shared_ptr<const std::string> {
    if (!token.is_string()) return nullptr;
    const auto it = slots.find(token.get<std::string>());
    if (it == slots.end()) return nullptr;
    auto bytes = it->second;
    if (consume) slots.erase(it);
    return bytes;
  };

  if (function == "discardUploadBytes") {
    take(arguments.at(0), true);
    script.page_send("ok");
    return;
  }
  if (function == "putSingleUpload") {
    auto bytes = take(arguments.at(0), true);
    if (!bytes) {
      script.page_send("ERR:upload_bytes_missing");
      return;
    }
    api::HttpRequest put{api::HttpMethod::Put,
                         arguments.at(1).get<std::string>(),
                         {{"content-type", arguments.at(2).get<std::string>()},
                          {"cache-control", "public, max-age=31536000, immutable"}},
                         *bytes,
                         ca_file_};
    transfers_.spawn([this, put = std::move(put), handle]() mutable -> veltra::Task<void> {
      auto answer = co_await client_->send(std::move(put));
      if (!answer) {
        handle->page_send("ERR:" + answer.error().message);
      } else if (!answer->is_success()) {
        handle->page_send(fmt::format("ERR:b2_put_failed_{}", answer->status));
      } else {
        handle->page_send("ok");
      }
    });
    return;
  }
  if (function == "putUploadParts") {
    auto bytes = take(arguments.at(0), false);
    if (!bytes) {
      script.page_send("ERR:upload_bytes_missing");
      return;
    }
    const std::int64_t part_bytes = arguments.at(1).get<std::int64_t>();
    const std::string base = arguments.at(2).get<std::string>();
    std::vector<std::uint32_t> landed = arguments.at(3).get<std::vector<std::uint32_t>>();
    const json token = arguments.at(0);
    transfers_.spawn([this, part_bytes, base, landed, token, bytes, handle]() -> veltra::Task<void> {
      const std::size_t size = bytes->size();
      const std::size_t total = std::max<std::size_t>(1, (size + part_bytes - 1) / part_bytes);
      for (std::size_t part = 1; part <= total; ++part) {
        if (std::ranges::find(landed, part) != landed.end()) continue;
        const std::size_t start = (part - 1) * part_bytes;
        const std::size_t end = std::min(size, start + static_cast<std::size_t>(part_bytes));
        std::string error;
        bool sent = false;
        for (int attempt = 1; attempt <= 3 && !sent; ++attempt) {
          const std::string url = fmt::format("{}/{}", base, part);
          auto answer = co_await client_->send(
              api::HttpRequest{api::HttpMethod::Put, url, {}, bytes->substr(start, end - start), ca_file_});
          part_puts_.push_back(PartPut{url, answer ? answer->status : 0});
          if (answer && answer->status == 410) {
            handle->page_send("ERR:expired");
            co_return;
          }
          if (answer && answer->is_success()) {
            sent = true;
          } else {
            error = answer ? fmt::format("put_part_http_{}", answer->status) : answer.error().message;
          }
        }
        if (!sent) {
          handle->page_send("ERR:" + error);
          co_return;
        }
      }
      if (token.is_string()) slots.erase(token.get<std::string>());
      handle->page_send("ok");
    });
    return;
  }
  if (function.starts_with("prepare")) {
    calls_.back().function = "prepare:" + function;
    if (play_preparations && handle && arguments.size() == 1 && arguments[0].is_string()) {
      // The request arrives once the evaluation has returned.
      transfers_.spawn(
          [this, handle, function, slot = arguments[0].get<std::string>()]() -> veltra::Task<void> {
            prepare(handle, function, slot);
            co_return;
          });
    }
    return;
  }
  if (other) other(script, function, arguments);
}

namespace {

std::string kind_of(std::string_view mime) {
  if (mime.starts_with("image/")) return "image";
  if (mime.starts_with("video/")) return "video";
  return "file";
}

std::string base64_decoded(std::string_view text) {
  static const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  unsigned value = 0;
  int bits = -8;
  for (char c : text) {
    const auto at = alphabet.find(c);
    if (at == std::string::npos) break;
    value = (value << 6) + static_cast<unsigned>(at);
    bits += 6;
    if (bits >= 0) {
      out.push_back(static_cast<char>((value >> bits) & 0xFF));
      bits -= 8;
    }
  }
  return out;
}

}  // namespace

void FakeUploadPage::prepare(std::shared_ptr<veltra::testing::FakeScript> script, const std::string& function,
                             const std::string& slot_token) {
  if (script->received().empty()) return;
  const json& request = script->received().front();
  std::string bytes;
  std::string mime;
  if (function == "prepareStagedUpload") {
    if (const auto refused = refusals.find(request.value("id", "")); refused != refusals.end()) {
      script->page_send(refused->second);
      return;
    }
    const auto file = staged_files.find(request.value("id", ""));
    if (file == staged_files.end()) {
      script->page_send("ERR:blob_missing");
      return;
    }
    bytes = file->second.first;
    mime = file->second.second.empty() ? "application/octet-stream" : file->second.second;
  } else {
    const std::string url = request.get<std::string>();
    if (url.empty()) {
      script->page_send("");
      return;
    }
    const auto comma = url.find(',');
    mime = url.substr(5, url.find(';') - 5);
    bytes = base64_decoded(url.substr(comma + 1));
  }
  const PreparedUpload prepared = prepared_for(bytes, mime, kind_of(mime));
  park(slot_token, std::move(bytes));
  script->page_send(json{
      {"content_hash", prepared.content_hash},
      {"mime", prepared.mime},
      {"byte_size", prepared.byte_size},
      {"kind",
       prepared.kind}}.dump());
}

}  // namespace tavik::media_upload::testing
