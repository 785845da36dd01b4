#!/usr/bin/env bash
# Dumps a fixed set of files with two builds' pdfdump and says whether they read them
# alike: bench/dump-compare.sh BASE_PDFDUMP NEW_PDFDUMP [FILE...]
#
# Without FILE: every PDF under tests/data/realistic and tests/data/encrypted (these
# without a password and with each of the two that tests/data/encrypted/expected.txt
# lists) and R's reference manual
# (/usr/share/R/doc/manual/fullrefman.pdf, Debian's r-doc-pdf) when it is there. The
# dumps go to a temporary folder; the first lines that differ are printed. Exit 0 when
# every dump is identical, 1 otherwise.
set -euo pipefail
cd "$(dirname "$0")/.."
base=${1:?usage: bench/dump-compare.sh BASE_PDFDUMP NEW_PDFDUMP [FILE...]}
new=${2:?usage: bench/dump-compare.sh BASE_PDFDUMP NEW_PDFDUMP [FILE...]}
shift 2
files=("$@")
if [ ${#files[@]} -eq 0 ]; then
  files=(tests/data/realistic/*.pdf tests/data/encrypted/*.pdf)
  [ -r /usr/share/R/doc/manual/fullrefman.pdf ] && files+=(/usr/share/R/doc/manual/fullrefman.pdf)
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
compare() {
  local name=$1; shift
  "$base" "$@" >"$work/base.txt"
  "$new" "$@" >"$work/new.txt"
  if cmp -s "$work/base.txt" "$work/new.txt"; then
    echo "same       $name ($(wc -l <"$work/base.txt") lines)"
  else
    echo "DIFFERENT  $name"
    diff "$work/base.txt" "$work/new.txt" | head -20 || true
    status=1
  fi
}
for f in "${files[@]}"; do
  compare "$f" "$f"
  case "$f" in
    */encrypted/*)
      while IFS=$'\t' read -r user owner; do
        for pw in "$user" "$owner"; do
          [ "$pw" = - ] && pw=
          compare "$f --password '$pw'" --password "$pw" "$f"
        done
      done < <(awk -F'\t' -v n="$(basename "$f")" '$1 == "file" && $2 == n { print $4 "\t" $5 }' \
                 tests/data/encrypted/expected.txt) ;;
  esac
done
exit $status
