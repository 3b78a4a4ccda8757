#include "src/ui/archives_api/archive_requests.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <tuple>
#include <vector>

#include "client_store/testing/reset_store.h"
#include "src/ui/chat_messages_api/testing/stand_in_fixture.h"
#include "src/ui/state/ui_flags/ui_flags.h"

namespace tavik::archives_api {
namespace {

using nlohmann::json;
using Kind = ArchiveApiError::Kind;

constexpr const char* kUpload = "/v1/archives/upload";

// Fixture whose uploads differ only in the id inside their archive JSON, so tests can store
// separate archives or repeat the same one.
class ArchiveRequests : public api::StandInTest {
 protected:
  // The archive's own id: the service keeps one copy per id and account.
  static ArchiveUpload upload(const std::string& id = "family-1") {
    return ArchiveUpload{.source = "whatsapp",
                         .display_name = "Family",
                         .participant_count = 3,
                         .message_count = 4,
                         .archive_json = R"({"id":")" + id + R"("})"};
  }
  static void fault(const std::string& path, json fields) {
    fields["service"] = "chat_api";
    fields["path"] = path;
    // The fault serves one request; the next one to the same path gets the service's usual answer.
    fields["count"] = 1;
    stand_in().add_fault(fields);
  }
};

TEST_F(ArchiveRequests, AnUploadSendsItsKeysInOrderAndReadsTheDescriptor) {
  auto meta = run(upload_cloud_archive(upload()));
  ASSERT_TRUE(meta) << meta.error().message();
  EXPECT_EQ(meta->source, "whatsapp");
  EXPECT_EQ(meta->display_name, "Family");
  EXPECT_EQ(meta->participant_count, 3u);
  EXPECT_EQ(meta->message_count, 4u);
  // The size is that of the archive's own text, {"id":"family-1"}, which is 17 bytes, not of its
  // escaped form in the body, where four backslashes make it 21.
  EXPECT_EQ(meta->byte_size, 17);
  EXPECT_EQ(meta->last_opened_at_ms, 0);

  auto sent = stand_in().requests("chat_api", kUpload);
  ASSERT_EQ(sent.size(), 1u);
  // The raw text is compared, since parsing it first would hide the order of the keys.
  EXPECT_EQ(sent[0].at("body_text").get<std::string>(),
            R"({"source":"whatsapp","display_name":"Family","participant_count":3,"message_count":4,)"
            R"("archive_json":"{\"id\":\"family-1\"}"})");
  EXPECT_EQ(tavik::testing::StandIn::header(sent[0], "authorization"), std::string("Bearer ") + kToken);

  // The same archive is then fetched, deleted and fetched again, which shows that the id in the
  // descriptor is the one the other requests take.
  auto fetched = run(fetch_cloud_archive_json(meta->id));
  ASSERT_TRUE(fetched);
  EXPECT_EQ(*fetched, R"({"id":"family-1"})");
  EXPECT_TRUE(run(delete_cloud_archive_request(meta->id)));
  auto gone = run(fetch_cloud_archive_json(meta->id));
  ASSERT_FALSE(gone);
  EXPECT_EQ(gone.error().message(), R"(HTTP 404: {"error": "not_found"})");
}

TEST_F(ArchiveRequests, TheListNamesTheAccountsArchives) {
  auto first = run(upload_cloud_archive(upload("family-1")));
  auto second = run(upload_cloud_archive(upload("family-2")));
  ASSERT_TRUE(first && second);
  auto listed = run(list_cloud_archives());
  ASSERT_TRUE(listed) << listed.error().message();
  std::vector<std::string> ids;
  for (const auto& meta : *listed) ids.push_back(meta.id);
  // The account may hold other archives too, so only the last two are compared, in the order they
  // were uploaded.
  ASSERT_GE(ids.size(), 2u);
  EXPECT_EQ(std::vector<std::string>(ids.end() - 2, ids.end()),
            (std::vector<std::string>{first->id, second->id}));
  // The listed descriptor must equal the upload's answer in full, not just by id.
  EXPECT_EQ(listed->back(), *second);

  fault("/v1/archives", {{"body", "{}"}});
  auto none = run(list_cloud_archives());
  ASSERT_TRUE(none) << "no member: no archives";
  EXPECT_TRUE(none->empty());
  fault("/v1/archives", {{"body", R"({"archives":[{"id":"x"}]})"}});
  EXPECT_EQ(run(list_cloud_archives()).error().kind, Kind::InvalidResponse) << "an entry that does not read";
  fault("/v1/archives", {{"status", 500}});
  EXPECT_EQ(run(list_cloud_archives()).error().message(), "HTTP 500");
}

TEST_F(ArchiveRequests, FailuresCarryTheirTexts) {
  fault(kUpload, {{"status", 500}});
  EXPECT_EQ(run(upload_cloud_archive(upload())).error().message(), "HTTP 500");
  fault(kUpload, {{"status", 500}, {"body", "oops"}});
  EXPECT_EQ(run(upload_cloud_archive(upload())).error().message(), "HTTP 500: oops");
  fault(kUpload, {{"status", 502}, {"body_base64", "YmFk/w=="}});  // "bad\xff"
  // FF cannot occur in UTF-8, so it is replaced by EF BF BD, the three bytes of U+FFFD.
  EXPECT_EQ(run(upload_cloud_archive(upload())).error().message(), "HTTP 502: bad\xEF\xBF\xBD");

  const std::string meta_tail = R"("display_name":"d","participant_count":1,"message_count":2,"byte_size":3,)"
                                R"("created_at_ms":4})";
  // Three 2xx bodies that must not pass as a descriptor: an object without its members, a full
  // descriptor with text after it, and one that names "source" twice, which a lenient reader would
  // accept by keeping one of the two.
  for (const std::string& body :
       {std::string(R"({"ok":true})"), R"({"id":"c","source":"w",)" + meta_tail + " x",
        R"({"id":"c","source":"w","source":"v",)" + meta_tail}) {
    fault(kUpload, {{"status", 200}, {"body", body}});
    auto invalid = run(upload_cloud_archive(upload()));
    ASSERT_FALSE(invalid) << body;
    EXPECT_EQ(invalid.error().kind, Kind::InvalidResponse) << body;
    EXPECT_TRUE(invalid.error().message().starts_with("Server response invalid: "))
        << invalid.error().message();
  }
  fault(kUpload, {{"status", 200}, {"body", R"({"id":"c","source":"w",)" + meta_tail + " \n\t"}});
  EXPECT_TRUE(run(upload_cloud_archive(upload()))) << "white space after the answer is fine";

  // A closed connection (curl may send once more on a fresh one, so the
  // fault holds for every attempt).
  stand_in().add_fault({{"service", "chat_api"}, {"path", kUpload}, {"action", "close"}});
  auto lost = run(upload_cloud_archive(upload()));
  ASSERT_FALSE(lost);
  EXPECT_EQ(lost.error().kind, Kind::Network);
  EXPECT_TRUE(lost.error().message().starts_with("Network error: ")) << lost.error().message();
}

TEST_F(ArchiveRequests, ABanned403RaisesTheNoticeAndSignedOutSendsNothing) {
  // The notice is expected even though is_banned is false: the moderation error in a 403 is
  // enough.
  fault(kUpload, {{"status", 403}, {"body", {{"error", "moderated"}, {"is_banned", false}}}});
  auto refused = run(upload_cloud_archive(upload()));
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().kind, Kind::Http);
  EXPECT_EQ(refused.error().status, 403);
  EXPECT_TRUE(ui_flags::MODERATION_STATE.peek());

