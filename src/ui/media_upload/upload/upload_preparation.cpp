/*
 * Turns a staged file or a data URL into an upload: it builds a page script, sends it one request
 * message, waits for its answer text and passes that on to upload_media_bytes. The slot token
 * written into the script must also reach the upload, since the prepared bytes are parked under
 * it. Staged files share running preparations through PREPARATIONS, so a call made after a timeout
 * joins the script still at work, and only one caller gets its answer. Data URLs are not shared
 * and wait without a limit.
 */
#include "src/ui/media_upload/upload/upload_preparation.h"

#include <fmt/format.h>

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

#include "src/models/client_nonce.h"
#include "src/models/script_literal.h"
#include "src/ui/chat_messages_api/auth_token.h"
#include "src/ui/chat_messages_api/media_client/media_client.h"
#include "src/ui/chat_messages_api/request_pipeline.h"
#include "src/ui/media_upload/staging_db.h"
#include "src/ui/media_upload/upload/upload_media_bytes.h"
#include "veltra/notify.h"
#include "veltra/spawn.h"
#include "veltra/vdom/global_state.h"

namespace tavik::media_upload {

// Declared outside the unnamed namespace below, where the name would get internal linkage and
// could not refer to a definition in another source file.
extern const std::string_view kUploadPrepareJs;

namespace {

using nlohmann::json;
using PageAnswer = veltra::EvalResult<json>;

// One preparation script running in the page, with what it answered. Its
// pump reads the channel: progress wakes the waiters, the first other
// message (or the channel's end) is the answer.
struct Preparation {
  std::shared_ptr<veltra::ScriptEvaluator> script;
  std::string slot_token;
  // Stays set after it was taken, so a late waiter finds it at once and does not wait on a script
  // that has ended.
  std::optional<PageAnswer> answer;
  bool answer_taken = false;
  // A counter and not a flag: each waiter compares it with its own earlier reading, so one step of
  // progress is seen by all of them.
  std::uint64_t progress = 0;
  // Points into the frames of waiting take_answer calls, each of which removes its own entry
  // before its Notify goes.
  std::vector<veltra::Notify*> waiters;
  veltra::TaskScope pump;  // last: its task goes before the fields it reads

