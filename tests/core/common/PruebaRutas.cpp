// SPDX-License-Identifier: GPL-3.0-or-later
// The session's folder for a call the data folder refuses: used only while it is this user's
// own and closed to everyone else, for a call planted there would be stored at the next start.
#include "support/core/EntornoPrueba.h"

#include "common/Rutas.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <memory>

#include <sys/stat.h>
#include <unistd.h>

class PruebaRutas : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<EntornoPrueba> m_Entorno;

    static bool Modo(const QString& ruta, mode_t modo)
    {
        return ::chmod(QFile::encodeName(ruta).constData(), modo) == 0;
    }

private slots:
    void init() { m_Entorno = std::make_unique<EntornoPrueba>(); }
    void cleanup() { m_Entorno.reset(); }

    void CarpetaReserva_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<bool>("usada");
        QTest::newRow("privada, 0700") << "privada" << true;
        QTest::newRow("la sesión legible por el grupo, 0750") << "sesion-0750" << false;
        QTest::newRow("la sesión abierta a todos, 0777") << "sesion-0777" << false;
        QTest::newRow("la sesión, un enlace a una carpeta privada") << "sesion-enlace" << false;
        QTest::newRow("la sesión de otro usuario") << "sesion-ajena" << false;
        QTest::newRow("su carpeta abierta a todos, 0777") << "propia-0777" << false;
        QTest::newRow("su carpeta legible por todos, 0755") << "propia-0755" << false;
        QTest::newRow("su carpeta, un archivo") << "propia-archivo" << false;
        QTest::newRow("su carpeta, un enlace a una privada") << "propia-enlace" << false;
        QTest::newRow("su carpeta de otro usuario") << "propia-ajena" << false;
    }

    void CarpetaReserva()
    {
        QFETCH(QString, caso);
        QFETCH(bool, usada);
        const QString sesion = m_Entorno->CarpetaSesion();
        const QString propia = sesion + QStringLiteral("/tarimetro");
        const QString otra = m_Entorno->Carpeta() + QStringLiteral("/otra");
        QVERIFY(QDir().mkpath(otra));
        QVERIFY(Modo(otra, 0700));
        QVERIFY(Modo(sesion, 0700));
        if (caso == QLatin1String("sesion-0750")) {
            QVERIFY(Modo(sesion, 0750));
        } else if (caso == QLatin1String("sesion-0777")) {
            QVERIFY(Modo(sesion, 0777));
        } else if (caso == QLatin1String("sesion-enlace")) {
            const QString enlace = m_Entorno->Carpeta() + QStringLiteral("/enlace");
            QVERIFY(QFile::link(otra, enlace));
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(enlace));
        } else if (caso.endsWith(QLatin1String("ajena"))) {
            if (::geteuid() != 0)
                QSKIP("Dar una carpeta a otro usuario necesita ser root.");
            if (caso.startsWith(QLatin1String("propia"))) {
                QVERIFY(QDir().mkpath(propia));
                QVERIFY(Modo(propia, 0700));
            }
            const QString ajena = caso.startsWith(QLatin1String("propia")) ? propia : sesion;
            QCOMPARE(::chown(QFile::encodeName(ajena).constData(), 65534, 65534), 0);
        } else if (caso == QLatin1String("propia-0777") || caso == QLatin1String("propia-0755")) {
            QVERIFY(QDir().mkpath(propia));
            QVERIFY(Modo(propia, caso.endsWith(QLatin1String("0777")) ? 0777 : 0755));
        } else if (caso == QLatin1String("propia-archivo")) {
            QFile archivo(propia);
            QVERIFY(archivo.open(QIODevice::WriteOnly));
        } else if (caso == QLatin1String("propia-enlace")) {
            QVERIFY(QFile::link(otra, propia));
        }
        const QString reserva = Rutas::CarpetaReserva();
        QCOMPARE(!reserva.isEmpty(), usada);
        if (usada) {
            QCOMPARE(reserva, propia);
            struct stat datos = {};
            QCOMPARE(::lstat(QFile::encodeName(reserva).constData(), &datos), 0);
            QVERIFY(S_ISDIR(datos.st_mode));
            QCOMPARE(datos.st_mode & 0777, mode_t(0700));
        }
    }
};

QTEST_GUILESS_MAIN(PruebaRutas)
#include "PruebaRutas.moc"
