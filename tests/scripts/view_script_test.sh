#!/usr/bin/env bash
# scripts/view.sh installs and builds only what the viewer needs; scripts/test.sh keeps everything.
# Usage: view_script_test.sh SOURCE_DIR
source "$(dirname "$0")/../support/shell_test.sh"
src=$1

bash "$src/scripts/install-deps.sh" --list-view | sort > "$tmp/view"
bash "$src/scripts/install-deps.sh" --list | sort > "$tmp/all"
[ -z "$(comm -23 "$tmp/view" "$tmp/all")" ] || fail "view packages missing from the full list: $(comm -23 "$tmp/view" "$tmp/all")"
for p in googletest libgtest-dev libbenchmark-dev chromium clang xvfb; do
  if grep -qx "$p" "$tmp/view"; then fail "view.sh would install $p, which only the tests need"; fi
  grep -qx "$p" "$tmp/all" || fail "test.sh would not install $p"
done
grep -q 'install-deps.sh --view' "$src/scripts/view.sh" || fail "view.sh installs more than the viewer needs"
if grep -q 'install-deps.sh --view' "$src/scripts/test.sh"; then fail "test.sh installs only the viewer's packages"; fi

# Configured as view.sh configures, the build holds the programs and none of the tests or benchmarks.
options=$(sed -n 's/.*cmake -S \. -B "\$build" -G Ninja \(.*\) \\$/\1/p' "$src/scripts/view.sh")
[ -n "$options" ] || fail "cannot find view.sh's cmake options"
# shellcheck disable=SC2086
cmake -S "$src" -B "$tmp/build" -G Ninja $options > "$tmp/configure.log" 2>&1 || { cat "$tmp/configure.log"; fail "configure"; }
ninja -C "$tmp/build" -t targets all > "$tmp/targets"
for target in src/korvel src/korvel-view; do grep -q "^$target:" "$tmp/targets" || fail "no target $target"; done
if grep -E '^(tests|bench|fuzz)/' "$tmp/targets" | grep -q .; then fail "view.sh's build holds tests or benchmarks"; fi
echo "view.sh installs and builds only the programs"
