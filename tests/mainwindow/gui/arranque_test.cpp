#include "checks/ganchos.h"
#include "checks/gui/quitadas.h"
#include "engine/ganchos.h"
#include "engine/gui/incidencias.h"
#include "engine/puertageneracion.h"
#include "entry/gui/marcodatos.h"
#include "model/modelo.h"
#include "platform/archivos.h"
#include "platform/conexion.h"
#include "platform/gui/ganchos.h"
#include "solution/ganchos.h"
#include "solution/gui/marcosoluc.h"
#include "shell/documento.h"
#include "mainwindow/gui/arranque.h"
#include "mainwindow/gui/mainform.h"
#include "support/interfaz_prueba.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// Closes the main window as soon as the event loop shows it.
void CerrarAlMostrar(QString* titulo) {
    QTimer::singleShot(0, [titulo] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* v = qobject_cast<TMainForm*>(w)) {
                *titulo = v->windowTitle();
                v->close();
            }
        QApplication::quit();
    });
}

TEST(Arranque, MuestraLaVentanaYTerminaBien) {
    std::string carpeta = NuevaCarpetaPrueba("arranque") + "/nueva";
    ::setenv("ZARVIWIN_HOME", carpeta.c_str(), 1);
    QString titulo;
    CerrarAlMostrar(&titulo);
    EXPECT_EQ(ArrancarPrograma(*qApp), 0);
    EXPECT_EQ(titulo, "ZarviWin Plus  ");
    EXPECT_EQ(QApplication::applicationName(), "Zarviwin. Generador de horarios ");
    EXPECT_TRUE(std::filesystem::is_directory(carpeta));
    // Shutdown writes the program settings.
    EXPECT_EQ(std::filesystem::file_size(carpeta + "/ZARVIWIN.CFG"), 116460u);
}

TMainForm* VentanaPrincipal() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* v = qobject_cast<TMainForm*>(w)) return v;
    return nullptr;
}

long long Filas(const std::string& documento, const char* tabla) {
    ConexionSQLite con(documento);
    if (!con.Abrir()) return -1;
    SentenciaSQL s = con.Preparar(std::string("SELECT COUNT(*) FROM ") + tabla);
    return s.Siguiente() ? s.Entero(0) : -1;
}

// What the user does on an empty program folder: the sample school is
// offered where the open dialog looks, opened, saved under another name,
// opened again from the recent files, and the program closed.
void UsarMuestra(TMainForm& v, const std::string& carpeta) {
    EXPECT_EQ(v.windowTitle(), "ZarviWin Plus  ");
    QStringList menus;
    for (QAction* a : v.menuBar()->actions())
        if (a->isVisible()) menus << a->menu()->title();
    EXPECT_EQ(menus, (QStringList{"&Archivos", "&Utilidades", "A&yuda"}));
    EXPECT_FALSE(v.Accion("MSalvarDatos")->isVisible());

    const std::string muestra = carpeta + "/instituto.dat";
    ASSERT_TRUE(ExisteArchivo(muestra));
    InterfazDePrueba().ResponderArchivo(muestra);
    v.Accion("MAbrirDatos")->trigger();
    EXPECT_EQ(InterfazDePrueba().Elecciones().at(0).carpeta, carpeta);
    ASSERT_EQ(DatosCargados, 1);
    EXPECT_TRUE(v.windowTitle().endsWith("/instituto"));
    EXPECT_TRUE(v.Accion("MSalvarDatos")->isVisible());
    EXPECT_TRUE(v.Accion("MSalvarDatosComo")->isEnabled());
    // With the solution window its menu and the export work.
    EXPECT_TRUE(v.Accion("MMarcoSoluciones")->isEnabled());
    EXPECT_TRUE(v.Accion("MExportar")->isEnabled());
    // "Nuevo marco de Soluciones" opens another, floating, solution window.
    v.Accion("MMarcoSoluciones")->trigger();
    ASSERT_EQ(v.RanurasSoluc[1], 1);
    QWidget* flotante = v.MarcoSoluc(1);
    ASSERT_TRUE(flotante);
    EXPECT_TRUE(flotante->isWindow() && flotante->isVisible());
    flotante->close();
    EXPECT_EQ(v.RanurasSoluc[1], 0);

    InterfazDePrueba().ResponderArchivo(carpeta + "/otro");
    v.Accion("MSalvarDatosComo")->trigger();
    const std::string otro = carpeta + "/otro.DAT";
    ASSERT_TRUE(ExisteArchivo(otro));
    EXPECT_TRUE(v.windowTitle().endsWith("/otro"));
    for (const char* tabla : {"Prof", "Grup", "Aula", "Asig", "SOL"}) {
        EXPECT_GT(Filas(muestra, tabla), 0) << tabla;
        EXPECT_EQ(Filas(otro, tabla), Filas(muestra, tabla)) << tabla;
    }
    EXPECT_EQ(v.Accion("MHist1")->text().toStdString(), otro);
    EXPECT_EQ(v.Accion("MHist02")->text().toStdString(), muestra);

    // Saved, so no question; the sample comes back as the open document.
    v.Accion("MHist2")->trigger();
    EXPECT_TRUE(v.windowTitle().endsWith("/instituto"));
    EXPECT_EQ(DatosCargados, 1);

    // Untouched, it closes without a question. Changed: Cancel keeps the
    // window; Yes saves (the fresh ".BAK" shows it) and closes.
    EXPECT_TRUE(v.close());
    v.show();
    DatosModificados = 1;
    const std::string bak = carpeta + "/instituto.BAK";
    std::filesystem::remove(bak);
    InterfazDePrueba().Esperar("Archivo actual (instituto) ha sido modificado", IDCANCEL);
    EXPECT_FALSE(v.close());
    EXPECT_FALSE(ExisteArchivo(bak));
    InterfazDePrueba().Esperar("Archivo actual (instituto) ha sido modificado", IDYES);
    EXPECT_TRUE(v.close());
    EXPECT_TRUE(ExisteArchivo(bak));
}

