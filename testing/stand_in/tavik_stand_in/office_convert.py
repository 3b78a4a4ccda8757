"""The chat API's office conversion: POST /v1/convert/office-to-pdf?name=
with a bearer and the document's bytes. The stand-in converts without an
office suite: it reads the text of a .docx (word/document.xml) or a .pptx
(the slides in order) with zipfile, writes a one-page PDF of its own that
shows the file name and the first lines of that text, seeds it as a media
file and answers {"url": the PDF's media URL}. A body that is no such
document answers 422.

Control: PUT /state/convert with knobs {"status": a status every conversion
answers instead, "answer": a raw JSON body answered instead (such as "{}"),
"empty_url": true to answer {"url": ""}}; {} puts the defaults back and
forgets the calls. GET /state/convert: {"calls": how many conversions were
asked for, "names": their names in order}."""

import hashlib
import io
import re
import zipfile

from aiohttp import web

from .chat_api import bearer_account

TEXT_RUN = re.compile(rb"<(?:\w+:)?t(?:\s[^>]*)?>([^<]*)</(?:\w+:)?t>")
SLIDE = re.compile(r"^ppt/slides/slide(\d+)\.xml$")
LINES = 30


def document_text(data: bytes) -> list:
    """The document's text runs, in reading order; ValueError when the bytes
    are no Word or PowerPoint document."""
    try:
        archive = zipfile.ZipFile(io.BytesIO(data))
        names = archive.namelist()
        if "word/document.xml" in names:
            parts = ["word/document.xml"]
        else:
            slides = sorted((int(m.group(1)), n) for n in names if (m := SLIDE.match(n)))
            parts = [n for _, n in slides]
        if not parts:
            raise ValueError("no document part")
        runs = []
        for part in parts:
            runs += [m.group(1).decode("utf-8", "replace") for m in TEXT_RUN.finditer(archive.read(part))]
        return runs
    except (zipfile.BadZipFile, KeyError, OSError) as error:
        raise ValueError(str(error)) from error


def _pdf_text(text: str) -> str:
    # PDF's standard fonts know Latin-1; the rest shows as "?".
    latin = text.encode("latin-1", "replace").decode("latin-1")
    return latin.replace("\\", "\\\\").replace("(", "\\(").replace(")", "\\)")


def one_page_pdf(title: str, lines: list) -> bytes:
    """A one-page PDF of our own: the title, then the lines."""
    content = ["BT", "/F1 16 Tf", "56 790 Td", f"({_pdf_text(title)}) Tj", "/F1 11 Tf", "0 -28 Td"]
    for line in lines[:LINES]:
        content += [f"({_pdf_text(line[:90])}) Tj", "0 -16 Td"]
    content.append("ET")
    stream = "\n".join(content).encode("latin-1")
    objects = [
        b"<< /Type /Catalog /Pages 2 0 R >>",
        b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 4 0 R >> >> /Contents 5 0 R >>",
        b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
        b"<< /Length " + str(len(stream)).encode() + b" >>\nstream\n" + stream + b"\nendstream",
    ]
    out = bytearray(b"%PDF-1.4\n")
    offsets = []
    for number, body in enumerate(objects, start=1):
        offsets.append(len(out))
        out += f"{number} 0 obj\n".encode() + body + b"\nendobj\n"
    xref = len(out)
    out += f"xref\n0 {len(objects) + 1}\n0000000000 65535 f \n".encode()
    for offset in offsets:
        out += f"{offset:010d} 00000 n \n".encode()
    out += f"trailer\n<< /Size {len(objects) + 1} /Root 1 0 R >>\nstartxref\n{xref}\n%%EOF\n".encode()
    return bytes(out)


class OfficeConvert:
    def __init__(self, media_blobs):
        self.media_blobs = media_blobs
        self.knobs = {}
        self.names = []

    def routes(self) -> list:
        async def convert(request):
            bearer_account(request)
            name = request.query.get("name", "")
            self.names.append(name)
            if self.knobs.get("status"):
                return web.json_response({"error": "conversion_failed"}, status=int(self.knobs["status"]))
            if self.knobs.get("answer") is not None:
                return web.Response(text=self.knobs["answer"], content_type="application/json")
            if self.knobs.get("empty_url"):
                return web.json_response({"url": ""})
            data = await request.read()
            try:
                runs = document_text(data)
            except ValueError:
                return web.json_response({"error": "unreadable_document"}, status=422)
            pdf = one_page_pdf(name or "document", runs)
            url = self.media_blobs.seed(f"converted-{hashlib.sha256(data).hexdigest()[:32]}.pdf", pdf, "application/pdf")
            return web.json_response({"url": url})

        return [web.post("/v1/convert/office-to-pdf", convert)]

    def control_routes(self) -> list:
        async def put_knobs(request):
            self.knobs = dict(await request.json())
            if not self.knobs:
                self.names = []
            return web.json_response({"ok": True})

        async def get_calls(request):
            return web.json_response({"calls": len(self.names), "names": self.names})

        return [web.put("/state/convert", put_knobs), web.get("/state/convert", get_calls)]
