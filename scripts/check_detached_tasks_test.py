"""The detached-task check on a scratch tree: what it must refuse and what it lets pass."""

import os
import pathlib
import subprocess
import sys
import tempfile
import textwrap
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_detached_tasks as check  # noqa: E402

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check_detached_tasks.py")

SCRATCH = """\
#include "veltra/spawn.h"

namespace tavik::feature {

namespace {

// veltra::spawn_detached(in_a_comment());
/* veltra::spawn_detached(
   in_a_block_comment()); */
constexpr const char* kText = "veltra::spawn_detached(in_a_string())";

}  // namespace

void split_call() {
  if (ready) {
    veltra::spawn_detached
        (load_page());
  }
}

void through_a_pointer() {
  void (*start)(veltra::Task<void>) = &veltra::spawn_detached;
  start(load_page());
}

struct Launcher {
  void launch(veltra::Task<void> task) const { veltra::spawn_detached(std::move(task)); }
};

void listed_start() {
  veltra::spawn_detached([]() -> veltra::Task<void> { co_return; });
}

void guarded() { identity::spawn_for_session(load_page()); }

}  // namespace tavik::feature
"""


class CheckDetachedTasks(unittest.TestCase):
    def tree(self, files):
        root = pathlib.Path(tempfile.mkdtemp())
        for name, text in files.items():
            path = root / name
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(textwrap.dedent(text))
        return root

    def test_a_split_call_a_pointer_and_a_wrapper_are_found_and_only_listed_functions_pass(self):
        root = self.tree({"src/feature/scratch.cpp": SCRATCH})
        listed = {"src/feature/scratch.cpp::listed_start": "signs in"}
        found, stale = check.unguarded(root, listed)
        self.assertEqual(found, [
            "src/feature/scratch.cpp:16 (split_call)",
            "src/feature/scratch.cpp:22 (through_a_pointer)",
            "src/feature/scratch.cpp:27 (launch)",
        ])
        self.assertEqual(stale, [])

    def test_a_listed_function_that_starts_nothing_and_the_command_fail(self):
        root = self.tree({"src/feature/scratch.cpp": SCRATCH, "src/feature/quiet.cpp": "void quiet() {}\n"})
        listed = {"src/feature/scratch.cpp::split_call": "r", "src/feature/scratch.cpp::through_a_pointer": "r",
                  "src/feature/scratch.cpp::launch": "r", "src/feature/scratch.cpp::listed_start": "r",
                  "src/feature/quiet.cpp::quiet": "r"}
        found, stale = check.unguarded(root, listed)
        self.assertEqual(found, [])
        self.assertEqual(stale, ["src/feature/quiet.cpp::quiet"])
        # The command itself, with the product's own list: the scratch tree fails it.
        run = subprocess.run([sys.executable, SCRIPT, str(root)], capture_output=True, text=True)
        self.assertEqual(run.returncode, 1)
        self.assertIn("src/feature/scratch.cpp:16 (split_call): a detached task without its session", run.stdout)

    def test_tests_and_testing_folders_are_not_product(self):
        root = self.tree({"src/feature/scratch_test.cpp": SCRATCH, "src/feature/testing/fake.cpp": SCRATCH})
        self.assertEqual(check.unguarded(root, {}), ([], []))


if __name__ == "__main__":
    unittest.main()
