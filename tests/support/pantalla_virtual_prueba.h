// Runs this test program again on a virtual display with a window manager,
// for the tests that need real window placement and stacking.
#pragma once

#include "support/interfaz_prueba.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <string>

// Whether the programs it needs are installed; the first missing one is named.
inline bool HayPantallaVirtual(std::string* falta) {
    for (const char* programa : {"xvfb-run", "Xvfb", "openbox", "xprop"})
        if (QStandardPaths::findExecutable(programa).isEmpty()) {
            *falta = programa;
            return false;
        }
    return true;
}

// Runs the tests matching `filtro` under xvfb-run at `pantalla` ("1280x720")
// once openbox is up, with `hijo` set so that they run their on-screen half,
// and expects `pasadas` of them to pass.
inline void EjecutarEnPantallaVirtual(const char* hijo, const std::string& carpeta, const QString& pantalla,
                                      const QString& filtro, int pasadas) {
    QProcess x;
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(hijo, "1");
    entorno.insert("QT_QPA_PLATFORM", "xcb");
    entorno.insert("TMPDIR", QString::fromStdString(carpeta));
    entorno.insert("HOME", QString::fromStdString(carpeta));
    entorno.remove("XDG_CONFIG_HOME");
    // What the display's libraries keep at exit is theirs, not the program's.
    entorno.insert("ASAN_OPTIONS", entorno.value("ASAN_OPTIONS") + ":detect_leaks=0");
    x.setProcessEnvironment(entorno);
    x.setProcessChannelMode(QProcess::MergedChannels);
    x.start("xvfb-run",
            {"-a", "-s", "-screen 0 " + pantalla + "x24", "sh", "-c",
             "openbox >/dev/null 2>&1 & until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; "
             "do sleep 0.1; done; \"$0\" --gtest_filter=" +
                 filtro + "; r=$?; kill $! 2>/dev/null; exit $r",
             QCoreApplication::applicationFilePath()});
    ASSERT_TRUE(x.waitForFinished(-1));
    const QString salida = QString::fromLocal8Bit(x.readAll());
    EXPECT_EQ(x.exitCode(), 0) << salida.toStdString();
    const QString pasaron = QStringLiteral("[  PASSED  ] %1 test%2").arg(pasadas).arg(pasadas == 1 ? "" : "s");
    EXPECT_TRUE(salida.contains(pasaron)) << salida.toStdString();
}
