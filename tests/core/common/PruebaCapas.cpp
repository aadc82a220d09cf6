// SPDX-License-Identifier: GPL-3.0-or-later
// The layers of the sources: the logic includes nothing of Qt but its core, and within each
// layer no folder includes one that includes it back, directly or round a loop.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

namespace {

const QString Fuentes = QStringLiteral(TARIMETRO_FUENTES);

struct Inclusion
{
    QString Archivo; ///< relative to src/
    int Linea = 0;
    QString Texto;
};

QList<Inclusion> Inclusiones(const QString& capa)
{
    QList<Inclusion> lista;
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
    return archivo.section(QLatin1Char('/'), 1, 1);
}

} // namespace

class PruebaCapas : public QObject
{
    Q_OBJECT

private slots:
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
        QVERIFY(inclusiones.size() > 100);
        for (const Inclusion& i : inclusiones) {
            if (modulo.match(i.Texto).hasMatch())
                malas << QStringLiteral("%1:%2: %3").arg(i.Archivo).arg(i.Linea).arg(i.Texto);
        }
        QVERIFY2(malas.isEmpty(), qPrintable(malas.join(QLatin1Char('\n'))));
    }

    void SinBucles_data()
    {
        QTest::addColumn<QString>("capa");
        QTest::newRow("core") << QStringLiteral("core");
        QTest::newRow("gui") << QStringLiteral("gui");
    }

    void SinBucles()
    {
        QFETCH(QString, capa);
        const QStringList carpetas =
            QDir(Fuentes + QLatin1Char('/') + capa).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        QVERIFY(carpetas.size() >= 6);
        // Which folder includes which, and through which line (the first one found).
        QMap<QString, QMap<QString, QString>> aristas;
        for (const Inclusion& i : Inclusiones(capa)) {
            const QString destino = i.Texto.section(QLatin1Char('/'), 0, 0);
            const QString origen = Carpeta(i.Archivo);
            if (!i.Texto.contains(QLatin1Char('/')) || !carpetas.contains(destino) ||
                destino == origen)
                continue;
            // A header of the other layer under the same folder name is no edge of this one.
            if (!QFile::exists(Fuentes + QLatin1Char('/') + capa + QLatin1Char('/') + i.Texto))
                continue;
            if (!aristas[origen].contains(destino))
                aristas[origen][destino] =
                    QStringLiteral("%1:%2 includes %3").arg(i.Archivo).arg(i.Linea).arg(i.Texto);
        }
        // Depth-first: a folder met again on the path being walked closes a loop.
        QStringList camino;
        QSet<QString> terminadas;
        QString bucle;
        std::function<void(const QString&)> visitar = [&](const QString& carpeta) {
            if (!bucle.isEmpty() || terminadas.contains(carpeta))
                return;
            if (camino.contains(carpeta)) {
                const QStringList ciclo = camino.mid(camino.indexOf(carpeta)) << carpeta;
                for (int k = 0; k + 1 < ciclo.size(); ++k)
                    bucle += aristas[ciclo.at(k)][ciclo.at(k + 1)] + QLatin1Char('\n');
                return;
            }
            camino << carpeta;
            for (const QString& siguiente : aristas.value(carpeta).keys())
                visitar(siguiente);
            camino.removeLast();
            terminadas.insert(carpeta);
        };
        for (const QString& carpeta : carpetas)
            visitar(carpeta);
        QVERIFY2(bucle.isEmpty(), qPrintable(QStringLiteral("folders in a loop:\n") + bucle));
    }
};

QTEST_GUILESS_MAIN(PruebaCapas)
#include "PruebaCapas.moc"
