// Creating and diffing mounted nodes. Every mutation goes through out_;
// element ids are freed only together with the mutation that removes their
// node from the page (unmount.cpp), so an id reused later in the same batch is
// never still in use there.

#include <algorithm>
#include <bit>
#include <cstdint>
#include <span>

#include "veltra/vdom/dom_core.h"
#include "veltra/vdom/lis.h"

namespace veltra::detail {

namespace {

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

bool same_slot(const Attribute& a, const Attribute& b) {
  return a.name == b.name && a.ns == b.ns && a.kind == b.kind;
}

// The page registers one listener per event name; any handler declared
// stopping makes the page stop the event there. Most elements have one
// listener or none, so the names are gathered without allocating.
struct ListenerName {
  std::string_view name;
  bool stop;
};

class ListenerNames {
 public:
  explicit ListenerNames(const VNode& n) {
    for (const Listener& l : n.listeners) {
      ListenerName* it =
          std::find_if(begin(), end(), [&](const ListenerName& x) { return x.name == l.name; });
      if (it == end()) {
        push({l.name, l.stop_propagation});
      } else {
        it->stop = it->stop || l.stop_propagation;
      }
    }
  }
  ListenerName* begin() { return spill_.empty() ? inline_ : spill_.data(); }
  ListenerName* end() { return begin() + size_; }
  const ListenerName* begin() const { return spill_.empty() ? inline_ : spill_.data(); }
  const ListenerName* end() const { return begin() + size_; }
  bool operator==(const ListenerNames& o) const {
    return std::equal(begin(), end(), o.begin(), o.end(), [](const ListenerName& a, const ListenerName& b) {
      return a.name == b.name && a.stop == b.stop;
    });
  }

 private:
  static constexpr std::size_t kInline = 4;
  void push(ListenerName l) {
    if (size_ < kInline && spill_.empty()) {
      inline_[size_++] = l;
      return;
    }
    if (spill_.empty()) spill_.assign(inline_, inline_ + size_);
    spill_.push_back(l);
    ++size_;
  }
  ListenerName inline_[kInline];
  std::vector<ListenerName> spill_;
  std::size_t size_ = 0;
};

// Diffing a kept child component reads its data and its scope, made renders
// ago and lying wherever they were allocated: along a long list each load
// would stall in turn. The keyed diff asks for them a few children ahead
// (kFetchAhead), the data first and its scope half way, so that the loads
// overlap.
constexpr std::size_t kFetchAhead = 8;

void fetch_component(const VNode* n) {
  if (n != nullptr && n->kind == NodeKind::Component) __builtin_prefetch(n->component.get());
}

void fetch_scope(const VNode* n) {
  if (n != nullptr && n->kind == NodeKind::Component) __builtin_prefetch(n->component->scope);
}

bool all_keyed(const std::vector<VNode>& list) {
  return std::all_of(list.begin(), list.end(), [](const VNode& n) { return n.has_key; });
}

void push_reversed(std::vector<ElementId>& out, const std::vector<ElementId>& ids) {
  for (std::size_t k = ids.size(); k-- > 0;) out.push_back(ids[k]);
}

// The positions of the new children's keys, for matching the old ones: one
// open-addressed table in one allocation, where a map would allocate a node
// per child on every reorder of a long list.
class KeyPositions {
 public:
  KeyPositions(const std::vector<VNode>& nodes, std::size_t count)
      : nodes_(nodes), slots_(std::bit_ceil(2 * count + 1)), mask_(slots_.size() - 1) {}

  // Records the child at `at` under its key; false when the key is already
  // there.
  bool add(std::size_t at) {
    const std::string_view key = nodes_[at].key();
    const std::uint32_t h = hash(key);
    for (std::size_t i = h & mask_;; i = (i + 1) & mask_) {
      Slot& s = slots_[i];
      if (s.at == kEmpty) {
        s = {h, static_cast<std::uint32_t>(at)};
        return true;
      }
      if (s.hash == h && nodes_[s.at].key() == key) return false;
    }
  }

