"""The media service's GIF proxy on the stand-in: the list and share routes
need a bearer, the pictures are real animated GIFs served to the page with
its CORS headers, and search narrows the trending list."""

import unittest

from running_stand_in import RunningStandInTest

PAGE_ORIGIN = "veltra://index.html"


class GifProxyTest(RunningStandInTest):
    async def asyncSetUp(self):
        await super().asyncSetUp()
        await self.session.put(self.ready["control"] + "/state/gifs", json={})

    async def asyncTearDown(self):
        await self.session.close()

    def media(self, path):
        return f"https://{self.ready['media']}{path}"

    async def test_lists_and_shares_need_a_bearer(self):
        for method, path in (("GET", "/v1/gifs/trending?page=1&per_page=20"), ("GET", "/v1/gifs/search?q=cat"),
                             ("POST", "/v1/gifs/share/cat-1")):
            async with self.session.request(method, self.media(path)) as answer:
                self.assertEqual(answer.status, 401, path)
        async with self.session.get(self.ready["control"] + "/state/gifs/shares") as answer:
            self.assertEqual((await answer.json())["shares"], [])

    async def test_pages_search_and_pictures(self):
        bearer = {"Authorization": "Bearer t7"}
        async with self.session.get(self.media("/v1/gifs/trending?page=2&per_page=20"), headers=bearer) as answer:
            page = (await answer.json())["data"]
        self.assertEqual(len(page["data"]), 10)
        self.assertFalse(page["has_next"])
        async with self.session.get(self.media("/v1/gifs/search?q=CAT&page=1&per_page=20"), headers=bearer) as answer:
            found = (await answer.json())["data"]["data"]
        self.assertEqual([g["slug"] for g in found], ["cat-1", "cat-7", "cat-13", "cat-19", "cat-25"])
        files = found[0]["file"]
        self.assertEqual(sorted(files), ["hd", "md", "sm"])
        url = files["md"]["gif"]["url"]
        self.assertTrue(url.startswith("https://"))
        async with self.session.get(url, headers={"Origin": PAGE_ORIGIN}) as answer:
            self.assertEqual(answer.status, 200)
            self.assertEqual(answer.headers["Content-Type"], "image/gif")
            self.assertEqual(answer.headers["Access-Control-Allow-Origin"], PAGE_ORIGIN)
            self.assertTrue((await answer.read()).startswith(b"GIF89a"))

        async with self.session.post(self.media("/v1/gifs/share/cat-1"), headers=bearer) as answer:
            self.assertEqual(answer.status, 200)
        async with self.session.get(self.ready["control"] + "/state/gifs/shares") as answer:
            self.assertEqual((await answer.json())["shares"], [["t7", "cat-1"]])

    async def test_a_seeded_answer_text_replaces_the_lists(self):
        await self.session.put(self.ready["control"] + "/state/gifs", json={"answer_text": "{}"})
        async with self.session.get(self.media("/v1/gifs/trending"), headers={"Authorization": "Bearer t"}) as answer:
            self.assertEqual(await answer.text(), "{}")


if __name__ == "__main__":
    unittest.main()
