"""The file viewer's page scripts in the real web engine against the
stand-in, driven through the fixture's controls (no viewer runs them yet):
a ZIP is listed and an entry saved, a whole-file save cut off mid-body
arrives whole on the retry, a .tar.gz is listed and an entry saved through
the archive library, a workbook is read into tables, and a .docx converted
twice is posted once. Saved files land in TAVIK_DOWNLOAD_DIR."""

import hashlib
import io
import json
import os
import tarfile
import zipfile

from conftest import FIXTURE, control, control_get, seed_store, session_value, wait_for
from test_media_cache import DOWNLOAD_PATH, seed_blob

OWN = "tavikaccountid6"


def zip_bytes(parts):
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as archive:
        for name, data in parts.items():
            archive.writestr(name, data)
    return out.getvalue()


def tar_gz_bytes(parts):
    out = io.BytesIO()
    with tarfile.open(fileobj=out, mode="w:gz") as archive:
        for name, data in parts.items():
            info = tarfile.TarInfo(name)
            info.size = len(data)
            archive.addfile(info, io.BytesIO(data))
    return out.getvalue()


def run_script(run, button, value):
    """Runs one script with `value` as its input; the answer the probe shows."""
    before = int(run.text("fv-runs"))
    run.script(
        "const e = document.getElementById('fv-input'); e.value = arguments[0];"
        " e.dispatchEvent(new Event('input', { bubbles: true }));",
        json.dumps(value),
    )
    wait_for(lambda: run.script("return document.getElementById('fv-input').value") == json.dumps(value), what="the input")
    run.script("document.getElementById(arguments[0]).click();", button)
    wait_for(lambda: int(run.text("fv-runs")) > before, timeout=60, what=f"#{button} to end")
    return run.text("fv-answer")


def saved(folder, name, timeout=30):
    path = folder / name
    # The host names the file before the engine writes it: wait for its bytes.
    wait_for(lambda: path.exists() and path.stat().st_size > 0 and not list(folder.glob("*.wkdownload")),
             timeout=timeout, what=f"{name} saved")
    return path.read_bytes()


def start(launch, home, stand_in, downloads):
    seed_store(home, {"tavikaccountid_session": session_value(OWN)})
    run = launch(FIXTURE, "--app", env={**stand_in.env, "TAVIK_DOWNLOAD_DIR": str(downloads)})
    run.wait_text("store-ready", "ready", timeout=30)
    return run