  // The position of the child with `key`, or kNone.
  std::size_t find(std::string_view key) const {
    const std::uint32_t h = hash(key);
    for (std::size_t i = h & mask_;; i = (i + 1) & mask_) {
      const Slot& s = slots_[i];
      if (s.at == kEmpty) return kNone;
      if (s.hash == h && nodes_[s.at].key() == key) return s.at;
    }
  }

 private:
  static constexpr std::uint32_t kEmpty = UINT32_MAX;
  struct Slot {
    std::uint32_t hash = 0;
    std::uint32_t at = kEmpty;
  };
  // FNV-1a: keys are short (ids, names), where it beats a general hash.
  static std::uint32_t hash(std::string_view key) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : key) h = (h ^ c) * 16777619u;
    return h;
  }
  const std::vector<VNode>& nodes_;
  std::vector<Slot> slots_;
  std::size_t mask_;
};

}  // namespace

// A component being created: mounted and rendered, or on a rebuild of a
// page that started over, the scope it already has.
Scope& DomCore::created_scope(VNode& n, Scope* owner, ElementId parent) {
  Scope* scope = n.component->scope;
  if (!reemit_ || !scope) {
    scope = &mount_scope(*n.component, owner, parent);
    scope->run(scope->root);
  }
  return *scope;
}

void DomCore::create(VNode& n, ElementId parent, Scope* owner, std::vector<ElementId>& roots) {
  switch (n.kind) {
    case NodeKind::Placeholder:
      out_->create_placeholder(alloc_id(n, parent, owner));
      roots.push_back(n.id);
      return;
    case NodeKind::Text:
      out_->create_text(alloc_id(n, parent, owner), n.text);
      roots.push_back(n.id);
      return;
    case NodeKind::Element:
      create_element(n, parent, owner);
      roots.push_back(n.id);
      return;
    case NodeKind::Fragment:
      for (VNode& c : n.children) create(c, parent, owner, roots);
      return;
    case NodeKind::Component: {
      Scope& scope = created_scope(n, owner, parent);
      create(scope.root, parent, &scope, roots);
      return;
    }
  }
}

namespace {

SubtreeAttribute::Kind subtree_kind(AttrKind kind) {
  switch (kind) {
    case AttrKind::Attribute:
      return SubtreeAttribute::Kind::Attribute;
    case AttrKind::Property:
      return SubtreeAttribute::Kind::Property;
    case AttrKind::BoolProperty:
      return SubtreeAttribute::Kind::BoolProperty;
    case AttrKind::InnerHtml:
      break;
  }
  return SubtreeAttribute::Kind::InnerHtml;
}

}  // namespace

void DomCore::create_element(VNode& n, ElementId parent, Scope* owner) {
  // The whole new subtree, its components rendered, goes to the writer at
  // once: a shape that came before is cloned from a template in the page.
  subtree_.clear();
  collect(n, parent, kNoIndex, owner);
  out_->create_subtree(subtree_);
}

// Ids are given and components mounted in the order the operations build
// the subtree: an element before its children, children in order.
void DomCore::collect(VNode& n, ElementId parent, std::uint32_t parent_index, Scope* owner) {
  switch (n.kind) {
    case NodeKind::Fragment:
      for (VNode& c : n.children) collect(c, parent, parent_index, owner);
      return;
    case NodeKind::Component: {
      Scope& scope = created_scope(n, owner, parent);
      collect(scope.root, parent, parent_index, &scope);
      return;
    }
    case NodeKind::Placeholder:
    case NodeKind::Text:
    case NodeKind::Element:
      break;
  }
  const auto at = static_cast<std::uint32_t>(subtree_.nodes.size());
  if (parent_index != kNoIndex) ++subtree_.nodes[parent_index].children;
  const ElementId id = alloc_id(n, parent, owner);
  SubtreeNode& d = subtree_.nodes.emplace_back();
  d.id = id;
  d.end = at + 1;
  if (n.kind == NodeKind::Text) {
    d.kind = SubtreeNode::Kind::Text;
    d.text = n.text;
    return;
  }
  if (n.kind == NodeKind::Placeholder) {
    d.kind = SubtreeNode::Kind::Placeholder;
    return;
  }
  d.kind = n.ns.empty() ? SubtreeNode::Kind::Element : SubtreeNode::Kind::ElementNs;
  d.tag = n.tag;
  d.ns = n.ns;
  d.first_attribute = static_cast<std::uint32_t>(subtree_.attributes.size());
  d.attributes = static_cast<std::uint32_t>(n.attrs.size());
  for (const Attribute& a : n.attrs)
    subtree_.attributes.push_back({a.name, a.value, a.ns, subtree_kind(a.kind)});
  d.first_listener = static_cast<std::uint32_t>(subtree_.listeners.size());
  if (!n.listeners.empty()) {
    for (const ListenerName& l : ListenerNames(n)) subtree_.listeners.push_back({l.name, l.stop});
  }
  d.listeners = static_cast<std::uint32_t>(subtree_.listeners.size()) - d.first_listener;
  // Inner HTML stands for the children on the page.
  if (!has_inner_html(n)) {
    for (VNode& c : n.children) collect(c, id, at, owner);
  }
  subtree_.nodes[at].end = static_cast<std::uint32_t>(subtree_.nodes.size());
}

