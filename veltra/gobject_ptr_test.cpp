/*
 * Checks the reference counting of the owning handles against real GLib objects and errors.
 * Watched observes an object without owning it, so a test can read the count while the object
 * lives and see null once the last reference goes.
 */
#include "veltra/gobject_ptr.h"

#include <gio/gio.h>
#include <gtest/gtest.h>

namespace veltra {
namespace {

// Becomes null when the object is finalized.
struct Watched {
  // GLib stores the address of `object` and writes null through it on finalization, so a Watched
  // must stay where it was built.
  explicit Watched(GObject* o) : object(o) {
    g_object_add_weak_pointer(object, reinterpret_cast<gpointer*>(&object));
  }
  ~Watched() {
    // If the object outlives the watcher, GLib must forget this address, or it would later write
    // into a dead stack slot.
    if (object != nullptr) g_object_remove_weak_pointer(object, reinterpret_cast<gpointer*>(&object));
  }
  guint refs() const { return object->ref_count; }
  GObject* object;
};

TEST(GObjectPtr, AdoptTakesOverTheReferenceItIsGiven) {
  auto owned = adopt(G_OBJECT(g_object_new(G_TYPE_OBJECT, nullptr)));
  Watched watch(owned.get());
  EXPECT_EQ(watch.refs(), 1u);
  owned.reset();
  EXPECT_EQ(watch.object, nullptr);
}

TEST(GObjectPtr, AdoptSinksAFloatingReferenceInsteadOfAddingOne) {
  // G_TYPE_INITIALLY_UNOWNED objects start with a floating reference; sinking it keeps the count
  // at 1, where a plain extra reference would give 2.
  GObject* floating = G_OBJECT(g_object_new(G_TYPE_INITIALLY_UNOWNED, nullptr));
  ASSERT_TRUE(g_object_is_floating(floating));
  auto owned = adopt(floating);
  Watched watch(owned.get());
  EXPECT_FALSE(g_object_is_floating(owned.get()));
  EXPECT_EQ(watch.refs(), 1u);
  owned.reset();
  EXPECT_EQ(watch.object, nullptr);
}

TEST(GObjectPtr, RetainAddsAReferenceAndGivesBackOnlyItsOwn) {
  GObject* borrowed = G_OBJECT(g_object_new(G_TYPE_OBJECT, nullptr));
  Watched watch(borrowed);
  {
    auto kept = retain(borrowed);
    EXPECT_EQ(watch.refs(), 2u);
    auto moved = std::move(kept);  // a move hands the reference on, it adds none
    EXPECT_EQ(watch.refs(), 2u);
  }
  ASSERT_NE(watch.object, nullptr);
  EXPECT_EQ(watch.refs(), 1u);
  // Drops the creator's own reference, the one `kept` and `moved` never owned, so the count goes
  // from 1 to finalized.
  g_object_unref(borrowed);
  EXPECT_EQ(watch.object, nullptr);
}

TEST(GObjectPtr, RetainOfAFloatingObjectOwnsItsOnlyReference) {
  auto owned = retain(G_OBJECT(g_object_new(G_TYPE_INITIALLY_UNOWNED, nullptr)));
  Watched watch(owned.get());
  EXPECT_FALSE(g_object_is_floating(owned.get()));
  EXPECT_EQ(watch.refs(), 1u);
  owned.reset();
  EXPECT_EQ(watch.object, nullptr);
}

TEST(GErrorPtr, OutFillsTheHandleOnlyWhenTheCallFails) {
  GErrorPtr error(g_error_new_literal(G_IO_ERROR, G_IO_ERROR_FAILED, "stale"));
  // A call that succeeds leaves no error behind, not even an earlier one.
  EXPECT_TRUE(g_uri_is_valid("https://example.test/", G_URI_FLAGS_NONE, out(error)));
  // out() empties the handle before the call, which is what removes "stale"; success then leaves
  // nothing to store.
  EXPECT_EQ(error, nullptr);

  EXPECT_FALSE(g_uri_is_valid("not a uri", G_URI_FLAGS_NONE, out(error)));
  // The handle is filled when the temporary from out() dies at the end of the previous statement,
  // so it is readable only from here.
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->domain, G_URI_ERROR);
}

// The sanitizer build reports the string if it is not freed.
TEST(TakeString, CopiesAndFreesWhatItIsGivenAndReadsNullAsEmpty) {
  EXPECT_EQ(take_string(g_strdup("caf\u00e9")), "caf\u00e9");
  EXPECT_EQ(take_string(g_strdup("")), "");
  EXPECT_EQ(take_string(nullptr), "");
}

}  // namespace
}  // namespace veltra
