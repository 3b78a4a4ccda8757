"""Cases of the icon set's generator: what it takes as an icon, and what not."""

import pathlib
import tempfile
import unittest

from gen_icon_set import main

LINE = ('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24" fill="none" stroke="currentColor" '
        'stroke-width="2">{}</svg>\n')
SOLID = '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24" fill="currentColor" stroke="none">{}</svg>\n'


class Generator(unittest.TestCase):
    def run_on(self, files):
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        root = pathlib.Path(folder.name)
        (root / "icons").mkdir()
        for name, text in files.items():
            (root / "icons" / name).write_text(text)
        main(str(root / "icons"), str(root / "out" / "icon_set.h"), str(root / "out" / "icon_set.cpp"))
        return (root / "out" / "icon_set.h").read_text(), (root / "out" / "icon_set.cpp").read_text()

    def test_names_become_enumerators_and_shapes_are_kept_without_white_space(self):
        header, source = self.run_on({
            "chevron_left.svg": LINE.format('\n  <path d="M15 18l-6-6 6-6"/>\n'),
            "dot.svg": SOLID.format('<circle cx="12" cy="12" r="5"/>'),
        })
        self.assertIn("  ChevronLeft,\n  Dot,\n", header)
        self.assertIn("kIconCount = 2;", header)
        self.assertIn('{"chevron_left", R"svg(<path d="M15 18l-6-6 6-6"/>)svg", false}', source)
        self.assertIn('{"dot", R"svg(<circle cx="12" cy="12" r="5"/>)svg", true}', source)

    def test_what_is_not_an_icon_of_the_set_fails(self):
        cases = {
            "another grid": {"a.svg": LINE.replace("0 0 24 24", "0 0 16 16").format('<path d="M1 1h2"/>')},
            "a script": {"a.svg": LINE.format('<script>alert(1)</script>')},
            "an image": {"a.svg": LINE.format('<image href="https://example.com/a.png"/>')},
            "a coloured fill": {"a.svg": SOLID.replace('fill="currentColor"', 'fill="#fff"').format('<path d="M1 1h2"/>')},
            "no shapes": {"a.svg": LINE.format("")},
            "a name with capitals": {"Pen.svg": LINE.format('<path d="M1 1h2"/>')},
            "the same shapes twice": {"a.svg": LINE.format('<path d="M1 1h2"/>'),
                                      "b.svg": LINE.format('\n<path d="M1 1h2"/>\n')},
        }
        for label, files in cases.items():
            with self.subTest(label), self.assertRaises(SystemExit):
                self.run_on(files)


if __name__ == "__main__":
    unittest.main()
