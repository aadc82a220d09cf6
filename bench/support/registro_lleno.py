# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes a full log (32 766 calls), always the same for the same arguments: AL_DIA calls a
day from DESDE on, random hours, lengths up to two hours, amounts with up to two decimals and
the three tariffs, in the log's own format.

Usage: registro_lleno.py ARCHIVO DESDE AL_DIA   (DESDE as 1999-03-01)
"""
import datetime
import random
import sys


def main():
    archivo, desde, al_dia = sys.argv[1], datetime.date.fromisoformat(sys.argv[2]), int(sys.argv[3])
    azar = random.Random(32766)
    tarifas = ["Metropolitana", "Provincial", "Interprovincial"]
    with open(archivo, "w", newline="") as f:
        for i in range(32766):
            dia = desde + datetime.timedelta(days=i // al_dia)
            h, d = azar.randrange(86400), azar.randrange(1, 7200)
            importe = azar.randrange(1, 5000000) // 100
            f.write('#%s#,#%02d:%02d:%02d#,#%02d:%02d:%02d#,%d,%s,"%s"\r\n' % (
                dia.isoformat(), h // 3600, h % 3600 // 60, h % 60, d // 3600, d % 3600 // 60,
                d % 60, d, ("%d.%02d" % (importe // 100, importe % 100)).rstrip("0").rstrip("."),
                azar.choice(tarifas)))


if __name__ == "__main__":
    main()
