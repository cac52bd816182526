#include "constructor/constructor_documento.h"
#include "entry/gui/rejillaentrada.h"
#include "exchange/generador_legado.h"
#include "exchange/legado.h"
#include "mainwindow/gui/comandosdocumento.h"
#include "mainwindow/gui/estados.h"
#include "mainwindow/gui/mainform.h"
#include "model/modelo.h"
#include "model/modulo.h"
#include "model/servicios.h"
#include "platform/archivos.h"
#include "platform/conexion.h"
#include "platform/texto.h"
#include "shell/documento.h"
#include "shell/estados.h"
#include "support/esperar_prueba.h"
#include "support/escuela_ejemplo_prueba.h"
#include "support/interfaz_prueba.h"
#include "support/menu_principal_prueba.h"
#include "support/plazo_prueba.h"
#include "support/kit_ventanas_prueba.h"
#include "support/ventana_principal_prueba.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>
#include <thread>
#include <vector>

#include <sys/stat.h>

namespace {

// One subject line of two periods: the smallest school the commands can open.
bool EscribirCurso(const std::string& ruta) {
    ConstructorDocumento d;
    d.NombreAsig("MAT");
    d.Profesor("P1");
    d.Grupo("1A");
    d.Aula("A1");
    d.Linea("MAT", "1A", "P1", "A1", "2", "11");
    return d.Escribir(ruta, UnirRuta(CarpetaSuministrada(), "dbrefer/zarvis.db"));
}

using ComandosDocumento = VentanaPrincipalPrueba;

TEST_F(ComandosDocumento, AbrirYSalvarDesdeLosMenus) {
    for (const char* n : {"MNuevosDatos", "MNuevosdatos0", "MAbrirDatos", "MAbrirDatos0"})
        EXPECT_TRUE(ventana_->Accion(n)->isEnabled()) << n;

    const std::string ruta = UnirRuta(NuevaCarpetaPrueba("documentos"), "curso.dat");
    ASSERT_TRUE(EscribirCurso(ruta));

    InterfazDePrueba().ResponderArchivo(ruta);
    ventana_->Accion("MAbrirDatos")->trigger();
    EXPECT_EQ(DatosCargados, 1);
    EXPECT_TRUE(ventana_->windowTitle().endsWith("curso"));
    // The save commands appear with the document.
    for (const char* n : {"MSalvarDatos", "MSalvarDatosComo"})
        EXPECT_TRUE(ventana_->Accion(n)->isEnabled()) << n;

    ventana_->Accion("MSalvarDatos")->trigger();
    EXPECT_EQ(DatosModificados, 0);
    EXPECT_TRUE(std::filesystem::exists(UnirRuta(std::filesystem::path(ruta).parent_path().string(), "curso.BAK")));
}

// The caption keeps the document's name as the file system spells it.
TEST_F(ComandosDocumento, ElTituloConservaLasMayusculasDelNombre) {
    const std::string ruta = UnirRuta(NuevaCarpetaPrueba("Documentos"), "pruebaN.dat");
    ASSERT_TRUE(EscribirCurso(ruta));
    InterfazDePrueba().ResponderArchivo(ruta);
    ventana_->Accion("MAbrirDatos")->trigger();
    ASSERT_EQ(DatosCargados, 1);
    EXPECT_EQ(ventana_->windowTitle().toStdString(), "ZarviWin Plus  " + ruta.substr(0, ruta.size() - 4));
}

// A file that cannot be a document, and a damaged document with no copy to
// fall back to, are refused with their reason before anything is closed: the
// open document and its commands stay.
TEST_F(ComandosDocumento, UnArchivoQueNoSeAbreDejaElDocumentoAbierto) {
    const std::string carpeta = NuevaCarpetaPrueba("documentos");
    const std::string ruta = UnirRuta(carpeta, "curso.dat");
    ASSERT_TRUE(EscribirCurso(ruta));
    const std::string notas = UnirRuta(carpeta, "notas.dat");
    ASSERT_TRUE(EscribirArchivoSeguro(notas, "esto no es un horario\n"));
    const std::string danado = UnirRuta(carpeta, "danado.dat");
    ASSERT_TRUE(EscribirArchivoSeguro(danado, std::string("SQLite format 3\0", 16) + std::string(2000, 'x')));
    // A sound database of another program.
    const std::string ajena = UnirRuta(carpeta, "ajena.dat");
    {
        ConexionSQLite con(ajena);
        ASSERT_TRUE(con.Abrir(true) && con.Ejecutar("CREATE TABLE t(a)")) << con.UltimoError();
    }

    auto visibles = [&] {
        std::vector<std::string> r;
        for (const char* n : {"MSoluciones", "MGenerar", "MDatos"})
            if (ventana_->findChild<QMenu*>(n)->menuAction()->isVisible()) r.push_back(n);
        for (const char* n : {"MSalvarDatos", "MNuevaSol"})
            if (ventana_->Accion(n)->isVisible()) r.push_back(n);
        if (ventana_->findChild<QAction*>("PanelSBGuardar_accion")->isVisible()) r.push_back("PanelSBGuardar");
        return r;
    };
    const std::vector<std::string> todos = {"MSoluciones",  "MGenerar",  "MDatos",
                                            "MSalvarDatos", "MNuevaSol", "PanelSBGuardar"};

    InterfazDePrueba().ResponderArchivo(ruta);
    ventana_->Accion("MAbrirDatos")->trigger();
    ASSERT_EQ(DatosCargados, 1);
    EXPECT_EQ(visibles(), todos);

    InterfazDePrueba().ResponderArchivo(notas);
    InterfazDePrueba().Esperar("No es un horario de Zarviwin.");
    ventana_->Accion("MAbrirDatos")->trigger();
    EXPECT_EQ(DatosCargados, 1);
    EXPECT_EQ(std::string(RutaDocumento), ruta);
    EXPECT_EQ(visibles(), todos);
    EXPECT_TRUE(ventana_->MarcoDatos());

    InterfazDePrueba().ResponderArchivo(danado);
    InterfazDePrueba().Esperar("Archivo defectuoso. Imposible abrir archivo.\nEl archivo tiene partes");
    ventana_->Accion("MAbrirDatos")->trigger();
    EXPECT_EQ(DatosCargados, 1);
    EXPECT_EQ(std::string(RutaDocumento), ruta);
    EXPECT_EQ(visibles(), todos);
    EXPECT_TRUE(ventana_->MarcoDatos());

    // Said to be no timetable, not damaged.
    InterfazDePrueba().ResponderArchivo(ajena);
    InterfazDePrueba().Esperar("Imposible abrir archivo.\nNo es un horario de Zarviwin.");
    ASSERT_NO_FATAL_FAILURE(ElegirMenuPrincipal(*ventana_, "MAbrirDatos"));
    EXPECT_EQ(InterfazDePrueba().Mensajes().back().texto, "Imposible abrir archivo.\nNo es un horario de Zarviwin.");
    EXPECT_EQ(std::string(RutaDocumento), ruta);
    EXPECT_EQ(visibles(), todos);
}

// The course written at `ruta`, opened through "Archivos > Abrir horario...".
void AbrirCursoDesdeElMenu(QMainWindow& ventana, const std::string& ruta) {
    ASSERT_TRUE(EscribirCurso(ruta));
    InterfazDePrueba().ResponderArchivo(ruta);
    ASSERT_NO_FATAL_FAILURE(ElegirMenuPrincipal(ventana, "MAbrirDatos"));
    ASSERT_EQ(DatosCargados, 1);
}

bool EnHistoria(const std::string& nombre) {
    for (const auto& h : ListaHistoria)
        if (h.find(nombre) != std::string::npos) return true;
    return false;
}

// Files that look like documents and are damaged past what their pages show
// (a legacy file cut short, sessions stored many times over, a connection of
// absurd size) are read whole before anything closes: the refusal says why,
// the open document stays, and the file does not enter the recent files.
TEST_F(ComandosDocumento, UnArchivoDanadoSeExaminaEnteroAntesDeCerrarElAbierto) {
    const std::string carpeta = NuevaCarpetaPrueba("documentos");
    const std::string ruta = UnirRuta(carpeta, "curso.dat");
    ASSERT_NO_FATAL_FAILURE(AbrirCursoDesdeElMenu(*ventana_, ruta));

    const std::string legado = DocumentoDesdeH("ZARVIS-VT.00");
    ASSERT_GT(legado.size(), 300u);
    auto sql = [](const std::string& nombre, const char* orden) {
        ConstructorDocumento d;
        d.NombreAsig("MAT");
        d.NombreAsig("LEN");
        d.Profesor("P1");
        d.Grupo("1A");
        d.Aula("A1");
        const int mat = d.Linea("MAT", "1A", "P1", "A1", "1", "1");
        const int len = d.Linea("LEN", "1A", "P1", "A1", "1", "1");
        d.Conexion(1, {mat, len}, "1");
        d.ConstruirSesiones();
        EXPECT_TRUE(d.Escribir(nombre, UnirRuta(CarpetaSuministrada(), "dbrefer/zarvis.db")));
        ConexionSQLite con(nombre);
        EXPECT_TRUE(con.Abrir());
        EXPECT_TRUE(con.Ejecutar(orden));
    };
    const struct {
        const char* nombre;
        std::function<void(const std::string&)> escribir;
        const char* motivo;
    } casos[] = {
        {"antiguo.dat", [&](const std::string& r) { EscribirArchivoSeguro(r, legado.substr(0, 300)); },
         "Archivo defectuoso. Imposible abrir archivo.\nEl archivo est\u00e1 cortado"},
        {"sesiones.dat",
         [&](const std::string& r) {
             sql(r, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<60) "
                    "INSERT INTO SOL SELECT SOL.* FROM SOL, n");
         },
         "Archivo defectuoso. Imposible abrir archivo.\nLas tablas del archivo"},
        {"conexion.dat", [&](const std::string& r) { sql(r, "UPDATE CONEX SET NFIL=2147483647, NCOL=2147483647"); },
         "Archivo defectuoso. Imposible abrir archivo.\nLas tablas del archivo"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        const std::string danado = UnirRuta(carpeta, c.nombre);
        c.escribir(danado);
        InterfazDePrueba().ResponderArchivo(danado);
        InterfazDePrueba().Esperar(c.motivo);
        ASSERT_NO_FATAL_FAILURE(ElegirMenuPrincipal(*ventana_, "MAbrirDatos"));
        EXPECT_EQ(DatosCargados, 1);
        EXPECT_EQ(std::string(RutaDocumento), ruta);
        EXPECT_TRUE(ventana_->MarcoDatos());
        EXPECT_FALSE(EnHistoria(c.nombre));
    }

    // The whole legacy file opens, and only then enters them.
    const std::string antiguo = UnirRuta(carpeta, "antiguo.dat");
    ASSERT_TRUE(EscribirArchivoSeguro(antiguo, legado));
    InterfazDePrueba().ResponderArchivo(antiguo);
    ASSERT_NO_FATAL_FAILURE(ElegirMenuPrincipal(*ventana_, "MAbrirDatos"));
    EXPECT_EQ(DatosCargados, 1);
    EXPECT_EQ(std::string(RutaDocumento), antiguo);
    EXPECT_TRUE(EnHistoria("antiguo.dat"));
}

// A legacy file whose reader never returns: the window thread waits for it
// no longer than the reader's wait, then the refusal says why, and the open
// document, its windows and the recent files stay as they were.
TEST_F(ComandosDocumento, UnArchivoCuyoLectorNoTerminaSeRechazaTrasLaEspera) {
    const std::string carpeta = NuevaCarpetaPrueba("documentos");
    const std::string ruta = UnirRuta(carpeta, "curso.dat");
    ASSERT_NO_FATAL_FAILURE(AbrirCursoDesdeElMenu(*ventana_, ruta));

    // The hostile file keeps its reader busy for ever; this reader stands for it.
    const std::string lector = UnirRuta(carpeta, "lector-sin-fin");
    ASSERT_TRUE(EscribirArchivoSeguro(lector, "#!/bin/sh\nexec sleep 600\n"));
    std::filesystem::permissions(lector, std::filesystem::perms::owner_all);
    ProgramaLectorLegado = lector;
    EsperaLectorLegado = 2000;
    const std::string antiguo = UnirRuta(carpeta, "antiguo.dat");
    ASSERT_TRUE(EscribirArchivoSeguro(antiguo, DocumentoDesdeH("ZARVIS-VT.00")));

    InterfazDePrueba().ResponderArchivo(antiguo);
    InterfazDePrueba().Esperar("Archivo defectuoso. Imposible abrir archivo.\nLa lectura del archivo no ha terminado "
                               "en 2 segundos.");
    ASSERT_NO_FATAL_FAILURE(ElegirMenuPrincipal(*ventana_, "MAbrirDatos"));
    EXPECT_EQ(DatosCargados, 1);
    EXPECT_EQ(std::string(RutaDocumento), ruta);
    EXPECT_TRUE(ventana_->MarcoDatos());
    EXPECT_FALSE(EnHistoria("antiguo.dat"));
}

// Calls `alPintar` at every paint of the widget it watches.
class ContadorPinturas : public QObject {
public:
    explicit ContadorPinturas(std::function<void()> alPintar) : alPintar_(std::move(alPintar)) {}

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) alPintar_();
        return false;
    }

