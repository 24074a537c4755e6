#!/usr/bin/env python3
"""Turns Unicode CLDR's likely subtags and script metadata into the C++ table the rules compile in.

Reads, under the CLDR folder (Debian's unicode-cldr-core installs it at /usr/share/unicode/cldr):
  common/supplemental/likelySubtags.xml  the likely script and region of a language (and region)
  common/properties/scriptMetadata.txt   which scripts are written right to left (its RTL field)
  common/main/en.xml                     the English script names, gettext's @modifier names

Writes one .inc file that src/rules/likely_subtags.cpp includes. Any surprise in the data stops the
build rather than giving a table that answers wrongly.
"""

import re
import sys
import xml.etree.ElementTree as ElementTree
from pathlib import Path

# The build runs this from the source tree, where it leaves no __pycache__.
sys.dont_write_bytecode = True
from generated_table import parse_arguments, write_table  # noqa: E402


def fail(message):
    sys.exit(f"generate_likely_subtags.py: {message}")


LANGUAGE = re.compile(r"^(?:[a-z]{2,3}|[a-z]{5,8}|und)$")
SCRIPT = re.compile(r"^[A-Z][a-z]{3}$")
REGION = re.compile(r"^(?:[A-Z]{2}|[0-9]{3})$")


def split_cldr(value, what):
    """A CLDR locale id language[_Script][_REGION] as its three parts ('' when absent)."""
    parts = value.split("_")
    language, script, region = parts[0], "", ""
    for part in parts[1:]:
        if SCRIPT.match(part) and not script and not region:
            script = part
        elif REGION.match(part) and not region:
            region = part
        else:
            fail(f"{what} {value!r} is no language[_Script][_REGION]")
    if not LANGUAGE.match(language):
        fail(f"{what} {value!r} has no language subtag")
    return language, script, region


def read_likely_subtags(path):
    root = ElementTree.parse(path).getroot()
    entries = {}
    for element in root.iter("likelySubtag"):
        source, target = element.get("from"), element.get("to")
        if source is None or target is None:
            fail(f"{path}: a likelySubtag without from or to")
        split_cldr(source, "from")
        _, script, region = split_cldr(target, "to")
        if not script or not region:
            fail(f"{path}: {source} -> {target} lacks a script or a region")
        if source in entries:
            fail(f"{path}: {source} appears twice")
        entries[source] = (script, region)
    if not entries:
        fail(f"{path}: no likelySubtag entries")
    return entries


def read_right_to_left(path):
    scripts = {}
    for line in Path(path).read_text(encoding="utf-8").splitlines():
        line = line.split("#", 1)[0].strip()
        if not line:
            continue
        fields = [field.strip() for field in line.split(";")]
        if len(fields) < 7 or not SCRIPT.match(fields[0]):
            fail(f"{path}: unexpected line {line!r}")
        if fields[6] not in ("YES", "NO", "UNKNOWN"):
            fail(f"{path}: {fields[0]} has RTL {fields[6]!r}")
        scripts[fields[0]] = fields[6] == "YES"
    return scripts


def read_script_names(path):
    root = ElementTree.parse(path).getroot()
    names = {}
    for element in root.iter("script"):
        code = element.get("type")
        if element.get("alt") is None and code and SCRIPT.match(code) and element.text:
            names[code] = element.text
    return names


def modifier_name(code, names):
    # gettext's locale names carry a script as its lower-case English name: sr_RS@latin.
    name = re.sub(r"[^a-z0-9]", "", names.get(code, code).lower())
    return name or code.lower()


def c_string(text):
    if not re.match(r"^[A-Za-z0-9_]*$", text):
        fail(f"unexpected characters in {text!r}")
    return f'"{text}"'


def main():
    options = parse_arguments(__doc__.splitlines()[0])

    cldr = Path(options.cldr)
    sources = {
        "likely": cldr / "common/supplemental/likelySubtags.xml",
        "metadata": cldr / "common/properties/scriptMetadata.txt",
        "names": cldr / "common/main/en.xml",
    }
    for path in sources.values():
        if not path.is_file():
            fail(f"{path} is missing: install Debian's unicode-cldr-core (scripts/install-deps.sh)")

    likely = read_likely_subtags(sources["likely"])
    right_to_left = read_right_to_left(sources["metadata"])
    names = read_script_names(sources["names"])

    scripts = sorted(set(right_to_left) | {script for script, _ in likely.values()})
    regions = sorted({region for _, region in likely.values()})
    if len(scripts) > 255 or len(regions) > 255:
        fail("more scripts or regions than one byte indexes")
    script_index = {code: index for index, code in enumerate(scripts)}
    region_index = {code: index for index, code in enumerate(regions)}

    keys = sorted(likely)
    offsets, offset = [], 0
    for key in keys:
        offsets.append(offset)
        offset += len(key) + 1
    if offset > 0xFFFF:
        fail("the keys outgrow 16-bit offsets")

    lines = [
        "// Generated by scripts/generate_likely_subtags.py from Unicode CLDR's",
        "// likelySubtags.xml, scriptMetadata.txt and en.xml; do not edit.",
        "",
        "// Each key ends in its own NUL; adjacent literals keep a digit from joining an escape.",
        "constexpr char kLikelyKeys[] =",
    ]
    lines += [f'    "{key}\\0"' for key in keys]
    lines[-1] += ";"
    lines.append("")
    lines.append("// Sorted as the keys are; offsets into kLikelyKeys.")
    lines.append("constexpr LikelySubtagEntry kLikelySubtags[] = {")
    for key, key_offset in zip(keys, offsets):
        script, region = likely[key]
        lines.append(f"    {{{key_offset}, {script_index[script]}, {region_index[region]}}},")
    lines.append("};")
    lines.append("")
    modifiers, modifier_offsets, offset = [], [], 0
    for code in scripts:
        modifier_offsets.append(offset)
        modifiers.append(modifier_name(code, names))
        offset += len(modifiers[-1]) + 1
    if offset > 0xFFFF:
        fail("the script names outgrow 16-bit offsets")
    lines.append("constexpr char kScriptModifiers[] =")
    lines += [f'    "{c_string(modifier)[1:-1]}\\0"' for modifier in modifiers]
    lines[-1] += ";"
    lines.append("")
    lines.append("// Sorted by code; modifiers as offsets into kScriptModifiers.")
    lines.append("constexpr ScriptEntry kScripts[] = {")
    for code, modifier_offset in zip(scripts, modifier_offsets):
        rtl = "true" if right_to_left.get(code, False) else "false"
        lines.append(f"    {{{c_string(code)}, {rtl}, {modifier_offset}}},")
    lines.append("};")
    lines.append("")
    lines.append("constexpr char kRegions[][4] = {")
    lines += [f"    {c_string(region)}," for region in regions]
    lines.append("};")

    write_table(options.output, lines)


if __name__ == "__main__":
    main()
