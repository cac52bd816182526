#include "documento_prueba.h"

#include "checks/paragen.h"
#include "engine/generacion.h"
#include "model/condicion.h"
#include "model/imagen.h"
#include "model/modelo.h"
#include "platform/archivos.h"
#include "platform/conexion.h"
#include "platform/texto.h"
#include "shell/documento.h"
#include "shell/estados.h"
#include "checks/tablasdocumento.h"
#include "support/interfaz_prueba.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

std::string U8(const char* latin1) {
    return Utf8DeLatin1(latin1);
}

using DocumentoTest = PruebaDocumento;

// The model after opening holds every field the builder gave.
TEST_F(DocumentoTest, ElDocumentoConstruidoSeAbreConTodosSusCampos) {
    ConstructorDocumento d = EscuelaPequena();
    const std::string ruta = Escribir(d, "escuela.dat");
    ASSERT_TRUE(Abrir(ruta));

    EXPECT_EQ(nDias, 5);
    EXPECT_EQ(nHoras, 6);
    EXPECT_EQ(Corte1, 3);
    EXPECT_EQ(NumIntervalos, 2);
    EXPECT_STREQ(HorasMarco[0][0].HORA, "08:30");
    EXPECT_STREQ(HorasMarco[0][0].TEXTO, "Primera");
    EXPECT_STREQ(HorasMarco[1][2].HORA, "09:45");
    EXPECT_EQ(U8(EtiquetasDiaHora[0][0][0]), "Lunes 1º");
    EXPECT_STREQ(VersionDocumento, "ZARVIS-VX.00E");

    // Latin-1 letters come back from every kind of text column.
    EXPECT_EQ(NumNombresAsig, 6);
    EXPECT_EQ(U8(ListaNombresAsig[0].NOMBRE), "Matemáticas");
    EXPECT_EQ(U8(ListaNombresAsig[1].NOMBRE), "Español y ½ taller");
    EXPECT_EQ(NumProfesores, 4);
    EXPECT_EQ(U8(ListaProfesores[0].ABREV), "NUÑ");
    EXPECT_EQ(U8(ListaProfesores[0].NOMBRE), "Begoña Núñez");
    EXPECT_EQ(U8(ListaProfesores[0].DEPART), "Matemáticas");
    EXPECT_STREQ(ListaProfesores[0].EMAIL, "begona@ejemplo.es");
    EXPECT_STREQ(ListaProfesores[3].DEPART, "-"); // a teacher without department
    EXPECT_EQ(U8(ListaGrupos[0].ABREV), "1ºA");
    EXPECT_STREQ(ListaGrupos[0].NIVEL, "1ESO");
    EXPECT_EQ(ListaGrupos[0].MAXALUM, 25);
    EXPECT_STREQ(ListaAulas[2].NOMBRE, "Laboratorio");
    EXPECT_EQ(ListaAulas[2].MAXALUM, 20);
    EXPECT_EQ(NumConciertos, 1);

    // Grids and conditions.
    EXPECT_EQ(std::string(ListaProfesores[0].CUAD, 60), std::string(d.ProfesorEn(0).CUAD, 60));
    EXPECT_EQ(std::memcmp(ListaProfesores[0].condicion, d.ProfesorEn(0).condicion, LargoCondicion), 0);
    EXPECT_EQ(ListaGrupos[0].CUAD[d.Franja(2, 5)], 'z');
    EXPECT_EQ(ListaAulas[2].CUAD[0], '2');
    EXPECT_EQ(std::memcmp(ListaAsignaturas[2].condicion, d.LineaEn(2).condicion, LargoCondicion), 0);
    EXPECT_EQ(UsarMacrosPref, 1);

    // Lines, with their connections and the flags they imply.
    EXPECT_EQ(NumAsignaturas, 7);
    EXPECT_STREQ(ListaAsignaturas[0].SESI, "211");
    EXPECT_EQ(ListaAsignaturas[3].NCON, 1);
    EXPECT_EQ(ListaAsignaturas[5].NCONFLEX, 2);
    EXPECT_EQ(ListaAsignaturas[6].NIVELCON, 2);
    EXPECT_EQ(ListaAsignaturas[6].indAula, VARIOS);
    EXPECT_EQ(usarAulasAlter, 1);
    EXPECT_EQ(usarConexFlex, 1);

    // Sessions: the same images, byte for byte, and the grids filled from the positions.
    ASSERT_EQ(UltimaSesion, d.NumSesiones() - 1);
    for (int k = 0; k <= UltimaSesion; ++k)
        EXPECT_EQ(ImagenSesion(ListaSesiones[k]), ImagenSesion(d.SesionEn(k))) << "session " << k;
    const int dos = d.SesionesDeLinea(0)[0];
    EXPECT_EQ(ListaProfesores[0].ocupacion[d.Franja(0, 0)], dos);
    EXPECT_EQ(ListaProfesores[0].ocupacion[d.Franja(0, 1) + 1], ListaSesiones[dos].siguiente);
    EXPECT_EQ(ListaGrupos[0].ocupacion[d.Franja(0, 0)], dos);
    EXPECT_EQ(ListaAulas[0].ocupacion[d.Franja(0, 0)], dos);
    const int conexion = d.SesionesDeConexion(1)[0];
    EXPECT_EQ(ListaProfesores[2].ocupacion[d.Franja(3, 4)], conexion);
    EXPECT_EQ(ListaAulas[2].ocupacion[d.Franja(3, 4)], ListaSesiones[conexion].siguiente);
    // The name resolution lays the connection out again over its rows.
    ASSERT_NE(ListaConexiones[1].celdas, nullptr);
    EXPECT_EQ(ListaConexiones[1].filas, 2);
    bool filaDeVal = false;
    for (int c = 0; c < ListaConexiones[1].columnas; ++c)
        filaDeVal = filaDeVal || PtrCeldaConex(1, 1, c)->linea == 4;
    EXPECT_TRUE(filaDeVal);

    // Comments and free texts.
    EXPECT_EQ(U8(ComentarioSolucion), "Solución de prueba: año 2º");
    EXPECT_EQ(U8(ComentarioDatos), "Datos del curso ½");
    EXPECT_EQ(ListaComentarios[0].tipo, 'P');
    EXPECT_EQ(U8(ListaComentarios[0].texto), "Jefa de departamento; prefiere mañanas");
    EXPECT_EQ(ListaComentarios[1].tipo, 'G');
    EXPECT_EQ(NumTextosLibres, 2);
    EXPECT_EQ(U8(ListaTextosLibres[0].lineas[4]), "línea 5");
    EXPECT_EQ(U8(ListaTextosLibres[1].lineas[0]), "Excursión");
    EXPECT_EQ(ListaTextosLibres[1].lineas[4][25], 1);
    EXPECT_EQ(ListaTextosLibres[1].grupo, 0);

    // The lines of the free texts are offered for new ones; departments are rebuilt from the teachers.
    const auto lineas = VolcarTabla(modulo_->FDConnectionTemp, "TextoCelda");
    EXPECT_EQ(lineas.size(), 4u);
    EXPECT_EQ(VolcarTabla(modulo_->FDConnection, "Depart"),
              (std::vector<std::string>{"DEP=tMatemáticas;", "DEP=tLengua;", "DEP=tReligión;", "DEP=t-;"}));

    EXPECT_EQ(DatosCargados, 1);
    EXPECT_EQ(HaySolucion, 1);
    EXPECT_EQ(DatosModificados, 0); // untouched: the next command asks nothing
    EXPECT_EQ(SolucionModificada, 0);
    EXPECT_EQ(ruta, RutaDocumento);
}

