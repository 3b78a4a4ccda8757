"""The include check on a tiny tree: what it must refuse and what it lets pass."""

import os
import subprocess
import sys
import tempfile
import textwrap
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check_includes.py")

TABLE = """\
# name\tlayer\tfolder
runtime\t0\trt
store\t2\tlib/store
store_records\t1\tlib/store/proto
api\t3\tlib/api
account\t3\tlib/api/account
feature\t4\tlib/feature
screen\t5\tlib/feature/screen
frame\t5\tlib/view/frame
pane\t5\tlib/view/pane
bar\t5\tlib/view/bar
frame_globals\t2\tlib/view/frame/globals
"""


# The same kind of table with each module's DEPS and TEST_DEPS, as configuring writes it.
LINKED_TABLE = """\
# name\tlayer\tfolder\tdeps\ttest deps
runtime\t0\trt\tfmt::fmt\t
store\t2\tlib/store\truntime\truntime_testing
store_records\t1\tlib/store/proto\t\t
api\t3\tlib/api\tstore\t
feature\t4\tlib/feature\tapi\tstore_testing,stand_in_harness
other\t4\tlib/other\tapi\t
"""


class CheckIncludes(unittest.TestCase):
    def run_check(self, files, exceptions=None, areas=None, table=TABLE):
        with tempfile.TemporaryDirectory() as root:
            for path, text in files.items():
                os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
                with open(os.path.join(root, path), "w", encoding="utf-8") as f:
                    f.write(textwrap.dedent(text))
            with open(os.path.join(root, "table.tsv"), "w", encoding="utf-8") as f:
                f.write(table)
            args = [sys.executable, SCRIPT, os.path.join(root, "table.tsv"), root]
            if exceptions is not None or areas is not None:
                with open(os.path.join(root, "exceptions.txt"), "w", encoding="utf-8") as f:
                    f.write(exceptions or "")
                args.append(os.path.join(root, "exceptions.txt"))
            if areas is not None:
                with open(os.path.join(root, "areas.txt"), "w", encoding="utf-8") as f:
                    f.write(areas)
                args.append(os.path.join(root, "areas.txt"))
            done = subprocess.run(args, capture_output=True, text=True)
            self.stderr = done.stderr
            return done.returncode, done.stdout

    def test_upward_includes_fail_and_name_both_modules(self):
        cases = [
            # (file, its text, what the report must say)
            ("lib/store/cache.cpp", '#include "lib/api/request.h"\n',
             'lib/store/cache.cpp:1: store (layer 2) includes "lib/api/request.h" of api (layer 3)'),
            # The longest folder owns the file: account's header is layer 3, not the feature's.
            ("lib/api/account/me.h", '#pragma once\n  #  include "lib/feature/sync.h"\n',
             'lib/api/account/me.h:2: account (layer 3) includes "lib/feature/sync.h" of feature (layer 4)'),
            # State never reaches a screen, even one in its own folder.
            ("lib/feature/callback.cpp", '#include "lib/feature/screen/sign_in.h"\n',
             'lib/feature/callback.cpp:1: feature (layer 4) includes "lib/feature/screen/sign_in.h" of screen (layer 5)'),
            # A test file is held to its module's layer too.
            ("rt/task_test.cpp", '#include "lib/store/proto/rec.pb.h"\n',
             'rt/task_test.cpp:1: runtime (layer 0) includes "lib/store/proto/rec.pb.h" of store_records (layer 1)'),
        ]
        for path, text, report in cases:
            with self.subTest(path):
                code, out = self.run_check({path: text})
                self.assertEqual(code, 1)
                self.assertEqual(out.strip(), report)

    def test_includes_at_or_below_the_layer_pass(self):
        code, out = self.run_check({
            "lib/feature/sync.cpp": '#include "lib/api/account/me.h"\n#include "lib/store/cache.h"\n',
            # Generated records are layer 1, whatever module holds their .proto.
            "lib/store/cache.h": '#include "lib/store/proto/rec.pb.h"\n#include <vector>\n',
            "lib/api/account/me.h": '#include "lib/api/request.h"\n#include "gtest/gtest.h"\n',
            # Outside every module folder: not checked.
            "tools/gen.cpp": '#include "lib/feature/sync.h"\n',
        })
        self.assertEqual((code, out), (0, ""))

    def test_a_listed_exception_passes_and_others_still_fail(self):
        files = {
            "lib/api/request.cpp": '#include "lib/feature/sync.h"\n',
            "lib/store/cache.cpp": '#include "lib/feature/sync.h"\n',
        }
        code, out = self.run_check(files, "# from -> to: why\napi -> feature: moves up soon\n")
        self.assertEqual(code, 1)
        self.assertIn("lib/store/cache.cpp:1: store (layer 2)", out)
        self.assertNotIn("lib/api/request.cpp", out)

    def test_an_area_includes_neither_its_frame_nor_another_area(self):
        areas = "# frame: areas\nframe: pane bar\n"
        code, out = self.run_check({
            "lib/view/pane/pane.cpp": '#include "lib/view/frame/state.h"\n#include "lib/view/bar/bar.h"\n'
                                      '#include "lib/view/pane/own.h"\n#include "lib/view/frame/globals/keys.h"\n'
                                      '#include "lib/feature/sync.h"\n',
            # The frame places its areas: that way is allowed.
            "lib/view/frame/layout.cpp": '#include "lib/view/pane/pane.h"\n#include "lib/view/bar/bar.h"\n',
        }, areas=areas)
        self.assertEqual(code, 1)
        self.assertEqual(out.strip().splitlines(), [
            'lib/view/pane/pane.cpp:1: the area pane includes "lib/view/frame/state.h" of its frame, frame',
            'lib/view/pane/pane.cpp:2: the area pane includes "lib/view/bar/bar.h" of another area of frame, bar',
        ])
        # Without the areas file the same includes are only layer-checked.
        self.assertEqual(self.run_check({"lib/view/pane/pane.cpp": '#include "lib/view/bar/bar.h"\n'}), (0, ""))

    def test_outside_files_include_only_a_module_s_public_headers(self):
        # pane declares its public header; bar declares none.
        table = TABLE.replace("pane\t5\tlib/view/pane\n", "pane\t5\tlib/view/pane\t\t\tpane.h,pane_state.h\n")
        code, out = self.run_check({
            "lib/view/frame/layout.cpp": '#include "lib/view/pane/pane.h"\n#include "lib/view/pane/parts.h"\n'
                                         '#include "lib/view/pane/pane_state.h"\n#include "lib/view/bar/row.h"\n',
            # A test file is outside too; the module's test support is open to the tests that link it.
            "lib/view/frame/layout_test.cpp": '#include "lib/view/pane/testing/probe.h"\n'
                                              '#include "lib/view/pane/sub/deep.h"\n',
            # The module's own files, its tests among them, include any header of it.
            "lib/view/pane/pane.cpp": '#include "lib/view/pane/parts.h"\n',
            "lib/view/pane/parts_test.cpp": '#include "lib/view/pane/parts.h"\n',
        }, table=table)
        self.assertEqual(code, 1)
        self.assertEqual(out.strip().splitlines(), [
            'lib/view/frame/layout.cpp:2: frame includes "lib/view/pane/parts.h", a header of pane outside its '
            "public headers (pane.h, pane_state.h)",
            'lib/view/frame/layout_test.cpp:2: frame includes "lib/view/pane/sub/deep.h", a header of pane outside '
            "its public headers (pane.h, pane_state.h)",
        ])

    def test_a_test_file_includes_only_what_its_module_s_tests_link(self):
        code, out = self.run_check({
            # Reached: the module's DEPS and theirs, a testing library's module
            # and that module's own TEST_DEPS, and generated records with their module.
            "lib/feature/sync_test.cpp": '#include "lib/api/request.h"\n#include "lib/store/testing/fake.h"\n'
                                         '#include "rt/testing/clock.h"\n#include "lib/store/proto/rec.pb.h"\n'
                                         '#include "lib/feature/testing/fixture.h"\n',
            # Not reached, though the layer allows it: a test file and a testing/ file.
            "lib/feature/list_test.cpp": '#include "lib/other/helper.h"\n',
            "lib/feature/testing/fixture.cpp": '#include "lib/feature/sync.h"\n#include "lib/other/helper.h"\n',
            # Product files are held to their layer only.
            "lib/feature/sync.cpp": '#include "lib/other/helper.h"\n',
            # Not a test file of the folder's module: its tests are only those beside its sources.
            "lib/feature/tools/gen_test.cpp": '#include "lib/other/helper.h"\n',
        }, table=LINKED_TABLE)
        self.assertEqual(code, 1)
        self.assertEqual(out.strip().splitlines(), [
            'lib/feature/list_test.cpp:1: a test file of feature includes "lib/other/helper.h" of other, '
            "which the TEST_DEPS of feature do not reach",
            'lib/feature/testing/fixture.cpp:2: a test file of feature includes "lib/other/helper.h" of other, '
            "which the TEST_DEPS of feature do not reach",
        ])

    def test_a_deps_entry_no_file_includes_is_a_warning_only(self):
        code, out = self.run_check({
            # store is included by a test file, runtime by nothing; fmt::fmt is no module.
            "lib/store/cache.cpp": '#include "lib/store/cache.h"\n',
            "lib/api/request.cpp": '#include "lib/api/request.h"\n',
            "lib/api/request_test.cpp": '#include "lib/store/cache.h"\n',
            "lib/other/helper.cpp": '#include "lib/store/proto/rec.pb.h"\n',
        }, table=LINKED_TABLE.replace("other\t4\tlib/other\tapi\t", "other\t4\tlib/other\tapi,store_records\t"))
        self.assertEqual((code, out), (0, ""))
        self.assertEqual(self.stderr.strip().splitlines(), [
            "warning: feature lists api in its DEPS, but no file of feature includes a header of it",
            "warning: other lists api in its DEPS, but no file of other includes a header of it",
            "warning: store lists runtime in its DEPS, but no file of store includes a header of it",
        ])

    def test_only_the_shell_sits_in_the_shell_folder(self):
        shell = TABLE + "shell\t6\tlib/shell\nshell_parts\t6\tlib/shell/parts\n"
        # The shell's own modules and a sibling folder that merely starts alike pass.
        self.assertEqual(self.run_check({}, table=shell + "shell_like\t2\tlib/shell_like\n"), (0, ""))
        for name, layer in (("session\t2", 2), ("sync\t4", 4), ("sheet\t5", 5)):
            with self.subTest(layer=layer):
                module = name.split("\t")[0]
                code, out = self.run_check({}, table=f"{shell}{name}\tlib/shell/{module}\n")
                self.assertEqual(code, 1)
                self.assertEqual(
                    out.strip(),
                    f"lib/shell/{module}/: {module} (layer {layer}) sits in the folder of shell (layer 6); "
                    "only the shell's own modules go there",
                )

    def test_an_unreadable_areas_line_stops_the_check(self):
        code, _ = self.run_check({"lib/view/pane/pane.cpp": ""}, areas="frame pane bar\n")
        self.assertNotEqual(code, 0)

    def test_an_unreadable_exception_line_stops_the_check(self):
        code, _ = self.run_check({"lib/api/request.cpp": ""}, "api feature\n")
        self.assertNotEqual(code, 0)


if __name__ == "__main__":
    unittest.main()
