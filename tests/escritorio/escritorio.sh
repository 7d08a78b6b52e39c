#!/usr/bin/env bash
# The real program on a real X desktop: Xvfb with a window manager (openbox), driven with keys and
# clicks (xdotool) as a person would, for what the offscreen tests cannot see: which window the
# desktop gives back and whether the program is still running.
#
#   bash tests/escritorio/escritorio.sh BUILD_DIR
#
# BUILD_DIR holds BrevaluxionCobros and cobros-sql. Every wait is for a condition, with a limit.
set -uo pipefail

binarios=$(cd "$1" && pwd)
trabajo=$(mktemp -d)
pasaron=0
fallaron=0
procesos=()

terminar() {
    # The program and the window manager first, then the X server, which removes its own lock
    # and socket when it ends normally; what a hard stop leaves is removed too.
    for p in "${procesos[@]}"; do kill "$p" 2>/dev/null; done
    for p in "${procesos[@]}"; do
        for _ in $(seq 100); do kill -0 "$p" 2>/dev/null || break; sleep 0.05; done
        kill -9 "$p" 2>/dev/null
    done
    if [ -n "${pantalla:-}" ]; then rm -f "/tmp/.X${pantalla#:}-lock" "/tmp/.X11-unix/X${pantalla#:}"; fi
    rm -rf "$trabajo"
}
trap terminar EXIT

fallo() {
    echo "FAIL: $*"
    if [ -n "${DISPLAY:-}" ] && command -v import >/dev/null; then
        import -window root "$trabajo/fallo.png" 2>/dev/null && cp "$trabajo/fallo.png" "/tmp/escritorio-fallo-$$.png" &&
            echo "  (screen at the failure: /tmp/escritorio-fallo-$$.png)"
    fi
    if [ -s "$trabajo/programa.log" ]; then
        echo "  the program's output:"
        tail -n 40 "$trabajo/programa.log" | sed 's/^/    /'
    fi
    return 1
}

# esperar SEGUNDOS COMANDO...: runs the command until it succeeds, at most that long.
esperar() {
    local limite=$(( $(date +%s%N) + $1 * 1000000000 ))
    shift
    until "$@" >/dev/null 2>&1; do
        [ "$(date +%s%N)" -lt "$limite" ] || return 1
        sleep 0.05
    done
}

visible() { xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; }
no_visible() { ! visible "$1"; }
activa() { xdotool getactivewindow getwindowname 2>/dev/null | grep -q -- "$1"; }
vivo() { kill -0 "$1" 2>/dev/null; }
muerto() { ! kill -0 "$1" 2>/dev/null; }

# The top-left corner of a window's contents on the screen: ORIGEN_X, ORIGEN_Y.
# The newest visible window of that name: of the program instance under test when there is one.
ventana() {
    if [ -n "${programa:-}" ]; then
        xdotool search --all --onlyvisible --pid "$programa" --name "$1" 2>/dev/null | tail -1
    else
        xdotool search --onlyvisible --name "$1" 2>/dev/null | tail -1
    fi
}
origen() {
    local id="" limite=$(( $(date +%s%N) + 5000000000 ))
    # A search that meets another window closing meanwhile stops at the X error and finds
    # nothing: it is made again, for a few seconds at most.
    until id=$(ventana "$1"); [ -n "$id" ]; do
        [ "$(date +%s%N)" -lt "$limite" ] || break
        sleep 0.05
    done
    # xwininfo without a window would wait for a click.
    [ -n "$id" ] || { echo "  no window '$1'"; return 1; }
    ORIGEN_X=$(xwininfo -id "$id" | awk '/Absolute upper-left X/ {print $4}')
    ORIGEN_Y=$(xwininfo -id "$id" | awk '/Absolute upper-left Y/ {print $4}')
}
# clic VENTANA X Y: a left click at a point of a window's contents.
clic() {
    origen "$1" || return 1
    xdotool mousemove $((ORIGEN_X + $2)) $((ORIGEN_Y + $3)) click 1
}
# Keys at a typist's pace.
teclas() { xdotool key --clearmodifiers --delay 80 "$@"; }

