#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "veltra/dom/dom_node.h"
#include "veltra/dom/dom_tree.h"
#include "veltra/dom/mutation_reader.h"
#include "veltra/dom/mutation_writer.h"

namespace veltra {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A node to describe: kind from which fields are set (text for a text node,
// an empty tag for a placeholder).
struct Sketch {
  std::string tag;
  std::vector<std::pair<std::string, std::string>> attrs;
  std::vector<Sketch> kids;
  std::vector<std::pair<std::string, bool>> listeners;
  std::string text;
  bool is_text = false;
  std::string ns;
  std::optional<std::string> html;  // inner HTML, after the attributes unless html_first
  bool html_first = false;
};

Sketch el(std::string tag, std::vector<std::pair<std::string, std::string>> attrs, std::vector<Sketch> kids,
          std::vector<std::pair<std::string, bool>> listeners = {}) {
  return {
      std::move(tag), std::move(attrs), std::move(kids), std::move(listeners), "", false, "", std::nullopt,
      false};
}
Sketch text(std::string t) { return {"", {}, {}, {}, std::move(t), true, "", std::nullopt, false}; }
Sketch placeholder() { return {}; }
Sketch raw(std::string tag, std::vector<std::pair<std::string, std::string>> attrs, std::string html,
           bool html_first = false) {
  Sketch s = el(std::move(tag), std::move(attrs), {});
  s.html = std::move(html);
  s.html_first = html_first;
  return s;
}

void describe(const Sketch& sketch, Subtree& out, ElementId& next_id, std::uint32_t parent) {
  const auto at = static_cast<std::uint32_t>(out.nodes.size());
  SubtreeNode& n = out.nodes.emplace_back();
  n.id = next_id++;
  if (at != parent) ++out.nodes[parent].children;
  if (sketch.is_text) {
    n.kind = SubtreeNode::Kind::Text;
    n.text = sketch.text;
  } else if (sketch.tag.empty()) {
    n.kind = SubtreeNode::Kind::Placeholder;
  } else {
    n.kind = sketch.ns.empty() ? SubtreeNode::Kind::Element : SubtreeNode::Kind::ElementNs;
    n.tag = sketch.tag;
    n.ns = sketch.ns;
    n.first_attribute = static_cast<std::uint32_t>(out.attributes.size());
    const auto inner = [&] {
      if (sketch.html)
        out.attributes.push_back({"innerHTML", *sketch.html, {}, SubtreeAttribute::Kind::InnerHtml});
    };
    if (sketch.html_first) inner();
    for (const auto& [name, value] : sketch.attrs) out.attributes.push_back({name, value});
    if (!sketch.html_first) inner();
    n.attributes = static_cast<std::uint32_t>(out.attributes.size()) - n.first_attribute;
    n.first_listener = static_cast<std::uint32_t>(out.listeners.size());
    for (const auto& [event, stop] : sketch.listeners) out.listeners.push_back({event, stop});
    n.listeners = static_cast<std::uint32_t>(sketch.listeners.size());
    for (const Sketch& k : sketch.kids) describe(k, out, next_id, at);
  }
  out.nodes[at].end = static_cast<std::uint32_t>(out.nodes.size());
}

// Writes each sketch as a new subtree appended to the mount element; its ids
// in preorder, or `scattered` (reversed).
void write_rows(MutationWriter& w, const std::vector<Sketch>& rows, ElementId& next_id,
                bool scattered = false) {
  for (const Sketch& row : rows) {
    Subtree s;
    describe(row, s, next_id, 0);
    if (scattered) {
      for (std::size_t i = 0, j = s.nodes.size() - 1; i < j; ++i, --j)
        std::swap(s.nodes[i].id, s.nodes[j].id);
    }
    w.create_subtree(s);
    const ElementId root = s.nodes[0].id;
    w.append_children(0, std::span<const ElementId>(&root, 1));
  }
}

Sketch row(const std::string& label, const std::string& cls = "row", bool stop = false) {
  return el("tr", {{"class", cls}, {"data-key", label}},
            {el("td", {{"class", "col-md-1"}}, {text(label)}),
             el("td", {{"class", "col-md-4"}},
                {el("a", {{"href", "#"}}, {text("label " + label)}, {{"click", stop}, {"mounted", false}})}),
             placeholder()},
            {{"mounted", false}});
}

struct Result {
  std::string html;
  std::vector<ElementId> mounted;
  std::size_t live;
  std::vector<std::string> listeners;
  Bytes bytes;
};

Result apply(bool templates, const std::vector<std::vector<Sketch>>& batches, bool scattered = false) {
  MutationWriter w(templates);
  DomTree tree;
  ElementId next_id = 1;
  Result r;
  for (const auto& batch : batches) {
    write_rows(w, batch, next_id, scattered);
    Bytes bytes = w.finish();
    auto applied = tree.apply(bytes);
    EXPECT_TRUE(applied.has_value()) << applied.error().message;
    r.bytes.insert(r.bytes.end(), bytes.begin(), bytes.end());
  }
  r.html = tree.html();
  r.mounted = tree.take_mounted();
  r.live = tree.live_node_count();
  for (const DomNode* n : tree.find_all([](const DomNode& n) { return !n.listeners().empty(); })) {
    for (const DomListener& l : n->listeners()) {
      r.listeners.push_back(std::to_string(n->id()) + l.event + (l.stop_propagation ? "!" : ""));
    }
  }
  return r;
}

// The same markup, "mounted" order, live ids and listeners, however written.
void expect_same_tree(const Result& cloned, const Result& plain) {
  EXPECT_EQ(cloned.html, plain.html);
  EXPECT_EQ(cloned.mounted, plain.mounted);
  EXPECT_EQ(cloned.live, plain.live);
  EXPECT_EQ(cloned.listeners, plain.listeners);
}

TEST(SubtreeTemplates, ClonesBuildWhatThePlainOperationsBuild) {
  const std::vector<std::vector<Sketch>> batches = {
      {row("1"), row("2"), row("3", "row danger")},
      {row("4", "row", true), row("5"), text("between"), row("6")},
      // One level deeper: the rows as children of a one-off element.
      {el("tbody", {{"id", "t"}}, {row("7"), row("8"), row("9", "row", true)})},
      // A name twice on an element: the later value wins, as when built plainly.
      {el("p", {{"title", "a"}, {"TITLE", "b"}}, {text("1"), text("2"), text("3")}),
       el("p", {{"title", "c"}, {"TITLE", "b"}}, {text("1"), text("2"), text("3")}),
       el("p", {{"title", "d"}, {"TITLE", "e"}}, {text("1"), text("2"), text("3")})},
  };
  const Result plain = apply(false, batches);
  const Result cloned = apply(true, batches);
  expect_same_tree(cloned, plain);
  EXPECT_LT(cloned.bytes.size(), plain.bytes.size());
  EXPECT_NE(plain.html.find("label 9"), std::string::npos);
}

TEST(SubtreeTemplates, AClonesIdsTravelAsARunOnlyWhenTheyAreOne) {
  const std::vector<std::vector<Sketch>> batches = {{row("1"), row("2"), row("3"), row("4", "row", true)}};
  const Result in_order = apply(true, batches);
  const Result scattered = apply(true, batches, true);
  expect_same_tree(in_order, apply(false, batches));
  expect_same_tree(scattered, apply(false, batches, true));
  EXPECT_NE(in_order.html, scattered.html);
  // Rows 2 and 3 are clones of seven nodes (row 4 stops its click: another
  // shape): a first id each, where a count and seven ids went.
  EXPECT_EQ(in_order.bytes.size() + 2 * 7, scattered.bytes.size());
}

// A row right after clones of the same shape is checked against their
// template before anything else: one that differs only in an attribute's
// namespace or kind must not be cloned from it.
TEST(SubtreeTemplates, ARowLikeTheLastClonedOneIsClonedOnlyWhenItsShapeIsTheSame) {
  for (const bool templates : {true, false}) {
    MutationWriter w(templates);
    DomTree tree;
    ElementId next_id = 1;
    write_rows(w, {row("1"), row("2"), row("3")}, next_id);
    for (int variant = 0; variant < 3; ++variant) {
      const Sketch sketch = row(std::to_string(4 + variant));  // the subtree's views point into it
      Subtree s;
      describe(sketch, s, next_id, 0);
      if (variant == 0) s.attributes[1].ns = kXLinkNamespace;                     // the row's data-key
      if (variant == 1) s.attributes[1].kind = SubtreeAttribute::Kind::Property;  // set as a property
      w.create_subtree(s);
      const ElementId root = s.nodes[0].id;
      w.append_children(0, std::span<const ElementId>(&root, 1));
    }
    auto applied = tree.apply(w.finish());
    ASSERT_TRUE(applied) << applied.error().message;
    const auto rows = tree.find_all([](const DomNode& n) { return n.is_element() && n.tag() == "tr"; });
    ASSERT_EQ(rows.size(), 6u);
    const auto data_key = [](const DomNode& n) -> const DomAttribute* {
      for (const DomAttribute& a : n.attributes())
        if (a.local_name == "data-key") return &a;
      return nullptr;
    };
    ASSERT_NE(data_key(*rows[3]), nullptr);
    EXPECT_EQ(data_key(*rows[3])->ns, kXLinkNamespace) << "templates " << templates;
    EXPECT_EQ(data_key(*rows[4]), nullptr) << "a property is no attribute";
    ASSERT_NE(data_key(*rows[5]), nullptr);
    EXPECT_EQ(data_key(*rows[5])->value, "6");
    EXPECT_EQ(tree.find_by_text("label 6").size(), 1u);
  }
}

// A list row whose icon is markup: the template carries it, and the nodes
// after the icon still get their own ids.
Sketch icon_row(const std::string& label, const std::string& icon, bool icon_first = false) {
  return el("li", {{"class", "row"}},
            {raw("div", {{"style", "color: red"}}, icon, icon_first), el("span", {}, {text(label)}),
             el("b", {}, {text("!")}, {{"click", false}})});
}

std::size_t occurrences(const Bytes& bytes, const std::string& what) {
  const std::string haystack(bytes.begin(), bytes.end());
  std::size_t n = 0;
  for (std::size_t at = haystack.find(what); at != std::string::npos; at = haystack.find(what, at + 1)) ++n;
  return n;
}

TEST(SubtreeTemplates, InnerHtmlTravelsInTheTemplate) {
  const std::string silhouette = "<svg viewBox=\"0 0 24 24\"><path d=\"M12 12a5 5 0 1 0 0-10\"></path></svg>";
  const std::vector<std::vector<Sketch>> batches = {
      {icon_row("a", silhouette), icon_row("b", silhouette), icon_row("c", silhouette)},
      {icon_row("d", silhouette),
       // Another HTML is another shape, and markup before an attribute is
       // written plainly; both still build the same tree.
       icon_row("e", "<i>x</i>"), icon_row("f", "<i>x</i>"), icon_row("g", silhouette, true),
       icon_row("h", silhouette)},
  };
  const Result plain = apply(false, batches);
  const Result cloned = apply(true, batches);
  expect_same_tree(cloned, plain);
  EXPECT_EQ(occurrences(plain.bytes, silhouette), 6u);
  // Row a plainly, the template once, row g plainly: the other clones carry none.
  EXPECT_EQ(occurrences(cloned.bytes, silhouette), 3u);
  EXPECT_NE(cloned.html.find(">h<"), std::string::npos);
}

TEST(SubtreeTemplates, ForgottenWithTheStringTable) {
  MutationWriter w;
  DomTree tree;
  ElementId next_id = 1;
  write_rows(w, {row("1"), row("2"), row("3")}, next_id);
  ASSERT_TRUE(tree.apply(w.finish()));
  // The page started over: a clone of the old template would name one it
  // never saw.
  w.reset();
  tree.reset();
  next_id = 1;
  write_rows(w, {row("1"), row("2"), row("3")}, next_id);
  auto applied = tree.apply(w.finish());
  ASSERT_TRUE(applied) << applied.error().message;
  EXPECT_EQ(tree.find_by_text("label 3").size(), 1u);
}

TEST(SubtreeTemplates, TheTableIsBounded) {
  MutationWriter w;
  MutationReader reader;
  DomTree tree;
  ElementId next_id = 1;
  for (std::size_t i = 0; i < MutationWriter::kMaxTemplates + 20; ++i) {
    const std::string tag = "t" + std::to_string(i);
    write_rows(
        w, {el(tag, {}, {text("a"), text("b"), text("c")}), el(tag, {}, {text("a"), text("b"), text("c")})},
        next_id);
    const Bytes bytes = w.finish();
    ASSERT_TRUE(tree.apply(bytes));
    AcceptingVisitor ignore;
    ASSERT_TRUE(reader.read(bytes, ignore));
  }
  EXPECT_EQ(reader.template_count(), MutationWriter::kMaxTemplates);
  EXPECT_EQ(tree.find_by_text("abc").size(), 2 * (MutationWriter::kMaxTemplates + 20));
}

}  // namespace
}  // namespace veltra
