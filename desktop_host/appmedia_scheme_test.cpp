/*
 * Runs appmedia_handler against a real folder under /tmp and checks both the answers and what is
 * left on disk. The fixture gives each test a new folder, and `request` sends one request to it
 * with the fixed page origin. Several tests place files, links or a FIFO there directly, to set up
 * states that a PUT would not create.
 */
#include "desktop_host/appmedia_scheme.h"

#include "src/media/media_blob.h"

#include <glib.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>

namespace tavik::desktop_host {
namespace {

namespace fs = std::filesystem;
constexpr std::string_view kOrigin = "veltra://index.html";

class AppmediaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X characters, so this has to be a writable array.
    char pattern[] = "/tmp/appmedia_test_XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    root_ = pattern;
    // One level below the root, so that tests can put files outside the blob folder and TearDown
    // still removes them.
    folder_ = root_ / "app_media_bridge";
    fs::create_directory(folder_);
  }
  void TearDown() override { fs::remove_all(root_); }

  PageResponse request(const std::string& method, const std::string& uri, std::string body = {}) {
    // The empty braces are the request headers.
    return appmedia_handler(PageRequest{uri, method, {}, std::move(body)}, folder_, kOrigin);
  }

  static std::string slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  fs::path root_;
  fs::path folder_;
};

TEST_F(AppmediaTest, PutThenGetReturnsTheSameBytesAsOctetStream) {
  // The length is given because the text begins with a zero byte, at which a plain C string would
  // end. The 9 bytes are the 8 written characters and the literal's closing zero.
  std::string bytes("\0\x01\xff clip", 9);
  PageResponse put = request("PUT", "appmedia://blob/3fa9", bytes);
  EXPECT_EQ(put.status, 200);
  EXPECT_EQ(put.body, "ok");

  PageResponse get = request("GET", "appmedia://blob/3fa9");
  EXPECT_EQ(get.status, 200);
  EXPECT_EQ(get.body, bytes);
  // The header is set as "Content-Type"; the lookup ignores letter case.
  EXPECT_EQ(get.header("content-type"), "application/octet-stream");
  EXPECT_EQ(slurp(folder_ / "3fa9"), bytes);
}

TEST_F(AppmediaTest, PutReplacesTheWholeBlobAndLeavesNoTemporaryFile) {
  // The longer content goes first: writing "short" over it in place would leave the old tail
  // behind.
  request("PUT", "appmedia://blob/ab", "a long first content");
  request("PUT", "appmedia://blob/ab", "short");
  EXPECT_EQ(request("GET", "appmedia://blob/ab").body, "short");
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder_)) names.push_back(entry.path().filename());
  EXPECT_EQ(names, std::vector<std::string>{"ab"});
  struct stat info {};
  ASSERT_EQ(::stat((folder_ / "ab").c_str(), &info), 0);
  // The mask drops the file type bits; what remains must be read and write for the owner alone.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(AppmediaTest, QueryIsIgnoredAndNamesKeepTheirCase) {
  // Written directly, so the mixed-case name on disk does not depend on a PUT.
  std::ofstream(folder_ / "ABCdef09") << "mixed";
  PageResponse get = request("GET", "appmedia://blob/ABCdef09?x=1");
  EXPECT_EQ(get.status, 200);
  EXPECT_EQ(get.body, "mixed");
}

TEST_F(AppmediaTest, EveryAnswerCarriesThePageOriginAndNeverAStar) {
  // The list is evaluated from left to right and covers four outcomes: 404 as no blob exists yet,
  // 400 for the empty name, 405 for the method, and 200 for the write.
  for (const auto& response :
       {request("GET", "appmedia://blob/ab"), request("GET", "appmedia://blob/"),
        request("OPTIONS", "appmedia://blob/ab"), request("PUT", "appmedia://blob/ab", "x")}) {
    EXPECT_EQ(response.header("Access-Control-Allow-Origin"), kOrigin) << response.status;
  }
}

