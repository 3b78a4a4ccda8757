#pragma once
// HTML serialisation of the in-memory DOM, following the HTML fragment
// serialisation algorithm that the page's innerHTML uses: escaped text and
// attribute values, void elements without end tags, raw text inside style,
// script and their kin, placeholders as empty comments, markup given by
// SetInnerHtml written as it was given.

#include <string>
#include <string_view>

#include "veltra/dom/dom_node.h"

namespace veltra {

// outerHTML of an element; the escaped text of a text node; "<!---->" for a
// placeholder.
std::string to_html(const DomNode& node);
// innerHTML of an element.
std::string children_to_html(const DomNode& element);

// "&" "<" ">" and U+00A0 as entities, for text.
void append_escaped_text(std::string_view text, std::string& out);
// "&" "\"" and U+00A0 as entities, for double-quoted attribute values.
void append_escaped_attribute(std::string_view value, std::string& out);

}  // namespace veltra
