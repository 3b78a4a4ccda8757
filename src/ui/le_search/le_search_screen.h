#pragma once
// LeSearchScreen: where an inspector in Law Enforcement mode finds an account
// or a group and starts its inspection. The search view sends the query to
// the service and lists its groups, then its accounts; picking one shows the
// confirm view with an optional warrant or case reference. A start the
// service accepts hands over: an account to on_inspect_account, a group
// (inspected through its owner's account, whose inspection starts here) to
// on_inspect_group. The service audits every search and start; the texts
// say so. Main thread only.
//
// Its parts: the state and the handlers (le_search_actions.h) and what it
// derives (le_search_look.h).

#include <string>

#include "src/ui/local_store/proto/le_inspection.pb.h"
#include "veltra/vdom/callback.h"
#include "veltra/vdom/element.h"

namespace tavik::le_search {

struct LeSearchScreenProps {
  veltra::Callback<> on_back;  // the top bar's back
  veltra::Callback<store::LeInspectionState> on_inspect_account;
  // The owner's account id, the group id and the group's name.
  veltra::Callback<std::string, std::string, std::string> on_inspect_group;
  bool operator==(const LeSearchScreenProps&) const = default;
};

veltra::Element LeSearchScreen(const LeSearchScreenProps& props);

}  // namespace tavik::le_search