# ----- the desktop ------------------------------------------------------------------------------
# A display nobody uses (no lock, or the lock of a server that is no longer running) on which
# an X server starts.
pantalla=""
for n in $(seq 70 99); do
    if [ -e "/tmp/.X$n-lock" ]; then
        dueno=$(tr -d ' ' <"/tmp/.X$n-lock" 2>/dev/null)
        if [ -n "$dueno" ] && kill -0 "$dueno" 2>/dev/null; then continue; fi
        rm -f "/tmp/.X$n-lock" "/tmp/.X11-unix/X$n"
    fi
    [ -e "/tmp/.X11-unix/X$n" ] && continue
    Xvfb ":$n" -screen 0 1366x768x24 -nolisten tcp >/dev/null 2>&1 &
    servidor_x=$!
    disown
    if DISPLAY=":$n" esperar 10 xdpyinfo; then
        pantalla=":$n"
        procesos+=("$servidor_x")
        break
    fi
    kill -9 "$servidor_x" 2>/dev/null
done
[ -n "$pantalla" ] || { echo "no X server could start"; exit 1; }
export DISPLAY=$pantalla
# The real desktop, whatever the tests around ask for.
export QT_QPA_PLATFORM=xcb
# The window manager, given a second chance when the machine is busy.
gestor_listo() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; }
for intento in 1 2 3; do
    openbox >>"$trabajo/openbox.log" 2>&1 &
    procesos+=($!)
    disown
    esperar 15 gestor_listo && break
    kill -9 "${procesos[-1]}" 2>/dev/null
done
gestor_listo || { echo "openbox did not start:"; cat "$trabajo/openbox.log"; exit 1; }

# ----- the company and the program --------------------------------------------------------------
"$binarios/cobros-sql" --data "$trabajo/demo" --init-demo >/dev/null || { echo "no demo company"; exit 1; }
mkdir -p "$trabajo/programa"
cp "$binarios/BrevaluxionCobros" "$trabajo/programa/"
# vrak [SERVER]: the program's connection file, to the demo folder or to SERVER.
vrak() {
    printf '[GENERAL]\r\nCONEXIONES=1\r\n\r\n[CONEXION1]\r\nNOMBRE=Distribuidora Demo\r\nSERVER=%s\r\nDATABASE=BrevaluxionOne\r\nWS1=\r\nWS2=\r\nWEBSERVICE=0\r\n' \
        "${1:-sqlite:$trabajo/demo}" >"$trabajo/programa/Vrak.ini"
}
LOGIN="Brevaluxion Cobros ®.*Version"
programa=""
iniciar() {
    (cd "$trabajo/programa" && exec ./BrevaluxionCobros "$@" >>"$trabajo/programa.log" 2>&1) &
    programa=$!
    procesos+=("$programa")
    disown
}
cerrar_programa() {
    kill "$programa" 2>/dev/null
    esperar 10 muerto "$programa" || kill -9 "$programa" 2>/dev/null
}

caso() {
    local nombre=$1
    shift
    if "$@"; then
        echo "PASS: $nombre"
        pasaron=$((pasaron + 1))
    else
        echo "FAIL: $nombre"
        fallaron=$((fallaron + 1))
    fi
    cerrar_programa
}

# Closing "Empresas" (with the window's close box) gives the login back, enabled and active.
empresas_vuelve_al_login() {
    rm -f "$trabajo/programa/Vrak.ini"
    iniciar
    esperar 20 visible "$LOGIN" || { fallo "no login"; return 1; }
    esperar 10 activa "Version" || { fallo "the login is not active"; return 1; }
    teclas alt+a           # "Administrar Empresas"
    esperar 20 visible '^Empresas$' || { fallo "Empresas did not open"; return 1; }
    esperar 10 activa '^Empresas$' || { fallo "Empresas is not the active window"; return 1; }
    teclas alt+F4
    esperar 20 no_visible '^Empresas$' || { fallo "Empresas did not close"; return 1; }
    esperar 10 activa "Version" || { fallo "the login is not active again"; return 1; }
    vivo "$programa" || { fallo "the program ended"; return 1; }
}