void DomCore::diff(VNode& old, VNode& next, ElementId parent, Scope* owner) {
  if (old.kind != next.kind || old.has_key != next.has_key || (old.has_key && old.key() != next.key())) {
    replace(old, next, parent, owner);
    return;
  }
  switch (next.kind) {
    case NodeKind::Placeholder:
      next.id = old.id;
      nodes_[next.id].node = &next;
      return;
    case NodeKind::Text:
      next.id = old.id;
      nodes_[next.id].node = &next;
      if (old.text != next.text) out_->set_text(next.id, next.text);
      return;
    case NodeKind::Element:
      if (old.tag != next.tag || old.ns != next.ns) {
        replace(old, next, parent, owner);
      } else {
        diff_element(old, next, owner);
      }
      return;
    case NodeKind::Fragment:
      diff_children(old.children, next.children, parent, owner, false);
      return;
    case NodeKind::Component:
      diff_component(old, next, parent, owner);
      return;
  }
}

void DomCore::diff_element(VNode& old, VNode& next, Scope* owner) {
  const ElementId id = old.id;
  next.id = id;
  nodes_[id].node = &next;
  const bool old_inner = has_inner_html(old);
  const bool next_inner = has_inner_html(next);
  if (next_inner) {
    diff_attributes(old, next, id);  // the new inner HTML replaces the children on the page
    if (!old_inner) {
      for (VNode& c : old.children) unmount(c);
    }
  } else if (old_inner) {
    diff_attributes(old, next, id);  // clears the inner HTML
    std::vector<VNode> none;
    diff_children(none, next.children, id, owner, true);
  } else {
    diff_children(old.children, next.children, id, owner, true);
    diff_attributes(old, next, id);
  }
  diff_listeners(old, next, id);
}

void DomCore::diff_component(VNode& old, VNode& next, ElementId parent, Scope* owner) {
  ComponentData& oc = *old.component;
  ComponentData& nc = *next.component;
  if (oc.fn != nc.fn) {
    replace(old, next, parent, owner);
    return;
  }
  Scope& scope = *oc.scope;
  // Old first: equal props hand the kept props the newest callbacks.
  const bool same_props = scope.ops->equal(scope.props, nc.props);
  if (same_props) {
    // The kept props go on in the new tree; the equal new ones die with the
    // old tree.
    std::swap(old.component, next.component);
  } else {
    scope.props = nc.props;
  }
  old.component->scope = nullptr;
  next.component->scope = &scope;
  if (same_props && !scope.dirty) return;
  render_scope(scope);
}

void DomCore::diff_children(std::vector<VNode>& old, std::vector<VNode>& next, ElementId parent, Scope* owner,
                            bool whole_list) {
  if (old.empty() && next.empty()) return;
  if (old.empty()) {
    append_created(next, parent, owner);
    return;
  }
  if (next.empty()) {
    if (whole_list) {
      clear_children(old, parent);
      return;
    }
    for (VNode& c : old) remove(c);
    return;
  }
  if (all_keyed(old) && all_keyed(next)) {
    diff_keyed(old, next, parent, owner, whole_list);
    return;
  }
  diff_range(old, 0, old.size(), next, 0, next.size(), parent, owner);
}

