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

bool MutationWriter::in_table(std::string_view value) {
  const RecentName& recent = recent_slot(value);
  return (recent.text != nullptr && *recent.text == value) || names_.contains(value);
}

bool MutationWriter::shares_value(std::string_view attr, std::string_view value) {
  if (value.size() > kMaxSharedValueLength) return false;
  if (attr == "class") return shared_values_ < kMaxSharedValues || in_table(value);
  if (attr != "style") return false;
  if (in_table(value)) return true;
  // A hash that collides only shares a value a little early.
  const std::size_t hash = NameHash{}(value);
  if (seen_styles_.contains(hash)) return shared_values_ < kMaxSharedValues;
  if (seen_styles_.size() >= kMaxSeenStyles) seen_styles_.clear();
  seen_styles_.insert(hash);
  return false;
}

void MutationWriter::set_attribute(ElementId id, std::string_view attr, std::string_view value) {
  if (shares_value(attr, value)) {
    op(MutationOp::SetSharedAttribute);
    uint(id);
    name(attr);
    if (name(value)) ++shared_values_;
    return;
  }
  op(MutationOp::SetAttribute);
  uint(id);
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

std::vector<std::uint8_t> MutationWriter::finish() {
  op(MutationOp::End);
  // The batch leaves as an exact copy; the buffer keeps its capacity, so the
  // next render of a similar size writes without growing it step by step.
  std::vector<std::uint8_t> out(buffer_.begin(), buffer_.end());
  buffer_.clear();
  if (buffer_.capacity() > kKeptCapacity) buffer_.shrink_to_fit();
  return out;
}

void MutationWriter::reset() {
  buffer_.clear();
  names_.clear();
  recent_.fill({});
  shared_values_ = 0;
  seen_styles_.clear();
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
  uint(text.size());
  const std::size_t at = buffer_.size();
  buffer_.resize(at + text.size());
  if (!text.empty()) std::memcpy(buffer_.data() + at, text.data(), text.size());
}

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
    it = names_.emplace(std::string(key), names_.size() + 1).first;
  }
  recent = {&it->first, it->second};
  return added;
}

void MutationWriter::ids(std::span<const ElementId> nodes) {
  uint(nodes.size());
  for (ElementId id : nodes) uint(id);
}

}  // namespace veltra
