#!/usr/bin/env bash
# Puts gettext's own tables of format-string cases (the data of its tests
# format-c-2, format-qt-2, format-python-2, format-python-brace-2) into
# .cache/gettext-tests, from Debian's source package of gettext. The check
# tests compare our verdicts with them. Once fetched, does nothing; without
# the network or root it says so and leaves the tests to skip.
set -uo pipefail
cd "$(dirname "$0")/.."
dest=.cache/gettext-tests
kinds=(c qt python python-brace)
have_all() { for k in "${kinds[@]}"; do [[ -s $dest/format-$k-2 ]] || return 1; done; }
have_all && exit 0

SUDO=""
if [[ $(id -u) -ne 0 ]]; then
  if sudo -n true 2>/dev/null; then SUDO="sudo"; else
    echo "gettext's format tests not fetched (needs root for apt-get source); their test skips"; exit 0; fi
fi
# apt-get source needs the source lists beside the binary ones.
if ! grep -rqs '^Types:.*deb-src\|^deb-src ' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  for f in /etc/apt/sources.list.d/debian.sources; do
    [[ -f $f ]] && sed 's/^Types: deb$/Types: deb-src/' "$f" | $SUDO tee /etc/apt/sources.list.d/brixo-deb-src.sources >/dev/null
  done
  $SUDO apt-get update -qq || true
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if ! (cd "$work" && apt-get source --download-only gettext >/dev/null 2>&1); then
  echo "gettext's format tests not fetched (apt-get source gettext failed); their test skips"; exit 0
fi
orig=$(ls "$work"/gettext_*.orig.tar.* 2>/dev/null | head -n 1)
[[ -n $orig ]] || { echo "gettext's source has no upstream tarball; the format test skips"; exit 0; }
mkdir -p "$dest"
for k in "${kinds[@]}"; do
  tar -xOf "$orig" --wildcards "*/gettext-tools/tests/format-$k-2" > "$dest/format-$k-2" 2>/dev/null || rm -f "$dest/format-$k-2"
done
have_all && echo "gettext's format tests are in $dest" || echo "some of gettext's format tests are missing; the test skips them"
exit 0
