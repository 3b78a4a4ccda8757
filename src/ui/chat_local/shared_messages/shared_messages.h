#pragma once
// A message list that its holders share without copying: a chat's cached
// list is handed to the open chat as it is. A holder that changes the list
// while another still holds it changes a copy of its own, so a list never
// changes under another holder. Each version of a list carries a stamp that
// no other list or version has had in this run, so a reader that went
// through a list can tell later that it is still the same. Main thread only.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

#include "wire/proto/chat_messages.pb.h"

namespace tavik::chat_local {

class SharedMessages {
 public:
  using List = std::vector<wire::ChatMessage>;

  SharedMessages() = default;
  // A list of its own, with a new stamp.
  SharedMessages(List items);  // NOLINT(google-explicit-constructor)
  SharedMessages(std::initializer_list<wire::ChatMessage> items) : SharedMessages(List(items)) {}

  const List& list() const { return body_ ? body_->items : empty_list(); }
  operator const List&() const { return list(); }  // NOLINT(google-explicit-constructor)
  List::const_iterator begin() const { return list().begin(); }
  List::const_iterator end() const { return list().end(); }
  std::size_t size() const { return list().size(); }
  bool empty() const { return list().empty(); }
  const wire::ChatMessage& operator[](std::size_t i) const { return list()[i]; }
  const wire::ChatMessage& front() const { return list().front(); }
  const wire::ChatMessage& back() const { return list().back(); }

  // The list to change, copied first while another holder shares it. Takes
  // a new stamp, so change it before anything reads it again.
  List& mut();
  // Holds `items` instead, in place when no other holder shares the list
  // (a pointer to it stays valid), with a new stamp.
  void assign(List items);
  // The list moved out when no other holder shares it, else a copy; this
  // holder is left empty.
  List take() &&;

  // Equal only for the same version of the same list; 0 for an empty holder
  // that never had a list.
  std::uint64_t stamp() const { return body_ ? body_->stamp : 0; }

  // Whether a reader found that no two messages of this version share a
  // server id and said so; a change makes a new version, not known so.
  bool server_ids_known_unique() const { return body_ && body_->server_ids_unique; }
  // Says so of this version, for every holder of it.
  void note_server_ids_unique() const {
    if (body_) body_->server_ids_unique = true;
  }

 private:
  struct Body {
    List items;
    std::uint64_t stamp = 0;
    bool server_ids_unique = false;
  };
  static const List& empty_list();

  std::shared_ptr<Body> body_;
};

}  // namespace tavik::chat_local
