/*
 * Checks the drag state and the name matching with plain values, without a GTK view, and then
 * which paths a dialog answer grants through FileGrants.
 */
#include "desktop_host/native_drag.h"

#include <gtest/gtest.h>

#include "desktop_host/file_grants.h"

namespace tavik::desktop_host {
namespace {

using Kind = NativeDragEvent::Kind;

// The Over and Leave events carry empty lists on purpose: had they replaced the paths, the
// comparisons after them would fail. The last event still changes each time, as the position and
// kind show.
TEST(NativeDrag, EnterAndDropReplaceThePathsOverAndLeaveKeepThem) {
  NativeDragState state;
  EXPECT_FALSE(record_native_drag(state, {Kind::Enter, {"/a/one.txt"}, 1, 2}));
  EXPECT_FALSE(record_native_drag(state, {Kind::Over, {}, 3, 4}));
  EXPECT_EQ(state.paths, std::vector<std::string>{"/a/one.txt"});
  EXPECT_EQ(state.last_event->x, 3);
  EXPECT_FALSE(record_native_drag(state, {Kind::Drop, {"/b/two.txt", "/c/three.txt"}, 5, 6}));
  EXPECT_FALSE(record_native_drag(state, {Kind::Leave, {}, 0, 0}));
  EXPECT_EQ(state.paths, (std::vector<std::string>{"/b/two.txt", "/c/three.txt"}));
  EXPECT_EQ(state.last_event->kind, Kind::Leave);
}

TEST(NativeDrag, ADroppedNameMatchesWholeComponentsFromTheEnd) {
  // The order matters: "/home/u/notes/b.txt" and "/srv/b.txt" both end in "b.txt", and the earlier
  // one must win.
  const std::vector<std::string> paths = {"/home/u/notes/b.txt", "/tmp/ab.txt", "/srv/b.txt", "/etc/passwd"};
  // "otes/b.txt" ends the text of a path but not at a component. "/passwd" starts with the root,
  // which meets "etc" in "/etc/passwd" and so does not match.
  const std::pair<std::string, std::optional<std::string>> cases[] = {
      {"b.txt", "/home/u/notes/b.txt"},  // the first recorded match
      {"ab.txt", "/tmp/ab.txt"},
      {"notes/b.txt", "/home/u/notes/b.txt"},
      {"otes/b.txt", std::nullopt},
      {"/etc/passwd", "/etc/passwd"},
      {"/passwd", std::nullopt},
      {"c.txt", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [reported, expected] : cases)
    EXPECT_EQ(match_dropped_file(paths, reported), expected) << reported;
}

TEST(FileGrants, ADialogAnswerGrantsOnlyTheEntriesOfItsInput) {
  FileGrants grants;
  // The answer is for the input "upload" and mixes two entry shapes, an object and an array. An
  // entry with another key, or with text in place of a file, must grant nothing.
  grants.grant_dialog_answer(R"({"target_name":"upload","values":[
      {"key":"upload","text":null,"file":{"path":"/home/u/b.png","size":1}},
      ["upload",null,{"path":"/home/u/a.png"}],
      {"key":"other","text":null,"file":{"path":"/page/made/up"}},
      {"key":"upload","text":"/not/a/file","file":null}]})");
  EXPECT_TRUE(grants.granted("/home/u/b.png"));
  EXPECT_TRUE(grants.granted("/home/u/a.png"));
  EXPECT_FALSE(grants.granted("/page/made/up"));
  EXPECT_FALSE(grants.granted("/not/a/file"));
  // Empty text, broken JSON, and JSON of the wrong shape or with missing parts: the calls only
  // have to return normally, so no expectation follows.
  for (const char* junk :
       {"", "not json", "[]", R"({"target_name":1,"values":[]})", R"({"target_name":"x"})"}) {
    grants.grant_dialog_answer(junk);
  }
}

}  // namespace
}  // namespace tavik::desktop_host
