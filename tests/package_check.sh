#!/usr/bin/env bash
# Builds the Debian package the way the README says, in a scratch folder, and checks it:
# lintian finds no error and no warning; its version is the project's; its dependencies
# were read from the program; it holds exactly what cmake --install puts in place; and its
# desktop entry starts /usr/bin/torvane in the sample data.
set -euo pipefail
version=$1
source=$(cd "$(dirname "$0")/.." && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export TMPDIR=$scratch # lintian leaves a scratch file behind in it
build=$scratch/build

"$source/tools/quickstart" package "$build" > "$scratch/log" || { cat "$scratch/log"; exit 1; }
deb=$build/torvane_${version}_$(dpkg --print-architecture).deb
test -f "$deb" || { echo "FAIL: no $deb"; ls "$build"; exit 1; }

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

lintian --fail-on error,warning --display-level '>=info' "$deb" || fail "lintian reports errors or warnings"

[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "version $(dpkg-deb -f "$deb" Version), not $version"
# dpkg-shlibdeps writes versioned dependencies on the libraries the program links.
depends=$(dpkg-deb -f "$deb" Depends)
for library in libc6 libqt6widgets6 libqt6gui6; do
  [[ ", $depends," =~ ", $library (>= "[^\)]*")," ]] || fail "Depends has no $library: $depends"
done
[[ ", $depends," =~ ", qt6-translations-l10n," ]] || fail "Depends has no qt6-translations-l10n: $depends"

# Paths, folders marked, as the package lists them and as cmake --install lays them out.
dpkg-deb --fsys-tarfile "$deb" | tar -t | sed -n 's|^\./\(.\+\)/$|d /\1|p; s|^\./\(.*[^/]\)$|- /\1|p' |
  sort > "$scratch/package"
DESTDIR=$scratch/installed cmake --install "$build" > /dev/null
(cd "$scratch/installed" && find . -mindepth 1 -printf '%y /%P\n') | sed 's/^[^d] /- /' | sort > "$scratch/installed.list"
diff -u --label package --label "cmake --install" "$scratch/package" "$scratch/installed.list" ||
  fail "the package's files differ from what cmake --install installs"

dpkg-deb -x "$deb" "$scratch/root"
names=$(/usr/bin/python3 "$source/tests/desktop_entry.py" names "$scratch/root/usr/share/applications/org.torvane.Torvane.desktop")
[ "$names" = "$(printf '%s\n' /usr/bin/torvane /usr/share/torvane/data)" ] || fail "the desktop file says $names"

[ $failures -eq 0 ] && echo "ok $(basename "$deb"): lintian clean, files as installed, Depends: $depends"
exit $((failures > 0))
