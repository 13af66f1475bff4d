#!/usr/bin/env bash
# Builds the Debian packages as a distribution would take them and checks
# them: who depends on whom, and lintian without errors or hardening tags.
# Usage: check_packages.sh SOURCE_DIR WORK_DIR VERSION
set -euo pipefail
src=$1 work=$2 version=$3
"$src/packaging/build-debs.sh" "$src" "$work" >"$work.log" 2>&1 || { tail -n 40 "$work.log"; exit 1; }
cd "$work"
deb() { ls "$1"_*.deb; }
field() { dpkg-deb -f "$(deb "$1")" "$2"; }
fail() { echo "$*"; exit 1; }

[[ $(field libkevra1 Version) == "$version-1" ]] || fail "libkevra1 has version $(field libkevra1 Version)"
[[ $(field brixo-editor Depends) == *"libkevra1 (>= $version-1)"* ]] || fail "brixo-editor: $(field brixo-editor Depends)"
[[ $(field brixo-editor Depends) == *libqt6svg6* ]] || fail "brixo-editor lacks libqt6svg6: $(field brixo-editor Depends)"
[[ $(field brixo-editor Depends) == *libhunspell* ]] || fail "brixo-editor lacks libhunspell: $(field brixo-editor Depends)"
[[ $(field libkevra-dev Depends) == *"libkevra1 (= $version-1)"* ]] || fail "libkevra-dev: $(field libkevra-dev Depends)"
[[ $(field libkevra-dev Depends) == *qt6-base-dev* ]] || fail "libkevra-dev: $(field libkevra-dev Depends)"
[[ $(field libkevra-dev Depends) != *brixo-editor* ]] || fail "libkevra-dev needs the editor"
# The libraries are where their SONAME says, shlibs allow later versions.
libs=$(dpkg-deb -c "$(deb libkevra1)") editor=$(dpkg-deb -c "$(deb brixo-editor)")
[[ $libs == *"libkevra.so.1 -> "* && $libs == *"libkevra-core.so.1 -> "* ]] || fail "libkevra1 lacks a library"
shlibs=$(dpkg-deb -I "$(deb libkevra1)" shlibs)
[[ $shlibs == *"libkevra 1 libkevra1 (>= $version-1)"* ]] || fail "shlibs: $shlibs"
[[ $editor == *man/man1/brixo-lng.1.gz* && $editor == *man/man1/brixo-editor.1.gz* ]] || fail "no manual page"
[[ $editor == *bash-completion/completions/brixo-lng* ]] || fail "no bash completion"
# brixo-lng(1) has a part for each command, with its options.
page=$(dpkg-deb --fsys-tarfile "$(deb brixo-editor)" | tar -xO ./usr/share/man/man1/brixo-lng.1.gz | zcat)
for command in dump build new merge import-text scan translate check stats export import diff pseudo restore; do
  [[ $page == *".SS $command"* ]] || fail "brixo-lng(1) lacks the command $command"
done
[[ $page == *"--language-code CODE"* && $page == *"--strict "* ]] || fail "brixo-lng(1) lacks the commands' options"
# A real address (the project's home is io.github.brixo), not a placeholder.
for p in libkevra1 libkevra-dev brixo-editor; do
  [[ $(field $p Maintainer) == "Brixo developers <brixo-dev@users.noreply.github.com>" ]] \
    || fail "$p: Maintainer $(field $p Maintainer)"
done

lintian --no-cfg --tag-display-limit 0 ./*.deb >lintian.txt 2>&1 || true
cat lintian.txt
! grep -q '^E: ' lintian.txt || fail "lintian reports errors"
! grep -qE 'hardening-|package-name-doesnt-match-sonames' lintian.txt || fail "lintian: hardening or package name"
! grep -qE 'maintainer-address|bogus-mail-host|mail-address' lintian.txt || fail "lintian: the maintainer's address"
echo "packages: fine"
