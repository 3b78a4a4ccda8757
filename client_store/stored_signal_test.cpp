#include "client_store/stored_signal.h"

#include <google/protobuf/wrappers.pb.h>
#include <gtest/gtest.h>

#include <string>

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
  store_name("ada");
  veltra::testing::TestDom dom(NameLabel);
  EXPECT_EQ(dom.text(*dom.find_by_id("name")), "ada");

  NAME.set("grace");
  dom.settle();
  EXPECT_EQ(dom.text(*dom.find_by_id("name")), "grace");
  EXPECT_EQ(g_seen_in_store, "grace") << "the key is written before subscribers run";
  EXPECT_EQ(get_value<StringValue>(kNameKey)->value(), "grace");

  testing::reset_store();  // sign-out wipes the key; the reset reads it again
  veltra::reset_all_global_signals();
  dom.settle();
  EXPECT_EQ(dom.text(*dom.find_by_id("name")), "nobody");
  testing::reset_store();
}

}  // namespace
}  // namespace app_client_store
