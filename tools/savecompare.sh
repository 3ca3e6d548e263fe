#!/usr/bin/env bash
# Compares two saved games of one network game, whole: every line must match, apart from the
# saving player's country (the first line's "saved" field) and each country's AI preferences (the
# country's `ai` block, found by brace depth), which only the host reads from its files. A left-out
# block stays as one marker line, so a block that one side lacks is a difference too.
# Usage: tools/savecompare.sh <save A> <save B> [FIELD...]
# Each FIELD, a key such as frequency, is also left out wherever it stands (a field the host alone
# keeps); a block value is left out by brace depth when the key starts its line.
# Exit status: 0 the same, 1 different (the first differences are printed), 2 a save is missing.
set -euo pipefail
[ "$#" -ge 2 ] || { echo "usage: savecompare.sh <save A> <save B> [FIELD...]" >&2; exit 2; }
a=$1
b=$2
shift 2
for f in "$a" "$b"; do
  [ -s "$f" ] || { echo "savecompare: $f is missing or empty" >&2; exit 2; }
done
fields="$*"

strip() {
  awk -v fields="$fields" '
    # Braces inside quoted texts (names) do not count.
    function delta(line,   opens, closes) {
      gsub(/"[^"]*"/, "", line)
      closes = line
      opens = gsub(/\{/, "", line)
      return opens - gsub(/\}/, "", closes)
    }
    BEGIN { n = split(fields, left, " ") }
    NR == 1 { sub(/ saved = [^ ]* /, " saved = - ") }
    {
      d = delta($0)
      if (skipping) {
        depth += d
        if (depth <= skipTo) skipping = 0
        next
      }
      if (depth == 0 && match($0, /^[A-Za-z_0-9]+ = /)) top = substr($0, 1, RLENGTH - 3)
      if (depth == 1 && top == "country" && $0 ~ /^[ \t]*ai = \{/) {
        print "\tai = (left out)"
        skipTo = depth
        depth += d
        if (depth > skipTo) skipping = 1
        next
      }
      for (i = 1; i <= n; ++i) {
        if ($0 ~ ("^[ \t]*" left[i] " = \\{")) {
          print "\t" left[i] " = (left out)"
          skipTo = depth
          depth += d
          if (depth > skipTo) skipping = 1
          next
        }
      }
      line = $0
      for (i = 1; i <= n; ++i) {
        gsub("(^|[ \t])" left[i] " = [^ \t{}]+", " " left[i] " = -", line)
      }
      depth += d
      print line
    }' "$1"
}
if ! cmp -s <(strip "$a") <(strip "$b"); then
  diff <(strip "$a") <(strip "$b") | head -40 || true
  exit 1
fi
exit 0
