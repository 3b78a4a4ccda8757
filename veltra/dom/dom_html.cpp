/*
 * Serializes a DOM tree to HTML, appending to a single string as it recurses. `append_node` writes
 * a node with its tags and calls `append_children` for the content, which calls `append_node`
 * again for each child. Text and attribute values share one scanner, `append_escaped`, and differ
 * in the characters they replace.
 */
#include "veltra/dom/dom_html.h"

#include <array>
#include <span>

namespace veltra {
namespace {

constexpr std::string_view kNbsp = "\xC2\xA0";

bool in(std::string_view name, std::span<const std::string_view> set) {
  for (std::string_view s : set) {
    if (s == name) return true;
  }
  return false;
}

constexpr std::array<std::string_view, 18> kVoid = {
    "area", "base",  "basefont", "bgsound", "br",   "col",   "embed",  "frame", "hr",
    "img",  "input", "keygen",   "link",    "meta", "param", "source", "track", "wbr",
};

// Text inside these is written as it is. noscript counts: the page runs scripts.
constexpr std::array<std::string_view, 8> kRawText = {
    "style", "script", "xmp", "iframe", "noembed", "noframes", "plaintext", "noscript",
};

// The lists of names apply to HTML elements only: an SVG `style` still has its text escaped.
bool is_html_element(const DomNode& n) { return n.is_element() && n.namespace_uri() == kHtmlNamespace; }

std::string attribute_name(const DomAttribute& a) {
  if (a.ns.empty()) return a.local_name;
  if (a.ns == kXmlNamespace) return "xml:" + a.local_name;
  // The default declaration stays "xmlns", while a local name "a" becomes "xmlns:a".
  if (a.ns == kXmlnsNamespace) return a.local_name == "xmlns" ? a.local_name : "xmlns:" + a.local_name;
  if (a.ns == kXLinkNamespace) return "xlink:" + a.local_name;
  return a.qualified_name();
}

std::string tag_name(const DomNode& e) {
  const std::string& ns = e.namespace_uri();
  if (ns == kHtmlNamespace || ns == kSvgNamespace || ns == kMathMlNamespace || e.prefix().empty()) {
    return e.tag();
  }
  return e.prefix() + ":" + e.tag();
}

template <typename Escape>
void append_escaped(std::string_view s, std::string& out, Escape&& entity) {
  // `start` marks the first byte not yet written. For "a<b", the match at 1 writes "a" and "&lt;"
  // and moves `start` to 2; the final append adds "b".
  std::size_t start = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    std::string_view rep;
    std::size_t len = 1;
    // `compare` clips at the end of the text, so a lone last byte is simply no match.
    if (s.compare(i, 2, kNbsp) == 0) {
      rep = "&nbsp;";
      len = 2;
    } else {
      rep = entity(s[i]);
    }
    if (rep.empty()) continue;
    out.append(s.substr(start, i - start));
    out.append(rep);
    // Steps over the second byte of a no-break space, which would otherwise be written again.
    i += len - 1;
    start = i + 1;
  }
  out.append(s.substr(start));
}

void append_node(const DomNode& n, std::string& out);

void append_children(const DomNode& e, std::string& out) {
  // Goes out unescaped, ahead of the child nodes.
  out.append(e.html_content());
  for (const DomNode* c : e.children()) append_node(*c, out);
}

void append_node(const DomNode& n, std::string& out) {
  switch (n.kind()) {
    case DomNodeKind::Placeholder:
      out.append("<!---->");
      return;
    case DomNodeKind::Text:
      // A text node without a parent is escaped.
      if (n.parent() && is_html_element(*n.parent()) && in(n.parent()->tag(), kRawText)) {
        out.append(n.text());
      } else {
        append_escaped_text(n.text(), out);
      }
      return;
    case DomNodeKind::Element:
      break;
  }
  const std::string tag = tag_name(n);
  out.push_back('<');
  out.append(tag);
  for (const DomAttribute& a : n.attributes()) {
    out.push_back(' ');
    out.append(attribute_name(a));
    out.append("=\"");
    append_escaped_attribute(a.value, out);
    out.push_back('"');
  }
  out.push_back('>');
  // Void elements get no end tag, and any content they hold is not written.
  if (is_html_element(n) && in(n.tag(), kVoid)) return;
  append_children(n, out);
  out.append("</");
  out.append(tag);
  out.push_back('>');
}

}  // namespace

// Each input character is looked at once, so inserted entities are not escaped again, but "&lt;"
// in the input becomes "&amp;lt;".
void append_escaped_text(std::string_view text, std::string& out) {
  append_escaped(text, out, [](char c) -> std::string_view {
    switch (c) {
      case '&':
        return "&amp;";
      case '<':
        return "&lt;";
      case '>':
        return "&gt;";
      default:
        return {};
    }
  });
}

// Values are written between double quotes, so the quote must be replaced while "<" and ">" can
// stay.
void append_escaped_attribute(std::string_view value, std::string& out) {
  append_escaped(value, out, [](char c) -> std::string_view {
    switch (c) {
      case '&':
        return "&amp;";
      case '"':
        return "&quot;";
      default:
        return {};
    }
  });
}

std::string to_html(const DomNode& node) {
  std::string out;
  append_node(node, out);
  return out;
}

std::string children_to_html(const DomNode& element) {
  std::string out;
  append_children(element, out);
  return out;
}

}  // namespace veltra