private:
    std::function<void()> alPintar_;
};

// While the reader of a legacy file works, the window is painted under the
// hourglass, and what the user does meanwhile is taken neither then nor
// after: a click on the menu bar opens no menu, Insert adds no line to the
// open document.
TEST_F(ComandosDocumento, MientrasTrabajaElLectorLaVentanaSePintaYNoAtiendeAlUsuario) {
    const std::string carpeta = NuevaCarpetaPrueba("documentos");
    const std::string ruta = UnirRuta(carpeta, "curso.dat");
    ventana_->resize(1300, 850);
    ASSERT_NO_FATAL_FAILURE(AbrirCursoDesdeElMenu(*ventana_, ruta));
    // The page of the lines, by its tab.
    auto* paginas = ventana_->MarcoDatos()->findChild<QTabWidget*>("PageControl");
    QWidget* lineas = ventana_->MarcoDatos()->findChild<QWidget*>("TabAsig");
    ASSERT_TRUE(paginas && lineas);
    QTest::mouseClick(paginas->tabBar(), Qt::LeftButton, {},
                      paginas->tabBar()->tabRect(paginas->indexOf(lineas)).center());
    auto* rejilla = ventana_->MarcoDatos()->findChild<RejillaEntrada*>("DBGridAsig");
    ASSERT_TRUE(rejilla);
    EsperarA([rejilla] { return rejilla->isVisible(); }, "the grid of the lines shown");
    const int filas = rejilla->Modelo()->rowCount();
    QMenuBar* barra = ventana_->menuBar();

    // The reader works until the test lets it end (or is gone), then finds the file damaged.
    const std::string empezado = UnirRuta(carpeta, "empezado"), fin = UnirRuta(carpeta, "fin");
    const std::string lector = UnirRuta(carpeta, "lector-lento");
    ASSERT_TRUE(EscribirArchivoSeguro(lector, "#!/bin/sh\n: > '" + empezado + "'\nwhile [ ! -e '" + fin +
                                                  "' ] && kill -0 $PPID; do sleep 0.05; done\nexit 1\n"));
    std::filesystem::permissions(lector, std::filesystem::perms::owner_all);
    ProgramaLectorLegado = lector;
    EsperaLectorLegado = 120000;
    const std::string antiguo = UnirRuta(carpeta, "antiguo.dat");
    ASSERT_TRUE(EscribirArchivoSeguro(antiguo, DocumentoDesdeH("ZARVIS-VT.00")));

    // The user's click and key come while the reader works, with a repaint
    // the window system asks for; the first paint under the hourglass after
    // them lets the reader end.
    std::atomic<bool> tocado{false}, pintado{false};
    int relojAlTocar = 0;
    ContadorPinturas contador([&] {
        if (tocado && InterfazDePrueba().RelojActivo() > 0) pintado = true;
    });
    barra->installEventFilter(&contador);
    QAction* archivos = barra->actions().value(0);
    ASSERT_TRUE(archivos);
    std::thread usuario([&] {
        if (!LlegaSinEventos([&] { return ExisteArchivo(empezado); }, "the reader to start"))
            ADD_FAILURE() << Plazo("the reader to start", SegundosEspera).Motivo();
        QMetaObject::invokeMethod(
            barra,
            [&] {
                relojAlTocar = InterfazDePrueba().RelojActivo();
                QTest::mouseClick(barra, Qt::LeftButton, {}, barra->actionGeometry(archivos).center());
                QTest::keyClick(rejilla, Qt::Key_Insert);
                tocado = true;
                barra->update();
            },
            Qt::QueuedConnection);
        // Should the wait not paint, the reader ends all the same.
        LlegaSinEventos([&] { return pintado.load(); }, "a paint under the hourglass after the user's click and key");
        EscribirArchivoSeguro(fin, "");
    });
    struct Unir {
        std::thread& t;
        ~Unir() {
            if (t.joinable()) t.join();
        }
    } unir{usuario};

    InterfazDePrueba().ResponderArchivo(antiguo);
    InterfazDePrueba().Esperar(
        "Archivo defectuoso. Imposible abrir archivo.\nEl archivo tiene datos fuera de su formato");
    ASSERT_NO_FATAL_FAILURE(ElegirMenuPrincipal(*ventana_, "MAbrirDatos"));
    usuario.join();
    EsperarA([&] { return tocado.load(); }, "the user's click and key");
    barra->removeEventFilter(&contador);
    QApplication::processEvents();

    EXPECT_GT(relojAlTocar, 0) << "the user acted after the wait, not during it";
    EXPECT_TRUE(pintado) << "the window was not painted under the hourglass during the wait";
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "the click during the wait opened a menu";
    EXPECT_EQ(rejilla->Modelo()->rowCount(), filas) << "the key during the wait added a line";
    EXPECT_EQ(std::string(RutaDocumento), ruta);
    EXPECT_EQ(InterfazDePrueba().RelojActivo(), 0);
    // The same key now adds the line.
    QTest::keyClick(rejilla, Qt::Key_Insert);
    EXPECT_EQ(rejilla->Modelo()->rowCount(), filas + 1);
}

