"""Fixtures the suites share: a small picture and a file of it."""

import pytest

import tgafilter
from support import make_card


@pytest.fixture
def card():
    return make_card()


@pytest.fixture
def card_file(tmp_path, card):
    path = tmp_path / "card.tga"
    tgafilter.write(path, card)
    return path
