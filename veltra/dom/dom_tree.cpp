/*
 * Turns mutation batches into a linked tree of nodes and answers queries on it. DomTree::apply()
 * gives the batch to the reader, which calls DomTreeApplier for the decoded operations; a method
 * there makes its checks before it changes any links, so a refused operation leaves the tree as
 * the previous one left it. The nodes_ map owns every node, attached or not, while parent_ and
 * children_ are plain pointers that must be changed together. A node is therefore unlinked from
 * its parent before free_subtree() destroys it. "mounted" events wait in a queue until the batch
 * has succeeded.
 */
#include "veltra/dom/dom_tree.h"

#include <fmt/format.h>

#include <algorithm>

#include "veltra/dom/dom_html.h"
#include "veltra/dom/dom_names.h"

namespace veltra {

// Applies decoded operations to a DomTree; refuses the ones the page's DOM
// would throw on, and the ones that would corrupt the tree.
class DomTreeApplier final : public MutationVisitor {
 public:
  explicit DomTreeApplier(DomTree& tree) : t_(tree) {}

  Result create_element(ElementId id, std::string_view tag) override {
    // This check has to come before make(), which assigns over the map entry and would destroy a
    // live node that its parent still points to. The new node starts without a parent; a later
    // operation attaches it.
    if (auto r = unused(id); !r) return r;
    if (!is_acceptable_name(tag)) return fail("invalid tag name \"{}\"", tag);
    DomNode* e = t_.make(DomNodeKind::Element, id);
    e->local_name_ = ascii_lower(tag);
    e->ns_ = kHtmlNamespace;
    return {};
  }

  Result create_element_ns(ElementId id, std::string_view tag, std::string_view ns) override {
    if (auto r = unused(id); !r) return r;
    QualifiedName qn;
    if (!split_qualified_name(tag, ns, qn))
      return fail("invalid tag name \"{}\" in namespace \"{}\"", tag, ns);
    DomNode* e = t_.make(DomNodeKind::Element, id);
    e->prefix_ = qn.prefix;
    // The case is kept, unlike in create_element(): "linearGradient" stays as written.
    e->local_name_ = qn.local;
    e->ns_ = ns;
    return {};
  }

  Result create_text(ElementId id, std::string_view text) override {
    if (auto r = unused(id); !r) return r;
    t_.make(DomNodeKind::Text, id)->text_ = text;
    return {};
  }

  Result create_placeholder(ElementId id) override {
    if (auto r = unused(id); !r) return r;
    t_.make(DomNodeKind::Placeholder, id);
    return {};
  }

  Result set_attribute(ElementId id, std::string_view name, std::string_view value) override {
    DomNode* e = nullptr;
    if (auto r = element(id, e); !r) return r;
    return set_plain_attribute(e, name, value);
  }

  Result set_attribute_ns(ElementId id, std::string_view name, std::string_view ns,
                          std::string_view value) override {
    DomNode* e = nullptr;
    if (auto r = element(id, e); !r) return r;
    QualifiedName qn;
    if (!split_qualified_name(name, ns, qn)) {
      return fail("invalid attribute name \"{}\" in namespace \"{}\"", name, ns);
    }
    for (DomAttribute& a : e->attributes_) {
      // Identity is namespace plus local name, so the prefix plays no part: setting the same
      // attribute under another prefix changes the value and keeps the first prefix and the
      // position.
      if (a.ns == ns && a.local_name == qn.local) {
        a.value = value;
        return {};
      }
    }
    e->attributes_.push_back(
        {std::string(ns), std::string(qn.prefix), std::string(qn.local), std::string(value)});
    return {};
  }

  Result remove_attribute(ElementId id, std::string_view name) override {
    DomNode* e = nullptr;
    if (auto r = element(id, e); !r) return r;
    const std::string qn = e->is_html() ? ascii_lower(name) : std::string(name);
    auto& attrs = e->attributes_;
    auto it = std::find_if(attrs.begin(), attrs.end(),
                           [&](const DomAttribute& a) { return a.qualified_name() == qn; });
    // Removing an attribute that is not there counts as success.
    if (it != attrs.end()) attrs.erase(it);
    return {};
  }

  Result set_property(ElementId id, std::string_view name, std::string_view value) override {
    DomNode* e = nullptr;
    if (auto r = element(id, e); !r) return r;
    // A name holds one value of either type. A later set_bool_property() on the same name replaces
    // the string, and the other way round, so readers must check which type is held.
    e->properties_[std::string(name)] = std::string(value);
    return {};
  }

  Result set_bool_property(ElementId id, std::string_view name, bool value) override {
    DomNode* e = nullptr;
    if (auto r = element(id, e); !r) return r;
    e->properties_[std::string(name)] = value;
    return {};
  }

