# SPDX-License-Identifier: GPL-3.0-or-later
"""What a screen reader finds in Tarimetro, read off a real accessibility bus (AT-SPI).

Used by lector-pantalla.sh, which starts the buses, the X server and the program:

    lector_pantalla.py revisar TITULO        every fault of the windows open now
    lector_pantalla.py pulsar ROL NOMBRE     does the first action of a control
    lector_pantalla.py esperar ROL NOMBRE    waits until a window of that role (any role when
                                             empty) and name is up
    lector_pantalla.py ausente ROL NOMBRE    waits until no such window is up
    lector_pantalla.py activa NOMBRE         waits until the window so named has the keyboard
    lector_pantalla.py nombre ROL NOMBRE     prints the name of the first control of that role
                                             whose name starts with NOMBRE
    lector_pantalla.py contiene ROL TROZO     prints the name of the first control of that role
                                             whose name holds TROZO
    lector_pantalla.py resumen NOMBRE        prints the summary of a chart on the screen
    lector_pantalla.py filas NOMBRE          prints the number of rows of the table so named
    lector_pantalla.py menu SEGUNDOS         reads the pop-up menu whose item takes the focus
    lector_pantalla.py eventos SEGUNDOS      counts the events the program sends a reader in
                                             that time, one line each, and their total

A fault is a control that a user can reach without a name (or named by punctuation alone), a
list without a caption, a figure read bare ("0", "45,60", "00:00:00"), a cell read without
its column's heading or a chart without a title or a summary. Exit code 1 when there is any.
"""

import os
import re
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

# A modal window opened by an action holds the answer back until it closes: the call is
# not waited for.
Atspi.set_timeout(1500, 10000)

INTERACTIVOS = {
    "push button", "toggle button", "check box", "radio button", "combo box", "text",
    "password text", "spin button", "page tab", "menu item", "check menu item",
    "radio menu item", "slider", "progress bar", "table", "tree", "list", "entry",
}
SIN_NOMBRE = re.compile(r"^[^\w]*$")
CIFRA_SOLA = re.compile(r'^[\s\d.,:/%+\-–]*\d[\s\d.,:/%+\-–]*(pts|€|%|")?$')
EVENTOS = (
    "object:property-change:accessible-name",
    "object:property-change:accessible-description",
    "object:property-change:accessible-value",
    "object:value-changed",
    "object:text-changed",
    "object:state-changed:showing",
)


def vivo(app):
    try:
        os.kill(app.get_process_id(), 0)
        return True
    except (GLib.Error, OSError):
        return False


def programa():
    """The running Tarimetro: a test starts it more than once, and the registry can still list
    one that has ended; the last one started is the one listed last."""
    escritorio = Atspi.get_desktop(0)
    hallado = None
    for i in range(escritorio.get_child_count()):
        try:
            app = escritorio.get_child_at_index(i)
            if app is not None and app.get_name() == "Tarimetro" and vivo(app):
                hallado = app
        except GLib.Error:
            continue
    return hallado


def hijos(nodo):
    try:
        cuantos = nodo.get_child_count()
    except GLib.Error:
        return []
    lista = []
    for i in range(cuantos):
        try:
            hijo = nodo.get_child_at_index(i)
        except GLib.Error:
            continue
        if hijo is not None:
            lista.append(hijo)
    return lista


def ventanas():
    app = programa()
    return hijos(app) if app else []


def estado(nodo, tipo):
    return nodo.get_state_set().contains(tipo)


def paso(nodo):
    return "%s «%s»" % (nodo.get_role_name(), nodo.get_name())


