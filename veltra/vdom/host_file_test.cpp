/*
 * Checks file records against real files, in a temporary directory made and removed around each
 * fixture test, and the name rule on bare paths. run_task drives each read to its end, so the
 * expectations see finished results.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <cstdio>
#include <fstream>
#include <string>

#include "veltra/testing/run.h"
#include "veltra/vdom/event_data.h"

namespace veltra {
namespace {

class HostFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X's, so this must be a writable array, not a pointer
    // to a literal.
    char dir[] = "/tmp/host-file-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    dir_ = dir;
  }
  void TearDown() override { std::system(("rm -rf " + dir_).c_str()); }
  std::string write(const std::string& name, const std::string& bytes) {
    std::string path = dir_ + "/" + name;
    // The temporary stream is flushed and closed at the end of this statement, so the file is
    // complete when its path is returned.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  std::string dir_;
};

TEST_F(HostFile, ReportsNameSizeTimeAndReadsTheWholeFile) {
  HostFileRecord file{write("notes.txt", "h\xC3\xA9llo"), "text/html; charset=utf-8"};
  EXPECT_EQ(file.name(), "notes.txt");
  // Five characters but six bytes: the accented letter takes two.
  EXPECT_EQ(file.size(), 6u);
  EXPECT_GT(file.last_modified(), 1'600'000'000);
  EXPECT_EQ(testing::run_task(file.read_bytes()), "h\xC3\xA9llo");
  EXPECT_EQ(testing::run_task(file.read_text()), "h\xC3\xA9llo");
}

TEST_F(HostFile, TextThatIsNotUtf8IsAnErrorButItsBytesRead) {
  // The explicit length 3 keeps the zero byte, where a plain literal would end.
  HostFileRecord file{write("bin", std::string("\xFF\x00\x01", 3)), ""};
  EXPECT_EQ(testing::run_task(file.read_bytes()), std::string("\xFF\x00\x01", 3));
  EXPECT_FALSE(testing::run_task(file.read_text()).has_value());
}

TEST_F(HostFile, ADeletedFileReportsZerosAndItsReadsFail) {
  HostFileRecord file{write("gone.png", "x"), "image/png"};
  std::remove(file.path.c_str());
  EXPECT_EQ(file.size(), 0u);
  EXPECT_EQ(file.last_modified(), 0);
  auto read = testing::run_task(file.read_bytes());
  ASSERT_FALSE(read.has_value());
  EXPECT_NE(read.error().find("gone.png"), std::string::npos);
}

TEST_F(HostFile, ACappedReadTakesUpToItsLimitAndRefusesOneByteMoreUnread) {
  const std::string path = write("big", "");
  ASSERT_EQ(::truncate(path.c_str(), 1'000'001), 0);  // sparse: nothing is written
  HostFileRecord file{path, ""};
  // One byte over the limit, so the size from fstat alone refuses it; the next read, with the
  // limit equal to the size, succeeds.
  auto refused = testing::run_task(file.read_bytes_up_to(1'000'000));
  ASSERT_FALSE(refused.has_value());
  EXPECT_TRUE(refused.error().too_large) << refused.error().message;
  auto read = testing::run_task(file.read_bytes_up_to(1'000'001));
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->size(), 1'000'001u);
  auto gone = testing::run_task(HostFileRecord{dir_ + "/none", ""}.read_bytes_up_to(10));
  ASSERT_FALSE(gone.has_value());
  // A missing file is an error of the other sort: callers can tell it from one over the limit.
  EXPECT_FALSE(gone.error().too_large);
}

// A FIFO the user picked or dropped would hold a pool thread for good.
TEST_F(HostFile, AFifoOrAFolderIsNotReadAndNothingWaits) {
  const std::string fifo = dir_ + "/pipe";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Both can be opened for reading without waiting, the pipe even with no writer, so it is the
  // file type check that turns them away.
  for (const std::string& path : {fifo, dir_}) {
    auto read = testing::run_task(HostFileRecord{path, ""}.read_bytes());
    ASSERT_FALSE(read.has_value()) << path;
    EXPECT_NE(read.error().find("not a plain file"), std::string::npos) << read.error();
  }
}

TEST(HostFileName, IsTheLastComponentWithBadBytesReplaced) {
  EXPECT_EQ((HostFileRecord{"/a/b/c.pdf", ""}.name()), "c.pdf");
  EXPECT_EQ((HostFileRecord{"/a/b/", ""}.name()), "b");
  EXPECT_EQ((HostFileRecord{"plain", ""}.name()), "plain");
  EXPECT_EQ((HostFileRecord{"/", ""}.name()), "/");
  // 0xFF never occurs in UTF-8; it becomes U+FFFD, whose encoding is EF BF BD.
  EXPECT_EQ((HostFileRecord{"/x/\xFFz", ""}.name()), "\xEF\xBF\xBDz");
}

}  // namespace
}  // namespace veltra
