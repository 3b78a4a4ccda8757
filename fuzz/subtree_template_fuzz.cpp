// New subtrees drawn from the bytes, written once with templates and once
// plainly, batch by batch: both trees must come out the same (markup,
// listeners with their stop flags, "mounted" order, live ids). Shapes come
// from small alphabets so that they repeat and templates are cloned; a
// subtree's ids come in preorder (a clone's run) or reversed (its list).

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "veltra/dom/dom_node.h"
#include "veltra/dom/dom_tree.h"
#include "veltra/dom/mutation_writer.h"

namespace {

using veltra::ElementId;
using veltra::Subtree;
using veltra::SubtreeNode;

// Aborts rather than asserts, so a breach still ends the run, and libFuzzer keeps the input, in a
// build with NDEBUG.
void check(bool ok) {
  if (!ok) std::abort();
}

// Hands out the input one byte per choice. Once it is spent, each choice is 0, so node() ends by
// itself: an element then takes no attributes or listeners, gets inner HTML and has no children.
class Bytes {
 public:
  Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool empty() const { return at_ >= size_; }
  // `below` must not be 0. One byte is the whole range, so a result never exceeds 255 however
  // large `below` is.
  unsigned next(unsigned below) { return at_ < size_ ? data_[at_++] % below : 0; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

constexpr const char* kTags[] = {"li", "span", "DIV", "a"};
constexpr const char* kNames[] = {"class", "title", "Class", "data-k"};
constexpr const char* kValues[] = {"x", "y", "", "row on"};
constexpr const char* kTexts[] = {"one", "two", "", "\xC3\xA9"};
constexpr const char* kEvents[] = {"click", "mounted", "input"};
constexpr const char* kHtml[] = {"<b>x</b>", "<svg><path d=\"M0 0\"></path></svg>", ""};

// Appends one node and its descendants to s.nodes in preorder. `parent` is an index into s.nodes,
// not an id; the root passes 0, its own index, which is how it is recognised further down.
void node(Bytes& in, Subtree& s, ElementId& next_id, std::uint32_t parent, int depth) {
  const auto at = static_cast<std::uint32_t>(s.nodes.size());
  SubtreeNode n;
  n.id = next_id++;
  // The root is forced to be an element and spends no byte on it; kinds 0 and 1 both mean element,
  // so half of the other draws are elements.
  const unsigned kind = at == 0 ? 0 : in.next(4);
  bool inner_html = false;
  if (kind == 2) {
    n.kind = SubtreeNode::Kind::Text;
    n.text = kTexts[in.next(4)];
  } else if (kind == 3) {
    n.kind = SubtreeNode::Kind::Placeholder;
  } else {
    const bool svg = in.next(8) == 0;
    n.kind = svg ? SubtreeNode::Kind::ElementNs : SubtreeNode::Kind::Element;
    n.tag = svg ? "g" : kTags[in.next(4)];
    n.ns = svg ? veltra::kSvgNamespace : std::string_view();
    // An element's attributes are one run in a vector shared by the subtree, as are its listeners.
    // Both runs must be complete before the recursion below, since children append to the same
    // vectors.
    n.first_attribute = static_cast<std::uint32_t>(s.attributes.size());
    n.attributes = in.next(3);
    for (std::uint32_t a = 0; a < n.attributes; ++a) {
      // Now and then one that keeps the element out of templates.
      switch (in.next(16)) {
        case 0:
          s.attributes.push_back(
              {"value", kValues[in.next(4)], {}, veltra::SubtreeAttribute::Kind::Property});
          break;
        // The braces matter here: a braced list evaluates its draws left to right, so an input
        // gives the same subtree with any compiler.
        case 1:
          // Sometimes under a name that plain attributes of templates have.
          s.attributes.push_back({in.next(2) == 0 ? "xlink:href" : kNames[in.next(4)], kValues[in.next(4)],
                                  veltra::kXLinkNamespace});
          break;
        case 2:
          s.attributes.push_back({"", kHtml[in.next(3)], {}, veltra::SubtreeAttribute::Kind::InnerHtml});
          inner_html = true;
          break;
        default:
          s.attributes.push_back({kNames[in.next(4)], kValues[in.next(4)]});
      }
    }
    // Inner HTML after the attributes goes into templates: often, so that
    // rows with it repeat.
    if (in.next(4) == 0) {
      s.attributes.push_back({"innerHTML", kHtml[in.next(3)], {}, veltra::SubtreeAttribute::Kind::InnerHtml});
      // Counted only after the loop, which has n.attributes as its bound.
      ++n.attributes;
      inner_html = true;
    }
    n.first_listener = static_cast<std::uint32_t>(s.listeners.size());
    n.listeners = in.next(3);
    for (std::uint32_t l = 0; l < n.listeners; ++l)
      s.listeners.push_back({kEvents[in.next(3)], in.next(2) == 1});
  }
  s.nodes.push_back(n);
  if (at != parent) ++s.nodes[parent].children;
  // Inner HTML already supplies the content, so such an element gets no child nodes. With the root
  // at depth 0 and up to three children each, a subtree holds at most 1 + 3 + 9 + 27 + 81 = 121
  // nodes.
  if (kind < 2 && depth < 4 && !inner_html) {
    const unsigned kids = in.next(4);
    for (unsigned k = 0; k < kids; ++k) node(in, s, next_id, at, depth + 1);
  }
  // One past the last descendant: a root with two leaves gets the ends 3, 2, 3. Indexed anew
  // because the recursion may have reallocated s.nodes.
  s.nodes[at].end = static_cast<std::uint32_t>(s.nodes.size());
}

// One string per listener, such as "7click!" for a stopping click listener on node 7. The id makes
// a listener on the wrong node show up as a difference.
std::vector<std::string> listeners(const veltra::DomTree& tree) {
  std::vector<std::string> out;
  for (const veltra::DomNode* n : tree.find_all([](const veltra::DomNode& n) { return n.is_element(); })) {
    for (const veltra::DomListener& l : n->listeners()) {
      out.push_back(std::to_string(n->id()) + l.event + (l.stop_propagation ? "!" : ""));
    }
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Bytes in(data, size);
  veltra::MutationWriter templated;
  veltra::MutationWriter plain(false);
  veltra::DomTree with_templates;
  veltra::DomTree without;
  // Counts on across batches, so an id is never used again after a removal. Starting at 1 keeps
  // clear of the 0 that append_children gets as parent.
  ElementId next_id = 1;
  std::vector<ElementId> roots;
  // Writers and trees outlive the batch, so later batches build on earlier ones. A last byte spent
  // on the count below still sends an empty batch through both.
  while (!in.empty()) {
    const unsigned subtrees = 1 + in.next(6);
    for (unsigned i = 0; i < subtrees && !in.empty(); ++i) {
      // The pick may be a root made earlier in this same batch, so creation and removal can meet
      // in one batch.
      if (!roots.empty() && in.next(5) == 0) {
        const std::size_t pick = in.next(static_cast<unsigned>(roots.size()));
        templated.remove(roots[pick]);
        plain.remove(roots[pick]);
        roots.erase(roots.begin() + static_cast<std::ptrdiff_t>(pick));
        continue;
      }
      Subtree s;
      node(in, s, next_id, 0, 0);
      // Ids 5, 6, 7 become 7, 6, 5, so the root's id has to be read after this step. There is at
      // least the root, so size() - 1 cannot wrap.
      if (in.next(2) == 1) {
        for (std::size_t a = 0, b = s.nodes.size() - 1; a < b; ++a, --b)
          std::swap(s.nodes[a].id, s.nodes[b].id);
      }
      templated.create_subtree(s);
      plain.create_subtree(s);
      const ElementId root = s.nodes[0].id;
      templated.append_children(0, std::span<const ElementId>(&root, 1));
      plain.append_children(0, std::span<const ElementId>(&root, 1));
      roots.push_back(root);
    }
    check(with_templates.apply(templated.finish()).has_value());
    check(without.apply(plain.finish()).has_value());
    check(with_templates.html() == without.html());
    check(with_templates.take_mounted() == without.take_mounted());
    check(with_templates.live_node_count() == without.live_node_count());
    check(listeners(with_templates) == listeners(without));
  }
  return 0;
}
