"""Builds the extension with the project's CMake build, from the clone that
holds this folder, and puts it in the package with the module and the kernel
it loads: libtgafilter.so and libimgkernel.so.1 lie beside it. The version
is the project's, from the top-level CMakeLists.txt."""

import importlib.util
import os
import pathlib
import re
import shutil
import subprocess
import sys

PROJECT = pathlib.Path(__file__).resolve().parent.parent

# What the build imports, with the packages that bring it: without build
# isolation nothing else says which one is missing.
BUILD_REQUIREMENTS = {"wheel": "python3-wheel", "pybind11": "python3-pybind11",
                      "numpy": "python3-numpy"}
for module, debian_package in BUILD_REQUIREMENTS.items():
    if importlib.util.find_spec(module) is None:
        sys.exit(f"tgafilter needs {module} to build: apt install {debian_package}, "
                 f"or pip install {module}")

import pybind11  # noqa: E402  (checked above)
from setuptools import Extension, setup  # noqa: E402
from setuptools.command.build_ext import build_ext  # noqa: E402

# Besides the extension: the files CMake stages in the package folder.
STAGED_FILES = ("libtgafilter.so", "libimgkernel.so.1", "_version.py")


def project_version():
    text = (PROJECT / "CMakeLists.txt").read_text()
    return re.search(r"project\(tgafilter VERSION ([0-9.]+)", text).group(1)


class CMakeBuild(build_ext):
    def build_extension(self, extension):
        # A configured build tree of the whole project (Debian's packages are
        # made from one), else a build of the package's own.
        given = os.environ.get("TGAFILTER_CMAKE_BUILD_DIR")
        build = pathlib.Path(given) if given else pathlib.Path(self.build_temp).resolve() / "cmake"
        if not given:
            self.configure(build)
        jobs = os.environ.get("CMAKE_BUILD_PARALLEL_LEVEL", str(min(6, os.cpu_count() or 1)))
        subprocess.run(["cmake", "--build", str(build), "--target", "tgafilter_python",
                        "--parallel", jobs], check=True)

        staged = build / "python" / "tgafilter"
        target = pathlib.Path(self.get_ext_fullpath(extension.name)).parent
        target.mkdir(parents=True, exist_ok=True)
        shutil.copy2(next(staged.glob("_native*.so")), self.get_ext_fullpath(extension.name))
        for name in STAGED_FILES:
            shutil.copy2(staged / name, target / name)
        shutil.copy2(PROJECT / "LICENSE", target / "LICENSE")

    @staticmethod
    def configure(build):
        configure = [
            "cmake", "-S", str(PROJECT), "-B", str(build),
            "-DCMAKE_BUILD_TYPE=Release", "-DBUILD_TESTING=OFF", "-DTGAFILTER_BENCH=OFF",
            f"-DPython3_EXECUTABLE={sys.executable}", f"-Dpybind11_DIR={pybind11.get_cmake_dir()}",
        ]
        if shutil.which("ninja"):
            configure += ["-G", "Ninja"]
        subprocess.run(configure, check=True)


setup(version=project_version(), ext_modules=[Extension("tgafilter._native", sources=[])],
      cmdclass={"build_ext": CMakeBuild})
