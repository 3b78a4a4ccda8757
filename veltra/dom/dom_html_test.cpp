/*
 * Pins the HTML text that escaping and serialisation produce, first by calling the escapers on
 * their own and then by building a tree from one mutation batch and comparing its whole markup.
 */
#include "veltra/dom/dom_html.h"

#include <gtest/gtest.h>

#include <string>

#include "veltra/dom/dom_tree.h"
#include "veltra/dom/mutation_writer.h"

namespace veltra {
namespace {

TEST(DomHtml, EscapesTextAndAttributesDifferently) {
  struct Case {
    std::string in;
    std::string text;
    std::string attribute;
  };
  // Existing entities are not recognised: the "&" of "&amp;" is escaped again. U+00A0 and U+00A9
  // share the lead byte C2, so an escaper has to look at both bytes. The "\xA0" literal ends
  // before "break" because the "b" would be read as one more hex digit.
  const Case cases[] = {
      {"plain", "plain", "plain"},
      {"a&b", "a&amp;b", "a&amp;b"},
      {"<x>", "&lt;x&gt;", "<x>"},
      {"\"q\" 'a'", "\"q\" 'a'", "&quot;q&quot; 'a'"},
      {"no\xC2\xA0"
       "break",
       "no&nbsp;break", "no&nbsp;break"},
      {"&amp;", "&amp;amp;", "&amp;amp;"},
      {"é\xC2\xA9", "é\xC2\xA9", "é\xC2\xA9"},  // other non-ASCII stays
  };
  for (const Case& c : cases) {
    // Both escapers append to their output, so each case needs fresh, empty strings.
    std::string text, attribute;
    append_escaped_text(c.in, text);
    append_escaped_attribute(c.in, attribute);
    EXPECT_EQ(text, c.text) << c.in;
    EXPECT_EQ(attribute, c.attribute) << c.in;
  }
}

TEST(DomHtml, ElementKindsAsThePageSerialisesThem) {
  MutationWriter w;
  DomTree tree;
  const ElementId kids[] = {2, 4, 6, 8, 10, 12};
  w.create_element(1, "section");
  w.create_element(2, "style");
  w.create_text(3, "a > b { color: red }");
  const ElementId style_text[] = {3};
  w.append_children(2, style_text);
  w.create_element(4, "br");
  w.create_text(5, "lost");  // a void element's children are not written
  const ElementId br_kid[] = {5};
  w.append_children(4, br_kid);
  w.create_element_ns(6, "style", kSvgNamespace);  // not the HTML style: escaped
  w.create_text(7, "a > b");
  const ElementId svg_style_kid[] = {7};
  w.append_children(6, svg_style_kid);
  w.create_element_ns(8, "x:thing", "urn:example");
  w.set_attribute_ns(8, "y:attr", "urn:other", "1");
  // The declaration is accepted only in kXmlnsNamespace; with any other namespace the whole batch
  // would stop here.
  w.set_attribute_ns(8, "xmlns:y", kXmlnsNamespace, "urn:other");
  w.create_element(10, "textarea");
  w.create_text(11, "<kept escaped>");
  const ElementId ta_kid[] = {11};
  w.append_children(10, ta_kid);
  w.create_placeholder(12);
  w.append_children(1, kids);
  const ElementId top[] = {1};
  w.append_children(0, top);
  auto r = tree.apply(w.finish());
  ASSERT_TRUE(r) << r.error().message;
  EXPECT_EQ(tree.html(),
            "<section><style>a > b { color: red }</style><br><style>a &gt; b</style>"
            "<x:thing y:attr=\"1\" xmlns:y=\"urn:other\"></x:thing>"
            "<textarea>&lt;kept escaped&gt;</textarea><!----></section>");
  // Text 3 comes out raw even when serialised alone: its parent, the HTML style element, still
  // decides that.
  EXPECT_EQ(to_html(*tree.find(3)), "a > b { color: red }");
  EXPECT_EQ(to_html(*tree.find(12)), "<!---->");
}

}  // namespace
}  // namespace veltra
