"""Signing in on the stand-in: the e-mail link's start and poll with the
hold, the resolve hook and drop-N; the browser start page's redirect for
each callback kind, in the query or the fragment, with the state echoed
or not; the token exchange; the ban check for seeded addresses; and the
mailbox a local run plays."""

import asyncio
import base64
import json
import sys
import time
import unittest
import urllib.parse
from pathlib import Path


from running_stand_in import RunningStandInTest
from tavik_stand_in.sign_in import MAILBOX_DELAY_S

RETURN_TO = "chat.tavik.desktop://auth/callback"


class SignInClient(RunningStandInTest):
    """The requests of a sign-in; no tests of its own."""

    async def asyncSetUp(self):
        await super().asyncSetUp()
        await self.control("/state/sign-in", {})

    async def asyncTearDown(self):
        await self.control("/state/sign-in", {})
        await self.session.close()

    async def control(self, path, value):
        async with self.session.put(self.ready["control"] + path, json=value) as answer:
            self.assertEqual(answer.status, 200, path)

    def accounts(self, path):
        return f"https://{self.ready['accounts']}{path}"

    async def start(self, email="a@b.test"):
        async with self.session.post(self.accounts("/auth/start"), json={"email": email, "client_app": "chat",
                                                                         "return_to": "veltra://index.html/"}) as answer:
            return answer.status, await answer.json()

    async def poll(self, attempt):
        async with self.session.get(self.accounts("/auth/poll"), params={"attempt_id": attempt, "wait": "1"}) as answer:
            return answer.status, (await answer.json() if answer.status == 200 else None)

    async def provider_start(self, provider="google", state="s1"):
        query = urllib.parse.urlencode({"return_to": RETURN_TO, "client_app": "chat", "state": state})
        async with self.session.get(self.accounts(f"/auth/{provider}/start?{query}"), allow_redirects=False) as answer:
            self.assertEqual(answer.status, 302)
            location = answer.headers["Location"]
        self.assertTrue(location.startswith(RETURN_TO), location)
        parts = urllib.parse.urlsplit(location)
        return dict(urllib.parse.parse_qsl(parts.query)), dict(urllib.parse.parse_qsl(parts.fragment))



