#!/usr/bin/env bash
# Writes a help2man include file that gives every command of brixo-lng its
# own part of the manual page, with the command's --help: its arguments and
# options. brixo-lng --help stays the short overview.
# Usage: man-commands.sh BRIXO_LNG > brixo-lng.h2m
set -euo pipefail
brixo_lng=$1
echo "[COMMANDS]"
echo "Each command's arguments and options, as \\fBbrixo-lng\\fR \\fICOMMAND\\fR \\fB\\-\\-help\\fR prints them."
for command in $("$brixo_lng" --help | sed -n '/^Commands:/,/^$/s/^  \([a-z-]*\) .*/\1/p'); do
  echo ".SS $command"
  echo ".nf"
  # roff: a backslash is \e, a line starting with . or ' is text.
  "$brixo_lng" "$command" --help | sed -e 's/\\/\\e/g' -e "s/^\\([.']\\)/\\\\\\&\\1/"
  echo ".fi"
done
