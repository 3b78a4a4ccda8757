/*
 * Walks the wire bytes of a record beside its descriptor, without building a message, to find the
 * first failure and the field path leading to it, or to notice unknown fields. The two functions
 * at the end each set up a Walker, whose fields() reads keys and hands payloads to value(), which
 * comes back to fields() for nested records and groups. Field lookups go through indexes built
 * from descriptors on first use. On a failure the innermost call sets the reason and its callers
 * append their steps as they return, so the path runs from the inside out.
 */
#include "wire/record_walk.h"

#include <fmt/core.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tavik::wire {

namespace {

using google::protobuf::Descriptor;
using google::protobuf::DescriptorPool;
using google::protobuf::FieldDescriptor;
using google::protobuf::FileDescriptor;

// Protobuf's default nesting limit: 100 levels below the outermost record.
constexpr int kRecursionLimit = 100;

// These are the low three bits of a field key. They are compared with raw key bits, so the numbers
// belong to the encoding and cannot be reordered.
enum WireType : std::uint32_t {
  kVarint = 0,
  kFixed64 = 1,
  kLengthDelimited = 2,
  kStartGroup = 3,
  kEndGroup = 4,
  kFixed32 = 5,
};

// Integers, bools and enums reach the default. A repeated numeric field gets the wire type of a
// single element; its packed form is allowed for in Walker::fields().
WireType natural_wire_type(const FieldDescriptor& field) {
  switch (field.type()) {
    case FieldDescriptor::TYPE_DOUBLE:
    case FieldDescriptor::TYPE_FIXED64:
    case FieldDescriptor::TYPE_SFIXED64:
      return kFixed64;
    case FieldDescriptor::TYPE_FLOAT:
    case FieldDescriptor::TYPE_FIXED32:
    case FieldDescriptor::TYPE_SFIXED32:
      return kFixed32;
    case FieldDescriptor::TYPE_STRING:
    case FieldDescriptor::TYPE_BYTES:
    case FieldDescriptor::TYPE_MESSAGE:
      return kLengthDelimited;
    case FieldDescriptor::TYPE_GROUP:
      return kStartGroup;
    default:
      return kVarint;
  }
}

// Proto3 text must be UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF).
bool valid_utf8(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    std::size_t len;
    unsigned char lo = 0x80, hi = 0xBF;  // bounds of the second byte
    // C0 and C1 could only begin overlong forms, so they fall to the last branch together with
    // stray continuation bytes (80 to BF) and everything from F5 up.
    if (c >= 0xC2 && c <= 0xDF) {
      len = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
      len = 3;
      // Narrowing the second byte is enough to refuse overlong forms and surrogates. ED A0 80
      // would be U+D800, and A0 is above the 9F allowed after ED.
      if (c == 0xE0) lo = 0xA0;
      if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      len = 4;
      if (c == 0xF0) lo = 0x90;
      if (c == 0xF4) hi = 0x8F;
    } else {
      return false;
    }
    // Must come before the reads below: a text ending in a lone C3 has one byte left where two are
    // needed.
    if (s.size() - i < len) return false;
    const auto c1 = static_cast<unsigned char>(s[i + 1]);
    if (c1 < lo || c1 > hi) return false;
    for (std::size_t k = 2; k < len; ++k) {
      const auto ck = static_cast<unsigned char>(s[i + k]);
      if (ck < 0x80 || ck > 0xBF) return false;
    }
    i += len;
  }
  return true;
}

// What a walk needs of one field, read from its descriptor once.
struct TypeIndex;
struct FieldInfo {
  const FieldDescriptor* field = nullptr;
  std::uint32_t wire_type = kVarint;  // the field's own
  bool packable = false;
  bool utf8 = false;                          // proto3 text
  const Descriptor* message = nullptr;        // a nested record or group
  mutable const TypeIndex* nested = nullptr;  // its index, resolved on first use
  std::string label;                          // as failures name it
};

// Field lookup by number for one record type. build() fills one of the two containers, and find()
// tells from them which one is in use.
struct TypeIndex {
  const Descriptor* type = nullptr;
  std::vector<FieldInfo> dense;                            // by number, when numbers are small
  std::unordered_map<std::uint32_t, FieldInfo> by_number;  // otherwise

