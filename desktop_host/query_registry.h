#pragma once
// The open script queries of one window. Each query is a slot whose index is
// the id its page script answers under: results, errors and sent values are
// routed back by id until the page releases the query ("drop"). A new query
// takes the most recently freed id, else the next one.
//
// A page that starts over (reload, crashed web process) answers nothing of
// what the old one was asked: close_all() fails every open query with its
// closed-channel error, and those ids are never handed out again, so a late
// answer of the old page cannot reach a new query. Main thread only.

#include <cstdint>
#include <memory>
#include <vector>

#include "desktop_host/ipc_message.h"
#include "veltra/vdom/document.h"

namespace tavik::desktop_host {

using QueryId = std::uint64_t;

class QueryRegistry {
 public:
  struct Opened {
    QueryId id = 0;
    std::shared_ptr<veltra::ScriptChannel> channel;
  };

  Opened open();
  // The evaluator of a query lives as long as its slot (the page may keep
  // sending after its caller let go).
  void set_owner(QueryId id, std::shared_ptr<veltra::ScriptEvaluator> owner);
  // The page's traffic for a query; unknown and released ids are ignored.
  void deliver(const QueryResult& result);
  // The query's script never started in the page: nothing will answer it.
  void abandon(QueryId id);
  void close_all();

  std::size_t open_count() const;

 private:
  struct Slot {
    std::shared_ptr<veltra::ScriptChannel> channel;  // null: free
    std::shared_ptr<veltra::ScriptEvaluator> owner;
  };
  Slot* find(QueryId id);
  void release(QueryId id);

  std::vector<Slot> slots_;
  std::vector<std::size_t> free_;  // freed indices, the latest last
  QueryId base_ = 0;               // ids below it belong to pages that are gone
};

}  // namespace tavik::desktop_host