TEST(Arranque, AbreLaMuestraLaSalvaConOtroNombreYCierra) {
    const std::string carpeta = NuevaCarpetaPrueba("aceptacion") + "/programa";
    ::setenv("ZARVIWIN_HOME", carpeta.c_str(), 1);
    const auto actual = std::filesystem::current_path();
    EsperaCopiaBak = 0;
    QTimer::singleShot(0, [&] {
        if (TMainForm* v = VentanaPrincipal()) {
            UsarMuestra(*v, carpeta);
            v->close();
        } else {
            ADD_FAILURE() << "no main window";
        }
        QApplication::quit();
    });
    EXPECT_EQ(ArrancarPrograma(*qApp), 0);
    EsperaCopiaBak = 1000;
    // The next start begins, as a new process would, without a document.
    RestablecerModelo();
    LiberarDatos();
    std::string cfg;
    ASSERT_TRUE(LeerArchivo(carpeta + "/ZARVIWIN.CFG", cfg));
    EXPECT_EQ(cfg.size(), 116460u);
    EXPECT_NE(cfg.find(carpeta + "/otro.DAT"), std::string::npos);
    // The data folder is remembered in the program folder, and the directory
    // the program started in is given back.
    EXPECT_TRUE(ExisteArchivo(carpeta + "/zarviwin.ini"));
    EXPECT_EQ(std::filesystem::current_path(), actual);
    EXPECT_FALSE(std::filesystem::exists(actual / "zarviwin.ini"));
}

// A copy of the sample the user deleted is not brought back.
TEST(Arranque, LaMuestraSoloEnElPrimerArranque) {
    const std::string carpeta = NuevaCarpetaPrueba("muestra");
    ::setenv("ZARVIWIN_HOME", carpeta.c_str(), 1);
    for (int vez = 0; vez < 2; ++vez) {
        QString titulo;
        CerrarAlMostrar(&titulo);
        EXPECT_EQ(ArrancarPrograma(*qApp), 0);
        EXPECT_EQ(ExisteArchivo(carpeta + "/instituto.dat"), vez == 0);
        std::filesystem::remove(carpeta + "/instituto.dat");
    }
}

