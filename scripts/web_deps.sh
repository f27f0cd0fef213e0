#!/usr/bin/env bash
# Builds the libraries the page links (zlib, libsquish, and libpng and libjpeg-turbo for the texture
# decoders) for WebAssembly from Debian's source packages, into OUT/deps. Each is built once; a stamp
# file names the source version it was built from.
#   web_deps.sh OUT [JOBS]
# The sources come from the same archive the system installs from, through a private apt
# configuration in OUT/apt: the system's own apt configuration stays as it is.
set -euo pipefail

out="$(mkdir -p "$1" && cd "$1" && pwd)"
jobs="${2:-2}"
apt_dir="$out/apt"
prefix="$out/deps"
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"

# The system's first Debian archive as a deb-src entry (deb822 form, else the one-line form).
write_sources() {
  mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
  : > "$apt_dir/status"
  local system=/etc/apt/sources.list.d/debian.sources
  if [ -f "$system" ]; then
    awk 'BEGIN { RS = ""; ORS = "\n\n" } NR == 1 { sub(/Types:[^\n]*/, "Types: deb-src"); print }' "$system" \
      > "$apt_dir/sources.list.d/debian-src.sources"
  else
    grep -E '^deb ' /etc/apt/sources.list | head -n 1 | sed 's/^deb /deb-src /' \
      > "$apt_dir/sources.list.d/debian-src.list"
  fi
}

apt_private() {
  apt-get -q -o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$apt_dir/sources.list.d" \
    -o Dir::State::Lists="$apt_dir/lists" -o Dir::Cache="$apt_dir/cache" -o Dir::State::status="$apt_dir/status" \
    -o APT::Sandbox::User="$(id -un)" -o Debug::NoLocking=1 "$@"
}

# fetch PACKAGE: unpacks Debian's source package (patches applied) below OUT/src and prints its folder.
fetch() {
  local package="$1"
  if [ ! -f "$apt_dir/updated" ]; then
    write_sources
    apt_private update > "$apt_dir/update.log" 2>&1 || { cat "$apt_dir/update.log" >&2; exit 1; }
    touch "$apt_dir/updated"
  fi
  mkdir -p "$out/src/$package"
  local folder
  folder="$(find "$out/src/$package" -mindepth 1 -maxdepth 1 -type d -name "$package-*" | head -n 1)"
  if [ -z "$folder" ]; then
    (cd "$out/src/$package" && apt_private source "$package" > fetch.log 2>&1) ||
      { cat "$out/src/$package/fetch.log" >&2; exit 1; }
    folder="$(find "$out/src/$package" -mindepth 1 -maxdepth 1 -type d -name "$package-*" | head -n 1)"
  fi
  echo "$folder"
}

# build PACKAGE cmake|configure [OPTIONS...]: a static library with its headers, through the package's
# CMake build or its configure script.
build() {
  local package="$1" method="$2"
  shift 2
  local stamp="$prefix/.built-$package"
  [ -f "$stamp" ] && return 0
  local source logs="$out/src/$package"
  source="$(fetch "$package")"
  echo "Building $package for WebAssembly from $(basename "$source")"
  if [ "$method" = cmake ]; then
    emcmake cmake -S "$source" -B "$logs/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
      -DBUILD_SHARED_LIBS=OFF "$@" > "$logs/configure.log" 2>&1 || { cat "$logs/configure.log" >&2; exit 1; }
    { cmake --build "$logs/build" -j "$jobs" && cmake --install "$logs/build"; } > "$logs/build.log" 2>&1 ||
      { tail -n 40 "$logs/build.log" >&2; exit 1; }
  else
    (cd "$source" && emconfigure ./configure --prefix="$prefix" "$@") > "$logs/configure.log" 2>&1 ||
      { cat "$logs/configure.log" >&2; exit 1; }
    (cd "$source" && emmake make -j "$jobs" && emmake make install) > "$logs/build.log" 2>&1 ||
      { tail -n 40 "$logs/build.log" >&2; exit 1; }
  fi
  basename "$source" > "$stamp"
}

mkdir -p "$prefix"
build zlib configure --static
build libsquish cmake -DBUILD_SQUISH_WITH_OPENMP=OFF -DBUILD_SQUISH_WITH_SSE2=OFF -DBUILD_SQUISH_EXTRA=OFF
# libpng and libjpeg-turbo: when the project's CMake asks for them (or KORVEL_WEB_IMAGE_LIBS=1).
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
image_libs="${KORVEL_WEB_IMAGE_LIBS:-auto}"
if [ "$image_libs" = auto ]; then
  grep -qE 'find_package\((PNG|JPEG)' "$here/src/CMakeLists.txt" && image_libs=1 || image_libs=0
fi
if [ "$image_libs" = 1 ]; then
  build libpng1.6 cmake -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -DZLIB_ROOT="$prefix"
  # Its size check misreads size_t under Emscripten: WebAssembly's is 4 bytes.
  build libjpeg-turbo cmake -DENABLE_SHARED=OFF -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF -DHAVE_SIZE_T=TRUE -DSIZE_T=4
fi