def faltas_de(nodo, camino, faltas, padre=None):
    try:
        rol = nodo.get_role_name()
        nombre = nodo.get_name() or ""
    except GLib.Error:
        return
    aqui = camino + " / " + paso(nodo)

    def falta(que):
        faltas.append(aqui + ": " + que)

    de_lista = padre is not None and padre.get_role_name() == "combo box"
    cabecera = rol in ("table row header", "table cell")
    interactivo = rol in INTERACTIVOS or estado(nodo, Atspi.StateType.FOCUSABLE)
    if interactivo and SIN_NOMBRE.match(nombre) and not de_lista and not cabecera:
        falta("control sin nombre")
    if CIFRA_SOLA.match(nombre.strip()) and not cabecera:
        falta("cifra sin título")
    if rol == "combo box":
        titulos = [
            r.get_target(k).get_name()
            for r in nodo.get_relation_set()
            if r.get_relation_type() == Atspi.RelationType.LABELLED_BY
            for k in range(r.get_n_targets())
        ]
        if not any(t and not SIN_NOMBRE.match(t) for t in titulos):
            falta("lista sin título")
    if rol == "chart" and estado(nodo, Atspi.StateType.SHOWING):
        if SIN_NOMBRE.match(nombre) or SIN_NOMBRE.match(nodo.get_description() or ""):
            falta("gráfico sin título o sin resumen")
    if rol == "table":
        faltas_de_tabla(nodo, aqui, faltas)
        # Its cells were looked at by row and column; the headings are its other children.
        for hijo in hijos(nodo):
            if hijo.get_role_name() not in ("table cell", "table row header"):
                faltas_de(hijo, aqui, faltas, nodo)
        return
    for hijo in hijos(nodo):
        faltas_de(hijo, aqui, faltas, nodo)


def faltas_de_tabla(tabla, camino, faltas):
    t = tabla.get_table_iface() if hasattr(tabla, "get_table_iface") else tabla
    filas, columnas = t.get_n_rows(), t.get_n_columns()
    for c in range(columnas):
        cabecera = t.get_column_header(c)
        titulo = cabecera.get_name() if cabecera else ""
        if SIN_NOMBRE.match(titulo or ""):
            faltas.append("%s: columna %d sin cabecera" % (camino, c + 1))
            continue
        for f in range(min(filas, 10)):
            celda = t.get_accessible_at(f, c)
            nombre = celda.get_name() if celda else ""
            if not nombre.startswith(titulo):
                faltas.append("%s / celda (%d, %d) «%s»: celda sin su cabecera «%s»"
                              % (camino, f + 1, c + 1, nombre, titulo))


def buscar(nodo, rol, nombre, exacto=True, dentro=False):
    try:
        if nodo.get_role_name() == rol:
            n = nodo.get_name() or ""
            if n == nombre or (not exacto and n.startswith(nombre)) or (dentro and nombre in n):
                return nodo
    except GLib.Error:
        return None
    for hijo in hijos(nodo):
        hallado = buscar(hijo, rol, nombre, exacto, dentro)
        if hallado is not None:
            return hallado
    return None


def revisar(titulo):
    faltas = []
    vistas = []
    for ventana in ventanas():
        if not estado(ventana, Atspi.StateType.SHOWING) and ventana.get_name() != titulo:
            continue
        vistas.append(paso(ventana))
        faltas_de(ventana, "", faltas)
    print("ventanas leídas: " + ", ".join(vistas))
    for f in faltas:
        print("FALTA" + f)
    return 1 if faltas or not vistas else 0


def pulsar(rol, nombre):
    control = None
    for ventana in ventanas():
        control = buscar(ventana, rol, nombre)
        if control is not None:
            break
    if control is None:
        print("no hay %s «%s»" % (rol, nombre))
        return 1
    accion = control.get_action_iface()
    try:
        accion.do_action(0)
    except GLib.Error:
        pass  # a modal window opened and holds the answer back
    return 0


def esperar(rol, nombre, segundos=30):
    fin = time.monotonic() + segundos
    while time.monotonic() < fin:
        for ventana in ventanas():
            if rol in ("", ventana.get_role_name()) and ventana.get_name() == nombre and estado(
                    ventana, Atspi.StateType.SHOWING):
                return 0
        time.sleep(0.2)
    print("no apareció %s «%s» en %d s; hay: %s"
          % (rol, nombre, segundos, ", ".join(paso(v) for v in ventanas())))
    return 1


def ausente(rol, nombre, segundos=30):
    fin = time.monotonic() + segundos
    while time.monotonic() < fin:
        if not any(v.get_role_name() == rol and v.get_name() == nombre
                   and estado(v, Atspi.StateType.SHOWING) for v in ventanas()):
            return 0
        time.sleep(0.2)
    print("%s «%s» sigue abierta tras %d s" % (rol, nombre, segundos))
    return 1


def activa(nombre, segundos=30):
    fin = time.monotonic() + segundos
    while time.monotonic() < fin:
        if any(v.get_name() == nombre and estado(v, Atspi.StateType.ACTIVE) for v in ventanas()):
            return 0
        time.sleep(0.1)
    print("la ventana «%s» no tiene el teclado tras %d s; lo tiene: %s" % (
        nombre, segundos, ", ".join(paso(v) for v in ventanas()
                                    if estado(v, Atspi.StateType.ACTIVE)) or "ninguna"))
    return 1


