/*
 * Answers read-only lookups on a node by linear or hashed search, and gathers text from its
 * children.
 */
#include "veltra/dom/dom_node.h"

#include "veltra/dom/dom_names.h"

namespace veltra {

std::string DomAttribute::qualified_name() const {
  return prefix.empty() ? local_name : prefix + ":" + local_name;
}

const std::string* DomNode::attribute(std::string_view name) const {
  // Only the wanted name is lowered: "CLASS" finds "class" on an HTML element, while "viewbox"
  // misses "viewBox" on an SVG one.
  const std::string wanted = is_html() ? ascii_lower(name) : std::string(name);
  for (const DomAttribute& a : attributes_) {
    if (a.qualified_name() == wanted) return &a.value;
  }
  return nullptr;
}

const DomProperty* DomNode::property(std::string_view name) const {
  auto it = properties_.find(std::string(name));
  return it == properties_.end() ? nullptr : &it->second;
}

const DomListener* DomNode::listener(std::string_view event) const {
  for (const DomListener& l : listeners_) {
    if (l.event == event) return &l;
  }
  return nullptr;
}

std::string DomNode::own_text() const {
  std::string out;
  for (const DomNode* c : children_) {
    if (c->kind_ == DomNodeKind::Text) out += c->text_;
  }
  return out;
}

std::string DomNode::text_content() const {
  // Ends the recursion: a text node gives its own string, a placeholder an empty one.
  if (kind_ != DomNodeKind::Element) return text_;
  std::string out;
  for (const DomNode* c : children_) out += c->text_content();
  return out;
}

}  // namespace veltra
