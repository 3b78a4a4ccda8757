"""render_pictures.py on a small table and artwork folder of its own: what
gets a picture, what gets none, and what a second run leaves behind."""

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
{"E000", "\\356\\200\\200", "goldfish"},
{"1F41F-200D-1F7E7", "\\360\\237\\220\\237\\342\\200\\215\\360\\237\\237\\247", "no artwork"},
{"2B50", "\\342\\255\\220", "broken artwork"},
};
"""

# A red disc on a transparent square, as OpenMoji draws on a 72 x 72 view box.
DISC = ('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 72 72">'
        '<circle cx="36" cy="36" r="20" fill="#d22f27"/></svg>')


class RenderPicturesTest(unittest.TestCase):
    def run_script(self, table: Path, svgs: Path, out: Path) -> str:
        done = subprocess.run([sys.executable, "-B", str(HERE / "render_pictures.py"), str(table), str(svgs),
                               str(out)], capture_output=True, text=True, check=True)
        return done.stdout

    def test_draws_the_artwork_by_code_and_nothing_for_the_rest(self):
        with tempfile.TemporaryDirectory() as tmp:
            table, svgs, out = Path(tmp, "table.inc"), Path(tmp, "svg"), Path(tmp, "openmoji")
            table.write_text(TABLE, encoding="ascii")
            svgs.mkdir()
            (svgs / "1F550.svg").write_text(DISC)
            (svgs / "263A-FE0F.svg").write_text(DISC)  # the artwork's name carries FE0F, the code does not
            (svgs / "E000.svg").write_text(DISC)
            (svgs / "2B50.svg").write_text("<svg")
            out.mkdir()
            (out / "1F600.png").write_bytes(b"left from an older table")
            report = self.run_script(table, svgs, out)
            self.assertEqual(sorted(p.name for p in out.iterdir()), ["1F550.png", "263A.png", "E000.png"])
            self.assertIn("3 of 5 drawn; no picture for 1F41F-200D-1F7E7, 2B50", report)
            with Image.open(out / "E000.png") as picture:
                self.assertEqual(picture.size, (72, 72))
                self.assertEqual(picture.mode, "RGBA")
                self.assertEqual(picture.getpixel((0, 0))[3], 0, "transparent corners")
                red, green, blue, alpha = picture.getpixel((36, 36))
                self.assertEqual(alpha, 255)
                self.assertGreater(red, 180)
                self.assertLess(green, 80)

    def test_reads_codes_and_glyphs_of_the_generated_table(self):
        with tempfile.TemporaryDirectory() as tmp:
            table = Path(tmp, "table.inc")
            table.write_text(TABLE, encoding="ascii")
            rows = render_pictures.read_rows(table)
        self.assertEqual(rows[0], ("1F550", "\U0001F550"))
        self.assertEqual(rows[1], ("263A", "\u263a\ufe0f"))
        self.assertEqual(len(rows), 5)


if __name__ == "__main__":
    unittest.main()