  const FieldInfo* find(std::uint32_t number) const {
    // A type without fields still gets a dense table of one slot, number 0. Gaps between field
    // numbers are slots whose field is null, hence the second test.
    if (!dense.empty() || by_number.empty()) {
      if (number >= dense.size() || !dense[number].field) return nullptr;
      return &dense[number];
    }
    auto it = by_number.find(number);
    return it == by_number.end() ? nullptr : &it->second;
  }
};

// A member of a oneof is reported under the oneof's name. The synthetic oneof behind a proto3
// optional field does not count as real, so such a field keeps its own name.
std::string label_of(const FieldDescriptor& field) {
  if (const auto* oneof = field.real_containing_oneof()) return oneof->name();
  return field.name();
}

FieldInfo info_of(const FieldDescriptor& field) {
  FieldInfo info;
  info.field = &field;
  info.wire_type = natural_wire_type(field);
  info.packable = field.is_packable();
  info.utf8 =
      field.type() == FieldDescriptor::TYPE_STRING && field.file()->syntax() == FileDescriptor::SYNTAX_PROTO3;
  info.message = field.message_type();
  info.label = label_of(field);
  return info;
}

// Indexes of record types. Generated types live as long as the process, so
// their indexes are built once per thread and kept; types of other pools may
// die with their pool and are indexed for one walk.
class TypeIndexes {
 public:
  // The result stays valid while the table grows, because the table holds pointers and a rehash
  // moves those, not the indexes. Callers and FieldInfo::nested rely on this.
  const TypeIndex& of(const Descriptor& type) {
    const bool generated = type.file()->pool() == DescriptorPool::generated_pool();
    auto& table = generated ? generated_ : walk_local_;
    auto [it, added] = table.try_emplace(&type);
    if (added) it->second = build(type);
    return *it->second;
  }

  const TypeIndex& nested(const FieldInfo& info) {
    // Resolving on first use, not in build(), lets a type that contains itself be indexed without
    // endless recursion. The field must have a message type.
    if (!info.nested) info.nested = &of(*info.message);  // the same pool as the field's record
    return *info.nested;
  }

 private:
  static constexpr int kMaxDenseNumber = 1024;

  static std::unique_ptr<TypeIndex> build(const Descriptor& type) {
    auto index = std::make_unique<TypeIndex>();
    index->type = &type;
    int max = 0;
    for (int i = 0; i < type.field_count(); ++i) max = std::max(max, type.field(i)->number());
    // The extra slot makes the highest number a valid position: with fields 1 and 8 the table has
    // 9 slots. One field above the limit moves the whole type to the hash map.
    if (max <= kMaxDenseNumber) index->dense.resize(static_cast<std::size_t>(max) + 1);
    for (int i = 0; i < type.field_count(); ++i) {
      const FieldDescriptor& field = *type.field(i);
      const auto number = static_cast<std::uint32_t>(field.number());
      (max <= kMaxDenseNumber ? index->dense[number] : index->by_number[number]) = info_of(field);
    }
    return index;
  }

  using Table = std::unordered_map<const Descriptor*, std::unique_ptr<TypeIndex>>;
  // Being per thread, this table needs no lock.
  static thread_local Table generated_;
  Table walk_local_;
};

thread_local TypeIndexes::Table TypeIndexes::generated_;

// Holds the state of a single walk. The flags and the error are not reset, so another walk needs a
// new Walker.
class Walker {
 public:
  enum class Goal {
    failure,  // everything that fails a decode
    parsed,   // bytes protobuf accepted: unknown fields, and what only strict rules refuse
  };

  Walker(std::string_view data, Goal goal, FieldRules rules) : data_(data), goal_(goal), rules_(rules) {}

  // False when the walk found a failure (see take_error) or stopped early at the
  // first unknown field, which is all a check under protobuf's rules needs.
  bool record(const Descriptor& type) {
    std::size_t pos = 0;
    bool closed = false;
    return fields(&indexes_.of(type), pos, data_.size(), kRecursionLimit, 0, closed);
  }

  bool stopped_at_unknown() const { return stopped_at_unknown_; }
  bool found_unknown() const { return found_unknown_; }
  DecodeError take_error() { return std::move(error_); }