// Saving and reopening gives the same tables row for row.
TEST_F(DocumentoTest, SalvarYReabrirDaLasMismasTablas) {
    const std::string a = Escribir(EscuelaPequena(), "a.dat");
    ASSERT_TRUE(Abrir(a));
    const std::string b = UnirRuta(documentos_, "b.dat"), c = UnirRuta(documentos_, "c.dat");
    ASSERT_TRUE(SalvarDocumento(b.c_str()));
    ASSERT_TRUE(Abrir(b));
    ASSERT_TRUE(SalvarDocumento(c.c_str()));

    auto tablasB = VolcarBase(b), tablasC = VolcarBase(c);
    ASSERT_FALSE(tablasB.empty());
    for (const auto& [tabla, filas] : tablasB)
        EXPECT_EQ(filas, tablasC[tabla]) << tabla;
    // What the model alone owns comes back exactly as the builder wrote it.
    for (const char* tabla : {"SOL", "CONFIG", "comentar", "comentaf", "comentPGA", "Textocel", "Horat1", "Horat2",
                              "DiasHoras1", "DiasHoras2"})
        EXPECT_EQ(VolcarTabla(a, tabla), VolcarTabla(c, tabla)) << tabla;
    // A copy under another path makes its own ".BAK".
    EXPECT_TRUE(fs::exists(UnirRuta(documentos_, "c.BAK")));
}

// Opening reads the teachers as the save will write them (no quotes in a
// department, frame 0 for a teacher of neither frame) and leaves the derived
// tables up to date, without writing the teachers' table back on the way.
TEST_F(DocumentoTest, AlAbrirLosProfesoresQuedanComoLosGuardaraYLasDerivadasAlDia) {
    const std::string ruta = Escribir(EscuelaPequena(), "comillas.dat");
    EjecutarEn(ruta, "UPDATE Prof SET DEPART='Len\"gua''s', BANDAH='7' WHERE ID=1");
    ClavesPendientes = 1; // as a new document leaves it
    ASSERT_TRUE(Abrir(ruta));
    EXPECT_STREQ(ListaProfesores[1].DEPART, "Len gua s");
    EXPECT_EQ(ListaProfesores[1].marco, 0);
    for (int i = 0; i < NumProfesores; ++i)
        EXPECT_EQ(LineaProf[i], i + 1) << i;
    EXPECT_EQ(ClavesPendientes, 0);
    EXPECT_EQ(NumIntervalos, 2);
    ASSERT_NE(ListaAuxAsig, nullptr);
    EXPECT_EQ(ListaAuxAsig[0].numSesiones, 3); // "211"
}

TEST_F(DocumentoTest, LasTablasSinBandahLaRecibenAlAbrir) {
    const std::string ruta = Escribir(EscuelaPequena(), "viejo.dat");
    for (const char* tabla : {"Prof", "Aula", "Asig"})
        EjecutarEn(ruta, std::string("ALTER TABLE ") + tabla + " DROP COLUMN BANDAH");
    ASSERT_TRUE(Abrir(ruta));
    ConexionSQLite& trabajo = modulo_->FDConnection;
    ASSERT_TRUE(trabajo.Abrir());
    for (const char* tabla : {"Prof", "Aula", "Asig"}) {
        bool bandah = false;
        for (const ColumnaSQL& c : trabajo.Columnas(tabla))
            bandah = bandah || c.nombre == "BANDAH";
        EXPECT_TRUE(bandah) << tabla;
    }
}

TEST_F(DocumentoTest, SinSolucionSeGuardaUnaFilaDeSol) {
    ConstructorDocumento d;
    d.NombreAsig("MAT");
    d.Profesor("P1");
    d.Grupo("1A");
    d.Aula("A1");
    d.Linea("MAT", "1A", "P1", "A1", "2", "11");
    const std::string ruta = Escribir(d, "sin.dat");
    ASSERT_EQ(VolcarTabla(ruta, "SOL").size(), 1u);
    ASSERT_TRUE(Abrir(ruta));
    EXPECT_EQ(UltimaSesion, 0);
    EXPECT_EQ(VolcarTabla(ruta, "Horat1").size(), 6u); // whole periods: slots 0, 2 ... 10
}

