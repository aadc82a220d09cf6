#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The yardstick of the log reader: the same log read with Python's csv module, each field
converted as the program converts it (the three literals to day counts, the seconds to int,
the amount to ten-thousandths, the tariff to str). It reads the form the program writes.

  lector_csv.py ARCHIVO [VECES]   reads the file VECES times and prints the best time
  lector_csv.py                   answers BancoLector: for each path on a line of its input,
                                  one read, and "nanoseconds calls" on a line of its output
"""
import csv
import datetime
import sys
import time

BASE = datetime.date(1899, 12, 30).toordinal()
SEGUNDOS_DIA = 86400


def segundos(hora):
    return int(hora[0:2]) * 3600 + int(hora[3:5]) * 60 + int(hora[6:8])


def valor_fecha(campo):
    texto = campo[1:-1]
    if len(texto) == 8 and texto[2] == ':':
        return segundos(texto) / SEGUNDOS_DIA
    fecha, _, hora = texto.partition(' ')
    dias = datetime.date.fromisoformat(fecha).toordinal() - BASE
    if not hora:
        return float(dias)
    fraccion = segundos(hora) / SEGUNDOS_DIA
    # Before the base date the time of day still counts forward from midnight.
    return dias - fraccion if dias < 0 else dias + fraccion


def importe(campo):
    entero, _, decimales = campo.partition('.')
    valor = abs(int(entero or '0')) * 10000 + int((decimales + '0000')[:4])
    return -valor if campo.startswith('-') else valor


def leer(ruta):
    with open(ruta, encoding='latin-1', newline='') as archivo:
        return [(valor_fecha(fecha), valor_fecha(hora), valor_fecha(duracion), int(segs),
                 importe(pesetas), str(tarifa))
                for fecha, hora, duracion, segs, pesetas, tarifa in csv.reader(archivo)]


def una_lectura(ruta):
    antes = time.perf_counter_ns()
    lista = leer(ruta)
    return time.perf_counter_ns() - antes, len(lista)


def main():
    if len(sys.argv) > 1:
        veces = int(sys.argv[2]) if len(sys.argv) > 2 else 5
        mejor, cuantas = min(una_lectura(sys.argv[1]) for _ in range(veces))
        print(f'{cuantas} llamadas en {mejor / 1e6:.2f} ms')
        return
    for linea in sys.stdin:
        ruta = linea.rstrip('\n')
        if not ruta:
            break
        nanosegundos, cuantas = una_lectura(ruta)
        print(nanosegundos, cuantas, flush=True)


if __name__ == '__main__':
    main()
