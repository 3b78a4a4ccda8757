#include "src/ui/media_upload/upload/upload_media_bytes.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "src/ui/chat_messages_api/media_blob_url.h"
#include "src/ui/chat_messages_api/service_urls.h"
#include "src/ui/chat_messages_api/testing/stand_in_fixture.h"
#include "src/ui/media_upload/upload/testing/fake_upload_page.h"
#include "src/ui/state/ui_flags/ui_flags.h"

namespace tavik::media_upload {
namespace {

using nlohmann::json;
using testing::pattern_bytes;
using testing::prepared_for;

constexpr std::uint64_t kMiB = 1024 * 1024;
// One slot can serve all uploads of a test because each upload leaves it empty, which also lets a
// test check page_.slots as a whole.
const std::string kSlot = "slot-1";

// The upload against the stand-in's media service, with a page that PUTs.
class Upload : public api::StandInTest {
 protected:
  void SetUp() override {
    api::StandInTest::SetUp();
    stand_in().put_state("media/uploads", json::object());
  }

  // Parks the bytes anew on each call, since the upload before it emptied the slot. `prepared`
  // comes separately so that a test can use one preparation both for the service's state and for
  // the upload.
  UploadResult upload(const std::string& bytes, const PreparedUpload& prepared,
                      std::optional<std::string> resume = std::nullopt) {
    page_.park(kSlot, bytes);
    return run(upload_media_bytes(prepared, std::move(resume), kSlot));
  }
  UploadResult upload(const std::string& bytes, std::optional<std::string> resume = std::nullopt) {
    return upload(bytes, prepared_for(bytes), std::move(resume));
  }

  json uploads() const { return stand_in().get_state("media/uploads"); }
  std::size_t media_requests(std::string_view path) const {
    return stand_in().requests("media", path).size();
  }
  // A discard marks an upload that ended while the slot still held the bytes, so this count tells
  // early exits from those after a completed transfer.
  std::size_t discards() const { return page_.calls_of("discardUploadBytes").size(); }

  // The last session the service opened.
  std::string last_session() const {
    std::string last;
    for (const json& session : uploads()["sessions"]) last = session["token"];
    return last;
  }