void DomCore::diff_range(std::vector<VNode>& old, std::size_t old_begin, std::size_t old_end,
                         std::vector<VNode>& next, std::size_t next_begin, std::size_t next_end,
                         ElementId parent, Scope* owner) {
  const std::size_t common = std::min(old_end - old_begin, next_end - next_begin);
  for (std::size_t i = 0; i < common; ++i) diff(old[old_begin + i], next[next_begin + i], parent, owner);
  if (next_end - next_begin > common) {
    std::vector<ElementId> ids;
    for (std::size_t j = next_begin + common; j < next_end; ++j) create(next[j], parent, owner, ids);
    if (next_begin + common > 0) {
      out_->insert_after(last_root(next[next_begin + common - 1]), ids);
    } else if (next_end < next.size()) {
      out_->insert_before(first_root(next[next_end]), ids);
    } else {
      // Only a whole child list can have been empty before.
      out_->append_children(parent, ids);
    }
  }
  for (std::size_t i = old_begin + common; i < old_end; ++i) remove(old[i]);
}

void DomCore::diff_keyed(std::vector<VNode>& old, std::vector<VNode>& next, ElementId parent, Scope* owner,
                         bool whole_list) {
  // The old child `ahead` places from `i`, or none.
  const auto old_at = [&](std::size_t i, std::ptrdiff_t ahead) -> const VNode* {
    const auto k = static_cast<std::ptrdiff_t>(i) + ahead;
    return k >= 0 && k < static_cast<std::ptrdiff_t>(old.size()) ? &old[static_cast<std::size_t>(k)]
                                                                 : nullptr;
  };
  constexpr auto kAhead = static_cast<std::ptrdiff_t>(kFetchAhead);
  std::size_t start = 0;
  while (start < old.size() && start < next.size() && old[start].key() == next[start].key()) {
    fetch_component(old_at(start, kAhead));
    fetch_scope(old_at(start, kAhead / 2));
    diff(old[start], next[start], parent, owner);
    ++start;
  }
  std::size_t old_end = old.size();
  std::size_t next_end = next.size();
  while (old_end > start && next_end > start && old[old_end - 1].key() == next[next_end - 1].key()) {
    --old_end;
    --next_end;
    fetch_component(old_at(old_end, -kAhead));
    fetch_scope(old_at(old_end, -kAhead / 2));
    diff(old[old_end], next[next_end], parent, owner);
  }
  if (start == old_end || start == next_end) {
    diff_range(old, start, old_end, next, start, next_end, parent, owner);
    return;
  }

  KeyPositions next_index(next, next_end - start);
  for (std::size_t j = start; j < next_end; ++j) {
    if (!next_index.add(j)) {
      // Repeated keys cannot be matched; such a list is diffed by position.
      diff_range(old, start, old_end, next, start, next_end, parent, owner);
      return;
    }
  }
  // For each new child, its old position (kNone: new). An old child whose key
  // is gone, or repeats an earlier old key, is removed.
  std::vector<std::size_t> old_of(next_end - start, kNone);
  std::vector<bool> keep(old_end - start, false);
  std::size_t kept = 0;
  for (std::size_t i = start; i < old_end; ++i) {
    const std::size_t j = next_index.find(old[i].key());
    if (j != kNone && old_of[j - start] == kNone) {
      old_of[j - start] = i;
      keep[i - start] = true;
      ++kept;
    }
  }
  if (kept == 0 && whole_list && start == 0 && old_end == old.size()) {
    // Every child is new: the element is emptied first, so the new children
    // are added to an empty list.
    out_->set_inner_html(parent, "");
    append_created(next, parent, owner);
    for (VNode& c : old) unmount(c);
    return;
  }
  const auto matched = [&](std::size_t j) -> const VNode* {
    return j < next_end && old_of[j - start] != kNone ? &old[old_of[j - start]] : nullptr;
  };
  for (std::size_t j = start; j < next_end; ++j) {
    fetch_component(matched(j + kFetchAhead));
    fetch_scope(matched(j + kFetchAhead / 2));
    if (old_of[j - start] != kNone) diff(old[old_of[j - start]], next[j], parent, owner);
  }

  // The matched children whose old positions increase stay put.
  std::vector<std::size_t> sequence, sequence_at;
  for (std::size_t j = start; j < next_end; ++j) {
    if (old_of[j - start] != kNone) {
      sequence.push_back(old_of[j - start]);
      sequence_at.push_back(j);
    }
  }
  std::vector<bool> stays(next_end - start, false);
  for (std::size_t k : longest_increasing_subsequence(sequence)) stays[sequence_at[k] - start] = true;

  // Place the others from the end, each run before the next staying child.
  ElementId anchor = next_end < next.size() ? first_root(next[next_end]) : 0;
  ElementId tail = 0;  // the old list's last node, for a fragment without an anchor
  if (!anchor && !whole_list) {
    const std::size_t last = old.size() - 1;
    tail = keep[last - start] ? last_root(next[next_index.find(old[last].key())]) : last_root(old[last]);
  }
  std::vector<ElementId> run;
  std::vector<ElementId> ids;
  auto flush = [&] {
    if (run.empty()) return;
    std::reverse(run.begin(), run.end());
    if (anchor) {
      out_->insert_before(anchor, run);
    } else if (whole_list) {
      out_->append_children(parent, run);
    } else {
      out_->insert_after(tail, run);
    }
    run.clear();
  };
  for (std::size_t j = next_end; j-- > start;) {
    if (stays[j - start]) {
      flush();
      anchor = first_root(next[j]);
      continue;
    }
    ids.clear();
    if (old_of[j - start] == kNone) {
      create(next[j], parent, owner, ids);
    } else {
      roots_of(next[j], ids);
    }
    push_reversed(run, ids);
  }
  flush();

  for (std::size_t i = start; i < old_end; ++i) {
    if (!keep[i - start]) remove(old[i]);
  }
}

