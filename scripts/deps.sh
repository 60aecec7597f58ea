# Installs what the build and the tests need on Debian 12, quietly when everything is there.
# Sourced by ./run and ./test; prints one line and exits when it cannot go on.

ORVANTA_PACKAGES=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-serialport-dev qt6-tools-dev qt6-l10n-tools libgl-dev libssl-dev zlib1g-dev
  libgtest-dev poppler-utils
  fonts-liberation qt6-translations-l10n
  srecord binutils
  dpkg-dev
)

orvanta_fail() {
  echo "orvanta: $*" >&2
  exit 1
}

orvanta_install_deps() {
  [ -r /etc/debian_version ] || orvanta_fail "this script needs Debian 12 (no /etc/debian_version here)"
  command -v dpkg-query >/dev/null 2>&1 || orvanta_fail "dpkg-query is missing: not a Debian system"

  local missing=()
  local pkg
  for pkg in "${ORVANTA_PACKAGES[@]}" "$@"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
  done
  [ ${#missing[@]} -eq 0 ] && return 0

  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null 2>&1 || orvanta_fail "missing packages (${missing[*]}) and neither root nor sudo to install them"
    sudo=(sudo)
  fi
  echo "orvanta: installing ${missing[*]}"
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq >/dev/null \
    || orvanta_fail "apt-get update failed"
  for pkg in "${missing[@]}"; do
    apt-cache show "$pkg" >/dev/null 2>&1 || orvanta_fail "package $pkg is not in the registry"
  done
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null \
    || orvanta_fail "apt-get install ${missing[*]} failed"
}

# Copies ninja's output through and prints "building DIR: N %" on standard error at each tenth of a
# build of more than 50 steps.
orvanta_build_progress() {
  awk -v dir="$1" '
    { print; fflush() }
    match($0, /^\[[0-9]+\/[0-9]+\] /) {
      split(substr($0, 2, RLENGTH - 3), n, "/")
      if (n[2] > 50) {
        tenth = int(10 * n[1] / n[2])
        if (tenth > shown) {
          shown = tenth
          printf "orvanta: building %s: %d %% (%d of %d steps)\n", dir, 10 * tenth, n[1], n[2] > "/dev/stderr"
          fflush("/dev/stderr")
        }
      }
    }'
}

# Configures a tree when it is new or was configured with other options, then builds it.
# Usage: orvanta_build DIR [cmake options...]
# ORVANTA_WERROR=ON in the environment adds -DORVANTA_WERROR=ON (CI). A tree whose options changed is
# configured from a fresh cache, so an option left out returns to its default; objects are kept and
# Ninja rebuilds only what the new flags touch.
orvanta_build() {
  local dir=$1
  shift
  local options=(-G Ninja "$@")
  [ "${ORVANTA_WERROR:-}" = ON ] && options+=(-DORVANTA_WERROR=ON)
  # A compiler cache, where one is installed, shared by every checkout of the project on the machine:
  # paths inside the checkout count relative to it, so a fresh clone hits what another one built.
  if [ -z "${CMAKE_CXX_COMPILER_LAUNCHER:-}" ] && command -v ccache >/dev/null 2>&1; then
    export CMAKE_CXX_COMPILER_LAUNCHER=ccache
    export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$ORVANTA_ROOT} CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}
  fi
  local stamp="$dir/orvanta-configure-options"
  local wanted
  wanted=$(printf '%s\n' "${options[@]}")
  if [ ! -f "$dir/build.ninja" ] || [ "$(cat "$stamp" 2>/dev/null)" != "$wanted" ]; then
    mkdir -p "$dir"
    rm -f "$dir/CMakeCache.txt" "$stamp"  # an interrupted configure is redone next time
    cmake -S "$ORVANTA_ROOT" -B "$dir" "${options[@]}" >"$dir.configure.log" 2>&1 \
      || { cat "$dir.configure.log" >&2; orvanta_fail "cmake configuration of $dir failed"; }
    printf '%s' "$wanted" >"$stamp"
  fi
  # The whole output goes to the log; a long build (a first one takes many minutes on two cores)
  # shows its progress in steps of a tenth on standard error.
  # The build's own status travels beside the pipe: a pipeline's status is its filter's.
  {
    if NINJA_STATUS='[%f/%t] ' cmake --build "$dir" ${ORVANTA_BUILD_TARGETS:+--target $ORVANTA_BUILD_TARGETS} 2>&1; then
      echo 0 >"$dir.build.status"
    else
      echo $? >"$dir.build.status"
    fi
  } | orvanta_build_progress "$dir" >"$dir.build.log"
  [ "$(cat "$dir.build.status" 2>/dev/null)" = 0 ] \
    || { tail -n 60 "$dir.build.log" >&2; orvanta_fail "build of $dir failed (log: $dir.build.log)"; }
  # Warnings are errors in CI; elsewhere they stay visible instead of hiding in the log. The first
  # few only: grep stops by itself, since a pipe into head would end it by SIGPIPE and fail the build.
  if grep -q 'warning:' "$dir.build.log"; then grep -m 10 -B2 -A6 'warning:' "$dir.build.log" >&2 || true; fi
  return 0
}