 private:
  // Reads the fields in [pos, end) of a record of `type` (null inside an
  // unknown group). Inside a group (`group` != 0) the matching end key stops
  // the walk and sets `closed`.
  bool fields(const TypeIndex* type, std::size_t& pos, std::size_t end, int depth, std::uint32_t group,
              bool& closed) {
    while (pos < end) {
      // Kept because read_varint moves pos even when it fails. Positions count from the start of
      // the outermost record, also inside nested ones.
      const std::size_t key_at = pos;
      std::uint64_t key = 0;
      if (!read_varint(pos, end, 5, key)) {
        return fail_in_record(type, fmt::format("malformed field key at byte {}", key_at));
      }
      // Five bytes carry up to 35 bits, so a key can exceed 32. F8 FF FF FF 1F reads as
      // 0x1FFFFFFF8, which the cast below would cut to 0xFFFFFFF8: field 536870911, wire type 0.
      if (rules_ == FieldRules::strict && key > 0xFFFFFFFFu) {
        return fail_in_record(type, fmt::format("field key above 32 bits at byte {}", key_at));
      }
      const auto key32 = static_cast<std::uint32_t>(key);
      const std::uint32_t number = key32 >> 3;
      const std::uint32_t wire_type = key32 & 7;
      if (key32 == 0) return fail_in_record(type, fmt::format("zero field key at byte {}", key_at));
      // Tested before the field lookup, since an end key carries no value. It is accepted only if
      // it closes the innermost open group; in a length-delimited record, group is 0 and any end
      // key fails.
      if (wire_type == kEndGroup) {
        if (group != 0 && number == group) {
          closed = true;
          return true;
        }
        return fail_in_record(type, fmt::format("unexpected end of group {} at byte {}", number, key_at));
      }
      if (number == 0) return fail_in_record(type, fmt::format("field number 0 at byte {}", key_at));
      const FieldInfo* field = type ? type->find(number) : nullptr;
      if (wire_type > kFixed32) {
        return fail_in_field(type, field, number, fmt::format("invalid wire type {}", wire_type));
      }
      // Lists of numbers may also come packed.
      if (field && wire_type != field->wire_type && !(field->packable && wire_type == kLengthDelimited)) {
        if (rules_ == FieldRules::strict) {
          return fail_in_field(type, field, number,
                               fmt::format("sent with wire type {}, the field takes wire type {}", wire_type,
                                           field->wire_type));
        }
        field = nullptr;  // protobuf keeps it as an unknown field
      }
      if (!field && type) {
        // Fields within an unknown group have no type and do not get here, but the group itself
        // was already recorded in the record that holds it.
        found_unknown_ = true;
        if (goal_ == Goal::parsed && rules_ == FieldRules::protobuf) {
          stopped_at_unknown_ = true;
          return false;
        }
      }
      if (!value(field, number, wire_type, pos, end, depth)) {
        // Runs as the recursion unwinds, after the inner steps were added, which gives the
        // innermost-first order. An early stop is not a failure and leaves the path empty.
        if (!stopped_at_unknown_) error_.path.push_back({type_name(type), field_label(field, number)});
        return false;
      }
    }
    if (group != 0) return fail_in_record(type, fmt::format("group {} is not closed", group));
    return true;
  }

  // One value of `field` (null: an unknown field, skipped by its wire type).
  // A failure leaves its cause in error_; the caller adds the field to the path.
  bool value(const FieldInfo* field, std::uint32_t number, std::uint32_t wire_type, std::size_t& pos,
             std::size_t end, int depth) {
    std::uint64_t ignored = 0;
    switch (wire_type) {
      case kVarint:
        if (!read_varint(pos, end, 10, ignored)) return fail("malformed or truncated number");
        return true;
      case kFixed64:
        return skip_fixed(pos, end, 8);
      case kFixed32:
        return skip_fixed(pos, end, 4);
      case kLengthDelimited:
        return length_delimited(field, pos, end, depth);
      default: {  // kStartGroup
        // The outermost record starts with depth 100 and each level passes on one less, so a
        // record at level 100 has depth 0 and may not open another. Unknown groups count too,
        // which bounds the recursion on hostile nesting.
        if (depth < 1) return fail(fmt::format("nested deeper than {} levels", kRecursionLimit));
        const TypeIndex* group_type = field && field->message ? &indexes_.nested(*field) : nullptr;
        bool closed = false;
        // A group has no length, so it shares pos with its parent and may run to the parent's end.
        // On success pos is just past the end key.
        return fields(group_type, pos, end, depth - 1, number, closed);
      }
    }
  }

