#!/usr/bin/env bash
# Draws the sample application with real Win32 windows, once per language, and saves the pictures
# in OUTPUT_DIR (default: docs/) as sample-english.png, sample-deutsch.png, sample-nihongo.png,
# sample-polski.png, sample-pseudo.png and sample-mirrored.png: its main window with the menu bar
# and the first menu dropped down, and the Options dialog, whose controls with cut-off captions the
# fit check outlines in red. The pseudo-languages are the demo's (scripts/sample-demo.sh, with the
# Windows build of `qarvel pseudo`), the second one right to left, so its windows are mirrored;
# the four translations must fit, and a finding in any of them fails the script.
# Wine's X11 driver draws them on an Xvfb display; xwd takes the picture and ImageMagick turns it
# into a small PNG. The Wine prefix is one of its own, WINDOWS_BUILD_DIR/screenshot-prefix, with a
# desktop the size of the picture and a Japanese font linked to the dialogs' font.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/scripts/windows/architecture.sh"
output_dir=$(mkdir -p "${1:-$root/docs}" && cd "${1:-$root/docs}" && pwd)
prefix=$build_dir/screenshot-prefix
wine_run=$root/scripts/windows/wine-run.sh
wine_dir=${QARVEL_WINE_DIR:-/usr/lib/wine}
# The sample's main window; the desktop and so the picture are exactly its size.
size=480x360
languages=("0 english" "1 deutsch" "2 nihongo" "3 polski" "4 pseudo" "5 mirrored")
pseudo_languages=" 4 5 "

fonts=(fonts-wine fonts-wqy-microhei fonts-dejavu-core)
bash "$root/scripts/install-deps.sh" xvfb x11-apps imagemagick "${fonts[@]}"
QARVEL_WINDOWS_ARCH=$arch WINDOWS_BUILD_DIR=$build_dir bash "$root/scripts/windows/build-deps.sh"
cmake -S "$root" -B "$build_dir" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DQARVEL_WINDOWS_DEPS="$build_dir/deps/prefix" -DQARVEL_WINEPREFIX="$build_dir/wineprefix" \
    >/dev/null
cmake --build "$build_dir" --parallel "$(nproc)" --target sample_window qarvel_tool

work=$(mktemp -d)
xvfb_pid=
stop() {
    WINEPREFIX=$prefix "$wine_dir/wineserver" -k 2>/dev/null || true
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap stop EXIT

# A display of its own: Xvfb picks a free number and writes it to the descriptor.
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 1 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
if [ ! -s "$work/display" ]; then
    cat "$work/xvfb.log" >&2
    echo "Xvfb did not start" >&2
    exit 1
fi
export DISPLAY=:$(cat "$work/display")

# Fonts are listed when the prefix is made, so a change of fonts, of Wine or of the settings below
# makes it anew.
ready_key="$(sha256sum <"$0")
$(dpkg-query -W -f='${Package} ${Version}\n' wine64 "${fonts[@]}")"
if [ ! -f "$prefix/qarvel-prefix-ready" ] || [ "$(cat "$prefix/qarvel-prefix-ready")" != "$ready_key" ]; then
    echo "Making the Wine prefix $prefix"
    rm -rf "$prefix"
    mkdir -p "$(dirname "$prefix")"
    bash "$wine_run" "$prefix" wineboot --init >/dev/null 2>&1
    reg() { bash "$wine_run" "$prefix" reg add "$@" /f >/dev/null 2>&1; }
    reg 'HKCU\Software\Wine\Drivers' /v Graphics /d x11
    # One desktop window of the picture's size holds every window: no window manager is needed,
    # and the menu keeps the focus that its tracking needs.
    reg 'HKCU\Software\Wine\Explorer' /v Desktop /d Default
    reg 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d "$size"
    # Menus, captions and dialogs use Tahoma; Wine's has no Japanese and not every accented letter
    # of the pseudo-language (Windows' own has those). Windows links such a font to others that
    # have them, and so does Wine.
    for face in Tahoma 'Tahoma Bold'; do
        reg 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink' /v "$face" \
            /t REG_MULTI_SZ /d 'wqy-microhei.ttc,WenQuanYi Micro Hei\0DejaVuSans.ttf,DejaVu Sans'
    done
    # Wine reads its own fonts (Tahoma, and Marlett for the caption buttons) from where Windows
    # keeps them.
    cp /usr/share/wine/fonts/{tahoma,tahomabd,marlett}.ttf "$prefix/drive_c/windows/Fonts/"
    WINEPREFIX=$prefix "$wine_dir/wineserver" -w
    echo "$ready_key" >"$prefix/qarvel-prefix-ready"
fi

windows_path() { echo "Z:${1//\//\\}"; }
bash "$root/scripts/sample-demo.sh" "$root/examples/sample-app" "$work" windows \
    "$build_dir/bin/qarvel.exe" "$wine_run" "$prefix" | grep '^Created'
status=0
for entry in "${languages[@]}"; do
    read -r language name <<<"$entry"
    ready=$work/ready-$language
    done_file=$work/done-$language
    report=$work/report-$language
    bash "$wine_run" "$prefix" "$build_dir/bin/sample_window.exe" "$(windows_path "$work/sample")" \
        "$language" "$(windows_path "$ready")" "$(windows_path "$done_file")" >"$report" &
    program=$!
    for _ in $(seq 1 300); do
        [ -f "$ready" ] || ! kill -0 "$program" 2>/dev/null && break
        sleep 0.1
    done
    if [ ! -f "$ready" ]; then
        echo "The sample window did not show language $language" >&2
        status=1
        touch "$done_file"
        wait "$program" || true
        continue
    fi
    picture=$output_dir/sample-$name.png
    # A palette of 64 colours keeps the anti-aliased text and the pictures small.
    xwd -root -silent | convert xwd:- -strip +dither -colors 64 "PNG8:$picture"
    touch "$done_file"
    if ! wait "$program"; then
        echo "The sample window failed in language $language" >&2
        status=1
    fi
    echo "$picture ($(stat -c %s "$picture") bytes)"
    # The fit report's lines: the controls outlined in the picture.
    tr -d '\r' <"$report" | sed 's/^/    cut off: /'
    if [[ $pseudo_languages != *" $language "* ]] && [ -s "$report" ]; then
        echo "Language $language does not fit the sample's layout: widen its controls in" \
            "examples/sample_options.cpp" >&2
        status=1
    fi
done
exit $status
