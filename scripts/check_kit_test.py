"""Cases of the kit check: what counts as a copy of the kit, and what not."""

import pathlib
import tempfile
import unittest

from check_kit import dimmed_backdrop, file_faults, literal_runs, product_files


class ProductFiles(unittest.TestCase):
    def test_the_host_is_read_as_well_as_src_and_tests_are_not(self):
        with tempfile.TemporaryDirectory() as folder:
            root = pathlib.Path(folder)
            for rel in ("src/ui/a.cpp", "desktop_host/b.cpp", "desktop_host/b_test.cpp",
                        "desktop_host/testing/c.h", "veltra/d.cpp"):
                (root / rel).parent.mkdir(parents=True, exist_ok=True)
                (root / rel).write_text("")
            self.assertEqual([rel for _, rel in product_files(root)], ["src/ui/a.cpp", "desktop_host/b.cpp"])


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
            ('"position: absolute; inset: 0; background: rgba(0,0,0,0.5);"', True),
            ('"position: absolute; inset: 0; background: transparent; z-index: 5099;"', False),
            ('"position: absolute; inset: 0; background: #000; display: flex;"', False),
            ('"position: relative; inset: 0; background: rgba(0,0,0,0.5);"', False),
        ]
        for literal, fails in cases:
            with self.subTest(literal=literal):
                self.assertEqual(dimmed_backdrop(eval(literal)), fails)
        text = 'div({style("position: fixed; inset: 0; background: rgba(0,0,0,0.5);")});\n'
        self.assertEqual(self.rules("src/ui/x/screen.cpp", text), ["a dimmed backdrop"])
        self.assertEqual(self.rules("src/ui/components/overlay.cpp", text), [])

    def test_icon_shapes_without_an_svg_belong_to_the_icon_set(self):
        cases = [
            ('constexpr const char* kReply = "<path d=\\"M9 14L4 9l5-5\\"/>";\n', True),
            ('auto dot = R"(<circle cx="12" cy="12" r="3"/>)";\n', True),
            ('auto row = fmt::format(R"(<rect x="30" y="{}" width="40"/>)", y);\n', True),
            ('auto a = "<polyline points=\\"1 2\\"/><line x1=\\"1\\"/>";\n', True),
            ('// GET <path>?target=<encoded target>\n', False),
            ('auto g = "<linearGradient id=\\"a\\">";\n', False),
            ('auto url = "/api/<pathname>";\n', False),
        ]
        for text, fails in cases:
            with self.subTest(text=text):
                self.assertEqual(self.rules("desktop_host/x.cpp", text), ["inline icon markup"] if fails else [])
        # Shapes kept beside the set are a copy of it too.
        self.assertEqual(self.rules("src/ui/components/icons/menu_icons.h", cases[0][0]), ["inline icon markup"])
        self.assertEqual(self.rules("src/ui/components/icons/guide_drawings.h", cases[2][0]), [])

    def test_svg_refusal_and_trimmed_have_one_home(self):
        svg = 'constexpr const char* kIcon = "<svg viewBox=\\"0 0 24 24\\"></svg>";\n'
        self.assertEqual(self.rules("src/ui/x/screen.cpp", svg), ["inline icon markup"])
        self.assertEqual(self.rules("src/ui/components/icons.cpp", svg), [])
        refusal = 'toast("You can\'t do this in law enforcement mode");\n'
        self.assertEqual(self.rules("src/ui/x/screen.cpp", refusal), ["the refusal text"])
        self.assertEqual(self.rules("src/ui/state/le_mode/le_mode.h", refusal), [])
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

    def test_a_theme_colour_is_named_in_the_palette_only(self):
        cases = [
            ('constexpr const char* kSeparator = "var(--tc-separator)";\n', True),
            ('  constexpr std::string_view kSecondary = "var(--tc-text-secondary)";\n', True),
            # Using a colour, or a local that is not a named constant, is not naming it again.
            ('div({style(fmt::format(kRow, "var(--tc-separator)"))});\n', False),
            ('  const std::string colour = muted ? "var(--tc-text-secondary)" : kText;\n', False),
            ('constexpr const char* kRow = "border-bottom: 1px solid var(--tc-separator);";\n', False),
        ]
        for text, fails in cases:
            with self.subTest(text=text):
                self.assertEqual(self.rules("src/ui/x/screen.cpp", text), ["a theme colour named again"] if fails else [])
        self.assertEqual(self.rules("src/ui/components/palette.h", cases[0][0]), [])

    def test_a_trim_under_another_name_fails(self):
        renamed = [
            ("std::string normalised(std::string_view text) {\n"
             "  const auto first = text.find_first_not_of(\" \\t\\n\\r\\f\\v\");\n"
             "  if (first == std::string_view::npos) return {};\n"
             "  const auto last = text.find_last_not_of(\" \\t\\n\\r\\f\\v\");\n"
             "  return lower(text.substr(first, last - first + 1));\n}\n", True),
            ("std::string_view trim(std::string_view text) {\n  constexpr std::string_view kSpace = \" \\t\";\n"
             "  auto first = text.find_first_not_of(kSpace);\n"
             "  return text.substr(first, text.find_last_not_of(kSpace) - first + 1);\n}\n", True),
            ("std::string clean(std::string_view text) {\n"
             "  while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);\n"
             "  while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);\n"
             "  return std::string(text);\n}\n", True),
            ("  while (!s.empty() && std::isspace(s.front())) s.remove_prefix(1);\n"
             "  while (!s.empty() && std::isspace(s.back())) s.remove_suffix(1);\n", True),
            # Not white space: a slug's dashes, a key's underscores, a line end.
            ("  auto first = slug.find_first_not_of('-');\n"
             "  return slug.substr(first, slug.find_last_not_of('-') - first + 1);\n", False),
            ("  while (!line.empty() && line.back() == '\\r') line.remove_suffix(1);\n", False),
        ]
        for text, fails in renamed:
            with self.subTest(text=text):
                self.assertEqual(self.rules("desktop_host/a.cpp", text), ["a local trim"] if fails else [])
        self.assertEqual(self.rules("src/models/white_space.cpp", renamed[0][0]), [])


if __name__ == "__main__":
    unittest.main()
