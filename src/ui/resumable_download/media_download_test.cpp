#include "src/ui/resumable_download/media_download.h"

#include <glib.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "src/ui/chat_messages_api/testing/stand_in_fixture.h"
#include "veltra/spawn.h"
#include "veltra/testing/virtual_clock.h"

namespace tavik::resumable_download {
namespace {

namespace fs = std::filesystem;
using Result = std::expected<std::string, std::string>;

// Used in the URL, in the queued answers and in the request filter; the three must agree for an
// answer to be found and counted.
constexpr const char* kPath = "/v1/media/blob/generations/clip/1";

// A file that cannot be opened reads as an empty string, so absence has to be tested with
// fs::exists.
std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void write_file(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Lets any bytes travel inside the JSON of a queued answer; the random clip below would not be
// valid text there. GLib allocates the result, hence the copy and g_free.
std::string base64(const std::string& bytes) {
  gchar* text = g_base64_encode(reinterpret_cast<const guchar*>(bytes.data()), bytes.size());
  std::string out(text);
  g_free(text);
  return out;
}

// The lower-case hex digest. It checks the cache file's name, and compares the clips so that a
// mismatch prints two short digests rather than megabytes.
std::string sha256(const std::string& bytes) {
  gchar* hex = g_compute_checksum_for_data(G_CHECKSUM_SHA256, reinterpret_cast<const guchar*>(bytes.data()),
                                           bytes.size());
  std::string text(hex);
  g_free(hex);
  return text;
}

class MediaDownload : public api::StandInTest {
 protected:
  void SetUp() override {
    StandInTest::SetUp();
    // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/media_download_test_XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    root_ = pattern;
    settings_.folders = DownloadFolders::under(root_);
    url_ = "https://" + stand_in().service_hosts().media + kPath;
  }
  void TearDown() override {
    StandInTest::TearDown();
    fs::remove_all(root_);
  }

  // An answer of the media service for the clip's path, used once.
  void answer(int status, const std::string& body, nlohmann::json headers = nlohmann::json::object(),
              const char* action = "respond") const {
    // Answers queued for one path are used up in the order they were added, which the cases with
    // two answers depend on.
    stand_in().add_fault({{"service", "media"},
                          {"path", kPath},
                          {"status", status},
                          {"body_base64", base64(body)},
                          {"headers", headers},
                          {"action", action},
                          {"count", 1}});
  }

  Result download() {
    // Passes a copy of settings_, so a test can change the cap or folders between calls. progress_
    // is appended to, not cleared.
    return run(download_media_bytes(
        url_, [this](const std::string& p) { progress_.push_back(p); }, settings_));
  }

  // The Range header of each request the service saw, "" for none.
  std::vector<std::string> ranges() const {
    std::vector<std::string> out;
    for (const auto& request : stand_in().requests("media", kPath))
      out.push_back(tavik::testing::StandIn::header(request, "range"));
    return out;
  }

  fs::path partial() const { return settings_.folders.partial_file(url_); }

  fs::path root_;
  DownloadSettings settings_;
  std::string url_;
  std::vector<std::string> progress_;
};

// Each case gives the partial file before the run, the answers in order, and then the result, the
// Range headers and the partial file expected afterwards.
TEST_F(MediaDownload, AnswersAndWhatTheyLeaveBehind) {
  struct Answer {
    int status;
    std::string body;
    nlohmann::json headers = nlohmann::json::object();
  };
  struct Case {
    const char* what;
    // None means no file at all, so the first request must go out without Range.
    std::optional<std::string> partial_before;
    std::vector<Answer> answers;
    Result result;
    std::vector<std::string> ranges;
    std::optional<std::string> partial_after;  // none: no partial file
  };
  const std::string hundred(100, 'a');
  // Traced for the 206 from another offset: "abcde" makes the request ask for bytes=5-, the answer
  // starts at 1, so the file is deleted and the second request has no Range. In the variant that
  // fails twice, the second answer starts at 4 while 0 bytes are held. In the short body case, a
  // 206 from 0 is accepted without a Range request because 0 bytes are held, and 1500 of 2000 then
  // fails.
  const Case cases[] = {
      {"a fresh download", std::nullopt, {{200, "whole"}}, "whole", {""}, std::nullopt},
      {"404", std::nullopt, {{404, "nope"}}, std::unexpected("http 404"), {""}, std::nullopt},
      {"500 keeps the partial", "abc", {{500, ""}}, std::unexpected("http 500"), {"bytes=3-"}, "abc"},
      {"416, then a whole file without Range",
       "abc",
       {{416, ""}, {200, "fresh"}},
       "fresh",
       {"bytes=3-", ""},
       std::nullopt},
      {"416 twice",
       "abc",
       {{416, ""}, {416, ""}},
       std::unexpected("http 416"),
       {"bytes=3-", ""},
       std::nullopt},
      {"a 200 to a range replaces the partial",
       "old",
       {{200, "new whole"}},
       "new whole",
       {"bytes=3-"},
       std::nullopt},
      {"a 206 that resumes",
       "abc",
       {{206, "def", {{"Content-Range", "bytes 3-5/6"}}}},
       "abcdef",
       {"bytes=3-"},
       std::nullopt},
      {"a 206 from another offset starts over once",
       "abcde",
       {{206, "xyz", {{"Content-Range", "bytes 1-3/4"}}}, {200, "whole"}},
       "whole",
       {"bytes=5-", ""},
       std::nullopt},
      {"a 206 from another offset twice",
       "abcde",
       {{206, "x", {{"Content-Range", "bytes 1-1/2"}}}, {206, "x", {{"Content-Range", "bytes 4-4/5"}}}},
       std::unexpected("bad content-range"),
       {"bytes=5-", ""},
       std::nullopt},
      {"a 206 without Content-Range",
       "abc",
       {{206, "def"}, {200, "whole"}},
       "whole",
       {"bytes=3-", ""},
       std::nullopt},
      {"an unknown total resumes",
       hundred,
       {{206, hundred, {{"Content-Range", "bytes 100-199/*"}}}},
       hundred + hundred,
       {"bytes=100-"},
       std::nullopt},
      {"a short body keeps what came",
       std::nullopt,
       {{206, std::string(1500, 'b'), {{"Content-Range", "bytes 0-1499/2000"}}}},
       std::unexpected("interrupted: short body 1500<2000"),
       {""},
       std::string(1500, 'b')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Without this, ranges() would also list the requests of earlier cases.
    stand_in().reset();
    fs::remove_all(root_);
    // An ofstream does not create folders, so the partial folder must exist before the file is
    // planted.
    fs::create_directories(settings_.folders.partial);
    if (c.partial_before) write_file(partial(), *c.partial_before);
    for (const Answer& a : c.answers) answer(a.status, a.body, a.headers);
    EXPECT_EQ(download(), c.result);
    EXPECT_EQ(ranges(), c.ranges);
    if (c.partial_after) {
      EXPECT_EQ(read_file(partial()), *c.partial_after);
    } else {
      // Covers finished downloads, whose partial is deleted after the read, and failures that
      // never left a file.
      EXPECT_FALSE(fs::exists(partial()));
    }
  }
}

TEST_F(MediaDownload, SendsNoHeaderButRangeAndReportsProgressOncePerStep) {
  fs::create_directories(settings_.folders.partial);
  write_file(partial(), std::string(100, 'a'));
  // The total is unknown, so progress counts whole MiB. Everything from 100 to 200 bytes has value
  // 0, which gives a single "0.0 MB" however many pieces arrive.
  answer(206, std::string(100, 'b'), {{"Content-Range", "bytes 100-199/*"}});
  ASSERT_TRUE(download());
  EXPECT_EQ(progress_, std::vector<std::string>{"downloading 0.0 MB"});
  const auto requests = stand_in().requests("media", kPath);
  // Has to stop the test on failure, as requests[0] is read next.
  ASSERT_EQ(requests.size(), 1u);
  for (const auto& [name, value] :
       requests[0].at("headers").get<std::vector<std::pair<std::string, std::string>>>())
    EXPECT_TRUE(name == "range" || name == "host" || name == "accept") << name << ": " << value;

  // The first run deleted its partial and stored nothing in the cache, so this download starts
  // from byte 0 with a real request.
  progress_.clear();
  const std::string three_mib(3 << 20, 'c');
  answer(200, three_mib);
  ASSERT_TRUE(download());
  ASSERT_FALSE(progress_.empty());
  EXPECT_EQ(progress_.back(), "downloading 100%");
  // Comparing neighbours is enough, since the reporter only remembers the last value.
  for (std::size_t i = 1; i < progress_.size(); ++i) EXPECT_NE(progress_[i], progress_[i - 1]);
}

TEST(ProgressStep, PercentWithATotalAndMebibytesWithout) {
  EXPECT_EQ(progress_step(0, 2000).text, "downloading 0%");
  // 1999 × 100 / 2000 is 99.95 and rounds down, so 100% is not shown before the last byte.
  EXPECT_EQ(progress_step(1999, 2000).text, "downloading 99%");
  EXPECT_EQ(progress_step(5000, 2000).text, "downloading 100%") << "capped";
  // The product is held at UINT64_MAX, and dividing that by the same total gives 1 rather than
  // 100.
  EXPECT_EQ(progress_step(UINT64_MAX, UINT64_MAX).value, 1u) << "the product saturates";
  EXPECT_EQ(progress_step(100, 0).text, "downloading 0.0 MB");
  // 3,670,016 bytes are exactly 3.5 MiB; the text keeps the half and the value below drops it.
  EXPECT_EQ(progress_step(3 * 1048576 + 524288, 0).text, "downloading 3.5 MB");
  EXPECT_EQ(progress_step(3 * 1048576 + 524288, 0).value, 3u);
}

TEST_F(MediaDownload, AFreshCacheFileAnswersWithoutARequestAndAStaleOneIsSwept) {
  fs::create_directories(settings_.folders.cache);
  const fs::path cached = settings_.folders.cache_file(url_);
  write_file(cached, "from cache");
  const auto now = fs::file_time_type::clock::now();
  // Ages are faked through the modification time: 29 days here and 31 further down lie on either
  // side of the 30 days a cache file stays fresh.
  fs::last_write_time(cached, now - std::chrono::hours(24 * 29));
  EXPECT_EQ(download(), "from cache");
  EXPECT_TRUE(stand_in().requests("media", kPath).empty());
  // An empty progress function is allowed. The fetch further down passes one too and does
  // download, which tests the reporter's check.
  const auto hit = run(fetch_media_bytes(url_, nullptr, settings_));
  ASSERT_TRUE(hit);
  EXPECT_TRUE(hit->from_cache);

  fs::last_write_time(cached, now - std::chrono::hours(24 * 31));
  answer(200, "from the service");
  const auto fetched = run(fetch_media_bytes(url_, nullptr, settings_));
  ASSERT_TRUE(fetched);
  EXPECT_EQ(fetched->bytes, "from the service");
  EXPECT_FALSE(fetched->from_cache);
  EXPECT_FALSE(fs::exists(cached)) << "swept; the player stores the new bytes itself";

  run(store_media_bytes(url_, "stored", settings_));
  EXPECT_EQ(read_file(cached), "stored");
  // Counts every entry in the folder, so a leftover temporary file would make it 2.
  EXPECT_EQ(std::distance(fs::directory_iterator(settings_.folders.cache), fs::directory_iterator()), 1)
      << "no temporary file left beside it";
  EXPECT_EQ(cached.filename().string(), sha256(url_) + ".bin");
}

// The sweep happens inside the download, before its request. Two files are 8 days old and differ
// in extension, and only the .part one may go; the one dated a day ahead must stay.
TEST_F(MediaDownload, OldPartialsAreSweptAndUnreadableAgesKept) {
  fs::create_directories(settings_.folders.partial);
  const auto now = fs::file_time_type::clock::now();
  const fs::path old_part = settings_.folders.partial / "old.part";
  const fs::path old_other = settings_.folders.partial / "old.txt";
  const fs::path future_part = settings_.folders.partial / "future.part";
  for (const fs::path& p : {old_part, old_other, future_part}) write_file(p, "x");
  fs::last_write_time(old_part, now - std::chrono::hours(24 * 8));
  fs::last_write_time(old_other, now - std::chrono::hours(24 * 8));
  fs::last_write_time(future_part, now + std::chrono::hours(24));
  answer(200, "ok");
  ASSERT_TRUE(download());
  EXPECT_FALSE(fs::exists(old_part));
  EXPECT_TRUE(fs::exists(old_other));
  EXPECT_TRUE(fs::exists(future_part));
}

TEST_F(MediaDownload, ASecondRunOfTheSameUrlFailsAtOnceAndCancellingFreesTheEntry) {
  answer(200, "", nlohmann::json::object(), "hang");
  // Declared outside the block, so it outlives the task that writes to it and can be checked after
  // the scope has ended.
  std::optional<Result> first;
  {
    veltra::TaskScope scope;
    scope.spawn([&]() -> veltra::Task<void> { first = co_await download_media_bytes(url_, {}, settings_); });
    // A run claims its path before it sends its request, so once the service has seen the request
    // the claim is sure to be held.
    ASSERT_TRUE(veltra::testing::run_until([&] { return stand_in().requests("media", kPath).size() == 1; },
                                           std::chrono::seconds(20)));
    EXPECT_EQ(download(), Result(std::unexpected("already downloading")));
    // Still one request: the second run was turned away before it reached the service.
    EXPECT_EQ(stand_in().requests("media", kPath).size(), 1u);
  }
  // Leaving the block destroyed the hanging task, and with it the entry. The download below
  // succeeds only if the path was taken out of the set.
  EXPECT_FALSE(first) << "cancelled with its scope";
  answer(200, "after");
  EXPECT_EQ(download(), "after");
}

TEST_F(MediaDownload, ABodyPastTheCapFailsAndDeletesItsPartial) {
  settings_.max_body_bytes = 1000;
  fs::create_directories(settings_.folders.partial);
  write_file(partial(), std::string(400, 'a'));
  // The total is "*", so the head gives nothing to refuse. The cap is hit while writing, as 400 +
  // 700 = 1100 passes 1000.
  answer(206, std::string(700, 'b'), {{"Content-Range", "bytes 400-1099/*"}});
  EXPECT_EQ(download(), Result(std::unexpected("interrupted: body over 1000 bytes")));
  EXPECT_FALSE(fs::exists(partial()));

  // The standard cap, refused from the announced length before the body.
  settings_.max_body_bytes = kMaxMediaBodyBytes;
  answer(200, "x", {{"Content-Length", "500000001"}});
  EXPECT_EQ(download(), Result(std::unexpected("interrupted: body over 500000000 bytes")));
  EXPECT_FALSE(fs::exists(partial()));
}

// A 20 MB clip whose connection goes silent after 9 MB: the idle time-out
// ends the run with the 9 MB kept, and the next run asks for the rest only.
TEST_F(MediaDownload, AClipCutMidwayIsFetchedAgainFromWhereItStopped) {
  // A fixed seed gives the same clip on every run.
  std::mt19937 random(20);
  // Big enough for several progress steps and reads, small enough that the
  // stand-in serves it quickly on a loaded machine.
  std::string clip(4'000'000, '\0');
  for (char& c : clip) c = static_cast<char>(random());
  // 1,800,000 of 4,000,000 is exactly 45%, so that text cannot appear before the last byte of the
  // first part has arrived.
  const std::size_t cut = 1'800'000;
  veltra::testing::VirtualClock clock;
  // Announces the full length but sends only the first part, which leaves the download waiting for
  // more.
  answer(200, clip.substr(0, cut), {{"Content-Length", std::to_string(clip.size())}});

  std::optional<Result> first;
  // Declared after `first` and the clock, so it is destroyed before them and the task cannot
  // outlive what it refers to.
  veltra::TaskScope scope;
  scope.spawn([&]() -> veltra::Task<void> {
    first = co_await download_media_bytes(
        url_, [&](const std::string& p) { progress_.push_back(p); }, settings_);
  });
  ASSERT_TRUE(veltra::testing::run_until(
      [&] { return !progress_.empty() && progress_.back() == "downloading 45%"; }, std::chrono::seconds(30)));
  // One millisecond short of the 60,000 idle limit. The single step after the check reaches it,
  // which pins the limit from both sides.
  clock.advance(59'999);
  EXPECT_FALSE(first) << "still waiting for the next piece";
  clock.advance(1);
  ASSERT_TRUE(veltra::testing::run_until([&] { return first.has_value(); }, std::chrono::seconds(10)));
  ASSERT_FALSE(*first);
  EXPECT_TRUE(first->error().starts_with("interrupted: ")) << first->error();
  EXPECT_EQ(fs::file_size(partial()), cut);

  // Gives "bytes 1800000-3999999/4000000": the last position is inclusive, hence the minus one,
  // and the start must equal the length of the kept file.
  answer(206, clip.substr(cut),
         {{"Content-Range", fmt::format("bytes {}-{}/{}", cut, clip.size() - 1, clip.size())}});
  auto second = download();
  ASSERT_TRUE(second) << second.error();
  EXPECT_EQ(sha256(*second), sha256(clip));
  EXPECT_EQ(ranges(), (std::vector<std::string>{"", "bytes=1800000-"}));
  EXPECT_FALSE(fs::exists(partial()));
}

}  // namespace
}  // namespace tavik::resumable_download
