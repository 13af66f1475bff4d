#!/usr/bin/env bash
# The packages in a clean Debian 12: a minimal debootstrap chroot installs
# brixo-editor from the .deb files, shows its window under Xvfb (a screenshot
# to look at: are the icons there?), and builds examples/hello-kevra against
# libkevra-dev alone, in a second chroot without the editor. Takes minutes and
# needs root and the network; not part of the tests.
# Usage: packaging/check-in-clean-system.sh DEB_DIR OUT_DIR [MIRROR]
set -euo pipefail
debs=$(realpath "$1") out=$(mkdir -p "$2" && realpath "$2") mirror=${3:-http://deb.debian.org/debian}
src=$(realpath "$(dirname "$0")/..")
root=$(mktemp -d /var/tmp/brixo-chroot.XXXXXX)
cleanup() {
  for d in "$root"/*/; do
    for m in proc dev/pts dev; do umount "$d$m" 2>/dev/null || true; done
  done
  rm -rf "$root"
}
trap cleanup EXIT

chroot_new() { # NAME: a fresh minimal system with its own mounts
  local dir=$root/$1
  debootstrap --variant=minbase bookworm "$dir" "$mirror" >"$out/debootstrap-$1.log"
  mount -t proc proc "$dir/proc"
  mount --bind /dev "$dir/dev"
  mount --bind /dev/pts "$dir/dev/pts"
  mkdir -p "$dir/debs" && cp "$debs"/*.deb "$dir/debs/"
}
in_chroot() { local name=$1; shift; chroot "$root/$name" env DEBIAN_FRONTEND=noninteractive LANG=C.UTF-8 "$@"; }

# 1. The editor: its window under Xvfb, in English and in German.
chroot_new editor
in_chroot editor sh -c 'cd /debs && apt-get install -y ./libkevra1_*.deb ./brixo-editor_*.deb' >"$out/install-editor.log"
in_chroot editor sh -c 'dpkg -l | grep -c "^ii"' >"$out/editor-package-count.txt"
# What the check itself needs comes after the count.
in_chroot editor apt-get install -y xvfb xauth imagemagick man-db >>"$out/install-editor.log"
in_chroot editor brixo-editor --version >"$out/editor-version.txt"
in_chroot editor sh -c 'MANWIDTH=80 man brixo-lng' >"$out/man-brixo-lng.txt" 2>&1
in_chroot editor sh -c 'xvfb-run -a -s "-screen 0 1280x900x24" sh -c "brixo-editor & sleep 6; import -window root /tmp/shot.png; kill \$!"' \
  >"$out/editor-run.log" 2>&1 || true
cp "$root/editor/tmp/shot.png" "$out/editor.png"

# 2. A developer's system: libkevra-dev alone, then the example.
chroot_new dev
in_chroot dev sh -c 'cd /debs && apt-get install -y ./libkevra1_*.deb ./libkevra-dev_*.deb cmake g++ ninja-build' \
  >"$out/install-dev.log"
if in_chroot dev dpkg -s brixo-editor >/dev/null 2>&1; then echo "libkevra-dev pulled in the editor"; exit 1; fi
mkdir -p "$root/dev/src" && cp -r "$src/examples/hello-kevra" "$root/dev/src/"
in_chroot dev sh -c 'cmake -S /src/hello-kevra -B /src/build -G Ninja && cmake --build /src/build' >"$out/example-build.log" 2>&1
in_chroot dev sh -c 'cd /src/build && QT_QPA_PLATFORM=offscreen ./hello-kevra --print' >"$out/example-run.txt" 2>&1
echo "editor: $(cat "$out/editor-version.txt"), $(cat "$out/editor-package-count.txt") packages; screenshot $out/editor.png"
echo "example built against libkevra-dev alone: $(head -n 1 "$out/example-run.txt")"
