#pragma once
// Storing a list record whose elements someone else owns (a signal's value):
// each element is lent to the record for its encoding and taken back before
// the record goes, so a save copies none of them. The elements are only
// read. Main thread only, as set_value.

#include <google/protobuf/repeated_ptr_field.h>

#include <string_view>
#include <type_traits>

#include "client_store/typed_access.h"

namespace app_client_store {

// Stores a `List` (a record whose `entries` hold the elements) made of the
// elements `elements` points to, in their order.
template <Record List, typename Pointers>
void set_value_lending(std::string_view key, const Pointers& elements) {
  List record;
  auto& entries = *record.mutable_entries();
  struct TakeBack {
    decltype(entries)& lent;
    ~TakeBack() {
      while (!lent.empty()) lent.UnsafeArenaReleaseLast();
    }
  } take_back{entries};
  for (const auto* element : elements) {
    using Element = std::remove_cvref_t<decltype(*element)>;
    entries.UnsafeArenaAddAllocated(const_cast<Element*>(element));
  }
  set_value(key, record);
}

}  // namespace app_client_store
