/*
 * Turns the attributes and children given to a tag function into the parts of its node. Except for
 * key(), the attribute helpers here build through make(), which may leave an address out;
 * Attrs::add then sorts each entry into attributes, listeners or the key. The add_child overloads
 * append one node per child, save for a list that is the only child, which is spread out.
 */
#include "veltra/vdom/html.h"

#include <spdlog/spdlog.h>

#include <array>

#include "veltra/vdom/url_check.h"

namespace veltra::html {

namespace {

using veltra::detail::AttrKind;
using veltra::detail::ElementAccess;
using veltra::detail::NodeKind;
using veltra::detail::VNode;

bool carries_url(std::string_view name) {
  static constexpr std::array<std::string_view, 8> kUrlAttributes = {
      "href", "src", "action", "formaction", "poster", "xlink:href", "background", "cite"};
  for (std::string_view n : kUrlAttributes) {
    if (n == name) return true;
  }
  return false;
}

// The name is not copied, so callers pass a literal or interned text that outlives the node.
Attr make(std::string_view name, std::string_view ns, std::string value, AttrKind kind) {
  if (kind == AttrKind::Attribute && carries_url(name) && !is_allowed_url(value)) {
    spdlog::warn("veltra: left out a `{}` attribute whose address has a refused scheme", name);
    return Attr::nothing();
  }
  return Attr::attribute(name, ns, std::move(value), kind);
}

VNode placeholder() { return VNode(); }

}  // namespace

void Attrs::add(Attr&& a, std::size_t count) {
  switch (a.what_) {
    case Attr::What::Attribute:
      // `count` covers listeners and keys too, so it is an upper bound: two attributes and a
      // listener reserve three places, and the list never regrows.
      if (attrs_.capacity() == 0) attrs_.reserve(count);
      attrs_.push_back(std::move(a.attribute_));
      break;
    case Attr::What::Listener:
      listeners_.push_back(std::move(a.listener_));
      break;
    case Attr::What::Key:
      // The key travels in the attribute's value field. If a list holds two keys, the last one
      // wins.
      has_key_ = true;
      key_ = std::move(a.attribute_.value);
      break;
    case Attr::What::Nothing:
      break;
  }
}

Attr detail::literal_attr(std::string_view name, Value value) {
  return make(name, {}, std::move(value.text), AttrKind::Attribute);
}

Attr attr(std::string_view name, Value value) {
  return make(veltra::detail::intern(name), {}, std::move(value.text), AttrKind::Attribute);
}

Attr attr_ns(std::string_view name, std::string_view ns, Value value) {
  return make(veltra::detail::intern(name), veltra::detail::intern(ns), std::move(value.text),
              AttrKind::Attribute);
}

Attr bool_attr(std::string_view name, bool on) {
  // In HTML a boolean attribute counts as on whatever its value, even "false", so off must mean
  // absent.
  if (!on) return Attr::nothing();
  return make(veltra::detail::intern(name), {}, "true", AttrKind::Attribute);
}

Attr key(Key k) { return Attr::key(std::move(k.value)); }
Attr style(Value css) { return make("style", {}, std::move(css.text), AttrKind::Attribute); }
Attr value(Value v) { return make("value", {}, std::move(v.text), AttrKind::Property); }
// Unlike bool_attr, off is written out as "false", so the property is given a value in both
// states.
Attr checked(bool on) { return make("checked", {}, on ? "true" : "false", AttrKind::BoolProperty); }
Attr dangerous_inner_html(std::string html) {
  return make("innerHTML", {}, std::move(html), AttrKind::InnerHtml);
}

namespace detail {

void add_child(std::vector<VNode>& out, Element&& child) {
  out.push_back(std::move(ElementAccess::node(child)));
}

void add_child(std::vector<VNode>& out, const Element& child) { out.push_back(ElementAccess::node(child)); }

// Copied into a string, since the viewed text may be gone before the node is.
void add_child(std::vector<VNode>& out, std::string_view text) { add_child(out, std::string(text)); }

void add_child(std::vector<VNode>& out, std::string&& text) {
  VNode& n = out.emplace_back();
  n.kind = NodeKind::Text;
  n.text = std::move(text);
}

// Spreading is for a lone list. Beside siblings the list is one fragment: a title and rows make
// two slots whether there are 3 rows or 30, so what follows keeps its position.
void add_child(std::vector<VNode>& out, std::vector<Element>&& list, bool only_child) {
  if (only_child) {
    out.reserve(list.size());
    for (Element& e : list) out.push_back(std::move(ElementAccess::node(e)));
    return;
  }
  Element slot = veltra::fragment(std::move(list));
  out.push_back(std::move(ElementAccess::node(slot)));
}

void add_child(std::vector<VNode>& out, const std::vector<Element>& list, bool only_child) {
  // The copy is what gets moved from, leaving the caller's list intact.
  add_child(out, std::vector<Element>(list), only_child);
}

void add_child(std::vector<VNode>& out, std::optional<Element>&& child) {
  if (child) {
    add_child(out, std::move(*child));
  } else {
    // An absent child still takes its slot, so later siblings do not shift when it appears.
    out.push_back(placeholder());
  }
}

void add_child(std::vector<VNode>& out, const std::optional<Element>& child) {
  add_child(out, std::optional<Element>(child));
}

}  // namespace detail

}  // namespace veltra::html