TEST_F(DocumentoTest, MediasHorasGuardanUnaFilaPorMediaHora) {
    ConstructorDocumento d;
    d.Marco(5, 6, true);
    d.NombreAsig("MAT");
    d.Profesor("P1");
    d.Grupo("1A");
    d.Aula("A1");
    d.Linea("MAT", "1A", "P1", "A1", "1\xBD", "1\xBD");
    d.ConstruirSesiones();
    d.Colocar(0, 3);
    const std::string ruta = Escribir(d, "medias.dat");
    EXPECT_EQ(VolcarTabla(ruta, "Horat2").size(), 12u);
    ASSERT_TRUE(Abrir(ruta));
    EXPECT_EQ(usarMediasHoras, 1);
    EXPECT_EQ(ListaProfesores[0].ocupacion[3], 0);
    EXPECT_EQ(ListaProfesores[0].ocupacion[5], 2);
}

// ---------------------------------------------------------------------------
// Values a file may hold that must never reach the arrays.

struct CasoHostil {
    const char* nombre;
    const char* sql;             // applied to a good document
    const char* mensaje;         // the message shown; null when the file opens
    bool respaldo = false;       // found by the damage test, which looks for the fallback copies
    const char* aviso = nullptr; // a warning of a file that opens
};

const CasoHostil CasosHostiles[] = {
    {"SesionFueraDelArray", "UPDATE SOL SET top=30000 WHERE top=1", "Archivo defectuoso"},
    {"SesionNegativa", "UPDATE SOL SET top=-1 WHERE top=1", "Archivo defectuoso"},
    {"SesionRepetida", "UPDATE SOL SET top=0 WHERE top=1", "Archivo defectuoso"},
    {"ImagenCorta", "UPDATE SOL SET sesion=x'0102' WHERE top=2", "Archivo defectuoso"},
    {"ImagenDeTexto", "UPDATE SOL SET sesion='hola' WHERE top=2", "Archivo defectuoso"},
    {"AnilloFueraDeLasSesiones",
     "UPDATE SOL SET sesion=substr(sesion,1,52)||x'28710000'||substr(sesion,57) WHERE top=0", "Archivo defectuoso"},
    {"AnilloQueNoCierra", "UPDATE SOL SET sesion=substr(sesion,1,52)||x'00000000'||substr(sesion,57) WHERE top=3",
     "Archivo defectuoso"},
    {"DiasDeMas", "UPDATE CONFIG SET nDias=9", "Archivo defectuoso"},
    {"SinHoras", "UPDATE CONFIG SET nHoras=0", "Archivo defectuoso"},
    {"HorasDeMas", "UPDATE CONFIG SET nHoras=2000000", "Archivo defectuoso"},
    {"SinConfig", "DELETE FROM CONFIG", "Archivo defectuoso"},
    {"VersionAntigua", "UPDATE CONFIG SET version='ZARVIS-V1.00E'", "Archivo incompatible"},
    {"ConexionCero", "UPDATE CONEX SET ABREV='000'", "Archivo defectuoso"},
    {"ConexionMil", "UPDATE CONEX SET ABREV='1000'", "Archivo defectuoso"},
    {"ColumnasDeMas", "UPDATE CONEX SET NCOL=31", "Archivo defectuoso"},
    {"FilasNegativas", "UPDATE CONEX SET NFIL=-3", "Archivo defectuoso"},
    {"CeldasCortas", "UPDATE CONEX SET MATSES=x'00'", "Archivo defectuoso"},
    {"TextoLibreCorto", "UPDATE Textocel SET texto=x'41'", "Archivo defectuoso"},
    {"TextoLibreFueraDeLaSemana", "UPDATE Textocel SET dh=5000", "Archivo defectuoso"},
    {"DemasiadosComentarios",
     "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<3100) "
     "INSERT INTO comentPGA (id,PGA,Texto) SELECT 0,80,'x' FROM n",
     "Archivo defectuoso"},
    {"DemasiadosProfesores",
     "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<1000) "
     "INSERT INTO Prof (N,ABREV,ID) SELECT i+10,'Q'||i,i+10 FROM n",
     "no cabe"},
    {"SinTablaSol", "DROP TABLE SOL", "Archivo defectuoso", true},
    // A timetable without some of its tables names them.
    {"SinTablaAsigProf", "DROP TABLE AsigProf",
     "Archivo defectuoso. Imposible abrir archivo.\nAl archivo le faltan tablas de un horario: AsigProf."},
    {"SinTablasProfYConcierto", "DROP TABLE Prof; DROP TABLE Concierto",
     "Archivo defectuoso. Imposible abrir archivo.\nAl archivo le faltan tablas de un horario: Concierto, Prof."},
    // Values that are neutralised, not refused: the file opens.
    {"ReferenciasFueraDeRango", "UPDATE SOL SET sesion=substr(sesion,1,8)||x'88130000'||substr(sesion,13) WHERE top=0",
     nullptr},
    // A member moved away from the rest of its ring: the ring is lifted, with a word.
    {"PosicionFueraDeLaSemana", "UPDATE SOL SET sesion=substr(sesion,1,60)||x'3c000000'||substr(sesion,65) WHERE top=2",
     nullptr, false, "sin colocar: 2."},
    {"DuracionQueSaleDeLaSemana",
     "UPDATE SOL SET sesion=substr(sesion,1,60)||x'3b000000'||substr(sesion,65) WHERE top=2", nullptr, false,
     "sin colocar: 2."},
    {"IdDeProfesorFueraDeRango", "UPDATE Prof SET ID=99999 WHERE ABREV='SOF'", nullptr},
    {"TextoLibreDeProfesorImposible", "UPDATE Textocel SET profid=-5", nullptr},
    {"ComentarioDeTipoDesconocido", "UPDATE comentPGA SET PGA=7", nullptr},
    {"ColorImposible", "UPDATE CONEX SET COLORFONDO='99999999'", nullptr},
};

