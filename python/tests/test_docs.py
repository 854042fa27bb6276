"""The Python examples of the README and of docs/python.md run as written, on
the samples scripts/make-samples.py writes: the README's from the top of a
clone, docs/python.md's inside samples/. Each runs as people run it, as a
script of its own, and must finish: a batch's workers, for one, must not
run the script again."""

import os
import pathlib
import re
import subprocess
import sys

import pytest

SOURCE = pathlib.Path(os.environ["TGAFILTER_SOURCE"])
EXAMPLE_TIMEOUT = 120
PAGES = {"README.md": ".", "docs/python.md": "samples"}


def python_examples():
    """(page, number, code, folder) of every python block of each page."""
    examples = []
    for page, folder in PAGES.items():
        blocks = re.findall(r"```python\n(.*?)```", (SOURCE / page).read_text(), re.S)
        examples += [(page, number, code, folder) for number, code in enumerate(blocks, 1)]
    return examples


def test_each_page_has_examples():
    pages = {page for page, _, _, _ in python_examples()}
    assert pages == set(PAGES)


@pytest.mark.parametrize("page, number, code, folder", [
    pytest.param(*example, id=f"{example[0]}-{example[1]}") for example in python_examples()])
def test_the_example_runs_as_a_script(page, number, code, folder, tmp_path):
    subprocess.run([sys.executable, SOURCE / "scripts" / "make-samples.py", tmp_path / "samples"],
                   check=True, capture_output=True)
    script = tmp_path / "example.py"
    script.write_text(code)
    completed = subprocess.run([sys.executable, script], cwd=tmp_path / folder,
                               capture_output=True, text=True, timeout=EXAMPLE_TIMEOUT)
    assert completed.returncode == 0, completed.stderr
