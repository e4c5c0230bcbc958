#!/usr/bin/env python3
"""Groups a target's C++ sources into unity batches that compile as one file each without changing
what any of them means.

A batch is the sources included one after another, so what a file leaves at namespace scope is seen
by the files after it. Two files share a batch only when
- neither declares a name at namespace scope that the other declares too, or that a project header
  the other includes declares (helpers in anonymous namespaces, static functions,
  file-local constants, classes and aliases, the first argument of a defining macro): such names
  would clash, or worse, overload each other silently (a using-declaration of the one thing such a
  header declares under its name is no such name: lookup in the other file finds that same thing);
- both open the same namespaces with `using namespace` at namespace scope, so the directive one
  leaves behind changes no lookup in the other;
- neither leaves a macro defined.
A file that leaves a macro defined, that the build compiles with settings of its own, or whose
meta-object code the build generates from it (a class declared in it, or an included moc file),
compiles alone. Batches hold at most --size files and are filled in path order, so that one file's edit moves
few others.

A batched source's own header (the same path ending in .h) that declares a class for the meta-object
compiler has its generated code included at the end of the batch, by its path from one of the
--include-dirs: the batch has parsed that header already, and the target's moc unit, which would
parse it again with every other such header, no longer holds it.
The target's moc unit itself (--moc-unit: the rest of its generated code) is included by the last batch,
so that it costs no unit of its own, mostly the precompiled header's load.

Usage: UnityBatches.py --size N --prefix NAME --output FILE --batches DIR --root DIR [--cache FILE]
                       [--alone FILE...] [--include-dirs DIR...] [--moc-unit FILE] -- SOURCES...
Writes one line per batched source, "<group>|<source>", and each group's file, DIR/<group>.cpp; a
source not listed compiles by itself. A group's file includes its sources by their path from the
file, so that the same batch reads the same in a clone in any folder and the compiler cache, which
hashes the file's text, hits there too. A file is written only when its text changes, so that a
configure that regroups nothing rebuilds nothing. The
cache keeps each file's scan until the file changes, so that a configure rescans only what changed.
"""

import argparse
import json
import os
import pathlib
import re
import sys

TOKEN = re.compile(r"""
    (?P<raw>(?:u8|u|U|L)?R"(?P<delim>[^()\\\s]{0,16})\((?:.|\n)*?\)(?P=delim)")
  | (?P<string>(?:u8|u|U|L)?"(?:\\.|[^"\\\n])*")
  | (?P<char>(?:u8|u|U|L)?'(?:\\.|[^'\\\n])*')
  | (?P<line_comment>//[^\n]*)
  | (?P<block_comment>/\*(?:.|\n)*?\*/)
  | (?P<directive>^[ \t]*\#(?:\\\n|[^\n])*)
  | (?P<word>[A-Za-z_][A-Za-z0-9_]*)
  | (?P<number>\.?[0-9](?:[eEpP][+-]|[A-Za-z0-9_.'])*)
  | (?P<punct>::|->|<<=|>>=|<=>|\.\.\.|[-+*/%^&|<>!=]=|&&|\|\||\+\+|--|[^\s])
""", re.MULTILINE | re.VERBOSE)

# Changes whenever what a scan keeps changes.
CACHE_FORMAT = 4
INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]*"([^"]+)"', re.MULTILINE)
# What the meta-object compiler reads: it sees only the build's own sources, never a batch.
META_OBJECT = re.compile(r"\bQ_(?:OBJECT|GADGET|NAMESPACE)\b|^[ \t]*#[ \t]*include[ \t]*[<\"][^\">]*\.moc[\">]",
                         re.MULTILINE)