// A document cut short, with its ".BAK" beside it: the question names what is
// wrong before anything closes; "No" keeps the open document, "Yes" opens the
// copy under the document's name.
TEST_F(ComandosDocumento, UnDocumentoCortadoPreguntaAntesDeCerrarElAbierto) {
    const std::string carpeta = NuevaCarpetaPrueba("documentos");
    const std::string ruta = UnirRuta(carpeta, "curso.dat");
    ASSERT_TRUE(EscribirCurso(ruta));
    const std::string otro = UnirRuta(carpeta, "otro.dat");
    ASSERT_TRUE(EscribirCurso(otro));
    std::filesystem::copy_file(otro, UnirRuta(carpeta, "otro.BAK"));
    std::filesystem::resize_file(otro, std::filesystem::file_size(otro) / 2);

    InterfazDePrueba().ResponderArchivo(ruta);
    ventana_->Accion("MAbrirDatos")->trigger();
    ASSERT_EQ(DatosCargados, 1);

    for (int respuesta : {IDNO, IDYES}) {
        SCOPED_TRACE(respuesta);
        InterfazDePrueba().ResponderArchivo(otro);
        InterfazDePrueba().Esperar("Archivo defectuoso\nEl archivo est\u00e1 cortado: tiene", respuesta);
        if (respuesta == IDNO) InterfazDePrueba().Esperar("Archivo defectuoso. Imposible abrir archivo.\nEl archivo");
        ventana_->Accion("MAbrirDatos")->trigger();
        EXPECT_EQ(DatosCargados, 1);
        EXPECT_EQ(std::string(RutaDocumento), respuesta == IDNO ? ruta : otro);
        EXPECT_TRUE(ventana_->MarcoDatos());
    }
}

