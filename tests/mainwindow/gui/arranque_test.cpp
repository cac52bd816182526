#include "checks/ganchos.h"
#include "checks/gui/quitadas.h"
#include "engine/ganchos.h"
#include "entry/gui/ganchos.h"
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
#include "mainwindow/gui/restablecer.h"
#include "support/guion_ventanas_prueba.h"
#include "support/interfaz_prueba.h"
#include "support/menu_principal_prueba.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// Runs the program: `hacer` on the first pass of its event loop, then asks
// it to quit. The run has a bound: should the loop not come, or the program
// not end when asked, the test ends at once, saying which.
int ArrancarYTerminar(const std::function<void()>& hacer) {
    GuionVentanas g(SegundosEspera);
    g.Cuando(
        "the program's event loop", [] { return true; },
        [&hacer] {
            hacer();
            QApplication::quit();
        });
    // Never true while the program runs: the bound of its end.
    g.Cuando(
        "the program to end once asked to quit", [] { return false; }, [] {});
    return ArrancarPrograma(*qApp);
}

// Runs the program and closes the main window as soon as the event loop shows it.
int ArrancarYCerrarAlMostrar(QString* titulo) {
    return ArrancarYTerminar([titulo] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* v = qobject_cast<TMainForm*>(w)) {
                *titulo = v->windowTitle();
                v->close();
            }
    });
}

