"""Compares the machine's software registry of two Wine prefixes value by value.

    registry_diff.py EXPECTED ACTUAL [--ignore KEY_PREFIX]... [--allow-empty KEY_PREFIX]...
                     [--helpdir-slash | --helpdir-any]

EXPECTED and ACTUAL are copies of a prefix's system.reg, taken after the wineserver wrote it.
It holds both registry views (the 32-bit one under the Wow6432Node keys), so one comparison sees
both. Keys below HKLM\\Software count; they are compared without regard to case, as the
registry does. Prints every key or value that one side has and the other lacks or holds
differently, and exits 1 when there is any.

--ignore drops the keys below a prefix (Windows Installer's own records, say); --allow-empty
drops only those below a prefix that hold no value (the folders that Windows Installer keeps its
records in stay when the last record goes).
--helpdir-slash drops a trailing backslash from HELPDIR values, the one place where a package's
formatted [INSTALLDIR] and the DLL's own folder name differ in form; --helpdir-any leaves HELPDIR
values aside altogether (both bitnesses share the key, and it names the folder of the one
registered last).
"""

import argparse
import re
import sys

KEY = re.compile(r"^\[(.*)\](?: \d+)?$")


def read(path, ignored, helpdir):
    with open(path, encoding="utf-8", errors="surrogateescape") as file:
        text = file.read().replace("\\\n  ", "")
    values = {}
    key = None
    for line in text.splitlines():
        match = KEY.match(line)
        if match:
            key = match.group(1).replace("\\\\", "\\")
            lowered = key.lower()
            if not lowered.startswith("software\\") or any(
                lowered.startswith(prefix) for prefix in ignored
            ):
                key = None
            else:
                values[(lowered, None)] = (key, "")
        elif key is not None and not line.startswith("#") and "=" in line:
            name, _, data = line.partition("=")
            if key.lower().endswith("\\helpdir") and name == "@":
                if helpdir == "any":
                    data = "(any folder)"
                elif helpdir == "slash":
                    data = data.replace('\\\\"', '"')
            values[(key.lower(), name.lower())] = (f"{key} {name}", data)
    return values


def without_empty(values, prefixes):
    holding = {key for key, name in values if name is not None}
    return {
        (key, name): value
        for (key, name), value in values.items()
        if name is not None
        or key in holding
        or not any(key.startswith(prefix) for prefix in prefixes)
    }


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("expected")
    parser.add_argument("actual")
    parser.add_argument("--ignore", action="append", default=[])
    parser.add_argument("--allow-empty", action="append", default=[])
    parser.add_argument("--helpdir-slash", dest="helpdir", action="store_const", const="slash")
    parser.add_argument("--helpdir-any", dest="helpdir", action="store_const", const="any")
    args = parser.parse_args()
    ignored = [prefix.lower() for prefix in args.ignore]
    empty = [prefix.lower() for prefix in args.allow_empty]
    expected = without_empty(read(args.expected, ignored, args.helpdir), empty)
    actual = without_empty(read(args.actual, ignored, args.helpdir), empty)
    differences = 0
    for entry in sorted(expected.keys() | actual.keys(), key=lambda e: (e[0], e[1] or "")):
        if entry not in actual:
            print(f"- {expected[entry][0]} = {expected[entry][1]}")
        elif entry not in expected:
            print(f"+ {actual[entry][0]} = {actual[entry][1]}")
        elif expected[entry][1] != actual[entry][1]:
            print(f"~ {actual[entry][0]}: {expected[entry][1]} -> {actual[entry][1]}")
        else:
            continue
        differences += 1
    return 1 if differences else 0


if __name__ == "__main__":
    sys.exit(main())
