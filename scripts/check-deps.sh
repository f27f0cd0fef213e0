#!/usr/bin/env bash
# Fails when the build or the tests use a Debian package that scripts/install-deps.sh would not put on a
# fresh machine: every system header the build read (Ninja's dependency log) and every program the test,
# benchmark and CI scripts start must come from a package that install-deps.sh lists, from one those pull
# in (Depends and Pre-Depends, recursively), or from the base system (Essential or Priority: required).
# Usage: check-deps.sh [BUILD_DIR]   (default: build; the build must have run)
# KORVEL_DEPS_LIST names a file of packages to check against instead of install-deps.sh's list.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
[ -f "$build/build.ninja" ] || { echo "check-deps.sh: no Ninja build in $build; build first" >&2; exit 2; }

if [ -n "${KORVEL_DEPS_LIST:-}" ]; then
  listed=$(cat "$KORVEL_DEPS_LIST")
else
  listed=$(bash scripts/install-deps.sh --list)
fi

# Headers outside the source and build trees, from every object's recorded dependencies.
source_dir=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$build/CMakeCache.txt")
source_dir=$(cd "${source_dir:-.}" && pwd -P)
build_dir=$(cd "$build" && pwd -P)
headers=$(ninja -C "$build" -t deps | awk -v src="$source_dir/" -v bld="$build_dir/" '
  /^    \// { path = substr($0, 5); if (index(path, src) != 1 && index(path, bld) != 1) print path }' | sort -u)

# Programs: the commands the CTest files run directly, and the first word of each command in the scripts.
programs=$(
  { grep -rhoE 'COMMAND +[A-Za-z][A-Za-z0-9_.+-]*' tests bench fuzz --include=CMakeLists.txt | awk '{ print $2 }'
    find tests bench scripts .ci -name node_modules -prune -o \( -name '*.sh' -o -path .ci/run \) -print |
      xargs awk -f scripts/check-deps-programs.awk
  } | sort -u | while read -r word; do
    path=$(type -P "$word" 2> /dev/null) || continue
    case "$path" in /usr/bin/* | /bin/* | /usr/sbin/* | /sbin/*) readlink -f "$path" ;; esac
  done | sort -u)

# Each file's package, from one dpkg call: dpkg may record a file under its real path or under the
# other side of the /usr merge (/bin/ls for /usr/bin/ls).
owners() {
  [ $# -gt 0 ] || return 0
  local file
  for file in "$@"; do printf '%s\t%s\n%s\t%s\n%s\t%s\n' "$file" "$file" "$file" "$(readlink -f "$file")" "$file" "${file#/usr}"; done |
    awk -F'\t' -v found="$(printf '%s\n' "$@" "$(readlink -f "$@")" "${@#/usr}" | sort -u | xargs dpkg -S 2> /dev/null || true)" '
    BEGIN { n = split(found, f, "\n"); for (i = 1; i <= n; ++i) { if (f[i] ~ /^(local )?diversion /) continue; at = index(f[i], ": "); owner[substr(f[i], at + 2)] = substr(f[i], 1, at - 1) } }
    !($1 in done) && ($2 in owner) { done[$1] = 1; print owner[$2] ": " $1 }
    { all[$1] = 1 }
    END { for (file in all) if (!(file in done)) print "(no package): " file }'
}
# "pkg1:amd64, pkg2: /path" -> "pkg1 /path" and "pkg2 /path".
used=$({ owners $headers; owners $programs; } | awk -F': ' '
  { n = split($1, pkgs, ", "); for (i = 1; i <= n; ++i) { sub(/:.*/, "", pkgs[i]); print pkgs[i], $2 } }' | sort -u)

# What a fresh machine gets: the base system, the listed packages and everything they depend on. Of a
# group of alternatives, the first that something installed here satisfies counts, as apt would choose.
available=$(dpkg-query -W -f='${db:Status-Abbrev}\t${Package}\t${Essential}\t${Priority}\t${Provides}\t${Pre-Depends}, ${Depends}\n' |
  awk -F'\t' -v listed="$listed" '
  function bare(name) { sub(/^[ \t]+/, "", name); sub(/[ \t(:].*$/, "", name); return name }
  function add(name) { if (!(name in have)) { have[name] = 1; queue[++tail] = name } }
  $1 ~ /^ii/ {
    installed[$2] = 1; depends[$2] = $6
    if ($3 == "yes" || $4 == "required") base[$2] = 1
    n = split($5, p, ","); for (i = 1; i <= n; ++i) if (bare(p[i]) != "") providers[bare(p[i])] = providers[bare(p[i])] " " $2
  }
  END {
    for (name in base) add(name)
    n = split(listed, l, /[ \t\n]+/); for (i = 1; i <= n; ++i) if (l[i] != "") add(l[i])
    for (head = 1; head <= tail; ++head) {
      groups = split(depends[queue[head]], g, ",")
      for (i = 1; i <= groups; ++i) {
        alternatives = split(g[i], a, "|")
        for (j = 1; j <= alternatives; ++j) {
          name = bare(a[j])
          if (name == "") continue
          if (name in installed) { add(name); break }
          if (name in providers) { m = split(providers[name], q, " "); for (k = 1; k <= m; ++k) add(q[k]); break }
        }
      }
    }
    for (name in have) print name
  }' | sort -u)

missing=$(awk 'NR == FNR { ok[$1] = 1; next } !($1 in ok) && $1 != "korvel-view"' <(echo "$available") <(echo "$used"))
if [ -n "$missing" ]; then
  echo "$missing" | awk '{ files[$1] = files[$1] (files[$1] == "" ? "" : ", ") $2 }
    END { for (p in files) printf "check-deps.sh: %s is used (%s) but scripts/install-deps.sh does not install it\n", p, files[p] }' |
    sort >&2
  exit 1
fi
echo "check-deps.sh: $(echo "$headers" | grep -c .) system headers and $(echo "$programs" | grep -c .) programs, all from packages install-deps.sh installs"
