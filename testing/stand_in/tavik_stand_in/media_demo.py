"""The "Media demo" direct chat: one message per attachment kind, each a
file the media service serves (`media_blobs.py`): a picture, an MP4 clip,
a WebM clip, an M4A tone, a two-page PDF with Chinese text and a link, a Word document, a workbook, a ZIP, a
gzipped tar and an AV1 clip. The MP4, WebM and M4A are small files made
with GStreamer (`fixtures/`; the WebM by `make_media_demo_webm.sh`); the
AV1 clip is the clip engine's own test clip; the rest are built here."""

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


def write_pdf(objects: list) -> bytes:
    """A PDF of `objects` (object 1 the catalogue) with a correct cross-reference table."""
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


# The report's Chinese lines and the address of its link.
REPORT_CJK = ("会议纪要", "第二页")
REPORT_LINK = "https://example.com/agenda"


def _ucs2(text: str) -> bytes:
    return b"<" + text.encode("utf-16-be").hex().upper().encode() + b">"


def report_pdf_bytes() -> bytes:
    """Two pages. Each has a Latin line in Helvetica and a Chinese line in
    STSong-Light, which the file does not embed and addresses through the
    predefined CMap UniGB-UCS2-H (a reader needs that character map to know
    the text); the first page has a link to REPORT_LINK over "Agenda"."""
    def page_stream(latin: str, chinese: str, extra: bytes = b"") -> bytes:
        return (b"BT /F1 24 Tf 40 700 Td (" + latin.encode() + b") Tj ET "
                b"BT /F2 28 Tf 40 640 Td " + _ucs2(chinese) + b" Tj ET " + extra)

    first = page_stream("Media demo PDF", REPORT_CJK[0], b"BT /F1 20 Tf 40 570 Td (Agenda) Tj ET")
    second = page_stream("Page two", REPORT_CJK[1])
    resources = b"/Resources << /Font << /F1 5 0 R /F2 6 0 R >> >>"
    return write_pdf([
        b"<< /Type /Catalog /Pages 2 0 R >>",
        b"<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>",
        b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 9 0 R " + resources + b" /Annots [11 0 R] >>",
        b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 10 0 R " + resources + b" >>",
        b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
        b"<< /Type /Font /Subtype /Type0 /BaseFont /STSong-Light-UniGB-UCS2-H /Encoding /UniGB-UCS2-H "
        b"/DescendantFonts [7 0 R] >>",
        b"<< /Type /Font /Subtype /CIDFontType0 /BaseFont /STSong-Light /CIDSystemInfo << /Registry (Adobe) "
        b"/Ordering (GB1) /Supplement 4 >> /FontDescriptor 8 0 R /DW 1000 >>",
        b"<< /Type /FontDescriptor /FontName /STSong-Light /Flags 6 /FontBBox [-25 -254 1000 880] /ItalicAngle 0 "
        b"/Ascent 880 /Descent -120 /CapHeight 880 /StemV 93 >>",
        b"<< /Length %d >>\nstream\n" % len(first) + first + b"\nendstream",
        b"<< /Length %d >>\nstream\n" % len(second) + second + b"\nendstream",
        b"<< /Type /Annot /Subtype /Link /Rect [36 560 140 592] /Border [0 0 0] /A << /S /URI /URI ("
        + REPORT_LINK.encode() + b") >> >>",
    ])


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
        ("demo-clip.webm", "pond.webm", "video/webm", read_fixture("media_demo_clip.webm")),
        ("demo-tone.m4a", "tone.m4a", "audio/mp4", read_fixture("media_demo_tone.m4a")),
        ("demo-report.pdf", "report.pdf", "application/pdf", report_pdf_bytes()),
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