  Result set_text(ElementId id, std::string_view text) override {
    DomNode* n = t_.node(id);
    if (!n) return missing(id);
    if (n->kind_ != DomNodeKind::Text) return fail("node {} is not a text node", id);
    n->text_ = text;
    return {};
  }

  Result set_inner_html(ElementId id, std::string_view html) override {
    DomNode* e = nullptr;
    if (auto r = element(id, e); !r) return r;
    // Frees whatever is a child at this moment, with all descendants, even when `html` is empty.
    // Nodes moved elsewhere earlier in the batch survive, and the freed ids can be used again by
    // the next operation.
    std::vector<DomNode*> old = std::move(e->children_);
    e->children_.clear();
    for (DomNode* c : old) {
      c->parent_ = nullptr;
      t_.free_subtree(c);
    }
    e->html_content_ = html;
    return {};
  }

  Result append_children(ElementId parent_id, std::span<const ElementId> ids) override {
    DomNode* parent = nullptr;
    if (auto r = element(parent_id, parent); !r) return r;
    std::vector<DomNode*> nodes;
    if (auto r = movable(ids, parent, nullptr, nodes); !r) return r;
    // Detaching comes first because the nodes may already be children of this parent. Appending 14
    // and 12 to 14 12 11 10 13 leaves 11 10 13, then gives 11 10 13 14 12; without it they would
    // be listed twice.
    detach_all(nodes);
    parent->children_.insert(parent->children_.end(), nodes.begin(), nodes.end());
    for (DomNode* n : nodes) n->parent_ = parent;
    return {};
  }

  Result insert_before(ElementId anchor_id, std::span<const ElementId> ids) override {
    return insert_next_to(anchor_id, ids, 0);
  }

  Result insert_after(ElementId anchor_id, std::span<const ElementId> ids) override {
    return insert_next_to(anchor_id, ids, 1);
  }

  Result replace_with(ElementId old_id, std::span<const ElementId> ids) override {
    DomNode* old = nullptr;
    DomNode* parent = nullptr;
    if (auto r = placed(old_id, old, parent); !r) return r;
    std::vector<DomNode*> nodes;
    if (auto r = movable(ids, parent, old, nodes); !r) return r;
    // Nodes taken from inside `old` leave it here, so freeing `old` below does not destroy them.
    detach_all(nodes);
    auto& kids = parent->children_;
    // `old` cannot be among the moved nodes, as movable() refuses it, so the search always finds
    // it. erase() returns the place it held; with no ids the call just removes `old`.
    auto at = kids.erase(std::find(kids.begin(), kids.end(), old));
    kids.insert(at, nodes.begin(), nodes.end());
    for (DomNode* n : nodes) n->parent_ = parent;
    old->parent_ = nullptr;
    t_.free_subtree(old);
    return {};
  }

  Result remove(ElementId id) override {
    DomNode* n = t_.node(id);
    if (!n) return missing(id);
    if (n == t_.root_) return fail("the mount element cannot be removed");
    // Does nothing for a node that was never attached, so detached nodes can be removed as well.
    detach(n);
    t_.free_subtree(n);
    return {};
  }

  Result new_event_listener(ElementId id, std::string_view event, bool stop_propagation) override {
    DomNode* e = nullptr;
    if (auto r = element(id, e); !r) return r;
    // Done before the "mounted" test below, so an element that only asks for "mounted" carries its
    // id in the HTML too.
    if (auto r = set_plain_attribute(e, "data-veltra-id", fmt::format("{}", id)); !r) return r;
    if (event == "mounted") {
      // The serial is kept with the id because the id may belong to another node by the time the
      // batch ends.
      t_.pending_mounted_.emplace_back(id, e->serial_);
      return {};
    }
    for (DomListener& l : e->listeners_) {
      if (l.event == event) {
        l.stop_propagation = stop_propagation;
        return {};
      }
    }
    e->listeners_.push_back({std::string(event), stop_propagation});
    return {};
  }

