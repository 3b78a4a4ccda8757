/*
 * Decodes one binary batch of DOM mutations and replays it as calls on a visitor.
 * MutationReader::read runs a Decoder over the same bytes twice: first into a visitor that accepts
 * everything, then, if that succeeds, into the caller's visitor. Between the passes the string
 * table and template table are cut back to their earlier sizes, so the second pass rebuilds the
 * same entries under the same indexes. Within a pass, each opcode selects a chain of operand
 * readers that ends in a visitor call. The first false result ends the pass, with the reason left
 * in error_.
 */
#include "veltra/dom/mutation_reader.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>
#include <optional>

#include "veltra/dom/utf8.h"

namespace veltra {
namespace {

// Serves error messages only. The table is indexed by the raw opcode byte, so its order has to
// follow the numeric values of MutationOp; the bounds check keeps a byte past the end from reading
// outside it.
const char* op_name(std::uint8_t op) {
  static constexpr const char* kNames[] = {
      "End",
      "CreateElement",
      "CreateElementNs",
      "CreateText",
      "CreatePlaceholder",
      "SetAttribute",
      "SetAttributeNs",
      "RemoveAttribute",
      "SetProperty",
      "SetBoolProperty",
      "SetText",
      "SetInnerHtml",
      "AppendChildren",
      "InsertBefore",
      "InsertAfter",
      "ReplaceWith",
      "Remove",
      "NewEventListener",
      "RemoveEventListener",
      "SetSharedAttribute",
      "DefineTemplate",
      "CloneTemplate",
      "CloneTemplateRun",
  };
  return op < std::size(kNames) ? kNames[op] : "unknown";
}

// One pass over one batch. It holds references to the reader's tables and changes them in place,
// so undoing a pass is up to the caller. The helpers share one convention: true means go on, false
// means error_ has been filled in.
class Decoder {
 public:
  Decoder(std::span<const std::uint8_t> bytes, std::deque<std::string>& strings,
          std::deque<MutationReader::StoredTemplate>& templates, MutationVisitor& visitor, bool expand)
      : bytes_(bytes), strings_(strings), templates_(templates), visitor_(visitor), expand_(expand) {}

  std::expected<void, MutationError> run() {
    while (pos_ < bytes_.size()) {
      // Kept for the whole operation, so an error found deep inside an operand still reports where
      // its opcode stands.
      op_offset_ = pos_;
      op_ = bytes_[pos_++];
      // End has to be the last byte of the batch. It is handled here, before operation(), which
      // would report it as an unknown opcode.
      if (op_ == static_cast<std::uint8_t>(MutationOp::End)) {
        if (pos_ != bytes_.size()) {
          return std::unexpected(MutationError{
              MutationErrorKind::BytesAfterEnd, op_offset_,
              fmt::format("{} byte(s) after End at byte {}", bytes_.size() - pos_, op_offset_)});
        }
        return {};
      }
      if (!operation()) return std::unexpected(std::move(*error_));
    }
    // Reached when the bytes run out between two operations. An empty batch lands here too, with
    // offset 0.
    return std::unexpected(
        MutationError{MutationErrorKind::MissingEnd, bytes_.size(), "batch ends without End"});
  }

