#!/usr/bin/env bash
# Writes the changelog a host reads, CHANGELOG.txt of the release, from the
# repository's CHANGELOG.md on standard input: plain text, what changed for
# hosts. Headings become plain lines ("Release 1.3.0"), Markdown marks go
# (code quotes, bold, links), and the notes for developers (an entry that
# begins "For developers:") are left out whole. Line ends are the caller's.
set -euo pipefail
awk '
  function plain(line) {
    gsub(/`/, "", line)
    gsub(/\*\*/, "", line)
    # [text](address) -> text
    while (match(line, /\[[^]]*\]\([^)]*\)/)) {
      text = substr(line, RSTART + 1, RLENGTH)
      sub(/\].*/, "", text)
      line = substr(line, 1, RSTART - 1) text substr(line, RSTART + RLENGTH)
    }
    return line
  }
  /^# / { print "Project Quellmark: what changed for hosts"; next }
  /^## Unreleased/ { skip = 0; print "Not yet in a release"; next }
  /^## / { skip = 0; print "Release " substr($0, 4); next }
  /^- For developers:/ { skip = 1; next }
  /^- / { skip = 0 }
  /^[^ ]/ && !/^- / { skip = 0 }
  skip { next }
  { print plain($0) }
'