# A refused automatic login says so and stays on the login once the message is closed.
ingreso_automatico_rechazado() {
    vrak
    iniciar -u sys -p mala -c 0
    esperar 20 visible '^Error$' || { fallo "no refusal message"; return 1; }
    teclas Return
    esperar 20 no_visible '^Error$' || { fallo "the message did not close"; return 1; }
    esperar 10 activa "Version" || { fallo "the login is not active"; return 1; }
    # A program about to end would be gone well within this.
    if esperar 3 muerto "$programa"; then fallo "the program ended"; return 1; fi
    visible "$LOGIN" || { fallo "the login is gone"; return 1; }
}

# Closing the menu ends the program.
cerrar_menu_termina() {
    vrak
    iniciar -u sys -p demo -c 0
    esperar 20 visible '^Brevaluxion Cobros ®$' || { fallo "no menu"; return 1; }
    esperar 10 activa '^Brevaluxion Cobros ®$' || { fallo "the menu is not active"; return 1; }
    teclas alt+F4
    esperar 20 muerto "$programa" || { fallo "the program is still running"; return 1; }
}

# The cashier's menu gives the receipt screen; a receipt of 250.00 for CLIENT is typed on it,
# unsaved: escribir_recibo CLIENT.
escribir_recibo() {
    local MENU='^Brevaluxion Cobros ®$'
    esperar 20 activa "$MENU" || { fallo "no menu"; return 1; }
    clic "$MENU" 785 47 || { fallo "no menu window"; return 1; }   # the search box
    xdotool type --delay 40 "Recibos de Caja"
    teclas Return
    clic "$MENU" 482 151 || { fallo "no menu window"; return 1; }  # the first option found
    local RECIBO='^Recibos de Caja$'
    esperar 20 activa "$RECIBO" || { fallo "the receipt screen did not open"; return 1; }
    clic "$RECIBO" 326 57 || { fallo "no receipt window"; return 1; }  # the series list
    teclas Return          # its first series, RC
    teclas Tab             # to the number
    teclas Tab             # the server hands out the number; on to the date
    teclas Tab
    xdotool type --delay 20 "$1"
    teclas Tab             # the client is checked; on to the concept
    teclas Down            # its first concept
    teclas F7
    teclas Tab
    xdotool type --delay 20 "250"
    teclas Tab             # in the receipt's currency: rate 1, on to "+"
    teclas Return          # the line is added
}

