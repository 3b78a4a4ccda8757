/*
 * Drives the tree with mutation batches and checks the resulting HTML, node lookups, queued
 * "mounted" ids and error messages. A typical test writes operations, calls apply() and inspects
 * the tree; later batches build on the ids and links that earlier ones left. A refusal puts writer
 * and tree out of step, so the table of refused operations resets both before each case. Two tests
 * hand raw bytes to the tree and leave the writer unused.
 */
#include "veltra/dom/dom_tree.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "veltra/dom/mutation_writer.h"

namespace veltra {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Ids = std::initializer_list<ElementId>;

// gtest makes a new fixture for each test, so every test begins with an unused writer and a tree
// that holds only the mount element.
class DomTreeTest : public ::testing::Test {
 protected:
  // Applies what was written to `w` as one batch and expects success.
  void apply() {
    auto r = tree.apply(w.finish());
    // A failed ASSERT returns from this helper only; the calling test runs on with whatever the
    // tree then holds.
    ASSERT_TRUE(r) << r.error().message;
  }
  std::string apply_error() {
    auto r = tree.apply(w.finish());
    // Success gives an empty string, which no expected message can be found in, so an operation
    // that is wrongly accepted still fails the test.
    return r ? "" : r.error().message;
  }
  // The span views the caller's braced list, whose array lives only for the duration of the call.
  // The same holds for the three helpers below.
  void append(ElementId parent, Ids ids) { w.append_children(parent, std::span(ids.begin(), ids.size())); }
  void before(ElementId anchor, Ids ids) { w.insert_before(anchor, std::span(ids.begin(), ids.size())); }
  void after(ElementId anchor, Ids ids) { w.insert_after(anchor, std::span(ids.begin(), ids.size())); }
  void replace(ElementId old, Ids ids) { w.replace_with(old, std::span(ids.begin(), ids.size())); }
  // A <ul> (id 1) under the mount element holding <li>s with the given ids,
  // each with its id as text (text node id + 100).
  void list(Ids items) {
    // Usable once per tree, as it creates id 1. Item ids must differ from 1 and must not be 100
    // apart: 10 also takes 110 for its text.
    w.create_element(1, "ul");
    for (ElementId id : items) {
      w.create_element(id, "li");
      w.create_text(id + 100, std::to_string(id));
      append(id, {id + 100});
      append(1, {id});
    }
    append(0, {1});
    apply();
  }
  std::string items() const {
    std::string out;
    // Needs a live node 1. Joins the items' texts without a separator, so 10, 11, 12 reads
    // "101112".
    for (const DomNode* c : tree.find(1)->children()) out += c->text_content();
    return out;
  }