// Another school's RESPALDO.DAT in the program folder, beside the document,
// and RESPALDO_1.DAT a link to a user's file: the automatic backup asks,
// names a free name, and "No" puts the backup there, leaving both files as
// they were. The document cut short later is offered that backup, named
// with the document and when it was written, never the other school's file.
TEST_F(ComandosDocumento, ElRespaldoNoSeEscribeEnLoAjenoNiSeOfreceLoAjeno) {
    namespace fs = std::filesystem;
    ConectarComandosEstados(*ventana_);
    const std::string ruta = UnirRuta(CarpetaPrograma, "curso.dat");
    const std::string ajeno = UnirRuta(CarpetaPrograma, "RESPALDO.DAT");
    const std::string enlace = UnirRuta(CarpetaPrograma, "RESPALDO_1.DAT");
    const std::string libre = UnirRuta(CarpetaPrograma, "RESPALDO_2.DAT");
    const std::string delUsuario = UnirRuta(NuevaCarpetaPrueba("usuario"), "del-usuario.dat");
    ASSERT_TRUE(EscribirCurso(ajeno));
    const auto fechaAjeno = fs::last_write_time(ajeno);
    ASSERT_TRUE(EscribirArchivoSeguro(delUsuario, "del usuario"));
    fs::create_symlink(delUsuario, enlace);
    ASSERT_NO_FATAL_FAILURE(AbrirCursoDesdeElMenu(*ventana_, ruta));

    // The backup falls due at the next idle second.
    auto ahora = std::make_shared<long long>(SegundosActuales());
    SegundosActuales = [ahora] { return *ahora; };
    InterfazDePrueba().Esperar("Si responde No, la copia de respaldo se salvar\u00e1 en " + libre + ".", IDNO);
    *ahora += 11 * 60;
    EsperarA([&] { return fs::is_regular_file(fs::symlink_status(libre)); }, "the backup in " + libre);
    ASSERT_EQ(InterfazDePrueba().Pendientes(), 0u);
    EXPECT_EQ(Utf8DeLatin1(InterfazDePrueba().Mensajes().back().texto).rfind(ajeno + " no es una copia de respaldo", 0),
              0u);
    EXPECT_TRUE(fs::is_symlink(enlace));
    std::string texto;
    ASSERT_TRUE(LeerArchivo(delUsuario, texto));
    EXPECT_EQ(texto, "del usuario");
    EXPECT_EQ(fs::last_write_time(ajeno), fechaAjeno);

    fs::resize_file(ruta, fs::file_size(ruta) / 2);
    InterfazDePrueba().ResponderArchivo(ruta);
    InterfazDePrueba().Esperar(
        "\u00bfAbrir copia de respaldo?\n" + libre + "\nCopia de respaldo de " + ruta + "\nEscrita el ", IDYES);
    ASSERT_NO_FATAL_FAILURE(ElegirMenuPrincipal(*ventana_, "MAbrirDatos"));
    EXPECT_EQ(DatosCargados, 1);
    EXPECT_EQ(std::string(RutaDocumento), libre);
    EXPECT_EQ(InterfazDePrueba().Pendientes(), 0u);
}