# Two instances of the program on one company on PostgreSQL, each typing a receipt for another
# client at the same time: both are stored, under two numbers.
dos_cajas_en_postgresql() {
    local base="cobros_escritorio_$$"
    psql -q -c "CREATE DATABASE $base TEMPLATE template0 ENCODING 'UTF8' LC_COLLATE 'C.UTF-8' LC_CTYPE 'C.UTF-8'" postgres ||
        { fallo "no database"; return 1; }
    local uri="postgresql:///$base"
    "$binarios/cobros-sql" --server "$uri" --init-demo >/dev/null || { fallo "no demo company on PostgreSQL"; return 1; }
    local antes
    antes=$("$binarios/cobros-sql" --server "$uri" --sql "SELECT COUNT(*) AS N FROM RECIBOS" | tail -1)
    vrak "$uri"
    local RECIBO='^Recibos de Caja$'
    iniciar -u cajero -p demo -c 0
    local primero=$programa
    escribir_recibo 00001 || return 1
    iniciar -u cajero -p demo -c 0
    local segundo=$programa
    escribir_recibo 00002 || return 1
    for programa in "$primero" "$segundo"; do
        local ventana
        for ventana in $(xdotool search --all --onlyvisible --pid "$programa" --name "$RECIBO"); do
            xdotool windowraise "$ventana" windowactivate "$ventana" 2>/dev/null
        done
        esperar 10 sh -c "[ \"\$(xdotool getactivewindow getwindowpid)\" = $programa ]" ||
            { fallo "the receipt window of instance $programa is not active"; return 1; }
        clic "$RECIBO" 676 537 || { fallo "no receipt window"; return 1; } # "Grabar"
        # The second one learns that its number was taken and which one it got.
        if esperar 5 visible '^Info$'; then teclas Return; fi
        esperar 20 sh -c "'$binarios/cobros-sql' --server '$uri' --sql 'SELECT COUNT(*) AS N FROM RECIBOS' | tail -1 | grep -qv '^$antes\$'" ||
            { fallo "the receipt of instance $programa was not stored"; return 1; }
        antes=$("$binarios/cobros-sql" --server "$uri" --sql "SELECT COUNT(*) AS N FROM RECIBOS" | tail -1)
    done
    local guardados
    guardados=$("$binarios/cobros-sql" --server "$uri" --sql \
        "SELECT COUNT(DISTINCT r.Numero) AS N FROM RECIBOS r JOIN CXC_DOCUMENTOS d ON d.CXC_Transaccion = r.CXC_Transaccion AND d.Numero = r.Numero WHERE d.IdCliente IN ('00001', '00002') AND d.Valor = 250 AND d.FechaCrea >= CURRENT_DATE" | tail -1)
    [ "$guardados" = 2 ] || { fallo "expected two receipts of 250.00 under two numbers, found $guardados"; return 1; }
    programa=$primero; cerrar_programa
    programa=$segundo
}

# A receipt with a line typed: walking back with Esc to the number box asks first; answering No
# keeps it, and it can be stored.
recibo_sobrevive_a_esc() {
    vrak
    local siguiente
    siguiente=$("$binarios/cobros-sql" --data "$trabajo/demo" \
        "Exec zevGetCobrosRecibos @Opcion='09', @Cxc_Transaccion='RC', @Numero=0" | awk -F'\t' 'NR == 2 {print $1}')
    [ -n "$siguiente" ] || { fallo "no next number"; return 1; }
    iniciar -u cajero -p demo -c 0
    escribir_recibo 00001 || return 1
    local RECIBO='^Recibos de Caja$'
    teclas F6              # back to the header, at the value
    teclas Escape Escape Escape Escape Escape
    esperar 20 visible '^Recibo sin grabar$' || { fallo "no question before discarding"; return 1; }
    teclas Escape          # No
    esperar 20 no_visible '^Recibo sin grabar$' || { fallo "the question did not close"; return 1; }
    esperar 10 activa "$RECIBO" || { fallo "the receipt screen is not active"; return 1; }
    clic "$RECIBO" 676 537 # "Grabar"
    esperar 20 sh -c "'$binarios/cobros-sql' --data '$trabajo/demo' \"Exec zevGetCobrosRecibos @Opcion='02', @Cxc_Transaccion='RC', @Numero=$siguiente\" | grep -q '250'" ||
        { fallo "receipt RC-$siguiente of 250.00 was not stored"; return 1; }
}

# The menu's search box holds the cursor when the menu opens: an option is found and opened
# from the keyboard alone: abrir_opcion_con_teclado NAME.
abrir_opcion_con_teclado() {
    esperar 20 activa '^Brevaluxion Cobros ®$' || { fallo "no menu"; return 1; }
    xdotool type --delay 40 "$1"
    teclas Return Down Return
}

