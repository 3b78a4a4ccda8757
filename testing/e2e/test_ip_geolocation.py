"""The page's own fetches of the IP-geolocation services: the web engine
accepts the stand-in's certificate for its loopback host (a test
configuration only), and the stand-in answers the page's origin."""

import json
import urllib.request

from conftest import FIXTURE


def seed_answers(stand_in, answers):
    request = urllib.request.Request(
        f"{stand_in.info['control']}/state/ip-geolocation",
        data=json.dumps(answers).encode(),
        headers={"Content-Type": "application/json"},
        method="PUT",
    )
    with urllib.request.urlopen(request, timeout=5) as answer:
        assert answer.status == 200


def test_the_page_fetches_both_answers_from_the_stand_in(launch, stand_in):
    seed_answers(stand_in, {"country_calling_code": " +81 ", "country": " jp "})
    run = launch(FIXTURE, "--app", env=stand_in.env)
    run.wait_text("store-ready", "ready")
    run.session.find_element("id", "detect-country").click()
    run.wait_text("country-detected", "+81|JP", timeout=15)
    assert len(stand_in.requests("ip_geolocation", "/calling-code/json")) == 1
    assert len(stand_in.requests("ip_geolocation", "/country/json")) == 1
    assert run.close() == 0
