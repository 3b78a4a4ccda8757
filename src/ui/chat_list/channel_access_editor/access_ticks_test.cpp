/*
 * Checks the tick rules in two ways. A table runs short click sequences from a given draft and
 * compares both the resulting draft and the entry saved from it; a random walk then looks for a
 * sequence that lets a role post without viewing. Both go through apply, which maps a Tick value
 * to the function the click would call, with the role id filled in. A further test covers loading
 * a draft from an entry.
 */
#include "src/ui/chat_list/channel_access_editor/access_ticks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace tavik::chat_list::access_ticks {
namespace {

// Holds each role that a Tick value can name. tick_role_view needs the full list to spell out
// "everyone", and the random walk checks these roles after each step.
const std::vector<std::string> kRoles{"Member", "r-a", "r-b"};

// One tick as the screen offers it.
enum class Tick { All, EveryoneView, EveryonePost, ViewMember, ViewA, ViewB, PostMember, PostA, PostB };

// Handles each Tick value by name, and the random walk casts plain integers to Tick, so a new
// value needs a case here and a wider range there.
void apply(AccessDraft& d, Tick t, bool searchable) {
  switch (t) {
    case Tick::All:
      return tick_all(d, searchable);
    case Tick::EveryoneView:
      return tick_everyone_view(d, searchable);
    case Tick::EveryonePost:
      return tick_everyone_post(d);
    case Tick::ViewMember:
      return tick_role_view(d, "Member", kRoles, searchable);
    case Tick::ViewA:
      return tick_role_view(d, "r-a", kRoles, searchable);
    case Tick::ViewB:
      return tick_role_view(d, "r-b", kRoles, searchable);
    case Tick::PostMember:
      return tick_role_post(d, "Member");
    case Tick::PostA:
      return tick_role_post(d, "r-a");
    case Tick::PostB:
      return tick_role_post(d, "r-b");
  }
}

// The two braced values in a row order their members differently: a draft is {view_all, send_all,
// view, post}, while a saved entry is {view_roles, send_roles, view_all, send_all}.
struct Case {
  const char* name;
  AccessDraft start;
  std::vector<Tick> ticks;
  bool searchable;
  // Compared before saving. It can differ from `saved`: in a searchable group a closed draft stays
  // closed, yet its entry has view_all true.
  AccessDraft draft;
  groups_api::ChannelAccess saved;
};

TEST(AccessTicks, EachTickRuleAndTheEntryItSaves) {
  const AccessDraft open{};
  // Both flags have to be given as false, because a default AccessDraft is fully open.
  const AccessDraft closed{false, false, {}, {}};
  const Case cases[] = {
      {"no entry saves everything open", open, {}, false, open, {{}, {}, true, true}},
      {"untick all closes the channel", open, {Tick::All}, false, closed, {{}, {}, false, false}},
      {"tick all after untick all", open, {Tick::All, Tick::All}, false, open, {{}, {}, true, true}},
      {"posting a role without everyone viewing adds its view",
       closed,
       {Tick::PostA},
       false,
       {false, false, {"r-a"}, {"r-a"}},
       {{"r-a"}, {"r-a"}, false, false}},
      {"a role's post does nothing while everyone posts",
       open,
       {Tick::PostA},
       false,
       open,
       {{}, {}, true, true}},
      {"a role's view while everyone views lists the others, posting reduced to them",
       open,
       {Tick::ViewMember},
       false,
       {false, false, {"r-a", "r-b"}, {"r-a", "r-b"}},
       {{"r-a", "r-b"}, {"r-a", "r-b"}, false, false}},
      {"a role's view while everyone views keeps only the old posters who still view",
       {true, false, {}, {"Member", "r-b"}},
       {Tick::ViewMember},
       false,
       {false, false, {"r-a", "r-b"}, {"r-b"}},
       {{"r-a", "r-b"}, {"r-b"}, false, false}},
      {"unticking a role's view drops its post",
       {false, false, {"r-a", "r-b"}, {"r-a"}},
       {Tick::ViewA},
       false,
       {false, false, {"r-b"}, {}},
       {{"r-b"}, {}, false, false}},
      {"everyone view off keeps posters who view",
       {true, false, {"r-a"}, {"r-a", "r-b"}},
       {Tick::EveryoneView},
       false,
       {false, false, {"r-a"}, {"r-a"}},
       {{"r-a"}, {"r-a"}, false, false}},
      {"everyone post on opens viewing too", closed, {Tick::EveryonePost}, false, open, {{}, {}, true, true}},
      {"a role posting while everyone views",
       {true, false, {}, {}},
       {Tick::PostB},
       false,
       {true, false, {}, {"r-b"}},
       {{}, {"r-b"}, true, false}},
      {"searchable: view ticks do nothing",
       closed,
       {Tick::EveryoneView, Tick::ViewA},
       true,
       closed,
       {{}, {}, true, false}},
      {"searchable: the saved entry always views all",
       {false, false, {"r-a"}, {"r-a"}},
       {},
       true,
       {false, false, {"r-a"}, {"r-a"}},
       {{}, {"r-a"}, true, false}},
      {"searchable: untick all POST", open, {Tick::All}, true, {true, false, {}, {}}, {{}, {}, true, false}},
      {"searchable: tick all POST", closed, {Tick::All}, true, open, {{}, {}, true, true}},
  };
  // Each row starts from its own copy of the draft, so rows do not affect one another and may
  // stand in any order. The row's name is printed when a check fails.
  for (const Case& c : cases) {
    AccessDraft d = c.start;
    for (Tick t : c.ticks) apply(d, t, c.searchable);
    EXPECT_EQ(d, c.draft) << c.name;
    EXPECT_EQ(entry_from(d, c.searchable), c.saved) << c.name;
  }
}

TEST(AccessTicks, TheDraftStartsFromTheEntry) {
  EXPECT_EQ(draft_from(nullptr), AccessDraft{});
  // The view roles are given out of order on purpose of the check: the draft keeps them in a set,
  // so r-b, r-a compares equal to r-a, r-b.
  const groups_api::ChannelAccess entry{{"r-b", "r-a"}, {"r-a"}, false, false};
  EXPECT_EQ(draft_from(&entry), (AccessDraft{false, false, {"r-a", "r-b"}, {"r-a"}}));
}

// Whatever the ticks, nobody may post in a channel they may not view.
TEST(AccessTicks, NoTickSequencePostsWithoutViewing) {
  // The fixed seed makes the engine give the same numbers each time, so the run and step printed
  // on a failure can be found again with the same library.
  std::mt19937 random(20261215);
  // Both ends are included, so 0 to 8 covers the nine Tick values.
  std::uniform_int_distribution<int> pick(0, 8);
  for (int run = 0; run < 2000; ++run) {
    const bool searchable = run % 4 == 0;
    // Odd runs start open and even ones closed. Searchable runs are multiples of four, so they
    // start closed.
    AccessDraft d = run % 2 ? AccessDraft{} : AccessDraft{false, false, {}, {}};
    for (int step = 0; step < 12; ++step) {
      apply(d, static_cast<Tick>(pick(random)), searchable);
      // Saved after each step and not just at the end, since the user may press Save after any
      // click.
      const groups_api::ChannelAccess saved = entry_from(d, searchable);
      for (const std::string& role : kRoles) {
        if (!shows_role_post(d, role)) continue;
        ASSERT_TRUE(shows_role_view(d, role, searchable)) << "run " << run << " step " << step << " " << role;
        // The saved entry is checked apart from the draft, because entry_from builds its view list
        // anew and may turn it into view_all.
        const bool views = saved.view_all || std::ranges::count(saved.view_roles, role) > 0;
        ASSERT_TRUE(views) << "run " << run << " step " << step << " " << role;
      }
      // In a searchable run the two checks above pass through the public viewing alone. This one
      // looks at the draft's own flags, so it also tests the rule there.
      ASSERT_TRUE(!d.send_all || d.view_all) << "run " << run << " step " << step;
    }
  }
}

}  // namespace
}  // namespace tavik::chat_list::access_ticks
