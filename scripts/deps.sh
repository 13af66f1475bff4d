#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, once.
# Does nothing when they are all present already.
set -euo pipefail

packages=(
  cmake g++ ninja-build pkg-config
  qt6-base-dev qt6-svg-dev libgl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth
  libglib2.0-bin   # gio, to launch the desktop entry in a test
  git gettext libxml2-dev
  libxxhash-dev   # XXH3: the hash a save copy records of the file, and the notes file of its list
  strace   # a save killed at each of its system calls, in the tests
  libunistring-dev   # PO strings wrapped by Unicode's line breaking rules, as gettext does
  libacl1-dev   # the save tests read and set files' access control lists (Kevra itself needs no libacl)
  help2man lintian dpkg-dev file   # the manual pages; building and checking the Debian packages
  qt6-l10n-tools valgrind   # the peers and the cache counts of bench_kevra_peers
  qt6-translations-l10n     # Qt's own qtbase_de.qm: a real catalog for bench_kevra_peers and the import tests
  translate-toolkit         # po2xliff and xliff2po: the import and export tests read and write with them
  php-symfony-translation   # the XLIFF 1.2 schema (and xml.xsd) the tests validate exports against
  libhunspell-dev hunspell-de-de hunspell-fr hunspell-es hunspell-en-us   # spelling, and the dictionaries its tests use
  qemu-user   # the SIMD paths' tests run again on emulated Haswell and Nehalem processors
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  SUDO=""
  if [[ $(id -u) -ne 0 ]]; then SUDO="sudo"; fi
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y "${missing[@]}"
fi

# gettext's own tables of format-string cases, for the check tests (once).
"$(dirname "$0")/gettext-format-tests.sh"
