/*
 * Runs the address book on real files in a temporary directory made and removed for each test.
 * Reading is called directly, picking is answered from a JSON file in place of a user, and
 * watching needs the test itself to turn the GLib main context, or no file event would arrive.
 */
#include "desktop_host/vcard_address_book.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <glib.h>
#include <chrono>
#include <filesystem>
#include <fstream>

namespace tavik::desktop_host {
namespace {

namespace fs = std::filesystem;

class VcardFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the unique name over the X's, so this has to be a writable array.
    char pattern[] = "/tmp/vcard_address_book_test_XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    root_ = pattern;
    file_ = root_ / "contacts.vcf";
    // The temporary stream closes at the end of the statement, so the card is in the file before a
    // test reads it.
    std::ofstream(file_) << kAnn;
  }
  void TearDown() override { fs::remove_all(root_); }

  // Turns the default main context until `done` or `limit` passes.
  static bool turn_until(const std::function<bool()>& done,
                         std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    // The turns do not block (FALSE), so the limit holds even when no event comes.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done() && std::chrono::steady_clock::now() < deadline) g_main_context_iteration(nullptr, FALSE);
    return done();
  }

  static constexpr const char* kAnn = "BEGIN:VCARD\nVERSION:3.0\nFN:Ann\nTEL:+65 9123 4567\nEND:VCARD\n";
  fs::path root_, file_;
};

TEST_F(VcardFile, ReadsTheFileAndSaysWhyOneCannotBeRead) {
  VcardAddressBook book({}, std::nullopt);
  auto contacts = book.read(file_.string());
  ASSERT_TRUE(contacts);
  EXPECT_EQ(*contacts, (std::vector<veltra::AddressBookContact>{{"Ann", "+65 9123 4567"}}));
  auto missing = book.read((root_ / "none.vcf").string());
  ASSERT_FALSE(missing);
  // The wording comes from GLib, so the test asks only that there is a reason.
  EXPECT_FALSE(missing.error().empty());
}

TEST_F(VcardFile, ThePanelsTestAnswerChoosesTheFileOrNothing) {
  const fs::path answer = root_ / "answer.json";
  std::ofstream(answer) << R"({"files": [")" << file_.string() << R"("]})";
  // The outer optional tells whether the callback ran, the inner one whether a file was chosen; a
  // cancel is thus not mistaken for a missing call.
  std::optional<std::optional<std::string>> picked;
  VcardAddressBook(nullptr, answer).pick([&](std::optional<std::string> path) { picked = path; });
  ASSERT_TRUE(picked);
  EXPECT_EQ(*picked, file_.string());
  std::ofstream(answer) << R"({"cancel": true})";
  picked.reset();
  VcardAddressBook(nullptr, answer).pick([&](std::optional<std::string> path) { picked = path; });
  ASSERT_TRUE(picked);
  EXPECT_EQ(*picked, std::nullopt);
}

TEST_F(VcardFile, AWatchReportsAnAppendAndNothingOnceItIsGone) {
  VcardAddressBook book({}, std::nullopt);
  int changes = 0;
  auto watch = book.watch(file_.string(), [&] { ++changes; });
  ASSERT_NE(watch, nullptr);
  std::ofstream(file_, std::ios::app) << "BEGIN:VCARD\nFN:Bo\nTEL:1\nEND:VCARD\n";
  // More than zero, not exactly one: a single append can bring several events.
  ASSERT_TRUE(turn_until([&] { return changes > 0; }));
  watch.reset();
  const int seen = changes;
  std::ofstream(file_, std::ios::app) << "\n";
  // The condition never holds, so this turns the context for the full 500 ms and gives a stray
  // event time to show.
  turn_until([] { return false; }, std::chrono::milliseconds(500));
  EXPECT_EQ(changes, seen);
}

}  // namespace
}  // namespace tavik::desktop_host