 private:
  // In each case the && chain reads the operands in wire order, so reordering its terms changes
  // the format. The visitor call comes last and is made only once all operands have been read.
  bool operation() {
    ElementId id = 0;
    std::string_view a, b, text;
    bool flag = false;
    switch (static_cast<MutationOp>(op_)) {
      case MutationOp::CreateElement:
        return read_id(id) && read_name(a) && done(visitor_.create_element(id, a));
      case MutationOp::CreateElementNs:
        return read_id(id) && read_name(a) && read_name(b) && done(visitor_.create_element_ns(id, a, b));
      case MutationOp::CreateText:
        return read_id(id) && read_str(text) && done(visitor_.create_text(id, text));
      case MutationOp::CreatePlaceholder:
        return read_id(id) && done(visitor_.create_placeholder(id));
      case MutationOp::SetAttribute:
        return read_id(id) && read_name(a) && read_str(text) && done(visitor_.set_attribute(id, a, text));
      // Differs from SetAttribute only on the wire: the value goes through the string table like a
      // name, so a repeated value can be sent as an index. The visitor gets the same call for
      // both.
      case MutationOp::SetSharedAttribute:
        return read_id(id) && read_name(a) && read_name(b) && done(visitor_.set_attribute(id, a, b));
      case MutationOp::SetAttributeNs:
        return read_id(id) && read_name(a) && read_name(b) && read_str(text) &&
               done(visitor_.set_attribute_ns(id, a, b, text));
      case MutationOp::RemoveAttribute:
        return read_id(id) && read_name(a) && done(visitor_.remove_attribute(id, a));
      case MutationOp::SetProperty:
        return read_id(id) && read_name(a) && read_str(text) && done(visitor_.set_property(id, a, text));
      case MutationOp::SetBoolProperty:
        return read_id(id) && read_name(a) && read_flag(flag) &&
               done(visitor_.set_bool_property(id, a, flag));
      case MutationOp::SetText:
        return read_id(id) && read_str(text) && done(visitor_.set_text(id, text));
      case MutationOp::SetInnerHtml:
        return read_id(id) && read_str(text) && done(visitor_.set_inner_html(id, text));
      case MutationOp::AppendChildren:
        return read_id(id) && read_ids() && done(visitor_.append_children(id, ids_));
      case MutationOp::InsertBefore:
        return read_id(id) && read_ids() && done(visitor_.insert_before(id, ids_));
      case MutationOp::InsertAfter:
        return read_id(id) && read_ids() && done(visitor_.insert_after(id, ids_));
      case MutationOp::ReplaceWith:
        return read_id(id) && read_ids() && done(visitor_.replace_with(id, ids_));
      case MutationOp::Remove:
        return read_id(id) && done(visitor_.remove(id));
      case MutationOp::NewEventListener:
        return read_id(id) && read_name(a) && read_flag(flag) &&
               done(visitor_.new_event_listener(id, a, flag));
      case MutationOp::RemoveEventListener:
        return read_id(id) && read_name(a) && done(visitor_.remove_event_listener(id, a));
      case MutationOp::DefineTemplate:
        return define_template();
      case MutationOp::CloneTemplate:
        return clone_template(false);
      case MutationOp::CloneTemplateRun:
        return clone_template(true);
      case MutationOp::End:
        break;
    }
    error_ = MutationError{MutationErrorKind::UnknownOpcode, op_offset_,
                           fmt::format("unknown opcode {:#04x} at byte {}", op_, op_offset_)};
    return false;
  }

  // Reads the nodes in preorder, each with its number of direct children, and rebuilds the tree
  // bounds from those counts alone. The finished shape is stored first and then shown to the
  // visitor.
  bool define_template() {
    std::uint64_t index = 0;
    std::uint64_t count = 0;
    if (!read_uint(index)) return false;
    // Templates are numbered from 1 without gaps: with two in the table, only index 3 is accepted.
    // This also rules out redefining an existing template.
    if (index != templates_.size() + 1) {
      return fail(MutationErrorKind::BadTemplate,
                  fmt::format("template index {} where {} is next", index, templates_.size() + 1));
    }
    if (!read_uint(count)) return false;
    if (count == 0) return fail(MutationErrorKind::BadTemplate, "template of no nodes");
    // Every node takes at least one byte.
    if (count > bytes_.size() - pos_) {
      return fail(MutationErrorKind::TruncatedOperand,
                  fmt::format("template of {} nodes exceeds the batch", count));
    }
    // Stored before it is filled, because the nodes will hold views into t.texts and must not be
    // separated from it. If a later check fails, the partial entry stays until the caller cuts the
    // table back.
    MutationReader::StoredTemplate& t = templates_.emplace_back();
    Subtree& shape = t.shape;
    shape.nodes.reserve(count);
    // Elements whose children are still to come, with how many.
    std::vector<std::pair<std::uint32_t, std::uint64_t>> open;
    for (std::uint64_t j = 0; j < count; ++j) {
      // With no element waiting for children, the tree is complete, so a further node would be a
      // second root.
      if (j > 0 && open.empty()) {
        return fail(MutationErrorKind::BadTemplate, fmt::format("template node {} lies outside its tree", j));
      }
      // The new node uses up one child slot of the innermost open element. Entries at zero are
      // popped below, so the count here is at least 1.
      if (!open.empty()) --open.back().second;
      SubtreeNode n;
      if (!read_template_node(t, n)) return false;
      const auto at = static_cast<std::uint32_t>(j);
      // end is one past the last node of the subtree. For a leaf this value is final; for an
      // element with children the loop below overwrites it.
      n.end = at + 1;
      shape.nodes.push_back(n);
      if (n.children > 0) open.emplace_back(at, n.children);
      // One node can close several ancestors at once. Take child counts 2, 1, 0, 0: node 2 closes
      // node 1 with end 3, and node 3 then closes node 0 with end 4.
      while (!open.empty() && open.back().second == 0) {
        shape.nodes[open.back().first].end = at + 1;
        open.pop_back();
      }
    }
    // Some element announced more children than there were nodes left to supply them.
    if (!open.empty()) {
      return fail(MutationErrorKind::BadTemplate,
                  fmt::format("template of {} nodes ends inside its tree", count));
    }
    return done(visitor_.define_template(index, shape));
  }

