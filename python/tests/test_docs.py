"""The README's Python examples run as written, in a copy of the corpus."""

import os
import pathlib
import re
import shutil

import pytest

from support import CORPUS

README = pathlib.Path(os.environ["TGAFILTER_SOURCE"]) / "README.md"


def python_examples():
    text = README.read_text()
    section = text[text.index("\n## Python\n"):]
    section = section[:section.index("\n## ", 1)]
    return re.findall(r"```python\n(.*?)```", section, re.S)


def test_the_section_has_examples():
    assert len(python_examples()) >= 3


@pytest.mark.parametrize("number", range(len(python_examples())))
def test_the_example_runs(number, tmp_path, monkeypatch):
    if not CORPUS.is_dir():
        pytest.skip(f"no corpus at {CORPUS}")
    for folder in ("conformance", "gimp"):
        shutil.copytree(CORPUS / folder, tmp_path / folder)
    monkeypatch.chdir(tmp_path)
    exec(compile(python_examples()[number], f"README example {number + 1}", "exec"), {})