DEFINE = re.compile(r"^\s*#\s*define\s+([A-Za-z_]\w*)")
UNDEF = re.compile(r"^\s*#\s*undef\s+([A-Za-z_]\w*)")
MACRO_NAME = re.compile(r"^[A-Z][A-Z0-9_]*$")
# Test macros name a test; the test library itself rejects two of the same name.
TEST_MACROS = {"TEST", "TEST_F", "TEST_P", "TYPED_TEST", "TYPED_TEST_P", "FRIEND_TEST"}
# Words before a parenthesis that are not the declared name.
NOT_A_NAME = {"decltype", "alignas", "noexcept", "__attribute__", "__declspec", "requires", "sizeof",
              "operator", "throw"}
CLASS_KEYS = {"class", "struct", "union", "enum"}


class Scan:
    """What one source leaves at namespace scope."""

    def __init__(self):
        # name -> what it denotes: the same alias or using-declaration in two files is no clash,
        # anything else of one name is.
        self.names = {}
        # name -> the namespaces it is declared in ("a::b::name"), and for a using-declaration the
        # entities it may name, innermost scope first.
        self.qualified = {}
        self.usings = {}
        self.directives = set()
        self.macros = set()
        self.includes = []
        self.meta_object = False


def tokens(text):
    """The code's tokens (literals as one placeholder each) and the macros it leaves defined."""
    found = []
    defined = []
    for match in TOKEN.finditer(text):
        kind = match.lastgroup
        if kind in ("line_comment", "block_comment"):
            continue
        if kind == "directive":
            line = match.group(0)
            define = DEFINE.match(line)
            undef = UNDEF.match(line)
            if define:
                defined.append(define.group(1))
            elif undef and undef.group(1) in defined:
                defined.remove(undef.group(1))
            continue
        if kind in ("raw", "string", "char"):
            found.append('"')
        else:
            found.append(match.group(0))
    return found, set(defined)


def skip_balanced(words, at, opening, closing):
    """The index after the bracket that closes the one at `at`."""
    depth = 0
    while at < len(words):
        if words[at] == opening:
            depth += 1
        elif words[at] == closing:
            depth -= 1
            if depth == 0:
                return at + 1
        at += 1
    return at


def skip_template_head(words):
    """A declaration without its leading `template <...>` parts."""
    while len(words) > 1 and words[0] == "template" and words[1] == "<":
        depth = 0
        for index in range(1, len(words)):
            if words[index] == "<":
                depth += 1
            elif words[index] == ">":
                depth -= 1
            elif words[index] == ">>":
                depth -= 2
            if depth <= 0:
                words = words[index + 1:]
                break
        else:
            return []
    return words


def declared_name(words):
    """The unqualified name a namespace-scope declaration introduces, or None for a definition of
    something declared elsewhere (a qualified name)."""
    words = skip_template_head(words)
    while words[:2] == ["[", "["]:
        words = words[skip_balanced(words, 0, "[", "]"):]
    while words and words[0] in ("inline", "static", "extern", "constexpr", "consteval",
                                 "constinit", "const", "volatile", "typedef", "friend"):
        words = words[1:]
    if not words:
        return None
    if words[0] in CLASS_KEYS:
        rest = [word for word in words[1:] if word not in ("class", "struct", "final")]
        while rest and rest[0] in ("alignas", "[", "__attribute__"):
            rest = rest[skip_balanced(rest, 1, rest[1], {"(": ")", "[": "]"}[rest[1]]):] if len(rest) > 1 else []
        if rest and re.match(r"\w", rest[0]) and (len(rest) == 1 or rest[1] != "::"):
            return rest[0]
        return None
    angle = 0
    index = 0
    while index < len(words):
        word = words[index]
        if word == "<" and index > 0 and re.match(r"\w", words[index - 1]):
            angle += 1
        elif word == ">" and angle:
            angle -= 1
        elif word == ">>" and angle:
            angle = max(0, angle - 2)
        elif angle == 0 and word in ("(", "=", "{", "[", ";", ":"):
            if word == "(" and index > 0 and words[index - 1] in NOT_A_NAME:
                if words[index - 1] == "operator":
                    return None
                index = skip_balanced(words, index, "(", ")")
                continue
            if word == "(" and index > 1 and words[index - 2] == "operator":
                index -= 1
            name_at = index - 1
            if name_at >= 1 and words[name_at - 1] == "operator":
                name_at -= 1
            if name_at < 0 or not re.match(r"\w", words[name_at]):
                return None
            if name_at >= 1 and words[name_at - 1] == "~":
                name_at -= 1
            if name_at >= 1 and words[name_at - 1] == "::":
                return None
            return "".join(words[name_at:index]) if words[name_at] == "operator" else words[name_at]
        index += 1
    return None