  bool read_template_node(MutationReader::StoredTemplate& t, SubtreeNode& n) {
    if (pos_ >= bytes_.size()) return fail(MutationErrorKind::TruncatedOperand, "truncated operand");
    const std::uint8_t kind = bytes_[pos_++];
    // Relies on Placeholder being the highest kind; a kind numbered after it would be rejected
    // here. The check precedes the cast so that the switch sees known kinds only.
    if (kind > static_cast<std::uint8_t>(SubtreeNode::Kind::Placeholder)) {
      return fail(MutationErrorKind::BadTemplate, fmt::format("template node kind {}", kind));
    }
    n.kind = static_cast<SubtreeNode::Kind>(kind);
    Subtree& shape = t.shape;
    switch (n.kind) {
      case SubtreeNode::Kind::Placeholder:
        return true;
      case SubtreeNode::Kind::Text: {
        std::string_view text;
        if (!read_str(text)) return false;
        // The text is copied because read_str returns a view into the batch, while the template is
        // kept for later batches. Adding to the deque leaves earlier texts in place, so views
        // already taken stay valid.
        n.text = t.texts.emplace_back(text);
        return true;
      }
      case SubtreeNode::Kind::Element:
      case SubtreeNode::Kind::ElementNs:
        break;
    }
    if (!read_name(n.tag)) return false;
    if (n.kind == SubtreeNode::Kind::ElementNs && !read_name(n.ns)) return false;
    std::uint64_t attributes = 0;
    if (!read_count(attributes, "attributes")) return false;
    // A node's attributes are read in full before the next node begins, so they form one unbroken
    // range that a start and a length describe.
    n.first_attribute = static_cast<std::uint32_t>(shape.attributes.size());
    n.attributes = static_cast<std::uint32_t>(attributes);
    for (std::uint64_t a = 0; a < attributes; ++a) {
      std::string_view attr, value;
      if (!read_name(attr) || !read_str(value)) return false;
      shape.attributes.push_back({attr, t.texts.emplace_back(value)});
    }
    bool inner_html = false;
    if (!read_flag(inner_html)) return false;
    if (inner_html) {
      std::string_view html;
      if (!read_str(html)) return false;
      // Inner HTML is stored as a nameless attribute after the ordinary ones and counted with
      // them. create() tells it apart by its kind, not by the empty name.
      shape.attributes.push_back({{}, t.texts.emplace_back(html), {}, SubtreeAttribute::Kind::InnerHtml});
      ++n.attributes;
    }
    std::uint64_t children = 0;
    if (!read_count(children, "children")) return false;
    if (inner_html && children > 0) {
      return fail(MutationErrorKind::BadTemplate, "template element with inner HTML and children");
    }
    n.children = static_cast<std::uint32_t>(children);
    std::uint64_t listeners = 0;
    if (!read_count(listeners, "listeners")) return false;
    n.first_listener = static_cast<std::uint32_t>(shape.listeners.size());
    n.listeners = static_cast<std::uint32_t>(listeners);
    for (std::uint64_t l = 0; l < listeners; ++l) {
      SubtreeListener listener;
      if (!read_name(listener.event) || !read_flag(listener.stop_propagation)) return false;
      shape.listeners.push_back(listener);
    }
    return true;
  }

