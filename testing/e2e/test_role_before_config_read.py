"""A role the owner adds before the group's configuration was first read in
the run survives that read: in the real program against the stand-in, every
read of the seeded garden's configuration is held back while the owner adds a
role on a member's permissions page; once the read lands the configuration
the program sends back holds the new role, and after a restart (the reads
answered at once) the stand-in still holds it."""

import base64
import re
import time

from conftest import PROGRAM, click_settled, control, proto_record, wait_for
from test_channel_select import GARDEN, open_garden
from test_chat_list import sign_in_by_mail
from test_first_screens import wait_screen
from test_group_panel import by_test, open_channel

OWNER = "tavikaccountid1"
CONFIG_PATH = f"/v1/groups/{GARDEN}/config"
ROLE_ID = re.compile(rb"^r-[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$")


def fields(data):
    """(number, value) of each length-delimited field of a protobuf record; varints are read past."""
    at, found = 0, []

    def varint():
        nonlocal at
        value, shift = 0, 0
        while True:
            byte = data[at]
            at += 1
            value |= (byte & 0x7F) << shift
            shift += 7
            if byte < 0x80:
                return value

    while at < len(data):
        key = varint()
        number, kind = key >> 3, key & 7
        if kind == 0:
            varint()
        elif kind == 2:
            size = varint()
            found.append((number, data[at:at + size]))
            at += size
        else:
            raise AssertionError(f"unexpected wire type {kind}")
    return found


def stored_role_ids(stand_in):
    """The ids of the custom roles in the configuration the stand-in holds ({config {roles {name}}})."""
    body = base64.b64decode(control(stand_in, "GET", f"/state/groups/{GARDEN}/config")["body_base64"])
    config = next((value for number, value in fields(body) if number == 1), b"")
    roles = [value for number, value in fields(config) if number == 1]
    names = [next((v for n, v in fields(role) if n == 1), b"") for role in roles]
    return [name.decode() for name in names if ROLE_ID.match(name)]


def config_reads(stand_in):
    return [r for r in stand_in.requests("chat_api", CONFIG_PATH) if r["method"] == "GET"]


def role_listed(run):
    return run.script("return Array.from(document.querySelectorAll('.member-role-row'))"
                      ".some(r => r.textContent.includes('Role 1'));")


def config_puts(stand_in):
    return [r for r in stand_in.requests("chat_api", CONFIG_PATH) if r["method"] == "PUT"]


def test_a_role_added_before_the_first_configuration_read_is_kept(launch, stand_in):
    made = control(stand_in, "PUT", f"/state/demo-account/{OWNER}")
    owners = proto_record({1: proto_record({14: OWNER})})  # {config {group_owners}}
    stand_in.put_state(f"groups/{GARDEN}/config", {"body_base64": base64.b64encode(owners).decode()})
    # Every read of the configuration in this run answers late (within the client's 15 s).
    stand_in.add_fault({"service": "chat_api", "method": "GET", "path": CONFIG_PATH, "action": "delay",
                        "delay_ms": 14000, "count": 50})
    run = launch(PROGRAM, env=stand_in.env)
    sign_in_by_mail(run, stand_in)
    opened = time.monotonic()  # the garden's first configuration read starts as it opens
    open_garden(run, made)
    open_channel(run, "general")

    click_settled(run, by_test(run, "chat-header-avatar-tap")[0])
    run.wait_element("group-info-panel")
    wait_for(lambda: len(by_test(run, "member-gear")) > 1, timeout=30, what="the members")
    click_settled(run, by_test(run, "member-gear")[1])
    wait_for(lambda: run.script("return document.body.textContent.includes('Member permissions');"),
             what="the member permissions page")
    run.session.find_element("css selector", ".member-picker-tab[data-tab='Roles']").click()
    run.session.find_element("css selector", ".member-role-add").click()
    wait_for(lambda: role_listed(run), what="the new role")
    assert config_reads(stand_in) and not config_puts(stand_in)
    assert time.monotonic() - opened < 14, "the role came before any read of the configuration was answered"
    run.screenshot("role-before-config-read")

    wait_for(lambda: config_puts(stand_in), timeout=60, what="the configuration sent once the read landed")
    wait_for(lambda: len(stored_role_ids(stand_in)) == 1, timeout=10, what="the role in the stored configuration")
    role = stored_role_ids(stand_in)[0]
    assert run.close() == 0

    # The next start reads the configuration at once; the role stays at the stand-in.
    control(stand_in, "DELETE", "/faults")
    reads_before = len(config_reads(stand_in))
    run = launch(PROGRAM, env=stand_in.env)
    open_garden(run, made)
    wait_for(lambda: len(config_reads(stand_in)) > reads_before, timeout=30,
             what="the configuration read after the restart")
    open_channel(run, "general")
    click_settled(run, by_test(run, "chat-header-avatar-tap")[0])
    run.wait_element("group-info-panel")
    wait_for(lambda: len(by_test(run, "member-gear")) > 1, timeout=60, what="the members")
    click_settled(run, by_test(run, "member-gear")[1])
    wait_for(lambda: run.script("return document.body.textContent.includes('Member permissions');"),
             what="the member permissions page")
    run.session.find_element("css selector", ".member-picker-tab[data-tab='Roles']").click()
    wait_for(lambda: role_listed(run), timeout=30, what="the role listed after the restart")
    assert stored_role_ids(stand_in) == [role]
    run.screenshot("role-after-restart")
    assert run.close() == 0
