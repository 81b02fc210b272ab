"""Builds the Python package with the project's CMake, from the same sources as the library.

`pip install --no-build-isolation .` configures and builds the extension module in a build
directory of its own. The project's package build, which has built the module already, names
its staged package in TESSARY_PYTHON_STAGE and the wheel packs that instead.
"""

import os
import pathlib
import re
import shutil
import subprocess
import sys

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

ROOT = pathlib.Path(__file__).resolve().parent
SCRATCH = pathlib.Path(os.environ.get("TESSARY_SETUP_BUILD", ROOT / "build" / "python-setup"))


def project_version():
    """The version of project() in CMakeLists.txt, the only place it is written."""
    text = (ROOT / "CMakeLists.txt").read_text(encoding="utf-8")
    return re.search(r"project\(tessary\s+VERSION\s+([0-9.]+)", text).group(1)


class CMakeBuild(build_ext):
    """Copies the module and its stubs from a CMake build's staged package."""

    def build_extension(self, ext):
        staged = os.environ.get("TESSARY_PYTHON_STAGE")
        if staged:
            staged = pathlib.Path(staged)
        else:
            staged = self.cmake_build()
        module = pathlib.Path(self.get_ext_fullpath(ext.name))
        module.parent.mkdir(parents=True, exist_ok=True)
        built = list(staged.glob("_tessary.*.so"))
        if len(built) != 1:
            raise RuntimeError(f"expected one built module in {staged}, found {built}")
        shutil.copyfile(built[0], module)
        shutil.copyfile(staged / "__init__.pyi", module.parent / "__init__.pyi")

    def cmake_build(self):
        build = SCRATCH / "cmake"
        subprocess.run(
            ["cmake", "-S", str(ROOT), "-B", str(build), "-DCMAKE_BUILD_TYPE=Release",
             "-DTESSARY_BUILD_PYTHON=ON", "-DTESSARY_BUILD_TESTS=OFF",
             "-DTESSARY_BUILD_TOOLS=OFF", "-DTESSARY_INSTALL=OFF",
             f"-DTESSARY_PYTHON={sys.executable}"],
            check=True)
        command = ["cmake", "--build", str(build), "--target", "tessary_python_package"]
        if "CMAKE_BUILD_PARALLEL_LEVEL" not in os.environ:
            command += ["--parallel", str(os.cpu_count() or 1)]
        subprocess.run(command, check=True)
        return build / "python" / "tessary"


SCRATCH.mkdir(parents=True, exist_ok=True)
setup(
    version=project_version(),
    packages=["tessary"],
    package_dir={"": "python"},
    package_data={"tessary": ["py.typed"]},
    ext_modules=[Extension("tessary._tessary", sources=[])],
    cmdclass={"build_ext": CMakeBuild},
    options={"build": {"build_base": str(SCRATCH / "setuptools")},
             "egg_info": {"egg_base": str(SCRATCH)}},
    zip_safe=False,
)
