#!/usr/bin/env bash
# SPDX-License-Identifier: ISC
# Builds the Debian package with the package workflow and checks it: it has
# the version the tree builds, the three programs and their man pages are in
# it (and the bash builtins, with the package's dependency on the C library,
# and the zsh module, where they are built), a second
# build of the same sources in another folder, later, gives the same bytes,
# and lintian finds no error or warning. Without lintian on the machine the
# check is skipped (status 77).
#
#   tests/install/check_package.sh SOURCE_DIR
set -euo pipefail
source=${1:?usage: check_package.sh SOURCE_DIR}
command -v lintian >/dev/null || { echo "lintian is not installed (apt-get install lintian)"; exit 77; }
cd "$source"
cmake --workflow --preset package >/dev/null
# The version the tree builds ("+dev" between releases) names the package,
# so a package of another version left in the folder is not the one checked.
version=$(sed -n 's/^EXPTOOLS_VERSION:[A-Z]*=//p' build/release/CMakeCache.txt)
deb=build/release/exptools_${version}_$(dpkg --print-architecture).deb
[ -e "$deb" ] || { echo "the package workflow made no $deb:" build/release/exptools_*.deb; exit 1; }
contents=$(dpkg-deb -c "$deb")
for file in usr/bin/exp usr/bin/stackexp usr/bin/miniexp \
  usr/share/man/man1/exp.1.gz usr/share/man/man1/stackexp.1.gz usr/share/man/man1/miniexp.1.gz \
  usr/share/lintian/overrides/exptools; do
  grep -q " ./$file\$" <<<"$contents" || { echo "$deb lacks $file"; exit 1; }
done
# The version, in the package's Version field and its changelog's top entry.
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || { echo "$deb's Version is not $version"; exit 1; }
top=$(dpkg-deb --fsys-tarfile "$deb" | tar -xOf - ./usr/share/doc/exptools/changelog.gz | gzip -dc | head -1)
[[ $top == "exptools ($version) "* ]] || { echo "$deb's changelog begins '$top', not with version $version"; exit 1; }
# With the bash builtins, which the build has where bash's headers are, the
# package holds them and depends on the C library they link.
if [ -e build/release/lib/bash/exp ]; then
  for file in usr/lib/bash/exp usr/lib/bash/stackexp usr/lib/bash/miniexp; do
    grep -q "^-rw-r--r-- .* ./$file\$" <<<"$contents" || { echo "$deb lacks $file, or makes it executable"; exit 1; }
  done
  depends=$(dpkg-deb -f "$deb" Depends)
  [[ $depends == *libc6* ]] || { echo "$deb depends on '$depends', not on the C library its builtins link"; exit 1; }
fi
# With the zsh module, which the build has where zsh's headers are, the
# package holds it in zsh's own module folder, as this zsh names it, and
# breaks every zsh of another version, which would look elsewhere.
if [ -e build/release/lib/zsh/exptools/exptools.so ]; then
  module_dir=$(zsh -fc 'print -r -- ${module_path[1]}')
  grep -q "^-rw-r--r-- .* .$module_dir/exptools/exptools.so\$" <<<"$contents" ||
    { echo "$deb lacks $module_dir/exptools/exptools.so, or makes it executable"; exit 1; }
  zsh_version=$(zsh -fc 'print -r -- $ZSH_VERSION')
  breaks=$(dpkg-deb -f "$deb" Breaks)
  [ "$breaks" = "zsh (<< $zsh_version), zsh (>= $zsh_version.0~)" ] ||
    { echo "$deb breaks '$breaks', not every zsh but $zsh_version"; exit 1; }
fi
# With the library, which every build for Linux has, its packages as Debian
# wants a shared library's: the shared object alone in libexptools1, named
# for its SONAME, with its shlibs and the trigger of ldconfig; what a build
# needs in libexptools-dev; the Python module in python3-exptools.
arch=$(dpkg --print-architecture)
libraries=()
if [ -e build/release/src/lib/libexptools.so.1 ]; then
  multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
  declare -A holds=(
    [libexptools1]="usr/lib/$multiarch/libexptools.so.1 usr/share/doc/libexptools1/copyright"
    [libexptools-dev]="usr/lib/$multiarch/libexptools.so usr/lib/$multiarch/libexptools.a usr/include/exptools.h
      usr/lib/$multiarch/pkgconfig/exptools.pc usr/lib/$multiarch/cmake/exptools/exptoolsConfig.cmake
      usr/share/man/man3/exptools.3.gz"
    [python3-exptools]="usr/lib/python3/dist-packages/exptools.py")
  for package in libexptools1 libexptools-dev python3-exptools; do
    library_deb=build/release/${package}_${version}_$arch.deb
    [ -e "$library_deb" ] || { echo "the package workflow made no $library_deb"; exit 1; }
    library_contents=$(dpkg-deb -c "$library_deb")
    for file in ${holds[$package]}; do
      grep -q " ./$file\( -> .*\)\?\$" <<<"$library_contents" || { echo "$library_deb lacks $file"; exit 1; }
    done
    libraries+=("$library_deb")
  done
  ! grep -q 'libexptools' <<<"$contents" || { echo "$deb holds the library, which is libexptools1's"; exit 1; }
  dpkg-deb --ctrl-tarfile "${libraries[0]}" | tar -xOf - ./shlibs | grep -qx "libexptools 1 libexptools1 (>= .*)" ||
    { echo "${libraries[0]} has no shlibs line for libexptools.so.1"; exit 1; }
  dpkg-deb --ctrl-tarfile "${libraries[0]}" | tar -xOf - ./triggers | grep -qx "activate-noawait ldconfig" ||
    { echo "${libraries[0]} has no trigger of ldconfig"; exit 1; }
fi
# The same commit, built again elsewhere and later, gives the same package.
again=$(mktemp -d)
trap 'rm -rf "$again"' EXIT
sleep 1
cmake -S "$source" -B "$again" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$again" >/dev/null
(cd "$again" && cpack -G DEB >/dev/null)
for built in "$deb" "${libraries[@]}"; do
  cmp "$built" "$again/$(basename "$built")" || { echo "two builds of the same sources gave different $built"; exit 1; }
done

status=0
report=$(lintian --fail-on error,warning "$deb" "${libraries[@]}" 2>&1) || status=$?
grep -v '^running with root privileges' <<<"$report" || true
[ "$status" -eq 0 ] || { echo "lintian failed with status $status"; exit 1; }
echo "package check: $deb holds the programs and man pages${libraries:+ and the library packages theirs,} builds again to the same bytes, and lintian is content"