  // This initialiser runs while the fixture is constructed, before SetUp, so stand_in() has to be
  // usable by then.
  testing::FakeUploadPage page_{stand_in().ca_file()};
};

// Pins both sides of the inclusive limit: 26,214,400 bytes go through presign, PUT and register,
// and 26,214,401 bytes open a multipart session.
TEST_F(Upload, AnObjectOfTheSinglePartLimitGoesInOnePutAndOneByteMoreInParts) {
  const std::string limit = pattern_bytes(kSinglePartLimit);
  auto single = upload(limit);
  ASSERT_TRUE(single) << single.error().message;
  EXPECT_TRUE(single->url.starts_with(api::media_blob_prefix() + single->content_hash + "/")) << single->url;
  EXPECT_EQ(single->content_hash, testing::sha256_hex(limit));
  EXPECT_EQ(page_.calls_of("putSingleUpload").size(), 1u);
  EXPECT_EQ(media_requests("/v1/media/register"), 1u);
  EXPECT_EQ(media_requests("/v1/media/presign-multipart"), 0u);
  EXPECT_TRUE(page_.slots.empty()) << "the PUT took the bytes";
  for (const char* path : {"/v1/media/presign", "/v1/media/register"}) {
    // at(0) throws when the service logged no such request, so a skipped call fails the test here
    // and not in the header checks.
    const json call = stand_in().requests("media", path).at(0);
    EXPECT_EQ(tavik::testing::StandIn::header(call, "authorization"), std::string("Bearer ") + kToken)
        << path;
    EXPECT_EQ(tavik::testing::StandIn::header(call, "x-app-device"), std::string(32, '0')) << path;
  }

  const std::string over = pattern_bytes(kSinglePartLimit + 1);
  auto parts = upload(over);
  ASSERT_TRUE(parts) << parts.error().message;
  EXPECT_EQ(parts->content_hash, testing::sha256_hex(over));
  // Still 1, left over from the first upload: the count adds up over the test, so the larger
  // object caused no single PUT.
  EXPECT_EQ(page_.calls_of("putSingleUpload").size(), 1u);
  ASSERT_EQ(page_.calls_of("putUploadParts").size(), 1u);
  // The indexes follow the parameters of parts_script: 0 is the slot token, 1 the part size, 2 the
  // URL base and 3 the landed parts.
  EXPECT_EQ(page_.calls_of("putUploadParts")[0].arguments.at(1), 8 * kMiB) << "the service's part size";
  // Three parts of 8 MiB cover 24 MiB, and the fourth carries the remaining 1 MiB and 1 byte.
  EXPECT_EQ(page_.part_puts().size(), 4u) << "25 MiB + 1 in 8 MiB parts";
  EXPECT_EQ(media_requests("/v1/media/finish-multipart"), 1u);
  // Zero for both uploads, because in each a transfer script took the bytes and left nothing to
  // discard.
  EXPECT_EQ(discards(), 0u);
  const json stored = uploads()["stored"];
  // The service keeps both objects in the order they were sent, so index 1 below is the multipart
  // one.
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[1]["size"], over.size());
  EXPECT_EQ(stored[1]["content_hash"], parts->content_hash) << "the service checked the joined parts";
}

// The second upload of the same bytes ends at presign, whose deduplicated answer already carries
// the URL. The PUT and register counts therefore stay at 1 from the first upload, and the bytes,
// which no script took, need the one discard.
TEST_F(Upload, AnObjectTheServiceHoldsIsNotSentAgain) {
  const std::string bytes = pattern_bytes(5000);
  auto first = upload(bytes);
  ASSERT_TRUE(first) << first.error().message;
  auto again = upload(bytes);
  ASSERT_TRUE(again) << again.error().message;
  EXPECT_EQ(again->url, first->url);
  EXPECT_EQ(uploads()["relay_puts"], 1);
  EXPECT_EQ(media_requests("/v1/media/register"), 1u) << "nothing is registered for a deduplicated object";
  EXPECT_EQ(discards(), 1u);
  EXPECT_TRUE(page_.slots.empty());
}

TEST_F(Upload, ASmallObjectWithAnUnknownResumeTokenStartsASessionSilently) {
  const std::string bytes = pattern_bytes(3000);
  // 64 digits give the token the length a session token must have, so it is well formed but names
  // no session the service knows.
  const std::string stale(64, 'f');
  auto uploaded = upload(bytes, stale);
  ASSERT_TRUE(uploaded) << uploaded.error().message;
  const json status = stand_in().requests("media", "/v1/media/multipart-status");
  ASSERT_EQ(status.size(), 1u);
  EXPECT_EQ(status[0]["query"], "session_token=" + stale);
  EXPECT_EQ(media_requests("/v1/media/presign"), 0u) << "a resume token always goes multipart";
  EXPECT_EQ(media_requests("/v1/media/presign-multipart"), 1u);
  // 3000 bytes fit in one part; the object is far below the single-part limit, so only the token
  // sends it this way.
  EXPECT_EQ(page_.part_puts().size(), 1u);
}

// Covers both ends of the restart rule: one expiry is recovered from without the caller noticing,
// and a service whose sessions keep expiring ends the upload with "expired".
TEST_F(Upload, AnExpiredSessionStartsAfreshAtMostTwice) {
  const std::string bytes = pattern_bytes(kSinglePartLimit + 10);
  // With a count of 1 the fault hits only the first part PUT, so the second session can finish.
  stand_in().add_fault({{"service", "media"},
                        {"path", "/v1/media/proxy-put-part/*"},
                        {"method", "PUT"},
                        {"status", 410},
                        {"count", 1}});
  auto restarted = upload(bytes);
  ASSERT_TRUE(restarted) << restarted.error().message;
  EXPECT_EQ(media_requests("/v1/media/presign-multipart"), 2u);
  EXPECT_EQ(page_.part_puts().front().status, 410);
  // One refused PUT and four parts of the new session make 5, which also shows that the page sent
  // no further part to the expired session.
  EXPECT_EQ(page_.part_puts().size(), 5u) << "the 410, then every part of the new session";

  stand_in().reset();
  // Sessions now expire before a single part lands, so each fresh start fails in the same way.
  stand_in().put_state("media/uploads", {{"expire_after_parts", 0}});
  const std::string other = pattern_bytes(kSinglePartLimit + 20);
  auto expired = upload(other);
  ASSERT_FALSE(expired);
  EXPECT_EQ(expired.error().message, "expired");
  // The first session and kMaxFreshStarts (2) more make 3. The reset above dropped the 2 presigns
  // of the first upload from the log.
  EXPECT_EQ(media_requests("/v1/media/presign-multipart"), 3u);
  // The failure has to carry the token of the third session, not that of an earlier one that was
  // already given up.
  EXPECT_EQ(expired.error().multipart_session_token, last_session());
  // One discard for the whole test: restarts keep the bytes in the slot because the next session
  // needs them, and the upload that succeeded took them itself.
  EXPECT_EQ(discards(), 1u) << "the bytes go once the upload gives up";
  EXPECT_TRUE(page_.slots.empty());
}

TEST_F(Upload, AResumedSessionSendsOnlyThePartsThatHaveNotLanded) {
  // In parts of 100 MiB this makes four, the last of a single byte, so the test meets both full
  // parts and a short one.
  const std::uint64_t size = 3 * kResumedPartBytes + 1;
  const std::string bytes = pattern_bytes(size);
  // Prepared once and used twice: the session must hold the same content hash that the upload
  // announces.
  const PreparedUpload prepared = prepared_for(bytes);
  const std::string token(64, 'a');
  // The part size must equal kResumedPartBytes, as parts 1 and 2 only pass landed_parts_fit when
  // each is exactly 100 MiB.
  stand_in().put_state("media/sessions/" + token, {{"size", size},
                                                   {"part_bytes", kResumedPartBytes},
                                                   {"landed", {1, 2}},
                                                   {"content_hash", prepared.content_hash}});
  auto uploaded = upload(bytes, prepared, token);
  ASSERT_TRUE(uploaded) << uploaded.error().message;
  ASSERT_EQ(page_.calls_of("putUploadParts").size(), 1u);
  // The landed numbers are handed to the page, which does the skipping; the two PUTs checked next
  // are what remains of four parts.
  EXPECT_EQ(page_.calls_of("putUploadParts")[0].arguments.at(3), json({1, 2}));
  ASSERT_EQ(page_.part_puts().size(), 2u);
  EXPECT_TRUE(page_.part_puts()[0].url.ends_with(token + "/3"));
  EXPECT_TRUE(page_.part_puts()[1].url.ends_with(token + "/4"));
  EXPECT_EQ(media_requests("/v1/media/presign-multipart"), 0u);
  EXPECT_EQ(uploaded->content_hash, prepared.content_hash);
}

TEST_F(Upload, LandedPartsOfAnotherSizeStartAFreshSession) {
  // The session was cut in 8 MiB parts; resuming it in 100 MiB parts would
  // send parts that overlap the landed ones.
  const std::uint64_t size = 20 * kMiB;
  // In 100 MiB parts this object would be a single part of 20 MiB, but the landed part 1 has 8
  // MiB, so landed_parts_fit refuses the session.
  const std::string bytes = pattern_bytes(size);
  const std::string token(64, 'b');
  stand_in().put_state("media/sessions/" + token, {{"size", size},
                                                   {"part_bytes", 8 * kMiB},
                                                   {"landed", {1}},
                                                   {"content_hash", prepared_for(bytes).content_hash}});
  auto uploaded = upload(bytes, token);
  ASSERT_TRUE(uploaded) << uploaded.error().message;
  EXPECT_EQ(media_requests("/v1/media/presign-multipart"), 1u);
  // The fresh session starts with no landed parts; carrying over the old list would leave a hole
  // in the new object.
  EXPECT_EQ(page_.calls_of("putUploadParts")[0].arguments.at(3), json::array());
  // 20 MiB in the service's 8 MiB parts: 8, 8 and 4.
  EXPECT_EQ(page_.part_puts().size(), 3u);
}

// Each case fails before a transfer script runs, so all of them expect one discard, an empty slot
// and no session token to resume with.
TEST_F(Upload, RefusedCallsFailWithTheirTextAndDiscardTheBytes) {
  struct Case {
    const char* what;
    std::uint64_t size;
    json fault;  // null: sign out
    // A refusal's text joins the call, the status and the body: 500 with "boom" gives
    // "presign_http_500_boom", while 429 with an empty body ends at the number. The upload limit
    // is the exception and gives its bare error name.
    std::string text;
  } cases[] = {
      {"the upload limit",
       100,
       {{"path", "/v1/media/presign"}, {"status", 403}, {"body", R"({"error":"upload_limit_reached"})"}},
       "upload_limit_reached"},
      {"another refusal",
       100,
       {{"path", "/v1/media/presign"}, {"status", 500}, {"body", "boom"}},
       "presign_http_500_boom"},
      {"a multipart refusal",
       kSinglePartLimit + 1,
       {{"path", "/v1/media/presign-multipart"}, {"status", 429}, {"body", ""}},
       "presign_multipart_http_429"},
      {"an answer that does not decode",
       100,
       {{"path", "/v1/media/presign"}, {"status", 200}, {"body_base64", "/////w=="}},
       "presign response parse failed: failed to decode tavik.media_client.PresignResponse (4 bytes)"},
      {"signed out", 100, nullptr, "not_logged_in"},
  };
  for (const Case& c : cases) {
    stand_in().reset();
    // Cleared for each case, since the first one raises it and the later ones must show that they
    // leave it alone.
    ui_flags::UPLOAD_LIMIT_NOTICE_OPEN.set(false);
    if (c.fault.is_null()) {
      app_client_store::testing::start_fresh_account();
    } else {
      json fault = c.fault;
      // The service and the count are the same for all cases, so they are added here to a copy;
      // the table holds only what differs.
      fault["service"] = "media";
      fault["count"] = 1;
      stand_in().add_fault(fault);
    }
    const std::size_t discarded = discards();
    auto failed = upload(pattern_bytes(c.size));
    ASSERT_FALSE(failed) << c.what;
    EXPECT_EQ(failed.error().message, c.text) << c.what;
    EXPECT_FALSE(failed.error().multipart_session_token) << c.what;
    EXPECT_EQ(discards(), discarded + 1) << c.what;
    EXPECT_TRUE(page_.slots.empty()) << c.what;
    // Only the limit refusal may open the notice; the check runs in both directions, so a notice
    // for another failure is caught too.
    EXPECT_EQ(ui_flags::UPLOAD_LIMIT_NOTICE_OPEN.peek(), c.text == "upload_limit_reached") << c.what;
    if (c.fault.is_null())
      EXPECT_TRUE(stand_in().requests("media").empty()) << "nothing is sent without a token";
    // Restores the token that the signed-out case dropped, so a case added after it starts signed
    // in.
    sign_in(kToken);
  }
}

// Takes valid answers and breaks one rule at a time, to pin which text each breach gives. The
// table runs through presign, register, presign-multipart and finish, on a small object or on one
// a byte above the single-part limit.
TEST_F(Upload, AnswersThatBreakTheProtocolFailWithTheirFixedTexts) {
  const std::string bytes = pattern_bytes(2000);
  const std::string hash = prepared_for(bytes).content_hash;
  // A well-formed URL for exactly these bytes, so that cases using it fail for their own reason
  // and not because of the hash or the prefix.
  const std::string blob = api::media_blob_prefix() + hash + "/123e4567-e89b-42d3-a456-426614174000";
  // The prefix of a valid relay URL; 64 lower-case hexadecimal digits must follow, which is why
  // the cases try 63, 65 and upper-case ones.
  const std::string relay = api::media_base_url() + "/v1/media/proxy-put/";
  const std::string large = pattern_bytes(kSinglePartLimit + 1);
  struct Case {
    const char* what;
    bool multipart;
    // The fields to override, by the call that answers them. A case names only the fields it
    // breaks, and the rest must stay valid for its text to be the one reported.
    json answers;
    std::string text;
    // Register and finish answer after the PUTs, so their cases expect no discard; the other cases
    // stop at a presign answer with the bytes still parked.
    bool transferred;  // the text comes after the page took the bytes
  } cases[] = {
      {"dedup with an attempt id",
       false,
       {{"presign",
         {{"deduplicated", true},
          {"url", blob},
          {"attempt_id", "x"},
          {"put_url", nullptr},
          {"content_type", nullptr}}}},
       "invalid presign deduplicated response",
       false},
      {"dedup with an empty put_url",
       false,
       {{"presign",
         {{"deduplicated", true},
          {"url", blob},
          {"attempt_id", ""},
          {"put_url", ""},
          {"content_type", nullptr}}}},
       "invalid presign deduplicated response",
       false},
      {"dedup of another object",
       false,
       {{"presign",
         {{"deduplicated", true},
          {"url", api::media_blob_prefix() + std::string(64, '0') + "/123e4567-e89b-42d3-a456-426614174000"},
          {"attempt_id", ""},
          {"put_url", nullptr},
          {"content_type", nullptr}}}},
       "invalid presign deduplicated response",
       false},
      {"a published URL",
       false,
       {{"presign", {{"url", blob}}}},
       "presign exposed an unpublished media URL",
       false},
      {"an upper-case attempt id",
       false,
       {{"presign", {{"attempt_id", "123E4567-E89B-42D3-A456-426614174000"}}}},
       "presign response missing canonical attempt id",
       false},
      {"an attempt id without hyphens",
       false,
       {{"presign", {{"attempt_id", "123e4567e89b42d3a456426614174000"}}}},
       "presign response missing canonical attempt id",
       false},
      {"a relay on another host",
       false,
       {{"presign", {{"put_url", "https://elsewhere.test/v1/media/proxy-put/" + std::string(64, 'a')}}}},
       "presign response missing canonical relay URL",
       false},
      {"a relay of 63 digits",
       false,
       {{"presign", {{"put_url", relay + std::string(63, 'a')}}}},
       "presign response missing canonical relay URL",
       false},
      {"a relay of 65 digits",
       false,
       {{"presign", {{"put_url", relay + std::string(65, 'a')}}}},
       "presign response missing canonical relay URL",
       false},
      {"an upper-case relay",
       false,
       {{"presign", {{"put_url", relay + std::string(64, 'A')}}}},
       "presign response missing canonical relay URL",
       false},
      {"no relay",
       false,
       {{"presign", {{"put_url", nullptr}}}},
       "presign response missing canonical relay URL",
       false},
      {"register without a URL",
       false,
       {{"register", {{"url", ""}}}},
       "register response missing immutable media URL",
       true},
      {"register of another hash",
       false,
       {{"register", {{"content_hash", std::string(64, '0')}}}},
       "register response content hash mismatch",
       true},
      {"register with a query",
       false,
       {{"register", {{"url", blob + "?x=1"}}}},
       "register response contained an invalid immutable media URL",
       true},
      {"a part base without its slash",
       true,
       {{"presign_multipart", {{"part_url_base", api::media_base_url() + "/v1/media/proxy-put-part/x"}}}},
       "invalid presign_multipart session response",
       false},
      {"a part size of 0",
       true,
       {{"presign_multipart", {{"recommended_part_bytes", 0}}}},
       "invalid presign_multipart session response",
       false},
      {"a negative part size",
       true,
       {{"presign_multipart", {{"recommended_part_bytes", -5}}}},
       "invalid presign_multipart session response",
       false},
      {"a session token of 63 digits",
       true,
       {{"presign_multipart", {{"session_token", std::string(63, 'a')}}}},
       "invalid presign_multipart session response",
       false},
      {"multipart dedup with a token",
       true,
       {{"presign_multipart", {{"deduplicated", true}, {"url", blob}}}},
       "invalid presign_multipart deduplicated response",
       false},
      {"finish without a URL",
       true,
       {{"finish", {{"url", ""}}}},
       "finish_multipart response missing immutable media URL",
       true},
      {"finish of another hash",
       true,
       {{"finish", {{"content_hash", std::string(64, '0')}}}},
       "finish_multipart response content hash mismatch",
       true},
  };
  for (const Case& c : cases) {
    stand_in().reset();
    stand_in().put_state("media/uploads", json::object());
    stand_in().put_state("media/uploads", {{"answers", c.answers}});
    const std::size_t discarded = discards();
    auto failed = c.multipart ? upload(large) : upload(bytes);
    ASSERT_FALSE(failed) << c.what;
    EXPECT_EQ(failed.error().message, c.text) << c.what;
    EXPECT_EQ(discards(), discarded + (c.transferred ? 0 : 1)) << c.what;
    EXPECT_TRUE(page_.slots.empty()) << c.what;
    // A token is worth returning only once a session was accepted and its parts were sent. The
    // finish cases carry one; a malformed presign-multipart answer gives none, and neither does
    // any single-part failure.
    EXPECT_EQ(failed.error().multipart_session_token.has_value(), c.multipart && c.transferred) << c.what;
  }

  stand_in().put_state("media/uploads", json::object());
  stand_in().put_state("media/uploads", {{"register_path_only", true}});
  // Here register answers with only the path of the URL, and the result must still begin with the
  // full blob prefix so that callers see one form.
  auto path_only = upload(bytes);
  ASSERT_TRUE(path_only) << path_only.error().message;
  EXPECT_TRUE(path_only->url.starts_with(api::media_blob_prefix())) << "the whole form: " << path_only->url;
}

}  // namespace
}  // namespace tavik::media_upload