def scan(text):
    """Names, using-directives and macros that a source leaves at namespace scope."""
    words, macros = tokens(text)
    result = Scan()
    result.macros = macros
    result.includes = INCLUDE.findall(text)
    result.meta_object = bool(META_OBJECT.search(text))
    namespaces = []  # the open namespace-like scopes, by name ("" for an anonymous one)
    statement = []
    at = 0

    def scopes():
        return [namespace or "(anonymous)" for namespace in namespaces]

    def record(name, denotes=None):
        if name:
            result.names[name] = denotes if denotes is not None and result.names.get(name, denotes) == denotes \
                else object()
            result.qualified.setdefault(name, set()).add("::".join(scopes() + [name]))

    def finish(parts):
        if not parts:
            return
        if parts[0] == "using":
            if len(parts) > 1 and parts[1] == "namespace":
                result.directives.add("::".join(namespaces) + "|" + "".join(parts[2:]))
            elif "=" in parts:
                record(parts[1], " ".join(parts))
            else:
                record(parts[-1], " ".join(parts))
                written = "".join(parts[1:])
                if written.startswith("::"):
                    result.usings[parts[-1]] = [written[2:]]
                elif parts[1] != "typename":
                    outer = scopes()
                    result.usings[parts[-1]] = ["::".join(outer[:depth] + [written])
                                                for depth in range(len(outer), -1, -1)]
            return
        if parts[0] == "namespace" and "=" in parts:
            record(parts[1], " ".join(parts))
            return
        if parts[0] in ("static_assert", "extern") and (len(parts) < 2 or parts[1] != "const"):
            return
        record(declared_name(parts + [";"]))

    while at < len(words):
        word = words[at]
        if not statement and MACRO_NAME.match(word) and at + 1 < len(words) and words[at + 1] == "(":
            end = skip_balanced(words, at + 1, "(", ")")
            arguments = words[at + 2:end - 1]
            if word not in TEST_MACROS and arguments:
                first = arguments[:arguments.index(",")] if "," in arguments else arguments
                if word.startswith("INSTANTIATE_"):
                    first = arguments[:3]
                record(word + ":" + "".join(first))
            at = end
            if at < len(words) and words[at] == "{":
                at = skip_balanced(words, at, "{", "}")
            elif at < len(words) and words[at] == ";":
                at += 1
            continue
        if word == ";":
            finish(statement)
            statement = []
        elif word == "{":
            if statement and statement[0] == "namespace" and "=" not in statement:
                namespaces.append("".join(statement[1:]))
                statement = []
                at += 1
                continue
            if statement[:2] == ["extern", '"']:
                namespaces.append(namespaces[-1] if namespaces else "")
                statement = []
                at += 1
                continue
            head = skip_template_head(statement)
            is_type = any(part in CLASS_KEYS for part in head[:2])
            first_call = head.index("(") if "(" in head else len(head)
            is_function = not is_type and first_call < len(head) and "=" not in head[:first_call]
            name_before = declared_name(statement + ["{"])
            record(name_before)
            at = skip_balanced(words, at, "{", "}")
            if not is_function:
                # The declaration goes on to its semicolon (`struct A {...} a;`, `T x{...};`).
                statement = ["..."]
            else:
                statement = []
            continue
        elif word == "}":
            if namespaces:
                namespaces.pop()
            statement = []
        elif statement == ["..."] and word != ";":
            pass
        else:
            statement.append(word)
        at += 1
    return result


