"""Builds the extension with the project's CMake build, from the clone that
holds this folder, and puts it in the package with the module and the kernel
it loads: libtgafilter.so and libimgkernel.so lie beside it."""

import os
import pathlib
import shutil
import subprocess
import sys

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

PROJECT = pathlib.Path(__file__).resolve().parent.parent
LIBRARIES = ("libtgafilter.so", "libimgkernel.so")


class CMakeBuild(build_ext):
    def build_extension(self, extension):
        build = pathlib.Path(self.build_temp).resolve() / "cmake"
        configure = [
            "cmake", "-S", str(PROJECT), "-B", str(build),
            "-DCMAKE_BUILD_TYPE=Release", "-DBUILD_TESTING=OFF",
            f"-DPython3_EXECUTABLE={sys.executable}",
        ]
        if shutil.which("ninja"):
            configure += ["-G", "Ninja"]
        subprocess.run(configure, check=True)
        jobs = os.environ.get("CMAKE_BUILD_PARALLEL_LEVEL", str(min(6, os.cpu_count() or 1)))
        subprocess.run(["cmake", "--build", str(build), "--target", "tgafilter_python",
                        "--parallel", jobs], check=True)

        staged = build / "python" / "tgafilter"
        target = pathlib.Path(self.get_ext_fullpath(extension.name)).parent
        target.mkdir(parents=True, exist_ok=True)
        shutil.copy2(next(staged.glob("_native*.so")), self.get_ext_fullpath(extension.name))
        for library in LIBRARIES:
            shutil.copy2(staged / library, target / library)


setup(ext_modules=[Extension("tgafilter._native", sources=[])], cmdclass={"build_ext": CMakeBuild})