void DomCore::diff_attributes(const VNode& old, const VNode& next, ElementId id) {
  const auto& a = old.attrs;
  const auto& b = next.attrs;
  bool same_shape = a.size() == b.size();
  for (std::size_t i = 0; same_shape && i < a.size(); ++i) same_shape = same_slot(a[i], b[i]);
  if (same_shape) {
    for (std::size_t i = 0; i < a.size(); ++i) {
      if (a[i].value != b[i].value) write_attribute(id, b[i]);
    }
    return;
  }
  for (const Attribute& x : a) {
    if (std::none_of(b.begin(), b.end(), [&](const Attribute& y) { return same_slot(x, y); })) {
      clear_attribute(id, x);
    }
  }
  for (const Attribute& y : b) {
    auto it = std::find_if(a.begin(), a.end(), [&](const Attribute& x) { return same_slot(x, y); });
    if (it == a.end() || it->value != y.value) write_attribute(id, y);
  }
}

void DomCore::diff_listeners(const VNode& old, const VNode& next, ElementId id) {
  if (old.listeners.empty() && next.listeners.empty()) return;
  const ListenerNames before(old);
  const ListenerNames after(next);
  if (before == after) return;  // the usual case: the same handlers' names
  for (const ListenerName& x : before) {
    auto it =
        std::find_if(after.begin(), after.end(), [&](const ListenerName& y) { return y.name == x.name; });
    if (it == after.end() || it->stop != x.stop) out_->remove_event_listener(id, x.name);
  }
  for (const ListenerName& y : after) {
    auto it =
        std::find_if(before.begin(), before.end(), [&](const ListenerName& x) { return x.name == y.name; });
    if (it == before.end() || it->stop != y.stop) out_->new_event_listener(id, y.name, y.stop);
  }
}

void DomCore::replace(VNode& old, VNode& next, ElementId parent, Scope* owner) {
  std::vector<ElementId> created;
  create(next, parent, owner, created);
  std::vector<ElementId> old_roots;
  roots_of(old, old_roots);
  out_->replace_with(old_roots.front(), created);
  for (std::size_t i = 1; i < old_roots.size(); ++i) out_->remove(old_roots[i]);
  unmount(old);
}

void DomCore::append_created(std::vector<VNode>& next, ElementId parent, Scope* owner) {
  std::vector<ElementId> ids;
  for (VNode& c : next) create(c, parent, owner, ids);
  out_->append_children(parent, ids);
}

}  // namespace veltra::detail