  // Both live through all batches of a test, because batches share one string table. A test that
  // resets the writer must reset the tree with it.
  MutationWriter w;
  DomTree tree;
};

TEST_F(DomTreeTest, StartsWithTheMountElement) {
  EXPECT_EQ(tree.root().id(), 0u);
  EXPECT_EQ(tree.root().tag(), "div");
  EXPECT_EQ(*tree.root().attribute("data-veltra-id"), "0");
  EXPECT_EQ(tree.html(), "");
  // The mount element counts as a live node.
  EXPECT_EQ(tree.live_node_count(), 1u);
}

TEST_F(DomTreeTest, BuildsElementsTextAndPlaceholders) {
  w.create_element(1, "DIV");
  w.set_attribute(1, "Class", "card");
  w.create_text(2, "Hi & <bye>");
  w.create_placeholder(3);
  w.create_element(4, "img");
  w.set_attribute(4, "alt", "a \"b\"");
  append(1, {2, 3, 4});
  append(0, {1});
  apply();
  // Tag "DIV" and attribute "Class" come out in lower case. The text escapes "<" and ">", the
  // attribute value only its quotes, and the img has no end tag.
  EXPECT_EQ(tree.html(), R"(<div class="card">Hi &amp; &lt;bye&gt;<!----><img alt="a &quot;b&quot;"></div>)");
  const DomNode* div = tree.find(1);
  ASSERT_NE(div, nullptr);
  EXPECT_EQ(div->parent(), &tree.root());
  EXPECT_EQ(div->children().size(), 3u);
  EXPECT_EQ(div->children()[1]->kind(), DomNodeKind::Placeholder);
  EXPECT_EQ(*div->attribute("CLASS"), "card");
  EXPECT_EQ(div->namespace_uri(), kHtmlNamespace);
}

TEST_F(DomTreeTest, AttributesKeepTheirPlaceAndSvgKeepsItsCase) {
  w.create_element(1, "p");
  w.set_attribute(1, "id", "x");
  w.set_attribute(1, "title", "t");
  w.set_attribute(1, "id", "y");  // same place, new value
  // On an HTML element the name is lowered before the search, so "TITLE" removes "title". The next
  // call finds nothing and must still succeed.
  w.remove_attribute(1, "TITLE");
  w.remove_attribute(1, "absent");
  w.create_element_ns(2, "svg", kSvgNamespace);
  w.set_attribute(2, "viewBox", "0 0 24 24");
  w.create_element_ns(3, "linearGradient", kSvgNamespace);
  w.create_element_ns(4, "use", kSvgNamespace);
  w.set_attribute_ns(4, "xlink:href", kXLinkNamespace, "#a");
  // Same namespace and local name as the line before, so it replaces "#a". Three calls therefore
  // leave two attributes.
  w.set_attribute_ns(4, "xlink:href", kXLinkNamespace, "#b");
  w.set_attribute_ns(4, "xml:lang", kXmlNamespace, "en");
  append(2, {3, 4});
  append(0, {1, 2});
  apply();
  EXPECT_EQ(tree.html(), R"(<p id="y"></p><svg viewBox="0 0 24 24"><linearGradient></linearGradient>)"
                         R"(<use xlink:href="#b" xml:lang="en"></use></svg>)");
  const DomNode* use = tree.find(4);
  ASSERT_EQ(use->attributes().size(), 2u);
  EXPECT_EQ(use->attributes()[0].ns, kXLinkNamespace);
  EXPECT_EQ(use->attributes()[0].local_name, "href");
  EXPECT_EQ(*use->attribute("xlink:href"), "#b");
  EXPECT_EQ(tree.find(2)->attribute("viewbox"), nullptr);  // not an HTML element: exact case
}

TEST_F(DomTreeTest, PropertiesStayOutOfTheHtml) {
  w.create_element(1, "input");
  w.set_property(1, "value", "typed");
  w.set_bool_property(1, "checked", true);
  append(0, {1});
  apply();
  EXPECT_EQ(tree.html(), "<input>");
  // std::get throws if the property holds the other type, so these lines check the stored type
  // along with the value.
  EXPECT_EQ(std::get<std::string>(*tree.find(1)->property("value")), "typed");
  EXPECT_TRUE(std::get<bool>(*tree.find(1)->property("checked")));
  EXPECT_EQ(tree.find(1)->property("disabled"), nullptr);
}

TEST_F(DomTreeTest, TextUpdatesAndInnerHtml) {
  w.create_element(1, "div");
  w.create_text(2, "old");
  w.create_element(3, "b");
  append(1, {2, 3});
  append(0, {1});
  apply();
  w.set_text(2, "new");
  apply();
  EXPECT_EQ(tree.html(), "<div>new<b></b></div>");

  w.set_inner_html(1, "<i>x</i>");  // drops the children and frees their ids
  w.create_element(2, "span");      // so id 2 can be used again
  append(1, {2});
  apply();
  // The markup comes first and the span appended afterwards follows it.
  EXPECT_EQ(tree.html(), "<div><i>x</i><span></span></div>");
  EXPECT_EQ(tree.find(3), nullptr);
  EXPECT_EQ(tree.find(1)->html_content(), "<i>x</i>");
}

TEST_F(DomTreeTest, KeyedMovesOfAttachedNodes) {
  list({10, 11, 12, 13, 14});
  ASSERT_EQ(items(), "1011121314");

  struct Step {
    const char* what;
    std::function<void()> write;
    const char* expected;
  };
  // The steps build on each other: each starts from the order the previous one expects. In "listed
  // twice lands last", 11 10 13 14 12 loses 11 and 13, and they return as 13, 11, giving 10 14 12
  // 13 11. "after own next sibling" moves 14 and 12 to where they already are, so the order stays
  // the same.
  const Step steps[] = {
      {"last to front", [&] { before(10, {14}); }, "1410111213"},
      {"two after the first",
       [&] {
         after(14, {12, 11});
       },
       "1412111013"},
      {"append attached nodes",
       [&] {
         append(1, {14, 12});
       },
       "1110131412"},
      {"listed twice lands last",
       [&] {
         append(1, {11, 13, 11});
       },
       "1014121311"},
      {"after own next sibling",
       [&] {
         after(10, {14, 12});
       },
       "1014121311"},
      {"before itself's neighbour",
       [&] {
         before(14, {13, 11});
       },
       "1013111412"},
  };
  for (const Step& s : steps) {
    s.write();
    apply();
    EXPECT_EQ(items(), s.expected) << s.what;
  }
  // Mount element, ul, five li and five texts make 12: moving nodes neither frees nor creates any.
  EXPECT_EQ(tree.live_node_count(), 1u + 1 + 5 + 5);
}

TEST_F(DomTreeTest, ReplaceWithFreesTheOldSubtreeButKeepsMovedNodes) {
  list({10, 11, 12});
  w.create_element(20, "p");
  // Node 111 lies inside the node being replaced, which is allowed because only the new parent and
  // its ancestors are refused. It has to be out of 11 before 11 is freed.
  replace(11, {20, 111});  // 111, the text of 11, moves out first
  apply();
  EXPECT_EQ(tree.html(), "<ul><li>10</li><p></p>11<li>12</li></ul>");
  EXPECT_EQ(tree.find(11), nullptr);
  ASSERT_NE(tree.find(111), nullptr);
  EXPECT_EQ(tree.find(111)->parent(), tree.find(1));
}

TEST_F(DomTreeTest, RemoveFreesEveryIdStillUnderTheNode) {
  list({10, 11});
  append(0, {111});  // the text of 11 leaves its <li> before the list goes
  w.remove(1);
  apply();
  EXPECT_EQ(tree.html(), "11");
  for (ElementId gone : {1u, 10u, 11u, 110u}) EXPECT_EQ(tree.find(gone), nullptr) << gone;
  // Of the six nodes only the mount element and text 111 are left; 1, 10, 11 and 110 went with the
  // list.
  EXPECT_EQ(tree.live_node_count(), 2u);

  // Freed ids are used again for new nodes, in the same batch as a removal too.
  w.create_element(1, "section");
  w.create_text(10, "again");
  append(1, {10});
  w.remove(111);
  w.create_placeholder(111);
  append(0, {1, 111});
  apply();
  EXPECT_EQ(tree.html(), "<section>again</section><!---->");
}

TEST_F(DomTreeTest, ListenersMarkTheElementAndMountedIsQueued) {
  w.create_element(1, "button");
  w.create_element(2, "div");
  w.create_element(3, "div");
  append(0, {1, 2, 3});
  w.new_event_listener(1, "click", false);
  w.new_event_listener(1, "click", true);  // same event: flag replaced
  w.new_event_listener(1, "keydown", false);
  // Registered for 3 before 2, against document order, so that the expected 3, 2 below proves the
  // order of registration.
  w.new_event_listener(3, "mounted", false);
  w.new_event_listener(2, "mounted", false);
  apply();
  EXPECT_EQ(
      tree.html(),
      R"(<button data-veltra-id="1"></button><div data-veltra-id="2"></div><div data-veltra-id="3"></div>)");
  const DomNode* button = tree.find(1);
  ASSERT_EQ(button->listeners().size(), 2u);
  EXPECT_TRUE(button->listener("click")->stop_propagation);
  EXPECT_EQ(tree.find(2)->listener("mounted"), nullptr);
  EXPECT_THAT(tree.take_mounted(), ElementsAre(3, 2));
  // The first call emptied the queue, so an event is reported once.
  EXPECT_TRUE(tree.take_mounted().empty());

  w.remove_event_listener(1, "click");
  apply();
  // `button` was fetched before this batch and is still valid, because node 1 has not been freed.
  EXPECT_EQ(button->listener("click"), nullptr);
  // Removing the last listener for an event does not take the id attribute away.
  EXPECT_EQ(*button->attribute("data-veltra-id"), "1");

  // Removed before the batch ends: no "mounted", even when the id is reused.
  w.create_element(4, "p");
  w.new_event_listener(4, "mounted", false);
  w.remove(4);
  // The new node 4 has another serial than the one queued, so only 5 is reported.
  w.create_element(4, "p");
  w.create_element(5, "p");
  w.new_event_listener(5, "mounted", false);
  append(0, {4, 5});
  apply();
  EXPECT_THAT(tree.take_mounted(), ElementsAre(5));
}

TEST_F(DomTreeTest, QueriesSeeOnlyAttachedNodes) {
  w.create_element(1, "button");
  w.create_text(2, "Send");
  w.set_attribute(1, "aria-label", "send");
  append(1, {2});
  w.create_element(3, "button");
  w.create_text(4, "Send");
  append(3, {4});  // never attached
  append(0, {1});
  apply();
  EXPECT_THAT(tree.find_by_text("Send"), ElementsAre(tree.find(1)));
  EXPECT_THAT(tree.find_by_attribute("aria-label", "send"), ElementsAre(tree.find(1)));
  EXPECT_TRUE(tree.find_by_attribute("aria-label", "other").empty());
  // find() goes by id and still reaches the detached button, which the queries above leave out.
  EXPECT_NE(tree.find(3), nullptr);
  EXPECT_EQ(tree.find(3)->parent(), nullptr);
}

TEST_F(DomTreeTest, RefusesWhatThePageWouldThrowOn) {
  struct Case {
    const char* what;
    std::function<void()> write;
    const char* message;
  };
  // The cases rely on the tree built in the loop: div 1 is attached and holds text 2 and p 3,
  // while p 4 is detached. "into its child" is caught by walking up from 3 to 1. Replacing the
  // mount element is refused before its empty list of ids is looked at.
  const Case cases[] = {
      {"unknown node", [&] { w.set_attribute(9, "a", "b"); }, "no node with id 9"},
      {"id in use", [&] { w.create_text(1, "x"); }, "element id 1 is in use"},
      {"attribute on text", [&] { w.set_attribute(2, "a", "b"); }, "node 2 is not an element"},
      {"children of text", [&] { append(2, {1}); }, "node 2 is not an element"},
      {"set text of element", [&] { w.set_text(1, "x"); }, "node 1 is not a text node"},
      {"bad tag", [&] { w.create_element(5, "a b"); }, "invalid tag name"},
      {"bad attribute", [&] { w.set_attribute(1, "on\"x", "b"); }, "invalid attribute name"},
      {"prefix without namespace", [&] { w.set_attribute_ns(1, "x:y", "", "b"); }, "invalid attribute name"},
      {"xmlns in the wrong namespace", [&] { w.set_attribute_ns(1, "xmlns", kSvgNamespace, "b"); },
       "invalid attribute name"},
      {"into itself", [&] { append(1, {1}); }, "node 1 would be put inside itself"},
      {"into its child", [&] { append(3, {1}); }, "node 1 would be put inside itself"},
      {"move the mount element", [&] { append(1, {0}); }, "the mount element cannot be moved"},
      {"remove the mount element", [&] { w.remove(0); }, "the mount element cannot be removed"},
      {"replace the mount element", [&] { replace(0, {}); }, "the mount element cannot be replaced"},
      {"anchor without parent", [&] { before(4, {2}); }, "anchor 4 has no parent"},
      {"anchor among the nodes", [&] { after(2, {2}); }, "both the anchor and a node to insert"},
      {"replace a detached node", [&] { replace(4, {2}); }, "node 4 has no parent"},
  };
  for (const Case& c : cases) {
    // The previous case ended in a refusal, so both sides have to start over; otherwise the ids
    // created below would be in use.
    tree.reset();
    w.reset();
    w.create_element(1, "div");
    w.create_text(2, "t");
    w.create_element(3, "p");
    w.create_element(4, "p");
    append(1, {2, 3});
    append(0, {1});
    apply();
    const std::string before_html = tree.html();
    c.write();
    w.create_element(50, "b");  // after the refused operation: never applied
    EXPECT_THAT(apply_error(), HasSubstr(c.message)) << c.what;
    EXPECT_EQ(tree.html(), before_html) << c.what;
    // A node 50 would be detached and not show in the HTML, so only the lookup by id can prove
    // that the batch stopped.
    EXPECT_EQ(tree.find(50), nullptr) << c.what;
  }
}

TEST_F(DomTreeTest, RefusesTemplatesThePageWouldThrowOn) {
  // A template is built when defined: a bad name stops the batch even if no
  // clone follows.
  const std::vector<std::vector<std::uint8_t>> bad_names = {
      {0x14, 1, 1, 0, 0, 3, 'a', ' ', 'b', 0, 0, 0, 0, 0x00},
      {0x14, 1, 1, 0, 0, 1, 'p', 1, 0, 3, 'o', '"', 'x', 0, 0, 0, 0, 0x00},
      {0x14, 1, 1, 1, 0, 3, 'x', ':', 'y', 0, 0, 0, 0, 0, 0, 0x00},
  };
  for (const auto& bytes : bad_names) {
    tree.reset();
    auto r = tree.apply(bytes);
    ASSERT_FALSE(r);
    // Refused, not a decoding error: the bytes could be read, and it was the applier that turned
    // the name down.
    EXPECT_EQ(r.error().kind, MutationErrorKind::Refused);
    EXPECT_THAT(r.error().message, HasSubstr("DefineTemplate at byte 0 refused: invalid"));
  }

  // A clone whose ids are taken stops at the first one in use.
  tree.reset();
  const std::vector<std::uint8_t> clone_over_live = {
      0x14, 1, 3, 0, 0, 1, 'p', 0, 0, 2, 0, 3, 3, 0x15, 1, 3, 1, 2, 3, 0x15, 1, 3, 7, 1, 8, 0x00,
  };
  auto r = tree.apply(clone_over_live);
  ASSERT_FALSE(r);
  // The end of the message is the text of the applier's own check for ids in use, so cloning goes
  // through the same check as creating a node.
  EXPECT_THAT(r.error().message, HasSubstr("CloneTemplate at byte 19 refused: element id 1 is in use"));
}

TEST_F(DomTreeTest, MalformedBytesChangeNothing) {
  const std::vector<std::uint8_t> bad = {0x01, 1, 0, 3, 'd', 'i', 'v', 0x0C, 0, 1, 1};  // no End
  auto r = tree.apply(bad);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().kind, MutationErrorKind::MissingEnd);
  // Only the mount element exists: nothing from the batch reached the tree, in contrast to a
  // refused operation, which leaves the earlier ones applied.
  EXPECT_EQ(tree.live_node_count(), 1u);
}

TEST_F(DomTreeTest, ResetStartsOverWithTheWriter) {
  w.create_element(1, "div");
  w.new_event_listener(1, "mounted", false);
  append(0, {1});
  apply();
  // The "mounted" event of node 1 has not been taken yet, so the reset has to discard it along
  // with the nodes.
  tree.reset();
  w.reset();
  EXPECT_TRUE(tree.take_mounted().empty());
  EXPECT_EQ(tree.html(), "");
  w.create_element(1, "p");  // "p" is index 1 again on both sides
  append(0, {1});
  apply();
  EXPECT_EQ(tree.html(), "<p></p>");
}

}  // namespace
}  // namespace veltra
