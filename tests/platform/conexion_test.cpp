/*
 * Runs ConexionSQLite against real files: prepared statements, failed opens, nested transactions,
 * whole-file copies and schema lookup. Each test works in fresh folders, mostly on a database that
 * NuevaBase creates and that the test reopens through its own connection. Rows usually go in
 * through a TablaDatos cursor built on that connection and are read back through the cursor, by
 * SQL, or by a second connection on the copied file. Accented field values and messages are
 * written as Latin-1 bytes.
 */
#include "platform/conexion.h"

#include "datos_prueba.h"

#include <filesystem>
#include <fstream>
#include <functional>

namespace {

// Counts with SQL instead of asking a cursor, so it shows what the connection sees in the table
// itself. A statement that yields no row gives -1, which cannot be confused with an empty table.
// The name is joined to the text because SQL parameters cannot stand for table names.
int Contar(ConexionSQLite& c, const std::string& tabla) {
    SentenciaSQL s = c.Preparar("SELECT count(*) FROM " + IdentificadorSQL(tabla));
    return s.Siguiente() ? static_cast<int>(s.Entero(0)) : -1;
}

TEST(Conexion, SentenciaConParametrosConNombre) {
    ConexionSQLite c(NuevaBase("sentencia"));
    ASSERT_TRUE(c.Abrir());
    SentenciaSQL ins = c.Preparar("INSERT INTO Asig (N, PROF, CUAD) VALUES (:pn, :pprof, :pcuad)");
    ASSERT_TRUE(ins.Valida()) << ins.Error();
    // The explicit length keeps the zero byte and the b after it; built from the literal alone,
    // the string would end at "a".
    const std::string blob("a\0b", 3);
    // The one prepared statement serves all three rows. SQLite refuses to bind a statement that
    // has run and not been reset, so the second pass also checks that it is made ready again.
    for (int i = 1; i <= 3; ++i) {
        ASSERT_TRUE(ins.VincularEntero(":pn", i));
        ASSERT_TRUE(ins.VincularTexto(":pprof", "O'Ne\xefl"));
        ASSERT_TRUE(ins.VincularBlob(":pcuad", blob.data(), blob.size()));
        ASSERT_TRUE(ins.Ejecutar()) << ins.Error();
    }
    // N is a plain column here, not a primary key, so this id is SQLite's rowid. It equals the
    // last N only because the table started empty.
    EXPECT_EQ(ins.UltimoId(), 3);
    EXPECT_FALSE(ins.VincularEntero(":nada", 1));
    // This statement binds by position, the insert by name. The descending order makes the
    // expected list differ from the order of insertion.
    SentenciaSQL sel = c.Preparar("SELECT N, PROF, CUAD FROM Asig WHERE PROF = ?1 ORDER BY N DESC");
    sel.VincularTexto(1, "O'Ne\xefl");
    std::vector<int> ns;
    while (sel.Siguiente()) {
        ns.push_back(static_cast<int>(sel.Entero(0)));
        // The same stored text is read in two encodings: Texto gives the single Latin-1 byte EF,
        // TextoUtf8 the pair C3 AF.
        EXPECT_EQ(sel.Texto(1), "O'Ne\xefl");
        EXPECT_EQ(sel.TextoUtf8(1), "O'Ne\xc3\xafl");
        EXPECT_EQ(sel.Blob(2), blob);
    }
    // The loop stops as soon as Siguiente returns false, so the end of the rows has to be told
    // apart from a failure.
    EXPECT_FALSE(sel.HuboError());
    EXPECT_EQ(ns, (std::vector<int>{3, 2, 1}));
    // A statement that does not compile still comes back as an object: it reports itself invalid,
    // refuses to run, and the connection's error names the unknown column.
    SentenciaSQL mala = c.Preparar("SELECT NADA FROM Asig");
    EXPECT_FALSE(mala.Valida());
    EXPECT_FALSE(mala.Ejecutar());
    EXPECT_NE(c.UltimoError().find("NADA"), std::string::npos);
}

TEST(Conexion, ArchivoAusenteONoBaseDeDatos) {
    std::string carpeta = NuevaCarpetaPrueba("abrir");
    // Abrir without an argument must not create the file; NuevaBase passes true when it wants a
    // new one.
    ConexionSQLite falta(UnirRuta(carpeta, "falta.db"));
    EXPECT_FALSE(falta.Abrir());
    EXPECT_FALSE(falta.UltimoError().empty());
    std::string texto = UnirRuta(carpeta, "texto.db");
    // SQLite does not read a file's header until it first needs the contents, so Abrir has to
    // touch the data to notice that this is no database.
    ASSERT_TRUE(EscribirArchivoSeguro(texto, std::string(2000, 'x')));
    ConexionSQLite basura(texto);
    EXPECT_FALSE(basura.Abrir());
    EXPECT_FALSE(basura.Abierta());
}

// The library's own texts are English: what failed is said in Spanish, with
// the library's code in brackets.
TEST(Conexion, LosFallosDeLaBibliotecaSeDicenEnCastellano) {
    const std::string carpeta = NuevaCarpetaPrueba("fallos año");
    const std::string texto = UnirRuta(carpeta, "notas.db");
    ASSERT_TRUE(EscribirArchivoSeguro(texto, std::string(2000, 'x')));
    struct Caso {
        std::string que;
        // Runs one failing open and returns the message by value, since the connection that holds
        // it dies with the call.
        std::function<std::string()> fallar;
        std::string dicho;
    };
    // The expected texts are split after \xF3 because a hex escape swallows every hex digit that
    // follows, and the d of "digo" is one.
    const Caso casos[] = {
        {"a file that is not there",
         [&] {
             ConexionSQLite c(UnirRuta(carpeta, "falta.db"));
             EXPECT_FALSE(c.Abrir());
             return c.UltimoError();
         },
         "no se puede abrir el archivo de la base de datos (SQLite, c\xF3"
         "digo 14)"},
        {"a file that is no database",
         [&] {
             ConexionSQLite c(texto);
             EXPECT_FALSE(c.Abrir());
             return c.UltimoError();
         },
         "el archivo no es una base de datos (SQLite, c\xF3"
         "digo 26)"},
    };
    for (const Caso& c : casos) {
        const std::string dicho = c.fallar();
        EXPECT_NE(dicho.find(c.dicho), std::string::npos) << c.que << ": " << dicho;
        // Fragments of SQLite's own messages, such as "unable to open database file"; "base de
        // datos" contains none of them.
        for (const char* ingles : {"unable", "database", "file is"})
            EXPECT_EQ(dicho.find(ingles), std::string::npos) << c.que << ": " << dicho;
    }
}

TEST(Conexion, TransaccionDeshechaDevuelveLasTablasAlPasado) {
    ConexionSQLite c(NuevaBase("transaccion"));
    TablaDatos t(c, "Asig", "N");
    ASSERT_TRUE(t.Abrir());
    AnadirLineas(t, {{1, "A", "P", "G"}});
    {
        TransaccionSQLite tr(c);
        ASSERT_TRUE(tr.Activa());
        AnadirLineas(t, {{2, "B", "P", "G"}, {3, "C", "P", "G"}});
        {
            TransaccionSQLite interior(c);
            AnadirLineas(t, {{4, "D", "P", "G"}});
            EXPECT_TRUE(interior.Confirmar());
        }
        EXPECT_EQ(c.NivelTransaccion(), 1);
        EXPECT_EQ(t.NumRegistros(), 4);
    } // not confirmed: rolled back
    EXPECT_EQ(c.NivelTransaccion(), 0);
    // The cursor was never reopened, so its own view must follow the rollback; Contar then
    // confirms the same in the table.
    EXPECT_EQ(Numeros(t), (std::vector<int>{1}));
    EXPECT_EQ(Contar(c, "Asig"), 1);
    {
        TransaccionSQLite tr(c);
        AnadirLineas(t, {{2, "B", "P", "G"}});
        EXPECT_TRUE(tr.Confirmar());
    }
    EXPECT_EQ(Contar(c, "Asig"), 2);
    // With no transaction open there is nothing to confirm, and the call reports that as a
    // failure.
    EXPECT_FALSE(c.ConfirmarTransaccion());
}

TEST(Conexion, CopiaEnLineaDeUnaBaseAbiertaYEnUso) {
    ConexionSQLite c(NuevaBase("copia"));
    TablaDatos t(c, "Asig", "N");
    ASSERT_TRUE(t.Abrir());
    AnadirLineas(t, {{1, "A", "P", "G"}, {2, "B", "P", "G"}});
    t.Editar();
    t.Campo("ASIG").PonerTexto("\xd1U");
    ASSERT_TRUE(t.Grabar());
    // Another connection holds a read transaction on the same file meanwhile.
    ConexionSQLite lectora(c.Ruta());
    ASSERT_TRUE(lectora.Abrir());
    SentenciaSQL abierta = lectora.Preparar("SELECT N FROM Asig");
    // One step without reaching the end keeps the SELECT, and with it the read lock, open during
    // the copy.
    ASSERT_TRUE(abierta.Siguiente());
    std::string destino = UnirRuta(NuevaCarpetaPrueba("destino"), "documento.dat");
    ASSERT_TRUE(EscribirArchivoSeguro(destino, "previo"));
    ASSERT_TRUE(c.CopiarA(destino)) << c.UltimoError();
    // Ends the pending read, which could otherwise keep the following write from being committed.
    abierta.Reiniciar();
    AnadirLineas(t, {{3, "C", "P", "G"}}); // the source goes on being written
    ConexionSQLite copia(destino);
    TablaDatos leida(copia, "asig", "N");
    ASSERT_TRUE(leida.Abrir()) << leida.UltimoError();
    EXPECT_EQ(Numeros(leida), (std::vector<int>{1, 2}));
    leida.Ultimo();
    EXPECT_EQ(leida.Campo("ASIG").Texto(), "\xd1U");
    copia.Cerrar();
    // File to file, the source still open and written by `c`.
    std::string otro = UnirRuta(NuevaCarpetaPrueba("destino2"), "otro.dat");
    std::string error;
    ASSERT_TRUE(CopiarBaseDatos(c.Ruta(), otro, &error)) << error;
    ConexionSQLite c2(otro);
    ASSERT_TRUE(c2.Abrir());
    EXPECT_EQ(Contar(c2, "Asig"), 3);
}

// A document opened through a symbolic link is saved into the file it names.
TEST(Conexion, CopiaPorUnEnlaceReemplazaElArchivoEnlazado) {
    ConexionSQLite c(NuevaBase("copiaenlace"));
    TablaDatos t(c, "Asig", "N");
    ASSERT_TRUE(t.Abrir());
    AnadirLineas(t, {{1, "A", "P", "G"}});
    const std::string carpeta = NuevaCarpetaPrueba("compartida");
    const std::string real = UnirRuta(carpeta, "curso.dat"), enlace = UnirRuta(carpeta, "enlace.dat");
    ASSERT_TRUE(EscribirArchivoSeguro(real, "previo"));
    // The link's target is relative, so it is resolved from the link's own folder and not from the
    // working directory.
    std::filesystem::create_symlink("curso.dat", enlace);
    ASSERT_TRUE(c.CopiarA(enlace)) << c.UltimoError();
    // Renaming a finished copy onto the link's path would replace the link with a plain file and
    // leave "previo" in curso.dat; hence both the link and the real file are checked.
    EXPECT_TRUE(std::filesystem::is_symlink(enlace));
    ConexionSQLite copia(real);
    ASSERT_TRUE(copia.Abrir()) << copia.UltimoError();
    EXPECT_EQ(Contar(copia, "Asig"), 1);
}

// A document shared by a group stays writable by the group after a save.
TEST(Conexion, CopiaConservaLosPermisosDelDocumento) {
    ConexionSQLite c(NuevaBase("copiapermisos"));
    ASSERT_TRUE(c.Abrir());
    const std::string destino = UnirRuta(NuevaCarpetaPrueba("grupo"), "curso.dat");
    ASSERT_TRUE(EscribirArchivoSeguro(destino, "previo"));
    // Set explicitly after the file is written, because the process's umask may strip the group's
    // write bit at creation.
    std::filesystem::permissions(destino, std::filesystem::perms(0664));
    ASSERT_TRUE(c.CopiarA(destino)) << c.UltimoError();
    EXPECT_EQ(std::filesystem::status(destino).permissions() & std::filesystem::perms::mask,
              std::filesystem::perms(0664));
}

// A save killed half-way left its copy and the copy's journal beside the
// document: the next save into that folder takes them away.
TEST(Conexion, CopiaQuitaLosRestosDeUnaCopiaInterrumpida) {
    ConexionSQLite c(NuevaBase("copiarestos"));
    ASSERT_TRUE(c.Abrir());
    const std::string destino = UnirRuta(NuevaCarpetaPrueba("interrumpida"), "curso.dat");
    // The name carries the id of a child already ended and waited for, so the leftover stands for
    // a save nobody is carrying out any more.
    const std::string resto = NombreTemporalEscritura(destino, PidTerminado());
    // Written by hand: a safe write would look at the folder before they are there.
    for (const std::string& r : {destino, resto, resto + "-journal"})
        std::ofstream(r) << "a medias";
    ASSERT_TRUE(c.CopiarA(destino)) << c.UltimoError();
    EXPECT_FALSE(std::filesystem::exists(resto));
    EXPECT_FALSE(std::filesystem::exists(resto + "-journal"));
}

TEST(Conexion, CopiaFallidaNoDejaNada) {
    ConexionSQLite c(NuevaBase("copiamal"));
    ASSERT_TRUE(c.Abrir());
    // Here the target's folder is missing, and the copy must fail without creating it. The second
    // call below reverses the case: its target folder exists but its source does not.
    std::string carpeta = UnirRuta(NuevaCarpetaPrueba("nohay"), "sub/no/existe");
    EXPECT_FALSE(c.CopiarA(UnirRuta(carpeta, "x.dat")));
    EXPECT_FALSE(c.UltimoError().empty());
    EXPECT_FALSE(ExisteCarpeta(carpeta));
    std::string error;
    EXPECT_FALSE(CopiarBaseDatos(UnirRuta(carpeta, "origen.db"), UnirRuta(NuevaCarpetaPrueba("d3"), "d.dat"), &error));
    EXPECT_FALSE(error.empty());
}

// SQLite opens no name past its limit, and a copy goes through a name longer
// than its target: the longest target admitted is written, and a little
// longer one could not be.
TEST(Conexion, LaRutaMasLargaAdmitidaSeCopia) {
    ConexionSQLite c(NuevaBase("copialarga"));
    ASSERT_TRUE(c.Abrir());
    std::string carpeta = NuevaCarpetaPrueba("larga");
    // The length is built from folders of 60 letters because file systems limit each single name,
    // commonly to 255 bytes, as well as the whole path.
    while (carpeta.size() < 300)
        carpeta = UnirRuta(carpeta, std::string(60, 'l'));
    std::filesystem::create_directories(carpeta);
    std::string destino = UnirRuta(carpeta, "c");
    // Stops when one more letter would be refused, which leaves destino at the longest admitted
    // length. The assertion after it covers a loop that ended at once because even the starting
    // name was too long.
    while (RutaAdmitidaPorBase(destino + "c"))
        destino += 'c';
    ASSERT_TRUE(RutaAdmitidaPorBase(destino));
    ASSERT_TRUE(c.CopiarA(destino)) << c.UltimoError();
    ConexionSQLite copia(destino);
    EXPECT_TRUE(copia.Abrir()) << copia.UltimoError();
    copia.Cerrar();
    EXPECT_FALSE(c.CopiarA(destino + std::string(7, 'c')));
    // The only entry left is the first copy: neither the successful save nor the refused one
    // leaves a temporary file or journal behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(carpeta), std::filesystem::directory_iterator()), 1);
}

TEST(Conexion, ListaDeTablasYColumnas) {
    ConexionSQLite c(NuevaBase("esquema"));
    ASSERT_TRUE(c.Abrir());
    ASSERT_TRUE(c.Ejecutar("CREATE TABLE Prof (ID INTEGER PRIMARY KEY, ABREV TEXT(10) COLLATE NOCASE)"));
    EXPECT_EQ(c.Tablas(), (std::vector<std::string>{"Asig", "Prof"}));
    // Lookup ignores case and returns the name as it was declared; Columnas accepts "prof" in the
    // same way.
    EXPECT_EQ(c.NombreReal("PROF"), "Prof");
    auto cols = c.Columnas("prof");
    ASSERT_EQ(cols.size(), 2u);
    EXPECT_TRUE(cols[0].clave);
    EXPECT_TRUE(cols[1].sinMayusculas);
    EXPECT_EQ(cols[1].tipo, "TEXT(10)");
    // A declared NOCASE column sorts without regard to case, and the
    // rowid alias follows a changed key.
    TablaDatos t(c, "Prof", "ABREV");
    ASSERT_TRUE(t.Abrir());
    for (const char* a : {"b", "A", "c"}) {
        t.Anadir();
        t.Campo("ABREV").PonerTexto(a);
        ASSERT_TRUE(t.Grabar());
    }
    std::vector<std::string> orden;
    for (t.Primero(); !t.Fin(); t.Siguiente())
        orden.push_back(t.Campo("ABREV").Texto());
    EXPECT_EQ(orden, (std::vector<std::string>{"A", "b", "c"}));
    t.Primero();
    t.Editar();
    // An INTEGER PRIMARY KEY is the rowid itself, so this save changes the row's identity. The
    // cursor must follow it to 50 and still show "A".
    t.Campo("ID").PonerEntero(50);
    ASSERT_TRUE(t.Grabar());
    EXPECT_EQ(t.Campo("ID").Entero(), 50);
    EXPECT_EQ(t.Campo("ABREV").Texto(), "A");
}

} // namespace
