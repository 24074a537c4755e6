"""What the CLDR table generators share: their command line and how they write the table."""

import argparse
from pathlib import Path


def parse_arguments(description):
    arguments = argparse.ArgumentParser(description=description)
    arguments.add_argument("--cldr", required=True, help="CLDR's folder (holding common/)")
    arguments.add_argument("--output", required=True, help="the .inc file to write")
    return arguments.parse_args()


def write_table(path, lines):
    output = Path(path)
    output.parent.mkdir(parents=True, exist_ok=True)
    text = "\n".join(lines) + "\n"
    # Rewritten only when changed, so that a rerun rebuilds nothing.
    if not output.is_file() or output.read_text(encoding="utf-8") != text:
        temporary = output.with_name(output.name + ".tmp")
        temporary.write_text(text, encoding="utf-8")
        temporary.replace(output)
