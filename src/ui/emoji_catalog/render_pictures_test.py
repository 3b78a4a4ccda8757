"""render_pictures.py on a small table of its own: what gets a picture,
what gets none, and what a second run leaves behind."""

import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

from PIL import Image

import render_pictures

HERE = Path(__file__).parent

TABLE = """// clang-format off
constexpr EmojiRow kRows[] = {
{"1F550", "\\360\\237\\225\\220", "one o\\342\\200\\231clock"},
{"263A", "\\342\\230\\272\\357\\270\\217", "smiling face"},
{"1F44B-1F3FB", "\\360\\237\\221\\213\\360\\237\\217\\273", "waving hand: light skin tone"},
{"E000", "\\356\\200\\200", "goldfish"},
{"1F41F-200D-1F7E7", "\\360\\237\\220\\237\\342\\200\\215\\360\\237\\237\\247", "no such sequence"},
};
"""


class RenderPicturesTest(unittest.TestCase):
    def run_script(self, table: Path, out: Path) -> str:
        done = subprocess.run([sys.executable, "-B", str(HERE / "render_pictures.py"), str(table), str(out)],
                              capture_output=True, text=True, check=True)
        return done.stdout

    def test_draws_what_the_font_has_and_nothing_for_the_rest(self):
        with tempfile.TemporaryDirectory() as tmp:
            table, out = Path(tmp, "table.inc"), Path(tmp, "openmoji")
            table.write_text(TABLE, encoding="ascii")
            out.mkdir()
            (out / "1F600.png").write_bytes(b"left from an older table")
            report = self.run_script(table, out)
            self.assertEqual(sorted(p.name for p in out.iterdir()),
                             ["1F44B-1F3FB.png", "1F550.png", "263A.png"])
            self.assertIn("no picture for 1F41F-200D-1F7E7, E000", report)
            with Image.open(out / "1F550.png") as clock:
                self.assertEqual(clock.size, (72, 72))
                self.assertEqual(clock.mode, "RGBA")
                self.assertEqual(clock.getpixel((0, 0))[3], 0, "transparent corners")
                self.assertIsNotNone(clock.getchannel("A").getbbox())

    def test_reads_codes_and_glyphs_of_the_generated_table(self):
        with tempfile.TemporaryDirectory() as tmp:
            table = Path(tmp, "table.inc")
            table.write_text(TABLE, encoding="ascii")
            rows = render_pictures.read_rows(table)
        self.assertEqual(rows[0], ("1F550", "\U0001F550"))
        self.assertEqual(rows[1], ("263A", "\u263a\ufe0f"))
        self.assertEqual(len(rows), 5)

    def test_the_catalogue_table_has_every_row(self):
        text = (HERE / "emoji_table.inc").read_text(encoding="ascii")
        sizes = text.split("kCategorySizes[] = {")[1].split("}")[0]
        rows = render_pictures.read_rows(HERE / "emoji_table.inc")
        self.assertEqual(len(rows), sum(int(n) for n in sizes.split(",")))
        self.assertEqual(len({code for code, _ in rows}), len(rows))


if __name__ == "__main__":
    unittest.main()
