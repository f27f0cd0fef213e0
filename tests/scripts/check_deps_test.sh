#!/usr/bin/env bash
# scripts/check-deps.sh passes on this build with install-deps.sh's list, and fails naming the package
# when the list lacks one whose header the build read or whose program a test starts.
# Usage: check_deps_test.sh SOURCE_DIR BUILD_DIR
source "$(dirname "$0")/../support/shell_test.sh"
src=$1
build=$2

bash "$src/scripts/check-deps.sh" "$build" > "$tmp/out" 2>&1 || { cat "$tmp/out"; fail "the full list does not pass"; }

# The tests' JSON headers, and the window tool the window manager test starts.
for package in nlohmann-json3-dev xdotool; do
  bash "$src/scripts/install-deps.sh" --list | grep -vx "$package" > "$tmp/list"
  if KORVEL_DEPS_LIST="$tmp/list" bash "$src/scripts/check-deps.sh" "$build" > "$tmp/out" 2>&1; then
    fail "passes without $package"
  fi
  grep -q "^check-deps.sh: $package is used" "$tmp/out" || { cat "$tmp/out"; fail "does not name $package"; }
done
echo "PASS"