  bool length_delimited(const FieldInfo* field, std::size_t& pos, std::size_t end, int depth) {
    std::uint64_t size = 0;
    if (!read_varint(pos, end, 5, size) || size > 0x7FFFFFFF) return fail("malformed length");
    // Comparing with the bytes left, instead of adding size to pos, cannot overflow; pos never
    // exceeds end.
    if (size > end - pos) return fail("length runs past the end of the record");
    const std::size_t start = pos;
    // The caller's position jumps past the payload at once. Checks of the content below use their
    // own cursor.
    pos += size;
    if (!field) return true;

    // A packable field has a numeric type, so a length-delimited value for it must be a packed
    // list. An empty list passes.
    if (field->packable) {
      switch (field->wire_type) {
        case kFixed64:
          return size % 8 == 0 || fail("packed list length is not a multiple of 8");
        case kFixed32:
          return size % 4 == 0 || fail("packed list length is not a multiple of 4");
        default: {
          std::size_t p = start;
          std::uint64_t ignored = 0;
          while (p < pos) {
            // Bounded by the list's end, so a number cut off there cannot borrow bytes from the
            // next field.
            if (!read_varint(p, pos, 10, ignored))
              return fail("malformed or truncated number in packed list");
          }
          return true;
        }
      }
    }
    if (field->message) {
      if (depth < 1) return fail(fmt::format("nested deeper than {} levels", kRecursionLimit));
      std::size_t p = start;
      bool closed = false;
      return fields(&indexes_.nested(*field), p, pos, depth - 1, 0, closed);
    }
    if (field->utf8 && goal_ == Goal::failure && !valid_utf8(data_.substr(start, size))) {
      return fail("text is not valid UTF-8");
    }
    return true;
  }

  bool skip_fixed(std::size_t& pos, std::size_t end, std::size_t width) {
    if (end - pos < width) return fail("truncated fixed-width number");
    pos += width;
    return true;
  }

  // A varint of at most `max_bytes` bytes ending before `end`.
  bool read_varint(std::size_t& pos, std::size_t end, int max_bytes, std::uint64_t& out) {
    out = 0;
    for (int i = 0; i < max_bytes; ++i) {
      if (pos >= end) return false;
      const auto byte = static_cast<unsigned char>(data_[pos++]);
      // The tenth byte is shifted by 63, so just its lowest bit is kept and the rest drops out
      // without an error.
      out |= static_cast<std::uint64_t>(byte & 0x7F) << (7 * i);
      if (!(byte & 0x80)) return true;
    }
    return false;
  }

  // Returns false so that checks can end with "return fail(...)" or "ok || fail(...)".
  bool fail(std::string reason) {
    error_.reason = std::move(reason);
    return false;
  }

  // For faults that belong to no field, such as a bad key. The empty field name leaves just the
  // type in the path.
  bool fail_in_record(const TypeIndex* type, std::string reason) {
    error_.path.push_back({type_name(type), ""});
    return fail(std::move(reason));
  }

  bool fail_in_field(const TypeIndex* type, const FieldInfo* field, std::uint32_t number,
                     std::string reason) {
    error_.path.push_back({type_name(type), field_label(field, number)});
    return fail(std::move(reason));
  }

  static std::string type_name(const TypeIndex* type) {
    return type ? type->type->name() : std::string("group");
  }

  static std::string field_label(const FieldInfo* field, std::uint32_t number) {
    return field ? field->label : fmt::format("#{}", number);
  }

  // A view, so the caller's bytes must outlive the walk.
  std::string_view data_;
  Goal goal_;
  FieldRules rules_;
  TypeIndexes indexes_;
  DecodeError error_;
  bool found_unknown_ = false;
  bool stopped_at_unknown_ = false;
};

}  // namespace

std::optional<DecodeError> find_decode_error(const Descriptor& type, std::string_view bytes,
                                             FieldRules rules) {
  Walker walker(bytes, Walker::Goal::failure, rules);
  if (walker.record(type)) return std::nullopt;
  return walker.take_error();
}

ParsedBytesCheck check_parsed_bytes(const Descriptor& type, std::string_view bytes, FieldRules rules) {
  Walker walker(bytes, Walker::Goal::parsed, rules);
  ParsedBytesCheck check;
  // A false result has two meanings, and an early stop must not be reported as an error. When an
  // error is returned, unknown_fields covers only what was read before it.
  if (!walker.record(type) && !walker.stopped_at_unknown()) check.error = walker.take_error();
  check.unknown_fields = walker.found_unknown();
  return check;
}

}  // namespace tavik::wire
