#pragma once
// A node of the in-memory DOM that DomTree builds from mutation batches: an
// element (with namespace, attributes, properties, listeners and children),
// a text node, or a placeholder (an empty comment). Nodes are read-only to
// everyone but DomTree; pointers stay valid until the node's id is freed
// (Remove, ReplaceWith, SetInnerHtml of an ancestor) or the tree is reset.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "veltra/dom/mutation_writer.h"

namespace veltra {

inline constexpr std::string_view kHtmlNamespace = "http://www.w3.org/1999/xhtml";
inline constexpr std::string_view kSvgNamespace = "http://www.w3.org/2000/svg";
inline constexpr std::string_view kMathMlNamespace = "http://www.w3.org/1998/Math/MathML";
inline constexpr std::string_view kXLinkNamespace = "http://www.w3.org/1999/xlink";
inline constexpr std::string_view kXmlNamespace = "http://www.w3.org/XML/1998/namespace";
inline constexpr std::string_view kXmlnsNamespace = "http://www.w3.org/2000/xmlns/";

enum class DomNodeKind { Element, Text, Placeholder };

struct DomAttribute {
  std::string ns;      // empty: no namespace
  std::string prefix;  // empty: none
  std::string local_name;
  std::string value;

  // "prefix:local" or the local name: what getAttribute matches.
  std::string qualified_name() const;
};

struct DomListener {
  std::string event;
  bool stop_propagation = false;
};

// Properties are DOM object state, not attributes: they never show in HTML.
using DomProperty = std::variant<std::string, bool>;

class DomNode {
 public:
  DomNode(const DomNode&) = delete;
  DomNode& operator=(const DomNode&) = delete;

  DomNodeKind kind() const { return kind_; }
  bool is_element() const { return kind_ == DomNodeKind::Element; }
  ElementId id() const { return id_; }

  const DomNode* parent() const { return parent_; }
  std::span<const DomNode* const> children() const { return {children_.data(), children_.size()}; }

  // Elements. An element made by CreateElement is in the HTML namespace and
  // its tag is lower-cased, as the page's createElement does.
  const std::string& tag() const { return local_name_; }
  const std::string& prefix() const { return prefix_; }
  const std::string& namespace_uri() const { return ns_; }
  const std::vector<DomAttribute>& attributes() const { return attributes_; }
  // By qualified name, lower-cased first for HTML elements (getAttribute).
  const std::string* attribute(std::string_view name) const;
  const DomProperty* property(std::string_view name) const;
  // Listeners in the order they were added; "mounted" is never among them
  // (it registers nothing: see DomTree::take_mounted).
  const std::vector<DomListener>& listeners() const { return listeners_; }
  const DomListener* listener(std::string_view event) const;
  // Markup given by SetInnerHtml, kept as text: it comes before the element's
  // children in the HTML and is not parsed into nodes.
  const std::string& html_content() const { return html_content_; }

  // Text nodes: their text. Placeholders and elements: empty.
  const std::string& text() const { return text_; }
  // The text of the direct text children, concatenated.
  std::string own_text() const;
  // The text of every descendant text node in document order (markup given
  // by SetInnerHtml is not included).
  std::string text_content() const;

 private:
  friend class DomTree;
  friend class DomTreeApplier;

  DomNode(DomNodeKind kind, ElementId id, std::uint64_t serial) : kind_(kind), id_(id), serial_(serial) {}
  bool is_html() const { return is_element() && ns_ == kHtmlNamespace; }

  DomNodeKind kind_;
  ElementId id_;
  std::uint64_t serial_;  // tells a node from a later one that reuses its id
  DomNode* parent_ = nullptr;
  std::vector<DomNode*> children_;
  std::string local_name_;
  std::string prefix_;
  std::string ns_;
  std::vector<DomAttribute> attributes_;
  std::unordered_map<std::string, DomProperty> properties_;
  std::vector<DomListener> listeners_;
  std::string html_content_;
  std::string text_;
};

}  // namespace veltra
