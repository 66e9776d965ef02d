#!/usr/bin/env bash
# Cross-builds wxWidgets 3.2 for 64-bit Windows (mingw-w64, posix threads),
# with its JPEG, PNG and zlib, from Debian's source packages into a static
# prefix, and prints the prefix. The prefix is cached under a name keyed by
# the wxWidgets source version, the compiler version and the flags, so a
# second run only reuses it.
#
#   scripts/build-wxmsw.sh           build when not cached; print the prefix
#   scripts/build-wxmsw.sh --cached  print the prefix when cached, else exit 1
#   scripts/build-wxmsw.sh --setup   only install its tools and the deb-src entries
#
# Sources and build folders go to build-wxmsw/ in the repository (removed
# after a good build); JOBS sets the parallel jobs (scripts/jobs.sh).
set -euo pipefail
script=$(realpath "$0")
cd "$(dirname "$script")/.."
repository=$PWD
host=x86_64-w64-mingw32
source scripts/jobs.sh
cache=${XDG_CACHE_HOME:-$HOME/.cache}/konwerter
deb_src_entry=/etc/apt/sources.list.d/konwerter-deb-src  # .sources or .list, as the machine's own
sources=(wxwidgets3.2 libjpeg-turbo zlib libpng1.6)

common_flags="--host=$host --disable-shared --enable-static"
wx_flags="--with-msw --disable-shared --with-libjpeg=sys --with-libpng=sys
 --with-zlib=sys --with-regex=builtin --without-libtiff --without-expat --without-liblzma
 --without-opengl --without-libiconv --without-libnotify --without-libmspack --without-sdl
 --without-nanosvg --without-libcurl
 --disable-xrc --disable-html --disable-htmlhelp --disable-aui --disable-propgrid
 --disable-ribbon --disable-stc --disable-richtext --disable-webview --disable-mediactrl
 --disable-sockets --disable-ipv6 --disable-webrequest --disable-debugreport
 --disable-secretstore --disable-svg --disable-xlocale --disable-tests"
target_cflags="-O2"

log() { echo "build-wxmsw: $*" >&2; }

source_version() { # newest source version apt knows for package $1
  apt-cache showsrc "$1" 2>/dev/null | sed -n 's/^Version: //p' | sort -V | tail -n1
}

sources_known() {
  [ -n "$(source_version wxwidgets3.2)" ]
}

