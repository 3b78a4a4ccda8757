#pragma once
// The mutation batch format: how a render's DOM changes travel to the page.
//
// A batch is a sequence of operations ending with End. Nodes are addressed by
// element ids chosen by the runtime (0 is the mount element; freed ids may be
// reused). There is no operand stack: every operation names its nodes.
//
// Encoding. Each operation is one opcode byte followed by its operands:
//   uint  unsigned LEB128, at most 10 bytes (64 bits)
//   str   uint byte length, then that many bytes of UTF-8 (the writer replaces
//         ill-formed sequences by U+FFFD; readers reject them)
//   name  an interned string: uint k; k = 0 introduces a new string, given as
//         `str` right after, which takes the next table index (1, 2, 3, ...);
//         k >= 1 refers to the string with index k. The table lives as long as
//         the page: the writer and the page forget it together when the page
//         starts over ("initialize").
//   ids   uint count, then count uint element ids
//   flag  one byte, 0 or 1
//
//  op  name               operands
//  00  End
//  01  CreateElement      id:uint tag:name
//  02  CreateElementNs    id:uint tag:name namespace:name
//  03  CreateText         id:uint text:str
//  04  CreatePlaceholder  id:uint                      (an empty comment node)
//  05  SetAttribute       id:uint name:name value:str
//  06  SetAttributeNs     id:uint name:name namespace:name value:str
//  07  RemoveAttribute    id:uint name:name
//  08  SetProperty        id:uint name:name value:str  (e.g. value of an input)
//  09  SetBoolProperty    id:uint name:name value:flag (e.g. checked)
//  0A  SetText            id:uint text:str             (text node content)
//  0B  SetInnerHtml       id:uint html:str             (the children it replaces are removed
//                                                        as by Remove)
//  0C  AppendChildren     parent:uint nodes:ids        (appended in order)
//  0D  InsertBefore       anchor:uint nodes:ids        (in order, before anchor)
//  0E  InsertAfter        anchor:uint nodes:ids        (in order, after anchor)
//  0F  ReplaceWith        old:uint nodes:ids           (old is removed as by Remove)
//  10  Remove             id:uint                      (detaches the node; the ids of it and
//                                                        of every node still under it are freed)
//  11  NewEventListener   id:uint event:name stop_propagation:flag
//  12  RemoveEventListener id:uint event:name
//  13  SetSharedAttribute id:uint name:name value:name  (SetAttribute with the value in the
//                                                        string table: class lists and inline
//                                                        styles repeat on element after element)
//  14  DefineTemplate     template:uint count:uint shape*count
//                                                       (the next template index: 1, 2, 3, ...)
//  15  CloneTemplate      template:uint nodes:ids      (the template's nodes in preorder)
//  16  CloneTemplateRun   template:uint first:uint     (CloneTemplate with the ids first,
//                                                        first + 1, ... in preorder: freed ids
//                                                        come back in the order a new subtree
//                                                        of the same shape takes them)
//
// Templates. A subtree whose shape comes again (list rows) is described once
// by DefineTemplate and then created by CloneTemplate, followed by SetText and
// SetAttribute/SetSharedAttribute for the texts and values that differ from
// the template's. A shape is `count` nodes in preorder, each:
//   kind:byte  0 element, 1 element in a namespace, 2 text, 3 placeholder
//   element:   tag:name [namespace:name if kind 1] attributes:uint (name:name value:str)*
//              inner_html:flag [html:str if 1]
//              children:uint listeners:uint (event:name stop_propagation:flag)*
//   text:      text:str
// The children of an element are the nodes after it, subtree by subtree;
// the count holds exactly one tree. An element with inner HTML has no
// children in the shape (the nodes the markup makes have no ids). Two shapes
// are the same only with the same inner HTML: a clone never changes it.
// CloneTemplate gives one new id per node and means the same as the
// operations that build the subtree plainly: for each element
// CreateElement(Ns), its SetAttribute in order and its SetInnerHtml, then its
// children built the same way and appended (AppendChildren), then its
// NewEventListener in order; CreateText and CreatePlaceholder for the others.
// So "mounted" listeners of a clone are reported children first, as when
// built plainly. The page keeps templates as long as the string table and
// forgets both together.
//
// A node may be moved by AppendChildren/InsertBefore/InsertAfter while it is
// attached elsewhere (keyed moves). Adding a listener sets the element's
// `data-veltra-id` attribute to its id. A "mounted" listener registers nothing
// on the page: the page reports a "mounted" event for the element once the
// batch has been applied (at End), in the order the listeners were added.

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace veltra {

using ElementId = std::uint32_t;

enum class MutationOp : std::uint8_t {
  End = 0x00,
  CreateElement = 0x01,
  CreateElementNs = 0x02,
  CreateText = 0x03,
  CreatePlaceholder = 0x04,
  SetAttribute = 0x05,
  SetAttributeNs = 0x06,
  RemoveAttribute = 0x07,
  SetProperty = 0x08,
  SetBoolProperty = 0x09,
  SetText = 0x0A,
  SetInnerHtml = 0x0B,
  AppendChildren = 0x0C,
  InsertBefore = 0x0D,
  InsertAfter = 0x0E,
  ReplaceWith = 0x0F,
  Remove = 0x10,
  NewEventListener = 0x11,
  RemoveEventListener = 0x12,
  SetSharedAttribute = 0x13,
  DefineTemplate = 0x14,
  CloneTemplate = 0x15,
  CloneTemplateRun = 0x16,
};

// A subtree in preorder: how the creation path hands a new subtree to the
// writer, and how a template's shape reads back. Views stay valid only for
// the call that receives them.
struct SubtreeAttribute {
  // How the value is set; only plain attributes (no namespace) and inner
  // HTML after them go into a template, and an element with any other is
  // written plainly.
  enum class Kind : std::uint8_t { Attribute, Property, BoolProperty, InnerHtml };
  std::string_view name;
  std::string_view value;  // a BoolProperty's is "true" or "false"
  std::string_view ns = {};
  Kind kind = Kind::Attribute;
};

struct SubtreeListener {
  std::string_view event;
  bool stop_propagation = false;
};

struct SubtreeNode {
  enum class Kind : std::uint8_t { Element = 0, ElementNs = 1, Text = 2, Placeholder = 3 };
  Kind kind = Kind::Element;
  ElementId id = 0;                                   // unused in a template's shape
  std::string_view tag, ns;                           // elements; ns only for ElementNs
  std::string_view text;                              // text nodes
  std::uint32_t children = 0;                         // direct children: the subtrees that follow
  std::uint32_t end = 0;                              // index just past this node's subtree
  std::uint32_t first_attribute = 0, attributes = 0;  // into Subtree::attributes
  std::uint32_t first_listener = 0, listeners = 0;    // into Subtree::listeners
};

struct Subtree {
  std::vector<SubtreeNode> nodes;
  std::vector<SubtreeAttribute> attributes;
  std::vector<SubtreeListener> listeners;

  void clear() {
    nodes.clear();
    attributes.clear();
    listeners.clear();
  }
};

class MutationWriter {
 public:
  // The page keeps the string table as long as it lives: values shared
  // through it are bounded in number and length.
  static constexpr std::size_t kMaxSharedValues = 2048;
  static constexpr std::size_t kMaxSharedValueLength = 256;
  // The page keeps every template until it starts over: their number and size
  // are bounded. Below a few nodes a clone saves nothing.
  static constexpr std::size_t kMaxTemplates = 256;
  static constexpr std::size_t kMaxTemplateNodes = 256;
  static constexpr std::size_t kMinTemplateNodes = 4;
  static constexpr std::size_t kMaxSeenShapes = 4096;

  // Without templates every subtree is written plainly (tests compare both).
  explicit MutationWriter(bool templates = true) : templates_enabled_(templates) {}

  void create_element(ElementId id, std::string_view tag);
  void create_element_ns(ElementId id, std::string_view tag, std::string_view ns);
  void create_text(ElementId id, std::string_view text);
  void create_placeholder(ElementId id);
  // A class value goes into the string table (SetSharedAttribute) while the
  // table holds fewer than kMaxSharedValues shared values; a style value
  // likewise, from its second use on, so that styles written once (positions,
  // progress) do not fill the table. Any other value, and every value beyond
  // the bound, as SetAttribute.
  void set_attribute(ElementId id, std::string_view name, std::string_view value);
  void set_attribute_ns(ElementId id, std::string_view name, std::string_view ns, std::string_view value);
  void remove_attribute(ElementId id, std::string_view name);
  void set_property(ElementId id, std::string_view name, std::string_view value);
  void set_bool_property(ElementId id, std::string_view name, bool value);
  void set_text(ElementId id, std::string_view text);
  void set_inner_html(ElementId id, std::string_view html);
  void append_children(ElementId parent, std::span<const ElementId> nodes);
  void insert_before(ElementId anchor, std::span<const ElementId> nodes);
  void insert_after(ElementId anchor, std::span<const ElementId> nodes);
  void replace_with(ElementId old, std::span<const ElementId> nodes);
  void remove(ElementId id);
  void new_event_listener(ElementId id, std::string_view event, bool stop_propagation);
  void remove_event_listener(ElementId id, std::string_view event);

  // Writes a new subtree (node ids given, root first), detached: the caller
  // appends its root. A shape of at least kMinTemplateNodes nodes seen for the
  // second time becomes a template; from then on it is one CloneTemplate
  // and what differs (never the inner HTML: another HTML is another shape).
  // Anything else is written plainly, each child subtree
  // getting the same chance: an element's attributes in order (inner HTML in
  // its place, and then no children), its children and their append, its
  // properties (a select's value needs its options), its listeners.
  void create_subtree(const Subtree& subtree);

  // Whether any operation was written since the last finish().
  bool empty() const { return buffer_.empty(); }
  // Appends End and hands out the batch; the writer is empty afterwards but
  // keeps its string table.
  std::vector<std::uint8_t> finish();
  // Forgets the string table and any operations not yet finished (the page
  // started over; operations written for the old page would name strings the
  // new page never saw).
  void reset();

 private:
  void op(MutationOp o);
  void uint(std::uint64_t v);
  void str(std::string_view s);
  // Returns whether `s` was new to the table.
  bool name(std::string_view s);
  void ids(std::span<const ElementId> nodes);

  // Names are looked up by view, without building a string each time.
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  bool shares_value(std::string_view attr, std::string_view value);
  // Whether `value` is in the table, by the recent slots first.
  bool in_table(std::string_view value);

  // A template as the page holds it: the shape, and the texts and values it
  // was defined with (a clone writes only those that differ).
  struct TemplateNode {
    SubtreeNode::Kind kind;
    std::string tag, ns, text;
    std::uint32_t children = 0;
    std::vector<std::pair<std::string, std::string>> attributes;  // plain ones
    bool inner_html = false;
    std::string html;
    std::vector<std::pair<std::string, bool>> listeners;
  };
  struct Template {
    std::uint64_t index = 0;
    std::vector<TemplateNode> nodes;
  };
  void emit_subtree(const Subtree& s, std::uint32_t at);
  void emit_plain(const Subtree& s, std::uint32_t at);
  bool same_shape(const Template& t, const Subtree& s, std::uint32_t at) const;
  void define_template(const Subtree& s, std::uint32_t at, std::uint64_t hash);
  void clone_template(const Template& t, const Subtree& s, std::uint32_t at);

  // Beyond this, a finished batch gives its buffer back.
  static constexpr std::size_t kKeptCapacity = 4 << 20;

  // Names, and class values, come again and again: a slot per recently
  // written text, chosen from its length and a few of its bytes and checked
  // against the table's text, skips hashing the whole of it.
  struct RecentName {
    const std::string* text = nullptr;  // the table's key
    std::uint64_t index = 0;
  };
  static constexpr std::size_t kRecentNames = 64;
  RecentName& recent_slot(std::string_view s) {
    if (s.empty()) return recent_[0];
    const auto byte = [&](std::size_t i) {
      return static_cast<std::size_t>(static_cast<std::uint8_t>(s[i]));
    };
    return recent_[(s.size() * 31 + byte(0) * 7 + byte(s.size() / 2) * 17 + byte(s.size() - 1) * 131) %
                   kRecentNames];
  }

  std::vector<std::uint8_t> buffer_;
  std::unordered_map<std::string, std::uint64_t, NameHash, std::equal_to<>> names_;
  std::array<RecentName, kRecentNames> recent_{};
  std::size_t shared_values_ = 0;  // values the table holds for SetSharedAttribute
  // Hashes of style values written once and not shared; forgotten as a
  // whole when it reaches kMaxSeenStyles.
  static constexpr std::size_t kMaxSeenStyles = 4096;
  std::unordered_set<std::size_t> seen_styles_;

  bool templates_enabled_ = true;
  std::vector<Template> templates_;
  std::unordered_map<std::uint64_t, std::size_t> template_by_shape_;  // shape hash -> templates_
  std::unordered_set<std::uint64_t> seen_shapes_;                     // shapes written plainly once
  // The template the last subtree was cloned from: a list's rows share one,
  // and checking it first skips hashing each row's shape.
  static constexpr std::size_t kNoTemplate = static_cast<std::size_t>(-1);
  std::size_t last_template_ = kNoTemplate;
  // Scratch of create_subtree: each node's shape hash, 0 where its subtree
  // cannot be a template.
  std::vector<std::uint64_t> shape_hashes_;
};

}  // namespace veltra