class SignInTest(SignInClient):
    async def test_a_link_attempt_waits_and_resolves_to_any_status(self):
        status, started = await self.start()
        self.assertEqual(status, 200)
        self.assertRegex(started["pin"], r"^\d{6}$")
        attempt = started["attempt_id"]
        self.assertEqual(await self.poll(attempt), (200, {"status": "pending"}))

        began = time.monotonic()
        await self.control("/state/sign-in", {"hold_ms": 300})
        self.assertEqual(await self.poll(attempt), (200, {"status": "pending"}))
        self.assertGreaterEqual(time.monotonic() - began, 0.3, "held")

        await self.control(f"/state/sign-in/attempts/{attempt}", {"status": "session", "tavikaccountid": "acc9",
                                                                  "pin_required": True})
        status, answer = await self.poll(attempt)
        self.assertEqual(answer["status"], "session")
        self.assertEqual(answer["session"]["tavikaccountid"], "acc9")
        self.assertEqual(answer["session"]["email"], "a@b.test")
        self.assertTrue(answer["session"]["pin_required"])

        _, other = await self.start("b@b.test")
        await self.control(f"/state/sign-in/attempts/{other['attempt_id']}",
                           {"status": "banned", "message": "", "appeal_token": "ap"})
        self.assertEqual((await self.poll(other["attempt_id"]))[1], {"status": "banned", "message": "", "appeal_token": "ap"})
        async with self.session.get(self.ready["control"] + "/state/sign-in/attempts") as listed:
            emails = [a["email"] for a in (await listed.json())["attempts"]]
        self.assertEqual(emails[-2:], ["a@b.test", "b@b.test"])

    async def test_a_held_poll_answers_when_the_attempt_resolves(self):
        _, started = await self.start()
        await self.control("/state/sign-in", {"hold_ms": 10000})
        held = asyncio.ensure_future(self.poll(started["attempt_id"]))
        await asyncio.sleep(0.2)
        await self.control(f"/state/sign-in/attempts/{started['attempt_id']}", {"status": "expired"})
        self.assertEqual(await asyncio.wait_for(held, 3), (200, {"status": "expired"}))

    async def test_start_errors_and_dropped_polls(self):
        await self.control("/state/sign-in", {"start_error": "Too many requests"})
        self.assertEqual(await self.start(), (400, {"error": "Too many requests"}))
        await self.control("/state/sign-in", {"drop": 2})
        _, started = await self.start()
        self.assertEqual((await self.poll(started["attempt_id"]))[0], 503)
        self.assertEqual((await self.poll(started["attempt_id"]))[0], 503)
        self.assertEqual(await self.poll(started["attempt_id"]), (200, {"status": "pending"}))

    async def test_the_browser_start_redirects_with_each_callback_kind(self):
        query, fragment = await self.provider_start()
        self.assertEqual(fragment, {})
        self.assertEqual(query["state"], "s1")
        exchange = {"access_token": query["access_token"], "refresh_token": query["refresh_token"],
                    "expires_at": int(query["expires_at"])}
        async with self.session.post(self.accounts("/auth/session"), json=exchange) as answer:
            self.assertEqual(answer.status, 200)
            self.assertEqual((await answer.json())["session"]["tavikaccountid"], "tavikaccountid-oauth")
        async with self.session.post(self.accounts("/auth/session"), json=exchange) as answer:
            self.assertEqual(answer.status, 401, "an exchange is spent once")

        await self.control("/state/sign-in", {"oauth": {"kind": "packed", "in": "fragment", "pin_required": True,
                                                        "wrong_state": True}})
        query, fragment = await self.provider_start(state="s2")
        self.assertEqual(query, {})
        self.assertEqual(fragment["pin_required"], "1")
        self.assertNotEqual(fragment["state"], "s2")
        packed = fragment["tavik_session"]
        session = json.loads(base64.urlsafe_b64decode(packed + "=" * (-len(packed) % 4)))
        self.assertEqual(session["tavikaccountid"], "tavikaccountid-oauth")

        await self.control("/state/sign-in", {"oauth": {"kind": "pending", "email": "new@b.test"}})
        query, _ = await self.provider_start()
        self.assertEqual((query["pending_signup_token"], query["email"]), ("pending-oauth", "new@b.test"))
        await self.control("/state/sign-in", {"oauth": {"kind": "error", "error": "account_banned",
                                                        "error_detail": "<b>No.</b>"}})
        query, _ = await self.provider_start()
        self.assertEqual((query["auth_error"], query["auth_error_detail"]), ("account_banned", "<b>No.</b>"))

        await self.control("/state/sign-in", {"omit_session": True})
        query, _ = await self.provider_start()
        async with self.session.post(self.accounts("/auth/session"), json={
                "access_token": query["access_token"], "refresh_token": query["refresh_token"]}) as answer:
            self.assertEqual(await answer.json(), {})

    async def test_the_ban_check_names_seeded_addresses(self):
        sys_path = str(Path(self.ready["ca_file"]).parent / "records")
        if sys_path not in sys.path:
            sys.path.insert(0, sys_path)
        from src.ui.login.proto import ban_precheck_pb2
        await self.control("/state/banned-emails", {"bad@b.test": "Banned for spam."})
        for email, banned, message in (("bad@b.test", True, "Banned for spam."), ("good@b.test", False, "")):
            body = ban_precheck_pb2.BanPrecheckRequest(email=email).SerializeToString()
            async with self.session.post(f"https://{self.ready['chat_api']}/v1/ban-precheck", data=body,
                                         headers={"Content-Type": "application/x-protobuf"}) as answer:
                self.assertEqual(answer.status, 200)
                got = ban_precheck_pb2.BanPrecheckResponse.FromString(await answer.read())
            self.assertEqual((got.banned, got.message), (banned, message))


    async def review(self, account, pin):
        async with self.session.post(self.accounts("/auth/review-pin"),
                                     json={"pin": pin, "account": account, "client_app": "chat"}) as answer:
            return answer.status, await answer.json()

    async def test_the_reviewer_entry_and_its_refusals(self):
        try:
            status, answer = await self.review("test2", "123456789")
            self.assertEqual(status, 200)
            self.assertEqual(answer["session"]["email"], "test2@review.tavik.test")
            self.assertEqual((await self.review("test2", "000000000"))[0], 401)
            self.assertEqual((await self.review("test4", "123456789"))[0], 401)
            await self.control("/state/review-pin", {"refuse": "banned", "message": "Banned.", "appeal_token": "ap"})
            self.assertEqual(await self.review("test1", "123456789"),
                             (403, {"error": "account_banned", "message": "Banned.", "appeal_token": "ap"}))
            for token in ("not_on_allowlist", "allowlist_unavailable"):
                await self.control("/state/review-pin", {"refuse": token})
                self.assertEqual(await self.review("test1", "123456789"), (403, {"error": token}))
            await self.control("/state/review-pin", {"no_email": True})
            self.assertEqual((await self.review("test3", "123456789"))[1]["session"]["email"], "")
        finally:
            await self.control("/state/review-pin", {})

    async def test_the_login_pin_counts_wrong_tries_and_locks(self):
        sys.path.insert(0, str(Path(self.ready["ca_file"]).parent / "records"))
        from src.ui.login.proto import login_pin_pb2
        from tavik_stand_in.sign_in import hash_pin
        await self.control("/state/login-pins/acc-pin", {"pin": "123456"})
        _, started = await self.start()
        await self.control(f"/state/sign-in/attempts/{started['attempt_id']}",
                           {"status": "session", "tavikaccountid": "acc-pin"})
        session = (await self.poll(started["attempt_id"]))[1]["session"]
        self.assertTrue(session["pin_required"], "a flagged account's sessions need the PIN")

        async def verify(pin):
            body = login_pin_pb2.OcdLoginPinVerifyRequest(pin_hash=hash_pin(pin)).SerializeToString()
            async with self.session.post(f"https://{self.ready['chat_api']}/v1/ocd/login-pin/verify", data=body,
                                         headers={"Authorization": "Bearer " + session["access_token"]}) as answer:
                got = login_pin_pb2.OcdLoginPinVerifyResponse.FromString(await answer.read())
            return (got.ok, got.locked, got.remaining)

        self.assertEqual(await verify("000000"), (False, False, 2))
        self.assertEqual(await verify("123456"), (True, False, 0))
        self.assertEqual(await verify("000000"), (False, False, 2))
        self.assertEqual(await verify("000000"), (False, False, 1))
        self.assertEqual(await verify("000000"), (False, True, 0))
        self.assertEqual(await verify("123456"), (False, True, 0), "locked out")


