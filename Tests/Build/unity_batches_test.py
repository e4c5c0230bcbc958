#!/usr/bin/env python3
"""The rules by which cmake/UnityBatches.py lets two sources share a unity batch."""

import os
import pathlib
import subprocess
import sys
import tempfile
import unittest

SCRIPT = pathlib.Path(__file__).resolve().parents[2] / "cmake" / "UnityBatches.py"
sys.path.insert(0, str(SCRIPT.parent))
import UnityBatches  # noqa: E402

# (what is shown, first file, second file, whether they may share a batch)
PAIRS = [
    ("helpers of one name in anonymous namespaces",
     "namespace { int label() { return 1; } }",
     "namespace { QString label(int) { return {}; } }", False),
    ("helpers of different names",
     "namespace { int label() { return 1; } }",
     "namespace { int title() { return 1; } }", True),
    ("a static function and a helper of its name",
     "static void settle() {}",
     "namespace corvane { namespace { void settle(int) {} } }", False),
    ("file-local constants of one name in a named namespace",
     "namespace corvane { constexpr int kRows = 3; }",
     "namespace corvane { const QString kRows = \"x\"; }", False),
    ("classes of one name, one of them a template",
     "namespace { template <typename T> struct Row { T value; }; }",
     "namespace { class Row : public QObject {}; }", False),
    ("an initialised table and a function of its name",
     "namespace { const QHash<QString, int> widths{{\"a\", 1}}; }",
     "namespace { int widths() { return 2; } }", False),
    ("a helper after a function with a trailing return type",
     "namespace { auto first() -> QString { return {}; } int second() { return 2; } }",
     "namespace { int second() { return 3; } }", False),
    ("a helper after an attribute",
     "namespace { [[nodiscard]] bool ready() { return true; } }",
     "namespace { bool ready(int) { return false; } }", False),
    ("operators of one kind",
     "namespace { bool operator==(const A&, const A&) { return true; } }",
     "namespace { bool operator==(const B&, const B&) { return true; } }", False),
    ("logging categories of one name",
     "Q_LOGGING_CATEGORY(lc, \"a.b\")\nnamespace { int x() { return 1; } }",
     "Q_LOGGING_CATEGORY(lc, \"c.d\")", False),
    ("aliases of one name for different things",
     "namespace { using Rows = QList<int>; }",
     "namespace { using Rows = QList<QString>; }", False),
    ("the same alias and using-declaration in both",
     "namespace P = Corvane::Palette;\nusing corvane::test::ViewTest;",
     "namespace P = Corvane::Palette;\nusing corvane::test::ViewTest;", True),
    ("members defined outside their class",
     "QString Page::label() const { return {}; }\nPage::~Page() = default;",
     "namespace { QString label() { return {}; } }\nPage::Page() {}", True),
    ("names local to functions and classes",
     "void Page::build() { int row = 1; struct Cell {}; }\nstruct A { int row; };",
     "namespace { void other() { int row = 2; struct Cell {}; } }", True),
    ("braces and names in comments and texts",
     "// namespace { int label(); }\nconst char* a = \"{ int label; \";\nnamespace { int x() { return 1; } }",
     "namespace { int label() { return R\"({ } \" })\"[0]; } }", True),
    ("test suites and fixtures of different names",
     "namespace { class FirstTest : public ::testing::Test {}; }\nTEST_F(FirstTest, Shows) {}",
     "namespace { class SecondTest : public ::testing::Test {}; }\nTEST_F(SecondTest, Shows) {}", True),
    ("the same using-directives",
     "using namespace corvane;\nnamespace { int a() { return 1; } }",
     "using namespace corvane;\nnamespace { int b() { return 1; } }", True),
    ("different using-directives",
     "using namespace corvane;",
     "using namespace corvane;\nusing namespace std::chrono_literals;", False),
    ("a using-directive inside a function",
     "void f() { using namespace std::chrono_literals; }",
     "int g();", True),
]


def write(folder, name, text):
    path = pathlib.Path(folder) / name
    path.write_text(text + "\n")
    return str(path)


def grouped(folder, files, size=8, alone=()):
    return UnityBatches.batches([write(folder, name, text) for name, text in files], size,
                                [str(pathlib.Path(folder) / name) for name in alone])


