#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The yardstick of the check of a bill: the bill and the log read with Python's csv module in
one run, each field converted as the program converts it (the bill's date to a day, its time
and duration to seconds, its amount with a decimal comma to ten-thousandths; the log as
lector_csv.py reads it). It reads the plain dialect the benchmark writes.

  cotejo_csv.py FACTURA REGISTRO [VECES]   reads both VECES times and prints the best time
  cotejo_csv.py                            answers BancoCotejo: for each line "FACTURA\\tREGISTRO"
                                           of its input, one read of both, and
                                           "nanoseconds billed stored" on a line of its output
"""
import csv
import datetime
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'calllog'))
import lector_csv  # noqa: E402


def segundos(texto):
    h, m, s = texto.split(':')
    return int(h) * 3600 + int(m) * 60 + int(s)


def importe(texto):
    entera, _, decimales = texto.replace('.', '').partition(',')
    valor = abs(int(entera or '0')) * 10000 + int((decimales + '0000')[:4])
    return -valor if texto.startswith('-') else valor


def leer_factura(ruta):
    with open(ruta, encoding='utf-8', newline='') as archivo:
        filas = csv.reader(archivo, delimiter=';')
        next(filas)
        llamadas = []
        for fecha, hora, _numero, duracion, pesetas in filas:
            dia, mes, anio = fecha.split('/')
            llamadas.append((datetime.date(int(anio), int(mes), int(dia)).toordinal(),
                             segundos(hora), segundos(duracion), importe(pesetas)))
        return llamadas


def una_lectura(factura, registro):
    antes = time.perf_counter_ns()
    facturadas = leer_factura(factura)
    guardadas = lector_csv.leer(registro)
    return time.perf_counter_ns() - antes, len(facturadas), len(guardadas)


def main():
    if len(sys.argv) > 2:
        veces = int(sys.argv[3]) if len(sys.argv) > 3 else 5
        mejor = min(una_lectura(sys.argv[1], sys.argv[2]) for _ in range(veces))
        print(f'{mejor[1]} facturadas y {mejor[2]} guardadas en {mejor[0] / 1e6:.2f} ms')
        return
    for linea in sys.stdin:
        linea = linea.rstrip('\n')
        if not linea:
            break
        factura, registro = linea.split('\t')
        nanosegundos, facturadas, guardadas = una_lectura(factura, registro)
        print(nanosegundos, facturadas, guardadas, flush=True)


if __name__ == '__main__':
    main()
