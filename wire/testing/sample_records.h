#pragma once
// Test support: records with every field set, built through reflection, so a
// round trip covers each field of each record without a hand-written fixture
// that could miss one.

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>
#include <google/protobuf/unknown_field_set.h>

#include <cstdint>
#include <string>

namespace tavik::wire::testing {

namespace detail {

using google::protobuf::FieldDescriptor;
using google::protobuf::Message;
using google::protobuf::Reflection;

// A value other than the default, varied by the field number and `seed`;
// numbers reach the edges of their range (negative, all bits set).
inline void set_sample(Message& record, const FieldDescriptor& field, int seed, int depth);

inline std::string sample_text(const FieldDescriptor& field, int seed) {
  return "é " + std::string(field.name()) + " " + std::to_string(seed);
}

inline void add_or_set_scalar(Message& record, const FieldDescriptor& field, int seed) {
  const Reflection& r = *record.GetReflection();
  const bool list = field.is_repeated();
  const auto n = field.number() + seed;
  switch (field.cpp_type()) {
    case FieldDescriptor::CPPTYPE_INT32:
      list ? r.AddInt32(&record, &field, -n) : r.SetInt32(&record, &field, -n);
      break;
    case FieldDescriptor::CPPTYPE_INT64: {
      const std::int64_t v = (seed % 2 ? -1 : 1) * (std::int64_t{1} << 40) - n;
      list ? r.AddInt64(&record, &field, v) : r.SetInt64(&record, &field, v);
      break;
    }
    case FieldDescriptor::CPPTYPE_UINT32: {
      const std::uint32_t v = 0xFFFFFFFFu - static_cast<std::uint32_t>(n);
      list ? r.AddUInt32(&record, &field, v) : r.SetUInt32(&record, &field, v);
      break;
    }
    case FieldDescriptor::CPPTYPE_UINT64: {
      const std::uint64_t v = ~std::uint64_t{0} - static_cast<std::uint64_t>(n);
      list ? r.AddUInt64(&record, &field, v) : r.SetUInt64(&record, &field, v);
      break;
    }
    case FieldDescriptor::CPPTYPE_DOUBLE:
      list ? r.AddDouble(&record, &field, n + 0.25) : r.SetDouble(&record, &field, n + 0.25);
      break;
    case FieldDescriptor::CPPTYPE_FLOAT:
      list ? r.AddFloat(&record, &field, n + 0.5f) : r.SetFloat(&record, &field, n + 0.5f);
      break;
    case FieldDescriptor::CPPTYPE_BOOL:
      list ? r.AddBool(&record, &field, true) : r.SetBool(&record, &field, true);
      break;
    case FieldDescriptor::CPPTYPE_ENUM:
      list ? r.AddEnumValue(&record, &field, 1) : r.SetEnumValue(&record, &field, 1);
      break;
    case FieldDescriptor::CPPTYPE_STRING: {
      std::string v = field.type() == FieldDescriptor::TYPE_BYTES
                          ? std::string("\xff\x00\x80", 3) + field.name()
                          : sample_text(field, seed);
      list ? r.AddString(&record, &field, std::move(v)) : r.SetString(&record, &field, std::move(v));
      break;
    }
    case FieldDescriptor::CPPTYPE_MESSAGE:
      break;
  }
}

}  // namespace detail

// Sets every field of `record`: scalars to values other than their defaults,
// optional fields present, nested records filled down to `depth` levels, lists
// and maps with two entries (distinct map keys). Of a oneof, `seed` picks
// the member.
inline void fill_every_field(google::protobuf::Message& record, int seed = 0, int depth = 3) {
  const auto& type = *record.GetDescriptor();
  for (int i = 0; i < type.field_count(); ++i) {
    const auto& field = *type.field(i);
    if (const auto* oneof = field.real_containing_oneof()) {
      if (oneof->field(seed % oneof->field_count()) != &field) continue;
    }
    detail::set_sample(record, field, seed, depth);
  }
}

// Sets every optional field that is still absent to its default value, at
// every depth: present, yet written as its key and a zero value.
inline void set_absent_optionals_to_defaults(google::protobuf::Message& record) {
  const auto& type = *record.GetDescriptor();
  const auto& r = *record.GetReflection();
  for (int i = 0; i < type.field_count(); ++i) {
    const auto& field = *type.field(i);
    if (field.cpp_type() == google::protobuf::FieldDescriptor::CPPTYPE_MESSAGE) {
      if (field.is_repeated()) {
        for (int k = 0; k < r.FieldSize(record, &field); ++k) {
          set_absent_optionals_to_defaults(*r.MutableRepeatedMessage(&record, &field, k));
        }
      } else if (r.HasField(record, &field)) {
        set_absent_optionals_to_defaults(*r.MutableMessage(&record, &field));
      }
      continue;
    }
    if (!field.has_optional_keyword() || r.HasField(record, &field)) continue;
    switch (field.cpp_type()) {
      case google::protobuf::FieldDescriptor::CPPTYPE_INT32:
        r.SetInt32(&record, &field, 0);
        break;
      case google::protobuf::FieldDescriptor::CPPTYPE_INT64:
        r.SetInt64(&record, &field, 0);
        break;
      case google::protobuf::FieldDescriptor::CPPTYPE_UINT32:
        r.SetUInt32(&record, &field, 0);
        break;
      case google::protobuf::FieldDescriptor::CPPTYPE_UINT64:
        r.SetUInt64(&record, &field, 0);
        break;
      case google::protobuf::FieldDescriptor::CPPTYPE_DOUBLE:
        r.SetDouble(&record, &field, 0);
        break;
      case google::protobuf::FieldDescriptor::CPPTYPE_FLOAT:
        r.SetFloat(&record, &field, 0);
        break;
      case google::protobuf::FieldDescriptor::CPPTYPE_BOOL:
        r.SetBool(&record, &field, false);
        break;
      case google::protobuf::FieldDescriptor::CPPTYPE_ENUM:
        r.SetEnumValue(&record, &field, 0);
        break;
      case google::protobuf::FieldDescriptor::CPPTYPE_STRING:
        r.SetString(&record, &field, "");
        break;
      case google::protobuf::FieldDescriptor::CPPTYPE_MESSAGE:
        break;
    }
  }
}

// Adds fields the schema does not know (one of each wire type) to `record`
// and to every nested record it holds.
inline void add_unknown_fields(google::protobuf::Message& record) {
  const auto& r = *record.GetReflection();
  auto* unknown = r.MutableUnknownFields(&record);
  unknown->AddVarint(1000, 7);
  unknown->AddFixed32(1001, 7);
  unknown->AddFixed64(1002, 7);
  unknown->AddLengthDelimited(1003, "unknown");
  unknown->AddGroup(1004)->AddVarint(1, 1);
  const auto& type = *record.GetDescriptor();
  for (int i = 0; i < type.field_count(); ++i) {
    const auto& field = *type.field(i);
    if (field.cpp_type() != google::protobuf::FieldDescriptor::CPPTYPE_MESSAGE) continue;
    if (field.is_map()) continue;  // entries are rebuilt by the map, which drops them
    if (field.is_repeated()) {
      for (int k = 0; k < r.FieldSize(record, &field); ++k)
        add_unknown_fields(*r.MutableRepeatedMessage(&record, &field, k));
    } else if (r.HasField(record, &field)) {
      add_unknown_fields(*r.MutableMessage(&record, &field));
    }
  }
}

namespace detail {

inline void set_sample(Message& record, const FieldDescriptor& field, int seed, int depth) {
  const Reflection& r = *record.GetReflection();
  if (field.is_map()) {
    const auto& key = *field.message_type()->map_key();
    const auto& value = *field.message_type()->map_value();
    for (int k = 0; k < 2; ++k) {
      Message* entry = r.AddMessage(&record, &field);
      add_or_set_scalar(*entry, key, seed + k);
      if (value.cpp_type() == FieldDescriptor::CPPTYPE_MESSAGE) {
        if (depth > 0)
          fill_every_field(*entry->GetReflection()->MutableMessage(entry, &value), seed + k, depth - 1);
      } else {
        add_or_set_scalar(*entry, value, seed + k);
      }
    }
    return;
  }
  if (field.cpp_type() == FieldDescriptor::CPPTYPE_MESSAGE) {
    if (depth <= 0) return;
    if (field.is_repeated()) {
      for (int k = 0; k < 2; ++k) fill_every_field(*r.AddMessage(&record, &field), seed + k, depth - 1);
    } else {
      fill_every_field(*r.MutableMessage(&record, &field), seed, depth - 1);
    }
    return;
  }
  const int count = field.is_repeated() ? 2 : 1;
  for (int k = 0; k < count; ++k) add_or_set_scalar(record, field, seed + k);
}

}  // namespace detail

}  // namespace tavik::wire::testing
