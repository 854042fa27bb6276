"""pip installs the package from a clone into a fresh virtual environment
with the system's site packages, building the extension with nothing but
Debian's packages, and it works from any folder."""

import os
import shutil
import subprocess
import sys

import pytest

SOURCE = os.environ["TGAFILTER_SOURCE"]
# Debian's interpreter, the one beside the Debian packages.
SYSTEM_PYTHON = "/usr/bin/python3" if os.path.exists("/usr/bin/python3") else sys.executable


def clone_of(source, folder):
    """The files a clone holds, as the work tree has them now."""
    listed = subprocess.run(["git", "-C", source, "ls-files", "-z"], capture_output=True,
                            check=True).stdout
    for name in filter(None, listed.decode().split("\0")):
        if os.path.isfile(os.path.join(source, name)):
            os.makedirs(os.path.join(folder, os.path.dirname(name)), exist_ok=True)
            shutil.copy2(os.path.join(source, name), os.path.join(folder, name))
    return folder


@pytest.fixture(scope="module")
def installed(tmp_path_factory):
    base = tmp_path_factory.mktemp("install")
    clone = clone_of(SOURCE, str(base / "clone"))
    environment = base / "venv"
    subprocess.run([SYSTEM_PYTHON, "-m", "venv", "--system-site-packages", environment], check=True)
    python = str(environment / "bin" / "python3")
    quiet_offline = {**os.environ, "PIP_NO_INDEX": "1", "PIP_DISABLE_PIP_VERSION_CHECK": "1"}
    quiet_offline.pop("PYTHONPATH", None)
    built = subprocess.run([python, "-m", "pip", "install", "--no-build-isolation", "./python"],
                           cwd=clone, env=quiet_offline, capture_output=True, text=True,
                           timeout=900)
    assert built.returncode == 0, built.stdout[-3000:] + built.stderr[-3000:]
    shutil.rmtree(clone)  # the installed package needs nothing of the clone
    return python, quiet_offline, base


def test_the_installed_package_imports_and_reads_from_another_folder(installed):
    python, environment, base = installed
    elsewhere = base / "elsewhere"
    elsewhere.mkdir()
    script = ("import tgafilter, numpy\n"
              "picture = numpy.arange(24, dtype=numpy.uint8).reshape(2, 3, 4) | 128\n"
              "data = bytearray()\n"
              "tgafilter.write(data, picture)\n"
              "assert (tgafilter.read(data) == picture).all()\n"
              "print(tgafilter.__file__)\n")
    ran = subprocess.run([python, "-c", script], cwd=elsewhere, env=environment,
                         capture_output=True, text=True, check=True)
    assert ran.stdout.startswith(str(base / "venv"))


def test_the_wheel_carries_the_module_the_kernel_and_the_batch_command(installed):
    python, environment, _ = installed
    folder = subprocess.run([python, "-c", "import os, tgafilter; print(os.path.dirname("
                             "tgafilter.__file__))"], env=environment, capture_output=True,
                            text=True, check=True, cwd="/").stdout.strip()
    names = set(os.listdir(folder))
    batch = subprocess.run([python, "-m", "tgafilter.batch", "--help"], env=environment, cwd="/",
                           capture_output=True, text=True)
    assert batch.returncode == 0 and "--scheduler" in batch.stdout
    assert {"libtgafilter.so", "libimgkernel.so.1", "LICENSE"} <= names
    assert any(name.startswith("_native") and name.endswith(".so") for name in names)


def test_the_metadata_gives_the_version_and_the_licence(installed):
    python, environment, _ = installed
    script = ("import importlib.metadata, tgafilter\n"
              "metadata = importlib.metadata.metadata('tgafilter')\n"
              "print(metadata['Version'], tgafilter.__version__, metadata['License'])\n")
    ran = subprocess.run([python, "-c", script], env=environment, capture_output=True, text=True,
                         check=True, cwd="/")
    version, package_version, licence = ran.stdout.split()
    assert version == package_version == os.environ["TGAFILTER_VERSION"] and licence == "MIT"


@pytest.fixture(scope="module")
def bare_environment(tmp_path_factory):
    """A virtual environment of pip and setuptools alone, without the
    system's packages, and no package index."""
    base = tmp_path_factory.mktemp("bare")
    subprocess.run([SYSTEM_PYTHON, "-m", "venv", base / "venv"], check=True)
    offline = {**os.environ, "PIP_NO_INDEX": "1", "PIP_DISABLE_PIP_VERSION_CHECK": "1"}
    for variable in ("PYTHONPATH", "PIP_FIND_LINKS"):
        offline.pop(variable, None)
    return str(base / "venv" / "bin" / "python3"), offline


@pytest.mark.parametrize("isolation, message", [
    ([], "Could not find a version that satisfies the requirement"),
    (["--no-build-isolation"],
     "tgafilter needs wheel to build: apt install python3-wheel, or pip install wheel"),
])
def test_a_missing_build_requirement_is_named(bare_environment, isolation, message):
    python, environment = bare_environment
    built = subprocess.run([python, "-m", "pip", "install", *isolation, "./python"], cwd=SOURCE,
                           env=environment, capture_output=True, text=True, timeout=300)
    assert built.returncode != 0
    assert message in built.stdout + built.stderr and "Traceback" not in built.stderr
