#!/usr/bin/env bash
# A class with Q_OBJECT or Q_GADGET whose header has a source file beside it has that source
# include its meta-object code (#include "moc_X.cpp" at the end of X.cpp). The code then compiles
# inside the library's unity batches, instead of in a separate file per target that parses every
# such header again. Fails on a source that leaves it out.
#
# Two greps in all, not two per header: starting a process is slow on a loaded machine, and a
# loop of them made this check one of the longest entries of the test run.
set -euo pipefail
root=${1:-$(dirname "$0")/../..}
headers=$(grep -rlE --include='*.h' '^\s*(Q_OBJECT|Q_GADGET|Q_NAMESPACE)\b' "$root/src" "$root/devserver" || true)
sources=()
while IFS= read -r header; do
  [ -n "$header" ] && [ -f "${header%.h}.cpp" ] && sources+=("${header%.h}.cpp")
done <<< "$headers"
missing=()
if [ ${#sources[@]} -gt 0 ]; then
  # Each source with the line that includes its own moc file, by name.
  including=$(grep -HE '^#include "moc_[^"]*\.cpp"' "${sources[@]}" \
    | awk -F: '{ n = $1; sub(/.*\//, "", n); sub(/\.cpp$/, "", n); if ($2 == "#include \"moc_" n ".cpp\"") print $1 }' \
    | sort -u)
  mapfile -t missing < <(printf '%s\n' "${sources[@]}" | grep -vxF -f <(printf '%s\n' "$including") || true)
fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "Sources that do not include their header's meta-object code (add #include \"moc_<name>.cpp\" at the end, or run scripts/include-mocs.py):"
  printf '%s\n' "${missing[@]}"
  exit 1
fi
echo "meta-object code: included by each class's own source"
