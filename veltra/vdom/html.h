#pragma once
// The element builder. Every tag is a function taking an attribute list in
// braces and then any number of children:
//
//   using namespace veltra::html;
//   div({id("chat"), style("display: flex;"), on_click([](veltra::MouseEvent& e) { ... })},
//       span({}, "title"),                      // a string child is a text node
//       open ? dialog_box() : veltra::empty(),  // a placeholder keeps the slot
//       rows)                                   // a std::vector<Element>
//
// - Boolean attributes (disabled, hidden, ...) with false are left out.
// - value(...) and checked(...) are set as properties, not attributes.
// - href/src (and every other address attribute) refuse schemes that could
//   run script: such an attribute is left out.
// - dangerous_inner_html(...) sets the markup as given (never with text from
//   a user or a server unless it was made safe); the element's children are
//   then ignored.
// - A conditional attribute: cond ? title("x") : Attr::nothing().
// - key(...) identifies an element among keyed siblings (list rows).
// - on_<dom event name>(handler[, Propagation::Stop]): the handler takes the
//   event's typed data (MouseEvent&, FormEvent&, ...) or nothing. With
//   Propagation::Stop the event stops here, in the page and in the runtime.
// - A vector child that is an element's only child becomes its child list;
//   among other children it is one slot (a placeholder while it is empty).
// - svg(...) and the SVG tags create elements in the SVG namespace.

#include <concepts>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "veltra/vdom/element.h"
#include "veltra/vdom/event_names.h"

namespace veltra::html {

enum class Propagation { Bubble, Stop };

// An attribute value given as text or as a whole number.
struct Value {
  Value(std::string v) : text(std::move(v)) {}  // NOLINT(google-explicit-constructor)
  Value(std::string_view v) : text(v) {}        // NOLINT(google-explicit-constructor)
  Value(const char* v) : text(v) {}             // NOLINT(google-explicit-constructor)
  template <std::integral I>
  requires(!std::same_as<I, bool> && !std::same_as<I, char>) Value(I v)
      : text(std::to_string(v)) {}  // NOLINT(google-explicit-constructor)
  std::string text;
};

// One entry of an element's attribute list.
class Attr {
 public:
  enum class What : std::uint8_t { Attribute, Listener, Key, Nothing };
  // Built in place: every element of every render makes its attributes.
  static Attr attribute(std::string_view name, std::string_view ns, std::string&& value,
                        detail::AttrKind kind) {
    return Attr(name, ns, std::move(value), kind);
  }
  static Attr listener(detail::Listener&& l) { return Attr(std::move(l)); }
  static Attr key(std::string k) {
    Attr out(What::Key);
    out.attribute_.value = std::move(k);
    return out;
  }
  static Attr nothing() { return Attr(What::Nothing); }

 private:
  friend class Attrs;
  explicit Attr(What w) : what_(w) {}
  Attr(std::string_view name, std::string_view ns, std::string&& value, detail::AttrKind kind)
      : what_(What::Attribute), attribute_{name, ns, std::move(value), kind} {}
  explicit Attr(detail::Listener&& l) : what_(What::Listener), listener_(std::move(l)) {}
  What what_;
  detail::Attribute attribute_;
  detail::Listener listener_;
};

// The braced attribute list of a tag.
class Attrs {
 public:
  Attrs() = default;
  template <typename... A>
  requires(sizeof...(A) > 0 && (std::same_as<std::remove_cvref_t<A>, Attr> && ...))
      Attrs(A&&... a) {  // NOLINT(google-explicit-constructor)
    (take(std::forward<A>(a), sizeof...(A)), ...);
  }

  // Moves the list into an element node.
  void into(detail::VNode& n) && {
    n.attrs = std::move(attrs_);
    n.listeners = std::move(listeners_);
    if (has_key_) {
      n.has_key = true;
      n.key() = std::move(key_);
    }
  }

 private:
  // A temporary is taken apart where it stands; a named one is copied first.
  template <typename A>
  void take(A&& a, std::size_t count) {
    if constexpr (std::is_lvalue_reference_v<A>) {
      add(Attr(a), count);
    } else {
      add(std::move(a), count);
    }
  }
  // `count`: the list's length, so the first attribute reserves room for all
  // (an element with only listeners allocates no attribute list).
  void add(Attr&& a, std::size_t count);

