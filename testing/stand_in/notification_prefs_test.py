"""POST /v1/me/notification-prefs on the stand-in: it needs a bearer, refuses
a body that is no request or has a blank group, and keeps the last flags per
account and group for the control API."""

import unittest


from running_stand_in import RunningStandInTest

PATH = "/v1/me/notification-prefs"


def prefs_body(group: str, *flags: int) -> bytes:
    """Field 1 the group key, then each given flag field (2 to 5) as true."""
    key = group.encode()
    body = bytes([0x0A, len(key)]) + key
    for field in flags:
        body += bytes([field << 3, 1])
    return body


class NotificationPrefsRouteTest(RunningStandInTest):

    async def asyncTearDown(self):
        await self.session.close()

    async def post(self, body: bytes, token="t7"):
        headers = {"Content-Type": "application/x-protobuf"}
        if token:
            headers["Authorization"] = f"Bearer {token}"
        url = f"https://{self.ready['chat_api']}{PATH}"
        async with self.session.post(url, data=body, headers=headers) as answer:
            return answer.status

    async def stored(self):
        async with self.session.get(self.ready["control"] + "/state/notification-prefs") as answer:
            return (await answer.json())["prefs"]

    async def test_the_last_write_per_group_is_kept_and_bad_requests_change_nothing(self):
        self.assertEqual(await self.post(prefs_body("g1", 2, 3, 4, 5)), 200)
        self.assertEqual(await self.post(prefs_body("g1", 4)), 200)
        self.assertEqual(await self.post(prefs_body("g2")), 200)
        self.assertEqual(await self.post(prefs_body("g3", 2), token=None), 401)
        self.assertEqual(await self.post(prefs_body("  ", 2)), 400)
        self.assertEqual(await self.post(b"\xff\xff"), 400)

        prefs = await self.stored()
        self.assertEqual(len(prefs), 1)
        (groups,) = prefs.values()
        self.assertEqual(
            groups,
            {
                "g1": {"all": False, "everyone": False, "you": True, "role": False},
                "g2": {"all": False, "everyone": False, "you": False, "role": False},
            },
        )


if __name__ == "__main__":
    unittest.main()