  // A count of things that each take at least one byte of the batch.
  bool read_count(std::uint64_t& out, std::string_view what) {
    if (!read_uint(out)) return false;
    if (out > bytes_.size() - pos_) {
      return fail(MutationErrorKind::TruncatedOperand, fmt::format("{} {} exceed the batch", out, what));
    }
    return true;
  }

  // `run`: the ids are one run from the first, one per node of the shape.
  bool clone_template(bool run) {
    std::uint64_t k = 0;
    if (!read_uint(k)) return false;
    if (k == 0 || k > templates_.size()) {
      return fail(MutationErrorKind::BadTemplate,
                  fmt::format("template {} not in the table of {}", k, templates_.size()));
    }
    const Subtree& shape = templates_[k - 1].shape;
    if (run) {
      ElementId first = 0;
      if (!read_id(first)) return false;
      // Computed in 64 bits so that a run past the largest id is noticed instead of wrapping. A
      // first id of 10 with 4 nodes gives 13. The subtraction cannot underflow, since a template
      // of no nodes is refused at definition.
      const std::uint64_t last = std::uint64_t{first} + shape.nodes.size() - 1;
      if (last > std::numeric_limits<ElementId>::max()) {
        return fail(MutationErrorKind::IdOutOfRange, fmt::format("ids {} to {} out of range", first, last));
      }
      ids_.clear();
      for (std::size_t j = 0; j < shape.nodes.size(); ++j) ids_.push_back(static_cast<ElementId>(first + j));
    } else if (!read_ids()) {
      return false;
    }
    if (ids_.size() != shape.nodes.size()) {
      return fail(MutationErrorKind::BadTemplate,
                  fmt::format("template {} has {} nodes, not {} ids", k, shape.nodes.size(), ids_.size()));
    }
    // The checking pass stops here: the ids and the template index are verified, and the calls
    // would only go to a visitor that accepts them all.
    return !expand_ || expand(shape);
  }

  // The plain operations a clone stands for, in the order the creation path
  // writes them. A stack, not recursion: a template may be deep.
  bool expand(const Subtree& shape) {
    struct Step {
      std::uint32_t node;
      bool children_done;
    };
    // An element with children is visited twice: once to create it, and again, with children_done
    // set, to attach the children created in between. For child counts 2, 1, 0, 0 and ids 10 to 13
    // the calls are create 10, 11, 12, append 12 to 11, create 13, append 11 and 13 to 10.
    std::vector<Step> steps{{0, false}};
    std::vector<ElementId> kids;
    while (!steps.empty()) {
      // Taken by copy, since the pop and the pushes below would invalidate a reference into the
      // vector.
      const Step step = steps.back();
      steps.pop_back();
      const SubtreeNode& n = shape.nodes[step.node];
      const ElementId id = ids_[step.node];
      if (!step.children_done) {
        if (!create(shape, n, id)) return false;
        if (n.children > 0) {
          steps.push_back({step.node, true});
          const std::size_t first = steps.size();
          // Walks direct children only: the first one follows its parent, and each child's end is
          // the index of its next sibling.
          for (std::uint32_t c = step.node + 1; c < n.end; c = shape.nodes[c].end)
            steps.push_back({c, false});
          // The stack pops from the back, so the children are reversed to come out in document
          // order. The parent's second visit lies beneath them and waits for them all.
          std::reverse(steps.begin() + static_cast<std::ptrdiff_t>(first), steps.end());
          // Puts off the listeners to the second visit, so they are added after the children are
          // attached. A node without children goes straight on to them.
          continue;
        }
      } else {
        kids.clear();
        for (std::uint32_t c = step.node + 1; c < n.end; c = shape.nodes[c].end) kids.push_back(ids_[c]);
        if (!done(visitor_.append_children(id, kids))) return false;
      }
      for (std::uint32_t l = 0; l < n.listeners; ++l) {
        const SubtreeListener& listener = shape.listeners[n.first_listener + l];
        if (!done(visitor_.new_event_listener(id, listener.event, listener.stop_propagation))) return false;
      }
    }
    return true;
  }

