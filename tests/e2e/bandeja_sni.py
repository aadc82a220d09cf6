# SPDX-License-Identifier: GPL-3.0-or-later
"""The program's StatusNotifierItem on the session bus, as a status tray host sees it.

Used by bandeja-sni.sh:

    bandeja_sni.py elemento             the bus name of the registered item (fails when none)
    bandeja_sni.py anfitrion            fails unless a host is registered with the watcher
    bandeja_sni.py consejo              the item's tooltip, title and text on one line
    bandeja_sni.py menu                 the labels of its menu (com.canonical.dbusmenu)
    bandeja_sni.py pulsar ETIQUETA      clicks that menu item, as the host does
    bandeja_sni.py activar VECES        clicks the icon VECES times in a row (Activate)
"""

import sys
import time

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

VIGIA = "org.kde.StatusNotifierWatcher"
ELEMENTO = "org.kde.StatusNotifierItem"
bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)


def llamar(destino, ruta, interfaz, metodo, argumentos=None, tipo=None):
    return bus.call_sync(destino, ruta, interfaz, metodo, argumentos,
                         GLib.VariantType(tipo) if tipo else None,
                         Gio.DBusCallFlags.NONE, 5000, None).unpack()


def propiedad(destino, ruta, interfaz, nombre):
    return llamar(destino, ruta, "org.freedesktop.DBus.Properties", "Get",
                  GLib.Variant("(ss)", (interfaz, nombre)))[0]


def elemento():
    """(bus name, object path) of the first registered item."""
    registrados = propiedad(VIGIA, "/StatusNotifierWatcher", VIGIA, "RegisteredStatusNotifierItems")
    for r in registrados:
        nombre, _, ruta = r.partition("/")
        return nombre, "/" + ruta if ruta else "/StatusNotifierItem"
    raise SystemExit("ningún elemento registrado en " + VIGIA)


def menu_de():
    nombre, ruta = elemento()
    ruta_menu = propiedad(nombre, ruta, ELEMENTO, "Menu")
    _, (_, _, hijos) = llamar(nombre, ruta_menu, "com.canonical.dbusmenu", "GetLayout",
                              GLib.Variant("(iias)", (0, -1, [])))
    return nombre, ruta_menu, hijos


def etiquetas():
    _, _, hijos = menu_de()
    texto = []
    for identificador, props, _ in hijos:
        if props.get("type") == "separator":
            texto.append("-")
        else:
            texto.append(props.get("label", "").replace("_", ""))
    return texto


def main(args):
    orden = args[0]
    if orden == "elemento":
        print("%s%s" % elemento())
        return 0
    if orden == "anfitrion":
        return 0 if propiedad(VIGIA, "/StatusNotifierWatcher", VIGIA,
                              "IsStatusNotifierHostRegistered") else 1
    if orden == "consejo":
        nombre, ruta = elemento()
        _, _, titulo, texto = propiedad(nombre, ruta, ELEMENTO, "ToolTip")
        print(("%s %s" % (titulo, texto)).strip().replace("\n", " | "))
        return 0
    if orden == "menu":
        print("\t".join(etiquetas()))
        return 0
    if orden == "pulsar":
        nombre, ruta_menu, hijos = menu_de()
        for identificador, props, _ in hijos:
            if props.get("label", "").replace("_", "") == args[1]:
                llamar(nombre, ruta_menu, "com.canonical.dbusmenu", "Event",
                       GLib.Variant("(isvu)", (identificador, "clicked", GLib.Variant("i", 0),
                                               int(time.time()))))
                return 0
        print("el menú no tiene «%s»: %s" % (args[1], ", ".join(etiquetas())))
        return 1
    if orden == "activar":
        nombre, ruta = elemento()
        for _ in range(int(args[1])):
            llamar(nombre, ruta, ELEMENTO, "Activate", GLib.Variant("(ii)", (10, 10)))
        return 0
    print("orden desconocida: " + orden)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