class LocalRunSignInTest(SignInClient):
    """As ./scripts/run starts it, the stand-in opens each mailed link itself."""

    stand_in_args = ("--local-run",)

    async def poll_until_settled(self, attempt):
        began = time.monotonic()
        while True:
            _, answer = await self.poll(attempt)
            if answer["status"] != "pending" or time.monotonic() - began > MAILBOX_DELAY_S + 5:
                return answer, time.monotonic() - began
            await asyncio.sleep(0.1)

    async def test_any_address_lands_the_seeded_account_a_moment_after_the_start(self):
        _, started = await self.start("anyone@example.invalid")
        self.assertEqual(await self.poll(started["attempt_id"]), (200, {"status": "pending"}), "the code shows first")
        answer, waited = await self.poll_until_settled(started["attempt_id"])
        self.assertEqual(answer["status"], "session")
        self.assertGreaterEqual(waited, MAILBOX_DELAY_S - 0.5)
        session = answer["session"]
        self.assertEqual((session["tavikaccountid"], session["email"]), ("tavikaccountid1", "anyone@example.invalid"))
        # The landed account is the seeded one: its own record answers.
        async with self.session.get(f"https://{self.ready['chat_api']}/v1/me",
                                    headers={"Authorization": "Bearer " + session["access_token"]}) as me:
            self.assertEqual(me.status, 200)

    async def test_an_attempt_settled_first_keeps_its_answer(self):
        _, started = await self.start()
        await self.control(f"/state/sign-in/attempts/{started['attempt_id']}", {"status": "expired"})
        await asyncio.sleep(MAILBOX_DELAY_S + 0.3)
        self.assertEqual(await self.poll(started["attempt_id"]), (200, {"status": "expired"}))

    async def test_the_browser_start_lands_the_seeded_account_unless_told_otherwise(self):
        for knobs, account in (({}, "tavikaccountid1"), ({"oauth": {"tavikaccountid": "acc-other"}}, "acc-other")):
            await self.control("/state/sign-in", knobs)
            query, _ = await self.provider_start()
            async with self.session.post(self.accounts("/auth/session"), json={
                    "access_token": query["access_token"], "refresh_token": query["refresh_token"]}) as answer:
                self.assertEqual((await answer.json())["session"]["tavikaccountid"], account)


if __name__ == "__main__":
    unittest.main()
