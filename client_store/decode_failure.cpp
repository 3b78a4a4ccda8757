/*
 * Checks serialized protobuf bytes against a descriptor without building a message, and either
 * describes the first reason a parse would fail or tells whether a field would be kept as unknown.
 * Both entry points make a Walker for one call, and its goal decides what it looks for. The method
 * fields reads tags and hands each payload to value, which skips plain numbers and goes back into
 * fields for groups and, through length_delimited, for nested messages. All levels move through
 * one buffer by absolute offsets, with an end bound and a remaining depth passed down. Errors gain
 * a name at each level on the way up.
 */
#include "client_store/decode_failure.h"

#include <fmt/core.h>

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace app_client_store {

namespace {

using google::protobuf::Descriptor;
using google::protobuf::FieldDescriptor;
using google::protobuf::FileDescriptor;

// Protobuf's default nesting limit: 100 levels below the outermost record.
constexpr int kRecursionLimit = 100;

enum WireType : std::uint32_t {
  kVarint = 0,
  kFixed64 = 1,
  kLengthDelimited = 2,
  kStartGroup = 3,
  kEndGroup = 4,
  kFixed32 = 5,
};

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

// Protobuf treats a known field that arrives with another wire type as unknown.
bool parsed_as_field(const FieldDescriptor& field, std::uint32_t wire_type) {
  if (wire_type == natural_wire_type(field)) return true;
  // A repeated number is taken in both forms, packed and one by one, whichever way the schema
  // declares it.
  return field.is_packable() && wire_type == kLengthDelimited;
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
    if (c >= 0xC2 && c <= 0xDF) {
      len = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
      len = 3;
      // Narrowing the second byte saves decoding the code point: E0 followed by less than A0 would
      // be overlong, ED followed by more than 9F a surrogate. So ED A0 80 (U+D800) fails because
      // A0 > 9F.
      if (c == 0xE0) lo = 0xA0;
      if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      len = 4;
      if (c == 0xF0) lo = 0x90;
      if (c == 0xF4) hi = 0x8F;
    } else {
      return false;
    }
    // Must come before the reads below: a lone C3 at the end has 1 byte left of the 2 it needs.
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

// Serves one walk: found_unknown_ is never reset, and data_ is a view, so the bytes must outlive
// the walker.
class Walker {
 public:
  enum class Goal {
    failure,  // the first thing that makes protobuf reject the bytes
    unknown,  // the first field that protobuf would keep as unknown
  };

  Walker(std::string_view data, Goal goal) : data_(data), goal_(goal) {}

  bool found_unknown() const { return found_unknown_; }

  std::optional<std::string> record(const Descriptor& type) {
    std::size_t pos = 0;
    bool closed = false;
    return fields(&type, pos, data_.size(), kRecursionLimit, 0, closed);
  }

 private:
  // Reads the fields in [pos, end) of a record of `type` (null inside an
  // unknown group). Inside a group (`group` != 0) the matching end tag stops
  // the walk and sets `closed`.
  std::optional<std::string> fields(const Descriptor* type, std::size_t& pos, std::size_t end, int depth,
                                    std::uint32_t group, bool& closed) {
    while (pos < end) {
      const std::size_t tag_at = pos;
      std::uint64_t tag = 0;
      if (!read_varint(pos, end, 5, tag)) {
        return fmt::format("{}: malformed field tag at byte {}", type_name(type), tag_at);
      }
      // Five varint bytes hold 35 bits, and the cast keeps the low 32. Tag 0x12 is 18: field 18 >>
      // 3 = 2, wire type 18 & 7 = 2.
      const auto tag32 = static_cast<std::uint32_t>(tag);
      const std::uint32_t number = tag32 >> 3;
      const std::uint32_t wire_type = tag32 & 7;
      if (tag32 == 0) return fmt::format("{}: zero field tag at byte {}", type_name(type), tag_at);
      // Has to be handled before the field lookup, since an end tag carries no value. Outside a
      // group, or with another group's number, it is an error.
      if (wire_type == kEndGroup) {
        if (group != 0 && number == group) {
          closed = true;
          return std::nullopt;
        }
        return fmt::format("{}: unexpected end of group {} at byte {}", type_name(type), number, tag_at);
      }
      if (number == 0) return fmt::format("{}: field number 0 at byte {}", type_name(type), tag_at);
      const FieldDescriptor* field = type ? find_field(*type, number) : nullptr;
      if (field && !parsed_as_field(*field, wire_type)) field = nullptr;
      if (!field && type && goal_ == Goal::unknown) {
        // The returned text is only a way to unwind every level; the flag is what tells this stop
        // from a real decoding error.
        found_unknown_ = true;
        return std::string("unknown field");  // ends the walk
      }
      if (auto error = value(type, field, number, wire_type, pos, end, depth)) {
        return fmt::format("{}: {}", field_name(type, field, number), *error);
      }
    }
    if (group != 0) return fmt::format("{}: group {} is not closed", type_name(type), group);
    return std::nullopt;
  }

  // One value of `field` (null: an unknown field, skipped by its wire type).
  std::optional<std::string> value(const Descriptor* type, const FieldDescriptor* field, std::uint32_t number,
                                   std::uint32_t wire_type, std::size_t& pos, std::size_t end, int depth) {
    std::uint64_t ignored = 0;
    switch (wire_type) {
      case kVarint:
        if (!read_varint(pos, end, 10, ignored)) return std::string("malformed or truncated number");
        return std::nullopt;
      case kFixed64:
        return skip_fixed(pos, end, 8);
      case kFixed32:
        return skip_fixed(pos, end, 4);
      case kLengthDelimited:
        return length_delimited(field, pos, end, depth);
      case kStartGroup: {
        // Groups and messages draw on the same depth budget. The outermost record has 100, level
        // 100 runs with 0, and level 101 is refused.
        if (depth < 1) return fmt::format("nested deeper than {} levels", kRecursionLimit);
        const Descriptor* group_type = field ? field->message_type() : nullptr;
        bool closed = false;
        // A group has no length of its own, so it may read up to the end of the enclosing record.
        // Sharing pos lets the caller go on right after the end tag.
        auto error = fields(group_type, pos, end, depth - 1, number, closed);
        if (!error && !closed)
          return fmt::format("{}: group {} is not closed", type_name(group_type), number);
        return error;
      }
      default:
        (void)type;
        return fmt::format("invalid wire type {}", wire_type);
    }
  }

  std::optional<std::string> length_delimited(const FieldDescriptor* field, std::size_t& pos, std::size_t end,
                                              int depth) {
    std::uint64_t size = 0;
    if (!read_varint(pos, end, 5, size) || size > 0x7FFFFFFF) return std::string("malformed length");
    // Compared with the bytes left, and before pos moves, so that the substr and the nested walks
    // stay inside this record.
    if (size > end - pos) return std::string("length runs past the end of the record");
    const std::size_t start = pos;
    pos += size;
    if (!field) return std::nullopt;
    const std::string_view bytes = data_.substr(start, size);

    if (field->is_packable()) {
      switch (natural_wire_type(*field)) {
        case kFixed64:
          if (size % 8 != 0) return std::string("packed list length is not a multiple of 8");
          return std::nullopt;
        case kFixed32:
          if (size % 4 != 0) return std::string("packed list length is not a multiple of 4");
          return std::nullopt;
        default: {
          std::size_t p = start;
          std::uint64_t ignored = 0;
          // The bound is the end of the list, not of the record, so a last number cut short is an
          // error even when more bytes follow.
          while (p < pos) {
            if (!read_varint(p, pos, 10, ignored))
              return std::string("malformed or truncated number in packed list");
          }
          return std::nullopt;
        }
      }
    }
    switch (field->type()) {
      case FieldDescriptor::TYPE_STRING:
        // The text check is left out when looking for unknown fields; it could not change that
        // answer for bytes that decode.
        if (goal_ == Goal::failure && field->file()->syntax() == FileDescriptor::SYNTAX_PROTO3 &&
            !valid_utf8(bytes)) {
          return std::string("text is not valid UTF-8");
        }
        return std::nullopt;
      case FieldDescriptor::TYPE_MESSAGE: {
        if (depth < 1) return fmt::format("nested deeper than {} levels", kRecursionLimit);
        std::size_t p = start;
        bool closed = false;
        return fields(field->message_type(), p, pos, depth - 1, 0, closed);
      }
      default:
        return std::nullopt;
    }
  }

  std::optional<std::string> skip_fixed(std::size_t& pos, std::size_t end, std::size_t width) {
    if (end - pos < width) return std::string("truncated fixed-width number");
    pos += width;
    return std::nullopt;
  }

  // A varint of at most `max_bytes` bytes ending before `end`.
  bool read_varint(std::size_t& pos, std::size_t end, int max_bytes, std::uint64_t& out) {
    out = 0;
    for (int i = 0; i < max_bytes; ++i) {
      if (pos >= end) return false;
      const auto byte = static_cast<unsigned char>(data_[pos++]);
      // Seven bits per byte, lowest first: AC 02 gives 0x2C + (2 << 7) = 44 + 256 = 300. Of a
      // tenth byte only the lowest bit fits, as the shift is then 63.
      if (i < 10) out |= static_cast<std::uint64_t>(byte & 0x7F) << (7 * i);
      if (!(byte & 0x80)) return true;
    }
    return false;
  }

  // Descriptor lookups by number go through a hash table; records are walked
  // field by field, so each type's fields are indexed by number once per walk.
  const FieldDescriptor* find_field(const Descriptor& type, std::uint32_t number) {
    if (&type != last_type_) {
      last_type_ = &type;
      auto [it, added] = by_number_.try_emplace(&type);
      if (added) {
        int max = 0;
        for (int i = 0; i < type.field_count(); ++i) max = std::max(max, type.field(i)->number());
        // A type with a larger field number gets no table: its vector stays empty and lookups go
        // to the descriptor. A type without fields still gets one null slot, so an empty vector
        // always means no table.
        if (max <= kMaxIndexedNumber) {
          it->second.assign(static_cast<std::size_t>(max) + 1, nullptr);
          for (int i = 0; i < type.field_count(); ++i) it->second[type.field(i)->number()] = type.field(i);
        }
      }
      // The pointer stays valid as more types are added, because unordered_map does not move its
      // elements when it grows.
      last_index_ = &it->second;
    }
    if (last_index_->empty()) return type.FindFieldByNumber(static_cast<int>(number));
    return number < last_index_->size() ? (*last_index_)[number] : nullptr;
  }

  static std::string type_name(const Descriptor* type) { return type ? type->name() : std::string("group"); }

  static std::string field_name(const Descriptor* type, const FieldDescriptor* field, std::uint32_t number) {
    if (field) return fmt::format("{}.{}", type->name(), field->name());
    return fmt::format("{}.#{}", type_name(type), number);
  }

  static constexpr int kMaxIndexedNumber = 1024;

  std::string_view data_;
  Goal goal_;
  std::unordered_map<const Descriptor*, std::vector<const FieldDescriptor*>> by_number_;
  const Descriptor* last_type_ = nullptr;
  const std::vector<const FieldDescriptor*>* last_index_ = nullptr;
  bool found_unknown_ = false;
};

}  // namespace

std::optional<std::string> find_decode_failure(const Descriptor& type, std::string_view bytes) {
  return Walker(bytes, Walker::Goal::failure).record(type);
}

bool has_unknown_fields(const Descriptor& type, std::string_view bytes) {
  Walker walker(bytes, Walker::Goal::unknown);
  // The result is ignored because it also holds text after a plain decoding error. An error met
  // before any unknown field leaves the flag false, so the answer counts only for bytes that
  // decode.
  walker.record(type);
  return walker.found_unknown();
}

}  // namespace app_client_store
