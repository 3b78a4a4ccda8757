/*
 * Builds, copies and compares the node trees that components return. The factories turn a default
 * placeholder into the wanted kind through ElementAccess. A component node stores its function
 * under one erased pointer type, next to a PropsOps table that knows the real type; rendering,
 * comparing and copying such a node go through that table.
 */
#include "veltra/vdom/element.h"

#include <unordered_set>

namespace veltra {

namespace detail {

// Component data cannot be copied directly, so the table clones it, with no scope attached.
// Listeners share their handlers with the original, so the copy still compares equal to it.
VNode::VNode(const VNode& o)
    : kind(o.kind),
      has_key(o.has_key),
      id(0),  // a copy is a new node, never the mounted one
      text(o.text),
      component(o.component ? o.component->ops->copy(*o.component) : nullptr),
      tag(o.tag),
      ns(o.ns),
      attrs(o.attrs),
      listeners(o.listeners),
      children(o.children) {}

VNode& VNode::operator=(const VNode& o) {
  // The full copy is made before anything here is released, so assigning a node from its own
  // subtree works.
  if (this != &o) *this = VNode(o);
  return *this;
}

bool same_tree(const VNode& a, const VNode& b) {
  if (a.kind != b.kind || a.has_key != b.has_key || (a.has_key && a.key() != b.key())) return false;
  switch (a.kind) {
    case NodeKind::Placeholder:
      return true;
    case NodeKind::Text:
      return a.text == b.text;
    case NodeKind::Component:
      // The function is compared first because equal() casts both props to that function's props
      // type.
      return a.component->fn == b.component->fn &&
             a.component->ops->equal(a.component->props, b.component->props);
    case NodeKind::Element:
      if (a.tag != b.tag || a.ns != b.ns || a.attrs != b.attrs) return false;
      if (a.listeners.size() != b.listeners.size()) return false;
      for (std::size_t i = 0; i < a.listeners.size(); ++i) {
        // Listeners are matched by position: click then input differs from input then click.
        if (a.listeners[i].name != b.listeners[i].name || a.listeners[i].handler != b.listeners[i].handler ||
            a.listeners[i].stop_propagation != b.listeners[i].stop_propagation) {
          return false;
        }
      }
      [[fallthrough]];
    case NodeKind::Fragment:
      if (a.children.size() != b.children.size()) return false;
      for (std::size_t i = 0; i < a.children.size(); ++i) {
        if (!same_tree(a.children[i], b.children[i])) return false;
      }
      return true;
  }
  return false;
}

std::string_view intern(std::string_view name) {
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
  };
  static std::unordered_set<std::string, Hash, std::equal_to<>> names;
  auto it = names.find(name);
  // Entries are never erased, and a rehash does not move a set's elements, so returned views stay
  // valid.
  if (it == names.end()) it = names.emplace(name).first;
  return *it;
}

namespace {
void render_plain(void (*fn)(), const void*, VNode& out) {
  // The pointer must regain its exact original type before the call.
  Element e = reinterpret_cast<Element (*)()>(fn)();
  out = std::move(ElementAccess::node(e));
}
const PropsOps kNoProps{
    &render_plain,
    [](const void*, const void*) { return true; },
    [](const ComponentData& c) { return new ComponentData(c.fn, c.ops); },
};
}  // namespace

}  // namespace detail

Element text(std::string content) {
  Element e;
  detail::VNode& n = detail::ElementAccess::node(e);
  n.kind = detail::NodeKind::Text;
  n.text = std::move(content);
  return e;
}

Element fragment(std::vector<Element> children) {
  // Keeps the rule that a fragment has at least one child, so an empty list still holds a place
  // among its siblings.
  if (children.empty()) return Element();
  Element e;
  detail::VNode& n = detail::ElementAccess::node(e);
  n.kind = detail::NodeKind::Fragment;
  n.children.reserve(children.size());
  for (Element& c : children) n.children.push_back(std::move(detail::ElementAccess::node(c)));
  return e;
}

Element component(Element (*fn)()) {
  Element e;
  detail::VNode& n = detail::ElementAccess::node(e);
  n.kind = detail::NodeKind::Component;
  n.component = std::make_unique<detail::ComponentData>(reinterpret_cast<void (*)()>(fn), &detail::kNoProps);
  return e;
}

Element component(Element (*fn)(), Key key) {
  Element e = component(fn);
  auto& n = detail::ElementAccess::node(e);
  // From here the node's `text` field is read as its key; a number such as 7 arrives as "7".
  n.has_key = true;
  n.key() = std::move(key.value);
  return e;
}

}  // namespace veltra
