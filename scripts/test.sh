#!/usr/bin/env bash
# Installs what is missing, builds every target and runs every suite: the
# native build, the win32 DLL with its suites under Wine, and the native
# suites again under AddressSanitizer/UndefinedBehaviorSanitizer and
# ThreadSanitizer; then builds the Debian packages and checks them installed.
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

# The Debian packages: built from this tree (one more native build, without
# the suites, which ran above), installed, checked and purged.
echo "== tests: packages"
if debs=$(scripts/build-debs.sh | tail -n 1); then
  sh tests/packages/check_packages.sh "$debs" "$(dpkg-parsechangelog -S Version)" . || failed+=(packages)
else
  failed+=(packages)
fi

if [ "${#failed[@]}" -gt 0 ]; then
  echo "failed: ${failed[*]}"
  exit 1
fi
echo "all suites passed: ${presets[*]} python packages"