def clashes(names, others):
    """Whether two files' own namespace-scope names would meet in one batch."""
    return any(name in names and names[name] != denotes for name, denotes in others.items())


def brings_in(own, usings, seen):
    """Whether a file's own names meet those the other file's headers declare. A using-declaration of
    the one thing its headers declare under that name meets nothing: lookup finds that same thing."""
    def same_thing(name):
        denotes = own[name]
        declared = seen[name]
        return (isinstance(denotes, str) and name in usings and len(declared) == 1
                and next(iter(declared)) in usings[name])
    return any(name in seen and not same_thing(name) for name in own)


def scan_file(path, cache):
    """The scan of one file, from the cache while the file is unchanged."""
    status = os.stat(path)
    stamp = [status.st_mtime_ns, status.st_size]
    kept = cache.get(path)
    if kept and kept["stamp"] == stamp:
        found = Scan()
        found.names = {name: (denotes if denotes is not None else object()) for name, denotes in kept["names"]}
        found.qualified = {name: set(paths) for name, paths in kept["qualified"]}
        found.usings = dict(kept["usings"])
        found.directives = set(kept["directives"])
        found.macros = set(kept["macros"])
        found.includes = kept["includes"]
        found.meta_object = kept["meta_object"]
        return found
    found = scan(pathlib.Path(path).read_text(encoding="utf-8", errors="replace"))
    cache[path] = {"stamp": stamp,
                   "names": [[name, denotes if isinstance(denotes, str) else None]
                             for name, denotes in sorted(found.names.items(), key=lambda item: item[0])],
                   "qualified": [[name, sorted(paths)] for name, paths in sorted(found.qualified.items())],
                   "usings": sorted(found.usings.items()),
                   "directives": sorted(found.directives), "macros": sorted(found.macros),
                   "includes": found.includes, "meta_object": found.meta_object}
    return found


class Headers:
    """The names that the project headers a source includes, directly or not, declare."""

    def __init__(self, root, cache):
        self.cache = cache
        self.by_name = {}
        self.exposed = {}
        if root:
            for path in pathlib.Path(root).rglob("*.h"):
                relative = path.relative_to(root).parts
                if relative[0] in ("build", ".cache", ".git"):
                    continue
                self.by_name.setdefault(path.name, []).append(str(path))

    def resolve(self, include, beside):
        """Project headers an include may name: beside the includer, else any ending in its path."""
        local = pathlib.Path(beside).parent / include
        if local.is_file():
            return [str(local)]
        suffix = "/" + include
        return [path for path in self.by_name.get(pathlib.PurePath(include).name, []) if path.endswith(suffix)]

    def names(self, source, includes):
        """Each name those headers declare, with the namespaces it is declared in."""
        found = {}
        seen = set()
        waiting = [header for include in includes for header in self.resolve(include, source)]
        while waiting:
            header = waiting.pop()
            if header in seen:
                continue
            seen.add(header)
            if header not in self.exposed:
                scanned = scan_file(header, self.cache)
                self.exposed[header] = (scanned.qualified,
                                        [inner for include in scanned.includes for inner in self.resolve(include, header)])
            names, inner = self.exposed[header]
            for name, paths in names.items():
                found.setdefault(name, set()).update(paths)
            waiting += inner
        return found


def meets(first, second):
    """Whether two scanned sources may not share a batch."""
    (own, usings, seen), (other_own, other_usings, other_seen) = first, second
    # By bare name: a header's name in another namespace may still meet a helper through a
    # using-directive, or hide one this file's own headers declare elsewhere.
    return clashes(own, other_own) or brings_in(own, usings, other_seen) or brings_in(other_own, other_usings, seen)


