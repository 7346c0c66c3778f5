#!/usr/bin/env bash
# Fails, naming the files, when a C++ source of the repository is not as clang-format
# writes it with the root .clang-format. CLANG_FORMAT picks another clang-format binary.
set -euo pipefail
cd "$(dirname "$0")/.."
format=${CLANG_FORMAT:-clang-format}
if ! command -v "$format" >/dev/null 2>&1; then
    echo "check-format: $format is not installed (Debian: apt-get install clang-format)" >&2
    exit 2
fi
unformatted=()
while IFS= read -r -d '' file; do
    if ! "$format" --style=file --dry-run -Werror "$file" >/dev/null 2>&1; then
        unformatted+=("$file")
    fi
done < <(git ls-files -z -- '*.cpp' '*.h')
if [ ${#unformatted[@]} -gt 0 ]; then
    echo "check-format: not formatted (run $format -i on them):" >&2
    printf '  %s\n' "${unformatted[@]}" >&2
    exit 1
fi
echo "check-format: every C++ source is formatted"
