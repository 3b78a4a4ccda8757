"""The chat API's office conversion on the stand-in: a .docx and a .pptx
become one-page PDFs served by the media service, the bearer is required,
the knobs bend the answer and the calls are counted."""

import io
import json
import unittest
import zipfile

from running_stand_in import RunningStandInTest

PATH = "/v1/convert/office-to-pdf?name="


def office_file(parts: dict) -> bytes:
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w") as archive:
        for name, text in parts.items():
            archive.writestr(name, text)
    return out.getvalue()


DOCX = office_file({"word/document.xml": '<w:document><w:body><w:p><w:r><w:t>Quarterly (plan)</w:t></w:r></w:p></w:body></w:document>'})
PPTX = office_file(
    {
        "ppt/slides/slide2.xml": "<p:sld><a:t>second</a:t></p:sld>",
        "ppt/slides/slide1.xml": "<p:sld><a:t>first</a:t></p:sld>",
    }
)


class OfficeConvertTest(RunningStandInTest):
    async def asyncSetUp(self):
        await super().asyncSetUp()
        await self.knobs({})

    async def asyncTearDown(self):
        await self.session.close()

    async def knobs(self, knobs):
        async with self.session.put(self.ready["control"] + "/state/convert", json=knobs) as answer:
            assert answer.status == 200

    async def convert(self, data, name="a.docx", token="tok-1"):
        headers = {"Content-Type": "application/octet-stream"}
        if token:
            headers["Authorization"] = "Bearer " + token
        async with self.session.post(f"https://{self.ready['chat_api']}{PATH}{name}", data=data, headers=headers) as answer:
            return answer.status, await answer.read()

    async def test_documents_become_pdfs_on_the_media_service(self):
        for data, words in ((DOCX, [b"Quarterly \\(plan\\)"]), (PPTX, [b"first", b"second"])):
            status, body = await self.convert(data)
            self.assertEqual(status, 200)
            url = json.loads(body)["url"]
            async with self.session.get(url) as answer:
                pdf = await answer.read()
                self.assertEqual(answer.headers["Content-Type"], "application/pdf")
            self.assertTrue(pdf.startswith(b"%PDF-1.4") and pdf.rstrip().endswith(b"%%EOF"))
            for word in words:
                self.assertIn(word, pdf)
            self.assertLessEqual(pdf.index(words[0]), pdf.index(words[-1]))

    async def test_refusals_knobs_and_the_count(self):
        self.assertEqual((await self.convert(DOCX, token=""))[0], 401)
        self.assertEqual((await self.convert(b"not a zip"))[0], 422)
        for knobs, expected in (({"status": 500}, (500, None)), ({"answer": "{}"}, (200, b"{}")), ({"empty_url": True}, (200, b'{"url": ""}'))):
            await self.knobs(knobs)
            status, body = await self.convert(DOCX, name="b%20c.docx")
            self.assertEqual(status, expected[0])
            if expected[1] is not None:
                self.assertEqual(body, expected[1])
        async with self.session.get(self.ready["control"] + "/state/convert") as answer:
            calls = await answer.json()
        # The refused bearer is not a call.
        self.assertEqual(calls, {"calls": 4, "names": ["a.docx", "b c.docx", "b c.docx", "b c.docx"]})


if __name__ == "__main__":
    unittest.main()
