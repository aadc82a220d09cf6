#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The yardstick of --historial: every period's log of the history folder read with Python's
csv module (each field converted as lector_csv.py converts it) and summed as the program sums
it (calls, pesetas, billed seconds, connection time), a line per period and then the years.

  historial.py CARPETA
"""
import datetime
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'calllog'))
import lector_csv  # noqa: E402

NOMBRE = re.compile(r'^(\d{4}-\d{2}-\d{2})_(\d{4}-\d{2}-\d{2})(?:-(\d+))?\.rdl$')
BASE = 693594  # datetime.date(1899, 12, 30).toordinal()


def sumar(llamadas):
    importe = sum(l[4] for l in llamadas)
    segundos = sum(l[3] for l in llamadas)
    conexion = sum(round(l[2] * 86400) for l in llamadas)
    return len(llamadas), importe, segundos, conexion


def main():
    carpeta = sys.argv[1]
    anios = {}
    for nombre in sorted(os.listdir(carpeta)):
        encaje = NOMBRE.match(nombre)
        if not encaje:
            continue
        llamadas = lector_csv.leer(os.path.join(carpeta, nombre))
        n, importe, segundos, conexion = sumar(llamadas)
        print(f'{encaje.group(1)} al {encaje.group(2)} {n} {conexion} {importe / 10000:.4f} '
              f'{segundos}')
        por_anio = {}
        for l in llamadas:
            por_anio.setdefault(datetime.date.fromordinal(int(l[0]) + BASE).year, []).append(l)
        for anio, lista in por_anio.items():
            a = anios.setdefault(anio, [0, 0, 0, 0])
            for i, v in enumerate(sumar(lista)):
                a[i] += v
    for anio in sorted(anios):
        n, importe, segundos, conexion = anios[anio]
        print(f'{anio} {n} {conexion} {importe / 10000:.4f} {segundos}')


if __name__ == '__main__':
    main()
