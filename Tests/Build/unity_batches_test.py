#!/usr/bin/env python3
"""The rules by which cmake/UnityBatches.py lets two sources share a unity batch."""

import pathlib
import sys
import tempfile
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "cmake"))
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

    def test_a_file_that_leaves_a_macro_defined_compiles_alone(self):
        with tempfile.TemporaryDirectory() as folder:
            batches = grouped(folder, [("a.cpp", "#define ROWS 3\nint a();"),
                                       ("b.cpp", "#define COLUMNS(x) \\\n  (x)\n#undef COLUMNS\nint b();"),
                                       ("c.cpp", "int c();")])
            self.assertEqual([[pathlib.Path(path).name for path in batch] for batch in batches], [["b.cpp", "c.cpp"]])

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


if __name__ == "__main__":
    unittest.main()