  void wake() {
    for (veltra::Notify* waiter : waiters) waiter->notify();
  }
};

// Running preparations of staged files, by "raw:" + the staged id.
veltra::GlobalState<std::map<std::string, std::shared_ptr<Preparation>>> PREPARATIONS;

// Matches by prefix, so a final answer must never begin with "progress" or the pump would keep
// waiting for another message.
bool is_progress(const json& value) {
  return value.is_string() && value.get_ref<const std::string&>().starts_with("progress");
}

std::shared_ptr<Preparation> start_preparation(std::string script_text, std::string slot_token,
                                               const json& request) {
  auto preparation = std::make_shared<Preparation>();
  preparation->slot_token = std::move(slot_token);
  preparation->script = veltra::evaluate(script_text);
  if (auto sent = preparation->script->send(request); !sent) {
    // A failed send becomes the answer and no pump starts; take_answer then returns without
    // waiting, and the caller gets an "eval_channel_closed: " failure.
    preparation->answer = std::unexpected(sent.error());
    return preparation;
  }
  // A plain pointer, because the preparation owns the pump; a shared pointer held by the pump
  // would keep both alive in a cycle.
  Preparation* self = preparation.get();
  preparation->pump.spawn([self]() -> veltra::Task<void> {
    for (;;) {
      PageAnswer next = co_await self->script->recv();
      if (next && is_progress(*next)) {
        ++self->progress;
        self->wake();
        continue;
      }
      self->answer = std::move(next);
      self->wake();
      co_return;
    }
  });
  return preparation;
}

// Waits for the preparation's answer; none when `wait` passed without an
// answer or progress. The answer goes to one caller only.
veltra::Task<std::optional<PageAnswer>> take_answer(std::shared_ptr<Preparation> preparation,
                                                    std::optional<std::chrono::milliseconds> wait) {
  veltra::Notify wake;
  preparation->waiters.push_back(&wake);
  // Leaves through a destructor so that the entry also goes when the waiting coroutine is
  // destroyed halfway; otherwise wake() would call a dead Notify.
  struct Leave {
    Preparation& from;
    veltra::Notify* waiter;
    ~Leave() { std::erase(from.waiters, waiter); }
  } leave{*preparation, &wake};

  for (;;) {
    if (preparation->answer) {
      // The empty text reaches upload_prepared_media, which reports it as "cancelled", so the same
      // bytes are not uploaded twice.
      if (preparation->answer_taken) co_return PageAnswer(json(""));  // another caller uploads it
      preparation->answer_taken = true;
      co_return *preparation->answer;
    }
    // Read before the wait and compared after it. The limit thus covers silence, not the total
    // time: progress shortly before it runs out starts a full new wait.
    const std::uint64_t progress = preparation->progress;
    if (wait) {
      co_await wake.wait_or_timeout(*wait);
    } else {
      co_await wake.wait();
    }
    if (!preparation->answer && preparation->progress == progress) co_return std::nullopt;
  }
}

// The answer text of a preparation, or the failure of the wait.
std::expected<std::string, UploadFailure> answer_text(const std::optional<PageAnswer>& answer) {
  if (!answer) return std::unexpected(UploadFailure{"upload_eval_timeout", std::nullopt});
  if (!*answer)
    return std::unexpected(UploadFailure{"eval_channel_closed: " + answer->error().message, std::nullopt});
  // Uses the page's own error form, so that upload_prepared_media strips the "ERR:" and fails with
  // "unexpected preparation answer".
  if (!(*answer)->is_string()) return std::string("ERR:unexpected preparation answer");
  return (*answer)->get<std::string>();
}

std::string literal(std::string_view text) { return models::script_literal(text).value_or("\"\""); }

}  // namespace

// The two constants come before the pipeline text, so they are initialised before any of its
// statements run. When signed out the token is an empty literal.
std::string shared_pipeline_js() {
  return fmt::format("const __appMediaToken = {};\nconst __appMediaApiBase = {};\n{}",
                     literal(api::auth_token().value_or("")), literal(media_client::media_api_url("")),
                     kUploadPrepareJs);
}

std::string staged_file_preparation_script(std::string_view slot_token) {
  return fmt::format(
      "{}\nconst __req = await veltra.recv();\n{}\nreturn await prepareStagedUpload(__req, {});",
      staging_db_script(), shared_pipeline_js(), literal(slot_token));
}

std::string data_url_preparation_script(std::string_view slot_token) {
  return fmt::format(
      "const dataUrl = await veltra.recv();\n{}\nreturn await prepareDataUrlUpload(dataUrl, {});",
      shared_pipeline_js(), literal(slot_token));
}

veltra::Task<UploadResult> upload_prepared_media(std::string answer, std::optional<std::string> resume_token,
                                                 std::string slot_token) {
  // The order matters: an empty answer and an "ERR:" text are not prepared uploads and must be
  // sorted out before the parser would report them as response_parse_failed.
  if (answer.empty()) co_return std::unexpected(UploadFailure{"cancelled", std::nullopt});
  if (answer.starts_with("ERR:")) co_return std::unexpected(UploadFailure{answer.substr(4), std::nullopt});
  auto prepared = read_prepared_upload(answer);
  if (!prepared) {
    co_return std::unexpected(UploadFailure{"response_parse_failed: " + prepared.error(), std::nullopt});
  }
  co_return co_await upload_media_bytes(std::move(*prepared), std::move(resume_token), std::move(slot_token));
}

veltra::Task<UploadResult> prepare_upload_bytes(std::string id, bool compress,
                                                std::optional<std::string> resume_token) {
  // The page would send the photo to the media service's normalisation
  // itself, past the pipeline: an inspection keeps the file staged instead.
  if (api::refuse_while_inspecting(api::HttpMethod::Post,
                                   media_client::media_api_url("/v1/media/normalize-photo")))
    co_return std::unexpected(UploadFailure{std::string(kRefusedWhileInspecting), std::nullopt});
  const std::string key = "raw:" + id;
  std::shared_ptr<Preparation> preparation;
  // Joins a script already running for this file, which keeps a repeated request from preparing it
  // a second time.
  if (auto running = PREPARATIONS->find(key); running != PREPARATIONS->end()) {
    preparation = running->second;
  } else {
    std::string slot = models::new_client_nonce();
    preparation = start_preparation(staged_file_preparation_script(slot), slot,
                                    json{{"id", id}, {"compress", compress}});
    PREPARATIONS->emplace(key, preparation);
  }
  // After a timeout the entry stays in the map, so the next call for this file picks up the
  // running script and its slot.
  auto answer = co_await take_answer(preparation, kPreparationWait);
  if (answer) {
    // Answered: the next request for this file prepares it afresh.
    if (auto it = PREPARATIONS->find(key); it != PREPARATIONS->end() && it->second == preparation)
      PREPARATIONS->erase(it);
  }
  auto text = answer_text(answer);
  if (!text) co_return std::unexpected(std::move(text.error()));
  // Takes the token from the preparation, since a caller that joined a running one never made a
  // slot of its own.
  auto uploaded =
      co_await upload_prepared_media(std::move(*text), std::move(resume_token), preparation->slot_token);
  // The staged file goes only after a successful upload; after a failure it is still there to be
  // prepared again.
  if (uploaded) co_await delete_attach_raw(id);
  co_return uploaded;
}

veltra::Task<UploadResult> prepare_data_url_upload(std::string data_url,
                                                   std::optional<std::string> resume_token) {
  std::string slot = models::new_client_nonce();
  // `slot` is copied here because the upload below needs the same token again.
  auto preparation = start_preparation(data_url_preparation_script(slot), slot, json(std::move(data_url)));
  auto text = answer_text(co_await take_answer(preparation, std::nullopt));
  if (!text) co_return std::unexpected(std::move(text.error()));
  co_return co_await upload_prepared_media(std::move(*text), std::move(resume_token), std::move(slot));
}

}  // namespace tavik::media_upload
