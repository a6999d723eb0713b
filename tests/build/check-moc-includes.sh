#!/usr/bin/env bash
# A class with Q_OBJECT or Q_GADGET whose header has a source file beside it has that source
# include its meta-object code (#include "moc_X.cpp" at the end of X.cpp). The code then compiles
# inside the library's unity batches, instead of in a separate file per target that parses every
# such header again. Fails on a source that leaves it out.
set -euo pipefail
root=${1:-$(dirname "$0")/../..}
missing=()
while IFS= read -r header; do
  source="${header%.h}.cpp"
  [ -f "$source" ] || continue
  base=$(basename "$header" .h)
  grep -q "^#include \"moc_${base}.cpp\"" "$source" || missing+=("$source")
done < <(grep -rlE --include='*.h' '^\s*(Q_OBJECT|Q_GADGET|Q_NAMESPACE)\b' "$root/src" "$root/devserver")
if [ ${#missing[@]} -gt 0 ]; then
  echo "Sources that do not include their header's meta-object code (add #include \"moc_<name>.cpp\" at the end, or run scripts/include-mocs.py):"
  printf '%s\n' "${missing[@]}"
  exit 1
fi
echo "meta-object code: included by each class's own source"
