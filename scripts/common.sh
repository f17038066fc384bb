# Sourced by the other scripts: shows their usage, and installs the Debian packages that are missing.

script=$(realpath "$0")

# usage STATUS
# Ends the script with the comment that opens it: as an answer for a status of 0, otherwise as a complaint.
usage() {
  sed -n '2,/^set/s/^# \?//p' "$script" >&$(($1 ? 2 : 1))
  exit "$1"
}

case ${1-} in -h | --help) usage 0 ;; esac

# need PACKAGE...
need() {
  local package missing=() root=()
  for package; do
    [[ $(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null) == installed ]] || missing+=("$package")
  done
  ((${#missing[@]})) || return 0
  if ! command -v apt-get >/dev/null; then
    echo "This is not Debian; assuming that the likes of these are installed: ${missing[*]}" >&2
    return 0
  fi
  ((EUID == 0)) || root=(sudo)
  echo "Installing ${missing[*]}" >&2
  "${root[@]}" apt-get update -qq >&2
  "${root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
}

# The library and the demo cartridge.
need_for_building() { need g++ make cmake cc65; }

# The sanitizer build, and the tools that make the tests' programs and data.
need_for_testing() { need g++ make cmake cc65 clang lld libclang-rt-dev libgtest-dev sdcc python3; }