class ArchivoHostil : public PruebaDocumento, public ::testing::WithParamInterface<CasoHostil> {};

TEST_P(ArchivoHostil, SeRechazaOSeNeutralizaSinLeerFueraDeLosArrays) {
    const CasoHostil& caso = GetParam();
    const std::string ruta = Escribir(EscuelaPequena(), "hostil.dat");
    EjecutarEn(ruta, caso.sql);
    const std::string antes = LeerBytes(ruta);
    // Whatever the reader refuses, the examination before the open refuses first.
    EXPECT_EQ(ExaminarArchivo(ruta).motivo.empty(), caso.mensaje == nullptr);
    if (caso.mensaje) {
        // No copy lies beside it: a damaged document is refused without a question.
        InterfazDePrueba().Esperar(caso.mensaje);
    }
    if (caso.aviso) InterfazDePrueba().Esperar(caso.aviso);
    const bool abierto = Abrir(ruta);
    EXPECT_EQ(abierto, caso.mensaje == nullptr);
    if (!abierto) {
        // Nothing loaded and no name: no later save may overwrite the file.
        EXPECT_EQ(DatosCargados, 0);
        EXPECT_EQ(RutaDocumento, "");
        EXPECT_FALSE(SalvarDocumento());
        EXPECT_EQ(LeerBytes(ruta), antes);
        return;
    }
    for (int k = 0; k <= UltimaSesion; ++k) {
        const RegSesion& s = ListaSesiones[k];
        EXPECT_TRUE(s.posicion == -1 || s.posicion + s.duracion <= nDias * nHoras * 2) << k;
        EXPECT_TRUE(s.grupo == NINGUNO || s.grupo == VARIOS || s.grupo < MaxGrupos) << k;
    }
    for (int i = 0; i < NumTextosLibres; ++i)
        EXPECT_TRUE(ListaTextosLibres[i].profesor == NINGUNO || ListaTextosLibres[i].profesor < MaxProfesores);
    EXPECT_LT(ListaConexiones[1].COLORFONDO, 16777215);
}

INSTANTIATE_TEST_SUITE_P(Documento, ArchivoHostil, ::testing::ValuesIn(CasosHostiles),
                         [](const auto& info) { return std::string(info.param.nombre); });

// A database is examined and read in this process: SQLite refuses a damaged
// one without harm, and the document is read once, so opening one starts no
// other process, whether it opens or is refused.
TEST_F(DocumentoTest, UnaBaseSeExaminaYSeLeeSinOtroProceso) {
    static std::atomic<int> hijos{0};
    struct sigaction contar {
    }, antes{};
    contar.sa_handler = [](int) { ++hijos; };
    sigemptyset(&contar.sa_mask);
    ASSERT_EQ(::sigaction(SIGCHLD, &contar, &antes), 0);
    const std::string bien = Escribir(EscuelaPequena(), "escuela.dat");
    const std::string mal = Escribir(EscuelaPequena(), "mal.dat");
    EjecutarEn(mal, "UPDATE SOL SET top=0 WHERE top=1");
    EXPECT_TRUE(Abrir(bien));
    InterfazDePrueba().Esperar("Archivo defectuoso. Imposible abrir archivo.\nLas tablas del archivo");
    EXPECT_FALSE(Abrir(mal));
    ::sigaction(SIGCHLD, &antes, nullptr);
    EXPECT_EQ(hijos.load(), 0);
}

TEST_F(DocumentoTest, ArchivosQueNoSonDocumentos) {
    const std::string basura = UnirRuta(documentos_, "basura.dat");
    std::ofstream(basura) << "no soy un horario";
    InterfazDePrueba().Esperar("Imposible abrir archivo.\nNo es un horario de Zarviwin.");
    EXPECT_FALSE(Abrir(basura));

    const std::string falta = UnirRuta(documentos_, "no-existe.dat");
    InterfazDePrueba().Esperar("Imposible abrir archivo.\nNo se puede leer el archivo.");
    EXPECT_FALSE(Abrir(falta));

    // A legacy binary document is recognised and refused while no reader exists.
    const std::string antiguo = UnirRuta(documentos_, "antiguo.dat");
    std::ofstream(antiguo) << "ZARVIS-VH" << std::string(200, '\0');
    EXPECT_EQ(ClaseDeArchivo(antiguo), ClaseArchivo::Binario);
    InterfazDePrueba().Esperar("binarios antiguos");
    EXPECT_FALSE(Abrir(antiguo));

    // An SQLite header over garbage is damaged, not readable.
    const std::string roto = UnirRuta(documentos_, "roto.dat");
    std::ofstream(roto) << "SQLite format 3" << std::string(5000, 'x');
    InterfazDePrueba().Esperar("Archivo defectuoso");
    EXPECT_FALSE(Abrir(roto));

    // A sound database with none of a timetable's tables is no timetable:
    // not damaged, so the document's copy beside it is not offered either.
    const std::string ajena = UnirRuta(documentos_, "ajena.dat");
    {
        ConexionSQLite con(ajena);
        ASSERT_TRUE(con.Abrir(true) && con.Ejecutar("CREATE TABLE t(a); INSERT INTO t VALUES (1)"))
            << con.UltimoError();
    }
    Escribir(EscuelaPequena(), "ajena.BAK");
    InterfazDePrueba().Esperar("Imposible abrir archivo.\nNo es un horario de Zarviwin.");
    EXPECT_FALSE(Abrir(ajena));
    EXPECT_EQ(InterfazDePrueba().Mensajes().back().texto.rfind("Imposible", 0), 0u) << "not refused as damaged";
}

