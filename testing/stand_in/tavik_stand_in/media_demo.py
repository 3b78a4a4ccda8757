"""The "Media demo" direct chat: one message per attachment kind, each a
file the media service serves (`media_blobs.py`): a picture, an MP4 clip,
an M4A tone, a PDF, a Word document, a workbook, a ZIP, a gzipped tar and
an AV1 clip. The MP4 and M4A are small files made with GStreamer
(`fixtures/`); the AV1 clip is the clip engine's own test clip; the rest
are built here."""

import io
import os
import tarfile
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.normpath(os.path.join(HERE, "..", "..", ".."))
AV1_CLIP = os.path.join(REPO, "src", "media", "av1_decode", "testing", "moving_64x48_420.tva1")

PEER = ("9004", "Media demo", "mediademo")
ZIP_ENTRIES = {"notes.txt": b"Seeds to swap on Saturday.\n", "plans/bed-a.csv": b"row,crop\n1,kale\n"}
TAR_ENTRIES = {"readme.md": b"# Garden log\n", "photos/list.txt": b"tomato.jpg\n"}


def pdf_bytes(text: str = "Media demo PDF") -> bytes:
    """A one-page PDF that shows `text`, with a correct cross-reference table."""
    stream = f"BT /F1 24 Tf 40 700 Td ({text}) Tj ET".encode()
    objects = [
        b"<< /Type /Catalog /Pages 2 0 R >>",
        b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R "
        b"/Resources << /Font << /F1 5 0 R >> >> >>",
        b"<< /Length %d >>\nstream\n" % len(stream) + stream + b"\nendstream",
        b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
    ]
    out = bytearray(b"%PDF-1.4\n")
    offsets = []
    for number, body in enumerate(objects, start=1):
        offsets.append(len(out))
        out += b"%d 0 obj\n" % number + body + b"\nendobj\n"
    xref = len(out)
    out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
    for offset in offsets:
        out += b"%010d 00000 n \n" % offset
    out += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(objects) + 1, xref)
    return bytes(out)


def zip_bytes(entries: dict) -> bytes:
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, "w", zipfile.ZIP_DEFLATED) as archive:
        for name, data in entries.items():
            archive.writestr(name, data)
    return buffer.getvalue()


def tar_gz_bytes(entries: dict) -> bytes:
    buffer = io.BytesIO()
    with tarfile.open(fileobj=buffer, mode="w:gz") as archive:
        for name, data in entries.items():
            info = tarfile.TarInfo(name)
            info.size = len(data)
            archive.addfile(info, io.BytesIO(data))
    return buffer.getvalue()


def docx_bytes() -> bytes:
    return zip_bytes({
        "[Content_Types].xml": b'<?xml version="1.0"?><Types xmlns="http://schemas.openxmlformats.org/package/'
                               b'2006/content-types"/>',
        "word/document.xml": b'<?xml version="1.0"?><w:document xmlns:w="http://schemas.openxmlformats.org/'
                             b'wordprocessingml/2006/main"><w:body><w:p><w:r><w:t>Minutes</w:t></w:r></w:p>'
                             b"</w:body></w:document>",
    })


def xlsx_bytes() -> bytes:
    rows = (b'<row r="1"><c r="A1" t="inlineStr"><is><t>Crop</t></is></c><c r="B1" t="inlineStr"><is><t>Beds'
            b'</t></is></c></row><row r="2"><c r="A2" t="inlineStr"><is><t>Kale</t></is></c><c r="B2"><v>3</v>'
            b"</c></row>")
    return zip_bytes({"xl/worksheets/sheet1.xml": b"<worksheet><sheetData>" + rows + b"</sheetData></worksheet>"})


def read_fixture(name: str) -> bytes:
    with open(os.path.join(HERE, "fixtures", name), "rb") as handle:
        return handle.read()


def size_label(data: bytes) -> str:
    return f"{len(data) / 1024:.1f} KB"


def media_demo_files(picture: bytes) -> list:
    """(seeded name, file name, MIME type, bytes) in the order the chat shows them."""
    with open(AV1_CLIP, "rb") as handle:
        clip = handle.read()
    return [
        ("demo-picture.png", "garden.png", "image/png", picture),
        ("demo-clip.mp4", "walk.mp4", "video/mp4", read_fixture("media_demo_clip.mp4")),
        ("demo-tone.m4a", "tone.m4a", "audio/mp4", read_fixture("media_demo_tone.m4a")),
        ("demo-report.pdf", "report.pdf", "application/pdf", pdf_bytes()),
        ("demo-minutes.docx", "minutes.docx",
         "application/vnd.openxmlformats-officedocument.wordprocessingml.document", docx_bytes()),
        ("demo-beds.xlsx", "beds.xlsx", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet",
         xlsx_bytes()),
        ("demo-bundle.zip", "bundle.zip", "application/zip", zip_bytes(ZIP_ENTRIES)),
        ("demo-log.tar.gz", "log.tar.gz", "application/gzip", tar_gz_bytes(TAR_ENTRIES)),
        ("demo-clip.tva1", "moving.tva1", "video/av1", clip),
    ]


def media_demo_rows(peer: str, first_ms: int, media, picture: bytes, snowflake) -> list:
    """The chat's messages from `peer`, one attachment each, 30 s apart."""
    rows = []
    for i, (seeded, name, mime, data) in enumerate(media_demo_files(picture)):
        url = media.seed(seeded, data, mime)
        rows.append({"message_id": snowflake(first_ms + i * 30_000, 40 + i), "author_id": peer,
                     "body": f"[file:{url}|{mime}|{name}|{size_label(data)}]"})
    return rows
