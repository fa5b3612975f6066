#!/usr/bin/env bash
# Checks that the lines changed since BASE (default: the previous commit)
# follow .clang-format; lines nobody touched are left alone. Prints the
# changes clang-format wants and fails when there are any.
#   scripts/format-check.sh [BASE]
set -euo pipefail
cd "$(dirname "$0")/.."
base=${1:-HEAD~1}
./scripts/setup-debian.sh checks
out=$(git clang-format --quiet --diff --extensions cpp,h "$base" -- src tests bench 2>&1 || true)
if [[ -z $out || $out == "no modified files to format" || $out == "clang-format did not modify any files" ]]; then
    echo "format: changed lines since $base are formatted"
    exit 0
fi
echo "$out"
echo "format: the lines above differ from .clang-format (since $base)" >&2
exit 1
