"""generate_table.py on small data files of its own: the categories it
builds and the data it refuses."""

import json
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

import generate_table

HERE = Path(__file__).parent


def entry(hexcode: str, group: str, name: str, glyph: str | None = None) -> dict:
    if glyph is None:
        glyph = "".join(chr(int(part, 16)) for part in hexcode.split("-"))
    return {"emoji": glyph, "hexcode": hexcode, "group": group, "annotation": name}


# One entry per group, in OpenMoji's file order (component after people-body,
# travel before activities, the OpenMoji extras before the Unicode ones).
DATA = [
    entry("1F600", "smileys-emotion", "grinning face"),
    entry("263A-FE0F", "smileys-emotion", "smiling face"),
    entry("1F44B", "people-body", "waving hand"),
    entry("1F9B2", "component", "bald"),
    entry("1F44B-1F3FB", "people-body", "waving hand: light skin tone"),
    entry("1F435", "animals-nature", "monkey face"),
    entry("1F347", "food-drink", "grapes"),
    entry("1F30D-FE0F", "travel-places", "globe showing Europe-Africa"),
    entry("1F383", "activities", "jack-o-lantern"),
    entry("1F453-FE0F", "objects", "glasses"),
    entry("1F3E7", "symbols", "ATM sign"),
    entry("1F3C1", "flags", "chequered flag"),
    entry("E000", "extras-openmoji", "goldfish"),
    entry("1FAD9-200D-1F7E5", "extras-unicode", "jar with red content"),
]


class GenerateTableTest(unittest.TestCase):
    def read(self, data) -> dict:
        with tempfile.TemporaryDirectory() as tmp:
            source = Path(tmp, "openmoji.json")
            source.write_text(json.dumps(data), encoding="utf-8")
            return generate_table.read_rows(source)

    def test_groups_in_the_pickers_order_with_the_components_closing_people(self):
        rows = self.read(DATA)
        self.assertEqual(list(rows), generate_table.ORDER)
        self.assertEqual([code for code, _, _ in rows["People"]], ["1F44B", "1F44B-1F3FB", "1F9B2"])
        self.assertEqual(rows["Smileys"][1], ("263A", "\u263a\ufe0f", "smiling face"))
        self.assertEqual(rows["Unicode Extras"][0][0], "1FAD9-200D-1F7E5")
        self.assertEqual(rows["OpenMoji Extras"][0], ("E000", "\ue000", "goldfish"))

    def test_refuses_faulty_data(self):
        cases = {
            "unknown group": DATA + [entry("1F601", "smileys", "x")],
            "repeated code": DATA + [entry("1F600", "smileys-emotion", "again")],
            "code in lower case": DATA + [entry("1f601", "smileys-emotion", "x")],
            "glyph of another code": DATA + [entry("1F601", "smileys-emotion", "x", glyph="\U0001F602")],
            "empty name": DATA + [entry("1F601", "smileys-emotion", " ")],
            "name with a line break": DATA + [entry("1F601", "smileys-emotion", "a\nb")],
            "missing field": DATA + [{"hexcode": "1F601", "group": "smileys-emotion"}],
            "empty category": [e for e in DATA if e["group"] != "flags"],
            "not a list": {"1F600": "grinning face"},
        }
        for why, data in cases.items():
            with self.subTest(why), self.assertRaises(generate_table.TableError):
                self.read(data)

    def test_writes_a_table_the_picture_script_reads(self):
        with tempfile.TemporaryDirectory() as tmp:
            source, out = Path(tmp, "openmoji.json"), Path(tmp, "emoji_table.inc")
            source.write_text(json.dumps(DATA), encoding="utf-8")
            subprocess.run([sys.executable, "-B", str(HERE / "generate_table.py"), str(source), str(out)],
                           capture_output=True, check=True)
            text = out.read_text(encoding="ascii")
        self.assertIn('{"263A", "\\342\\230\\272\\357\\270\\217", "smiling face"},', text)
        self.assertIn("kCategorySizes[] = {2, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1};", text)


if __name__ == "__main__":
    unittest.main()
