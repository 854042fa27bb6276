#!/usr/bin/env bash
# Builds the Debian packages of this tree (tgatool, libtgafilter1,
# libtgafilter-dev, python3-tgafilter and the three desktop plug-ins) with
# dpkg-buildpackage into build/debian/, after installing the build
# dependencies debian/control lists, and runs lintian over them: any error
# fails. The last line printed is the folder that holds the packages.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh test
# A package of debian/control's build dependencies, installed and kept.
build_deps_log=$(mktemp)
(cd "$(mktemp -d)" && mk-build-deps --install --remove \
  --tool 'apt-get -y -q --no-install-recommends' "$OLDPWD/debian/control") >"$build_deps_log" 2>&1 || {
  cat "$build_deps_log" >&2
  echo "build-debs: the build dependencies cannot be installed" >&2
  exit 1
}

# dpkg-buildpackage writes the packages beside the tree it builds: a copy of
# the tree's files (committed or not, ignored ones left out) in build/debian.
version=$(dpkg-parsechangelog -S Version)
out=build/debian
source=$out/tgafilter-$version
rm -rf "$out"
mkdir -p "$source"
git ls-files -z --cached --others --exclude-standard | while IFS= read -r -d '' file; do
  [ -f "$file" ] && cp --parents -p "$file" "$source/"
done
# Debian's own tools and interpreter only: a python3 of pyenv or conda first
# on the PATH has none of Debian's Python packages.
# No debug symbol packages: nothing here installs them.
(cd "$source" && PATH=/usr/sbin:/usr/bin:/sbin:/bin DEB_BUILD_OPTIONS=noddebs \
  dpkg-buildpackage -us -uc -b -j"${TGAFILTER_JOBS:-8}" >../build.log 2>&1) || {
  tail -n 40 "$out/build.log" >&2
  echo "build-debs: dpkg-buildpackage failed; the whole log is $out/build.log" >&2
  exit 1
}
lintian --fail-on error "$out"/*.changes >&2
realpath "$out"
