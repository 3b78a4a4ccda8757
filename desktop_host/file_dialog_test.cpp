#include <glib.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "desktop_host/file_dialog.h"
#include "desktop_host/file_dialog_request.h"

namespace tavik::desktop_host {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

TEST(AcceptFilter, BuildsOneFilterFromTheAcceptAttribute) {
  struct Case {
    std::optional<std::string> accept;
    FileFilter filter;
    bool any_file;
  };
  const Case cases[] = {
      {"image/*,.pdf",
       {"*.png, *.jpg, *.jpeg, *.gif, *.webp, *.pdf", {"png", "jpg", "jpeg", "gif", "webp", "pdf"}},
       false},
      {" .txt , text/plain ", {"*.txt", {"txt"}}, false},
      {"audio/*,video/*",
       {"*.mp3, *.wav, *.ogg, *.mp4, *.webm", {"mp3", "wav", "ogg", "mp4", "webm"}},
       false},
      {".a,.a", {"*.a, *.a", {"a", "a"}}, false},  // duplicates kept
      {"application/pdf", {"", {}}, true},
      {"", {"", {}}, true},
      {"image/png", {"", {}}, true},  // only the three wildcards are known
      {std::nullopt, {"*.*", {"*"}}, true},
      {".*", {"*.*", {"*"}}, true},
  };
  for (const Case& c : cases) {
    FileFilter filter = accept_filter(c.accept);
    EXPECT_EQ(filter, c.filter) << c.accept.value_or("(none)");
    EXPECT_EQ(filter.any_file(), c.any_file) << c.accept.value_or("(none)");
  }
}

TEST(AcceptFilter, ExtensionsMatchWithoutRegardToCase) {
  EXPECT_EQ(extension_pattern("pNg"), "*.[pP][nN][gG]");
  EXPECT_EQ(extension_pattern("tar.gz"), "*.[tT][aA][rR].[gG][zZ]");
  EXPECT_EQ(extension_pattern("m4v"), "*.[mM]4[vV]");
  EXPECT_EQ(extension_pattern("a[b]"), "*.[aA][[][bB][]]");
}

json request_json() {
  return json::parse(R"({"accept": ".txt", "multiple": true, "directory": false, "event": "change&input",
    "target": 12, "bubbles": true, "target_name": "name",
    "values": [{"key": "x", "text": "1"}, {"key": "name", "text": null, "file": {"path": "old", "size": 1,
      "last_modified": 2, "content_type": null, "contents": [104, 105]}}, ["y", "2", null], {"key": "name"}]})");
}

TEST(FileDialogRequest, ReadsBothEntryFormsAndEveryContentsForm) {
  auto request = parse_file_dialog_request(request_json());
  ASSERT_TRUE(request) << request.error();
  EXPECT_EQ(request->accept, ".txt");
  EXPECT_TRUE(request->multiple);
  EXPECT_EQ(request->target, 12u);
  ASSERT_EQ(request->values.size(), 4u);
  EXPECT_EQ(request->values[0], (FormSnapshot{"x", "1", std::nullopt}));
  EXPECT_EQ(request->values[1].file->contents, (std::vector<std::uint8_t>{'h', 'i'}));
  EXPECT_EQ(request->values[2], (FormSnapshot{"y", "2", std::nullopt}));
  EXPECT_EQ(request->values[3], (FormSnapshot{"name", std::nullopt, std::nullopt}));

  json text_contents = request_json();
  text_contents["values"][1]["file"]["contents"] = "hi";
  text_contents["accept"] = nullptr;
  text_contents["unknown"] = 1;
  auto other = parse_file_dialog_request(text_contents);
  ASSERT_TRUE(other) << other.error();
  EXPECT_EQ(other->accept, std::nullopt);
  EXPECT_EQ(other->values[1].file->contents, (std::vector<std::uint8_t>{'h', 'i'}));
}

TEST(FileDialogRequest, RefusesMalformedRequests) {
  std::vector<json> bad;
  for (const char* key : {"multiple", "directory", "event", "target", "bubbles", "target_name", "values"}) {
    json j = request_json();
    j.erase(key);
    bad.push_back(j);
  }
  json negative = request_json();
  negative["target"] = -1;
  bad.push_back(negative);
  json byte = request_json();
  byte["values"][1]["file"]["contents"] = json::array({256});
  bad.push_back(byte);
  json pair = request_json();
  pair["values"][0] = json::array({"x", "1"});
  bad.push_back(pair);
  bad.push_back(json::array());
  for (const json& j : bad) EXPECT_FALSE(parse_file_dialog_request(j)) << j.dump();
}

class ChosenFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/file_dialog_test_XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    root_ = pattern;
    a_ = root_ / "a.txt";
    b_ = root_ / "b.txt";
    std::ofstream(a_) << "12345";
    std::ofstream(b_) << "1";
    fs::last_write_time(a_,
                        fs::file_time_type::clock::from_sys(std::chrono::sys_time<std::chrono::nanoseconds>(
                            std::chrono::nanoseconds(1'700'000'000'123'456'789))));
  }
  void TearDown() override { fs::remove_all(root_); }

  static FileDialogRequest request_with(std::vector<FormSnapshot> values) {
    FileDialogRequest r;
    r.event = "change&input";
    r.target = 5;
    r.target_name = "name";
    r.values = std::move(values);
    return r;
  }

  fs::path root_, a_, b_;
};

TEST_F(ChosenFiles, TakeThePlaceOfTheInputsEntriesInReverseOrder) {
  FormSnapshot x{"x", "1", std::nullopt}, y{"y", "2", std::nullopt}, old{"name", "", std::nullopt};
  FileDialogRequest r = request_with({x, old, y, old});
  ASSERT_TRUE(apply_chosen_files(r, {a_, b_}));
  ASSERT_EQ(r.values.size(), 4u);
  EXPECT_EQ(r.values[0], x);
  EXPECT_EQ(r.values[1].file->path, b_.string());
  EXPECT_EQ(r.values[2].file->path, a_.string());
  EXPECT_EQ(r.values[3], y);
  EXPECT_EQ(r.values[2].file->size, 5u);
  EXPECT_EQ(r.values[2].file->last_modified, 1'700'000'000'123u);
  EXPECT_EQ(r.values[2].file->content_type, "text/html; charset=utf-8");  // the table knows no "txt"

  FileDialogRequest no_entry = request_with({x});
  ASSERT_TRUE(apply_chosen_files(no_entry, {a_}));
  EXPECT_EQ(no_entry.values.back().file->path, a_.string());  // at the end
}

TEST_F(ChosenFiles, CancellingRemovesTheInputsEntries) {
  FileDialogRequest r = request_with({{"name", "", std::nullopt}, {"x", "1", std::nullopt}});
  PageResponse response = file_dialog_response(r, {});
  EXPECT_EQ(response.status, 200);
  EXPECT_EQ(response.header("Content-Type"), "application/json");
  EXPECT_EQ(response.body,
            R"({"accept":null,"multiple":false,"directory":false,"event":"change&input","target":5,)"
            R"("bubbles":false,"target_name":"name","values":[{"key":"x","text":"1","file":null}]})");
}

TEST_F(ChosenFiles, TheAnswerEchoesTheRequestWithFileRecordsInKeyOrder) {
  fs::path plain = root_ / "noext";
  std::ofstream(plain) << "";
  PageResponse response = file_dialog_response(request_with({}), {plain});
  ASSERT_EQ(response.status, 200);
  json answer = json::parse(response.body);
  EXPECT_EQ(answer["values"][0]["key"], "name");
  EXPECT_EQ(answer["values"][0]["text"], nullptr);
  const json& file = answer["values"][0]["file"];
  EXPECT_EQ(file["path"], plain.string());
  EXPECT_EQ(file["content_type"], "application/octet-stream");
  EXPECT_EQ(file["contents"], nullptr);
  EXPECT_LT(response.body.find("\"path\""), response.body.find("\"size\""));
  EXPECT_LT(response.body.find("\"last_modified\""), response.body.find("\"content_type\""));
  EXPECT_LT(response.body.find("\"content_type\""), response.body.find("\"contents\""));
}

TEST_F(ChosenFiles, FailuresAreAnsweredAndNotLeftHanging) {
  PageResponse missing = file_dialog_response(request_with({}), {root_ / "gone.txt"});
  EXPECT_EQ(missing.status, 500);
  EXPECT_EQ(missing.body, "Failed to get file metadata");

  fs::path odd = root_ / "bad\xff.txt";
  std::ofstream(odd) << "x";
  PageResponse not_utf8 = file_dialog_response(request_with({}), {odd});
  EXPECT_EQ(not_utf8.status, 500);
  EXPECT_EQ(not_utf8.body,
            "Failed to serialize FileDialogRequest to JSON: path contains invalid UTF-8 characters");
}

TEST(RunFileDialog, AnUnreadableRequestIsAnsweredAtOnce) {
  std::optional<PageResponse> answer;
  run_file_dialog(nullptr, json::parse(R"({"accept": 3})"), [&](PageResponse r) { answer = std::move(r); });
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->status, 400);
}

}  // namespace
}  // namespace tavik::desktop_host
