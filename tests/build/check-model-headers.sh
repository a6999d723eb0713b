#!/usr/bin/env bash
# A model declared in a header lists its fields in its source file (SA_MODEL / SA_MODEL_DEFINE):
# an inline field list in a header is compiled again in every file that includes it, which is
# what made the build slow as models multiplied. Fails on such a header under src/.
set -euo pipefail
root=${1:-$(dirname "$0")/../..}
found=$(grep -rln --include='*.h' -E '(^|[^A-Z_])SA_(DERIVED_)?MODEL_FIELDS\(' "$root/src" | grep -v '/foundation/model/JsonModel\.h$' || true)
if [ -n "$found" ]; then
  echo "Model headers with an inline field list (move it to the source file with SA_MODEL_DEFINE):"
  echo "$found"
  exit 1
fi
echo "model headers: field lists are out of line"
