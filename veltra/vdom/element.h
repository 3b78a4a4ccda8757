#pragma once
// Element: what a component returns. A tree of HTML elements, texts, empty
// placeholders, fragments and child components, built with the helpers here
// and in html.h; the runtime diffs it against the previous render.
//
//   veltra::Element Row(const RowProps& p);
//   component(Row, {.id = 7, .label = "x"}, /*key=*/"7")   // a child component
//   text("hello"), empty(), fragment({a, b})
//
// Components are plain functions of a props struct that has operator==; an
// equal props value skips the child's re-render. A child's key identifies it
// among its siblings: a new key mounts a new instance with fresh state.

#include <concepts>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "veltra/dom/mutation_writer.h"
#include "veltra/vdom/event_data.h"

namespace veltra {

class Element;

namespace detail {

class Scope;

struct HandlerBase {
  virtual ~HandlerBase() = default;
  virtual void call(void* event) = 0;  // an Event<D>* of the listener's kind
};

template <typename D, typename F>
struct Handler final : HandlerBase {
  explicit Handler(F f) : fn(std::move(f)) {}
  void call(void* event) override {
    if constexpr (std::is_invocable_v<F&, Event<D>&>) {
      fn(*static_cast<Event<D>*>(event));
    } else {
      fn();
    }
  }
  F fn;
};

enum class AttrKind : std::uint8_t {
  Attribute,     // SetAttribute / SetAttributeNs
  Property,      // SetProperty (value)
  BoolProperty,  // SetBoolProperty (checked); value "true" or "false"
  InnerHtml,     // SetInnerHtml
};

struct Attribute {
  std::string_view name;  // static or interned
  std::string_view ns;    // empty: none
  std::string value;
  AttrKind kind = AttrKind::Attribute;
  bool operator==(const Attribute&) const = default;
};

struct Listener {
  std::string_view name;  // canonical event name, static
  EventKind kind = EventKind::Mouse;
  bool stop_propagation = false;
  std::shared_ptr<HandlerBase> handler;
};

struct VNode;
struct ComponentData;

// How the runtime handles one props type without knowing it.
struct PropsOps {
  void (*render)(void (*fn)(), const void* props, VNode& out);
  bool (*equal)(const void* old_props, const void* new_props);
  // An unmounted copy of `c`, its props copied.
  ComponentData* (*copy)(const ComponentData& c);
};

// A component node's data. Its props live in the same allocation
// (ComponentWith<P>); the scope mounted from it reads them there, and the
// node that holds the scope holds them.
struct ComponentData {
  void (*fn)() = nullptr;  // identity of the component
  const PropsOps* ops = nullptr;
  void* props = nullptr;   // in this allocation; nullptr: none
  Scope* scope = nullptr;  // set while mounted

  ComponentData() = default;
  ComponentData(void (*f)(), const PropsOps* o) : fn(f), ops(o) {}
  ComponentData(const ComponentData&) = delete;
  ComponentData& operator=(const ComponentData&) = delete;
  virtual ~ComponentData() = default;
};

template <typename P>
struct ComponentWith final : ComponentData {
  ComponentWith(void (*f)(), const PropsOps* o, P p) : ComponentData(f, o), value(std::move(p)) {
    props = &value;
  }
  P value;
};

enum class NodeKind : std::uint8_t { Placeholder, Text, Element, Fragment, Component };

struct VNode {
  NodeKind kind = NodeKind::Placeholder;
  bool has_key = false;
  ElementId id = 0;  // placeholder, text, element: set while mounted
  // A text node's text, or a keyed node's key: a text node has no key. One
  // field for both keeps the node small, and a list's render walks
  // thousands of them: what a list of components reads of each (kind, key,
  // component) comes first, in one cache line.
  std::string text;
  std::unique_ptr<ComponentData> component;
  std::string_view tag, ns;  // element (static or interned)
  std::vector<Attribute> attrs;
  std::vector<Listener> listeners;
  std::vector<VNode> children;  // element, fragment (a fragment is never empty)

  VNode() = default;
  VNode(VNode&&) noexcept = default;
  VNode& operator=(VNode&&) noexcept = default;
  VNode(const VNode& o);
  VNode& operator=(const VNode& o);
  ~VNode() = default;

  // The key, when has_key.
  std::string& key() { return text; }
  const std::string& key() const { return text; }
};

// Structural equality: same shape, texts, attributes, keys and equal child
// props. Listeners are equal only when they are the very same handler, so an
// element holding a fresh closure never counts as unchanged (a closure without
// state is one handler wherever it is made: html::detail::handler).
bool same_tree(const VNode& a, const VNode& b);

// A stable view of `name` (names that are not literals are kept once).
std::string_view intern(std::string_view name);

struct ElementAccess;

template <typename P>
void render_props(void (*fn)(), const void* props, VNode& out);

template <typename P>
const PropsOps* props_ops() {
  static const PropsOps ops{
      &render_props<P>,
      [](const void* a, const void* b) { return *static_cast<const P*>(a) == *static_cast<const P*>(b); },
      [](const ComponentData& c) -> ComponentData* {
        return new ComponentWith<P>(c.fn, c.ops, *static_cast<const P*>(c.props));
      },
  };
  return &ops;
}

}  // namespace detail

// A key given as text or as a number.
struct Key {
  Key(std::string v) : value(std::move(v)) {}  // NOLINT(google-explicit-constructor)
  Key(std::string_view v) : value(v) {}        // NOLINT(google-explicit-constructor)
  Key(const char* v) : value(v) {}             // NOLINT(google-explicit-constructor)
  template <std::integral I>
  Key(I v) : value(std::to_string(v)) {}  // NOLINT(google-explicit-constructor)
  std::string value;
};

class Element {
 public:
  // An empty placeholder: renders as nothing but keeps its place.
  Element() = default;

  bool operator==(const Element& o) const { return detail::same_tree(node_, o.node_); }

 private:
  friend struct detail::ElementAccess;
  detail::VNode node_;
};

namespace detail {
struct ElementAccess {
  static VNode& node(Element& e) { return e.node_; }
  static const VNode& node(const Element& e) { return e.node_; }
};
}  // namespace detail

// An empty placeholder (same as Element{}).
inline Element empty() { return Element(); }

Element text(std::string content);

// Several siblings as one child; no elements at all is a placeholder.
Element fragment(std::vector<Element> children);

// A child component.
template <typename P>
Element component(Element (*fn)(const P&), std::type_identity_t<P> props) {
  // Built in place: a node is large, and this runs once per row of a list.
  Element e;
  detail::VNode& n = detail::ElementAccess::node(e);
  n.kind = detail::NodeKind::Component;
  n.component = std::make_unique<detail::ComponentWith<P>>(reinterpret_cast<void (*)()>(fn),
                                                           detail::props_ops<P>(), std::move(props));
  return e;
}

template <typename P>
Element component(Element (*fn)(const P&), std::type_identity_t<P> props, Key key) {
  Element e = component(fn, std::move(props));
  auto& n = detail::ElementAccess::node(e);
  n.has_key = true;
  n.key() = std::move(key.value);
  return e;
}

// A component without props.
Element component(Element (*fn)());
Element component(Element (*fn)(), Key key);

namespace detail {
template <typename P>
void render_props(void (*fn)(), const void* props, VNode& out) {
  auto typed = reinterpret_cast<Element (*)(const P&)>(fn);
  Element e = typed(*static_cast<const P*>(props));
  out = std::move(ElementAccess::node(e));
}
}  // namespace detail

}  // namespace veltra
