"""The settings' "Delete account" and "Device Time" pages in the real
program: typing " CONFIRM " opens the dialog, whose confirm schedules the
deletion with the stand-in and shows the notice with its days left; a pick of
GMT-12 is stored, sent to the service and shown in the root's subtitle."""

import base64

from conftest import PROGRAM, click_settled, seed_store, session_value, wait_for
from test_first_screens import click_tab, wait_screen

ACCOUNT = "tavikaccountid5"


def by_test(run, name):
    return run.session.find_element("css selector", f'[data-app-test="{name}"]')


def present(run, selector):
    return run.script("return !!document.querySelector(arguments[0]);", selector)


def text_of(run, selector):
    return run.script("const e = document.querySelector(arguments[0]); return e ? e.textContent : null;", selector)


def open_settings(launch, home, stand_in):
    stand_in.put_state(f"me/{ACCOUNT}", {"username": "five"})
    stand_in.put_state(f"account-deletion/{ACCOUNT}", {})
    seed_store(home, {"tavikaccountid_session": session_value(ACCOUNT, "e2e-token")})
    run = launch(PROGRAM, env=stand_in.env)
    wait_screen(run, "screen-home-feed")
    click_tab(run, 3)
    wait_screen(run, "screen-contacts")
    wait_for(lambda: present(run, "[data-settings-root]"), what="the settings root")
    return run


def test_delete_account_schedules_after_the_typed_confirm(launch, home, stand_in):
    run = open_settings(launch, home, stand_in)
    click_settled(run, run.session.find_element("id", "settings-entry-delete-account"))
    wait_for(lambda: present(run, '[data-app-test="deletion-form"]'), what="the deletion form")
    assert run.script("return document.querySelector('[data-app-test=\"deletion-delete\"]').disabled;")

    by_test(run, "deletion-confirm-input").send_keys(" CONFIRM ")
    wait_for(lambda: not run.script("return document.querySelector('[data-app-test=\"deletion-delete\"]').disabled;"),
             what="the delete button enabled")
    by_test(run, "deletion-delete").click()
    wait_for(lambda: present(run, '[data-app-test="deletion-dialog"]'), what="the confirmation dialog")
    run.screenshot("settings-delete-account-dialog")
    by_test(run, "deletion-dialog-confirm").click()
    wait_for(lambda: present(run, '[data-app-test="deletion-notice"]'), what="the scheduled-deletion notice")
    assert not present(run, '[data-app-test="deletion-dialog"]')
    notice = text_of(run, '[data-app-test="deletion-notice-text"]')
    assert "scheduled for permanent deletion in 14 days." in notice, notice
    posts = stand_in.requests("chat_api", "/v1/account/delete")
    assert [(p["method"], p["body_base64"]) for p in posts] == [("POST", "")]
    run.screenshot("settings-delete-account-scheduled")
    assert run.close() == 0


def varint(value):
    value &= (1 << 64) - 1
    out = bytearray()
    while True:
        byte = value & 0x7F
        value >>= 7
        if value:
            out.append(byte | 0x80)
        else:
            out.append(byte)
            return bytes(out)


def test_device_time_pick_reaches_the_service_and_the_root(launch, home, stand_in):
    run = open_settings(launch, home, stand_in)
    click_settled(run, run.session.find_element("id", "settings-app-entry-device-time"))
    wait_for(lambda: present(run, '[data-app-test="tz-box"]'), what="the device time page")
    by_test(run, "tz-box").click()
    wait_for(lambda: present(run, '[data-app-test="tz-list"]'), what="the offset list")
    row = by_test(run, "tz-row--12")
    run.script("arguments[0].scrollIntoView({block: 'center'});", row)
    run.screenshot("settings-device-time-list")
    click_settled(run, row)
    wait_for(lambda: text_of(run, '[data-app-test="tz-label"]') == "GMT-12", what="GMT-12 in the box")
    assert not present(run, '[data-app-test="tz-list"]')
    expected = base64.b64encode(b"\x08" + varint(-720)).decode()
    wait_for(lambda: [p["body_base64"] for p in stand_in.requests("chat_api", "/v1/me/timezone")] == [expected],
             what="the offset sent to the service")
    run.screenshot("settings-device-time-picked")
    run.session.find_element("id", "settings-back").click()
    wait_for(lambda: present(run, "[data-settings-root]"), what="back on the root")
    subtitle = text_of(run, "#settings-app-entry-device-time [data-settings-subtitle]")
    assert subtitle == "GMT-12", subtitle
    assert run.close() == 0