// "Yes" to saving a new document under another name than ANONIMO asks that
// name: the document is written there, and no anonimo.dat appears.
TEST_F(ComandosDocumento, SalvarUnAnonimoPideElNombre) {
    const std::string carpeta = NuevaCarpetaPrueba("documentos");
    const std::string ruta = UnirRuta(carpeta, "curso.dat");
    ASSERT_NO_FATAL_FAILURE(AbrirCursoDesdeElMenu(*ventana_, ruta));

    InterfazDePrueba().Esperar("nuevo conjunto de datos");
    ASSERT_NO_FATAL_FAILURE(ElegirMenuPrincipal(*ventana_, "MNuevosDatos"));
    ASSERT_EQ(NombreDocumento, "anonimo");
    const std::string anonimo = RutaDocumento;
    DatosModificados = 1;

    const std::string nuevo = UnirRuta(carpeta, "nuevo.dat");
    InterfazDePrueba().Esperar("Archivo actual (anonimo) ha sido modificado", IDYES);
    InterfazDePrueba().Esperar("distinto de ANONIMO", IDYES);
    InterfazDePrueba().ResponderArchivo(nuevo);
    InterfazDePrueba().ResponderArchivo(ruta);
    ASSERT_NO_FATAL_FAILURE(ElegirMenuPrincipal(*ventana_, "MAbrirDatos"));
    const std::vector<EleccionArchivo> e = InterfazDePrueba().Elecciones();
    ASSERT_GE(e.size(), 2u);
    EXPECT_TRUE(e[e.size() - 2].guardar);
    EXPECT_TRUE(std::filesystem::exists(nuevo));
    EXPECT_FALSE(std::filesystem::exists(anonimo));
    EXPECT_EQ(std::string(RutaDocumento), ruta);
    EXPECT_EQ(DatosCargados, 1);
}

