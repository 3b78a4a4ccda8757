// Writes the shared table of batches: for each scenario, the bytes of every
// batch together with what the C++ tree makes of them (the mount element's
// HTML, the "mounted" ids, the number of live ids). The page interpreter's test applies
// the same bytes in a DOM and must come to the same results.
//
// Usage: veltra_batch_fixtures <output.json>

#include <fmt/format.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "veltra/dom/dom_node.h"
#include "veltra/dom/dom_tree.h"
#include "veltra/dom/mutation_writer.h"

namespace {

using veltra::ElementId;
using veltra::MutationWriter;
using Step = std::function<void(MutationWriter&)>;
using Ids = std::initializer_list<ElementId>;

// The steps run in order on one writer and one tree, and each makes one batch. A step therefore
// relies on the nodes and ids that the steps before it left behind.
struct Scenario {
  std::string name;
  std::vector<Step> steps;
};

// The span points into the caller's braced list, which lives until the end of the full expression.
// Pass the result straight to a writer call and do not store it.
std::span<const ElementId> ids(Ids list) { return {list.begin(), list.size()}; }

// <ul id=1> with <li id=n>n</li> items (text ids n + 100) under the mount element.
void make_list(MutationWriter& w, Ids items) {
  w.create_element(1, "ul");
  // Item n takes the ids n and n + 100, so the items must avoid 1 and each other's text ids: item
  // 10 uses 10 and 110.
  for (ElementId id : items) {
    w.create_element(id, "li");
    w.set_attribute(id, "data-key", fmt::format("k{}", id));
    w.create_text(id + 100, fmt::format("{}", id));
    w.append_children(id, ids({id + 100}));
    w.append_children(1, ids({id}));
  }
  w.append_children(0, ids({1}));
}

// A new row under <ul id=1> as the creation path hands it over: ids `first`
// to `first` + 5 for <li class data-key mounted><span>label</span><svg><a
// click>label</a></svg><!----></li>.
void add_row(MutationWriter& w, ElementId first, const std::string& label, const std::string& cls) {
  const std::string svg(veltra::kSvgNamespace);
  veltra::Subtree s;
  using Kind = veltra::SubtreeNode::Kind;
  // Both lists serve the whole subtree, and a node picks its run by first index and count: li
  // takes attributes 0 and 1 and listener 0, svg takes attribute 2, a takes listener 1.
  s.attributes = {{"class", cls}, {"data-key", label}, {"class", "icon"}};
  s.listeners = {{"mounted", false}, {"click", true}};
  auto node = [&](Kind kind, std::uint32_t end, std::uint32_t children) -> veltra::SubtreeNode& {
    // Each returned reference is used up before the next node() call, so growth of s.nodes cannot
    // leave one dangling. Keep that order when adding fields.
    veltra::SubtreeNode& n = s.nodes.emplace_back();
    n.kind = kind;
    // size() already counts the new node, hence the minus 1. With first = 10, li gets 10 and the
    // closing placeholder 16.
    n.id = first + static_cast<ElementId>(s.nodes.size() - 1);
    n.end = end;
    n.children = children;
    return n;
  };
  // Nodes are listed in document order. The end of a node is the index just past its last
  // descendant: li covers 0 up to 7, span 1 up to 3, svg 3 up to 6. The children count takes in
  // direct children only, here span, svg and the placeholder.
  veltra::SubtreeNode& li = node(Kind::Element, 7, 3);
  li.tag = "li";
  li.attributes = 2;
  li.listeners = 1;
  node(Kind::Element, 3, 1).tag = "span";
  node(Kind::Text, 3, 0).text = label;
  veltra::SubtreeNode& icon = node(Kind::ElementNs, 6, 1);
  icon.tag = "svg";
  icon.ns = svg;
  icon.first_attribute = 2;
  icon.attributes = 1;
  veltra::SubtreeNode& a = node(Kind::ElementNs, 6, 1);
  a.tag = "a";
  a.ns = svg;
  a.first_listener = 1;
  a.listeners = 1;
  node(Kind::Text, 6, 0).text = label;
  node(Kind::Placeholder, 7, 0);
  w.create_subtree(s);
  w.append_children(1, ids({first}));
}

// A row whose icon is markup, under <ul id=1>: ids `first` to `first` + 3
// for <li data-key click><div class=icon>html</div><span>label</span></li>.
// The span after the markup must get its own id in a clone.
void add_icon_row(MutationWriter& w, ElementId first, const std::string& label, const std::string& html) {
  veltra::Subtree s;
  using Kind = veltra::SubtreeNode::Kind;
  s.attributes = {{"data-key", label},
                  {"class", "icon"},
                  {"innerHTML", html, {}, veltra::SubtreeAttribute::Kind::InnerHtml}};
  s.listeners = {{"click", false}};
  auto node = [&](Kind kind, const char* tag, std::uint32_t end,
                  std::uint32_t children) -> veltra::SubtreeNode& {
    veltra::SubtreeNode& n = s.nodes.emplace_back();
    n.kind = kind;
    n.id = first + static_cast<ElementId>(s.nodes.size() - 1);
    n.tag = tag;
    n.end = end;
    n.children = children;
    return n;
  };
  veltra::SubtreeNode& li = node(Kind::Element, "li", 4, 2);
  li.attributes = 1;
  li.listeners = 1;
  // The markup is an attribute of the div, not a child node, so the div has no children and ends
  // right after itself. With first = 20 the div is 21, the span 22 and its text 23.
  veltra::SubtreeNode& icon = node(Kind::Element, "div", 2, 0);
  icon.first_attribute = 1;
  icon.attributes = 2;
  node(Kind::Element, "span", 4, 1);
  node(Kind::Text, "", 4, 0).text = label;
  w.create_subtree(s);
  w.append_children(1, ids({first}));
}

std::vector<Scenario> scenarios() {
  const std::string svg(veltra::kSvgNamespace);
  const std::string xlink(veltra::kXLinkNamespace);
  const std::string xml(veltra::kXmlNamespace);
  return {
      {"creation", {[](MutationWriter& w) {
         // The DOM lower-cases the name of an HTML element, so the C++ tree has to come to
         // "section" as well.
         w.create_element(1, "SECTION");
         w.set_attribute(1, "style", "color: red; font-family: \"Inter\"");
         // The literal is split after the third escape because a hex escape takes in all hex
         // digits that follow, and the B of BOM is one.
         w.create_text(2,
                       "\xEF\xBB\xBF"
                       "BOM first, then & < > \xC2\xA0 \"quotes\" 'single' é 😀");
         w.create_placeholder(3);
         w.create_element(4, "img");
         w.set_attribute(4, "src", "appmedia://blob/ab12");
         w.set_attribute(4, "alt", "a&b \"c\" <d>");
         // HTML writes the text of a style element raw, so its >, & and quotes stay as they are,
         // unlike those in text 2.
         w.create_element(5, "style");
         w.create_text(6, ".a > .b { content: \"&\" }");
         w.append_children(5, ids({6}));
         w.create_element(7, "br");
         w.create_text(8, "");
         w.append_children(1, ids({2, 3, 4, 5, 7, 8}));
         w.append_children(0, ids({1}));
       }}},
      {"attributes and namespaces",
       {[=](MutationWriter& w) {
          w.create_element(1, "div");
          // HTML elements lower-case attribute names, so ID here is the id that the next step
          // changes, and TITLE there removes title. Names on SVG elements, such as viewBox, keep
          // their case.
          w.set_attribute(1, "ID", "first");
          w.set_attribute(1, "title", "t");
          w.set_attribute(1, "aria-label", "label");
          w.create_element_ns(2, "svg", svg);
          w.set_attribute(2, "viewBox", "0 0 24 24");
          w.create_element_ns(3, "linearGradient", svg);
          w.set_attribute(3, "gradientUnits", "userSpaceOnUse");
          w.create_element_ns(4, "use", svg);
          w.set_attribute_ns(4, "xlink:href", xlink, "#icon");
          w.set_attribute_ns(4, "xml:lang", xml, "en");
          w.append_children(2, ids({3, 4}));
          w.append_children(1, ids({2}));
          w.append_children(0, ids({1}));
        },
        [=](MutationWriter& w) {
          w.set_attribute(1, "id", "second");  // keeps its place
          w.remove_attribute(1, "TITLE");
          w.set_attribute_ns(4, "xlink:href", xlink, "#other");
          // Removed by its qualified name, although it was set with a namespace.
          w.remove_attribute(4, "xml:lang");
          w.set_attribute(2, "viewBox", "0 0 16 16");
        }}},
      {"properties stay out of the markup", {[](MutationWriter& w) {
         w.create_element(1, "input");
         w.set_attribute(1, "type", "checkbox");
         // A property changes the state of the element and not its attributes or children, so
         // neither this nor the values below may show in the HTML.
         w.set_bool_property(1, "checked", true);
         w.create_element(2, "input");
         w.set_property(2, "value", "typed text");
         w.create_element(3, "textarea");
         w.set_property(3, "value", "draft");
         w.append_children(0, ids({1, 2, 3}));
       }}},
      {"text updates",
       {[](MutationWriter& w) {
          w.create_element(1, "p");
          w.create_text(2, "one");
          w.create_text(3, " & two");
          w.append_children(1, ids({2, 3}));
          w.append_children(0, ids({1}));
        },
        [](MutationWriter& w) {
          w.set_text(2, "<changed>");
          // The emptied text node stays in the tree; the next step writes to id 3 again.
          w.set_text(3, "");
        },
        [](MutationWriter& w) { w.set_text(3, "back"); }}},
      {"inner html",
       {[](MutationWriter& w) {
          w.create_element(1, "div");
          w.create_element(2, "span");
          w.create_text(3, "child");
          w.append_children(2, ids({3}));
          w.append_children(1, ids({2}));
          w.append_children(0, ids({1}));
        },
        [](MutationWriter& w) {
          // Drops span 2 and text 3. The nodes parsed from the markup have no ids, and the em
          // appended below lands behind them.
          w.set_inner_html(1, "<b>bold</b> &amp; <i class=\"x\">it</i>");
          w.create_element(2, "em");  // ids 2 and 3 were freed with the old children
          w.create_text(3, "after");
          w.append_children(2, ids({3}));
          w.append_children(1, ids({2}));
        },
        [](MutationWriter& w) { w.set_inner_html(1, ""); }}},
      {"keyed moves",
       {[](MutationWriter& w) {
          make_list(w, {10, 11, 12, 13, 14, 15, 16, 17});
        },
        [](MutationWriter& w) {
          // From 10 11 12 13 14 15 16 17 the first move gives 17 10 11 12 13 14 15 16 and the
          // second 17 15 16 10 11 12 13 14.
          w.insert_before(10, ids({17}));     // last to front
          w.insert_after(17, ids({15, 16}));  // a block behind it
        },
        [](MutationWriter& w) {
          // The appending gives 15 16 11 12 13 14 10 17, and the last move of this step 15 16 14
          // 12 11 13 10 17.
          w.append_children(1, ids({10, 17}));  // attached nodes to the end
          w.insert_after(12, ids({13}));        // after its own previous sibling: no change
          w.insert_before(11, ids({14, 12}));   // anchor's neighbours around it
        },
        [](MutationWriter& w) {
          // This gives 15 14 12 13 10 17 11 16, and the move after it 15 17 10 14 12 13 11 16.
          w.append_children(1, ids({16, 11, 16}));  // listed twice: lands last
          w.insert_after(15, ids({17, 10}));
        }}},
      {"replace",
       {[](MutationWriter& w) {
          make_list(w, {10, 11, 12});
          w.create_placeholder(20);
          w.append_children(0, ids({20}));
        },
        [](MutationWriter& w) {
          w.create_element(21, "p");
          w.create_text(22, "shown");
          w.append_children(21, ids({22}));
          w.replace_with(20, ids({21}));  // placeholder to content
          // Item 11 gives way to two nodes, this new element and its own text. The text must
          // outlive the item it came from, so 111 stays in use while 11 is freed.
          w.create_element(23, "strong");
          w.replace_with(11, ids({23, 111}));  // 111 moves out of 11 first
        },
        [](MutationWriter& w) {
          w.create_placeholder(20);
          w.replace_with(21, ids({20}));  // content back to placeholder
          // Replacing with an empty list amounts to removing item 10.
          w.replace_with(10, ids({}));
        }}},
      {"remove and id reuse",
       {[](MutationWriter& w) {
          make_list(w, {10, 11, 12});
        },
        [](MutationWriter& w) {
          // Moved under the mount element, 112 is no longer part of the list, so remove(1) does
          // not free it and it can serve as the anchor of insert_before() below.
          w.append_children(0, ids({112}));  // the text of 12 leaves before the list goes
          w.remove(1);
          w.create_element(1, "ol");  // same batch: the freed id again
          w.create_element(10, "li");
          w.create_text(110, "again");
          w.append_children(10, ids({110}));
          w.append_children(1, ids({10}));
          w.insert_before(112, ids({1}));
        },
        [](MutationWriter& w) {
          // The id is freed and used again within one batch, and the new text gets another parent:
          // item 11 instead of the mount element.
          w.remove(112);
          w.create_text(112, "new text");
          w.create_element(11, "li");
          w.append_children(11, ids({112}));
          w.append_children(1, ids({11}));
        }}},
      {"rows cloned from a template",
       {[](MutationWriter& w) {
          w.create_element(1, "ul");
          w.append_children(0, ids({1}));
          add_row(w, 10, "one", "row");       // written plainly
          add_row(w, 20, "two", "row");       // defines the template and clones it
          add_row(w, 30, "three", "row on");  // a clone with its own text and class
        },
        [](MutationWriter& w) {
          // Removing the li frees its descendants too, so the ids 20 to 26 are open for the clone
          // below.
          w.remove(20);
          add_row(w, 20, "two again", "row");  // freed ids in a clone
          // Appended behind 10 30 20 and then moved to the front, which leaves the order 40 10 30
          // 20.
          add_row(w, 40, "four", "row");
          w.insert_before(10, ids({40}));
        }}},
      {"rows with markup cloned from a template",
       {[](MutationWriter& w) {
          const std::string icon = "<b>bold</b> &amp; <i class=\"x\">it</i>";
          w.create_element(1, "ul");
          w.append_children(0, ids({1}));
          add_icon_row(w, 10, "one", icon);    // written plainly
          add_icon_row(w, 20, "two", icon);    // defines the template and clones it
          add_icon_row(w, 30, "three", icon);  // a clone
          // The same shape with other markup, which must not come out as the markup of the rows
          // before.
          add_icon_row(w, 40, "four", "<em>other</em>");
        },
        [](MutationWriter& w) {
          w.set_inner_html(21, "<i>new</i>");  // a clone's markup has no ids to free
          w.remove(30);
          add_icon_row(w, 30, "three again", "<b>bold</b> &amp; <i class=\"x\">it</i>");
          // 23 is the label text of row 20. The write reaches it only if the clone's ids were
          // given out without counting the nodes inside the markup.
          w.set_text(23, "two!");
        }}},
      {"listeners",
       {[](MutationWriter& w) {
          w.create_element(1, "div");
          w.create_element(2, "button");
          w.create_text(3, "send");
          w.append_children(2, ids({3}));
          w.create_element(4, "input");
          w.append_children(1, ids({2, 4}));
          w.append_children(0, ids({1}));
          w.new_event_listener(2, "click", true);
          w.new_event_listener(4, "input", false);
          w.new_event_listener(4, "mounted", false);
          w.new_event_listener(1, "mounted", false);
        },
        [](MutationWriter& w) {
          w.remove_event_listener(2, "click");
          w.new_event_listener(2, "keydown", false);
          w.create_element(5, "p");
          w.new_event_listener(5, "mounted", false);
          w.remove(5);  // gone before End: no "mounted"
          // Unlike 5, this element is still there when the batch ends, so of the two it is the one
          // to be reported as mounted.
          w.create_element(6, "p");
          w.new_event_listener(6, "mounted", false);
          w.append_children(1, ids({6}));
        }}},
      {"string table across batches",
       {[](MutationWriter& w) {
          w.create_element(1, "div");
          w.set_attribute(1, "class", "a");
          w.append_children(0, ids({1}));
        },
        [](MutationWriter& w) {
          w.create_element(2, "div");  // "div" and "class" by index now
          w.set_attribute(2, "class", "b");
          w.create_element(3, "span");  // a new name in a later batch
          w.set_attribute(3, "class", "c");
          w.append_children(2, ids({3}));
          w.append_children(1, ids({2}));
        },
        [](MutationWriter&) {},  // an empty render is End alone
        [](MutationWriter& w) {
          // "span" was first sent two batches earlier, so the empty batch between must leave the
          // string table as it was.
          w.create_element(4, "span");
          w.append_children(3, ids({4}));
        }}},
  };
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <output.json>\n", argv[0]);
    return 2;
  }
  nlohmann::json out = nlohmann::json::array();
  for (const Scenario& scenario : scenarios()) {
    // Writer and tree are new for each scenario, so ids can be reused between scenarios. Within
    // one they must last across the steps, because a later batch refers to strings, templates and
    // ids from earlier ones.
    MutationWriter writer;
    veltra::DomTree tree;
    nlohmann::json steps = nlohmann::json::array();
    for (const Step& step : scenario.steps) {
      step(writer);
      const std::vector<std::uint8_t> bytes = writer.finish();
      // A batch the tree rejects ends the program before the output file is opened, so an existing
      // table is left as it was.
      if (auto r = tree.apply(bytes); !r) {
        std::fprintf(stderr, "%s: step %zu: %s\n", scenario.name.c_str(), steps.size(),
                     r.error().message.c_str());
        return 1;
      }
      // The JSON library stores a byte vector as an array of numbers, so the bytes need not be
      // valid text.
      steps.push_back({{"bytes", bytes},
                       {"html", tree.html()},
                       {"mounted", tree.take_mounted()},
                       {"live", tree.live_node_count()}});
    }
    out.push_back({{"name", scenario.name}, {"steps", std::move(steps)}});
  }
  std::ofstream file(argv[1], std::ios::binary | std::ios::trunc);
  // dump() throws on a string that is not valid UTF-8, so the texts in the scenarios must be
  // valid.
  file << out.dump(1) << '\n';
  // A file that could not be opened is noticed here too, since its stream stays in a failed state.
  if (!file.good()) {
    std::fprintf(stderr, "cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