TEST_F(DocumentoTest, PrimerosBytes) {
    const struct {
        const char* inicio;
        ClaseArchivo clase;
    } casos[] = {{"SQLite format 3", ClaseArchivo::SQLite},
                 {"sqlite", ClaseArchivo::SQLite},
                 {"ZARVIS-VD", ClaseArchivo::Binario},
                 {"zarvis", ClaseArchivo::Binario},
                 {"SQLi", ClaseArchivo::Ninguna},
                 {"ZARVI", ClaseArchivo::Ninguna},
                 {"", ClaseArchivo::Ninguna}};
    for (const auto& c : casos) {
        const std::string ruta = UnirRuta(documentos_, "x.dat");
        std::ofstream(ruta, std::ios::trunc) << c.inicio;
        EXPECT_EQ(ClaseDeArchivo(ruta), c.clase) << c.inicio;
    }
}

// ---------------------------------------------------------------------------
// Damaged documents and their fallbacks

// SOL with rows and no subject names: the look of a document that lost its data.
void Danar(const std::string& ruta) {
    EjecutarEn(ruta, "DELETE FROM NomAsg");
}

TEST_F(DocumentoTest, UnDocumentoDanadoSeLeeDeSuBakYConservaSuNombre) {
    const std::string ruta = Escribir(EscuelaPequena(), "curso.dat");
    fs::copy_file(ruta, UnirRuta(documentos_, "curso.BAK"));
    Danar(ruta);
    // The copy is named, with when it was written; No leaves no document.
    InterfazDePrueba().Esperar("Abrir copia de respaldo?\n" + UnirRuta(documentos_, "curso.BAK") + "\nEscrita el ",
                               IDNO);
    InterfazDePrueba().Esperar("Archivo defectuoso");
    EXPECT_FALSE(Abrir(ruta));
    InterfazDePrueba().Esperar("Abrir copia de respaldo?\n" + UnirRuta(documentos_, "curso.BAK"), IDYES);
    ASSERT_TRUE(Abrir(ruta));
    EXPECT_EQ(NumNombresAsig, 6);
    EXPECT_EQ(std::string(RutaDocumento), ruta);
}

// Without a ".BAK", only the program's own backup of the damaged document is
// offered, named with that document and when it was written: not a file of
// the backup's name the program did not write (another school's), nor its
// backup of another document, nor its backup changed since. The record of
// the backups outlives the run.
TEST_F(DocumentoTest, SinBakSeOfreceSoloLaCopiaDeRespaldoPropiaDelDocumento) {
    const std::string ruta = Escribir(EscuelaPequena(), "curso.dat");
    const std::string otro = Escribir(EscuelaPequena(), "otro.dat");
    const std::string respaldo = UnirRuta(CarpetaPrograma, "RESPALDO.DAT");
    auto respaldar = [&](const std::string& documento) {
        ASSERT_TRUE(Abrir(documento));
        ASSERT_TRUE(SalvarCopiaRespaldo(RutaRespaldo()));
    };
    auto sinCopia = [&] {
        InterfazDePrueba().Esperar("Archivo defectuoso. Imposible abrir archivo.");
        EXPECT_FALSE(Abrir(ruta));
    };
    const std::string pregunta =
        "Abrir copia de respaldo?\n" + respaldo + "\nCopia de respaldo de " + ruta + "\nEscrita el ";

    // Files of the backup's name, beside the document and in the program folder, that the program did not write.
    Escribir(EscuelaPequena(), "RESPALDO.DAT");
    fs::copy_file(otro, respaldo);
    Danar(ruta);
    sinCopia();
    fs::remove(respaldo);

    respaldar(otro);
    sinCopia();

    ASSERT_EQ(Escribir(EscuelaPequena(), "curso.dat"), ruta);
    respaldar(ruta);
    Danar(ruta);
    InterfazDePrueba().Esperar(pregunta, IDNO);
    InterfazDePrueba().Esperar("Archivo defectuoso");
    EXPECT_FALSE(Abrir(ruta));
    // A new start knows it still.
    OlvidarRespaldos();
    InterfazDePrueba().Esperar(pregunta, IDYES);
    ASSERT_TRUE(Abrir(ruta));
    EXPECT_EQ(NumNombresAsig, 6);
    EXPECT_EQ(std::string(RutaDocumento), respaldo);

    // Changed since the program wrote it, it is no longer its backup.
    fs::last_write_time(respaldo, fs::last_write_time(respaldo) - std::chrono::hours(1));
    sinCopia();

    // The backup itself damaged: no question, nothing further to try.
    Danar(respaldo);
    InterfazDePrueba().Esperar("Archivo defectuoso");
    EXPECT_FALSE(Abrir(respaldo));
}

TEST_F(DocumentoTest, UnDocumentoVacioCuentaComoDanado) {
    const std::string ruta = Escribir(ConstructorDocumento(), "vacio.dat");
    InterfazDePrueba().Esperar("Archivo defectuoso");
    EXPECT_FALSE(Abrir(ruta));
}

TEST_F(DocumentoTest, UnEstadoGuardadoSeAbreSinPruebaDeDanoYTomaElNombreDelDocumento) {
    const std::string ruta = Escribir(EscuelaPequena(), "curso.dat");
    const std::string estado = UnirRuta(documentos_, "curso.Z03");
    fs::copy_file(ruta, estado);
    ASSERT_TRUE(Abrir(estado));
    // "curso.dat" exists, so the document keeps that spelling rather than "curso.DAT".
    EXPECT_EQ(std::string(RutaDocumento), ruta);
    fs::remove(ruta);
    ASSERT_TRUE(Abrir(estado));
    EXPECT_EQ(std::string(RutaDocumento), UnirRuta(documentos_, "curso.DAT"));
}

