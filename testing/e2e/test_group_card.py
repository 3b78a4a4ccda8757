"""The group card of the real program, opened from a group's channel screen:
clicks inside the sheet reach its controls (Edit turns into Editing and
shows the field buttons; the owner renames the group from the name field)
and do not close it; the area above it does."""

from selenium.webdriver.common.keys import Keys

from conftest import click_at, wait_for
from test_channel_select import channel_rows, garden_by_mail

SHEET = "document.querySelector('[data-server-card=\"sheet\"]')"
TOGGLE = "//*[@data-server-card='sheet']//div[contains(@style, 'top: 12px')]"


def toggle_text(run):
    return run.script(f"const s = {SHEET}; return s ? s.querySelector('div[style*=\"top: 12px\"]').textContent : null;")


def test_the_group_card_from_a_channel_screen_answers_clicks_inside_it(launch, stand_in):
    run, _ = garden_by_mail(launch, stand_in)
    wait_for(lambda: len(channel_rows(run)) >= 1, timeout=30, what="the garden's channels")

    run.session.find_element("css selector", ".channel-select-header").click()
    wait_for(lambda: run.script(f"return {SHEET} !== null;"), what="the group card")
    assert toggle_text(run) == "EditMOD"

    run.session.find_element("xpath", TOGGLE).click()
    wait_for(lambda: toggle_text(run) == "EditingMOD", what="the card's edit mode")
    # The two field buttons of edit mode.
    wait_for(lambda: run.script(f"return {SHEET}.querySelectorAll('span[style*=\"width: 22px\"]').length;") == 2,
             what="the field buttons")
    run.screenshot("group-card-editing")

    # The owner renames the group from the card: the channel screen follows.
    run.script(f"{SHEET}.querySelector('span[style*=\"width: 22px\"]').click();")
    wait_for(lambda: run.script(f"return {SHEET}.querySelector('input') !== null;"), what="the name field")
    field = run.session.find_element("css selector", "[data-server-card='sheet'] input")
    field.send_keys(Keys.CONTROL, "a")
    field.send_keys("Garden Society" + Keys.ENTER)
    wait_for(lambda: run.script(f"return {SHEET}.querySelector('input') === null;"), what="the field to close")
    assert "Garden Society" in run.script(f"return {SHEET}.textContent;")

    # Still open after the clicks inside; the area above the sheet closes it.
    top = run.script(f"return {SHEET}.getBoundingClientRect().top;")
    assert top > 20
    click_at(run, 200, top / 2)
    wait_for(lambda: run.script(f"return {SHEET} === null;"), what="the card to close")
    assert run.close() == 0