  // The reset clears the requests recorded so far, so the last check sees only what is sent after
  // the session is gone.
  stand_in().reset();
  app_client_store::testing::reset_store();
  EXPECT_EQ(run(upload_cloud_archive(upload())).error().message(), "Sign in required.");
  EXPECT_EQ(run(fetch_cloud_archive_json("x")).error().kind, Kind::SignedOut);
  EXPECT_EQ(run(delete_cloud_archive_request("x")).error().kind, Kind::SignedOut);
  EXPECT_EQ(run(list_cloud_archives()).error().kind, Kind::SignedOut);
  EXPECT_TRUE(stand_in().requests().empty());
}

// The download goes to a file and a later one continues it: a file of N
// bytes asks for the rest; an answer cut short leaves what came; a refusal
// is said with its answer; a file longer than the archive starts over.
TEST_F(ArchiveRequests, ADownloadContinuesWhereAnEarlierOneStopped) {
  // 22 bytes before the padding and 2 after it make 20,024 in all, well past the point where the
  // first download is cut.
  const std::string body = R"({"id":"long-1","pad":")" + std::string(20'000, 'x') + R"("})";
  auto meta = run(upload_cloud_archive(ArchiveUpload{.source = "whatsapp",
                                                     .display_name = "Long",
                                                     .participant_count = 1,
                                                     .message_count = 1,
                                                     .archive_json = body}));
  ASSERT_TRUE(meta) << meta.error().message();
  const std::string path = archive_path(meta->id);
  // mkdtemp() writes the final name over the X's, so this must be a writable array and not a
  // pointer to a literal.
  char dir[] = "/tmp/archive-download-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::filesystem::path partial = std::filesystem::path(dir) / "fetch.part";
  // Reads the file as it is now; a missing file reads as empty.
  const auto held = [&] {
    std::ifstream in(partial, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  // Returns the outcome with the last progress values, which stay 0 when progress never ran.
  const auto download = [&] {
    std::uint64_t last_have = 0, last_total = 0;
    auto done =
        run(download_cloud_archive_json(meta->id, partial, [&](std::uint64_t have, std::uint64_t total) {
          last_have = have;
          last_total = total;
        }));
    return std::tuple(done, last_have, last_total);
  };

  fault(path, {{"action", "truncate"}, {"truncate_after", 5'000}});
  auto [cut, cut_have, cut_total] = download();
  ASSERT_FALSE(cut);
  EXPECT_EQ(cut.error().kind, Kind::Network);
  // The test takes the kept length from the file and asks only that it is some but not all of the
  // body. What matters is that those bytes are an exact beginning of the archive.
  const std::size_t kept = held().size();
  EXPECT_GT(kept, 0u);
  EXPECT_LT(kept, body.size());
  EXPECT_EQ(held(), body.substr(0, kept));

  auto [done, have, total] = download();
  ASSERT_TRUE(done) << done.error().message();
  EXPECT_EQ(held(), body);
  EXPECT_EQ(have, body.size());
  EXPECT_EQ(total, body.size());
  // The upload went to another path, so the two requests here are the cut download and its
  // continuation.
  const auto asked = stand_in().requests("chat_api", path);
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(tavik::testing::StandIn::header(asked[1], "range"), "bytes=" + std::to_string(kept) + "-");

  // Longer than the archive: the service answers 416, the file empties.
  std::ofstream(partial, std::ios::app) << "more";
  // The file now holds 20,028 bytes, four more than the archive, so the range asked for begins
  // past its end.
  auto [past, past_have, past_total] = download();
  ASSERT_FALSE(past);
  EXPECT_FALSE(std::filesystem::exists(partial));
  EXPECT_TRUE(std::get<0>(download())) << "the next try starts over";
  EXPECT_EQ(held(), body);

  EXPECT_TRUE(run(delete_cloud_archive_request(meta->id)));
  // With the file gone the next call asks for the whole archive, so its failure is about the
  // missing archive and not about a range.
  std::filesystem::remove(partial);
  auto [gone, gone_have, gone_total] = download();
  ASSERT_FALSE(gone);
  EXPECT_TRUE(is_not_found(gone.error()));
  // The answer's text is in the error, and so was kept in memory by the sink.
  EXPECT_EQ(gone.error().message(), R"(HTTP 404: {"error": "not_found"})");
  std::filesystem::remove_all(dir);
}

TEST_F(ArchiveRequests, TheIdIsOnePathSegment) {
  EXPECT_EQ(archive_path("family-chat-1234"), "/v1/archives/family-chat-1234");
  // "/" would add a segment, "?" and "#" would end the path, and a bare "%" would read as an
  // escape.
  EXPECT_EQ(archive_path("a/b?c#d%"), "/v1/archives/a%2Fb%3Fc%23d%25");
  EXPECT_EQ(archive_path(".."), "/v1/archives/%2E%2E");
  // Escaping works on bytes: this one letter is two bytes in UTF-8 and gives two escapes.
  EXPECT_EQ(archive_path("é"), "/v1/archives/%C3%A9");

  stand_in().put_state("archives/a%3Fb", json::object());  // kept under "a?b"
  EXPECT_TRUE(run(fetch_cloud_archive_json("a?b")));
  // The service sees the whole id in the path, with "?b" not split off as a query.
  EXPECT_EQ(stand_in().requests("chat_api", "/v1/archives/a?b").size(), 1u);
}

}  // namespace
}  // namespace tavik::archives_api
