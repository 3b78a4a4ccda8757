"""The stand-in's own behaviour that the C++ client tests do not reach:
CORS for the page origin, the realtime endpoint, fault script counts and
delays, the moderation state per appeal token, and the configuration it
writes for the program."""

import asyncio
import json
import struct
import subprocess
import sys
import time
import unittest
from pathlib import Path


from running_stand_in import RunningStandInTest

HERE = Path(__file__).resolve().parent
PAGE_ORIGIN = "veltra://index.html"


def compile_test_records():
    """The moderation records, compiled from the client's .proto file."""
    import tempfile

    sys.path.insert(0, str(HERE))
    from tavik_stand_in.protos import compile_records

    with tempfile.TemporaryDirectory(prefix="stand_in_test_records_") as out:
        return compile_records(HERE.parent.parent, Path(out)).moderation_records


class StandInTest(RunningStandInTest):
    async def asyncSetUp(self):
        await super().asyncSetUp()
        await self.session.delete(self.ready["control"] + "/faults")
        await self.session.delete(self.ready["control"] + "/requests")

    async def asyncTearDown(self):
        await self.session.close()

    def api(self, path, service="chat_api"):
        return f"https://{self.ready[service]}{path}"

    async def test_preflights_answer_the_page_origin_only(self):
        for service in ("accounts", "chat_api", "media", "ip_geolocation"):
            async with self.session.options(
                self.api("/auth/start", service),
                headers={
                    "Origin": PAGE_ORIGIN,
                    "Access-Control-Request-Method": "POST",
                    "Access-Control-Request-Headers": "content-type",
                },
            ) as answer:
                self.assertEqual(answer.status, 204, service)
                self.assertEqual(answer.headers["Access-Control-Allow-Origin"], PAGE_ORIGIN)
                self.assertIn("POST", answer.headers["Access-Control-Allow-Methods"])
                self.assertIn("content-type", answer.headers["Access-Control-Allow-Headers"])

        async with self.session.options(
            self.api("/v1/me"),
            headers={"Origin": "https://evil.example", "Access-Control-Request-Method": "GET"},
        ) as answer:
            self.assertEqual(answer.status, 403)
            self.assertNotIn("Access-Control-Allow-Origin", answer.headers)

        # Answers to the page carry the origin too, refusals included.
        async with self.session.get(self.api("/v1/brainrots/inventory"), headers={"Origin": PAGE_ORIGIN}) as answer:
            self.assertEqual(answer.status, 401)
            self.assertEqual(answer.headers["Access-Control-Allow-Origin"], PAGE_ORIGIN)

    async def test_realtime_endpoint_takes_length_prefixed_frames(self):
        async with self.session.get(self.api("/webtransport")) as answer:
            self.assertEqual(answer.status, 401)
        url = self.api("/webtransport?access_token=t&device=" + "0" * 32)
        async with self.session.ws_connect(url.replace("https://", "wss://")) as socket:
            frames = struct.pack("<I", 2) + b"\x08\x01" + struct.pack("<I", 0)
            await socket.send_bytes(frames)
            for _ in range(50):
                async with self.session.get(self.ready["control"] + "/state") as answer:
                    if (await answer.json())["realtime_frames"] == 2:
                        break
                await asyncio.sleep(0.02)
            else:
                self.fail("the two frames were not counted")

    async def test_lootbox_balance_answers_the_seeded_pair(self):
        def varint(n):
            out = bytearray()
            while True:
                byte, n = n & 0x7F, n >> 7
                out.append(byte | (0x80 if n else 0))
                if not n:
                    return bytes(out)

        headers = {"Authorization": "Bearer lootbox-account"}
        async with self.session.get(self.api("/v1/brainrots/lootboxes"), headers=headers) as answer:
            self.assertEqual(answer.status, 200)
            self.assertEqual(await answer.read(), b"", "a new account: no boxes, hour 0")
        seed = {"boxes": 3, "last_credit_hour": 480000}
        async with self.session.put(self.ready["control"] + "/state/lootboxes/lootbox-account", json=seed) as answer:
            self.assertEqual(answer.status, 200)
        async with self.session.get(self.api("/v1/brainrots/lootboxes"), headers=headers) as answer:
            self.assertEqual(answer.headers["Content-Type"], "application/x-protobuf")
            self.assertEqual(await answer.read(), b"\x08\x03\x10" + varint(480000))
        async with self.session.get(self.api("/v1/brainrots/lootboxes")) as answer:
            self.assertEqual(answer.status, 401)

    async def test_lootbox_openings_can_fail_mid_run_and_conflict(self):
        headers = {"Authorization": "Bearer opener", "Content-Type": "application/x-protobuf"}
        seed = {"boxes": 5, "fail_after": 2, "fail_status": 503}
        async with self.session.put(self.ready["control"] + "/state/lootboxes/opener", json=seed) as answer:
            self.assertEqual(answer.status, 200)
        statuses = []
        for _ in range(4):
            async with self.session.post(self.api("/v1/brainrots/lootbox-open"), data=b"\x08\x01", headers=headers) as answer:
                statuses.append(answer.status)
        self.assertEqual(statuses, [200, 200, 503, 503], "two openings, then the scripted failure")
        async with self.session.get(self.api("/v1/brainrots/lootboxes"), headers=headers) as answer:
            self.assertEqual((await answer.read())[:2], b"\x08\x03", "the failed openings took no box")

        async with self.session.put(self.ready["control"] + "/state/lootboxes/opener", json={"boxes": 1}) as answer:
            self.assertEqual(answer.status, 200)
        async with self.session.post(self.api("/v1/brainrots/lootbox-open"), data=b"\x08\x02", headers=headers) as answer:
            self.assertEqual(answer.status, 409, "more boxes than the service counts")
        async with self.session.post(self.api("/v1/brainrots/lootbox-open"), data=b"\x08\x01", headers=headers) as answer:
            self.assertEqual(answer.status, 200, "a new seed ends the scripted failure")

    async def test_a_keyed_write_is_carried_out_once_even_when_its_answer_was_lost(self):
        import aiohttp

        headers = {"Authorization": "Bearer keyed-opener", "Content-Type": "application/x-protobuf"}
        async with self.session.put(self.ready["control"] + "/state/lootboxes/keyed-opener", json={"boxes": 5}) as answer:
            self.assertEqual(answer.status, 200)
        fault = {"path": "/v1/brainrots/lootbox-open", "action": "act_then_close", "count": 1}
        async with self.session.post(self.ready["control"] + "/faults", json=fault) as answer:
            self.assertEqual(answer.status, 200)

        async def open_box(key):
            keyed = dict(headers, **({"Idempotency-Key": key} if key else {}))
            async with self.session.post(self.api("/v1/brainrots/lootbox-open"), data=b"\x08\x01", headers=keyed) as answer:
                return answer.status, await answer.read()

        with self.assertRaises(aiohttp.ClientError, msg="the service acted; the answer was lost"):
            await open_box("k1")
        first = await open_box("k1")
        again = await open_box("k1")
        self.assertEqual(first[0], 200)
        self.assertEqual(again, first, "the same key gets the first answer again")
        self.assertEqual(first[1][-2:], b"\x10\x04", "one box taken for the key")
        other_account = {"Authorization": "Bearer someone-else", "Idempotency-Key": "k1"}
        async with self.session.post(self.api("/v1/brainrots/lootbox-open"), data=b"\x08\x01",
                                     headers=other_account) as answer:
            self.assertEqual(answer.status, 409, "a key is its caller's own")
        self.assertEqual((await open_box("k2"))[1][-2:], b"\x10\x03", "a new key is a new opening")
        self.assertEqual((await open_box(None))[1][-2:], b"\x10\x02", "no key: every request acts")

    async def test_an_accounts_own_notes_channel_answers_an_empty_page(self):
        statuses = []
        for token, channel in (("notes-owner", "app-dm:notes-owner-notes-owner"),
                               ("someone-else", "app-dm:notes-owner-notes-owner"),
                               ("notes-owner", "app-dm:nobody-nobody")):
            url = self.api(f"/v1/messages?channel_id={channel}&limit=100")
            async with self.session.get(url, headers={"Authorization": f"Bearer {token}"}) as answer:
                statuses.append((answer.status, await answer.read()))
        self.assertEqual(statuses, [(200, b""), (404, b'{"error": "channel_not_found"}'),
                                    (404, b'{"error": "channel_not_found"}')])

    async def test_role_definitions_are_created_once_and_deleted_once(self):
        headers = {"Authorization": "Bearer role-owner"}
        body = {"name": "Mod / Ops", "color": "", "powers": [], "hoist": False, "position": 2}
        statuses = []
        for _ in range(2):
            async with self.session.post(self.api("/v1/groups/g7/roles"), json=body, headers=headers) as answer:
                statuses.append((answer.status, await answer.text()))
        self.assertEqual(statuses[0][0], 200)
        self.assertEqual(statuses[1][0], 400)
        self.assertIn("already exists", statuses[1][1])
        async with self.session.get(self.ready["control"] + "/state/roles/g7") as answer:
            self.assertEqual(await answer.json(), {"Mod / Ops": {"hoist": False, "position": 2}})

        deletes = []
        for _ in range(2):
            async with self.session.delete(self.api("/v1/groups/g7/roles/Mod%20%2F%20Ops"), headers=headers) as answer:
                deletes.append(answer.status)
        self.assertEqual(deletes, [200, 404])
        async with self.session.post(self.api("/v1/groups/g7/roles"), json={"name": "x"}, headers=headers) as answer:
            self.assertEqual(answer.status, 400, "hoist and position are required")

    async def test_fault_scripts_count_down_and_delay(self):
        fault = {"path": "/v1/x*", "method": "GET", "status": 418, "body": "teapot", "count": 2, "delay_ms": 200}
        async with self.session.post(self.ready["control"] + "/faults", json=fault) as answer:
            self.assertEqual(answer.status, 200)
        statuses = []
        started = time.monotonic()
        for path in ("/v1/x", "/v1/xy", "/v1/x"):
            async with self.session.get(self.api(path), headers={"Authorization": "Bearer t"}) as answer:
                statuses.append(answer.status)
        self.assertEqual(statuses, [418, 418, 404])
        self.assertGreaterEqual(time.monotonic() - started, 0.4)

        async with self.session.post(self.ready["control"] + "/faults", json={"path": ""}) as answer:
            self.assertEqual(answer.status, 400)
        async with self.session.get(self.ready["control"] + "/requests?service=chat_api") as answer:
            recorded = (await answer.json())["requests"]
        self.assertEqual([r["path"] for r in recorded], ["/v1/x", "/v1/xy", "/v1/x"])

    async def test_a_fault_script_with_body_contains_answers_only_the_requests_holding_it(self):
        fault = {"path": "/v1/y", "method": "POST", "status": 500, "body_contains": "poison", "count": 2}
        async with self.session.post(self.ready["control"] + "/faults", json=fault) as answer:
            self.assertEqual(answer.status, 200)
        statuses = []
        for body in (b"poison pill", b"fine", b"more poison", b"poison again"):
            async with self.session.post(self.api("/v1/y"), data=body, headers={"Authorization": "Bearer t"}) as a:
                statuses.append(a.status)
        self.assertEqual(statuses, [500, 404, 500, 404])
        async with self.session.post(self.ready["control"] + "/faults",
                                     json={"path": "/v1/y", "body_contains": ""}) as answer:
            self.assertEqual(answer.status, 400)

    async def test_the_route_list_names_each_served_route_by_its_pattern(self):
        async with self.session.get(self.ready["control"] + "/state/routes") as answer:
            routes = (await answer.json())["routes"]
        served = {(r["service"], r["method"], r["path"]) for r in routes}
        self.assertIn(("chat_api", "POST", "/v1/messages"), served)
        self.assertIn(("chat_api", "PUT", "/v1/groups/{group}/config"), served)
        self.assertIn(("accounts", "POST", "/session"), served)
        self.assertIn(("media", "POST", "/v1/media/presign"), served)
        self.assertNotIn("OPTIONS", {r["method"] for r in routes})
        self.assertNotIn("*", {r["method"] for r in routes})

    async def test_moderation_state_answers_per_appeal_token(self):
        records = compile_test_records()
        for token, state in (
            ("appeal-a", {"appeal_status": "pending", "has_active": True}),
            ("appeal-b", {"appeal_status": "rejected", "appeal_decided_at_ms": 1772668800000,
                          "evidence": {"message_id": 9, "body": "x"}}),
        ):
            async with self.session.put(self.ready["control"] + "/state/moderation-states/" + token,
                                        json=state) as answer:
                self.assertEqual(answer.status, 200)
        url = self.api("/v1/moderation/my-state", "accounts")
        answers = {}
        for token in ("appeal-a", "appeal-b"):
            async with self.session.get(url, headers={"Authorization": "Bearer " + token}) as answer:
                self.assertEqual(answer.status, 200)
                state = records.ModerationLookupResponse()
                state.ParseFromString(await answer.read())
                answers[token] = state
        self.assertEqual(answers["appeal-a"].appeal_status, "pending")
        self.assertTrue(answers["appeal-a"].has_active)
        self.assertFalse(answers["appeal-a"].HasField("appeal_decided_at_ms"))
        self.assertEqual(answers["appeal-b"].appeal_status, "rejected")
        self.assertEqual(answers["appeal-b"].appeal_decided_at_ms, 1772668800000)
        self.assertEqual(answers["appeal-b"].evidence.message_id, 9)
        for headers in ({"Authorization": "Bearer appeal-c"}, {"Authorization": "appeal-a"}, {}):
            async with self.session.get(url, headers=headers) as answer:
                self.assertEqual(answer.status, 401, headers)

    async def test_ip_geolocation_answers_the_page(self):
        config = json.loads(Path(self.ready["config_file"]).read_text())["ip_geolocation"]
        page = {"Origin": PAGE_ORIGIN}

        async def answers():
            out = []
            for key in ("calling_code_url", "country_url"):
                async with self.session.get(config[key], headers=page) as answer:
                    self.assertEqual(answer.headers["Access-Control-Allow-Origin"], PAGE_ORIGIN)
                    out.append((answer.status, await answer.json()))
            return out

        (cc_status, cc), (country_status, country) = await answers()
        self.assertEqual((cc_status, cc["country_calling_code"]), (200, "+65"))
        self.assertEqual((country_status, country["country"]), (200, "SG"))

        seed = {"country_calling_code": "+44", "country": None}
        async with self.session.put(self.ready["control"] + "/state/ip-geolocation", json=seed) as answer:
            self.assertEqual(answer.status, 200)
        (_, cc), (_, country) = await answers()
        self.assertEqual(cc["country_calling_code"], "+44")
        self.assertNotIn("country", country)
        seed = {"country_calling_code": "+65", "country": "SG"}
        await self.session.put(self.ready["control"] + "/state/ip-geolocation", json=seed)

        # A service error still reaches the page, so the script can see its status.
        fault = {"service": "ip_geolocation", "path": "/country/json", "status": 500, "body": "down", "count": 1}
        await self.session.post(self.ready["control"] + "/faults", json=fault)
        async with self.session.get(config["country_url"], headers=page) as answer:
            self.assertEqual(answer.status, 500)
            self.assertEqual(answer.headers["Access-Control-Allow-Origin"], PAGE_ORIGIN)

    async def test_ip_geolocation_can_answer_later_than_the_page_waits(self):
        config = json.loads(Path(self.ready["config_file"]).read_text())["ip_geolocation"]
        fault = {"service": "ip_geolocation", "path": "/calling-code/json", "delay_ms": 6500,
                 "body": {"country_calling_code": "+1"}, "count": 1}
        await self.session.post(self.ready["control"] + "/faults", json=fault)
        started = time.monotonic()
        async with self.session.get(config["calling_code_url"], headers={"Origin": PAGE_ORIGIN}) as answer:
            self.assertEqual((answer.status, await answer.json()), (200, {"country_calling_code": "+1"}))
            self.assertEqual(answer.headers["Access-Control-Allow-Origin"], PAGE_ORIGIN)
        # Later than the 6 s after which the page script gives up.
        self.assertGreater(time.monotonic() - started, 6.0)
        async with self.session.get(self.ready["control"] + "/requests?service=ip_geolocation") as answer:
            self.assertEqual([r["path"] for r in (await answer.json())["requests"]], ["/calling-code/json"])

    async def test_ip_location_services_answer_in_turn_what_was_seeded(self):
        hosts = json.loads(Path(self.ready["config_file"]).read_text())["ip_geolocation"]["location_hosts"]
        paths = ["/", "/api/json", "/json/", "/json", "/json/"]
        page = {"Origin": PAGE_ORIGIN}
        async with self.session.get(f"https://{hosts[0]}/", headers=page) as answer:
            self.assertEqual(answer.headers["Access-Control-Allow-Origin"], PAGE_ORIGIN)
            self.assertEqual((await answer.json())["latitude"], 48.8566)
        seed = {"answers": [{"json": {"success": False}}, {"json": {"latitude": "1.5", "longitude": "2"}},
                            {"text": "<html>"}, {"json": {"loc": "48.85"}}, {"hang_s": 0.2, "status": 500}]}
        async with self.session.put(self.ready["control"] + "/state/ip-location", json=seed) as answer:
            self.assertEqual(answer.status, 200)
        got = []
        for host, path in zip(hosts, paths):
            async with self.session.get(f"https://{host}{path}", headers=page) as answer:
                got.append((answer.status, await answer.text()))
        self.assertEqual([status for status, _ in got], [200, 200, 200, 200, 500])
        self.assertEqual(json.loads(got[1][1]), {"latitude": "1.5", "longitude": "2"})
        self.assertEqual(got[2][1], "<html>")
        async with self.session.put(self.ready["control"] + "/state/ip-location", json={"answers": []}) as answer:
            self.assertEqual(answer.status, 400)

    async def test_lobby_services_answer_the_seeded_place_each_in_its_shape(self):
        urls = json.loads(Path(self.ready["config_file"]).read_text())["ip_geolocation"]["lobby_urls"]
        seed = {"latitude": 38.72, "longitude": -9.14, "city": "Lisbon", "country": "Portugal"}
        async with self.session.put(self.ready["control"] + "/state/ip-lobby", json=seed) as answer:
            self.assertEqual(answer.status, 200)
        got = []
        for url in urls:
            async with self.session.get(url, headers={"Origin": PAGE_ORIGIN}) as answer:
                self.assertEqual(answer.headers["Access-Control-Allow-Origin"], PAGE_ORIGIN)
                got.append(await answer.json())
        self.assertEqual((got[0]["latitude"], got[0]["city"], got[0]["country_name"]), (38.72, "Lisbon", "Portugal"))
        self.assertEqual((got[1]["success"], got[1]["longitude"], got[1]["country"]), (True, -9.14, "Portugal"))
        self.assertEqual((got[2]["cityName"], got[2]["countryName"]), ("Lisbon", "Portugal"))

    async def test_program_configuration_points_at_the_stand_in(self):
        config = json.loads(Path(self.ready["config_file"]).read_text())
        production = json.loads((HERE.parents[1] / "config" / "production.json").read_text())
        self.assertEqual(
            config["services"],
            {
                "chat_api_host": self.ready["chat_api"],
                "accounts_host": self.ready["accounts"],
                "media_host": self.ready["media"],
                "test_ca_file": self.ready["ca_file"],
                "test_server_certificate_file": self.ready["server_cert_file"],
            },
        )
        geolocation = f"https://{self.ready['ip_geolocation']}"
        self.assertEqual(
            config["ip_geolocation"],
            {"calling_code_url": geolocation + "/calling-code/json", "country_url": geolocation + "/country/json",
             "location_hosts": [self.ready[f"ip_location_{n}"] for n in range(1, 6)],
             "lobby_urls": [f"https://{self.ready['ip_lobby']}/lobby-{n}/json" for n in range(1, 4)],
             "nearby_urls": [f"https://{self.ready['ip_nearby']}/nearby-{n}/json" for n in range(1, 3)]},
        )
        self.assertEqual(config["location"],
                         {"reverse_geocode_url": f"https://{self.ready['reverse_geocode']}/data/reverse-geocode-client"})
        # Calls send test sources, and their ICE stays on loopback.
        self.assertEqual(
            config["calls"], {"capture": "test", "ice_local_addresses": ["127.0.0.1"], "stun_host": "127.0.0.1"}
        )
        replaced = ("services", "ip_geolocation", "location", "calls")
        # The embedded pages' hosts point at the embeds listener (embeds_test.py).
        sys.path.insert(0, str(HERE))
        from tavik_stand_in.embeds import Embeds
        from tavik_stand_in.product_site import ProductSite

        Embeds.config_hosts(production, self.ready["embeds"])
        # The product site's pages are the site listener's (newcomer_service_test.py).
        ProductSite.config_host(production, self.ready["site"])
        self.assertEqual({k: v for k, v in config.items() if k not in replaced},
                         {k: v for k, v in production.items() if k not in replaced})


class LifetimeTest(unittest.TestCase):
    def test_exits_with_its_parent_and_removes_its_files(self):
        parent = subprocess.Popen(["/usr/bin/sleep", "30"])
        child = subprocess.Popen(
            ["/usr/bin/python3", str(HERE / "stand_in.py"), "--exit-with-pid", str(parent.pid),
             "--print-config-path"],
            stdout=subprocess.PIPE,
            text=True,
        )
        config_path = Path(child.stdout.readline().strip())
        self.assertTrue(config_path.is_file())
        parent.kill()
        parent.wait()
        self.assertEqual(child.wait(timeout=10), 0)
        child.stdout.close()
        self.assertFalse(config_path.parent.exists())


if __name__ == "__main__":
    unittest.main()