// Every command that closes or replaces the open document asks the same
// question on a changed solution alone, and keeps the document when the user
// cancels the question or the save it starts (the file choice of an unnamed
// document): nothing is written, nothing replaced, the program stays.
TEST_F(ComandosDocumento, LasOrdenesQueCierranElDocumentoPreguntanYRespetanLaCancelacion) {
    const std::string carpeta = NuevaCarpetaPrueba("documentos");
    const std::string ruta = UnirRuta(carpeta, "curso.dat");
    ASSERT_NO_FATAL_FAILURE(AbrirCursoDesdeElMenu(*ventana_, ruta));
    InterfazDePrueba().Esperar("nuevo conjunto de datos");
    ASSERT_NO_FATAL_FAILURE(ElegirMenuPrincipal(*ventana_, "MNuevosDatos"));
    ASSERT_EQ(NombreDocumento, "anonimo");
    const std::string anonimo = RutaDocumento;

    for (const char* orden : {"MNuevosDatos", "MAbrirDatos", "MHist1", "MAbrirhorariodesdelanube",
                              "MAsistenteCombinarHorarios", "MImportarDatos", "MSalir"}) {
        SCOPED_TRACE(orden);
        for (const bool salvar : {false, true}) {
            SCOPED_TRACE(salvar);
            DatosModificados = 0;
            SolucionModificada = 1;
            const std::size_t antes = InterfazDePrueba().Mensajes().size();
            InterfazDePrueba().Esperar("Archivo actual (anonimo) ha sido modificado", salvar ? IDYES : IDCANCEL);
            // The cloud's "Yes" saves to the cloud: its window, left with Cancelar, saves nothing.
            const bool nube = std::string_view(orden) == "MAbrirhorariodesdelanube";
            GuionVentanas g;
            if (salvar && nube) {
                InterfazDePrueba().Esperar("No se puede conectar con la nube");
                g.Cuando([] { return Visible("FormNube") != nullptr; },
                         [] {
                             auto* b = Visible<QPushButton>("BCancel");
                             ASSERT_NE(b, nullptr);
                             QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
                         });
            } else if (salvar) {
                InterfazDePrueba().Esperar("distinto de ANONIMO", IDYES);
                InterfazDePrueba().ResponderArchivo("");
            }
            ASSERT_NO_FATAL_FAILURE(ElegirMenuPrincipal(*ventana_, orden));
            QApplication::processEvents();
            EXPECT_TRUE(g.Terminado());
            const std::vector<MensajeRecibido> m = InterfazDePrueba().Mensajes();
            ASSERT_EQ(m.size(), antes + (salvar ? 2 : 1));
            EXPECT_EQ(m[antes].flags & 0xF, MB_YESNOCANCEL);
            EXPECT_TRUE(ventana_->isVisible());
            EXPECT_EQ(DatosCargados, 1);
            EXPECT_EQ(std::string(RutaDocumento), anonimo);
            EXPECT_EQ(SolucionModificada, 1);
            EXPECT_TRUE(ventana_->MarcoDatos());
        }
    }
    EXPECT_FALSE(std::filesystem::exists(anonimo));
}

// A new document without alternative rooms hides their columns; the sample
// school, opened again, uses them and shows them in every line grid.
TEST_F(ComandosDocumento, LasAulasAlternativasVuelvenConElDocumentoQueLasUsa) {
    ventana_->show();
    ASSERT_NO_FATAL_FAILURE(AbrirEscuelaEjemplo(*ventana_, carpeta_));
    ASSERT_EQ(usarAulasAlter, 1);
    InterfazDePrueba().Esperar("nuevo conjunto de datos");
    ASSERT_NO_FATAL_FAILURE(ElegirMenuPrincipal(*ventana_, "MNuevosDatos"));
    ASSERT_EQ(usarAulasAlter, 0);
    ASSERT_FALSE(DataMod->TablaAsigEstruct.Campo("AULA1").Visible());
    ASSERT_NO_FATAL_FAILURE(AbrirEscuelaEjemplo(*ventana_, carpeta_));
    ASSERT_EQ(usarAulasAlter, 1);
    for (TablaDatos* t : {&DataMod->TablaAsig, &DataMod->TablaAsigEstruct})
        for (const char* c : {"AULA1", "AULA2", "AULA3", "AULA4"})
            EXPECT_TRUE(t->Campo(c).Visible()) << t->Nombre() << " " << c;
}

// "Salvar horario" and "Salvar estado actual" say in the status bar where they
// wrote, and it stays there after the command until the next one.
TEST_F(ComandosDocumento, SalvarDiceDondeHaEscrito) {
    ConectarComandosEstados(*ventana_);
    const std::string ruta = UnirRuta(NuevaCarpetaPrueba("documentos"), "curso.dat");
    ASSERT_NO_FATAL_FAILURE(AbrirCursoDesdeElMenu(*ventana_, ruta));
    auto ultimo = [] {
        QApplication::processEvents();
        return Utf8DeLatin1(InterfazDePrueba().Estados().back());
    };
    ASSERT_NO_FATAL_FAILURE(ElegirMenuPrincipal(*ventana_, "MSalvarDatos"));
    EXPECT_EQ(ultimo(), "Horario salvado en " + ruta);
    ASSERT_NO_FATAL_FAILURE(ElegirMenuPrincipal(*ventana_, "MSalvarestadoactual"));
    EXPECT_EQ(ultimo(), "Estado actual salvado como curso.Z01 (estado 1)");
}

// A recent file deep in folders: its item, shortened in the middle, keeps the
// "Historia" menu inside the screen and shows the whole path as its tips; a
// click on it opens that very document.
TEST_F(ComandosDocumento, HistoriaDeUnaRutaLargaCabeEnLaPantallaYLaAbre) {
    std::string carpeta = NuevaCarpetaPrueba("documentos");
    for (char c : {'a', 'b', 'c', 'd'})
        carpeta = UnirRuta(carpeta, std::string(60, c));
    std::filesystem::create_directories(carpeta);
    const std::string larga = UnirRuta(carpeta, "curso.dat");
    ASSERT_NO_FATAL_FAILURE(AbrirCursoDesdeElMenu(*ventana_, larga));
    ASSERT_NO_FATAL_FAILURE(AbrirCursoDesdeElMenu(*ventana_, UnirRuta(NuevaCarpetaPrueba("documentos"), "otro.dat")));

    ASSERT_NO_FATAL_FAILURE(ElegirMenuPrincipal(*ventana_, "MHistoria_accion"));
    auto* historia = ventana_->findChild<QMenu*>("MHistoria");
    EsperarA([historia] { return historia->isVisible(); }, "the menu Historia open");
    QAction* item = ventana_->Accion("MHist2");
    const QRect pantalla = historia->screen()->availableGeometry();
    EXPECT_TRUE(pantalla.contains(historia->geometry()))
        << "menu " << historia->width() << " wide at x " << historia->x() << ", screen " << pantalla.width();
    EXPECT_TRUE(item->text().contains(QChar(0x2026))) << item->text().toStdString();
    EXPECT_EQ(item->statusTip().toStdString(), larga);
    QTest::mouseMove(historia, historia->actionGeometry(item).center());
    QTest::mouseClick(historia, Qt::LeftButton, {}, historia->actionGeometry(item).center());
    QApplication::processEvents();
    EXPECT_EQ(RutaDocumento, larga);
    EXPECT_EQ(DatosCargados, 1);
}