  std::vector<detail::Attribute> attrs_;
  std::vector<detail::Listener> listeners_;
  std::string key_;
  bool has_key_ = false;
};

namespace detail {

inline constexpr std::string_view kSvgNs = "http://www.w3.org/2000/svg";

template <typename C>
concept ChildArg = std::convertible_to<C, Element> || std::convertible_to<C, std::string_view> ||
    std::same_as<std::remove_cvref_t<C>, std::string> ||
    std::same_as<std::remove_cvref_t<C>, std::vector<Element>> ||
    std::same_as<std::remove_cvref_t<C>, std::optional<Element>>;

void add_child(std::vector<veltra::detail::VNode>& out, Element&& child);
void add_child(std::vector<veltra::detail::VNode>& out, const Element& child);
void add_child(std::vector<veltra::detail::VNode>& out, std::string_view text);
void add_child(std::vector<veltra::detail::VNode>& out, std::string&& text);
void add_child(std::vector<veltra::detail::VNode>& out, std::vector<Element>&& list, bool only_child);
void add_child(std::vector<veltra::detail::VNode>& out, const std::vector<Element>& list, bool only_child);
void add_child(std::vector<veltra::detail::VNode>& out, std::optional<Element>&& child);
void add_child(std::vector<veltra::detail::VNode>& out, const std::optional<Element>& child);

template <typename C>
void add_any_child(std::vector<veltra::detail::VNode>& out, C&& c, bool only_child) {
  using D = std::remove_cvref_t<C>;
  if constexpr (std::same_as<D, std::vector<Element>>) {
    add_child(out, std::forward<C>(c), only_child);
  } else if constexpr (std::same_as<D, std::string>) {
    add_child(out, std::forward<C>(c));
  } else if constexpr (std::convertible_to<C, std::string_view> && !std::same_as<D, Element>) {
    add_child(out, std::string_view(c));
  } else if constexpr (std::same_as<D, std::optional<Element>> || std::same_as<D, Element>) {
    add_child(out, std::forward<C>(c));
  } else {
    add_child(out, Element(std::forward<C>(c)));
  }
}

template <typename... C>
Element build(std::string_view tag, std::string_view ns, Attrs&& attrs, C&&... children) {
  // Built where it is returned: a node is large, and every move of one is
  // a copy of its members and a destructor of what is left.
  Element e;
  veltra::detail::VNode& n = veltra::detail::ElementAccess::node(e);
  n.kind = veltra::detail::NodeKind::Element;
  n.tag = tag;
  n.ns = ns;
  std::move(attrs).into(n);
  n.children.reserve(sizeof...(C));
  (add_any_child(n.children, std::forward<C>(children), sizeof...(C) == 1), ...);
  return e;
}

// A closure without state behaves the same wherever it was made: one
// handler serves every listener of its type, and a list's rows allocate none.
template <typename D, typename F>
std::shared_ptr<veltra::detail::HandlerBase> handler(F fn) {
  using H = veltra::detail::Handler<D, F>;
  if constexpr (std::is_empty_v<F> && std::is_trivially_copyable_v<F>) {
    static H shared{fn};
    return std::shared_ptr<veltra::detail::HandlerBase>(std::shared_ptr<void>(), &shared);
  } else {
    return std::make_shared<H>(std::move(fn));
  }
}

template <typename D, typename F>
Attr listener(std::string_view name, EventKind kind, F fn, Propagation p) {
  static_assert(std::is_invocable_v<F&, Event<D>&> || std::is_invocable_v<F&>,
                "the handler takes this event's data (or nothing)");
  return Attr::listener({name, kind, p == Propagation::Stop, handler<D>(std::move(fn))});
}

}  // namespace detail

// Any element by tag name (and namespace).
template <typename... C>
Element element(std::string_view tag, Attrs attrs, C&&... children) {
  return detail::build(veltra::detail::intern(tag), {}, std::move(attrs), std::forward<C>(children)...);
}
template <typename... C>
Element element_ns(std::string_view tag, std::string_view ns, Attrs attrs, C&&... children) {
  return detail::build(veltra::detail::intern(tag), veltra::detail::intern(ns), std::move(attrs),
                       std::forward<C>(children)...);
}

#define VELTRA_TAG_NS(fn, tag, ns)                                                 \
  template <typename... C>                                                         \
  Element fn(Attrs attrs, C&&... children) {                                       \
    return detail::build(tag, ns, std::move(attrs), std::forward<C>(children)...); \
  }                                                                                \
  template <typename... C>                                                         \
  requires(detail::ChildArg<C> && ...) Element fn(C&&... children) {               \
    return detail::build(tag, ns, Attrs(), std::forward<C>(children)...);          \
  }
#define VELTRA_TAG(fn) VELTRA_TAG_NS(fn, #fn, std::string_view())
#define VELTRA_SVG_TAG(fn, tag) VELTRA_TAG_NS(fn, tag, detail::kSvgNs)

VELTRA_TAG(a)
VELTRA_TAG(abbr)
VELTRA_TAG(article)
VELTRA_TAG(aside)
VELTRA_TAG(audio)
VELTRA_TAG(b)
VELTRA_TAG(blockquote)
VELTRA_TAG(br)
VELTRA_TAG(button)
VELTRA_TAG(canvas)
VELTRA_TAG(caption)
VELTRA_TAG(code)
VELTRA_TAG(col)
VELTRA_TAG(colgroup)
VELTRA_TAG(datalist)
VELTRA_TAG(dd)
VELTRA_TAG(del)
VELTRA_TAG(details)
VELTRA_TAG(dialog)
VELTRA_TAG(div)
VELTRA_TAG(dl)
VELTRA_TAG(dt)
VELTRA_TAG(em)
VELTRA_TAG(fieldset)
VELTRA_TAG(figcaption)
VELTRA_TAG(figure)
VELTRA_TAG(footer)
VELTRA_TAG(form)
VELTRA_TAG(h1)
VELTRA_TAG(h2)
VELTRA_TAG(h3)
VELTRA_TAG(h4)
VELTRA_TAG(h5)
VELTRA_TAG(h6)
VELTRA_TAG(header)
VELTRA_TAG(hr)
VELTRA_TAG(i)
VELTRA_TAG(iframe)
VELTRA_TAG(img)
VELTRA_TAG(input)
VELTRA_TAG(ins)
VELTRA_TAG(kbd)
VELTRA_TAG(label)
VELTRA_TAG(legend)
VELTRA_TAG(li)
VELTRA_TAG(mark)
VELTRA_TAG(nav)
VELTRA_TAG(ol)
VELTRA_TAG(optgroup)
VELTRA_TAG(option)
VELTRA_TAG(p)
VELTRA_TAG(picture)
VELTRA_TAG(pre)
VELTRA_TAG(progress)
VELTRA_TAG(s)
VELTRA_TAG(section)
VELTRA_TAG(select)
VELTRA_TAG(small)
VELTRA_TAG(source)
VELTRA_TAG(span)
VELTRA_TAG(strong)
VELTRA_TAG(sub)
VELTRA_TAG(summary)
VELTRA_TAG(sup)
VELTRA_TAG(table)
VELTRA_TAG(tbody)
VELTRA_TAG(td)
VELTRA_TAG(textarea)
VELTRA_TAG(tfoot)
VELTRA_TAG(th)
VELTRA_TAG(thead)
VELTRA_TAG(tr)
VELTRA_TAG(track)
VELTRA_TAG(u)
VELTRA_TAG(ul)
VELTRA_TAG(video)
VELTRA_TAG_NS(style_tag, "style", std::string_view())

VELTRA_SVG_TAG(svg, "svg")
VELTRA_SVG_TAG(g, "g")
VELTRA_SVG_TAG(path, "path")
VELTRA_SVG_TAG(circle, "circle")
VELTRA_SVG_TAG(ellipse, "ellipse")
VELTRA_SVG_TAG(line, "line")
VELTRA_SVG_TAG(polyline, "polyline")
VELTRA_SVG_TAG(polygon, "polygon")
VELTRA_SVG_TAG(rect, "rect")
VELTRA_SVG_TAG(defs, "defs")
VELTRA_SVG_TAG(clip_path, "clipPath")
VELTRA_SVG_TAG(linear_gradient, "linearGradient")
VELTRA_SVG_TAG(radial_gradient, "radialGradient")
VELTRA_SVG_TAG(stop, "stop")
VELTRA_SVG_TAG(svg_text, "text")
VELTRA_SVG_TAG(tspan, "tspan")

#undef VELTRA_TAG
#undef VELTRA_SVG_TAG
#undef VELTRA_TAG_NS

namespace detail {
// An attribute whose name is a string literal (no copy of the name is kept).
Attr literal_attr(std::string_view name, Value value);
}  // namespace detail

// Attributes.
Attr attr(std::string_view name, Value value);
Attr attr_ns(std::string_view name, std::string_view ns, Value value);
// A boolean attribute: present (as "true") or left out.
Attr bool_attr(std::string_view name, bool on);
Attr key(Key k);
Attr style(Value css);
Attr value(Value v);    // the `value` property
Attr checked(bool on);  // the `checked` property
Attr dangerous_inner_html(std::string html);

#define VELTRA_ATTR(fn, name) \
  inline Attr fn(Value v) { return detail::literal_attr(name, std::move(v)); }
VELTRA_ATTR(id, "id")
VELTRA_ATTR(class_, "class")
VELTRA_ATTR(href, "href")
VELTRA_ATTR(src, "src")
VELTRA_ATTR(alt, "alt")
VELTRA_ATTR(type, "type")
VELTRA_ATTR(name, "name")
VELTRA_ATTR(placeholder, "placeholder")
VELTRA_ATTR(title, "title")
VELTRA_ATTR(role, "role")
VELTRA_ATTR(for_, "for")
VELTRA_ATTR(rel, "rel")
VELTRA_ATTR(target, "target")
VELTRA_ATTR(width, "width")
VELTRA_ATTR(height, "height")
VELTRA_ATTR(tabindex, "tabindex")
VELTRA_ATTR(accept, "accept")
VELTRA_ATTR(autocomplete, "autocomplete")
VELTRA_ATTR(inputmode, "inputmode")
VELTRA_ATTR(maxlength, "maxlength")
VELTRA_ATTR(min, "min")
VELTRA_ATTR(max, "max")
VELTRA_ATTR(step, "step")
VELTRA_ATTR(draggable, "draggable")
VELTRA_ATTR(view_box, "viewBox")
VELTRA_ATTR(fill, "fill")
VELTRA_ATTR(stroke, "stroke")
VELTRA_ATTR(stroke_width, "stroke-width")
VELTRA_ATTR(stroke_linecap, "stroke-linecap")
VELTRA_ATTR(stroke_linejoin, "stroke-linejoin")
VELTRA_ATTR(d, "d")
VELTRA_ATTR(cx, "cx")
VELTRA_ATTR(cy, "cy")
VELTRA_ATTR(r, "r")
VELTRA_ATTR(x, "x")
VELTRA_ATTR(y, "y")
VELTRA_ATTR(points, "points")
VELTRA_ATTR(transform, "transform")
#undef VELTRA_ATTR

#define VELTRA_BOOL_ATTR(fn, name) \
  inline Attr fn(bool on) { return on ? detail::literal_attr(name, "true") : Attr::nothing(); }
VELTRA_BOOL_ATTR(disabled, "disabled")
VELTRA_BOOL_ATTR(readonly, "readonly")
VELTRA_BOOL_ATTR(multiple, "multiple")
VELTRA_BOOL_ATTR(autofocus, "autofocus")
VELTRA_BOOL_ATTR(required, "required")
VELTRA_BOOL_ATTR(hidden, "hidden")
VELTRA_BOOL_ATTR(selected, "selected")
VELTRA_BOOL_ATTR(open_, "open")
VELTRA_BOOL_ATTR(controls, "controls")
VELTRA_BOOL_ATTR(autoplay, "autoplay")
VELTRA_BOOL_ATTR(loop, "loop")
VELTRA_BOOL_ATTR(muted, "muted")
VELTRA_BOOL_ATTR(playsinline, "playsinline")
#undef VELTRA_BOOL_ATTR

// Listeners: on_click, on_input, on_keydown, on_mounted, ... one per event
// name the page reports.
#define VELTRA_ON(kind, name)                                                      \
  template <typename F>                                                            \
  Attr on_##name(F fn, Propagation p = Propagation::Bubble) {                      \
    return detail::listener<kind##Data>(#name, EventKind::kind, std::move(fn), p); \
  }
VELTRA_EVENT_NAMES(VELTRA_ON)
#undef VELTRA_ON

}  // namespace veltra::html