  // The page builds a template's elements at once: a name it refuses stops
  // the batch here, clone or not.
  Result define_template(std::uint64_t index, const Subtree& shape) override {
    for (const SubtreeNode& n : shape.nodes) {
      QualifiedName qn;
      // Plain and namespaced elements follow different rules: "x:y" passes as a plain tag, but
      // with an empty namespace split_qualified_name() refuses it for its prefix.
      if (n.kind == SubtreeNode::Kind::Element && !is_acceptable_name(n.tag)) {
        return fail("invalid tag name \"{}\" in template {}", n.tag, index);
      }
      if (n.kind == SubtreeNode::Kind::ElementNs && !split_qualified_name(n.tag, n.ns, qn)) {
        return fail("invalid tag name \"{}\" in namespace \"{}\" in template {}", n.tag, n.ns, index);
      }
      for (std::uint32_t a = 0; a < n.attributes; ++a) {
        // The attributes of all nodes lie in one array. A node with first_attribute 2 and 3
        // attributes owns entries 2, 3 and 4.
        const SubtreeAttribute& attr = shape.attributes[n.first_attribute + a];
        if (attr.kind == SubtreeAttribute::Kind::InnerHtml) continue;  // markup never throws
        const std::string_view name = attr.name;
        if (!is_acceptable_name(name))
          return fail("invalid attribute name \"{}\" in template {}", name, index);
      }
    }
    return {};
  }

  Result remove_event_listener(ElementId id, std::string_view event) override {
    DomNode* e = nullptr;
    if (auto r = element(id, e); !r) return r;
    std::erase_if(e->listeners_, [&](const DomListener& l) { return l.event == event; });
    return {};
  }

 private:
  template <typename... Args>
  static Result fail(fmt::format_string<Args...> format, Args&&... args) {
    return std::unexpected(fmt::format(format, std::forward<Args>(args)...));
  }

  static Result missing(ElementId id) { return fail("no node with id {}", id); }

  Result unused(ElementId id) const {
    if (t_.node(id)) return fail("element id {} is in use", id);
    return {};
  }

  Result element(ElementId id, DomNode*& out) const {
    out = t_.node(id);
    if (!out) return missing(id);
    if (!out->is_element()) return fail("node {} is not an element", id);
    return {};
  }

  // A node that has a parent, so that nodes can go beside it.
  Result placed(ElementId id, DomNode*& node, DomNode*& parent) const {
    node = t_.node(id);
    if (!node) return missing(id);
    if (node == t_.root_) return fail("the mount element cannot be replaced");
    parent = node->parent_;
    if (!parent) return fail("node {} has no parent", id);
    return {};
  }

  // Resolves `ids` into the nodes to put under `parent`, in the order the
  // page ends up with: a node listed twice lands where it was listed last.
  Result movable(std::span<const ElementId> ids, const DomNode* parent, const DomNode* anchor,
                 std::vector<DomNode*>& out) const {
    out.clear();
    for (ElementId id : ids) {
      // Resolves and checks the whole list before the caller detaches anything, so an unknown id
      // at the end of the list cannot leave half of the nodes moved.
      DomNode* n = t_.node(id);
      if (!n) return missing(id);
      if (n == t_.root_) return fail("the mount element cannot be moved");
      if (n == anchor) return fail("node {} is both the anchor and a node to insert", id);
      // The walk starts at the parent itself, which catches both a node put into itself and one
      // put under its own descendant. A cycle let through here would make free_subtree() collect
      // nodes without end.
      for (const DomNode* p = parent; p; p = p->parent_) {
        if (p == n) return fail("node {} would be put inside itself", id);
      }
      // Drops the earlier mention, so 11, 13, 11 becomes 13, 11. A node left in twice would end up
      // twice in the parent's children.
      std::erase(out, n);
      out.push_back(n);
    }
    return {};
  }

  // `after` is 0 to insert in front of the anchor and 1 to insert behind it.
  Result insert_next_to(ElementId anchor_id, std::span<const ElementId> ids, std::size_t after) {
    DomNode* anchor = t_.node(anchor_id);
    if (!anchor) return missing(anchor_id);
    DomNode* parent = anchor->parent_;
    if (!parent) return fail("anchor {} has no parent", anchor_id);
    std::vector<DomNode*> nodes;
    if (auto r = movable(ids, parent, anchor, nodes); !r) return r;
    detach_all(nodes);
    auto& kids = parent->children_;
    // Looked up only after detaching, since that shifts positions and invalidates iterators.
    // Putting 12 and 11 after 14 in 14 10 11 12 13 first leaves 14 10 13; the anchor is at 0, the
    // insertion at 1, and the result is 14 12 11 10 13.
    auto at = std::find(kids.begin(), kids.end(), anchor) + static_cast<std::ptrdiff_t>(after);
    kids.insert(at, nodes.begin(), nodes.end());
    for (DomNode* n : nodes) n->parent_ = parent;
    return {};
  }

