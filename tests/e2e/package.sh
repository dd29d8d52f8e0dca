#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The program as a desktop program: --version and --help print and end with
# status 0, any other argument is ignored (none reaches the toolkit), and
# `cmake --install` lays out the program, the menu entry, the metainfo, the
# icon, the help page, the manual pages, the copyright and the changelog
# where the desktop, man and a package look for them, all valid.
# Usage: package.sh <applet binary in its build folder>
source "$(dirname "$0")/lib/e2e.sh"
build=$(cd "$(dirname "$binary")" && pwd)
app_id=net.velmora.star_angles
source_dir=$(cd "$here/../.." && pwd)
work=$(mktemp -d)
trap 'x11_stop; rm -rf "$work"' EXIT

ok() { echo "ok: $*"; }

# ---- installation into a private prefix ----
if ! cmake --install "$build" --prefix "$work/usr" >"$work/install.log" 2>&1; then
    cat "$work/install.log" >&2
    echo "FAIL: cmake --install failed" >&2
    exit 1
fi
desktop="$work/usr/share/applications/$app_id.desktop"
metainfo="$work/usr/share/metainfo/$app_id.metainfo.xml"
icon="$work/usr/share/icons/hicolor/scalable/apps/$app_id.svg"
for f in "$work/usr/bin/star-angles" "$desktop" "$metainfo" "$icon" \
         "$work/usr/share/star-angles/help/ja.html" "$work/usr/share/star-angles/help/en.html" \
         "$work/usr/share/star-angles/help/first-screen.png" \
         "$work/usr/share/man/man1/star-angles.1.gz" "$work/usr/share/man/ja/man1/star-angles.1.gz" \
         "$work/usr/share/doc/star-angles/copyright" "$work/usr/share/doc/star-angles/changelog.gz"; do
    [ -e "$f" ] && ok "installed ${f#"$work"/}" || fail "cmake --install did not install ${f#"$work"/}"
done
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$desktop" && ok "desktop entry valid" || fail "desktop entry invalid"
else
    echo "note: desktop-file-validate not installed (package desktop-file-utils)" >&2
fi
if command -v appstreamcli >/dev/null; then
    bash "$source_dir/packaging/validate-metainfo" "$metainfo" >"$work/as.log" 2>&1 && ok "metainfo valid" ||
        { cat "$work/as.log" >&2; fail "metainfo invalid"; }
else
    echo "note: appstreamcli not installed (package appstream)" >&2
fi
# The desktop entry, the metainfo and the icon name one another.
entry() { sed -n "/^\[Desktop Entry\]/,/^\[/ s/^$1=//p" "$desktop"; }
[ "$(entry Name)" = "多角形と角" ] || fail "desktop Name is '$(entry Name)'"
[ -n "$(entry 'Name\[en\]')" ] || fail "desktop entry has no English name"
[ "$(entry Categories)" = "Education;Math;" ] || fail "desktop Categories is '$(entry Categories)'"
[ "$(entry Icon)" = "$app_id" ] || fail "desktop Icon is '$(entry Icon)', the icon is $app_id.svg"
[ -x "$work/usr/bin/$(entry Exec)" ] || fail "desktop Exec '$(entry Exec)' is not the installed program"
grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" ||
    fail "the metainfo does not launch $app_id.desktop"
grep -q "<binary>star-angles</binary>" "$metainfo" || fail "the metainfo does not provide star-angles"
grep -q '<svg' "$icon" || fail "the icon is not an SVG image"
# The metainfo names a home page and a screenshot exactly when the build
# was given their addresses: none is made up.
cached() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }
for pair in "STAR_HOMEPAGE_URL|<url type=\"homepage\">" "STAR_SCREENSHOT_URL|<image type=\"source\""; do
    var=${pair%%|*} tag=${pair#*|}
    if [ -n "$(cached "$var")" ]; then
        grep -qF "$tag" "$metainfo" && grep -qF "$(cached "$var")" "$metainfo" ||
            fail "$var is set, but the metainfo does not name it"
    else
        ! grep -qF "$tag" "$metainfo" || fail "$var is empty, but the metainfo names an address: $(grep -F "$tag" "$metainfo")"
    fi
done
# The desktop entry's help action opens the help page alone.
grep -q '^Exec=star-angles --help-page$' "$desktop" || fail "the desktop entry has no help action"
# The manual pages read without a warning of man's; the English one names
# every option of --help.
if command -v man >/dev/null; then
    for page in man1 ja/man1; do
        warnings=$(LC_ALL=C.UTF-8 man --warnings -E UTF-8 -l -Tutf8 -Z "$work/usr/share/man/$page/star-angles.1.gz" 2>&1 >/dev/null)
        [ -z "$warnings" ] && ok "man page $page reads cleanly" || fail "man page $page: $warnings"
    done
    text=$(LC_ALL=C.UTF-8 man -l "$work/usr/share/man/man1/star-angles.1.gz" 2>/dev/null)
    for option in --help --version --help-page F1; do
        grep -qF -- "$option" <<<"$text" || fail "the manual page does not name $option"
    done
fi

# ---- --version and --help ----
release=$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' "$metainfo" | head -n 1)
# Each case: arguments | what the first line of the output must be (a
# regular expression).
while IFS='|' read -r args first; do
    # shellcheck disable=SC2086
    out=$("$binary" $args 2>"$work/stderr")
    status=$?
    if [ "$status" -ne 0 ]; then
        fail "'$args' ended with status $status"
    elif ! head -n 1 <<<"$out" | grep -Eq -- "$first"; then
        fail "'$args' printed '$(head -n 1 <<<"$out")', expected /$first/"
    elif [ -s "$work/stderr" ]; then
        fail "'$args' wrote on standard error: $(cat "$work/stderr")"
    else
        ok "'$args' printed '$(head -n 1 <<<"$out")' and ended with status 0"
    fi
done <<CASES
--version|^star-angles ${release//./\\.}\$
--help|^使い方: star-angles
-h|^使い方: star-angles
--bogus --help --version|^使い方: star-angles
-platform nonexistent --version|^star-angles ${release//./\\.}\$
CASES
out=$("$binary" --help)
for word in --version --help --help-page Ctrl+P Ctrl+Q F1; do
    grep -qF -- "$word" <<<"$out" || fail "--help does not mention $word"
done
# An answer that cannot be written is a failure, not a success.
if [ -w /dev/full ]; then
    "$binary" --version >/dev/full 2>/dev/null && fail "--version into a full device ended with status 0" ||
        ok "--version into a full device fails"
fi

# ---- any other argument is ignored ----
# With arguments that the toolkit would act on (a missing platform, a window
# title, a mirrored layout), the window still opens with its own caption; and
# after "--", --version is an ignored argument too.
if x11_check_usable && x11_start; then
    for args in "--bogus -platform nonexistent -qwindowtitle Other -reverse" "-- --version"; do
        # shellcheck disable=SC2086
        "$binary" $args >"$work/app.log" 2>&1 &
        app_pid=$!
        if app_window=$(app_find_window '.' 30); then
            caption=$(xdotool getwindowname "$app_window")
            if [ "$caption" = "多角形と角 (by Velmora)" ]; then
                ok "'$args' ignored: the window opened as '$caption'"
            else
                fail "'$args': the window's caption is '$caption'"
            fi
        else
            cat "$work/app.log" >&2
            fail "'$args': the window did not open"
        fi
        kill "$app_pid" 2>/dev/null
        wait "$app_pid" 2>/dev/null
        app_pid=""
    done
else
    echo "note: no X server for the ignored-argument cases" >&2
fi

[ "$failures" -eq 0 ]