class UnityBatchesTest(unittest.TestCase):
    def test_pairs_share_a_batch_only_when_nothing_of_theirs_meets(self):
        for shown, first, second, share in PAIRS:
            with self.subTest(shown), tempfile.TemporaryDirectory() as folder:
                batches = grouped(folder, [("a.cpp", first), ("b.cpp", second)])
                self.assertEqual(bool(batches), share, batches)

    def test_a_name_that_the_other_file_brings_in_by_a_header_keeps_them_apart(self):
        with tempfile.TemporaryDirectory() as folder:
            pathlib.Path(folder, "Support").mkdir()
            write(folder, "Support/Clock.h", "#pragma once\n#include \"Instant.h\"")
            write(folder, "Support/Instant.h", "#pragma once\nnamespace corvane::test { const QDateTime kNow; }")
            own = ("a.cpp", "using namespace corvane::test;\nnamespace { const QDateTime kNow; }")
            including = ("b.cpp", "#include \"Support/Clock.h\"\nusing namespace corvane::test;")
            both = ("c.cpp", "#include \"Support/Other.h\"\nusing namespace corvane::test;\nnamespace { int kNow(); }")
            elsewhere = ("d.cpp", "#include \"Support/Other.h\"\nusing namespace corvane::test;")
            write(folder, "Support/Other.h", "#pragma once\nnamespace corvane::other { struct kNow {}; }")
            for files, share in [([own, including], False), ([including, both], False), ([own, elsewhere], False),
                                 ([including, elsewhere], True)]:
                sources = [write(folder, name, text) for name, text in files]
                self.assertEqual(bool(UnityBatches.batches(sources, 8, root=folder)), share, files)

    def test_a_using_declaration_meets_a_header_only_where_that_header_declares_something_else(self):
        with tempfile.TemporaryDirectory() as folder:
            pathlib.Path(folder, "Support").mkdir()
            write(folder, "Support/ViewTest.h",
                  "#pragma once\nnamespace corvane::test { class ViewTest {}; QImage render(QWidget*); }")
            write(folder, "Support/Render.h", "#pragma once\nnamespace corvane { QImage render(QWidget*, int); }")
            write(folder, "Support/Other.h", "#pragma once\nnamespace corvane::other { struct ViewTest {}; }")
            fixture = ("a.cpp", "#include \"Support/ViewTest.h\"\nusing corvane::test::ViewTest;")
            relative = ("b.cpp", "#include \"Support/ViewTest.h\"\nnamespace corvane { using test::ViewTest; }")
            seeing = ("c.cpp", "#include \"Support/ViewTest.h\"\nnamespace { int c(); }")
            rendering = ("d.cpp", "#include \"Support/ViewTest.h\"\nusing corvane::test::render;")
            both_renders = ("e.cpp", "#include \"Support/ViewTest.h\"\n#include \"Support/Render.h\"")
            other = ("f.cpp", "#include \"Support/Other.h\"\nnamespace { int f(); }")
            for files, share in [([fixture, seeing], True), ([relative, seeing], True),
                                 ([rendering, seeing], True), ([rendering, both_renders], False),
                                 ([fixture, other], False)]:
                sources = [write(folder, name, text) for name, text in files]
                self.assertEqual(bool(UnityBatches.batches(sources, 8, root=folder)), share, files)

    def test_a_file_that_leaves_a_macro_defined_or_has_meta_object_code_compiles_alone(self):
        for shown, text in [("a macro", "#define ROWS 3\nint a();"),
                            ("a class for the meta-object compiler", "class Row : public QObject { Q_OBJECT };"),
                            ("a gadget", "struct Cell { Q_GADGET };"),
                            ("its moc file", "int a();\n#include \"a.moc\"")]:
            with self.subTest(shown), tempfile.TemporaryDirectory() as folder:
                batches = grouped(folder, [("a.cpp", text),
                                           ("b.cpp", "#define COLUMNS(x) \\\n  (x)\n#undef COLUMNS\nint b();"),
                                           ("c.cpp", "int c();")])
                self.assertEqual([[pathlib.Path(path).name for path in batch] for batch in batches],
                                 [["b.cpp", "c.cpp"]])

    def test_a_file_named_alone_compiles_alone(self):
        with tempfile.TemporaryDirectory() as folder:
            batches = grouped(folder, [("a.cpp", "int a();"), ("b.cpp", "int b();"), ("c.cpp", "int c();")],
                              alone=["b.cpp"])
            self.assertEqual([[pathlib.Path(path).name for path in batch] for batch in batches], [["a.cpp", "c.cpp"]])

    def test_batches_are_filled_in_path_order_up_to_their_size(self):
        with tempfile.TemporaryDirectory() as folder:
            files = [(f"{index:02}.cpp", f"namespace {{ int f{index}(); }}") for index in range(7)]
            # The third file clashes with the first and goes to the first batch with room that it fits.
            files[2] = ("02.cpp", "namespace { int f0(int); }")
            batches = grouped(folder, files, size=3)
            names = [[pathlib.Path(path).stem for path in batch] for batch in batches]
            self.assertEqual(names, [["00", "01", "03"], ["02", "04", "05"]])
            self.assertTrue(all(len(batch) <= 3 for batch in batches))

    def test_an_unchanged_file_is_read_from_the_cache_and_a_changed_one_rescanned(self):
        with tempfile.TemporaryDirectory() as folder:
            cache = {}
            first = write(folder, "a.cpp", "namespace { int label(); }")
            second = write(folder, "b.cpp", "namespace { int title(); }")
            self.assertEqual(len(UnityBatches.batches([first, second], 8, cache=cache)), 1)
            self.assertEqual(len(UnityBatches.batches([first, second], 8, cache=cache)), 1)
            write(folder, "b.cpp", "namespace { int label(int); }  // now clashing")
            self.assertEqual(UnityBatches.batches([first, second], 8, cache=cache), [])


