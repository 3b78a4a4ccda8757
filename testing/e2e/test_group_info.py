"""The group's own info screen in the real program, as the demo account that
owns Garden Club: the title of #general opens it on the Group Info card; a
rename by Enter reaches the chat list's row; switching the group link on
shows the URL as ENABLED and the stand-in receives the PATCH; Report Group
shows the report's result notice. The bio comes from the stand-in's record, and
a rename heads the channel once back from Group Info."""

from selenium.webdriver.common.keys import Keys

from conftest import PROGRAM, click_settled, control, wait_for
from test_channel_select import open_garden
from test_chat_list import sign_in_by_mail
from test_group_panel import at_garden_channel, open_channel, panel_back_to_chat_list

GARDEN = "grp-garden"
OWN = "tavikaccountid1"


def by_test(run, name):
    return run.session.find_elements("css selector", f"[data-app-test='{name}']")


def text_of(run, name):
    return run.script(
        "const e = document.querySelector(`[data-app-test='${arguments[0]}']`); return e ? e.textContent : null;",
        name)


def open_group_info(run):
    click_settled(run, run.session.find_element("css selector", "#chat-header-title-block"))
    run.wait_element("group-info-panel")
    wait_for(lambda: by_test(run, "group-info-card"), timeout=15, what="the Group Info card")


def test_group_info_rename_link_and_report(launch, stand_in):
    made = control(stand_in, "PUT", "/state/demo-account/" + OWN)
    record = control(stand_in, "GET", f"/state/groups/{GARDEN}")
    record.update({"group_link_enabled": False, "url_slug": "gardenclub"})
    stand_in.put_state(f"groups/{GARDEN}", record)
    run = launch(PROGRAM, env=stand_in.env)
    sign_in_by_mail(run, stand_in)

    open_garden(run, made)
    open_channel(run, "general")
    open_group_info(run)
    wait_for(lambda: text_of(run, "group-name") == "Garden Club", timeout=15, what="the group's name")
    assert text_of(run, "group-url-state") == "DISABLED"
    assert by_test(run, "group-disband"), "the owner sees Disband"
    run.screenshot("group-info-card")

    # The name, renamed by Enter.
    click_settled(run, by_test(run, "group-name-pencil")[0])
    field = by_test(run, "group-name-input")[0]
    field.send_keys(Keys.CONTROL, "a")
    field.send_keys("Garden Club 2" + Keys.ENTER)
    wait_for(lambda: text_of(run, "group-name") == "Garden Club 2", what="the new name")
    wait_for(lambda: any("Garden Club 2" in (r.get("body_text") or "")
                         for r in stand_in.requests("chat_api", f"/v1/groups/{GARDEN}")),
             timeout=15, what="the rename sent")

    # The group link, switched on.
    click_settled(run, by_test(run, "group-link-row")[0])
    wait_for(lambda: text_of(run, "group-url-state") == "ENABLED", what="ENABLED")
    assert text_of(run, "group-url").endswith("/g/gardenclub")
    assert by_test(run, "group-url-copy"), "Copy URL shows with a slug and the link on"
    wait_for(lambda: stand_in.requests("chat_api", f"/v1/groups/{GARDEN}/group-link"), timeout=15,
             what="the group-link PATCH")
    sent = stand_in.requests("chat_api", f"/v1/groups/{GARDEN}/group-link")[0]
    assert sent["method"] == "PATCH" and '"group_link_enabled":true' in sent["body_text"].replace(" ", "")

    # Report Group: the result notice.
    click_settled(run, by_test(run, "group-report")[0])
    wait_for(lambda: run.script("return document.body.textContent.includes('Report submitted.');"), timeout=15,
             what="the report's result notice")
    run.screenshot("group-info-report-result")
    assert stand_in.requests("accounts", "/v1/moderation/reports")

    # Back to the channel, then to the chat list: the row carries the new name.
    dismiss = run.session.find_elements("xpath", "//*[normalize-space(text())='Got it']")
    if dismiss:
        dismiss[0].click()
    wait_for(lambda: not run.script("return document.body.textContent.includes('Report submitted.');"),
             what="the notice to close")
    panel_back_to_chat_list(run)
    wait_for(lambda: "Garden Club 2" in run.script(
        f"const r = document.querySelector(\".chat-row[data-chat-id='{GARDEN}']\"); return r ? r.textContent : '';"),
        timeout=15, what="the chat list row's new name")
    assert run.close() == 0


def test_group_info_bio_from_the_record_and_the_renamed_channel(launch, stand_in):
    run = at_garden_channel(launch, stand_in)
    open_group_info(run)
    wait_for(lambda: text_of(run, "group-bio") == "Seeds, soil and swaps.", timeout=15,
             what="the bio of the stand-in's record")
    run.screenshot("group-info-bio")

    click_settled(run, by_test(run, "group-name-pencil")[0])
    field = by_test(run, "group-name-input")[0]
    field.send_keys(Keys.CONTROL, "a")
    field.send_keys("Garden Club 2" + Keys.ENTER)
    wait_for(lambda: text_of(run, "group-name") == "Garden Club 2", what="the new name")
    click_settled(run, by_test(run, "info-panel-back")[0])
    wait_for(lambda: not run.has_element("group-info-panel"), what="the channel again")
    wait_for(lambda: run.script(
        "const l = document.getElementById('chat-header-channel-line'); return l ? l.textContent : '';")
        == "Garden Club 2#general", timeout=15, what="the channel headed by the new name")
    run.screenshot("group-channel-renamed")
    assert run.close() == 0