# A receipt from the keyboard alone: series, number, date, client, concept, a cash line, "Grabar"
# (Alt+G); then F9, Down, Down and F3 apply it to the third of the client's open documents.
recibo_con_teclado() {
    vrak
    local demo="$trabajo/demo" siguiente tercero
    siguiente=$("$binarios/cobros-sql" --data "$demo" \
        "Exec zevGetCobrosRecibos @Opcion='09', @Cxc_Transaccion='RC', @Numero=0" | awk -F'\t' 'NR == 2 {print $1}')
    tercero=$("$binarios/cobros-sql" --data "$demo" "Exec zevGetClientes @Opcion='03', @IdCliente='00174', @IdMoneda='GTQ'" |
        awk -F'\t' 'NR == 1 {for (i = 1; i <= NF; i++) if ($i == "Numero") c = i} NR == 4 {print $c}')
    [ -n "$siguiente" ] && [ -n "$tercero" ] || { fallo "no next number or no third document"; return 1; }
    iniciar -u cajero -p demo -c 0
    abrir_opcion_con_teclado "Recibos de Caja"
    local RECIBO='^Recibos de Caja$'
    esperar 20 activa "$RECIBO" || { fallo "the receipt screen did not open"; return 1; }
    teclas Down Return     # the first series, RC; on to the number
    teclas Return          # the server hands out the number; on to the date
    teclas Return
    xdotool type --delay 30 "00174"
    teclas Return          # the client is checked; on to the concept
    teclas Down F7 Return  # its first concept; the cash tab, on to the amount
    xdotool type --delay 30 "1000"
    teclas Return Return   # on to "+", which adds the line
    teclas alt+g           # "Grabar"
    esperar 20 sh -c "'$binarios/cobros-sql' --data '$demo' \"Exec zevGetCobrosRecibos @Opcion='02', @Cxc_Transaccion='RC', @Numero=$siguiente\" | grep -q '00174'" ||
        { fallo "receipt RC-$siguiente was not stored"; return 1; }
    teclas F9 Down Down F3
    esperar 20 sh -c "'$binarios/cobros-sql' --data '$demo' \"Exec zevGetCobrosRecibos @Opcion='05', @Cxc_Transaccion='RC', @Numero=$siguiente\" | grep -q \"\$(printf '\t')$tercero\$(printf '\t')\"" ||
        { fallo "RC-$siguiente was not applied to the third document, $tercero"; return 1; }
}

# A collection call from the keyboard alone: the route filtered, Enter on its first client, "Nueva
# Llamada" (Alt+N), the notes typed, Enter on to the next field, "Grabar" (Alt+G): stored.
llamada_con_teclado() {
    vrak
    iniciar -u cobrador -p demo -c 0
    abrir_opcion_con_teclado "Ruta de Cobros"
    esperar 20 activa '^Cobros$' || { fallo "the route did not open"; return 1; }
    teclas Tab Tab Tab Tab Return   # past the currency and the two boxes to "Aplicar Filtro"
    teclas Tab Tab Return           # past the search box into the route: its first client
    esperar 20 activa '^Detalle de Deuda del Cliente$' || { fallo "the debt detail did not open"; return 1; }
    teclas alt+n
    esperar 20 activa '^Nueva Llamada$' || { fallo "the call did not open"; return 1; }
    xdotool type --delay 30 "Llamada desde el teclado"
    teclas Return alt+g
    esperar 20 no_visible '^Nueva Llamada$' || { fallo "the call was not stored"; return 1; }
    "$binarios/cobros-sql" --data "$trabajo/demo" --sql "SELECT COUNT(*) AS N FROM LLAMADAS WHERE Notas = 'Llamada desde el teclado'" |
        tail -1 | grep -qx 1 || { fallo "no call with the notes typed"; return 1; }
}

