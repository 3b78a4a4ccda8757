"""A member's contact card opened in a group shows their roles and powers
there: in Garden Club's #general a message's avatar opens Blake's card,
whose "Roles & permissions" row opens the read-only sheet with the role
and the powers the service holds for Blake in that group."""

import time

from conftest import PROGRAM, click_settled, control, wait_for
from test_channel_select import open_garden, uuid_of
from test_chat_history_reach import snowflake
from test_chat_list import sign_in_by_mail
from test_first_screens import wait_screen
from test_group_panel import open_channel

OWN = "tavikaccountid1"
GARDEN = "grp-garden"
BLAKE = "tavikaccountid9001"


def test_a_group_members_card_shows_their_roles_in_that_group(launch, stand_in):
    made = control(stand_in, "PUT", "/state/demo-account/" + OWN)
    general = uuid_of(stand_in, GARDEN, "general")
    said = snowflake(int(time.time() * 1000) - 5 * 60_000, 1)
    stand_in.put_state(f"history/{general}", {"rows": [
        {"message_id": said, "author_id": BLAKE, "body": "The tomatoes are in!"}]})
    stand_in.put_state(f"member-roles/{GARDEN}/{BLAKE}", {"roles": ["Agreed", "Moderator"]})
    stand_in.put_state(f"permissions/{GARDEN}/{BLAKE}", {"permissions": ["pin", "kick"]})
    run = launch(PROGRAM, env=stand_in.env)
    sign_in_by_mail(run, stand_in)
    open_garden(run, made)
    open_channel(run, "general")

    avatar = f"[data-server-msg-id='{said}'] [data-avatar='1']"
    wait_for(lambda: run.script(f"return document.querySelector(\"{avatar}\") !== null;"), timeout=20,
             what="Blake's message")
    click_settled(run, run.session.find_element("css selector", avatar))
    wait_screen(run, "screen-contact-card")
    assert run.script("return document.getElementById('screen-contact-card').dataset.context;") == \
        "Garden Club group"
    wait_for(lambda: "View this member's role and powers in Garden Club" in (run.script(
        "const e = document.getElementById('contact-card-roles-row'); return e ? e.textContent : '';") or ""),
        timeout=15, what="the roles row")

    click_settled(run, run.session.find_element("id", "contact-card-roles-row"))
    run.wait_element("contact-roles-modal")
    wait_for(lambda: run.has_element(f"rp-role-{GARDEN}-Moderator"), timeout=20, what="Blake's role")
    wait_for(lambda: run.has_element(f"rp-power-{GARDEN}-Pin messages")
             and run.has_element(f"rp-power-{GARDEN}-Kick members"), timeout=20, what="Blake's powers")
    assert not run.has_element(f"rp-role-{GARDEN}-Agreed"), "agreeing to the rules is no role"
    assert "What Blake Rivers can do in Garden Club. Read-only." in run.script(
        "return document.getElementById('contact-roles-modal').textContent;")
    run.screenshot("contact-card-roles-in-group")

    click_settled(run, run.session.find_element("id", "contact-roles-close"))
    wait_for(lambda: not run.has_element("contact-roles-modal"), what="the sheet closed")
    assert run.close() == 0