def nombre_de(rol, nombre, dentro=False):
    for ventana in ventanas():
        control = buscar(ventana, rol, nombre, exacto=False, dentro=dentro)
        if control is not None:
            print(control.get_name())
            return 0
    return 1


def resumen(nombre):
    """The summary of a chart that is on the screen."""
    for ventana in ventanas():
        grafico = buscar(ventana, "chart", nombre)
        if grafico is not None:
            if not estado(grafico, Atspi.StateType.SHOWING):
                print("el gráfico «%s» no se ve" % nombre)
                return 1
            print(grafico.get_description())
            return 0
    print("no hay gráfico «%s»" % nombre)
    return 1


def filas(nombre):
    for ventana in ventanas():
        tabla = buscar(ventana, "table", nombre)
        if tabla is not None:
            t = tabla.get_table_iface() if hasattr(tabla, "get_table_iface") else tabla
            print(t.get_n_rows())
            return 0
    print("no hay tabla «%s»" % nombre)
    return 1


def eventos(segundos):
    app = programa()
    if app is None:
        print("Tarimetro no está en el bus de accesibilidad")
        return 1
    pid = app.get_process_id()
    vistos = []

    def recibido(evento):
        try:
            if evento.source.get_process_id() != pid:
                return
            vistos.append("%s %s «%s»" % (evento.type, evento.source.get_role_name(),
                                          evento.source.get_name()))
        except GLib.Error:
            vistos.append(evento.type)

    oyente = Atspi.EventListener.new(recibido)
    for tipo in EVENTOS:
        oyente.register(tipo)
    bucle = GLib.MainLoop()
    GLib.timeout_add(int(segundos * 1000), bucle.quit)
    bucle.run()
    for tipo in EVENTOS:
        oyente.deregister(tipo)
    for v in vistos:
        print("EVENTO " + v)
    print("TOTAL %d" % len(vistos))
    return 0


def menu(segundos):
    """A pop-up menu is no window of the application's: a reader meets it by the focus on
    its items. The first item that takes the focus leads to the menu, which is read whole."""
    app = programa()
    if app is None:
        print("Tarimetro no está en el bus de accesibilidad")
        return 1
    pid = app.get_process_id()
    leido = []
    bucle = GLib.MainLoop()

    def recibido(evento):
        try:
            if leido or evento.detail1 != 1 or evento.source.get_process_id() != pid:
                return
            fuente = evento.source
            if fuente.get_role_name() not in ("menu item", "check menu item", "radio menu item"):
                return
            menu = fuente.get_parent()
            faltas = []
            faltas_de(menu, "", faltas)
            elementos = [h.get_name() for h in hijos(menu)]
            leido.append((menu, faltas, elementos))
        except GLib.Error as error:
            leido.append((None, ["error de AT-SPI: %s" % error], []))
        bucle.quit()

    oyente = Atspi.EventListener.new(recibido)
    oyente.register("object:state-changed:focused")
    print("LISTO", flush=True)
    GLib.timeout_add(int(segundos * 1000), bucle.quit)
    bucle.run()
    oyente.deregister("object:state-changed:focused")
    if not leido:
        print("ningún elemento de menú del programa tomó el foco en %d s" % segundos)
        return 1
    _, faltas, elementos = leido[0]
    print("elementos del menú: " + ", ".join("«%s»" % e for e in elementos))
    for f in faltas:
        print("FALTA" + f)
    return 1 if faltas else 0


def main(args):
    orden = args[0]
    if orden == "revisar":
        return revisar(args[1])
    if orden == "pulsar":
        return pulsar(args[1], args[2])
    if orden == "esperar":
        return esperar(args[1], args[2])
    if orden == "ausente":
        return ausente(args[1], args[2])
    if orden == "activa":
        return activa(args[1])
    if orden == "nombre":
        return nombre_de(args[1], args[2])
    if orden == "contiene":
        return nombre_de(args[1], args[2], dentro=True)
    if orden == "resumen":
        return resumen(args[1])
    if orden == "filas":
        return filas(args[1])
    if orden == "menu":
        return menu(float(args[1]))
    if orden == "eventos":
        return eventos(float(args[1]))
    print("orden desconocida: " + orden)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
