// Writing one attribute, property or inner markup of an element, and clearing
// it, as the diff found it set or gone.

#include "veltra/vdom/dom_core.h"

namespace veltra::detail {

void DomCore::write_attribute(ElementId id, const Attribute& a) {
  switch (a.kind) {
    case AttrKind::Attribute:
      if (a.ns.empty()) {
        out_->set_attribute(id, a.name, a.value);
      } else {
        out_->set_attribute_ns(id, a.name, a.ns, a.value);
      }
      return;
    case AttrKind::Property:
      out_->set_property(id, a.name, a.value);
      return;
    case AttrKind::BoolProperty:
      out_->set_bool_property(id, a.name, a.value == "true");
      return;
    case AttrKind::InnerHtml:
      out_->set_inner_html(id, a.value);
      return;
  }
}

void DomCore::clear_attribute(ElementId id, const Attribute& a) {
  switch (a.kind) {
    case AttrKind::Attribute:
      out_->remove_attribute(id, a.name);
      return;
    case AttrKind::Property:
      out_->set_property(id, a.name, "");
      return;
    case AttrKind::BoolProperty:
      out_->set_bool_property(id, a.name, false);
      return;
    case AttrKind::InnerHtml:
      out_->set_inner_html(id, "");
      return;
  }
}

}  // namespace veltra::detail
