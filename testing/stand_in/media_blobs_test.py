"""The media service's download route on the stand-in: seeded files served
whole or by range, the knobs that bend the answer, the `truncate` fault, CORS
for the page, and the demo account's peer pictures."""

import asyncio
import unittest

import aiohttp

from running_stand_in import RunningStandInTest

PAGE_ORIGIN = "veltra://index.html"
DATA = bytes(i % 251 for i in range(1000))


class MediaBlobsTest(RunningStandInTest):
    async def asyncSetUp(self):
        await super().asyncSetUp()
        await self.session.delete(self.ready["control"] + "/faults")
        self.url = await self.seed("f.bin", DATA)

    async def asyncTearDown(self):
        await self.session.close()

    async def seed(self, name, data, content_type="image/png"):
        async with self.session.put(
            self.ready["control"] + f"/state/media/blobs/{name}", data=data, headers={"Content-Type": content_type}
        ) as answer:
            return (await answer.json())["url"]

    async def control(self, method, path, body=None):
        async with self.session.request(method, self.ready["control"] + path, json=body) as answer:
            return await answer.json()

    async def get(self, headers=None):
        async with self.session.get(self.url, headers=headers or {}) as answer:
            return answer.status, dict(answer.headers), await answer.read()

    async def test_whole_and_ranged_answers(self):
        status, headers, body = await self.get({"Origin": PAGE_ORIGIN})
        self.assertEqual((status, body, headers["Content-Type"]), (200, DATA, "image/png"))
        self.assertEqual(headers["Access-Control-Allow-Origin"], PAGE_ORIGIN)
        self.assertIn("content-range", headers["Access-Control-Expose-Headers"])

        cases = [
            ("bytes=400-", 206, "bytes 400-999/1000", DATA[400:]),
            ("bytes=10-19", 206, "bytes 10-19/1000", DATA[10:20]),
            ("bytes=1000-", 416, "bytes */1000", b""),
        ]
        for header, want_status, want_range, want_body in cases:
            status, headers, body = await self.get({"Range": header})
            self.assertEqual((status, headers.get("Content-Range"), body), (want_status, want_range, want_body), header)
        stats = await self.control("GET", "/state/media/blobs/f.bin")
        self.assertEqual((stats["size"], stats["gets"], stats["served"]), (1000, 4, 1000 + 600 + 10))

    async def test_knobs_bend_the_answer(self):
        cases = [
            ({"ignore_range": True}, 200, None, DATA),
            ({"wrong_start": True}, 206, "bytes 399-999/1000", DATA[399:]),
            ({"star_total": True}, 206, "bytes 400-999/*", DATA[400:]),
        ]
        for knobs, want_status, want_range, want_body in cases:
            await self.control("PUT", "/state/media/blobs/f.bin/knobs", knobs)
            status, headers, body = await self.get({"Range": "bytes=400-"})
            self.assertEqual((status, headers.get("Content-Range"), body), (want_status, want_range, want_body), knobs)

        await self.control("PUT", "/state/media/blobs/f.bin/knobs", {"stall_after": 100})
        async with self.session.get(self.url) as answer:
            self.assertEqual(await answer.content.readexactly(100), DATA[:100])
            with self.assertRaises(TimeoutError):
                async with asyncio.timeout(0.5):
                    await answer.content.readexactly(1)

    async def test_truncate_cuts_the_connection_after_its_bytes(self):
        await self.control("POST", "/faults", {"service": "media", "path": "/v1/media/blob/*", "action": "truncate", "truncate_after": 300, "count": 1})
        async with self.session.get(self.url) as answer:
            self.assertEqual(answer.headers["Content-Length"], "1000")
            got = b""
            with self.assertRaises(aiohttp.ClientPayloadError):
                async for piece in answer.content.iter_any():
                    got += piece
            self.assertEqual(got, DATA[:300])
        self.assertEqual((await self.get())[2], DATA, "one use")

        # A route that does not stream is cut the same way.
        await self.control("POST", "/faults", {"service": "chat_api", "path": "/v1/nothing", "action": "truncate", "truncate_after": 5, "count": 1})
        async with self.session.get(f"https://{self.ready['chat_api']}/v1/nothing") as answer:
            with self.assertRaises(aiohttp.ClientPayloadError):
                await answer.read()

    async def test_demo_peers_have_pictures(self):
        made = await self.control("PUT", "/state/demo-account/tavikaccountid77")
        peer = made["dms"][0]["peer"]
        me = await self.control("GET", f"/state/me/{peer}")
        async with self.session.get(me["avatar_url"]) as answer:
            self.assertEqual(answer.status, 200)
            self.assertEqual(answer.headers["Content-Type"], "image/png")
            self.assertTrue((await answer.read()).startswith(b"\x89PNG\r\n\x1a\n"))


if __name__ == "__main__":
    unittest.main()
