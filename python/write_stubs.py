"""Writes the package's type stubs: the template with one attribute per property of the built
module, so that the stubs list exactly the attributes the module has."""

import pathlib
import sys


def main(package_parent, template, target):
    sys.path.insert(0, package_parent)
    from tessary import PROPERTIES  # pylint: disable=import-outside-toplevel

    types = {"text": "str", "flag": "bool"}
    attributes = "\n".join(f"    {attribute}: {types[kind]}"
                           for attribute, _, kind in PROPERTIES)
    text = pathlib.Path(template).read_text(encoding="utf-8").replace("@ATTRIBUTES@", attributes)
    pathlib.Path(target).write_text(text, encoding="utf-8")


if __name__ == "__main__":
    main(*sys.argv[1:])