// Closing with "Yes" to the save question: a save that fails keeps the window
// open with the changes still in memory; "No" afterwards closes it.
TEST_F(ComandosDocumento, CierreConSalvadoFallidoNoPierdeLosCambios) {
    const std::string carpeta = NuevaCarpetaPrueba("perdida");
    const std::string ruta = UnirRuta(carpeta, "curso.dat");
    ASSERT_TRUE(EscribirCurso(ruta));
    InterfazDePrueba().ResponderArchivo(ruta);
    ventana_->Accion("MAbrirDatos")->trigger();
    ASSERT_EQ(DatosCargados, 1);
    DatosModificados = 1;
    // The document's folder is gone: the save cannot write anything.
    std::filesystem::remove_all(carpeta);

    ventana_->show();
    InterfazDePrueba().Esperar("Archivo actual (curso) ha sido modificado", IDYES);
    InterfazDePrueba().Esperar("No se ha podido salvar el horario");
    EXPECT_FALSE(ventana_->close());
    EXPECT_EQ(DatosCargados, 1);
    EXPECT_EQ(DatosModificados, 1);

    InterfazDePrueba().Esperar("Archivo actual (curso) ha sido modificado", IDNO);
    EXPECT_TRUE(ventana_->close());
}

// "Salvar horario como" onto what cannot be written (a FIFO, a folder behind a
// link whose real path is too long for the database library) says why, in
// Spanish, and leaves the document as it was: its name and caption, the
// recent files, and the folder "Abrir horario..." starts in. A state saved
// afterwards does not bring the refused name into the recent files.
TEST_F(ComandosDocumento, UnSalvarComoFallidoDejaElDocumentoComoEstaba) {
    ConectarComandosEstados(*ventana_);
    const std::string carpeta = NuevaCarpetaPrueba("Horarios año 2026") + "/Educación Física";
    std::filesystem::create_directories(carpeta);
    const std::string ruta = UnirRuta(carpeta, "curso.dat");
    ASSERT_NO_FATAL_FAILURE(AbrirCursoDesdeElMenu(*ventana_, ruta));
    const QString titulo = ventana_->windowTitle();
    const std::string destinos = NuevaCarpetaPrueba("destinos");
    const std::string fifo = UnirRuta(destinos, "x.dat");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string honda = UnirRuta(destinos, "honda");
    while (honda.size() < 700)
        honda += "/" + std::string(100, 'h');
    std::filesystem::create_directories(honda);
    const std::string enlace = UnirRuta(destinos, "enlace");
    std::filesystem::create_directory_symlink(honda, enlace);

    for (const std::string& destino : {fifo, UnirRuta(enlace, "y.dat")}) {
        SCOPED_TRACE(destino);
        InterfazDePrueba().ResponderArchivo(destino);
        InterfazDePrueba().Esperar("No se ha podido salvar el horario");
        ASSERT_NO_FATAL_FAILURE(ElegirMenuPrincipal(*ventana_, "MSalvarDatosComo"));
        const std::string dicho = InterfazDePrueba().Mensajes().back().texto;
        EXPECT_EQ(dicho.find("unable"), std::string::npos) << dicho;
        EXPECT_EQ(dicho.find("database"), std::string::npos) << dicho;
        EXPECT_EQ(RutaDocumento, ruta);
        EXPECT_EQ(ventana_->windowTitle(), titulo);
        ASSERT_NO_FATAL_FAILURE(ElegirMenuPrincipal(*ventana_, "MSalvarestadoactual"));
        EXPECT_EQ(ListaHistoria[4], ruta);
        EXPECT_FALSE(EnHistoria(NombreDeRuta(destino)));
        InterfazDePrueba().ResponderArchivo("");
        ASSERT_NO_FATAL_FAILURE(ElegirMenuPrincipal(*ventana_, "MAbrirDatos"));
        EXPECT_EQ(InterfazDePrueba().Elecciones().back().carpeta, carpeta);
    }
}

