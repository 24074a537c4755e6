"""A Python host that takes the library through ctypes and the C names alone.

    ctypes_host.py LIBQARVEL LIBWIN32STANDIN GUIDE WORK

Runs the Python snippet of GUIDE (docs/integrating.md) as it stands against an application folder
written into WORK, with the stand-in's registry store under WORK (through HOME), then checks what it
found and drives a switch of language and a failure the same way. Exits 1 on any wrong answer.
"""

import ctypes
import os
import pathlib
import re
import sys

CATALOGUE = """<?xml version="1.0" encoding="UTF-8"?>
<Languages>
<Type ID="0" File="English.xml" Name="English"/>
<Type ID="1" File="Deutsch.xml" Name="Deutsch"/>
<Type ID="2" Name="\u65e5\u672c\u8a9e"/>
</Languages>
"""

LANGUAGE = """<?xml version="1.0" encoding="UTF-8"?>
<Language><Module Module="MainFrame" Min="100" Max="199">
<Sub Sub="Num"><IDS ID="101" String="{}"/></Sub>
</Module></Language>
"""


def guide_snippet(guide):
    """The guide's one Python block, which the test runs as a host would."""
    blocks = re.findall(r"```python\n(.*?)```", guide.read_text(encoding="utf-8"), re.DOTALL)
    if len(blocks) != 1:
        sys.exit(f"{guide}: expected one Python block, found {len(blocks)}")
    return blocks[0]


def main():
    library, standin, guide, work = sys.argv[1:5]
    work = pathlib.Path(work).resolve()
    app_folder = work / "app"
    orvan = app_folder / "Language" / "ORVAN"
    orvan.mkdir(parents=True)
    (app_folder / "Language" / "Language.xml").write_text(CATALOGUE, encoding="utf-8")
    (orvan / "English.xml").write_text(LANGUAGE.format("Open"), encoding="utf-8")
    (orvan / "Deutsch.xml").write_text(LANGUAGE.format("\u00d6ffnen"), encoding="utf-8")
    os.environ["HOME"] = str(work / "home")

    # The stand-in is the Win32 of a POSIX host; the loader would find it beside the library too.
    ctypes.CDLL(standin, mode=ctypes.RTLD_GLOBAL)
    host = {"library_path": library, "app_folder": str(app_folder)}
    exec(guide_snippet(pathlib.Path(guide)), host)  # pylint: disable=exec-used
    qarvel = host["qarvel"]

    failures = []

    def check(passed, what):
        if not passed:
            failures.append(what)
            print(f"FAILED: {what}", file=sys.stderr)

    check(host["loaded"] == 1, "start-up loads language 0")
    check(host["title"] == "Open", f"lookup by identifier gave {host['title']!r}")
    check(host["names"] == ["English", "Deutsch", "\u65e5\u672c\u8a9e"],
          f"the language list gave {host['names']!r}")
    check(host["persisted"] == 0, "the list returns the persisted language")
    check(host["code"] == 0 and host["text"].value == "", "no failure after start-up")

    check(qarvel.QVC_SetLanguage(1) == 1, "switching persists under the host's key")
    check(qarvel.QVC_GetStringById(101, "MainFrame") == "\u00d6ffnen", "the switched language")
    check(qarvel.QVC_GetStringById(101, None) == "", "a null module is a miss")
    check(qarvel.QVC_SetLanguage(2) == 0, "a language without a file is refused")
    text = ctypes.c_wchar_p()
    check(qarvel.QVC_GetLastError(ctypes.byref(text)) == 7 and "no language 2" in text.value,
          f"the failure is kept with its text: {text.value!r}")
    check(qarvel.QVC_GetLanguage() == 1, "the persisted language is back")
    qarvel.QVC_UnloadQarvel()
    user_hive = work / "home" / ".win32-standin" / "registry" / "HKEY_CURRENT_USER"
    check(user_hive.is_dir(), "the setting went to the user's hive of the store under HOME")

    if failures:
        return 1
    print("ctypes host: every call answered as expected")
    return 0


if __name__ == "__main__":
    sys.exit(main())
