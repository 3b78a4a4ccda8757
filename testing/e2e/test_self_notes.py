"""The self notes in the real program: a note kept unsent on this device
reaches the service once the session's sync runs after start, with the nonce
it was kept under."""

from conftest import PROGRAM, control_get, proto_record, seed_store, session_value, wait_for

OWN = "tavikaccountid7"
NOTES_CHAT = f"app-dm:{OWN}-{OWN}"
NONCE = "0123456789abcdef0123456789abcdef"


def self_notes_value(*notes):
    """A SelfNoteRecordsList of notes given as {field number: value}."""
    return proto_record({1: [proto_record(note) for note in notes]})


def test_an_unsent_note_reaches_the_service_after_start_with_its_nonce(launch, home, stand_in):
    stand_in.put_state(f"history/{NOTES_CHAT}", {"rows": []})
    note = {1: 1, 2: "remember the milk", 3: 1767225600, 5: "self", 7: NONCE}
    seed_store(home, {"tavikaccountid_session": session_value(OWN), "app.chat.self_notes": self_notes_value(note)})
    run = launch(PROGRAM, env=stand_in.env)

    def sent():
        return [m for m in control_get(stand_in, "state/sent-messages")["messages"] if m["client_nonce"] == NONCE]

    messages = wait_for(sent, timeout=30, what="the note's send")
    assert messages[0]["body"] == "remember the milk"
    assert messages[0]["kind"] == "self-note"
    arrivals = control_get(stand_in, "state/sent-messages")["arrivals"]
    assert len([a for a in arrivals if a["client_nonce"] == NONCE]) == 1
    assert run.close() == 0
