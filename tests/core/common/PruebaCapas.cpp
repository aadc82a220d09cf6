// SPDX-License-Identifier: GPL-3.0-or-later
// The layers of the sources: the logic includes nothing of Qt but its core, each folder includes
// only what its row of the map on the architecture page names, no header path is in both include
// roots, and within each layer no folder includes one that includes it back.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

namespace {

// Both macros must expand to string literals, because QStringLiteral works on nothing else. Later
// code adds its own slash after this path.
const QString Fuentes = QStringLiteral(TARIMETRO_FUENTES);
const QString Pagina = QStringLiteral(TARIMETRO_PAGINA_ARQUITECTURA);

// One include line found in a source file. Texto holds the path without its quotes or angle
// brackets.
struct Inclusion
{
    QString Archivo; ///< relative to src/
    int Linea = 0;
    QString Texto;
};

// Reads the sources as plain text, line by line, so an include inside an inactive #if block counts
// as well. A file that does not open adds nothing to the list, which is why callers check that the
// list has a minimum size.
QList<Inclusion> Inclusiones(const QString& capa)
{
    QList<Inclusion> lista;
    // Group 2 is the path that ends up in Texto. The anchor at the start leaves out includes
    // commented out with two slashes. Both quote styles are accepted alike, so the style says
    // nothing about where the header lives.
    const QRegularExpression inclusion(
        QStringLiteral("^\\s*#\\s*include\\s*([<\"])([^>\"]+)[>\"]"));
    QDirIterator it(Fuentes + QLatin1Char('/') + capa,
                    {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString ruta = it.next();
        QFile archivo(ruta);
        if (!archivo.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        int numero = 0;
        while (!archivo.atEnd()) {
            const QString linea = QString::fromUtf8(archivo.readLine());
            ++numero;
            const QRegularExpressionMatch m = inclusion.match(linea);
            if (m.hasMatch())
                lista.append({QDir(Fuentes).relativeFilePath(ruta), numero, m.captured(2)});
        }
    }
    return lista;
}

/** The folder of a file of the layer: "core/meter/Contador.cpp" gives "meter". */
QString Carpeta(const QString& archivo)
{
    // A file directly under the layer has no folder, so its own name comes back instead:
    // "core/x.cpp" gives "x.cpp", which has no row in the map.
    return archivo.section(QLatin1Char('/'), 1, 1);
}

// Only the first level of folders counts; deeper ones belong to the folder that holds them.
// Without NoDotAndDotDot, "." and ".." would be taken for folders.
QStringList Carpetas(const QString& capa)
{
    return QDir(Fuentes + QLatin1Char('/') + capa).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
}

/** The folder of this layer that an include names, or empty when it names none: the windows see
 *  both roots, so there a path names a window folder only when the header is in theirs. */
QString Destino(const QString& capa, const Inclusion& i)
{
    // A path without a slash, such as QDir or a header beside its includer, names no folder and
    // cannot cross from one to another.
    if (!i.Texto.contains(QLatin1Char('/')))
        return {};
    const QString cabecera = Fuentes + QLatin1Char('/') + capa + QLatin1Char('/') + i.Texto;
    // A header the build writes (common/Version.h) has its template in the sources.
    if (!QFile::exists(cabecera) && !QFile::exists(cabecera + QStringLiteral(".in")))
        return {};
    // For capa "core", "meter/Contador.h" gives "meter" when that header exists under core. A path
    // such as QtCore/QObject has a slash too, but the check above has already turned it away.
    return i.Texto.section(QLatin1Char('/'), 0, 0);
}

/** One layer's table on the architecture page: each folder, in the order of the rows, with the
 *  folders of its layer it may include. */
struct Mapa
{
    // Keeps a name once for each time the table lists it, so that a repeated folder can be
    // detected.
    QStringList Orden;
    // A second row for the same folder replaces the first one's list.
    QMap<QString, QStringList> Permitidas;
    // Empty when the whole table was read. Callers must check it first, since a map with an error
    // may be empty or cut short.
    QString Error;
};

// Takes only names made wholly of the letters a to z between backticks; other words in the cell
// are ignored. A cell without such names gives an empty list, meaning that nothing may be
// included.
QStringList EntreComillas(const QString& celda)
{
    QStringList nombres;
    static const QRegularExpression nombre(QStringLiteral("`([a-z]+)`"));
    for (auto it = nombre.globalMatch(celda); it.hasNext();)
        nombres << it.next().captured(1);
    return nombres;
}

/** The table under the heading that starts with titulo: a "Folder" and a "May include" column. */
Mapa LeerMapa(const QString& titulo)
{
    Mapa mapa;
    QFile archivo(Pagina);
    if (!archivo.open(QIODevice::ReadOnly | QIODevice::Text)) {
        mapa.Error = Pagina + QStringLiteral(" does not open");
        return mapa;
    }
    const QStringList lineas = QString::fromUtf8(archivo.readAll()).split(QLatin1Char('\n'));
    qsizetype n = 0;
    while (n < lineas.size() && !lineas.at(n).startsWith(QStringLiteral("### ") + titulo))
        ++n;
    // If the heading was not found, n is already at the end and this loop does not run, so the
    // single check below covers both a missing heading and a missing table.
    while (n < lineas.size() && !lineas.at(n).startsWith(QLatin1Char('|')))
        ++n;
    if (n == lineas.size()) {
        mapa.Error = QStringLiteral("no table under \"### %1\"").arg(titulo);
        return mapa;
    }
    // Splitting "| a | b |" gives five-part-free text only at the ends: "", " a ", " b ", "".
    // Dropping the first and last leaves the cells, with their surrounding spaces kept.
    const auto celdas = [](const QString& linea) {
        QStringList c = linea.split(QLatin1Char('|'));
        return c.mid(1, c.size() - 2);
    };
    const QStringList cabecera = celdas(lineas.at(n));
    // The spaces are part of the match because the cells are not trimmed. A header padded to align
    // its column would not be found and would end in the error below.
    const qsizetype columnaCarpeta = cabecera.indexOf(QStringLiteral(" Folder "));
    const qsizetype columnaPermitidas = cabecera.indexOf(QStringLiteral(" May include "));
    if (columnaCarpeta < 0 || columnaPermitidas < 0) {
        mapa.Error = QStringLiteral("the table under \"### %1\" lacks \"Folder\" or \"May "
                                    "include\"")
                         .arg(titulo);
        return mapa;
    }
    // The step of 2 passes the header and the dashed line under it. The table ends at the first
    // line that does not start with a bar.
    for (n += 2; n < lineas.size() && lineas.at(n).startsWith(QLatin1Char('|')); ++n) {
        const QStringList fila = celdas(lineas.at(n));
        // Keeps the two column lookups below within range. A bar inside a cell also changes the
        // width and stops the reading here.
        if (fila.size() != cabecera.size()) {
            mapa.Error = QStringLiteral("row of another width: ") + lineas.at(n);
            return mapa;
        }
        const QString permitidas = fila.at(columnaPermitidas);
        // Copied before this row's folders are added. With rows `a`, then `b`, then one row with
        // `c` and `d` that says "everything below", both c and d get a and b, but neither gets the
        // other.
        const QStringList debajo = mapa.Orden;
        for (const QString& carpeta : EntreComillas(fila.at(columnaCarpeta))) {
            mapa.Orden << carpeta;
            mapa.Permitidas[carpeta] = permitidas.contains(QStringLiteral("everything below"))
                                           ? debajo
                                           : EntreComillas(permitidas);
        }
    }
    return mapa;
}

} // namespace

// Checks the folder rules by reading the sources and the architecture page at run time. The tests
// share no state: each one builds its own lists, gathers the offenders it finds and reports them
// in one failure message. Those that apply to both layers run once for each row of Capas_data.
class PruebaCapas : public QObject
{
    Q_OBJECT

private slots:
    // The pattern ends in a slash or the end of the path, so it catches both QtGui and
    // QtGui/QImage, but not a longer name that merely starts the same way.
    void LaLogicaSoloUsaQtCore()
    {
        // The logic's include path reaches Qt's include root, so <QtWidgets/QWidget> would
        // compile there: only this test keeps it out.
        const QRegularExpression modulo(
            QStringLiteral("^Qt(Gui|Widgets|PrintSupport|Multimedia|MultimediaWidgets|Svg|"
                           "SvgWidgets|Network|DBus|OpenGL|"
                           "Quick|Qml)(/|$)"));
        QStringList malas;
        const QList<Inclusion> inclusiones = Inclusiones(QStringLiteral("core"));
        // With a wrong source path the list would be empty and the test would pass without having
        // looked at anything.
        QVERIFY(inclusiones.size() > 100);
        for (const Inclusion& i : inclusiones) {
            if (modulo.match(i.Texto).hasMatch())
                malas << QStringLiteral("%1:%2: %3").arg(i.Archivo).arg(i.Linea).arg(i.Texto);
        }
        QVERIFY2(malas.isEmpty(), qPrintable(malas.join(QLatin1Char('\n'))));
    }

    // Qt Test pairs a test with the slot of the same name plus _data, so each test over both
    // layers has a small slot that forwards here. A new layer needs only a row in this table.
    void Capas_data()
    {
        QTest::addColumn<QString>("capa");
        QTest::addColumn<QString>("titulo");
        QTest::newRow("core") << QStringLiteral("core") << QStringLiteral("The logic");
        QTest::newRow("gui") << QStringLiteral("gui") << QStringLiteral("The windows");
    }

    void ElMapaTieneCadaCarpeta_data() { Capas_data(); }
    // Compares disk and page in both directions, so adding, renaming or removing a folder means
    // changing the table as well.
    void ElMapaTieneCadaCarpeta()
    {
        QFETCH(QString, capa);
        QFETCH(QString, titulo);
        const Mapa mapa = LeerMapa(titulo);
        QVERIFY2(mapa.Error.isEmpty(), qPrintable(mapa.Error));
        const QStringList enDisco = Carpetas(capa);
        QVERIFY(enDisco.size() >= 6);
        QStringList faltan;
        for (const QString& carpeta : enDisco)
            if (!mapa.Orden.contains(carpeta))
                faltan << carpeta;
        QStringList sobran;
        // A folder listed twice is reported once for each time it appears.
        for (const QString& carpeta : mapa.Orden)
            if (!enDisco.contains(carpeta) || mapa.Orden.count(carpeta) > 1)
                sobran << carpeta;
        QVERIFY2(faltan.isEmpty() && sobran.isEmpty(),
                 qPrintable(QStringLiteral("missing from the map: %1; in the map but not in %2 "
                                           "(or twice): %3")
                                .arg(faltan.join(QStringLiteral(", ")), capa,
                                     sobran.join(QStringLiteral(", ")))));
    }

    void ElMapaSoloMiraAbajo_data() { Capas_data(); }
    // Checks the page against itself, without reading the sources. A folder may name only those
    // before it in Orden; the first may name none, and none may name itself. Folders sharing a row
    // follow the order in which the row writes them.
    void ElMapaSoloMiraAbajo()
    {
        QFETCH(QString, titulo);
        const Mapa mapa = LeerMapa(titulo);
        QVERIFY2(mapa.Error.isEmpty(), qPrintable(mapa.Error));
        QStringList malas;
        for (qsizetype k = 0; k < mapa.Orden.size(); ++k) {
            const QStringList debajo = mapa.Orden.mid(0, k);
            for (const QString& permitida : mapa.Permitidas.value(mapa.Orden.at(k)))
                if (!debajo.contains(permitida))
                    malas << mapa.Orden.at(k) + QStringLiteral(" may include ") + permitida;
        }
        QVERIFY2(malas.isEmpty(), qPrintable(malas.join(QLatin1Char('\n'))));
    }

    void CadaInclusionEstaEnElMapa_data() { Capas_data(); }
    void CadaInclusionEstaEnElMapa()
    {
        QFETCH(QString, capa);
        QFETCH(QString, titulo);
        const Mapa mapa = LeerMapa(titulo);
        QVERIFY2(mapa.Error.isEmpty(), qPrintable(mapa.Error));
        QStringList malas;
        const QList<Inclusion> inclusiones = Inclusiones(capa);
        QVERIFY(inclusiones.size() > 100);
        for (const Inclusion& i : inclusiones) {
            const QString origen = Carpeta(i.Archivo);
            const QString destino = Destino(capa, i);
            // Includes that lead outside the layer or stay within the folder need no permission.
            if (destino.isEmpty() || destino == origen)
                continue;
            // value() gives an empty list for a folder without a row, so each include from it into
            // another folder is reported.
            if (!mapa.Permitidas.value(origen).contains(destino))
                malas << QStringLiteral("%1:%2: %3 (%4 may include %5)")
                             .arg(i.Archivo)
                             .arg(i.Linea)
                             .arg(i.Texto, origen,
                                  mapa.Permitidas.value(origen).join(QStringLiteral(", ")));
        }
        QVERIFY2(malas.isEmpty(), qPrintable(malas.join(QLatin1Char('\n'))));
    }

    void NingunaCabeceraEnLasDosRaices()
    {
        const auto cabeceras = [](const QString& capa) {
            QSet<QString> rutas;
            const QDir raiz(Fuentes + QLatin1Char('/') + capa);
            QDirIterator it(raiz.path(), {QStringLiteral("*.h"), QStringLiteral("*.h.in")},
                            QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                QString ruta = raiz.relativeFilePath(it.next());
                // The template common/Version.h.in counts as common/Version.h, the name by which
                // it is included, so it also clashes with a plain header of that name in the other
                // root.
                if (ruta.endsWith(QStringLiteral(".in")))
                    ruta.chop(3);
                rutas.insert(ruta);
            }
            return rutas;
        };
        const QSet<QString> logica = cabeceras(QStringLiteral("core"));
        QVERIFY(logica.size() > 30);
        QStringList dobles = (logica & cabeceras(QStringLiteral("gui"))).values();
        // A QSet has no fixed order; sorting keeps the message the same from run to run.
        dobles.sort();
        QVERIFY2(dobles.isEmpty(),
                 qPrintable(QStringLiteral("in both roots: ") + dobles.join(QStringLiteral(", "))));
    }

    void SinBucles_data() { Capas_data(); }

    // Works from the includes alone and not from the map, so a loop is found whatever the page
    // says.
    void SinBucles()
    {
        QFETCH(QString, capa);
        const QStringList carpetas = Carpetas(capa);
        QVERIFY(carpetas.size() >= 6);
        // Which folder includes which, and through which line (the first one found).
        QMap<QString, QMap<QString, QString>> aristas;
        for (const Inclusion& i : Inclusiones(capa)) {
            const QString destino = Destino(capa, i);
            const QString origen = Carpeta(i.Archivo);
            if (destino.isEmpty() || !carpetas.contains(destino) || destino == origen)
                continue;
            if (!aristas[origen].contains(destino))
                aristas[origen][destino] =
                    QStringLiteral("%1:%2 includes %3").arg(i.Archivo).arg(i.Linea).arg(i.Texto);
        }
        // Depth-first: a folder met again on the path being walked closes a loop.
        QStringList camino;
        // Folders whose includes have all been followed. They need no second walk, however many
        // others include them.
        QSet<QString> terminadas;
        QString bucle;
        // A std::function, because the lambda has to call itself by name. Once bucle holds text,
        // the remaining calls return at once, so only the first loop is reported.
        std::function<void(const QString&)> visitar = [&](const QString& carpeta) {
            if (!bucle.isEmpty() || terminadas.contains(carpeta))
                return;
            if (camino.contains(carpeta)) {
                // If the path is a, b, c and c includes b, this gives b, c, b. The loop below then
                // prints the include from b to c and the one from c to b.
                const QStringList ciclo = camino.mid(camino.indexOf(carpeta)) << carpeta;
                for (int k = 0; k + 1 < ciclo.size(); ++k)
                    bucle += aristas[ciclo.at(k)][ciclo.at(k + 1)] + QLatin1Char('\n');
                return;
            }
            camino << carpeta;
            for (const QString& siguiente : aristas.value(carpeta).keys())
                visitar(siguiente);
            // The folder leaves the path before it is marked as finished, so camino holds only the
            // chain of folders being walked. A folder reached by two separate branches is
            // therefore not taken for a loop.
            camino.removeLast();
            terminadas.insert(carpeta);
        };
        // Starts from every folder, since one that no other includes would not be reached
        // otherwise.
        for (const QString& carpeta : carpetas)
            visitar(carpeta);
        QVERIFY2(bucle.isEmpty(), qPrintable(QStringLiteral("folders in a loop:\n") + bucle));
    }
};

// Runs on QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(PruebaCapas)
#include "PruebaCapas.moc"
