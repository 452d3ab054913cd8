# Sourced by the scripts that run a Windows program under Wine on a display
# of their own. abre_pantalla FOLDER starts an Xvfb that picks a free
# display and writes its number into FOLDER, leaves the Xvfb's id in $xvfb
# and exports DISPLAY.
abre_pantalla() {
  local nota="$1/pantalla"
  Xvfb -displayfd 4 -screen 0 1024x768x24 -nolisten tcp 4>"$nota" >/dev/null 2>&1 &
  xvfb=$!
  for _ in $(seq 300); do [ -s "$nota" ] && break; sleep 0.1; done
  [ -s "$nota" ] || { echo "Xvfb no arranca" >&2; exit 1; }
  export DISPLAY=":$(head -n1 "$nota")"
}
