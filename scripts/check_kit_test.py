"""Cases of the kit check: what counts as a copy of the kit, and what not."""

import unittest

from check_kit import dimmed_backdrop, file_faults, literal_runs


class LiteralRuns(unittest.TestCase):
    def test_adjacent_literals_join_and_comments_do_not_count(self):
        text = '// "<svg" in a comment\nconst char* k = "position: fixed; " /* x */ "inset: 0;";\n'
        self.assertEqual([lit for _, lit in literal_runs(text)], ["position: fixed; inset: 0;"])

    def test_raw_strings_and_escapes(self):
        text = 'auto a = R"(<svg a="1">)" "b\\"c";\nchar q = \'"\';\n'
        self.assertEqual([lit for _, lit in literal_runs(text)], ['<svg a="1">b"c'])


class Faults(unittest.TestCase):
    def rules(self, rel, text):
        return [message.split(":")[0] for _, message in file_faults(rel, text)]

    def test_a_hand_built_dimmed_backdrop_fails_outside_the_overlay(self):
        cases = [
            ('"position: fixed; inset: 0; background: rgba(0,0,0,0.55); z-index: 9;"', True),
            ('"position: fixed; top: 0; left: 0; right: 0; bottom: 0; background: rgba(0, 0, 0, .3);"', True),
            ('"position: fixed; inset: 0; background: transparent; z-index: 40;"', False),
            ('"position: fixed; bottom: 0; background: rgba(0,0,0,0.5);"', False),
            ('"position: absolute; inset: 0; background: rgba(0,0,0,0.5);"', False),
        ]
        for literal, fails in cases:
            with self.subTest(literal=literal):
                self.assertEqual(dimmed_backdrop(eval(literal)), fails)
        text = 'div({style("position: fixed; inset: 0; background: rgba(0,0,0,0.5);")});\n'
        self.assertEqual(self.rules("src/ui/x/screen.cpp", text), ["a dimmed full-window backdrop"])
        self.assertEqual(self.rules("src/ui/components/overlay.cpp", text), [])

    def test_svg_refusal_and_trimmed_have_one_home(self):
        svg = 'constexpr const char* kIcon = "<svg viewBox=\\"0 0 24 24\\"></svg>";\n'
        self.assertEqual(self.rules("src/ui/x/screen.cpp", svg), ["an inline <svg"])
        self.assertEqual(self.rules("src/ui/components/icons/icon_markup.h", svg), [])
        refusal = 'toast("You can\'t do this in law enforcement mode");\n'
        self.assertEqual(self.rules("src/ui/x/screen.cpp", refusal), ["the refusal text"])
        self.assertEqual(self.rules("src/ui/app/le_mode/le_mode.h", refusal), [])
        helpers = [
            ("std::string trimmed(std::string_view text) { return {}; }\n", True),
            ("static std::string trimmed(const std::string& text);\n", True),
            ("  std::string trimmed(models::trim_white_space(title));\n", False),
            ("  const std::string trimmed = models::trimmed(text);\n", False),
        ]
        for text, fails in helpers:
            with self.subTest(text=text):
                self.assertEqual(self.rules("src/ui/x/a.cpp", text), ["a local trimmed helper"] if fails else [])
        self.assertEqual(self.rules("src/models/white_space.cpp", helpers[0][0]), [])


if __name__ == "__main__":
    unittest.main()