def configure(root, sources, include_dirs=(), moc_unit=None):
    """Runs the script as a configure does, over sources below root, into root/build/dev; the batch
    files it leaves, by name."""
    folder = root / "build/dev/Core/Core_unity"
    subprocess.run([sys.executable, str(SCRIPT), "--size", "3", "--prefix", "Core", "--output",
                    str(root / "build/dev/Core/listing.txt"), "--batches", str(folder), "--root", str(root),
                    *(["--moc-unit", str(root / moc_unit)] if moc_unit else []),
                    "--include-dirs", *[str(root / directory) for directory in include_dirs], "--",
                    *[str(root / source) for source in sources]], check=True)
    return {path.name: path for path in sorted(folder.glob("*.cpp"))}


class BatchFilesTest(unittest.TestCase):
    def setUp(self):
        self.folders = tempfile.TemporaryDirectory()
        self.addCleanup(self.folders.cleanup)
        self.clones = [pathlib.Path(self.folders.name) / name for name in ("first", "elsewhere/second")]
        for root in self.clones:
            (root / "Core/Sub").mkdir(parents=True)
            for source, text in [("Core/A.cpp", "int a();"), ("Core/Sub/B.cpp", "int b();"), ("Core/C.cpp", "int c();")]:
                (root / source).write_text(text + "\n")

    def test_a_batch_includes_its_sources_by_their_path_from_it_and_reads_alike_in_any_clone(self):
        first, second = (configure(root, ["Core/A.cpp", "Core/Sub/B.cpp", "Core/C.cpp"]) for root in self.clones)
        self.assertEqual(list(first), ["Core_0.cpp"])
        text = first["Core_0.cpp"].read_text()
        self.assertIn('#include "../../../../Core/A.cpp"', text)
        self.assertIn('#include "../../../../Core/Sub/B.cpp"', text)
        self.assertNotIn(str(self.clones[0]), text)
        self.assertEqual(text, second["Core_0.cpp"].read_text())

    def test_the_moc_code_of_a_source_s_own_header_follows_the_sources_by_its_include_path(self):
        root = self.clones[0]
        (root / "Core/A.h").write_text("class A : public QObject {\n    Q_OBJECT\n};\n")
        (root / "Core/Sub/B.h").write_text("struct B {\n    Q_GADGET\n};\n")
        (root / "Core/C.h").write_text("class C {};\n")
        text = configure(root, ["Core/A.cpp", "Core/Sub/B.cpp", "Core/C.cpp"], ["Core"])["Core_0.cpp"].read_text()
        lines = text.splitlines()
        self.assertEqual(lines[-2:], ['#include "moc_A.cpp"', '#include "Sub/moc_B.cpp"'])
        self.assertNotIn("moc_C", text)
        # Outside every include dir, moc could not find the header: its code stays in the moc unit.
        text = configure(root, ["Core/A.cpp", "Core/Sub/B.cpp", "Core/C.cpp"], ["Other"])["Core_0.cpp"].read_text()
        self.assertNotIn("moc_", text)

    def test_the_target_s_moc_unit_is_included_once_at_the_end_of_its_last_batch(self):
        root = self.clones[0]
        for source in ("D", "E"):
            (root / f"Core/{source}.cpp").write_text(f"int {source.lower()}();\n")
        batches = configure(root, ["Core/A.cpp", "Core/Sub/B.cpp", "Core/C.cpp", "Core/D.cpp", "Core/E.cpp"],
                            moc_unit="build/dev/Core/Core_autogen/mocs_compilation.cpp")
        self.assertEqual(list(batches), ["Core_0.cpp", "Core_1.cpp"])
        self.assertNotIn("mocs_compilation", batches["Core_0.cpp"].read_text())
        self.assertEqual(batches["Core_1.cpp"].read_text().splitlines()[-1],
                         '#include "../Core_autogen/mocs_compilation.cpp"')

    def test_an_unchanged_batch_is_not_written_again_and_a_batch_that_is_gone_is_removed(self):
        root = self.clones[0]
        batch = configure(root, ["Core/A.cpp", "Core/Sub/B.cpp", "Core/C.cpp"])["Core_0.cpp"]
        os.utime(batch, ns=(1, 1))
        configure(root, ["Core/A.cpp", "Core/Sub/B.cpp", "Core/C.cpp"])
        self.assertEqual(batch.stat().st_mtime_ns, 1)
        self.assertEqual(configure(root, ["Core/A.cpp"]), {})


if __name__ == "__main__":
    unittest.main()
