/*
 * Renders small components into a TestDom and checks what the diff does to the page. Each
 * component copies its signal into a global while it renders, so a test first builds the TestDom,
 * then sets the signal through that global and calls settle() before it looks at the result.
 * Results are judged three ways: by the HTML against a string built by hand, by the addresses of
 * DomNode objects to tell a kept node from a new one, and by counts of the operations in the last
 * batch. The plain globals that choose a layout or row shape outlive a test, so a test that
 * depends on one sets it before building its TestDom.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "veltra/testing/test_dom.h"
#include "veltra/vdom/hooks.h"
#include "veltra/vdom/html.h"

namespace veltra {
namespace {

using testing::TestDom;
using namespace veltra::html;

// A keyed list driven from the test through a signal the component exposes.
Signal<std::vector<int>> g_rows;
// A plain flag, not a signal: changing it renders nothing by itself, and the component reads it at
// its next render.
bool g_rows_in_fragment = false;

Element KeyedList() {
  auto rows = use_signal(std::vector<int>{});
  g_rows = rows;
  std::vector<Element> items;
  for (int r : rows.read()) items.push_back(li({key(r), attr("data-row", r)}, std::to_string(r)));
  if (g_rows_in_fragment) {
    // The list is one slot among siblings: no whole child list to append to.
    return ul({id("list")}, li({}, "head"), items, li({}, "tail"));
  }
  return ul({id("list")}, items);
}

// Builds the markup from the row numbers alone, without the element builders or the diff, so that
// an error there cannot show up on both sides of a comparison.
std::string expected_html(const std::vector<int>& rows, bool in_fragment) {
  std::string out = "<ul id=\"list\">";
  if (in_fragment) out += "<li>head</li>";
  for (int r : rows) out += "<li data-row=\"" + std::to_string(r) + "\">" + std::to_string(r) + "</li>";
  // An empty list between siblings leaves a placeholder comment to hold its position, while an
  // empty list that is the whole child list leaves nothing. With no rows in a fragment the result
  // is head, <!---->, tail.
  if (in_fragment && rows.empty()) out += "<!---->";
  if (in_fragment) out += "<li>tail</li>";
  return out + "</ul>";
}

TEST(KeyedDiff, ReorderMovesNodesInsteadOfRecreatingThem) {
  g_rows_in_fragment = false;
  TestDom dom(KeyedList);
  g_rows.set({1, 2, 3, 4, 5});
  dom.settle();
  std::map<int, const DomNode*> before;
  // The address of a DomNode stands for its identity: the same address after the edit means that
  // the node was moved or left alone, not built again.
  for (int r : {1, 2, 3, 4, 5}) before[r] = &dom.node(*dom.find_by_key(std::to_string(r)));

  g_rows.set({5, 2, 3, 4, 1});  // swap the ends
  dom.settle();
  EXPECT_EQ(dom.html(), expected_html({5, 2, 3, 4, 1}, false));
  EXPECT_EQ(dom.last_batch_count(MutationOp::CreateElement), 0u);
  EXPECT_EQ(dom.last_batch_count(MutationOp::Remove), 0u);
  // Rows 2, 3 and 4 keep their order, so moving 5 and 1 is enough. The sum leaves open which of
  // the three operations makes each move, but a third move would fail.
  EXPECT_EQ(dom.last_batch_count(MutationOp::InsertBefore) +
                dom.last_batch_count(MutationOp::AppendChildren) +
                dom.last_batch_count(MutationOp::InsertAfter),
            2u);
  for (int r : {1, 2, 3, 4, 5}) EXPECT_EQ(&dom.node(*dom.find_by_key(std::to_string(r))), before[r]) << r;
}

// Each round edits the list left by the round before, so the diff also starts from trees that
// earlier diffs produced. The fixed seed makes a failing round repeatable.
TEST(KeyedDiff, RandomEditsMatchAFreshRenderAndKeepSurvivingNodes) {
  std::mt19937 rng(7);
  for (bool in_fragment : {false, true}) {
    g_rows_in_fragment = in_fragment;
    TestDom dom(KeyedList);
    std::vector<int> rows;
    // Keys only count up and are not given out again within one TestDom, so a key found in both
    // the old and the new list is a row that survived, not one that was dropped and came back.
    int next_key = 0;
    for (int round = 0; round < 300; ++round) {
      std::map<int, const DomNode*> before;
      for (int r : rows) before[r] = &dom.node(*dom.find_by_key(std::to_string(r)));
      // Drop some, shuffle some, add some.
      std::vector<int> next;
      for (int r : rows) {
        if (rng() % 5 != 0) next.push_back(r);
      }
      if (!next.empty() && rng() % 2) {
        // The two positions may be equal, which leaves the order as it was.
        std::size_t a = rng() % next.size(), b = rng() % next.size();
        std::swap(next[a], next[b]);
      }
      if (rng() % 4 == 0) std::shuffle(next.begin(), next.end(), rng);
      for (int n = rng() % 4; n > 0; --n) {
        // The modulus is size + 1 so that a row can also land after the last one. For three rows
        // the position runs from 0 to 3.
        next.insert(next.begin() + static_cast<long>(next.empty() ? 0 : rng() % (next.size() + 1)),
                    next_key++);
      }
      // Comes after the insertions so that the list really ends up empty, which takes the
      // placeholder path in a fragment. The next round then starts from no rows at all.
      if (rng() % 10 == 0) next.clear();
      rows = next;
      g_rows.set(rows);
      dom.settle();
      // An ASSERT, since every later round builds on this tree and would only repeat the first
      // mismatch.
      ASSERT_EQ(dom.html(), expected_html(rows, in_fragment)) << "round " << round;
      for (int r : rows) {
        // Rows added in this round have no earlier node to compare with.
        if (before.count(r)) {
          ASSERT_EQ(&dom.node(*dom.find_by_key(std::to_string(r))), before[r]) << "row " << r;
        }
      }
    }
  }
}

// Half open: range(0, 3) gives 0, 1, 2, and from >= to gives an empty list.
std::vector<int> range(int from, int to) {
  std::vector<int> out;
  for (int r = from; r < to; ++r) out.push_back(r);
  return out;
}

TEST(KeyedDiff, LongReordersAndRepeatedKeysMatchAFreshRender) {
  std::vector<int> shuffled = range(0, 3000);
  std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(11));
  std::vector<int> reversed = range(0, 3000);
  std::reverse(reversed.begin(), reversed.end());
  std::vector<int> swapped = range(0, 3000);
  // Rows 0 and 2999 stay in place, so the lists still agree at both ends and the swapped pair lies
  // just inside them.
  std::swap(swapped[1], swapped[2998]);
  struct Case {
    const char* name;
    std::vector<int> before, after;
    bool nodes_kept;  // every key is unique on both sides
  };
  // In the half-and-half case keys 1500 to 2999 survive, 0 to 1499 go and 3000 to 4499 are new.
  // The cases with repeated keys are short and check the markup only.
  const Case cases[] = {
      {"reversed", range(0, 3000), reversed, true},
      {"shuffled", range(0, 3000), shuffled, true},
      {"two rows swapped", range(0, 3000), swapped, true},
      {"half dropped, half new", range(0, 3000), range(1500, 4500), true},
      {"a key repeated in the new list", {1, 2, 3, 4, 5}, {5, 2, 2, 3, 1}, false},
      {"a key repeated in the old list", {1, 2, 2, 3, 4}, {4, 3, 2, 1}, false},
      {"every key repeated", {7, 7, 7}, {7, 7}, false},
  };
  for (const Case& c : cases) {
    for (bool in_fragment : {false, true}) {
      g_rows_in_fragment = in_fragment;
      TestDom dom(KeyedList);
      g_rows.set(c.before);
      dom.settle();
      std::map<int, const DomNode*> before;
      // A repeated key overwrites its entry, so the map holds one node per key. That does no harm,
      // as the map is read only for cases whose keys are unique.
      for (int r : c.before) before[r] = &dom.node(*dom.find_by_key(std::to_string(r)));
      g_rows.set(c.after);
      dom.settle();
      ASSERT_EQ(dom.html(), expected_html(c.after, in_fragment))
          << c.name << (in_fragment ? ", in a fragment" : "");
      // With a repeated key there is no single answer to which old node belongs to which new row,
      // so only the HTML is compared.
      if (!c.nodes_kept) continue;
      for (int r : c.after) {
        if (before.count(r)) {
          ASSERT_EQ(&dom.node(*dom.find_by_key(std::to_string(r))), before[r]) << c.name << ", row " << r;
        }
      }
    }
  }
}

// The same edits with each row a component, of each shape a row takes: an
// element, a fragment of two, a component that renders another. A row's
// version is in its props, so a changed one renders again and an equal one
// is kept; the click on its first element reaches the handler of its last
// render.
struct VersionedRow {
  int id = 0;
  int version = 0;
  bool operator==(const VersionedRow&) const = default;
};
// A list rather than one value, so that a click that runs two handlers, or none, is seen as well
// as one that runs the wrong handler.
std::vector<std::string> g_clicked;

Element row_item(const VersionedRow& r) {
  const std::string label = fmt::format("{}.{}", r.id, r.version);
  // The handler captures the label by value and so carries the version it was rendered with. If
  // row 4 moves from version 0 to 1 and the old handler stays in use, a click records "4.0"
  // instead of "4.1".
  return li({attr("data-row", r.id), on_click([label] { g_clicked.push_back(label); })}, label);
}
Element ElementRow(const VersionedRow& r) { return row_item(r); }
Element FragmentRow(const VersionedRow& r) { return fragment({row_item(r), li({}, "more")}); }
// Adds no markup of its own: the row's first node belongs to the inner component, so moving the
// row means finding its nodes through two levels.
Element NestedRow(const VersionedRow& r) { return component(ElementRow, r); }

Signal<std::vector<VersionedRow>> g_component_rows;
// Read while ComponentList renders, so it is set before the TestDom is built and stays the same
// for that TestDom's life.
Element (*g_row_component)(const VersionedRow&) = ElementRow;

Element ComponentList() {
  auto rows = use_signal(std::vector<VersionedRow>{});
  g_component_rows = rows;
  std::vector<Element> items;
  // The key is the id alone. With the version in it, a changed row would count as a new one and
  // lose its node.
  for (const VersionedRow& r : rows.read()) items.push_back(component(g_row_component, r, r.id));
  return ul({id("list")}, items);
}

TEST(KeyedDiff, RowsAsComponentsOfEachShapeFollowRandomEdits) {
  struct Shape {
    const char* name;
    Element (*row)(const VersionedRow&);
    const char* after_row;  // what the row renders after its own item
  };
  const Shape shapes[] = {
      {"element", ElementRow, ""}, {"fragment", FragmentRow, "<li>more</li>"}, {"nested", NestedRow, ""}};
  for (const Shape& shape : shapes) {
    g_row_component = shape.row;
    // Seeded again for each shape, so all three go through the same edits and a failure in just
    // one of them points at that shape.
    std::mt19937 rng(5);
    TestDom dom(ComponentList);
    std::vector<VersionedRow> rows;
    int next_key = 0;
    for (int round = 0; round < 200; ++round) {
      std::map<int, const DomNode*> before;
      for (const VersionedRow& r : rows) before[r.id] = &dom.node(*dom.find_by_key(std::to_string(r.id)));
      std::vector<VersionedRow> next;
      // Works on a copy, so raising the version leaves the old list untouched. The row keeps its
      // id and its props now differ.
      for (VersionedRow r : rows) {
        if (rng() % 5 == 0) continue;
        if (rng() % 4 == 0) ++r.version;
        next.push_back(r);
      }
      if (rng() % 3 == 0) std::shuffle(next.begin(), next.end(), rng);
      for (int n = rng() % 4; n > 0; --n) {
        // Needs no check for an empty list: the modulus is then 1 and the position 0.
        next.insert(next.begin() + static_cast<long>(rng() % (next.size() + 1)), VersionedRow{next_key++, 0});
      }
      if (rng() % 10 == 0) next.clear();
      rows = next;
      g_component_rows.set(rows);
      dom.settle();

      std::string expected = "<ul id=\"list\">";
      for (const VersionedRow& r : rows) {
        // Row 4 at version 1 in the fragment shape gives <li data-row="4">4.1</li><li>more</li>.
        expected += fmt::format("<li data-row=\"{0}\">{0}.{1}</li>{2}", r.id, r.version, shape.after_row);
      }
      // The ids the page gives elements with listeners differ between runs.
      const std::string html = std::regex_replace(dom.html(), std::regex(" data-veltra-id=\"[0-9]+\""), "");
      ASSERT_EQ(html, expected + "</ul>") << shape.name << ", round " << round;
      for (const VersionedRow& r : rows) {
        if (before.count(r.id)) {
          // Looked up by id only, so a row whose version changed must keep its node too, not just
          // a row with equal props.
          ASSERT_EQ(&dom.node(*dom.find_by_key(std::to_string(r.id))), before[r.id])
              << shape.name << ", row " << r.id;
        }
      }
      // An empty list has no row to click, and its size would make the modulus below zero.
      if (rows.empty()) continue;
      const VersionedRow& clicked = rows[rng() % rows.size()];
      g_clicked.clear();
      dom.click(*dom.find_by_key(std::to_string(clicked.id)));
      // Compares the whole list: exactly one handler ran, and it came from the row's current
      // version.
      ASSERT_EQ(g_clicked, std::vector<std::string>{fmt::format("{}.{}", clicked.id, clicked.version)})
          << shape.name << ", round " << round;
    }
  }
}

// Slots that come and go keep their siblings where they are.
Signal<bool> g_open;

// The two optional slots are written differently, one with empty() and one with std::nullopt, and
// both hold their place with a placeholder. The number of slots therefore stays the same whether
// open or closed.
Element Slots() {
  auto open = use_signal(false);
  g_open = open;
  return div({id("column")}, div({id("header")}, "header"),
             open.read() ? div({id("dialog")}, "dialog") : empty(), div({id("scroll")}, "messages"),
             open.read() ? std::optional<Element>(span({}, "popup")) : std::nullopt, div({id("composer")}));
}

TEST(Diff, PlaceholdersKeepSiblingPositionsAndNodes) {
  TestDom dom(Slots);
  EXPECT_EQ(dom.html(),
            "<div id=\"column\"><div id=\"header\">header</div><!----><div id=\"scroll\">messages</div>"
            "<!----><div id=\"composer\"></div></div>");
  const DomNode* scroll = &dom.node(*dom.find_by_id("scroll"));
  g_open.set(true);
  dom.settle();
  EXPECT_EQ(dom.html(),
            "<div id=\"column\"><div id=\"header\">header</div><div id=\"dialog\">dialog</div>"
            "<div id=\"scroll\">messages</div><span>popup</span><div id=\"composer\"></div></div>");
  // The scroll element sits between the two slots that change, so a diff that shifted siblings
  // would rebuild it or reuse it for other content.
  EXPECT_EQ(&dom.node(*dom.find_by_id("scroll")), scroll);
  // One replacement for each slot: the dialog and the popup each take the place of a placeholder.
  EXPECT_EQ(dom.last_batch_count(MutationOp::ReplaceWith), 2u);
  g_open.set(false);
  dom.settle();
  EXPECT_EQ(&dom.node(*dom.find_by_id("scroll")), scroll);
  EXPECT_EQ(dom.last_batch_count(MutationOp::CreatePlaceholder), 2u);
}

// Attributes, properties and inner HTML follow the tree.
Signal<int> g_step;

Element Form() {
  auto step = use_signal(0);
  g_step = step;
  // Only step 1 differs. Steps 0 and 2 describe the same tree, so going on to 2 checks that what
  // step 1 set is taken back.
  const int s = step.read();
  return div(
      {}, input({id("box"), type("checkbox"), checked(s == 1), disabled(s == 1), value(s == 1 ? "on" : "")}),
      a({id("link"), href(s == 1 ? "javascript:alert(1)" : "https://tavik.example/u/1"),
         s == 1 ? title("profile") : Attr::nothing()},
        "profile"),
      div({id("raw"), s == 1 ? dangerous_inner_html("<b>bold</b>") : Attr::nothing()},
          s == 1 ? empty() : text("plain")),
      svg({id("icon"), view_box("0 0 24 24")}, path({d("M0 0L24 24")})));
}

TEST(Diff, AttributesPropertiesAndInnerHtmlFollowTheTree) {
  TestDom dom(Form);
  // Kept for the whole test: the input is updated in place, so its id stays valid through both
  // steps.
  const ElementId box = *dom.find_by_id("box");
  // A property that is off reads "false", while a boolean attribute that is off is missing
  // altogether. Hence the two kinds of check for checked and disabled.
  EXPECT_EQ(dom.property(box, "checked"), "false");
  EXPECT_FALSE(dom.attribute(box, "disabled"));
  EXPECT_EQ(dom.attribute(*dom.find_by_id("link"), "href"), "https://tavik.example/u/1");
  EXPECT_EQ(dom.node(*dom.find_by_id("icon")).namespace_uri(), kSvgNamespace);
  // The path names no namespace in Form, yet it must be created in that of the svg around it.
  EXPECT_EQ(dom.node(*dom.find_by_id("icon")).children()[0]->namespace_uri(), kSvgNamespace);

  g_step.set(1);
  dom.settle();
  EXPECT_EQ(dom.property(box, "checked"), "true");
  EXPECT_EQ(dom.property(box, "value"), "on");
  EXPECT_EQ(dom.attribute(box, "disabled"), "true");
  // An address that could run script is left out.
  EXPECT_FALSE(dom.attribute(*dom.find_by_id("link"), "href"));
  EXPECT_EQ(dom.attribute(*dom.find_by_id("link"), "title"), "profile");
  EXPECT_EQ(dom.html(*dom.find_by_id("raw")), "<div id=\"raw\"><b>bold</b></div>");

  g_step.set(2);
  dom.settle();
  EXPECT_EQ(dom.property(box, "checked"), "false");
  EXPECT_FALSE(dom.attribute(box, "disabled"));
  EXPECT_FALSE(dom.attribute(*dom.find_by_id("link"), "title"));
  // The way back has to clear the raw markup and bring back the text child; leaving out either
  // step would show here.
  EXPECT_EQ(dom.html(*dom.find_by_id("raw")), "<div id=\"raw\">plain</div>");
}

// More listener names than the diff gathers in place, then fewer: only the
// names that came, went or changed their stop reach the page.
Signal<int> g_listener_step;

Element ManyListeners() {
  auto step = use_signal(0);
  g_listener_step = step;
  // Only click gets this value. Step 2 differs from step 1 in two ways: keydown is missing and
  // click stops the propagation.
  const auto stop = step.read() == 2 ? Propagation::Stop : Propagation::Bubble;
  Attrs attrs = step.read() == 2
                    ? Attrs{id("b"), on_click([] {}, stop), on_input([] {}), on_focus([] {}), on_blur([] {})}
                    : Attrs{id("b"),         on_click([] {}), on_input([] {}),
                            on_focus([] {}), on_blur([] {}),  on_keydown([] {})};
  return button(std::move(attrs), "b");
}

TEST(Diff, ListenersChangeOnlyWhereTheirNamesOrStopsDo) {
  TestDom dom(ManyListeners);
  EXPECT_EQ(dom.last_batch_count(MutationOp::NewEventListener), 5u);
  g_listener_step.set(1);  // fresh handlers, same names
  dom.settle();
  // The closures are new on each render, but the names and stops are equal, so handlers change on
  // the native side with no listener traffic to the page.
  EXPECT_EQ(dom.last_batch_count(MutationOp::NewEventListener), 0u);
  EXPECT_EQ(dom.last_batch_count(MutationOp::RemoveEventListener), 0u);
  g_listener_step.set(2);  // keydown gone, click now stops
  dom.settle();
  // Two removals and one addition: keydown goes for good, while click is removed and registered
  // again to carry its new stop.
  EXPECT_EQ(dom.last_batch_count(MutationOp::RemoveEventListener), 2u);
  EXPECT_EQ(dom.last_batch_count(MutationOp::NewEventListener), 1u);
}

TEST(Diff, AReloadedPageGetsTheSameTreeAndStateUnderFreshIds) {
  g_rows_in_fragment = true;
  TestDom dom(KeyedList);
  g_rows.set({3, 1, 2});
  dom.settle();
  const std::string html = dom.html();
  dom.reload();
  EXPECT_EQ(dom.html(), html);
  // A reorder after the reload shows that the signal still drives the component and that later
  // edits find the nodes of the reloaded page.
  g_rows.set({1, 2, 3});
  dom.settle();
  EXPECT_EQ(dom.html(), expected_html({1, 2, 3}, true));
}

TEST(Diff, FreedIdsAreReused) {
  g_rows_in_fragment = false;
  TestDom dom(KeyedList);
  g_rows.set({1, 2, 3});
  dom.settle();
  const std::size_t live = dom.tree().live_node_count();
  // No key is shared by two rounds in a row: {10, 20, 30}, then {11, 21, 31}, up to {29, 39, 49}.
  // Each round thus replaces all three rows.
  for (int i = 0; i < 20; ++i) {
    g_rows.set({10 + i, 20 + i, 30 + i});
    dom.settle();
  }
  EXPECT_EQ(dom.tree().live_node_count(), live);
  std::vector<ElementId> ids;
  for (int k : {29, 39, 49}) ids.push_back(*dom.find_by_key(std::to_string(k)));
  // The loop makes 60 rows, so handing out a fresh id every time would pass 20 long before the
  // end. The bound leaves some room and does not fix the order of reuse.
  EXPECT_LT(*std::max_element(ids.begin(), ids.end()), 20u);
}

// Rows of one shape, enough nodes each to be cloned from a template.
Signal<std::vector<int>> g_clone_rows;
// Set to 0 before a click; no test here has a row 0, so 0 afterwards means that no handler ran.
int g_clicked_row = 0;

Element ClonedRows() {
  auto rows = use_signal(std::vector<int>{});
  g_clone_rows = rows;
  std::vector<Element> items;
  for (int r : rows.read()) {
    // Class, text, attribute and handler all depend on the row, so a clone that kept a value of
    // the row it was modelled on would show. The key is on the li and data-row on the button,
    // which lets a test find either one.
    items.push_back(li({key(r), class_(r % 2 ? "row odd" : "row")}, span({}, std::to_string(r)),
                       button({attr("data-row", r), on_click([r] { g_clicked_row = r; })}, "pick")));
  }
  return ul({id("list")}, items);
}

TEST(Diff, RowsClonedFromATemplateKeepTheirOwnIdsTextsAndHandlers) {
  TestDom dom(ClonedRows);
  g_clone_rows.set({1, 2, 3, 4});
  dom.settle();
  // Rows 4 and 2 survive in swapped order, 1 and 3 go, and 5, 6 and 7 are new, so kept rows and
  // fresh clones stand side by side.
  g_clone_rows.set({4, 5, 2, 6, 7});  // moves, removals and new clones
  dom.settle();
  std::string expected = "<ul id=\"list\">";
  for (int r : {4, 5, 2, 6, 7}) {
    const std::string n = std::to_string(r);
    // A button with a listener shows its id in the markup, and that id depends on allocation, so
    // it is looked up instead of written out.
    const ElementId button = *dom.find_by_attribute("data-row", n);
    expected += std::string("<li class=\"") + (r % 2 ? "row odd" : "row") + "\"><span>" + n +
                "</span><button data-row=\"" + n + "\" data-veltra-id=\"" + std::to_string(button) +
                "\">pick</button></li>";
    g_clicked_row = 0;
    dom.click(button);
    EXPECT_EQ(g_clicked_row, r);
  }
  EXPECT_EQ(dom.html(), expected + "</ul>");
}

TEST(Diff, NewRowsTakeTheirIdsAsOneRunEach) {
  for (bool at_once : {false, true}) {
    TestDom dom(ClonedRows);
    g_clone_rows.set({1, 2, 3, 4});
    dom.settle();
    // Within a row the button's text comes right after the button, and row 4 is made last, so this
    // is the top of the ids used by the first four rows.
    const ElementId highest = *dom.find_by_attribute("data-row", "4") + 1;  // its "pick" text
    // Clearing in a batch of its own frees the old ids before the new rows ask for any, so the new
    // rows must fit below the old top.
    if (!at_once) {
      g_clone_rows.set({});
      dom.settle();
    }
    g_clone_rows.set({11, 12, 13, 14});
    dom.settle();
    const char* how = at_once ? "replaced at once" : "cleared first";
    for (int r : {11, 12, 13, 14}) {
      const std::string n = std::to_string(r);
      const ElementId row = *dom.find_by_key(n);
      // li, span, its text, button, its text: in preorder, one id after another.
      EXPECT_EQ(*dom.find_by_attribute("data-row", n), row + 3) << how << ", " << n;
      // Replaced at once, the old rows' ids are freed after the new rows are made.
      if (!at_once) EXPECT_LE(row + 4, highest) << how << ", " << n;
    }
    g_clicked_row = 0;
    dom.click(*dom.find_by_attribute("data-row", "13"));
    EXPECT_EQ(g_clicked_row, 13) << how;
  }
}

// A list that is its element's whole child list and keeps none of its
// children is emptied by one operation, not a removal per child.
TEST(KeyedDiff, AWholeListWithNoSurvivorIsEmptiedAtOnce) {
  struct Case {
    const char* name;
    std::vector<int> before, after;
    bool in_fragment;
    // The expected counts of SetInnerHtml and of Remove in the batch that goes from before to
    // after.
    std::size_t emptied, removed;
  };
  // One survivor is enough to rule out emptying the element: from {1, 2, 3} to {3, 4, 5}, rows 1
  // and 2 are removed singly. Among siblings it is ruled out even without a survivor, since head
  // and tail would go too.
  const Case cases[] = {
      {"cleared", {1, 2, 3}, {}, false, 1, 0},
      {"every key new", {1, 2, 3}, {4, 5, 6, 7}, false, 1, 0},
      {"one key kept", {1, 2, 3}, {3, 4, 5}, false, 0, 2},
      {"first key kept", {1, 2, 3}, {1, 4}, false, 0, 2},
      {"cleared among siblings", {1, 2, 3}, {}, true, 0, 2},  // the first gives way to a placeholder
      {"every key new among siblings", {1, 2, 3}, {4, 5}, true, 0, 3},
  };
  for (const Case& c : cases) {
    g_rows_in_fragment = c.in_fragment;
    TestDom dom(KeyedList);
    g_rows.set(c.before);
    dom.settle();
    const std::size_t live = dom.tree().live_node_count();
    g_rows.set(c.after);
    dom.settle();
    EXPECT_EQ(dom.html(), expected_html(c.after, c.in_fragment)) << c.name;
    EXPECT_EQ(dom.last_batch_count(MutationOp::SetInnerHtml), c.emptied) << c.name;
    EXPECT_EQ(dom.last_batch_count(MutationOp::Remove), c.removed) << c.name;
    // The emptied rows' ids are free: the same number of rows again needs none more.
    g_rows.set(c.before);
    dom.settle();
    EXPECT_EQ(dom.tree().live_node_count(), live) << c.name;
    EXPECT_EQ(dom.html(), expected_html(c.before, c.in_fragment)) << c.name;
  }
  g_rows_in_fragment = false;
}

}  // namespace
}  // namespace veltra
