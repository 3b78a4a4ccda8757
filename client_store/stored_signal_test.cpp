/*
 * Exercises stored signals against the in-process store, with and without a key of their own. NAME
 * and EAGER_LIST write their key inside the change itself, while LIST, given its key, only owes
 * the write until the bytes are needed. The label components copy what the store holds into
 * g_seen_in_store as they render, so a test can compare that with what the signal shows. Signals
 * and store are both process-wide, so the tests reset them explicitly.
 */
#include "client_store/stored_signal.h"

#include <google/protobuf/wrappers.pb.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client_store/pending_writes.h"
#include "client_store/testing/reset_store.h"
#include "client_store/typed_access.h"
#include "veltra/testing/test_dom.h"
#include "veltra/vdom/html.h"

namespace app_client_store {
namespace {

using google::protobuf::StringValue;

constexpr std::string_view kNameKey = "app.test.name";

std::string load_name() {
  auto stored = get_value<StringValue>(kNameKey);
  return stored ? stored->value() : "nobody";
}
void store_name(const std::string& name) {
  StringValue value;
  value.set_value(name);
  set_value(kNameKey, value);
}

StoredSignal<std::string> NAME{load_name, store_name};

std::string g_seen_in_store;
veltra::Element NameLabel() {
  g_seen_in_store = load_name();  // what a render finds in the store
  return veltra::html::span({veltra::html::id("name")}, NAME.read());
}

TEST(StoredSignal, StartsFromTheKeyWritesItOnEverySetAndRereadsItOnReset) {
  testing::reset_store();
  // Writes the key directly, before the mount reads NAME, so the text "ada" can only have come
  // through load_name.
  store_name("ada");
  veltra::testing::TestDom dom(NameLabel);
  EXPECT_EQ(dom.text(*dom.find_by_id("name")), "ada");

  NAME.set("grace");
  dom.settle();
  EXPECT_EQ(dom.text(*dom.find_by_id("name")), "grace");
  EXPECT_EQ(g_seen_in_store, "grace") << "the key is written before subscribers run";
  EXPECT_EQ(get_value<StringValue>(kNameKey)->value(), "grace");

  // Resetting the store does not touch the value NAME holds; the global reset re-runs load_name,
  // which finds no key and falls back to "nobody".
  testing::reset_store();  // sign-out wipes the key; the reset reads it again
  veltra::reset_all_global_signals();
  dom.settle();
  EXPECT_EQ(dom.text(*dom.find_by_id("name")), "nobody");
  testing::reset_store();
}

// A list that changes an item at a time, stored under its key only when the
// bytes are needed.
constexpr std::string_view kListKey = "app.test.list";
// Counts calls of store_list, which is how the tests tell an owed write from one already made.
int g_list_stores = 0;

std::vector<std::string> load_list() {
  auto stored = get_value<StringValue>(kListKey);
  // A list stored as empty text must stop here: the step after the loop would turn it into one
  // empty item.
  if (!stored || stored->value().empty()) return {};
  std::vector<std::string> items;
  std::string_view rest = stored->value();
  for (auto comma = rest.find(','); comma != std::string_view::npos; comma = rest.find(',')) {
    items.emplace_back(rest.substr(0, comma));
    rest.remove_prefix(comma + 1);
  }
  // The part after the last comma: for "a,b" the loop yields a and this line b.
  items.emplace_back(rest);
  return items;
}
void store_list(const std::vector<std::string>& items) {
  ++g_list_stores;
  std::string joined;
  // Items a and b join as "a,b". An item must hold no comma, or load_list would split it in two.
  for (const auto& item : items) joined += (joined.empty() ? "" : ",") + item;
  StringValue value;
  value.set_value(joined);
  set_value(kListKey, value);
}

StoredSignal<std::vector<std::string>> LIST{load_list, store_list, kListKey};
StoredSignal<std::vector<std::string>> EAGER_LIST{load_list, store_list};

bool append(std::vector<std::string>& items, const std::string& item) {
  items.push_back(item);
  return true;
}

veltra::Element ListLabel() {
  // Reads the key before the signal, so the render sees the bytes while LIST has changes still
  // owed.
  g_seen_in_store = get_value<StringValue>(kListKey).value_or(StringValue()).value();
  return veltra::html::span({veltra::html::id("list")}, std::to_string(LIST.read().size()));
}

TEST(StoredSignal, ChangeWithAKeyStoresOnceWhenTheBytesAreNeeded) {
  testing::reset_store();
  veltra::reset_all_global_signals();
  g_list_stores = 0;
  veltra::testing::TestDom dom(ListLabel);
  LIST.change([](auto& items) { return append(items, "a"); });
  LIST.change([](auto& items) { return append(items, "b"); });
  LIST.change([](auto&) { return false; });
  EXPECT_EQ(g_list_stores, 0);
  // The key already counts as pending although store_list has not run, so a flush would not miss
  // it.
  EXPECT_TRUE(pending_writes().contains(kListKey));
  dom.settle();
  EXPECT_EQ(dom.text(*dom.find_by_id("list")), "2");
  EXPECT_EQ(g_seen_in_store, "a,b") << "a render reads the key as the signal holds it";
  // Two changes cost one call of store_list, and the change that returned false added none.
  EXPECT_EQ(g_list_stores, 1);

  // Without a key, change stores at once, and only when something changed.
  EAGER_LIST.change([](auto&) { return false; });
  EXPECT_EQ(g_list_stores, 1);
  // EAGER_LIST loaded "a,b" from the key it shares with LIST, so this stores "a,b,c". LIST is not
  // told and still holds a and b.
  EAGER_LIST.change([](auto& items) { return append(items, "c"); });
  EXPECT_EQ(g_list_stores, 2);
  EXPECT_EQ(get_value<StringValue>(kListKey)->value(), "a,b,c");

  // The reset reads the key after the deferred write that is still owed.
  LIST.change([](auto& items) { return append(items, "d"); });
  veltra::reset_all_global_signals();
  // The owed write encodes LIST's own a, b and d over "a,b,c", and the reload then reads that
  // back.
  EXPECT_EQ(LIST.peek(), (std::vector<std::string>{"a", "b", "d"}));
  testing::reset_store();
}

}  // namespace
}  // namespace app_client_store
