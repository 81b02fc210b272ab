#!/usr/bin/env python3
"""Checks that a libtessary.so exports exactly the public API marked in the headers.

The expected list is read from the public headers: the C functions that tessary.h declares with
TESSARY_API, and the members of BasicTessary that cls_tessary.hpp declares with TESSARY_API, the
clause properties' accessors included (generated there from the property table), for every code
unit the header names. The actual list is `nm -D --defined-only` of the library, demangled.
Anything exported that is not expected, or expected and not exported, fails the check.
"""

import argparse
import pathlib
import re
import subprocess
import sys


def c_functions(header):
    return set(re.findall(r"\bTESSARY_API\s+[\w\s\*]*?\b(tessary_\w+)\s*\(", header))


def property_names(table, macro):
    block = re.search(r"#define " + macro + r"\(X\)(.*?)(?:\n\n|\Z)", table, re.S)
    if not block:
        sys.exit(f"no {macro} in the property table")
    return set(re.findall(r"\bX\((\w+),", block.group(1)))


def cpp_members(header, table):
    without_macros = re.sub(r"^[ \t]*#define(?:[^\n]*\\\n)*[^\n]*\n", "", header, flags=re.M)
    members = set(re.findall(r"\bTESSARY_API\s+[^;()]*?\b(\w+)\s*\(", without_macros))
    for macro in re.findall(r"^\s*(TESSARY_\w*PROPERTIES)\(TESSARY_ACCESSORS\)", header, re.M):
        members |= property_names(table, macro)
    units = re.findall(r"=\s*BasicTessary<(\w+)>;", header)
    return {f"tessary::BasicTessary<{unit}>::{member}" for unit in units for member in members}


def exported(library, nm):
    listing = subprocess.run([nm, "-D", "--defined-only", "-C", str(library)], check=True,
                             capture_output=True, text=True).stdout
    names = set()
    for line in listing.splitlines():
        parts = line.split(maxsplit=2)
        if len(parts) == 3:
            names.add(parts[2])
    return names


def member_of(symbol):
    """`tessary::BasicTessary<char>::SQLWhere[abi:cxx11]() const` -> its qualified name."""
    name = symbol.split("(", 1)[0]
    return re.sub(r"\[abi:\w+\]", "", name)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--library", required=True, type=pathlib.Path)
    parser.add_argument("--include", required=True, type=pathlib.Path)
    parser.add_argument("--nm", default="nm")
    args = parser.parse_args()

    headers = args.include / "tessary"
    table = (headers / "property_table.h").read_text()
    expected_c = c_functions((headers / "tessary.h").read_text())
    expected_cpp = cpp_members((headers / "cls_tessary.hpp").read_text(), table)
    if len(expected_c) < 10 or len(expected_cpp) < 40:
        sys.exit(f"too few declarations found in the headers: {len(expected_c)} C functions, "
                 f"{len(expected_cpp)} C++ members; has their form changed?")

    found_c, found_cpp, unexpected = set(), set(), []
    for symbol in sorted(exported(args.library, args.nm)):
        if symbol in expected_c:
            found_c.add(symbol)
        elif member_of(symbol) in expected_cpp:
            found_cpp.add(member_of(symbol))
        else:
            unexpected.append(symbol)

    missing = sorted((expected_c - found_c) | (expected_cpp - found_cpp))
    for symbol in unexpected:
        print(f"exported but not public API: {symbol}")
    for name in missing:
        print(f"public API not exported: {name}")
    if unexpected or missing:
        return 1
    print(f"{args.library.name} exports the public API only: {len(found_c)} C functions and "
          f"{len(found_cpp)} C++ members")
    return 0


if __name__ == "__main__":
    sys.exit(main())
