#!/usr/bin/env bash
# Installs what is missing, builds everything (programs, tests, benchmarks) and runs every test. With
# --sanitize: the same in build-asan/ with clang and the address, undefined-behaviour and float-to-integer
# overflow sanitizers.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
everything=(-DKORVEL_BUILD_QT=ON -DKORVEL_BUILD_TESTS=ON -DKORVEL_BUILD_BENCH=ON -DKORVEL_FUZZ=OFF)
if [ "${1:-}" = "--sanitize" ]; then
  export BUILD_DIR=build-asan
  # The benchmarks are left out here: no test runs them, and the build is the longest part of CI.
  bash scripts/build.sh -DCMAKE_BUILD_TYPE=Debug -DKORVEL_SANITIZE=ON "${everything[@]}" -DKORVEL_BUILD_BENCH=OFF \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
  # intercept_tls_get_addr=0: this clang's runtime now and then takes a dynamic TLS block of a driver
  # library (Mesa's software OpenGL) for an old glibc layout and the leak checker's scan at exit then
  # crashes ("Tracer caught signal 11") after every test has passed.
  export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0}
  export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
else
  export BUILD_DIR=build
  bash scripts/build.sh "${everything[@]}"
fi
ctest --test-dir "$BUILD_DIR" --output-on-failure -j2