  Result set_plain_attribute(DomNode* e, std::string_view name, std::string_view value) {
    if (!is_acceptable_name(name)) return fail("invalid attribute name \"{}\"", name);
    const std::string qn = e->is_html() ? ascii_lower(name) : std::string(name);
    for (DomAttribute& a : e->attributes_) {
      // Compares qualified names, so this also updates an attribute such as "xlink:href" made by
      // set_attribute_ns(), which keeps its namespace. An existing attribute keeps its position,
      // and with it the order in the HTML.
      if (a.qualified_name() == qn) {
        a.value = value;
        return {};
      }
    }
    e->attributes_.push_back({"", "", qn, std::string(value)});
    return {};
  }

  // Clears both directions of the link but leaves the node in nodes_: it stays live and can be
  // found by id.
  static void detach(DomNode* n) {
    if (!n->parent_) return;
    std::erase(n->parent_->children_, n);
    n->parent_ = nullptr;
  }

  static void detach_all(const std::vector<DomNode*>& nodes) {
    for (DomNode* n : nodes) detach(n);
  }

  DomTree& t_;
};

DomTree::DomTree() { reset(); }

DomTree::~DomTree() = default;

void DomTree::reset() {
  // Destroys the old mount element as well, so root_ dangles until make() below, and every node
  // pointer handed out earlier becomes invalid. next_serial_ is not set back, so serials stay
  // unique over the life of the tree.
  nodes_.clear();
  reader_.reset();
  pending_mounted_.clear();
  mounted_.clear();
  root_ = make(DomNodeKind::Element, 0);
  root_->local_name_ = "div";
  root_->ns_ = kHtmlNamespace;
  root_->attributes_.push_back({"", "", "data-veltra-id", "0"});
}

std::expected<void, MutationError> DomTree::apply(std::span<const std::uint8_t> batch) {
  DomTreeApplier applier(*this);
  auto result = reader_.read(batch, applier);
  // After a failure the operations before it stay in the tree, but their "mounted" events are
  // dropped by the clear() below.
  if (result) {
    for (const auto& [id, serial] : pending_mounted_) {
      const DomNode* n = node(id);
      // If id 4 is queued, removed and created again within one batch, the lookup finds the new
      // node; the differing serial keeps it out.
      if (n && n->serial_ == serial) mounted_.push_back(id);
    }
  }
  pending_mounted_.clear();
  return result;
}

const DomNode* DomTree::find(ElementId id) const { return node(id); }

DomNode* DomTree::node(ElementId id) const {
  auto it = nodes_.find(id);
  return it == nodes_.end() ? nullptr : it->second.get();
}

DomNode* DomTree::make(DomNodeKind kind, ElementId id) {
  // Plain new, because the constructor is private and std::make_unique is not a friend.
  auto owned = std::unique_ptr<DomNode>(new DomNode(kind, id, next_serial_++));
  DomNode* n = owned.get();
  nodes_[id] = std::move(owned);
  return n;
}

// The caller must have unlinked `top` already, or its parent keeps a dangling pointer.
void DomTree::free_subtree(DomNode* top) {
  std::vector<DomNode*> doomed{top};
  // The list grows while it is walked, hence the index: insert() may reallocate. All nodes are
  // collected before the first erase, since erasing a node destroys its list of children.
  for (std::size_t i = 0; i < doomed.size(); ++i) {
    doomed.insert(doomed.end(), doomed[i]->children_.begin(), doomed[i]->children_.end());
  }
  for (DomNode* n : doomed) {
    auto it = nodes_.find(n->id_);
    if (it != nodes_.end() && it->second.get() == n) nodes_.erase(it);
  }
}

std::vector<const DomNode*> DomTree::find_all(const std::function<bool(const DomNode&)>& match) const {
  std::vector<const DomNode*> found;
  std::vector<const DomNode*> stack{root_};
  while (!stack.empty()) {
    const DomNode* n = stack.back();
    stack.pop_back();
    if (match(*n)) found.push_back(n);
    // Pushed in reverse so that the first child is popped first, and its whole subtree is visited
    // before the next sibling. That gives document order without recursion.
    for (auto it = n->children_.rbegin(); it != n->children_.rend(); ++it) stack.push_back(*it);
  }
  return found;
}

std::vector<const DomNode*> DomTree::find_by_text(std::string_view text) const {
  // An empty `text` matches every attached element that has no direct text, the empty mount
  // element included.
  return find_all([&](const DomNode& n) { return n.is_element() && n.own_text() == text; });
}

std::vector<const DomNode*> DomTree::find_by_attribute(std::string_view name, std::string_view value) const {
  return find_all([&](const DomNode& n) {
    const std::string* v = n.is_element() ? n.attribute(name) : nullptr;
    return v && *v == value;
  });
}

std::string DomTree::html() const { return children_to_html(*root_); }

std::vector<ElementId> DomTree::take_mounted() { return std::exchange(mounted_, {}); }

}  // namespace veltra