TEST(Arranque, MuestraLaVentanaYTerminaBien) {
    std::string carpeta = NuevaCarpetaPrueba("arranque") + "/nueva";
    ::setenv("ZARVIWIN_HOME", carpeta.c_str(), 1);
    QString titulo;
    EXPECT_EQ(ArrancarYCerrarAlMostrar(&titulo), 0);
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
    // The recent files in both menus, each item holding its whole path.
    EXPECT_EQ(v.Accion("MHist1")->data().toByteArray().toStdString(), otro);
    EXPECT_EQ(v.Accion("MHist02")->data().toByteArray().toStdString(), muestra);

    // Saved, so no question; the sample comes back as the open document.
    v.Accion("MHist2")->trigger();
    EXPECT_TRUE(v.windowTitle().endsWith("/instituto"));
    EXPECT_EQ(RutaDocumento, muestra);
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
    EXPECT_EQ(ArrancarYTerminar([&] {
                  if (TMainForm* v = VentanaPrincipal()) {
                      UsarMuestra(*v, carpeta);
                      v->close();
                  } else {
                      ADD_FAILURE() << "no main window";
                  }
              }),
              0);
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

// The data folder is one, kept whole where it is kept: after a restart every
// dialog that starts there starts in the folder of the document last opened,
// however long its name (ZARVIWIN.CFG has room for 80 characters only).
TEST(Arranque, TrasReiniciarCadaDialogoEmpiezaEnLaMismaCarpetaDeDatos) {
    const std::string programa = NuevaCarpetaPrueba("datos-arranque") + "/programa";
    ::setenv("ZARVIWIN_HOME", programa.c_str(), 1);
    const std::string datos =
        NuevaCarpetaPrueba("Horarios año 2026") + "/Educación Física del centro " + std::string(60, 'x');
    std::filesystem::create_directories(datos);
    ASSERT_GT(datos.size(), 80u);
    const std::string documento = datos + "/instituto.dat";
    EXPECT_EQ(ArrancarYTerminar([&] {
                  TMainForm* v = VentanaPrincipal();
                  ASSERT_TRUE(v);
                  std::filesystem::copy_file(programa + "/instituto.dat", documento);
                  InterfazDePrueba().ResponderArchivo(documento);
                  ASSERT_NO_FATAL_FAILURE(ElegirMenuPrincipal(*v, "MAbrirDatos"));
                  ASSERT_EQ(RutaDocumento, documento);
                  v->close();
              }),
              0);
    // The next start begins, as a new process would, without a document.
    RestablecerModelo();
    LiberarDatos();
    EXPECT_EQ(ArrancarYTerminar([&] {
                  TMainForm* v = VentanaPrincipal();
                  ASSERT_TRUE(v);
                  GuionVentanas g(SegundosEspera);
                  g.Cuando(
                      "the merge wizard", [] { return Modal<QDialog>("FormAsistenteFundirHorarios") != nullptr; },
                      [] {
                          QDialog* w = Modal<QDialog>("FormAsistenteFundirHorarios");
                          InterfazDePrueba().ResponderArchivo("");
                          for (const char* boton : {"BHorario1", "BCerrar"}) {
                              auto* b = w->findChild<QPushButton*>(boton);
                              ASSERT_TRUE(b) << boton;
                              QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
                          }
                      });
                  ASSERT_NO_FATAL_FAILURE(ElegirMenuPrincipal(*v, "MAsistenteCombinarHorarios"));
                  EXPECT_TRUE(g.Terminado());
                  InterfazDePrueba().ResponderArchivo("");
                  ASSERT_NO_FATAL_FAILURE(ElegirMenuPrincipal(*v, "MAbrirDatos"));
                  v->close();
              }),
              0);
    const std::vector<EleccionArchivo> e = InterfazDePrueba().Elecciones();
    ASSERT_EQ(e.size(), 3u);
    EXPECT_EQ(e[1].carpeta, datos) << "Combinar horarios";
    EXPECT_EQ(e[2].carpeta, datos) << "Abrir horario...";
    RestablecerModelo();
    LiberarDatos();
}

// A copy of the sample the user deleted is not brought back.
TEST(Arranque, LaMuestraSoloEnElPrimerArranque) {
    const std::string carpeta = NuevaCarpetaPrueba("muestra");
    ::setenv("ZARVIWIN_HOME", carpeta.c_str(), 1);
    for (int vez = 0; vez < 2; ++vez) {
        QString titulo;
        EXPECT_EQ(ArrancarYCerrarAlMostrar(&titulo), 0);
        EXPECT_EQ(ExisteArchivo(carpeta + "/instituto.dat"), vez == 0);
        std::filesystem::remove(carpeta + "/instituto.dat");
    }
}

// Converts to the type of any member, so that the number of initialisers a
// struct of hooks takes is the number of its members.
struct CualquierRanura {
    template <typename T> operator T() const;
};

template <typename Ganchos, std::size_t... I> constexpr bool TomaIniciales(std::index_sequence<I...>) {
    return requires {
        Ganchos{(static_cast<void>(I), CualquierRanura{})...};
    };
}

// How many members a struct of hooks holds, whatever their sizes and padding.
template <typename Ganchos, std::size_t N = 0> constexpr std::size_t Miembros() {
    static_assert(std::is_aggregate_v<Ganchos>, "a struct of hooks is a plain aggregate of slots");
    if constexpr (TomaIniciales<Ganchos>(std::make_index_sequence<N + 1>{}))
        return Miembros<Ganchos, N + 1>();
    else
        return N;
}

// Every slot of a struct of hooks, by its list: those of the filler `quien`
// that are not as `lleno` says, a listed slot that is not a member of its own
// or is listed twice, and a struct whose list leaves a member out, are named
// in `otros`.
template <typename Ganchos>
void MirarGanchos(const char* puerta, Ganchos& g, Llenado quien, bool lleno, std::vector<std::string>& otros) {
    const auto inicio = reinterpret_cast<std::uintptr_t>(&g);
    std::set<std::uintptr_t> listadas;
    g.Recorrer([&](const char* nombre, auto& ranura, Llenado suyo) {
        const auto donde = reinterpret_cast<std::uintptr_t>(&ranura);
        if (donde < inicio || donde >= inicio + sizeof(Ganchos) || !listadas.insert(donde).second)
            otros.push_back(std::string(puerta) + "." + nombre + ": listed twice or not a member");
        if (suyo == quien && static_cast<bool>(ranura) != lleno) otros.push_back(std::string(puerta) + "." + nombre);
    });
    if (listadas.size() != Miembros<Ganchos>()) otros.push_back(std::string(puerta) + ": a slot left out of its list");
}

// Structs of hooks the list's check must judge by their members: a listed
// bool beside a pointer (padding after it), and a list that names one slot
// twice and leaves one out, their sizes adding up to the struct's.
struct ConBool {
    void* p = nullptr;
    bool b = false;
    template <typename F> void Recorrer(F&& f) {
        f("p", p, Llenado::Arranque);
        f("b", b, Llenado::Ventana);
    }
};
struct UnoDosVeces {
    void* p = nullptr;
    int n = 0;
    int m = 0;
    template <typename F> void Recorrer(F&& f) {
        f("p", p, Llenado::Arranque);
        f("n", n, Llenado::Arranque);
        f("n", n, Llenado::Arranque);
    }
};
struct BoolFuera {
    std::function<void()> g;
    bool a = false;
    bool b = false;
    template <typename F> void Recorrer(F&& f) {
        f("g", g, Llenado::Arranque);
        f("a", a, Llenado::Arranque);
    }
};

TEST(Arranque, LaListaDeGanchosSeMiraMiembroAMiembro) {
    ConBool conBool;
    UnoDosVeces unoDosVeces;
    BoolFuera boolFuera;
    std::vector<std::string> otros;
    MirarGanchos("ConBool", conBool, Llenado::Arranque, false, otros);
    EXPECT_TRUE(otros.empty()) << ::testing::PrintToString(otros);
    conBool.b = true;
    MirarGanchos("ConBool", conBool, Llenado::Ventana, false, otros);
    EXPECT_EQ(otros, std::vector<std::string>{"ConBool.b"});
    otros.clear();
    MirarGanchos("UnoDosVeces", unoDosVeces, Llenado::Arranque, false, otros);
    EXPECT_EQ(otros, (std::vector<std::string>{"UnoDosVeces.n: listed twice or not a member",
                                               "UnoDosVeces: a slot left out of its list"}));
    otros.clear();
    MirarGanchos("BoolFuera", boolFuera, Llenado::Arranque, false, otros);
    EXPECT_EQ(otros, std::vector<std::string>{"BoolFuera: a slot left out of its list"});
}

std::vector<std::string> NoEstan(Llenado quien, bool lleno) {
    std::vector<std::string> otros;
    MirarGanchos("GanchosDocumento", GanchosDeDocumento(), quien, lleno, otros);
    MirarGanchos("GanchosComprobaciones", GanchosDeComprobaciones(), quien, lleno, otros);
    MirarGanchos("GanchosMotor", GanchosDeMotor(), quien, lleno, otros);
    MirarGanchos("GanchosSolucion", GanchosDeSolucion(), quien, lleno, otros);
    MirarGanchos("GanchosEntrada", GanchosDeEntrada(), quien, lleno, otros);
    MirarGanchos("GanchosVentanas", GanchosDeVentanas(), quien, lleno, otros);
    MirarGanchos("InformesDatos", GanchosInformesDatos(), quien, lleno, otros);
    MirarGanchos("InformesSoluc", GanchosInformesSoluc(), quien, lleno, otros);
    if (quien == Llenado::Arranque) {
        if (static_cast<bool>(GanchoInformeIncidencias()) != lleno) otros.push_back("InformeIncidencias");
        if (static_cast<bool>(GanchoInformeQuitadas()) != lleno) otros.push_back("InformeQuitadas");
        if ((PuertaDeGeneracion() != nullptr) != lleno) otros.push_back("PuertaGeneracion");
    }
    return otros;
}

// After start-up every way up has its filler: a report hook left empty
// prints nothing, silently. The slots a window fills while it exists have
// theirs while the sample is open and its session panel shown, and lose
// them with the windows. The program's reset empties the others.
TEST(Arranque, CadaGanchoTieneQuienLoLlene) {
    const std::string carpeta = NuevaCarpetaPrueba("ganchos") + "/nueva";
    ::setenv("ZARVIWIN_HOME", carpeta.c_str(), 1);
    std::vector<std::string> arranque, ventanas;
    EXPECT_EQ(ArrancarYTerminar([&] {
                  arranque = NoEstan(Llenado::Arranque, true);
                  if (TMainForm* v = VentanaPrincipal()) {
                      InterfazDePrueba().ResponderArchivo(carpeta + "/instituto.dat");
                      v->Accion("MAbrirDatos")->trigger();
                      ventanas = NoEstan(Llenado::Ventana, true);
                      v->close();
                  }
              }),
              0);
    EXPECT_TRUE(arranque.empty()) << ::testing::PrintToString(arranque);
    EXPECT_TRUE(ventanas.empty()) << ::testing::PrintToString(ventanas);
    EXPECT_TRUE(NoEstan(Llenado::Ventana, false).empty()) << ::testing::PrintToString(NoEstan(Llenado::Ventana, false));
    RestablecerTodo();
    EXPECT_TRUE(NoEstan(Llenado::Arranque, false).empty())
        << ::testing::PrintToString(NoEstan(Llenado::Arranque, false));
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
    EXPECT_EQ(ArrancarYCerrarAlMostrar(&titulo), 0);
    for (const std::string& r : ajenos)
        EXPECT_TRUE(std::filesystem::exists(r)) << r;
    EXPECT_FALSE(std::filesystem::exists(resto));
    EXPECT_TRUE(std::filesystem::exists(doc));
}

// The e-mail job a program killed before its sender ended could not remove
// holds the password: the next start takes it away.
TEST(Arranque, BorraElTrabajoDeCorreoQueQuedo) {
    const std::string carpeta = NuevaCarpetaPrueba("arranque-correo");
    ::setenv("ZARVIWIN_HOME", carpeta.c_str(), 1);
    const std::string trabajo = carpeta + "/ZTEMP/CorreoGmail.ini";
    std::filesystem::create_directories(carpeta + "/ZTEMP");
    std::ofstream(trabajo) << "[CONFIG]\nPassword=s3creta\n";
    QString titulo;
    EXPECT_EQ(ArrancarYCerrarAlMostrar(&titulo), 0);
    EXPECT_FALSE(std::filesystem::exists(trabajo));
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