def batches(sources, size, alone=(), cache=None, root=None):
    """[[sources]] of each batch of more than one source, in path order."""
    alone = set(alone)
    cache = {} if cache is None else cache
    headers = Headers(root, cache)
    scans = {}
    for source in sorted(set(sources)):
        if source in alone or not source.endswith((".cpp", ".cc", ".cxx")):
            continue
        found = scan_file(source, cache)
        if found.macros or found.meta_object:
            continue
        scans[source] = (found, (found.names, found.usings, headers.names(source, found.includes)))
    open_batches = []  # (directives, [(source, names)])
    for source, (found, names) in scans.items():
        key = frozenset(found.directives)
        for directives, members in open_batches:
            if directives == key and len(members) < size and not any(meets(names, other) for _, other in members):
                members.append((source, names))
                break
        else:
            open_batches.append((key, [(source, names)]))
    return [[source for source, _ in members] for _, members in open_batches if len(members) > 1]


def write_if_changed(path, text):
    if not path.exists() or path.read_text() != text:
        path.write_text(text)


def moc_include(source, include_dirs, cache):
    """What a batch includes for the generated code of the source's own header, by the header's path from
    an include directory (where the build's moc looks for it), or None."""
    header = pathlib.Path(source).with_suffix(".h")
    if not header.is_file() or not scan_file(str(header), cache).meta_object:
        return None
    for directory in sorted(include_dirs, key=len, reverse=True):
        try:
            relative = header.relative_to(directory)
        except ValueError:
            continue
        return (relative.parent / f"moc_{relative.stem}.cpp").as_posix()
    return None


def write_batches(folder, groups, include_dirs=(), cache=None, moc_unit=None):
    """Each group's file in the folder, and no file of a group that is gone."""
    folder.mkdir(parents=True, exist_ok=True)
    cache = {} if cache is None else cache
    for index, (name, members) in enumerate(groups.items()):
        includes = "".join(f'#include "{pathlib.Path(os.path.relpath(source, folder)).as_posix()}"\n'
                           for source in members)
        # After every source, so that each one reads as it does alone.
        mocs = [moc for moc in (moc_include(source, include_dirs, cache) for source in members) if moc]
        if moc_unit and index == len(groups) - 1:
            mocs.append(pathlib.Path(os.path.relpath(moc_unit, folder)).as_posix())
        includes += "".join(f'#include "{moc}"\n' for moc in mocs)
        write_if_changed(folder / f"{name}.cpp", "// Compiled as one: the sources below.\n" + includes)
    for kept in folder.glob("*.cpp"):
        if kept.stem not in groups:
            kept.unlink()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--size", type=int, required=True)
    parser.add_argument("--prefix", required=True)
    parser.add_argument("--output", required=True)
    parser.add_argument("--batches", required=True)
    parser.add_argument("--cache")
    parser.add_argument("--root")
    parser.add_argument("--alone", nargs="*", default=[])
    parser.add_argument("--include-dirs", nargs="*", default=[])
    parser.add_argument("--moc-unit")
    parser.add_argument("sources", nargs="*")
    arguments = parser.parse_args()
    cache = {}
    if arguments.cache and os.path.exists(arguments.cache):
        try:
            cache = json.loads(pathlib.Path(arguments.cache).read_text())
        except ValueError:
            cache = {}
    if cache.get("format") != CACHE_FORMAT:
        cache = {"format": CACHE_FORMAT}
    groups = {f"{arguments.prefix}_{index}": members
              for index, members in enumerate(batches(arguments.sources, arguments.size, arguments.alone, cache,
                                                      arguments.root))}
    write_batches(pathlib.Path(arguments.batches), groups, arguments.include_dirs, cache, arguments.moc_unit)
    if arguments.cache:
        pathlib.Path(arguments.cache).write_text(json.dumps(cache))
    lines = [f"{name}|{source}" for name, members in groups.items() for source in members]
    write_if_changed(pathlib.Path(arguments.output), "\n".join(lines) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