# The machine's own deb entries, as deb-src: same addresses, suites, components
# and keys, so no host name is written here. Either form apt reads: deb822
# stanzas (*.sources) or one-line entries (sources.list, *.list).
enable_source_packages() {
  sources_known && return 0
  if [ "$(id -u)" -ne 0 ]; then
    log "apt knows no source packages; run as root once so that $deb_src_entry.* is written"
    exit 1
  fi
  local stanzas=() lines=() file
  for file in /etc/apt/sources.list.d/*.sources; do
    [ -f "$file" ] && [[ $file != "$deb_src_entry".* ]] && stanzas+=("$file")
  done
  for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$file" ] && [[ $file != "$deb_src_entry".* ]] && lines+=("$file")
  done
  if [ ${#stanzas[@]} -gt 0 ]; then
    log "writing $deb_src_entry.sources from ${stanzas[*]}"
    # Stanzas are kept whole (a blank line between them); only their type changes.
    awk 'FNR == 1 && NR > 1 { print "" }
         /^#/ { next }
         /^Types:/ { print "Types: deb-src"; next }
         { print }' "${stanzas[@]}" >"$deb_src_entry.sources"
  fi
  if [ ${#lines[@]} -gt 0 ]; then
    log "writing $deb_src_entry.list from ${lines[*]}"
    sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "${lines[@]}" >"$deb_src_entry.list"
  fi
  [ ${#stanzas[@]} -gt 0 ] || [ ${#lines[@]} -gt 0 ] || { log "no apt sources to derive the deb-src entries from"; exit 1; }
  apt-get update -q >&2
  sources_known || { log "apt still knows no source of wxwidgets3.2"; exit 1; }
}

install_tools() {
  local needed=(g++-mingw-w64-x86-64-posix nasm cmake make dpkg-dev pkg-config) missing=()
  for package in "${needed[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  [ "$(id -u)" -eq 0 ] || { log "missing packages: ${missing[*]}; run as root"; exit 1; }
  DEBIAN_FRONTEND=noninteractive apt-get install -y -q -o DPkg::Lock::Timeout=600 "${missing[@]}" >&2
}

# The other libraries' versions are not part of the key: a mirror may serve
# an older one than apt lists, which would only be known after fetching.
cache_key() {
  local wx_version compiler flags_hash
  wx_version=$(source_version wxwidgets3.2)
  compiler=$("$host-g++-posix" -dumpfullversion)
  flags_hash=$(printf '%s\n' "$wx_version" "$(dpkg-query -W -f='${Version}' g++-mingw-w64-x86-64-posix 2>/dev/null || true)" \
               "$common_flags" "$wx_flags" "$target_cflags" "$(sed -n '/^build_all()/,/^}/p' "$script")" \
               | sha256sum | cut -c1-12)
  echo "wx${wx_version//[^0-9A-Za-z.+-]/_}-gcc$compiler-$flags_hash"
}

fetch() { # unpacks source package $1 under the work folder, prints its folder
  local package=$1 version
  # Newest first; a mirror may lack a newer (security) upload's sources.
  for version in $(apt-cache showsrc "$package" | sed -n 's/^Version: //p' | sort -rV | uniq); do
    if ( cd "$work/sources" && apt-get source -q --download-only "$package=$version" >&2 ); then
      log "$package $version"
      ( cd "$work/sources" && dpkg-source -x --no-check "${package}_${version#*:}.dsc" "$package" >&2 ) || exit 1
      echo "$work/sources/$package"
      return 0
    fi
  done
  log "no source of $package could be fetched"
  exit 1
}

licences() { # FOLDER NAME FILE...: the licence texts of a source, to share/licences/NAME
  local from=$1 name=$2
  shift 2
  mkdir -p "$prefix/share/licences/$name"
  for file in "$@"; do cp "$from/$file" "$prefix/share/licences/$name/" || exit 1; done
}

build_all() {
  local prefix=$1
  export PATH="$prefix/bin:$PATH"
  export CC="$host-gcc-posix" CXX="$host-g++-posix" AR="$host-ar" RANLIB="$host-ranlib" \
         RC="$host-windres" CFLAGS="$target_cflags" CXXFLAGS="$target_cflags" \
         CPPFLAGS="-I$prefix/include" LDFLAGS="-L$prefix/lib" \
         PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig" PKG_CONFIG_PATH=""

  log "zlib"
  local zlib
  zlib=$(fetch zlib)
  # Debian's source has no win32/ makefiles; zlib's own configure cross-builds.
  ( cd "$zlib" && CHOST=$host ./configure --static --prefix="$prefix" >&2 \
      && make -j"$jobs" libz.a >&2 && make install >&2 ) || exit 1
  licences "$zlib" zlib LICENSE

  log "libjpeg-turbo"
  local jpeg
  jpeg=$(fetch libjpeg-turbo)
  cmake -S "$jpeg" -B "$work/jpeg" -DCMAKE_SYSTEM_NAME=Windows -DCMAKE_SYSTEM_PROCESSOR=AMD64 \
        -DCMAKE_C_COMPILER="$CC" -DCMAKE_RC_COMPILER="$RC" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON \
        -DWITH_TURBOJPEG=OFF -DWITH_JAVA=OFF -DREQUIRE_SIMD=ON -DCMAKE_ASM_NASM_COMPILER=nasm >&2
  cmake --build "$work/jpeg" -j"$jobs" >&2
  cmake --install "$work/jpeg" >&2
  # README.ijg carries the Independent JPEG Group's terms and credit.
  licences "$jpeg" libjpeg-turbo LICENSE.md README.ijg

  log "libpng"
  local png
  png=$(fetch libpng1.6)
  # shellcheck disable=SC2086
  ( cd "$png" && ./configure $common_flags --prefix="$prefix" >&2 && make -j"$jobs" >&2 && make install >&2 ) || exit 1
  licences "$png" libpng LICENSE

  log "wxWidgets"
  local wx
  wx=$(fetch wxwidgets3.2)
  mkdir -p "$work/wx"
  # shellcheck disable=SC2086
  ( cd "$work/wx" && "$wx/configure" --host=$host --prefix="$prefix" $wx_flags >&2 \
      && make -j"$jobs" >&2 && make install >&2 ) || exit 1
  licences "$wx/docs" wxWidgets licence.txt lgpl.txt
}

if [ "${1:-}" = --cached ]; then
  sources_known && command -v "$host-g++-posix" >/dev/null || { log "no cached prefix"; exit 1; }
else
  install_tools
  enable_source_packages
  [ "${1:-}" != --setup ] || exit 0
fi
key=$(cache_key)
prefix=$cache/wxmsw-$key

if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi
if [ "${1:-}" = --cached ]; then
  log "no cached prefix $prefix"
  exit 1
fi

mkdir -p "$cache"
exec 9>"$prefix.lock"
flock 9
if [ ! -f "$prefix/.complete" ]; then
  rm -rf "$prefix"
  work=$repository/build-wxmsw/$key
  rm -rf "$work"
  mkdir -p "$work/sources"
  start=$(date +%s)
  build_all "$prefix"
  # The libraries' own tools are not needed to build against them.
  rm -rf "$prefix/share/doc" "$prefix/share/man" "$prefix"/bin/*.exe
  log "built in $(( $(date +%s) - start )) s; prefix $(du -sh "$prefix" | cut -f1)"
  touch "$prefix/.complete"
  rm -rf "$work"
  rmdir "$repository/build-wxmsw" 2>/dev/null || true
fi
echo "$prefix"
