#!/usr/bin/env bash
# Installs what is missing, builds every target and runs every suite: the
# native build, the win32 DLL with its suites under Wine, and the native
# suites again under AddressSanitizer/UndefinedBehaviorSanitizer and
# ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh test

presets=(native win32 asan tsan)
for preset in "${presets[@]}"; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
done

failed=()
for preset in "${presets[@]}"; do
  echo "== tests: $preset"
  ctest --preset "$preset" --label-exclude python || failed+=("$preset")
done

# The Python package's pytest suites (native only), verbose so that each
# suite's closing line shows.
echo "== tests: python"
ctest --preset native --label-regex python --verbose || failed+=(python)

if [ "${#failed[@]}" -gt 0 ]; then
  echo "failed: ${failed[*]}"
  exit 1
fi
echo "all suites passed: ${presets[*]} python"
