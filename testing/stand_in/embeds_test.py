"""The embeds listener on the stand-in: the maps place pages draw a map of their
query and the Street View page names its own,
the clip picture is a JPEG served from the media files, the players answer
HTML, and the written program configuration points the embed hosts here."""

import json
import unittest
from pathlib import Path

from running_stand_in import RunningStandInTest


class EmbedsTest(RunningStandInTest):
    async def asyncTearDown(self):
        await self.session.close()

    async def get(self, path):
        async with self.session.get(f"https://{self.ready['embeds']}{path}") as answer:
            return answer.status, answer.headers.get("Content-Type", ""), await answer.read()

    async def test_pages_and_the_clip_picture(self):
        status, kind, body = await self.get("/maps/embed/v1/place?key=k&q=1.500000,103.250000&zoom=15")
        self.assertEqual((status, kind.split(";")[0]), (200, "text/html"))
        self.assertIn(b'<svg id="embed-place"', body)
        self.assertIn(b"1.500000,103.250000</p>", body)
        # The place page the location sheet previews draws the same map; a
        # query that is no place still draws one, its text escaped.
        status, kind, same = await self.get("/maps?q=1.500000,103.250000&output=embed")
        self.assertEqual((status, kind.split(";")[0], same), (200, "text/html", body))
        status, _, body = await self.get("/maps?q=<b>&output=embed")
        self.assertEqual(status, 200)
        self.assertIn(b"&lt;b&gt;</p>", body)
        self.assertNotIn(b"<b>", body)
        status, _, body = await self.get("/maps/embed/v1/streetview?key=k&location=<b>")
        self.assertIn(b"Street View at &lt;b&gt;", body)
        status, kind, body = await self.get("/vi/aqz-KE-bpKQ/hqdefault.jpg")
        self.assertEqual((status, kind, body[:3]), (200, "image/jpeg", b"\xff\xd8\xff"))
        status, _, body = await self.get("/embed/aqz-KE-bpKQ?autoplay=0")
        self.assertIn(b"Player of aqz-KE-bpKQ", body)
        status, _, body = await self.get("/player/v1/7106594312292453675")
        self.assertIn(b"Short video 7106594312292453675", body)
        async with self.session.get(self.ready["control"] + "/state/embeds") as answer:
            asked = (await answer.json())["asked"]
        self.assertEqual(asked[4], "/vi/aqz-KE-bpKQ/hqdefault.jpg")
        self.assertEqual(asked[5], "/embed/aqz-KE-bpKQ?autoplay=0")

    async def test_program_configuration_points_the_embed_hosts_here(self):
        config = json.loads(Path(self.ready["config_file"]).read_text(encoding="utf-8"))
        host = self.ready["embeds"]
        self.assertEqual(config["maps"]["embed_host"], host)
        self.assertEqual(config["embeds"]["video_service"]["thumbnail_host"], host)
        self.assertEqual(config["embeds"]["video_service"]["embed_host"], host)
        self.assertEqual(config["embeds"]["short_video"]["embed_host"], host)


if __name__ == "__main__":
    unittest.main()
