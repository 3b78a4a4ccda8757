/*
 * Checks the two halves of the conversion: that note ids and Home event ids stay apart, and how an
 * event reads once it is a message. The first test works on plain numbers at the edges of the
 * ranges and then over a large block of ids. The second caches a contact, builds one full event
 * and derives the audit and nameless variants from copies of it, so each differs only in the field
 * under test.
 */
#include "src/ui/state/self_notes_sync/notes_chat_messages.h"

#include <gtest/gtest.h>

#include <set>

#include "client_store/testing/fresh_account.h"
#include "src/ui/chat_messages_api/account/profile_cache.h"
#include "src/ui/contacts/friend_names/friend_display_names.h"
#include "veltra/testing/virtual_clock.h"

namespace tavik::self_notes {
namespace {

TEST(NotesChatMessages, NotesAndHomeEventsNeverShareAnId) {
  struct Case {
    std::uint32_t note;
    std::uint32_t id;
  } cases[] = {{1, 60'001}, {9'999, 69'999}, {10'000, 2'147'493'648u}, {10'005, 2'147'493'653u}};
  for (const Case& c : cases) EXPECT_EQ(self_note_message_id(c.note), c.id) << c.note;

  store::HomeEventRecord event;
  event.set_id(5);
  event.set_text("[chat-audit] x");
  EXPECT_EQ(home_event_chat_message(event).id(), 70'005u);
  // With the low offset, note 10,005 would also come to 70,005, the id of this event.
  EXPECT_NE(home_event_chat_message(event).id(), self_note_message_id(10'005));

  // Every note id against every Home event id of a busy account.
  std::set<std::uint32_t> events;
  // The events fill 70,000 to 270,000, so any note from 10,000 on that kept the low offset would
  // land among them.
  for (std::uint32_t id = 0; id <= 200'000; ++id) events.insert(70'000 + id);
  for (std::uint32_t id = 1; id <= 200'000; ++id)
    ASSERT_FALSE(events.contains(self_note_message_id(id))) << id;
}

TEST(NotesChatMessages, AHomeEventReadsAsTheRecipientsMessage) {
  app_client_store::testing::start_fresh_account();
  veltra::testing::VirtualClock clock;
  store::CachedContact contact;
  contact.set_tavikaccountid("tavikaccountid1");
  contact.set_display_name("Ann Lee");
  contact.set_username("ann_l");
  api::store_cached_contact(contact);
  contacts::FRIEND_DISPLAY_NAMES.set({{"tavikaccountid1", "Ann Lee"}});

  store::HomeEventRecord event;
  event.set_id(5);
  event.set_text("tavikaccountid1 replied: see you");
  // The spaces around the name check that it is trimmed before it is searched for in the text.
  event.set_recipient_name(" tavikaccountid1 ");
  event.set_recipient_uid("tavikaccountid1");
  event.set_source_chat_id("app-dm:r1");
  event.set_source_message_id(77);
  // The field is in seconds and the clock in milliseconds; 120 seconds back is what reads as "2
  // mins ago".
  event.set_created_at(clock.wall_clock_unix_ms() / 1000 - 120);
  const wire::ChatMessage m = home_event_chat_message(event);
  EXPECT_EQ(m.id(), 70'005u);
  // The leading name drops the handle while the name inside the text keeps it, and the only colon
  // left is the one added after the name.
  EXPECT_EQ(m.text(), "Ann Lee: Ann Lee @ann_l replied \u2014 see you");
  EXPECT_EQ(m.sent_at_ts(), event.created_at());
  EXPECT_EQ(m.time(), "2 mins ago");
  EXPECT_EQ(m.source_chat_id(), "app-dm:r1");
  EXPECT_EQ(m.source_message_id(), 77);

  store::HomeEventRecord audit = event;
  // This text holds a colon, so the ordinary rewriting would show up as a changed line.
  audit.set_text("[chat-audit] @seven found @nine by username: ok");
  const wire::ChatMessage line = home_event_chat_message(audit);
  EXPECT_EQ(line.id(), 70'005u);
  EXPECT_EQ(line.text(), audit.text()) << "kept as it is";
  EXPECT_FALSE(line.has_source_chat_id());
  EXPECT_FALSE(line.has_source_message_id());

  store::HomeEventRecord nameless = event;
  nameless.clear_recipient_name();
  EXPECT_EQ(home_event_chat_message(nameless).text(), event.text());
  app_client_store::testing::start_fresh_account();
}

}  // namespace
}  // namespace tavik::self_notes
