"""The contacts screen on the Settings tab: the Friend List shows a friend
with the tag chip, Nearby refuses Visible until gender and birthday are
picked and then turns on through the IP services (the test machine has no
position service), and Phone fetches testing/e2e/contacts.vcf through the
file panel's test answer, saves it to the account and offers Message to the
contact the service knows and Invite to the others."""

import json
import ssl
import time
import urllib.request
from pathlib import Path

from conftest import PROGRAM, control, proto_record, seed_store, session_value, stored_values, wait_for
from test_first_screens import click_tab, wait_screen
from test_friend_graph import token_of

OWN = "tavikaccountid5"
FRIEND = "tavikaccountid9"
VCF = Path(__file__).parent / "contacts.vcf"


def start(launch, home, stand_in, tmp_path, seed=None):
    answer = tmp_path / "answer.json"
    answer.write_text(json.dumps({"files": [str(VCF)]}))
    seed_store(home, {"tavikaccountid_session": session_value(OWN, token_of(OWN)), **(seed or {})})
    run = launch(PROGRAM, env={**stand_in.env, "TAVIK_TEST_FILE_CHOOSER": str(answer)})
    wait_screen(run, "screen-home-feed")
    click_tab(run, 3)
    wait_screen(run, "screen-contacts")
    return run


def click_id(run, element_id):
    wait_for(lambda: run.script("return !!document.getElementById(arguments[0]);", element_id),
             what=f"#{element_id}")
    run.script("document.getElementById(arguments[0]).click();", element_id)


def texts(run, selector):
    return run.script("return Array.from(document.querySelectorAll(arguments[0])).map(e => e.textContent);",
                      selector)


def test_friend_list_shows_a_seeded_friend_with_its_tag(launch, home, stand_in, tmp_path):
    friend = proto_record({1: FRIEND, 2: "Nina Park", 3: "nina", 10: int(time.time()) * 1000})  # CachedContact
    seed = {
        "app.contacts.accepted_friends.by_tavikaccountid": proto_record({1: [FRIEND]}),
        f"app.chat.profile_cache.{FRIEND}": friend,
        "app.chat.profile_cache_by_username.nina": friend,
        "app.chat.profile_cache_by_displayname.nina park": friend,
        "app.contacts.friend_tags": proto_record({1: [proto_record({1: FRIEND, 2: proto_record({1: ["Work"]})})]}),
    }
    graph = {"sent": [], "received": [], "accepted": [FRIEND], "removed": [], "blocked": [],
             "accepted_rich": [{"tavikaccountid": FRIEND, "username": "nina", "tags": ["Work"]}]}
    control(stand_in, "PUT", "/state/friend-graph", {"text": json.dumps(graph)})
    # The tags the account wrote, which the start-up's friend pull reads back.
    request = urllib.request.Request(
        f"https://{stand_in.info['chat_api']}/v1/me/friend-tags/{FRIEND}",
        data=json.dumps({"tags": ["Work"]}).encode(),
        headers={"Authorization": f"Bearer {token_of(OWN)}", "Content-Type": "application/json"},
        method="POST",
    )
    context = ssl.create_default_context(cafile=stand_in.info["ca_file"])
    with urllib.request.urlopen(request, timeout=5, context=context) as answer:
        assert answer.status == 200
    run = start(launch, home, stand_in, tmp_path, seed)
    click_id(run, "contacts-tab-1")
    wait_for(lambda: texts(run, ".contacts-friend-name") == ["Nina Park"], what="the friend's row")
    wait_for(lambda: "WORK" in texts(run, ".contacts-tag"), what="the friend's tag")
    run.script("document.querySelector('[data-tag=\"School\"]').click();")
    wait_for(lambda: texts(run, ".contacts-friend-name") == [], what="the School filter to hide the friend")
    run.script("document.querySelector('[data-tag=\"Work\"]').click();")
    wait_for(lambda: texts(run, ".contacts-friend-name") == ["Nina Park"], what="the Work filter")
    run.screenshot("contacts-friend-list")
    assert run.close() == 0


def test_nearby_turns_visible_on_through_the_ip_services(launch, home, stand_in, tmp_path):
    run = start(launch, home, stand_in, tmp_path)
    click_id(run, "contacts-tab-2")
    wait_for(lambda: run.text("nearby-message") ==
             "Set your Birthday in Settings before turning on Nearby visibility.", what="the requirement")
    run.script("document.querySelector('#nearby-visible > div').click();")
    run.wait_element("nearby-gender-hint")
    run.wait_element("nearby-birthday-hint")
    assert stand_in.requests("ip_nearby", "/nearby-1/json") == []

    run.script("document.querySelector('[data-gender=\"Female\"]').click();")
    for pill, item in (("day", 5), ("month", 6), ("year", 1990)):
        click_id(run, f"app-bday-pill-{pill}")
        click_id(run, f"birthday-{pill}-item-{item}")
    wait_for(lambda: run.script("return document.body.innerText.includes('26-30') || "
                                "document.body.innerText.includes('31-35');"), what="the age ranges")
    run.script("document.querySelector('#nearby-visible > div').click();")
    wait_for(lambda: run.has_element("nearby-count"), timeout=30, what="Nearby to turn on")
    assert run.text("nearby-count") == "0 people found"
    assert len(stand_in.requests("ip_nearby", "/nearby-1/json")) == 1
    run.screenshot("contacts-nearby-visible")
    assert run.close() == 0


def test_phone_fetch_saves_the_file_and_offers_message_and_invite(launch, home, stand_in, tmp_path):
    stand_in.put_state("contact-directory", {"6591234567": {"account": "tavikaccountid12", "handle": "ann"}})
    run = start(launch, home, stand_in, tmp_path)
    click_id(run, "contacts-tab-3")
    wait_for(lambda: run.has_element("contacts-title") and run.text("contacts-title") == "Phone",
             what="the Phone tab's title")
    click_id(run, "contacts-fetch")
    wait_for(lambda: run.has_element("contacts-fetch-status") and
             run.text("contacts-fetch-status") == "Saved 3 contacts to your account.", timeout=30,
             what="the Fetch's status")
    (sent,) = [r for r in stand_in.requests("chat_api", "/v1/contacts")
               if r["method"] == "POST"
               and dict(r["headers"]).get("content-type", "").startswith("application/x-protobuf")]
    # The contact sync follows the chosen file from now on.
    wait_for(lambda: str(VCF).encode() in stored_values(home).get("device_address_book_path", b""),
             what="the address book's path remembered")
    assert [r["method"] for r in stand_in.requests("chat_api", "/v1/contacts")].count("GET") >= 1
    wait_for(lambda: len(texts(run, ".contacts-phone-row")) == 3, what="three rows")
    assert texts(run, ".contacts-phone-name") == ["Ann Lee", "Bo Tan", "Cy"]
    assert texts(run, ".contacts-message") == ["Message"]
    assert texts(run, ".contacts-invite") == ["Invite", "Invite"]
    run.screenshot("contacts-phone")
    assert run.close() == 0
