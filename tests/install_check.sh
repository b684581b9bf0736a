#!/usr/bin/env bash
# Installs into a scratch prefix and checks what a desktop needs: the program, a valid
# desktop file that starts it in the sample data, valid AppStream metadata, the icons.
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" > /dev/null
# The desktop file names the folders of the configured prefix; check the installed tree.
desktop="$prefix/share/applications/org.torvane.Torvane.desktop"
metainfo="$prefix/share/metainfo/org.torvane.Torvane.metainfo.xml"
test -x "$prefix/bin/torvane"
desktop-file-validate "$desktop"
appstreamcli validate --no-net "$metainfo"
case "$(grep '^Path=' "$desktop")" in */share/torvane/data) ;; *) echo "Path= is not the data folder"; exit 1 ;; esac
test -f "$prefix/share/torvane/data/cars.txt"
test -d "$prefix/share/torvane/data/pics"
test -f "$prefix/share/icons/hicolor/scalable/apps/torvane.svg"
for size in 16 32 48 64 128 256; do
  test -f "$prefix/share/icons/hicolor/${size}x${size}/apps/torvane.png"
done
echo "install tree and metadata valid"
