#!/usr/bin/env bash
# The Windows installer under Wine, in a Wine prefix of its own: it installs silently
# under Program Files with a Start-menu entry; tst_installed then runs against the
# installed folder alone (its DLLs, plugins and data); the uninstaller leaves Program
# Files, the Start menu and the registry as they were before.
#   installer_check.sh SETUP.exe TST_INSTALLED.exe QT_TEST.dll
set -euo pipefail
setup=$(realpath "$1") tester=$(realpath "$2") qt_test=$(realpath "$3")
work=$(mktemp -d "${TMPDIR:-/tmp}/torvane-installer.XXXXXX")
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
trap 'wineserver -k 2> /dev/null || true; rm -rf "$work"' EXIT
wine=$(command -v wine || command -v wine64)
"$wine" wineboot --init > /dev/null 2>&1
wineserver --wait
c=$WINEPREFIX/drive_c
programs="$c/Program Files"
menu="$c/ProgramData/Microsoft/Windows/Start Menu/Programs"
listing() { (cd "$c" && find "Program Files" "ProgramData/Microsoft/Windows/Start Menu" | sort); }
registry() { grep -c 'Uninstall\\\\Torvane' "$WINEPREFIX/system.reg" || true; }
before=$(listing)
passes=0 failures=0
check() {
  if eval "$2"; then
    echo "ok $1"
    passes=$((passes + 1))
  else
    echo "FAIL $1"
    failures=$((failures + 1))
  fi
}

"$wine" "$setup" /S
wineserver --wait
check "the program is installed" '[ -f "$programs/Torvane/torvane.exe" ] && [ -f "$programs/Torvane/torvane-catalogue.exe" ]'
check "Qt and its plugins beside it" '[ -f "$programs/Torvane/Qt6Widgets.dll" ] && [ -f "$programs/Torvane/platforms/qwindows.dll" ] && [ -f "$programs/Torvane/imageformats/qjpeg.dll" ]'
check "the MinGW runtime beside it" '[ -f "$programs/Torvane/libstdc++-6.dll" ] && [ -f "$programs/Torvane/libwinpthread-1.dll" ]'
check "the translations, ours and Qt's" '[ -f "$programs/Torvane/translations/torvane_de.qm" ] && [ -f "$programs/Torvane/translations/qtbase_fr.qm" ] && [ -f "$programs/Torvane/qt.conf" ]'
check "the sample data" '[ -f "$programs/Torvane/data/cars.txt" ] && [ "$(ls "$programs/Torvane/data/pics" | wc -l)" -eq 64 ]'
check "the Start-menu entry" '[ -f "$menu/Torvane.lnk" ]'
check "the uninstaller is registered" '[ "$(registry)" -gt 0 ]'

# The tester beside nothing but QTest's DLL: the rest comes from the installed folder.
mkdir -p "$work/tester"
cp "$tester" "$qt_test" "$work/tester/"
status=0
WINEPATH='C:\Program Files\Torvane' WINEQT_PLUGIN_PATH='C:\Program Files\Torvane' WINEQT_QPA_PLATFORM=offscreen \
  WINEQT_QPA_FONTDIR=Z:/usr/share/fonts/truetype/dejavu "$wine" "$work/tester/$(basename "$tester")" -o -,tap || status=$?
check "the installed program, from its Start-menu entry (tst_installed)" '[ $status -eq 0 ]'
wineserver --wait

# The uninstaller copies itself to the temporary folder and runs from there: wait for it.
"$wine" "$programs/Torvane/uninstall.exe" /S
wineserver --wait
check "the uninstaller leaves Program Files and the Start menu as they were" '[ "$(listing)" = "$before" ]'
check "the uninstaller leaves no registry entry" '[ "$(registry)" -eq 0 ]'
[ "$(listing)" = "$before" ] || diff <(echo "$before") <(listing) || true
echo "$passes passed, $failures failed"
exit $((failures > 0))