// The "Historia" menu as documents are opened, one of them again from the
// menu itself: each document once, the newest first, five at most; the one
// opened again takes no other's place (its gap once cost the oldest entry
// and showed another twice).
TEST_F(ComandosDocumento, LaHistoriaMuestraCadaDocumentoUnaVezElUltimoPrimero) {
    const std::string carpeta = NuevaCarpetaPrueba("Horarios año 2026");
    auto ruta = [&carpeta](char c) { return UnirRuta(carpeta, std::string("curso ") + c + ".dat"); };
    auto menu = [this] {
        std::string nombres;
        for (int i = 1; i <= 5; ++i)
            if (QAction* a = ventana_->Accion(QString("MHist%1").arg(i)); a->isVisible())
                nombres += NombreDeRuta(a->data().toByteArray().toStdString()).substr(6, 1);
        return nombres;
    };
    for (char c : std::string("abcde"))
        ASSERT_NO_FATAL_FAILURE(AbrirCursoDesdeElMenu(*ventana_, ruta(c)));
    EXPECT_EQ(menu(), "edcba");

    ASSERT_NO_FATAL_FAILURE(ElegirMenuPrincipal(*ventana_, "MHistoria_accion"));
    auto* historia = ventana_->findChild<QMenu*>("MHistoria");
    EsperarA([historia] { return historia->isVisible(); }, "the menu Historia open");
    QAction* tercero = ventana_->Accion("MHist3");
    QTest::mouseMove(historia, historia->actionGeometry(tercero).center());
    QTest::mouseClick(historia, Qt::LeftButton, {}, historia->actionGeometry(tercero).center());
    QApplication::processEvents();
    ASSERT_EQ(RutaDocumento, ruta('c'));
    EXPECT_EQ(menu(), "cedba");

    ASSERT_NO_FATAL_FAILURE(AbrirCursoDesdeElMenu(*ventana_, ruta('f')));
    EXPECT_EQ(menu(), "fcedb");
}

// What the reader made of the stored sessions of "*" lines: each session's
// teacher-subject row and every row's uses.
struct LecturaIndeterminado {
    std::vector<int> asigProf;
    std::vector<std::vector<int>> usos;
    bool operator==(const LecturaIndeterminado&) const = default;
};

LecturaIndeterminado LeerIndeterminado() {
    LecturaIndeterminado l;
    for (int s = 0; s <= UltimaSesion; ++s)
        l.asigProf.push_back(ListaSesiones[s].asigProf);
    for (int r = 0; r < NumAsigProf; ++r)
        l.usos.emplace_back(ListaAsigProf[r].usos, ListaAsigProf[r].usos + 10);
    return l;
}

// The program's open command reads a document as the core does: the placed
// sessions of "*" lines get the teacher-subject row of their chosen teacher,
// counted once per line, with nothing installed beforehand.
TEST_F(ComandosDocumento, AbrirCasaLasSesionesDelProfesorIndeterminado) {
    ConstructorDocumento d;
    d.NombreAsig("MAT");
    const int ana = d.Profesor("ANA"), luis = d.Profesor("LUIS");
    d.Grupo("1A", "1ESO", "1", "A");
    d.Grupo("1B", "1ESO", "1", "B");
    d.Aula("A1");
    d.Aula("A2");
    const int la = d.Linea("MAT", "1A", "*", "A1", "2", "11");
    const int lb = d.Linea("MAT", "1B", "*", "A2", "2", "11");
    d.ConstruirSesiones();
    for (int s = 0; s < d.NumSesiones(); ++s)
        d.SesionEn(s).profesorElegido = d.SesionEn(s).linea == la ? ana : luis;
    for (int dia : {0, 1}) {
        d.Colocar(d.SesionesDeLinea(la)[dia], d.Franja(dia, 0));
        d.Colocar(d.SesionesDeLinea(lb)[dia], d.Franja(dia, 1));
    }
    const std::string ruta = UnirRuta(NuevaCarpetaPrueba("indeterminado"), "curso.dat");
    ASSERT_TRUE(d.Escribir(ruta, UnirRuta(CarpetaSuministrada(), "dbrefer/zarvis.db")));
    {
        ConexionSQLite con(ruta);
        ASSERT_TRUE(con.Abrir());
        ASSERT_TRUE(con.Ejecutar("DELETE FROM AsigProf"));
        ASSERT_TRUE(con.Ejecutar("INSERT INTO AsigProf (N, ID, ASIG, NIVEL, CURSO, PR1, NGR1, PR2, NGR2) "
                                 "VALUES (1, 0, 'MAT', '1ESO', '1', 'ANA', '1', 'LUIS', '1')"));
    }

    // The core's road: fresh working databases, then the reader.
    ASSERT_TRUE(ReiniciarBasesTrabajo());
    AbrirDocumento(ruta);
    ASSERT_EQ(DatosCargados, 1);
    const LecturaIndeterminado nucleo = LeerIndeterminado();
    RestablecerModelo();

    InterfazDePrueba().ResponderArchivo(ruta);
    ventana_->Accion("MAbrirDatos")->trigger();
    ASSERT_EQ(DatosCargados, 1);
    const LecturaIndeterminado ventana = LeerIndeterminado();
    EXPECT_TRUE(ventana == nucleo);

    ASSERT_EQ(NumAsigProf, 1);
    for (int s = 0; s <= UltimaSesion; ++s)
        if (ListaSesiones[s].linea == la || ListaSesiones[s].linea == lb) {
            EXPECT_EQ(ListaSesiones[s].asigProf, 0) << s;
        }
    EXPECT_EQ(ListaAsigProf[0].usos[0], 1); // ANA, once for her line
    EXPECT_EQ(ListaAsigProf[0].usos[1], 1); // LUIS
}

} // namespace
