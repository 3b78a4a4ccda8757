/*
 * Encodes DOM changes as bytes in `buffer_` until finish() closes the batch with End and hands it
 * out. The single operations write an opcode and then their operands in the format's order, with
 * repeated strings replaced by table indexes through name(). create_subtree() instead hashes the
 * shape of each node's subtree, and emit_subtree() then chooses between plain operations, a new
 * template and a clone; emit_plain() calls it again for the children, so a part can be a template
 * where the whole is not. The string table and the templates outlive a batch and mirror what the
 * page holds, so batches must reach the page complete and in order, and reset() belongs to the
 * moment the page starts over.
 */
#include "veltra/dom/mutation_writer.h"

#include <cstring>
#include <utility>

#include "veltra/dom/utf8.h"

namespace veltra {

void MutationWriter::create_element(ElementId id, std::string_view tag) {
  op(MutationOp::CreateElement);
  uint(id);
  name(tag);
}

void MutationWriter::create_element_ns(ElementId id, std::string_view tag, std::string_view ns) {
  op(MutationOp::CreateElementNs);
  uint(id);
  name(tag);
  name(ns);
}

void MutationWriter::create_text(ElementId id, std::string_view text) {
  op(MutationOp::CreateText);
  uint(id);
  str(text);
}

void MutationWriter::create_placeholder(ElementId id) {
  op(MutationOp::CreatePlaceholder);
  uint(id);
}

// A slot may hold another string that falls on the same number, so its whole text is compared.
// Nothing is added here, neither to the table nor to the slots.
bool MutationWriter::in_table(std::string_view value) {
  const RecentName& recent = recent_slot(value);
  return (recent.text != nullptr && *recent.text == value) || names_.contains(value);
}

// Decides between SetSharedAttribute and SetAttribute, and remembers a style it sees for the first
// time, so it must be called once per attribute written. The style "left:1px" goes inline the
// first time, enters the table the second time, and is a mere index from the third. At the bound,
// values already in the table are still shared, as they cost the page nothing more.
bool MutationWriter::shares_value(std::string_view attr, std::string_view value) {
  if (value.size() > kMaxSharedValueLength) return false;
  if (attr == "class") return shared_values_ < kMaxSharedValues || in_table(value);
  if (attr != "style") return false;
  if (in_table(value)) return true;
  // A hash that collides only shares a value a little early.
  const std::size_t hash = NameHash{}(value);
  if (seen_styles_.contains(hash)) return shared_values_ < kMaxSharedValues;
  // Starting over bounds the memory. A style forgotten this way only needs two more writes before
  // it is shared.
  if (seen_styles_.size() >= kMaxSeenStyles) seen_styles_.clear();
  seen_styles_.insert(hash);
  return false;
}

void MutationWriter::set_attribute(ElementId id, std::string_view attr, std::string_view value) {
  if (shares_value(attr, value)) {
    op(MutationOp::SetSharedAttribute);
    uint(id);
    name(attr);
    // Counts only values new to the table. A value already there, perhaps as a tag name, does not
    // use up the bound.
    if (name(value)) ++shared_values_;
    return;
  }
  op(MutationOp::SetAttribute);
  uint(id);
  // The attribute's name is written before any other string of the operation: new strings take
  // their index in the order they appear in the batch.
  name(attr);
  str(value);
}

void MutationWriter::set_attribute_ns(ElementId id, std::string_view attr, std::string_view ns,
                                      std::string_view value) {
  op(MutationOp::SetAttributeNs);
  uint(id);
  name(attr);
  name(ns);
  str(value);
}

void MutationWriter::remove_attribute(ElementId id, std::string_view attr) {
  op(MutationOp::RemoveAttribute);
  uint(id);
  name(attr);
}

void MutationWriter::set_property(ElementId id, std::string_view property, std::string_view value) {
  op(MutationOp::SetProperty);
  uint(id);
  name(property);
  str(value);
}

void MutationWriter::set_bool_property(ElementId id, std::string_view property, bool value) {
  op(MutationOp::SetBoolProperty);
  uint(id);
  name(property);
  buffer_.push_back(value ? 1 : 0);
}

void MutationWriter::set_text(ElementId id, std::string_view text) {
  op(MutationOp::SetText);
  uint(id);
  str(text);
}

void MutationWriter::set_inner_html(ElementId id, std::string_view html) {
  op(MutationOp::SetInnerHtml);
  uint(id);
  str(html);
}

void MutationWriter::append_children(ElementId parent, std::span<const ElementId> nodes) {
  op(MutationOp::AppendChildren);
  uint(parent);
  ids(nodes);
}

void MutationWriter::insert_before(ElementId anchor, std::span<const ElementId> nodes) {
  op(MutationOp::InsertBefore);
  uint(anchor);
  ids(nodes);
}

void MutationWriter::insert_after(ElementId anchor, std::span<const ElementId> nodes) {
  op(MutationOp::InsertAfter);
  uint(anchor);
  ids(nodes);
}

void MutationWriter::replace_with(ElementId old, std::span<const ElementId> nodes) {
  op(MutationOp::ReplaceWith);
  uint(old);
  ids(nodes);
}

void MutationWriter::remove(ElementId id) {
  op(MutationOp::Remove);
  uint(id);
}

void MutationWriter::new_event_listener(ElementId id, std::string_view event, bool stop_propagation) {
  op(MutationOp::NewEventListener);
  uint(id);
  name(event);
  buffer_.push_back(stop_propagation ? 1 : 0);
}

void MutationWriter::remove_event_listener(ElementId id, std::string_view event) {
  op(MutationOp::RemoveEventListener);
  uint(id);
  name(event);
}

namespace {

// Depends on the order of the calls, so the same parts in another order give another hash.
// Multiplication carries bits only upwards; the shift brings the high ones back down.
std::uint64_t mix(std::uint64_t h, std::uint64_t v) {
  h = (h ^ v) * 0x9E3779B97F4A7C15ULL;
  return h ^ (h >> 29);
}

std::uint64_t text_hash(std::string_view s) { return std::hash<std::string_view>{}(s); }

// Folds ASCII letters only ('A' is 65, 'a' is 97); other bytes must match exactly. On HTML
// elements "Title" and "title" name one attribute, which is why the duplicate check uses this.
bool same_name_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

bool is_element(SubtreeNode::Kind k) {
  return k == SubtreeNode::Kind::Element || k == SubtreeNode::Kind::ElementNs;
}

}  // namespace

// Takes the quick way when the whole subtree has the shape of the last root template: no hashes
// are needed then. Otherwise it fills `shape_hashes_` for all nodes, which emit_subtree() relies
// on at every level. An empty subtree writes nothing.
void MutationWriter::create_subtree(const Subtree& s) {
  if (s.nodes.empty()) return;
  const std::size_t count = s.nodes.size();
  if (last_template_ != kNoTemplate && same_shape(templates_[last_template_], s, 0)) {
    clone_template(templates_[last_template_], s, 0);
    return;
  }
  // Values from an earlier subtree may still be here; the loop overwrites every entry before it is
  // read.
  shape_hashes_.resize(count);
  // Children come after their parent: from the end, each node's hash covers
  // its whole subtree.
  for (std::size_t i = count; i-- > 0;) {
    const SubtreeNode& n = s.nodes[i];
    // Only what a clone cannot change goes into the hash. Texts and attribute values are left out,
    // so rows that differ in their wording alone hash alike.
    std::uint64_t h = mix(0x5EED, static_cast<std::uint64_t>(n.kind));
    bool ok = true;
    if (is_element(n.kind)) {
      h = mix(h, text_hash(n.tag));
      if (n.kind == SubtreeNode::Kind::ElementNs) h = mix(h, text_hash(n.ns));
      h = mix(h, n.children);
      const SubtreeAttribute* attrs = s.attributes.data() + n.first_attribute;
      for (std::uint32_t a = 0; a < n.attributes; ++a) {
        // The template sets inner HTML after the attributes, where the
        // plain path writes it only if it comes last; markup stands for the
        // children.
        if (attrs[a].kind == SubtreeAttribute::Kind::InnerHtml) {
          if (a + 1 != n.attributes || n.children > 0) ok = false;
          // Odd for markup, even for attribute names, so that the two are kept apart in the hash.
          h = mix(h, text_hash(attrs[a].value) * 2 + 1);
          continue;
        }
        if (attrs[a].kind != SubtreeAttribute::Kind::Attribute || !attrs[a].ns.empty()) ok = false;
        h = mix(h, text_hash(attrs[a].name) * 2);
        // A clone sets only the values that differ: with a name twice, the
        // later value would not win as it does when built plainly.
        for (std::uint32_t b = 0; b < a; ++b) {
          if (same_name_ignoring_case(attrs[a].name, attrs[b].name)) ok = false;
        }
      }
      const SubtreeListener* listeners = s.listeners.data() + n.first_listener;
      for (std::uint32_t l = 0; l < n.listeners; ++l) {
        h = mix(h, text_hash(listeners[l].event) * 2 + (listeners[l].stop_propagation ? 1 : 0));
      }
      // Steps from sibling to sibling, since `end` is where the next one starts. With children at
      // 1 (end 3) and 3 (end 4), c takes the values 1 and 3 and skips node 2, which is already
      // part of the hash of 1.
      for (std::uint32_t c = static_cast<std::uint32_t>(i) + 1; c < n.end; c = s.nodes[c].end) {
        // One unsuitable node rules out all its ancestors, but not the subtrees beside it.
        if (shape_hashes_[c] == 0) ok = false;
        h = mix(h, shape_hashes_[c]);
      }
    }
    // 0 is reserved for "no template", so a real hash that happens to be 0 becomes 1.
    shape_hashes_[i] = ok ? (h == 0 ? 1 : h) : 0;
  }
  emit_subtree(s, 0);
}

// Chooses how the subtree at `at` is written. Take a list of 60 rows with five nodes each, 301
// nodes in all: the list exceeds kMaxTemplateNodes and is written plainly, and its rows come back
// here one by one. If the shape is new, the first row is plain, the second defines the template
// and clones it, and the rest are clones.
void MutationWriter::emit_subtree(const Subtree& s, std::uint32_t at) {
  const SubtreeNode& n = s.nodes[at];
  const std::size_t size = n.end - at;
  const std::uint64_t hash = shape_hashes_[at];
  if (!templates_enabled_ || hash == 0 || size < kMinTemplateNodes || size > kMaxTemplateNodes) {
    emit_plain(s, at);
    return;
  }
  if (auto it = template_by_shape_.find(hash); it != template_by_shape_.end()) {
    const Template& t = templates_[it->second];
    // Equal hashes do not prove equal shapes, and cloning the wrong one would build other nodes,
    // so the shape is compared in full.
    if (same_shape(t, s, at)) {
      // Only roots are remembered, because create_subtree() tries this template on node 0 of the
      // next subtree.
      if (at == 0) last_template_ = it->second;
      clone_template(t, s, at);
      return;
    }
    emit_plain(s, at);  // another shape with the same hash
    return;
  }
  if (seen_shapes_.contains(hash) && templates_.size() < kMaxTemplates) {
    define_template(s, at, hash);
    if (at == 0) last_template_ = templates_.size() - 1;
    // A definition creates no nodes, so even the subtree it was taken from has to be cloned. Its
    // values equal the template's, and nothing follows the clone.
    clone_template(templates_.back(), s, at);
    return;
  }
  // Once the set is full, further new shapes are not recorded and stay plain until reset(); those
  // already in it can still become templates.
  if (seen_shapes_.size() < kMaxSeenShapes) seen_shapes_.insert(hash);
  emit_plain(s, at);
}

// The operations the creation path writes for an element: the element, its
// attributes, its children, their append, its listeners.
void MutationWriter::emit_plain(const Subtree& s, std::uint32_t at) {
  const SubtreeNode& n = s.nodes[at];
  switch (n.kind) {
    case SubtreeNode::Kind::Text:
      create_text(n.id, n.text);
      return;
    case SubtreeNode::Kind::Placeholder:
      create_placeholder(n.id);
      return;
    case SubtreeNode::Kind::Element:
      create_element(n.id, n.tag);
      break;
    case SubtreeNode::Kind::ElementNs:
      create_element_ns(n.id, n.tag, n.ns);
      break;
  }
  const SubtreeAttribute* attrs = s.attributes.data() + n.first_attribute;
  // Properties have to wait until the children exist; the flag saves the second pass for elements
  // without any.
  bool properties = false;
  for (std::uint32_t a = 0; a < n.attributes; ++a) {
    const SubtreeAttribute& attr = attrs[a];
    switch (attr.kind) {
      case SubtreeAttribute::Kind::Attribute:
        if (attr.ns.empty()) {
          set_attribute(n.id, attr.name, attr.value);
        } else {
          set_attribute_ns(n.id, attr.name, attr.ns, attr.value);
        }
        break;
      case SubtreeAttribute::Kind::InnerHtml:
        set_inner_html(n.id, attr.value);
        break;
      case SubtreeAttribute::Kind::Property:
      case SubtreeAttribute::Kind::BoolProperty:
        properties = true;
        break;
    }
  }
  if (n.children > 0) {
    // The children are written first, so that their ids exist when AppendChildren names them.
    for (std::uint32_t c = at + 1; c < n.end; c = s.nodes[c].end) emit_subtree(s, c);
    op(MutationOp::AppendChildren);
    uint(n.id);
    // The same layout as ids(), without collecting the ids in a vector first. The count must equal
    // the number of steps the loop below takes, or the reader would take ids for opcodes.
    uint(n.children);
    for (std::uint32_t c = at + 1; c < n.end; c = s.nodes[c].end) uint(s.nodes[c].id);
  }
  for (std::uint32_t a = 0; properties && a < n.attributes; ++a) {
    const SubtreeAttribute& attr = attrs[a];
    if (attr.kind == SubtreeAttribute::Kind::Property) set_property(n.id, attr.name, attr.value);
    if (attr.kind == SubtreeAttribute::Kind::BoolProperty)
      set_bool_property(n.id, attr.name, attr.value == "true");
  }
  for (std::uint32_t l = 0; l < n.listeners; ++l) {
    const SubtreeListener& listener = s.listeners[n.first_listener + l];
    new_event_listener(n.id, listener.event, listener.stop_propagation);
  }
}

// Compares everything except ids, texts and attribute values, which a clone can set. Kinds and
// child counts that agree at every place in preorder also make the two trees the same, so `end`
// needs no check of its own.
bool MutationWriter::same_shape(const Template& t, const Subtree& s, std::uint32_t at) const {
  if (t.nodes.size() != s.nodes[at].end - at) return false;
  for (std::size_t j = 0; j < t.nodes.size(); ++j) {
    const TemplateNode& tn = t.nodes[j];
    const SubtreeNode& n = s.nodes[at + j];
    if (tn.kind != n.kind) return false;
    if (!is_element(n.kind)) continue;
    // The attribute count, with inner HTML as one more, is checked first; it keeps the indexes
    // below within the node's own attributes.
    if (tn.tag != n.tag || tn.ns != n.ns || tn.children != n.children ||
        tn.attributes.size() + (tn.inner_html ? 1 : 0) != n.attributes ||
        tn.listeners.size() != n.listeners) {
      return false;
    }
    for (std::uint32_t a = 0; a < tn.attributes.size(); ++a) {
      const SubtreeAttribute& attr = s.attributes[n.first_attribute + a];
      if (attr.kind != SubtreeAttribute::Kind::Attribute || !attr.ns.empty() ||
          tn.attributes[a].first != attr.name)
        return false;
    }
    if (tn.inner_html) {
      const SubtreeAttribute& last = s.attributes[n.first_attribute + n.attributes - 1];
      if (last.kind != SubtreeAttribute::Kind::InnerHtml || last.value != tn.html) return false;
    }
    for (std::uint32_t l = 0; l < n.listeners; ++l) {
      const SubtreeListener& listener = s.listeners[n.first_listener + l];
      if (tn.listeners[l].first != listener.event || tn.listeners[l].second != listener.stop_propagation) {
        return false;
      }
    }
  }
  return true;
}

// Writes the shape and keeps a copy of it in strings, as the subtree's views are valid only during
// the call. The copy holds the texts as given, so later clones compare unrepaired text with
// unrepaired text.
void MutationWriter::define_template(const Subtree& s, std::uint32_t at, std::uint64_t hash) {
  Template& t = templates_.emplace_back();
  // Counted after the new entry is added, so the first template has index 1 on the page, while
  // `template_by_shape_` stores its position 0.
  t.index = templates_.size();
  template_by_shape_.emplace(hash, templates_.size() - 1);
  const std::uint32_t end = s.nodes[at].end;
  t.nodes.reserve(end - at);
  op(MutationOp::DefineTemplate);
  uint(t.index);
  uint(end - at);
  for (std::uint32_t j = at; j < end; ++j) {
    const SubtreeNode& n = s.nodes[j];
    TemplateNode& tn = t.nodes.emplace_back();
    tn.kind = n.kind;
    buffer_.push_back(static_cast<std::uint8_t>(n.kind));
    if (n.kind == SubtreeNode::Kind::Text) {
      str(n.text);
      tn.text = n.text;
      continue;
    }
    if (n.kind == SubtreeNode::Kind::Placeholder) continue;
    name(n.tag);
    tn.tag = n.tag;
    if (n.kind == SubtreeNode::Kind::ElementNs) {
      name(n.ns);
      tn.ns = n.ns;
    }
    // Only the last may be inner HTML (create_subtree's hash).
    const bool inner_html = n.attributes > 0 && s.attributes[n.first_attribute + n.attributes - 1].kind ==
                                                    SubtreeAttribute::Kind::InnerHtml;
    const std::uint32_t plain = n.attributes - (inner_html ? 1 : 0);
    uint(plain);
    for (std::uint32_t a = 0; a < plain; ++a) {
      const SubtreeAttribute& attr = s.attributes[n.first_attribute + a];
      name(attr.name);
      // Written as a plain string even for class and style, so a template's own values take no
      // place in the string table.
      str(attr.value);
      tn.attributes.emplace_back(attr.name, attr.value);
    }
    buffer_.push_back(inner_html ? 1 : 0);
    if (inner_html) {
      tn.inner_html = true;
      tn.html = s.attributes[n.first_attribute + plain].value;
      str(tn.html);
    }
    uint(n.children);
    tn.children = n.children;
    uint(n.listeners);
    for (std::uint32_t l = 0; l < n.listeners; ++l) {
      const SubtreeListener& listener = s.listeners[n.first_listener + l];
      name(listener.event);
      buffer_.push_back(listener.stop_propagation ? 1 : 0);
      tn.listeners.emplace_back(listener.event, listener.stop_propagation);
    }
  }
}

// Writes the clone and then corrects what differs; the nodes have to exist before SetText or
// SetAttribute can name them. Inner HTML and listeners need no correction, since same_shape() has
// found them equal.
void MutationWriter::clone_template(const Template& t, const Subtree& s, std::uint32_t at) {
  const std::size_t count = t.nodes.size();
  const ElementId first = s.nodes[at].id;
  bool run = true;
  // Ids 7, 8, 9, 10 form a run and only the 7 is written; 7, 8, 10, 9 need the count and all four
  // ids. A single node always counts as a run.
  for (std::size_t j = 1; j < count && run; ++j) run = s.nodes[at + j].id == first + j;
  if (run) {
    op(MutationOp::CloneTemplateRun);
    uint(t.index);
    uint(first);
  } else {
    op(MutationOp::CloneTemplate);
    uint(t.index);
    uint(count);
    for (std::size_t j = 0; j < count; ++j) uint(s.nodes[at + j].id);
  }
  for (std::size_t j = 0; j < t.nodes.size(); ++j) {
    const TemplateNode& tn = t.nodes[j];
    const SubtreeNode& n = s.nodes[at + j];
    if (n.kind == SubtreeNode::Kind::Text) {
      if (tn.text != n.text) set_text(n.id, n.text);
      continue;
    }
    for (std::uint32_t a = 0; a < tn.attributes.size(); ++a) {
      const SubtreeAttribute& attr = s.attributes[n.first_attribute + a];
      // Goes through set_attribute(), so a class or style that differs can still be shared through
      // the string table.
      if (tn.attributes[a].second != attr.value) set_attribute(n.id, attr.name, attr.value);
    }
  }
}

// Without any operation the batch is the single byte End, which is still valid; empty() tells
// beforehand whether there is anything to send.
std::vector<std::uint8_t> MutationWriter::finish() {
  op(MutationOp::End);
  // The batch leaves as an exact copy; the buffer keeps its capacity, so the
  // next render of a similar size writes without growing it step by step.
  std::vector<std::uint8_t> out(buffer_.begin(), buffer_.end());
  buffer_.clear();
  // Comes after clear(), since shrinking can only give back what is not in use. Up to
  // kKeptCapacity the memory stays for the next batch.
  if (buffer_.capacity() > kKeptCapacity) buffer_.shrink_to_fit();
  return out;
}

void MutationWriter::reset() {
  buffer_.clear();
  names_.clear();
  // The slots point at keys inside `names_`, so they must be emptied together with it. The same
  // goes for `last_template_` and `templates_` below.
  recent_.fill({});
  shared_values_ = 0;
  seen_styles_.clear();
  templates_.clear();
  last_template_ = kNoTemplate;
  template_by_shape_.clear();
  seen_shapes_.clear();
}

void MutationWriter::op(MutationOp o) { buffer_.push_back(static_cast<std::uint8_t>(o)); }

// Byte by byte at the end: a ranged insert takes the vector's general path,
// which costs more than the few bytes it writes (most ids take two).
void MutationWriter::uint(std::uint64_t v) {
  while (v >= 0x80) {
    buffer_.push_back(static_cast<std::uint8_t>(v | 0x80));
    v >>= 7;
  }
  buffer_.push_back(static_cast<std::uint8_t>(v));
}

void MutationWriter::str(std::string_view s) {
  // The page decodes strictly; a stray byte from the app must not make it
  // drop the whole batch.
  std::string repaired;
  const std::string_view text = repair_utf8(s, repaired);
  // The length of the repaired text and not of `s`: U+FFFD takes three bytes in UTF-8, so a repair
  // can change the size.
  uint(text.size());
  const std::size_t at = buffer_.size();
  buffer_.resize(at + text.size());
  // An empty view may have a null pointer, which memcpy must not be given even for a size of 0.
  if (!text.empty()) std::memcpy(buffer_.data() + at, text.data(), text.size());
}

// Writes an index if the string is known, or 0 and the text if it is new. The table is keyed by
// the repaired text: an ill-formed string misses the slot each time, but is then found under its
// repaired form and not introduced twice.
bool MutationWriter::name(std::string_view s) {
  RecentName& recent = recent_slot(s);
  if (recent.text != nullptr && *recent.text == s) {
    uint(recent.index);
    return false;
  }
  std::string repaired;
  const std::string_view key = repair_utf8(s, repaired);
  auto it = names_.find(key);
  const bool added = it == names_.end();
  if (!added) {
    uint(it->second);
  } else {
    uint(0);
    str(key);
    // The size is read before the insertion, so the first string gets index 1. This has to match
    // the count the page keeps by order of appearance.
    it = names_.emplace(std::string(key), names_.size() + 1).first;
  }
  // Keys of an unordered_map keep their address when it grows, so the pointer holds until reset()
  // clears the table.
  recent = {&it->first, it->second};
  return added;
}

// The count comes first and is written even when it is 0, as the reader has no other way to tell
// where the list ends.
void MutationWriter::ids(std::span<const ElementId> nodes) {
  uint(nodes.size());
  for (ElementId id : nodes) uint(id);
}

}  // namespace veltra