# A double-click on a menu option opens its screen as it is: its second click does not open the
# drop-down under the pointer ("Reversion de Movimientos"); Enter on an option shows no message
# in the screen it opens ("Saldos por Antiguedad").
abrir_con_doble_clic_y_enter() {
    vrak
    iniciar -u sys -p demo -c 0
    local MENU='^Brevaluxion Cobros ®$'
    esperar 20 activa "$MENU" || { fallo "no menu"; return 1; }
    xdotool type --delay 40 "Reversion de Movimientos"
    teclas Return
    origen "$MENU" || return 1
    xdotool mousemove $((ORIGEN_X + 482)) $((ORIGEN_Y + 151)) click --repeat 2 --delay 90 1
    esperar 20 activa '^Reversion de Movimientos' || { fallo "the reversal screen did not open"; return 1; }
    # Only the screen is shown: no drop-down list (a window of its own) opened under the pointer.
    sleep 1
    local ventanas
    ventanas=$(xdotool search --all --onlyvisible --pid "$programa" 2>/dev/null | wc -l)
    [ "$ventanas" -eq 1 ] || { fallo "$ventanas windows shown after the double-click"; return 1; }
    teclas alt+s           # "Salir"
    esperar 20 activa "$MENU" || { fallo "the menu did not come back"; return 1; }
    clic "$MENU" 785 47    # the search box
    teclas ctrl+a
    abrir_opcion_con_teclado "Saldos por Antiguedad"
    esperar 20 activa 'Antiguedad$' || { fallo "the aging screen did not open"; return 1; }
    if esperar 2 visible '^Error$'; then fallo "a message opened with the screen"; return 1; fi
}

# The demo's bank statement from the keyboard: the account "Banco del Quetzal - 012-345678-9"
# picked from its list by name, "Importar" (Alt+I) the CSV, its columns accepted (Alt+A): the
# deposit the bank never received is among its lines; "Conciliar propuestas" (Alt+C) runs and
# ends with its summary.
extracto_bancario() {
    vrak
    iniciar -u cajero -p demo -c 0
    abrir_opcion_con_teclado "Estado de Cuenta Bancario"
    local PANTALLA='^Estado de Cuenta Bancario$'
    esperar 20 activa "$PANTALLA" || { fallo "the statement screen did not open"; return 1; }
    teclas alt+Down        # the account's list: its name typed, Enter
    xdotool type --delay 30 "Banco del Quetzal - 012-3"
    teclas Return alt+i
    esperar 20 activa 'Importar' || { fallo "no file dialog"; return 1; }
    xdotool type --delay 20 "$trabajo/demo/extracto-1.csv"
    teclas Return
    esperar 20 activa '^Columnas del Estado de Cuenta$' || { fallo "no column choice"; return 1; }
    teclas alt+a
    esperar 20 activa "$PANTALLA" || { fallo "the statement screen is not back"; return 1; }
    # The lines are kept, the deposit the bank never received among them (its colour and its
    # place first are checked by the screen's own tests).
    esperar 20 sh -c "'$binarios/cobros-sql' --data '$trabajo/demo' \"Exec zevGetExtractosBancarios @Opcion='01', @IdBancoCuenta=1, @Dias=3\" | grep -q 'NO LLEGO AL BANCO'" ||
        { fallo "the statement was not kept with its missing deposit"; return 1; }
    teclas alt+c
    esperar 30 visible '^Info$' || { fallo "no summary after conciliating"; return 1; }
    teclas Return
    esperar 20 activa "$PANTALLA" || { fallo "the statement screen is not back after the summary"; return 1; }
}

caso "closing Empresas returns to the login" empresas_vuelve_al_login
caso "a refused automatic login stays on the login" ingreso_automatico_rechazado
caso "closing the menu ends the program" cerrar_menu_termina
caso "a typed receipt survives Esc to the number box when the answer is No" recibo_sobrevive_a_esc
caso "a receipt typed, stored and applied from the keyboard alone" recibo_con_teclado
caso "a collection call typed and stored from the keyboard alone" llamada_con_teclado
caso "a double-click or Enter on an option opens its screen as it is" abrir_con_doble_clic_y_enter
caso "the demo's bank statement imported and its proposals conciliated from the keyboard" extracto_bancario
if [ -n "${PGHOST:-}" ]; then
    caso "two instances on PostgreSQL store a receipt each at the same time" dos_cajas_en_postgresql
else
    echo "SKIP: two instances on PostgreSQL (no PostgreSQL cluster: run inside scripts/con-postgres)"
fi

echo "$pasaron passed, $fallaron failed"
[ "$fallaron" -eq 0 ]
