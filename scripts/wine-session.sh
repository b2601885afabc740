# Sourced by the scripts that run Windows programs: a fresh Wine prefix on an
# X display of its own, with one Wine virtual desktop so that every program of
# a run shares it (a window in another desktop is invisible to FindWindow) and
# screenshots show title bars, a taskbar and the tray. With WINE_SESSION_TEMPLATE
# naming a prefix made by wine_session_make_template, each session starts from
# a copy of it instead of booting its own.

wine_session_start() {
  local name="$1" use_screen="${2:-xvfb}"
  WINE_SESSION_DIR=$(mktemp -d "/tmp/quellmark-$name.XXXXXX")
  export WINEPREFIX="$WINE_SESSION_DIR/prefix"
  export WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml="
  WINE_SESSION_XVFB=""
  if [ "$use_screen" = xvfb ] || [ -z "${DISPLAY:-}" ]; then
    # Xvfb picks a free display itself, under its lock file, and writes the
    # number once it accepts connections: sessions started at the same moment
    # never share a display.
    local display_file="$WINE_SESSION_DIR/display"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp \
      3>"$display_file" >"$WINE_SESSION_DIR/xvfb.log" 2>&1 &
    WINE_SESSION_XVFB=$!
    for _ in $(seq 100); do
      [ -s "$display_file" ] && break
      sleep 0.1
    done
    export DISPLAY=":$(tr -dc 0-9 <"$display_file")"
  fi
  if [ -n "${WINE_SESSION_TEMPLATE:-}" ] && [ -d "$WINE_SESSION_TEMPLATE" ]; then
    # A copy of a prefix booted once for a whole run: a copy takes a second,
    # a boot about fifteen seconds of a core.
    cp -a "$WINE_SESSION_TEMPLATE" "$WINEPREFIX"
  else
    wine_session_boot_prefix
  fi
}

# A new prefix with one virtual desktop for all programs.
wine_session_boot_prefix() {
  wineboot -i >"$WINE_SESSION_DIR/wineboot.log" 2>&1 || true
  wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Quellmark /f >/dev/null 2>&1
  wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Quellmark /d 1024x768 /f >/dev/null 2>&1
  wineserver -w
}

# Boots a prefix as wine_session_start does and leaves it in the folder given
# (which must not exist yet), for sessions started later with
# WINE_SESSION_TEMPLATE set to that folder. Fails if it could not.
wine_session_make_template() {
  local folder="$1"
  (
    unset WINE_SESSION_TEMPLATE
    wine_session_start template xvfb
    trap wine_session_stop EXIT
    [ -f "$WINEPREFIX/system.reg" ] && mv "$WINEPREFIX" "$folder"
  )
}

wine_session_stop() {
  wineserver -k >/dev/null 2>&1 || true
  [ -n "${WINE_SESSION_XVFB:-}" ] && kill "$WINE_SESSION_XVFB" >/dev/null 2>&1 || true
  [ -n "${WINE_SESSION_DIR:-}" ] && rm -rf "$WINE_SESSION_DIR"
  WINE_SESSION_XVFB=""
}

# Puts Wine's own fonts (Debian's fonts-wine) into the session's Windows
# folder, as a Windows install has its fonts: among them "MS Sans Serif" as a
# bitmap face in a few pixel sizes, as on Windows 10 and 11. Wine from Debian
# does not load them by itself.
wine_session_add_windows_fonts() {
  ln -sf /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/"
}

# Wine's Light theme (light.msstyles, which wineboot puts into the prefix)
# for the programs started after this: the program asks for visual styles in
# its manifest, as hosts on Windows see it drawn. Wine's prefix takes that
# theme by default today; said here, the pictures do not hang on a default.
# Wine started by the calls (its server and desktop) is ended, so that the
# next program starts it afresh with the theme.
wine_session_use_light_theme() {
  wine reg add 'HKCU\Software\Microsoft\Windows\CurrentVersion\ThemeManager' /v ThemeActive \
    /d 1 /f >/dev/null 2>&1
  wine reg add 'HKCU\Software\Microsoft\Windows\CurrentVersion\ThemeManager' /v DllName \
    /d 'C:\windows\resources\themes\light\light.msstyles' /f >/dev/null 2>&1
  wineserver -k
  wineserver -w
}

# The screen's resolution for the programs started after this, in dots per
# inch (96 is 100 %, 144 is 150 %, 192 is 200 %).
wine_session_set_dpi() {
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1
}