TEST_F(AppmediaTest, AnswersByPathAndMethod) {
  struct Case {
    std::string method, uri, body;
    int status;
    std::string text;
  };
  const std::string bad = "appmedia: bad request path";
  // The lengths mark the limit: 65 characters are a bad name, while 64 are a valid one that merely
  // has no file. "abg" fails for its g, which is not a hex digit. A name error outranks the
  // method, as the PUT of ".." shows.
  const Case cases[] = {
      {"GET", "appmedia://blob/", "", 400, bad},
      {"GET", "appmedia://blob/" + std::string(65, 'a'), "", 400, bad},
      {"GET", "appmedia://blob/../x", "", 400, bad},
      {"GET", "appmedia://blob/a.b", "", 400, bad},
      {"GET", "appmedia://blob/a/b", "", 400, bad},
      {"GET", "appmedia://blob/%61", "", 400, bad},
      {"GET", "appmedia://blob/abg", "", 400, bad},
      {"GET", "appmedia://other/ab", "", 400, bad},
      {"PUT", "appmedia://blob/..", "x", 400, bad},
      {"GET", "appmedia://blob/" + std::string(64, 'F'), "", 404, "appmedia: not found"},
      {"GET", "appmedia://blob/dead", "", 404, "appmedia: not found"},
      {"PUT", "appmedia://blob/dead", "", 501, "appmedia: PUT body unavailable on this platform/request"},
      {"OPTIONS", "appmedia://blob/dead", "", 405, "appmedia: method not allowed"},
      {"HEAD", "appmedia://blob/dead", "", 405, "appmedia: method not allowed"},
      {"POST", "appmedia://blob/dead", "x", 405, "appmedia: method not allowed"},
  };
  for (const Case& c : cases) {
    PageResponse response = request(c.method, c.uri, c.body);
    EXPECT_EQ(response.status, c.status) << c.method << " " << c.uri;
    EXPECT_EQ(response.body, c.text) << c.method << " " << c.uri;
    // Only a blob that was read has a content type.
    EXPECT_FALSE(response.header("content-type")) << c.method << " " << c.uri;
  }
}

TEST_F(AppmediaTest, LeadingSlashesAreTrimmed) {
  std::ofstream(folder_ / "ab") << "x";
  // Three slashes and none both lead to the path "blob/ab".
  EXPECT_EQ(request("GET", "appmedia:///blob/ab").status, 200);
  EXPECT_EQ(request("GET", "appmedia:blob/ab").status, 200);
}

TEST_F(AppmediaTest, SymbolicLinksAreNeverFollowed) {
  // The target lies outside the blob folder, so only following the link could reach it.
  std::ofstream(root_ / "secret") << "private";
  fs::create_symlink(root_ / "secret", folder_ / "ab");
  EXPECT_EQ(request("GET", "appmedia://blob/ab").status, 404);

  // A write replaces the link itself; the file it pointed to is untouched.
  EXPECT_EQ(request("PUT", "appmedia://blob/ab", "new").status, 200);
  EXPECT_EQ(slurp(root_ / "secret"), "private");
  EXPECT_FALSE(fs::is_symlink(folder_ / "ab"));
  EXPECT_EQ(slurp(folder_ / "ab"), "new");
}

// Opening a FIFO for reading waits for a writer: the window would freeze.
TEST_F(AppmediaTest, AFifoOrFolderUnderABlobNameIsNotFoundWithoutBlocking) {
  ASSERT_EQ(::mkfifo((folder_ / "ab").c_str(), 0600), 0);
  fs::create_directory(folder_ / "cd");
  EXPECT_EQ(request("GET", "appmedia://blob/ab").status, 404);
  EXPECT_EQ(request("GET", "appmedia://blob/cd").status, 404);
  // The read reports a failure, not an empty blob.
  EXPECT_FALSE(media::read_media_blob(folder_, "ab"));
}

TEST_F(AppmediaTest, AFolderThatIsALinkIsRefused) {
  // fs::remove deletes a folder only when it is empty, which it still is here.
  fs::remove(folder_);
  fs::create_directory(root_ / "elsewhere");
  fs::create_directory_symlink(root_ / "elsewhere", folder_);
  EXPECT_EQ(request("PUT", "appmedia://blob/ab", "x").status, 500);
  // The status alone would not show whether the write had gone through the link.
  EXPECT_FALSE(fs::exists(root_ / "elsewhere" / "ab"));
  EXPECT_EQ(request("GET", "appmedia://blob/ab").status, 404);
}

TEST_F(AppmediaTest, AMissingFolderReadsAsNotFoundAndFailsWrites) {
  fs::remove(folder_);
  EXPECT_EQ(request("GET", "appmedia://blob/ab").status, 404);
  // A write does not create the missing folder.
  PageResponse put = request("PUT", "appmedia://blob/ab", "x");
  EXPECT_EQ(put.status, 500);
  EXPECT_EQ(put.body, "appmedia: write failed");
}

}  // namespace
}  // namespace tavik::desktop_host