// Case makes two files: opening and saving one never touches the other.
TEST_F(DocumentoTest, MayusculasDeLaExtensionSonOtroArchivo) {
    const std::string minusculas = Escribir(EscuelaPequena(), "x.dat");
    ConstructorDocumento otro;
    otro.NombreAsig("OTR");
    otro.Profesor("P");
    otro.Grupo("G");
    otro.Aula("A");
    const std::string mayusculas = Escribir(otro, "x.DAT");
    const std::string antes = LeerBytes(mayusculas);
    ASSERT_TRUE(Abrir(minusculas));
    EXPECT_EQ(std::string(RutaDocumento), minusculas);
    EXPECT_EQ(ExtensionDocumento, ".dat");
    ASSERT_TRUE(SalvarDocumento());
    EXPECT_EQ(LeerBytes(mayusculas), antes);
    EXPECT_EQ(VolcarTabla(minusculas, "NomAsg").size(), 6u);
}

// Names that differ only in case are two documents: each has its own ".BAK"
// and settings file, and a damaged one is never read from the other's ".BAK".
TEST_F(DocumentoTest, ElBakYLosAjustesDeOtroDocumentoConOtrasMayusculasNoSeTocan) {
    const std::string suyo = Escribir(EscuelaPequena(), "curso.dat");
    const std::string otro = Escribir(EscuelaPequena(), "Curso.dat");
    ASSERT_TRUE(Abrir(suyo));
    ComentarioDatos[0] = 'Z';
    CopiarTexto(TextoHorario, "PRIMERO");
    ASSERT_TRUE(SalvarDocumento());
    const std::string bak = UnirRuta(documentos_, "curso.BAK"), cfg = UnirRuta(documentos_, "curso.CFG");
    const std::string bakAntes = LeerBytes(bak), cfgAntes = LeerBytes(cfg);

    ASSERT_TRUE(Abrir(otro));
    CopiarTexto(TextoHorario, "SEGUNDO");
    ASSERT_TRUE(SalvarDocumento());
    EXPECT_TRUE(LeerBytes(bak) == bakAntes) << "the other document's .BAK was overwritten";
    EXPECT_TRUE(LeerBytes(cfg) == cfgAntes) << "the other document's settings were overwritten";
    EXPECT_TRUE(fs::exists(UnirRuta(documentos_, "Curso.BAK")));
    EXPECT_TRUE(fs::exists(UnirRuta(documentos_, "Curso.CFG")));

    fs::remove(UnirRuta(documentos_, "Curso.BAK"));
    Danar(otro);
    InterfazDePrueba().Esperar("Archivo defectuoso");
    EXPECT_FALSE(Abrir(otro));
}

// ---------------------------------------------------------------------------
// Reading stored positions

TEST_F(DocumentoTest, UnaSalaLlenaLevantaElAnilloQueNoCabeSinMarcarLaSolucion) {
    ConstructorDocumento d;
    d.NombreAsig("MAT");
    d.Profesor("P1");
    d.Profesor("P2");
    d.Grupo("1A");
    d.Grupo("1B");
    d.Aula("A1");
    d.Linea("MAT", "1A", "P1", "A1", "1", "1");
    d.Linea("MAT", "1B", "P2", "A1", "1", "1");
    d.ConstruirSesiones();
    d.Colocar(0, d.Franja(1, 2));
    d.Colocar(1, d.Franja(1, 2));
    ASSERT_TRUE(Abrir(Escribir(d, "sala.dat")));
    EXPECT_EQ(ListaAulas[0].ocupacion[d.Franja(1, 2)], 0);
    EXPECT_EQ(ListaSesiones[0].posicion, d.Franja(1, 2));
    EXPECT_EQ(ListaSesiones[1].posicion, -1);
    EXPECT_EQ(ListaGrupos[1].ocupacion[d.Franja(1, 2)], -1);
    EXPECT_EQ(SolucionModificada, 0);
}

TEST_F(DocumentoTest, UnaPosicionAlFinalDeLaSemanaNoSeColoca) {
    ConstructorDocumento d;
    d.NombreAsig("MAT");
    d.Profesor("P1");
    d.Grupo("1A");
    d.Aula("A1");
    d.Linea("MAT", "1A", "P1", "A1", "1", "1");
    d.ConstruirSesiones();
    d.SesionEn(0).posicion = 5 * 6 * 2;
    d.SesionEn(0).estado = ESTADO_FIJA;
    ASSERT_TRUE(Abrir(Escribir(d, "fin.dat")));
    EXPECT_EQ(ListaSesiones[0].posicion, -1);
    EXPECT_EQ(ListaSesiones[0].estado, 0);
}

// ---------------------------------------------------------------------------
// Saving

TEST_F(DocumentoTest, SalvarElDocumentoLimpiaLasMarcasYHaceElBak) {
    const std::string ruta = Escribir(EscuelaPequena(), "curso.dat");
    ASSERT_TRUE(Abrir(ruta));
    ComentarioDatos[0] = 'Z';
    ListaProfesores[1].CUAD[7] = 'z';
    TextoACondicion(ListaAsignaturas[1].condicion, "2x(0,2)");
    ASSERT_TRUE(SalvarDocumento());
    EXPECT_EQ(DatosModificados, 0);
    EXPECT_EQ(SolucionModificada, 0);
    EXPECT_EQ(VolcarTabla(ruta, "comentaf"), VolcarTabla(UnirRuta(documentos_, "curso.BAK"), "comentaf"));
    EXPECT_EQ(VolcarTabla(ruta, "comentaf")[0].substr(0, 9), "texto=tZa");
    EXPECT_TRUE(fs::exists(UnirRuta(documentos_, "curso.CFG"))); // the document's settings file
    // The grids and condition codes of the model went into their rows.
    ASSERT_TRUE(Abrir(ruta));
    EXPECT_EQ(ListaProfesores[1].CUAD[7], 'z');
    char texto[81] = {};
    CondicionATexto(ListaAsignaturas[1].condicion, texto);
    EXPECT_STREQ(texto, "2x(0,2)");

    // A copy under another path leaves the document modified.
    DatosModificados = 1;
    ASSERT_TRUE(SalvarDocumento(UnirRuta(documentos_, "copia.dat").c_str()));
    EXPECT_EQ(DatosModificados, 1);
}