  // Makes the node and sets its attributes, leaving children and listeners to expand(). Text and
  // placeholder nodes return early, as they have no attributes.
  bool create(const Subtree& shape, const SubtreeNode& n, ElementId id) {
    switch (n.kind) {
      case SubtreeNode::Kind::Text:
        return done(visitor_.create_text(id, n.text));
      case SubtreeNode::Kind::Placeholder:
        return done(visitor_.create_placeholder(id));
      case SubtreeNode::Kind::Element:
        if (!done(visitor_.create_element(id, n.tag))) return false;
        break;
      case SubtreeNode::Kind::ElementNs:
        if (!done(visitor_.create_element_ns(id, n.tag, n.ns))) return false;
        break;
    }
    for (std::uint32_t a = 0; a < n.attributes; ++a) {
      const SubtreeAttribute& attr = shape.attributes[n.first_attribute + a];
      const MutationVisitor::Result r = attr.kind == SubtreeAttribute::Kind::InnerHtml
                                            ? visitor_.set_inner_html(id, attr.value)
                                            : visitor_.set_attribute(id, attr.name, attr.value);
      if (!done(r)) return false;
    }
    return true;
  }

  // Returns false so that callers can record the error and leave in one statement.
  bool fail(MutationErrorKind kind, std::string what) {
    error_ =
        MutationError{kind, op_offset_, fmt::format("{} in {} at byte {}", what, op_name(op_), op_offset_)};
    return false;
  }

  // Turns the visitor's answer into the bool the operand chains use, and a refusal into an error
  // that carries the visitor's own message.
  bool done(const MutationVisitor::Result& r) {
    if (r) return true;
    error_ = MutationError{MutationErrorKind::Refused, op_offset_,
                           fmt::format("{} at byte {} refused: {}", op_name(op_), op_offset_, r.error())};
    return false;
  }

  // Reads seven bits per byte, lowest group first, with the high bit meaning that more follow. The
  // bytes AC 02 give 0x2C + (2 << 7) = 300. Padded forms are accepted, so 80 00 reads as 0.
  bool read_uint(std::uint64_t& out) {
    std::uint64_t v = 0;
    for (int i = 0; i < 10; ++i) {
      if (pos_ >= bytes_.size()) return fail(MutationErrorKind::TruncatedOperand, "truncated operand");
      const std::uint8_t byte = bytes_[pos_++];
      // Nine bytes supply 63 bits, which leaves room for one more. A tenth byte above 1 would
      // either carry bits that do not fit or ask for an eleventh byte.
      if (i == 9 && byte > 1) {
        return fail(MutationErrorKind::VarintTooLong,
                    (byte & 0x80) ? "varint longer than 10 bytes" : "varint beyond 64 bits");
      }
      v |= static_cast<std::uint64_t>(byte & 0x7F) << (7 * i);
      if ((byte & 0x80) == 0) {
        out = v;
        return true;
      }
    }
    return false;  // unreachable: the tenth byte either ends the varint or fails
  }

  bool read_id(ElementId& out) {
    std::uint64_t v = 0;
    if (!read_uint(v)) return false;
    if (v > std::numeric_limits<ElementId>::max()) {
      return fail(MutationErrorKind::IdOutOfRange, fmt::format("element id {} out of range", v));
    }
    out = static_cast<ElementId>(v);
    return true;
  }