// After start-up every way up has its filler: a report hook left empty
// prints nothing, silently. The slots a window fills while it exists (the
// lines' filters, the session panel) are not the start-up's.
TEST(Arranque, CadaGanchoTieneQuienLoLlene) {
    std::string carpeta = NuevaCarpetaPrueba("ganchos") + "/nueva";
    ::setenv("ZARVIWIN_HOME", carpeta.c_str(), 1);
    std::vector<std::string> vacios;
    QTimer::singleShot(0, [&vacios] {
        auto mirar = [&vacios](const char* nombre, bool lleno) {
            if (!lleno) vacios.push_back(nombre);
        };
        const GanchosDocumento& d = GanchosDeDocumento();
        mirar("CerrarVentanasDocumento", static_cast<bool>(d.CerrarVentanasDocumento));
        mirar("MostrarDocumento", static_cast<bool>(d.MostrarDocumento));
        mirar("OcultarDocumento", static_cast<bool>(d.OcultarDocumento));
        mirar("ParametrosGenerales", static_cast<bool>(d.ParametrosGenerales));
        mirar("ActualizarTitulo", static_cast<bool>(d.ActualizarTitulo));
        mirar("ActualizarHistoria", static_cast<bool>(d.ActualizarHistoria));
        mirar("LeerDocumentoBinario", static_cast<bool>(d.LeerDocumentoBinario));
        const InformesDatos& datos = GanchosInformesDatos();
        mirar("InformesDatos.lista", static_cast<bool>(datos.lista));
        mirar("InformesDatos.cuadroPGA", static_cast<bool>(datos.cuadroPGA));
        mirar("InformesDatos.recuentoPref", static_cast<bool>(datos.recuentoPref));
        mirar("InformesDatos.conexiones", static_cast<bool>(datos.conexiones));
        const InformesSoluc& soluc = GanchosInformesSoluc();
        mirar("InformesSoluc.horarios", static_cast<bool>(soluc.horarios));
        mirar("InformesSoluc.cuadroHorarios", static_cast<bool>(soluc.cuadroHorarios));
        mirar("InformesSoluc.sesiones", static_cast<bool>(soluc.sesiones));
        mirar("InformesSoluc.profesores", static_cast<bool>(soluc.profesores));
        mirar("InformeIncidencias", static_cast<bool>(GanchoInformeIncidencias()));
        mirar("InformeQuitadas", static_cast<bool>(GanchoInformeQuitadas()));
        mirar("RegenerarTrasEstructura", static_cast<bool>(GanchosDeComprobaciones().RegenerarTrasEstructura));
        mirar("DialogoVerCambios", static_cast<bool>(GanchosDeMotor().DialogoVerCambios));
        mirar("DialogoSelecAula", static_cast<bool>(GanchosDeMotor().DialogoSelecAula));
        mirar("PuertaGeneracion", PuertaDeGeneracion() != nullptr);
        mirar("MostrarSesionEditada", static_cast<bool>(GanchosDeSolucion().MostrarSesionEditada));
        mirar("AyudaDeVentana", static_cast<bool>(GanchosDeVentanas().AyudaDeVentana));
        if (TMainForm* v = VentanaPrincipal()) v->close();
        QApplication::quit();
    });
    EXPECT_EQ(ArrancarPrograma(*qApp), 0);
    EXPECT_TRUE(vacios.empty()) << ::testing::PrintToString(vacios);
}

// The start takes away what a killed save of the program left beside a
// document, and nothing else: a user's files whose names look like
// temporary files stay.
TEST(Arranque, SoloBorraLosRestosDelPrograma) {
    const std::string carpeta = NuevaCarpetaPrueba("arranque-restos");
    ::setenv("ZARVIWIN_HOME", carpeta.c_str(), 1);
    const pid_t hijo = ::fork();
    if (hijo == 0) ::_exit(0);
    ::waitpid(hijo, nullptr, 0);
    const std::string doc = carpeta + "/curso.dat";
    const std::string resto = NombreTemporalEscritura(doc, hijo);
    const std::vector<std::string> ajenos = {carpeta + "/presupuesto.tmp-99999", carpeta + "/copia.tmp99999_a",
                                             carpeta + "/horario 2019.tmp-2019",
                                             carpeta + "/presupuesto.tmp-" + std::to_string(hijo)};
    for (const std::string& r : ajenos)
        std::ofstream(r) << "del usuario";
    std::ofstream(doc) << "documento";
    std::ofstream(resto) << "a medias";
    QString titulo;
    CerrarAlMostrar(&titulo);
    EXPECT_EQ(ArrancarPrograma(*qApp), 0);
    for (const std::string& r : ajenos)
        EXPECT_TRUE(std::filesystem::exists(r)) << r;
    EXPECT_FALSE(std::filesystem::exists(resto));
    EXPECT_TRUE(std::filesystem::exists(doc));
}

TEST(Arranque, SegundaInstanciaSeNiega) {
    std::string carpeta = NuevaCarpetaPrueba("arranque");
    ::setenv("ZARVIWIN_HOME", carpeta.c_str(), 1);
    BloqueoInstancia primera;
    ASSERT_TRUE(primera.Tomar(carpeta));
    InterfazDePrueba().Esperar("ya se está ejecutando");
    EXPECT_EQ(ArrancarPrograma(*qApp), 1);
}

TEST(Arranque, CarpetaImposibleSeNiega) {
    std::string raiz = NuevaCarpetaPrueba("arranque");
    ASSERT_TRUE(EscribirArchivoSeguro(raiz + "/fichero", "x"));
    ::setenv("ZARVIWIN_HOME", (raiz + "/fichero/sub").c_str(), 1);
    InterfazDePrueba().Esperar("No se puede crear la carpeta del programa");
    EXPECT_EQ(ArrancarPrograma(*qApp), 1);
}

} // namespace