TEST_F(DocumentoTest, NoSeHaceBakDeLaCopiaDeRespaldoNiDeLosEstados) {
    ASSERT_TRUE(Abrir(Escribir(EscuelaPequena(), "curso.dat")));
    const struct {
        const char* archivo;
        const char* bak;
        bool hay;
    } casos[] = {{"RESPALDO.DAT", "RESPALDO.BAK", false},
                 {"respaldo.dat", "respaldo.BAK", true},
                 {"curso.Z03", "curso.BAK", false}};
    fs::remove(UnirRuta(documentos_, "curso.BAK"));
    for (const auto& c : casos) {
        ASSERT_TRUE(SalvarDocumento(UnirRuta(documentos_, c.archivo).c_str()));
        EXPECT_EQ(fs::exists(UnirRuta(documentos_, c.bak)), c.hay) << c.archivo;
    }
}

TEST_F(DocumentoTest, AnonimoPreguntaAntesDeSalvar) {
    const std::string ruta = Escribir(EscuelaPequena(), "anonimo.dat");
    ASSERT_TRUE(Abrir(ruta));
    DatosModificados = 1; // a change
    const std::string antes = LeerBytes(ruta);
    InterfazDePrueba().Esperar("distinto de ANONIMO", IDNO);
    EXPECT_FALSE(SalvarDocumento());
    EXPECT_EQ(LeerBytes(ruta), antes);
    EXPECT_EQ(DatosModificados, 1);
}

// Yes to the save question, then No to the "anonimo" name: nothing was saved,
// so the command that would replace the document stops.
TEST_F(DocumentoTest, DeclinarElNombreAnonimoNoDescartaElDocumento) {
    const std::string ruta = Escribir(EscuelaPequena(), "anonimo.dat");
    ASSERT_TRUE(Abrir(ruta));
    DatosModificados = 1; // a change
    InterfazDePrueba().Esperar("ha sido modificado", IDYES);
    InterfazDePrueba().Esperar("distinto de ANONIMO", IDNO);
    FileOpen();
    EXPECT_TRUE(InterfazDePrueba().Elecciones().empty());
    EXPECT_EQ(DatosCargados, 1);
    EXPECT_EQ(DatosModificados, 1);
    EXPECT_EQ(std::string(RutaDocumento), ruta);
}

TEST_F(DocumentoTest, SalvarComoPoneLaExtensionDat) {
    ASSERT_TRUE(Abrir(Escribir(EscuelaPequena(), "curso.dat")));
    InterfazDePrueba().ResponderArchivo(UnirRuta(documentos_, "nuevo.txt"));
    MSalvarDatosComoClick();
    EXPECT_EQ(std::string(RutaDocumento), UnirRuta(documentos_, "nuevo.DAT"));
    EXPECT_TRUE(fs::exists(UnirRuta(documentos_, "nuevo.DAT")));
    EXPECT_FALSE(fs::exists(UnirRuta(documentos_, "nuevo.txt")));
    EXPECT_EQ(DatosModificados, 0);
    EXPECT_EQ(std::string(CarpetaDatos), documentos_);
}

// A path is kept whole however long: saved under it and opened from it. One
// longer than a save can write is refused, never cut to another file's name.
TEST_F(DocumentoTest, UnaRutaLargaSeSalvaYSeAbreEntera) {
    const std::string ruta = Escribir(EscuelaPequena(), "curso.dat");
    ASSERT_TRUE(Abrir(ruta));
    DatosModificados = 1; // a change
    std::string carpeta = documentos_;
    while (carpeta.size() < 280)
        carpeta += "/" + std::string(60, 'b');
    std::string honda = carpeta;
    while (honda.size() < 600)
        honda += "/" + std::string(100, 'h');
    fs::create_directories(honda);
    const std::string elegida = UnirRuta(carpeta, "horario.dat");

    InterfazDePrueba().ResponderArchivo(UnirRuta(honda, "horario.dat"));
    InterfazDePrueba().Esperar("La ruta del archivo es demasiado larga.");
    MSalvarDatosComoClick();
    EXPECT_EQ(RutaDocumento, ruta);
    EXPECT_EQ(DatosModificados, 1);
    EXPECT_TRUE(fs::is_empty(honda));

    InterfazDePrueba().ResponderArchivo(elegida);
    MSalvarDatosComoClick();
    EXPECT_EQ(RutaDocumento, elegida);
    EXPECT_EQ(CarpetaDatos, carpeta);
    EXPECT_EQ(DatosModificados, 0);
    EXPECT_TRUE(fs::is_regular_file(elegida));

    ASSERT_TRUE(Abrir(ruta));
    InterfazDePrueba().ResponderArchivo(elegida);
    FileOpen();
    EXPECT_EQ(DatosCargados, 1);
    EXPECT_EQ(RutaDocumento, elegida);
}