  // The result points into the batch itself and lasts no longer than those bytes, so anything kept
  // beyond the operation has to be copied.
  bool read_str(std::string_view& out) {
    std::uint64_t len = 0;
    if (!read_uint(len)) return false;
    // Compared with the bytes that remain rather than by adding len to pos_, where a huge length
    // could wrap around and pass.
    if (len > bytes_.size() - pos_) {
      return fail(MutationErrorKind::TruncatedOperand,
                  fmt::format("string of {} bytes exceeds the batch", len));
    }
    out = std::string_view(reinterpret_cast<const char*>(bytes_.data() + pos_), len);
    pos_ += len;
    if (!is_valid_utf8(out)) return fail(MutationErrorKind::InvalidUtf8, "string is not valid UTF-8");
    return true;
  }

  // A leading 0 means that the string follows inline and takes the next table index; any other
  // number refers to an existing entry. With an empty table, 00 03 "div" stores index 1, and a
  // later 01 gives "div" again. An inline string is added even if an equal one is already there.
  bool read_name(std::string_view& out) {
    std::uint64_t k = 0;
    if (!read_uint(k)) return false;
    if (k == 0) {
      std::string_view text;
      if (!read_str(text)) return false;
      // A deque keeps earlier entries in place, so names read before this
      // one in the same operation stay valid.
      out = strings_.emplace_back(text);
      return true;
    }
    if (k > strings_.size()) {
      return fail(MutationErrorKind::BadStringIndex,
                  fmt::format("string index {} not in the table of {}", k, strings_.size()));
    }
    out = strings_[k - 1];
    return true;
  }

  bool read_flag(bool& out) {
    if (pos_ >= bytes_.size()) return fail(MutationErrorKind::TruncatedOperand, "truncated operand");
    const std::uint8_t byte = bytes_[pos_++];
    if (byte > 1) return fail(MutationErrorKind::BadFlag, fmt::format("flag byte {}", byte));
    out = byte == 1;
    return true;
  }

  // Replaces the contents of ids_, so one operation can hold only one list at a time. A count of 0
  // is valid and gives an empty list.
  bool read_ids() {
    std::uint64_t count = 0;
    if (!read_uint(count)) return false;
    // Every id takes at least one byte: a larger count cannot be honest.
    if (count > bytes_.size() - pos_) {
      return fail(MutationErrorKind::TruncatedOperand,
                  fmt::format("list of {} ids exceeds the batch", count));
    }
    ids_.clear();
    ids_.reserve(count);
    for (std::uint64_t i = 0; i < count; ++i) {
      ElementId id = 0;
      if (!read_id(id)) return false;
      ids_.push_back(id);
    }
    return true;
  }

  std::span<const std::uint8_t> bytes_;
  std::deque<std::string>& strings_;
  std::deque<MutationReader::StoredTemplate>& templates_;
  MutationVisitor& visitor_;
  // False in the checking pass, where clones are verified but not turned into visitor calls.
  bool expand_;
  std::size_t pos_ = 0;
  std::size_t op_offset_ = 0;
  std::uint8_t op_ = 0;
  // A member rather than a local, so its storage is reused from one operation to the next.
  std::vector<ElementId> ids_;
  std::optional<MutationError> error_;
};

}  // namespace

std::expected<void, MutationError> MutationReader::read(std::span<const std::uint8_t> batch,
                                                        MutationVisitor& visitor) {
  const std::size_t known = strings_.size();
  const std::size_t known_templates = templates_.size();
  AcceptingVisitor check;  // the first pass only checks the bytes
  auto checked = Decoder(batch, strings_, templates_, check, false).run();
  // Undoes what the first pass added, whether or not it succeeded. Without this the second pass
  // would fail at its first template, whose index would no longer be the next one, and inline
  // strings would be stored twice, under shifted indexes. A malformed batch therefore leaves both
  // tables as they were.
  templates_.resize(known_templates);
  strings_.resize(known);
  if (!checked) return checked;
  // The bytes have already passed every check, so the error left to expect here is a refusal by
  // the visitor. Strings and templates read up to that point stay in the tables.
  return Decoder(batch, strings_, templates_, visitor, true).run();
}

}  // namespace veltra