def test_archives_downloads_tables_and_conversion(launch, home, stand_in, tmp_path):
    downloads = tmp_path / "Downloads"
    run = start(launch, home, stand_in, downloads)

    # A ZIP: the ZIP library comes in on first need, once; an entry this
    # large is inflated in the library's own worker.
    zip_url = seed_blob(stand_in, "bundle.zip", zip_bytes({"docs/": b"", "docs/a/b.txt": b"bee " * 200_000, "top.csv": b"1,2"}))
    assert run.script("return typeof window.fflate") == "undefined"
    assert json.loads(run_script(run, "fv-zip-list", zip_url)) == ["docs/a/b.txt", "top.csv"]
    assert run_script(run, "fv-zip-list", zip_url) == '["docs/a/b.txt","top.csv"]'
    assert run.script("return document.querySelectorAll('script[src=\"/fflate/fflate.js\"]').length") == 1
    assert run_script(run, "fv-zip-entry", {"url": zip_url, "entry": "docs/a/b.txt"}) == "sent"
    assert saved(downloads, "b.txt") == b"bee " * 200_000

    # A whole file cut off mid-body continues on the retry; a taken name is kept.
    data = os.urandom(3_000_000)
    file_url = seed_blob(stand_in, "report.bin", data, "application/octet-stream")
    (downloads / "report.bin").write_bytes(b"already here")
    stand_in.add_fault(
        {"service": "media", "path": DOWNLOAD_PATH + "report.bin", "action": "truncate", "truncate_after": 1_200_000, "count": 1}
    )
    first = run_script(run, "fv-download", {"url": file_url, "name": "report.bin"})
    assert first == "fetch_returned_null (network/CORS/credentials failure inside the resumable fetch)"
    second = run_script(run, "fv-download", {"url": file_url, "name": "report.bin"})
    assert second == "ok: fetched+clicked, blob_size=3000000 blob_type=application/octet-stream"
    assert hashlib.sha256(saved(downloads, "report (1).bin")).hexdigest() == hashlib.sha256(data).hexdigest()
    assert (downloads / "report.bin").read_bytes() == b"already here"
    gets = [r for r in stand_in.requests("media", DOWNLOAD_PATH + "report.bin") if r["method"] == "GET"]
    assert [dict(r["headers"]).get("range") for r in gets] == [None, "bytes=1200000-"]

    # A .tar.gz through the archive library, its worker (a module worker of
    # the page's own origin) and WebAssembly module.
    wasm_type = "return fetch('/libarchivejs/libarchive.wasm').then((r) => r.headers.get('content-type'));"
    assert run.script(wasm_type) == "application/wasm"
    tar_url = seed_blob(stand_in, "logs.tar.gz", tar_gz_bytes({"logs/app.log": b"line\n" * 50, "notes.txt": b"hello"}))
    assert sorted(json.loads(run_script(run, "fv-archive-list", tar_url))) == ["logs/app.log", "notes.txt"]
    assert run_script(run, "fv-archive-entry", {"url": tar_url, "entry": "logs/app.log"}) == "sent"
    assert saved(downloads, "app.log") == b"line\n" * 50

    # A workbook, inflated by the engine's DecompressionStream.
    workbook = zip_bytes(
        {
            "xl/workbook.xml": '<workbook xmlns:r="r"><sheets><sheet name="Q&amp;A" r:id="rId1"/><sheet name="Two" r:id="rId2"/></sheets></workbook>',
            "xl/_rels/workbook.xml.rels": '<Relationships><Relationship Id="rId1" Target="worksheets/sheet1.xml"/>'
            '<Relationship Id="rId2" Target="worksheets/sheet2.xml"/></Relationships>',
            "xl/worksheets/sheet2.xml": '<worksheet><sheetData><row r="1"><c r="A1"><v>7</v></c></row></sheetData></worksheet>',
            "xl/worksheets/sheet1.xml": '<worksheet><sheetData><row r="1"><c r="A1" t="inlineStr"><is><t>&lt;img onerror=x&gt;</t></is></c>'
            '<c r="B1"><v>42</v></c></row></sheetData></worksheet>',
        }
    )
    sheet_url = seed_blob(stand_in, "book.xlsx", workbook)
    grid = run_script(run, "fv-doc-text", {"url": sheet_url, "kind": "xlsx"})
    assert ">2 sheets</div>" in grid and ">Q&amp;A</div>" in grid and "&lt;img onerror=x&gt;" in grid
    run.script(
        "const box = document.createElement('div'); box.id = 'fv-grid';"
        " box.style.cssText = 'position: fixed; left: 0; right: 0; bottom: 0; height: 300px; overflow: auto; padding: 12px 14px; background: #000; color: #DBDEE1;"
        " --tc-separator: #3f4147; --tc-input-bg: #383A40; --tc-bg-secondary: #2b2d31; --tc-text-primary: #DBDEE1; --tc-text-secondary: #949BA4;';"
        " box.innerHTML = arguments[0]; document.body.appendChild(box);",
        grid,
    )
    assert run.script("return document.querySelectorAll('#fv-grid img, #fv-grid script').length") == 0
    assert run.script("return [...document.querySelectorAll('#fv-grid td, #fv-grid th')].map(c => c.textContent)") == ["<img onerror=x>", "42", "7"]
    # The tabs' inline handler runs from inserted HTML: the second tab shows its sheet.
    shown = "return [...document.querySelectorAll('#fv-grid [data-app-sheet]')].map(s => s.style.display);"
    assert run.script(shown) == ["", "none"]
    run.script("document.querySelector('#fv-grid [data-app-tab=\"app-sheet-1\"]').click();")
    assert run.script(shown) == ["none", ""]

    # A .docx converted twice: one POST, one PDF on the media service.
    docx = zip_bytes({"word/document.xml": "<w:document><w:body><w:p><w:r><w:t>Plan</w:t></w:r></w:p></w:body></w:document>"})
    doc_url = seed_blob(stand_in, "plan.docx", docx)
    control(stand_in, "PUT", "/state/convert", {})
    pdf_url = run_script(run, "fv-convert", {"url": doc_url, "name": "Q3 plan.docx"})
    assert pdf_url.startswith("https://") and pdf_url.endswith(".pdf")
    assert run_script(run, "fv-convert", {"url": doc_url, "name": "Q3 plan.docx"}) == pdf_url
    assert control_get(stand_in, "state/convert") == {"calls": 1, "names": ["Q3 plan.docx"]}

    run.screenshot("file_viewer_scripts")
    assert run.close() == 0