// A document in a folder whose path is longer than any width: the next
// "Abrir horario..." looks in that very folder, the recent files hold the
// path whole, and a new document's saved state and settings go there, not
// into the folder its first 80 characters name.
TEST_F(DocumentoTest, LaCarpetaDeUnDocumentoSeGuardaEntera) {
    for (const std::size_t largo : {120u, 300u}) {
        SCOPED_TRACE(largo);
        std::string carpeta = documentos_;
        char c = 'a';
        do
            carpeta += "/" + std::string(50, c++);
        while (carpeta.size() < largo);
        const std::string prefijo = carpeta.substr(0, 80);
        fs::create_directories(carpeta);
        fs::create_directories(prefijo);
        const std::string ruta = UnirRuta(carpeta, "curso.dat");
        fs::copy_file(Escribir(EscuelaPequena(), "curso.dat"), ruta);

        InterfazDePrueba().ResponderArchivo(ruta);
        FileOpen();
        ASSERT_EQ(DatosCargados, 1);
        EXPECT_EQ(RutaDocumento, ruta);
        EXPECT_EQ(CarpetaDatos, carpeta);
        EXPECT_EQ(ListaHistoria[4], ruta);
        InterfazDePrueba().ResponderArchivo("");
        FileOpen();
        EXPECT_EQ(InterfazDePrueba().Elecciones().back().carpeta, carpeta);

        InterfazDePrueba().Esperar("Su nombre es 'ANONIMO.DAT'");
        FileNew();
        EXPECT_EQ(RutaDocumento, UnirRuta(carpeta, "anonimo.dat"));
        ASSERT_TRUE(SalvarEstadoActual());
        EXPECT_TRUE(fs::is_regular_file(UnirRuta(carpeta, "anonimo.Z01")));
        EXPECT_TRUE(fs::is_regular_file(UnirRuta(carpeta, "anonimo.CFG")));
        EXPECT_FALSE(fs::exists(UnirRuta(prefijo, "anonimo.Z01")));
        EXPECT_FALSE(fs::exists(UnirRuta(prefijo, "anonimo.CFG")));
    }
}

// ---------------------------------------------------------------------------
// Commands

TEST_F(DocumentoTest, NuevoHorario) {
    int dialogos = 0;
    GanchosDeDocumento().ParametrosGenerales = [&] { return ++dialogos < 3 ? PARAGEN_REPETIR : PARAGEN_CERRAR; };
    InterfazDePrueba().Esperar("Su nombre es 'ANONIMO.DAT'");
    FileNew();
    EXPECT_EQ(dialogos, 3); // shown again while it asks for it
    EXPECT_EQ(nDias, 5);
    EXPECT_EQ(nHoras, 6);
    EXPECT_EQ(U8(HorasMarco[0][1].N), "1½");
    EXPECT_EQ(U8(HorasMarco[0][2].N), "2");
    EXPECT_STREQ(HorasMarco[1][1].HORA, "08:45");
    EXPECT_EQ(U8(EtiquetasDiaHora[0][0][1]), "1-1½");
    EXPECT_EQ(std::string(RutaDocumento), UnirRuta(programa_, "anonimo.dat"));
    EXPECT_EQ(DatosCargados, 1);
    EXPECT_EQ(DatosModificados, 0);
    EXPECT_EQ(HaySolucion, 0);

    // Saving the new document asks for a name first.
    InterfazDePrueba().ResponderArchivo("");
    MSalvarDatosClick();
    ASSERT_EQ(InterfazDePrueba().Elecciones().size(), 1u);
    EXPECT_TRUE(InterfazDePrueba().Elecciones()[0].guardar);
    EXPECT_FALSE(fs::exists(UnirRuta(programa_, "anonimo.dat")));

    // Modified data asks before the next new document; Cancel changes nothing.
    DatosModificados = 1;
    InterfazDePrueba().Esperar("ha sido modificado", IDCANCEL);
    FileNew();
    EXPECT_EQ(dialogos, 3);
    EXPECT_EQ(DatosModificados, 1);
}

// A document of another version is rewritten by the next save: it opens as
// changed, so that closing it asks; one of this version opens unchanged.
TEST_F(DocumentoTest, SoloUnDocumentoDeOtraVersionSeAbreModificado) {
    for (const char* version : {FirmaDocumento, "ZARVIS-V2.00A"}) {
        SCOPED_TRACE(version);
        const std::string ruta = Escribir(EscuelaPequena(), "curso.dat");
        {
            ConexionSQLite con(ruta);
            ASSERT_TRUE(con.Abrir());
            SentenciaSQL s = con.Preparar("UPDATE CONFIG SET version = ?1");
            s.VincularTexto(1, version);
            ASSERT_TRUE(s.Ejecutar());
        }
        ASSERT_TRUE(Abrir(ruta));
        EXPECT_EQ(DatosModificados, version == FirmaDocumento ? 0 : 1);
        EXPECT_EQ(SolucionModificada, 0);
    }
}

TEST_F(DocumentoTest, AbrirHorario) {
    const std::string ruta = Escribir(EscuelaPequena(), "curso.dat");
    int cerradas = 0, mostrados = 0;
    GanchosDeDocumento().CerrarVentanasDocumento = [&] { ++cerradas; };
    GanchosDeDocumento().MostrarDocumento = [&] { ++mostrados; };

    InterfazDePrueba().ResponderArchivo("");
    FileOpen();
    EXPECT_EQ(DatosCargados, 0);
    EXPECT_EQ(cerradas, 0);
    EXPECT_EQ(InterfazDePrueba().Elecciones().at(0).carpeta, programa_);

    InterfazDePrueba().ResponderArchivo(UnirRuta(documentos_, "curso.txt"));
    InterfazDePrueba().Esperar("La extensión debe ser  'DAT'");
    FileOpen();
    EXPECT_EQ(DatosCargados, 0);
    EXPECT_EQ(cerradas, 0);

    InterfazDePrueba().ResponderArchivo(ruta);
    FileOpen();
    EXPECT_EQ(DatosCargados, 1);
    EXPECT_EQ(cerradas, 1);
    EXPECT_EQ(mostrados, 1);
    EXPECT_EQ(LeerCarpetaDatosIni(), documentos_);

    // Untouched, the next open asks nothing; once changed, it asks.
    InterfazDePrueba().ResponderArchivo(ruta);
    FileOpen();
    EXPECT_EQ(DatosCargados, 1);
    DatosModificados = 1;
    InterfazDePrueba().ResponderArchivo(ruta);
    InterfazDePrueba().Esperar("ha sido modificado", IDNO);
    FileOpen();
    EXPECT_EQ(DatosCargados, 1);
    EXPECT_EQ(InterfazDePrueba().Elecciones().back().carpeta, documentos_);
}

} // namespace
