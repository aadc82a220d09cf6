// SPDX-License-Identifier: GPL-3.0-or-later
#include "calllog/NombreGuardado.h"

#include <QTest>

namespace {
// Checks the file name made from a typed name and the chosen file filter. ExtensionDelFiltro takes
// an extension out of the filter's text, and ConExtension uses the filter to complete a name that
// has no extension yet. Where the filter gives no extension the first returns an empty text and
// the second leaves the name as it was.
const QString Registro = QStringLiteral("Documento de Tarimetro (*.rdl)");
const QString Hoja = QStringLiteral("Documento de Microsoft Excel (*.csv)");
} // namespace

class PruebaNombreGuardado : public QObject
{
    Q_OBJECT

private slots:
    void extensionDelFiltro_data()
    {
        QTest::addColumn<QString>("filtro");
        QTest::addColumn<QString>("extension");
        QTest::newRow("registro") << Registro << ".rdl";
        QTest::newRow("hoja de cálculo") << Hoja << ".csv";
        QTest::newRow("la primera de varias") << QStringLiteral("Imágenes (*.png *.jpg)") << ".png";
        // The bare * has no extension, so the search goes on to the next pattern instead of giving
        // up.
        QTest::newRow("un comodín se salta hasta una extensión")
            << QStringLiteral("Todos (* *.txt)") << ".txt";
        // The first parentheses are part of the description; the patterns are in the last pair.
        QTest::newRow("paréntesis en el texto") << QStringLiteral("Hoja (Excel) (*.csv)") << ".csv";
        QTest::newRow("todos los archivos") << QStringLiteral("Todos (*)") << "";
        // A wildcard inside the extension leaves no fixed ending that could be added to a name.
        QTest::newRow("extensión con comodín") << QStringLiteral("Copias (*.r?l)") << "";
        QTest::newRow("sin paréntesis") << QStringLiteral("*.csv") << "";
        QTest::newRow("vacío") << QString() << "";
    }

    void extensionDelFiltro()
    {
        QFETCH(QString, filtro);
        QFETCH(QString, extension);
        QCOMPARE(NombreGuardado::ExtensionDelFiltro(filtro), extension);
    }

    void conExtension_data()
    {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("filtro");
        QTest::addColumn<QString>("resultado");
        QTest::newRow("csv sin extensión") << "/d/informe" << Hoja << "/d/informe.csv";
        QTest::newRow("registro sin extensión") << "/d/informe" << Registro << "/d/informe.rdl";
        QTest::newRow("csv con su extensión") << "/d/informe.csv" << Hoja << "/d/informe.csv";
        // What the user typed wins over the filter: the .rdl stays although the filter is for
        // .csv.
        QTest::newRow("otra extensión se respeta") << "/d/informe.rdl" << Hoja << "/d/informe.rdl";
        QTest::newRow("cualquier extensión se respeta")
            << "/d/mayo.txt" << Registro << "/d/mayo.txt";
        // A final dot counts as an extension already written, so the name does not become
        // informe..csv.
        QTest::newRow("punto final escrito") << "/d/informe." << Hoja << "/d/informe.";
        // The search for a dot must stop at the last slash; otherwise .1999/informe would pass for
        // an extension.
        QTest::newRow("punto en la carpeta, no en el nombre")
            << "/d/datos.1999/informe" << Hoja << "/d/datos.1999/informe.csv";
        // A leading dot marks a hidden file, not an extension, so .informe still gets its .csv.
        QTest::newRow("punto inicial no es extensión")
            << "/d/.informe" << Hoja << "/d/.informe.csv";
        QTest::newRow("punto inicial y extensión")
            << "/d/.informe.rdl" << Hoja << "/d/.informe.rdl";
        QTest::newRow("espacios en el nombre")
            << "/d/llamadas de mayo" << Registro << "/d/llamadas de mayo.rdl";
        QTest::newRow("sin filtro elegido") << "/d/informe" << QString() << "/d/informe";
        QTest::newRow("filtro sin extensión")
            << "/d/informe" << QStringLiteral("Todos (*)") << "/d/informe";
        // An empty name has to stay empty: with the extension added it would become .csv and look
        // like a real choice.
        QTest::newRow("cancelado") << QString() << Hoja << QString();
        QTest::newRow("una carpeta") << "/d/" << Hoja << "/d/";
        QTest::newRow("solo puntos") << "/d/.." << Hoja << "/d/..";
    }

    void conExtension()
    {
        QFETCH(QString, nombre);
        QFETCH(QString, filtro);
        QFETCH(QString, resultado);
        QCOMPARE(NombreGuardado::ConExtension(nombre, filtro), resultado);
    }
};

QTEST_GUILESS_MAIN(PruebaNombreGuardado)
#include "PruebaNombreGuardado.moc"
