#include "documento_prueba.h"

#include "engine/generacion.h"
#include "model/modelo.h"
#include "model/servicios.h"
#include "platform/archivos.h"
#include "platform/texto.h"
#include "shell/configuracion.h"
#include "shell/documento.h"
#include "shell/estados.h"
#include "support/interfaz_prueba.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
class EstadosTest : public PruebaDocumento {
protected:
    // Backups every minute, on a clock of the test's own.
    void RespaldoCadaMinuto() {
        SegundosActuales = [this] { return ahora_; };
        MinutosRespaldo = 1;
    }
    // A minute later, the program idle: the backup's turn.
    void Tic() {
        ahora_ += 61;
        ComprobarRespaldo(RelojDeRespaldo, false);
    }
    long long ahora_ = 1000;
};

void Tocar(const std::string& ruta) {
    std::ofstream(ruta) << "x";
}

std::vector<int> Numeros(const std::vector<EstadoGuardado>& estados) {
    std::vector<int> r;
    for (const auto& e : estados)
        r.push_back(e.numero);
    std::sort(r.begin(), r.end());
    return r;
}

TEST_F(EstadosTest, NumeraElPrimerHuecoYListaLosDemas) {
    const std::string curso = Escribir(EscuelaPequena(), "curso.dat");
    ASSERT_TRUE(Abrir(curso));
    for (const char* n : {"curso.Z01", "CURSO.z02", "curso.Z04", "curso.Z123", "curso.ZOM", "otro.Z05"})
        Tocar(UnirRuta(documentos_, n));
    const auto estados = ListarEstados();
    // 123 is listed but blocks nothing; a comments file ".ZOM" and another
    // document's state are no states of this one.
    EXPECT_EQ(Numeros(estados), (std::vector<int>{1, 2, 4, 123}));
    EXPECT_EQ(SiguienteEstado(estados), 3);

    ASSERT_TRUE(SalvarEstadoActual());
    EXPECT_TRUE(fs::is_regular_file(UnirRuta(documentos_, "curso.Z03")));
    // A state is a copy: the document keeps its name and gets no ".BAK" from it.
    EXPECT_EQ(RutaDocumento, curso);
    EXPECT_EQ(SiguienteEstado(ListarEstados()), 5);

    for (int n = 5; n <= 99; ++n)
        Tocar(UnirRuta(documentos_, "curso.Z" + std::to_string(n)));
    EXPECT_EQ(SiguienteEstado(ListarEstados()), 0);
    InterfazDePrueba().Esperar("Se ha alcanzado el limite de estados", IDOK);
    EXPECT_FALSE(SalvarEstadoActual());

    const std::string linea = LineaEstado(EstadoGuardado{7, "", 0});
    EXPECT_EQ(linea.substr(0, 5), "07   ");
    EXPECT_EQ(linea.size(), 5u + 20u);

    // "Borrar todos" takes the states it lists, and nothing else: not the
    // document's comments, a zip of its name, another document's state.
    for (const char* n : {"curso.BAK", "curso.ZIP", "curso.zip", "curso.Z", "curso.Z00"})
        Tocar(UnirRuta(documentos_, n));
    BorrarTodosEstados();
    EXPECT_TRUE(ListarEstados().empty());
    for (const char* n : {"curso.ZOM", "curso.BAK", "curso.ZIP", "curso.zip", "curso.Z", "otro.Z05"})
        EXPECT_TRUE(fs::exists(UnirRuta(documentos_, n))) << n;
    for (const char* n : {"curso.Z01", "CURSO.z02", "curso.Z5", "curso.Z99", "curso.Z00", "curso.Z123"})
        EXPECT_FALSE(fs::exists(UnirRuta(documentos_, n))) << n;
    EXPECT_TRUE(fs::exists(curso));
}

TEST_F(EstadosTest, RecuperarPreguntaYAbreElEstado) {
    const std::string curso = Escribir(EscuelaPequena(), "curso.dat");
    ASSERT_TRUE(Abrir(curso));
    ASSERT_TRUE(SalvarEstadoActual());
    auto estados = ListarEstados();
    ASSERT_EQ(estados.size(), 1u);

    DatosModificados = 1;
    InterfazDePrueba().Esperar("Archivo actual (curso) ha sido modificado", IDCANCEL);
    EXPECT_FALSE(RecuperarEstado(estados[0]));
    EXPECT_EQ(RutaDocumento, curso);

    InterfazDePrueba().Esperar("Archivo actual (curso) ha sido modificado", IDNO);
    EXPECT_TRUE(RecuperarEstado(estados[0]));
    EXPECT_EQ(DatosCargados, 1);
    EXPECT_EQ(NombreDocumento, "curso");

    // A state deleted meanwhile opens nothing and keeps the document.
    ASSERT_TRUE(BorrarEstado(estados[0]));
    DatosModificados = 0;
    EXPECT_FALSE(RecuperarEstado(estados[0]));
    EXPECT_EQ(DatosCargados, 1);
}

TEST_F(EstadosTest, RespaldoConRelojFalso) {
    long long ahora = 1000;
    SegundosActuales = [&] { return ahora; };
    MinutosRespaldo = 10;
    const std::string curso = Escribir(EscuelaPequena(), "curso.dat");
    ASSERT_TRUE(Abrir(curso)); // the open resets the clock to 1000
    const std::string respaldo = UnirRuta(CarpetaPrograma, "RESPALDO.DAT");
    auto tic = [&](long long t, bool ocupado = false) {
        ahora = t;
        ComprobarRespaldo(RelojDeRespaldo, ocupado);
        const bool hecho = fs::exists(respaldo);
        fs::remove(respaldo);
        return hecho;
    };
    EXPECT_FALSE(tic(1600));
    EXPECT_TRUE(tic(1601));
    EXPECT_FALSE(tic(1602));
    EXPECT_TRUE(tic(2202));
    // The backup file is a copy: the document keeps its name.
    EXPECT_EQ(RutaDocumento, curso);

    // An open restarts the count.
    ahora = 2500;
    ASSERT_TRUE(Abrir(curso));
    EXPECT_FALSE(tic(2900));
    EXPECT_FALSE(tic(3100));
    EXPECT_TRUE(tic(3101));

    // Due while busy (a run, a modal dialog): skipped until the next interval.
    EXPECT_FALSE(tic(3702, true));
    EXPECT_FALSE(tic(3703));
    EXPECT_TRUE(tic(4303));

    // A second already checked does nothing; without a document nothing is saved.
    RelojDeRespaldo.ultimoRespaldo = 0;
    EXPECT_FALSE(tic(4303));
    DatosCargados = 0;
    EXPECT_FALSE(tic(9000));
}

// A state that is no file says so; one deleted meanwhile says nothing.
TEST_F(EstadosTest, UnEstadoQueNoEsUnArchivoDiceQueLeOcurre) {
    const std::string curso = Escribir(EscuelaPequena(), "curso.dat");
    ASSERT_TRUE(Abrir(curso));
    const std::string z = UnirRuta(documentos_, "curso.Z07");
    for (const char* clase : {"carpeta", "FIFO"}) {
        SCOPED_TRACE(clase);
        fs::remove_all(z);
        if (std::string(clase) == "FIFO")
            ASSERT_EQ(::mkfifo(z.c_str(), 0600), 0);
        else
            fs::create_directory(z);
        const EstadoGuardado estado{7, z, 0};
        InterfazDePrueba().Esperar(std::string("El estado curso.Z07 no se puede recuperar: es una ") +
                                   (std::string(clase) == "FIFO" ? "FIFO" : "carpeta"));
        EXPECT_FALSE(RecuperarEstado(estado));
        EXPECT_EQ(DatosCargados, 1);
    }
}

// A document's settings file names the backup; a name that is a path is
// never followed: the backup stays "RESPALDO" in the program folder and
// nothing is written outside it.
TEST_F(EstadosTest, ElNombreDelRespaldoDeUnDocumentoNoEsUnaRuta) {
    long long ahora = 1000;
    SegundosActuales = [&] { return ahora; };
    // The documents lie two folders down, so "../../victima" lands in the test's folder.
    const std::string abajo = UnirRuta(documentos_, "a/b");
    fs::create_directories(abajo);
    const std::string victimas = documentos_;
    const std::string nombres[] = {
        "../../victima", "../victima", "/tmp/../" + victimas.substr(1) + "/victima", "a/b", "..", "a\\b", "vic\ntima"};
    for (const std::string& nombre : nombres) {
        SCOPED_TRACE(nombre);
        const std::string curso = Escribir(EscuelaPequena(), "curso.dat");
        const std::string dentro = UnirRuta(abajo, "curso.dat");
        fs::rename(curso, dentro);
        ASSERT_TRUE(Abrir(dentro));
        // The settings file beside the document, as a hostile one would hold it.
        NombreRespaldo = nombre;
        MinutosRespaldo = 1;
        ASSERT_TRUE(EscribirConfiguracion(ConfigDocumento));
        NombreRespaldo = "RESPALDO";
        MinutosRespaldo = 10;
        ahora = 1000;
        ASSERT_TRUE(Abrir(dentro));
        EXPECT_EQ(NombreRespaldo, "RESPALDO");
        ahora = 1000 + 61 * 10;
        ComprobarRespaldo(RelojDeRespaldo, false);
        EXPECT_TRUE(fs::is_regular_file(UnirRuta(CarpetaPrograma, "RESPALDO.DAT")));
        for (const auto& e : fs::recursive_directory_iterator(documentos_))
            EXPECT_EQ(e.path().filename().string().find("ictima"), std::string::npos) << e.path();
        for (const char* x : {"/victima.DAT", "/victima.BAK"})
            EXPECT_FALSE(fs::exists(fs::path(documentos_).parent_path().string() + x));
        fs::remove(UnirRuta(CarpetaPrograma, "RESPALDO.DAT"));
        fs::remove(dentro);
        fs::remove(UnirRuta(abajo, "curso.CFG"));
    }
    // Even set by other means, a name that is a path is not joined as one.
    NombreRespaldo = "../victima";
    EXPECT_EQ(RutaRespaldo(), UnirRuta(CarpetaPrograma, "RESPALDO.DAT"));
}

// A backup replaces only the program's own earlier copy unless the user
// says so. A received document whose settings name the user's own document
// as the backup does not make it one. A file at the backup's name that the
// program did not write there (here the user's document, named in the backup
// dialog) is asked about once: No keeps it and puts the backups under the
// free name the question gives; Yes replaces it, and the copy is the
// program's own from then on, until a file of the user's takes its place.
TEST_F(EstadosTest, UnRespaldoAjenoSePreguntaUnaVez) {
    long long ahora = 1000;
    SegundosActuales = [&] { return ahora; };
    const std::string mia = UnirRuta(CarpetaPrograma, "MIESCUELA.DAT");
    const std::string aparte = UnirRuta(CarpetaPrograma, "MIESCUELA_1.DAT");
    std::ofstream(mia) << "la escuela del usuario";
    auto tic = [&] {
        ahora += 61;
        ComprobarRespaldo(RelojDeRespaldo, false);
    };

    const std::string recibido = Escribir(EscuelaPequena(), "doc.dat");
    ASSERT_TRUE(Abrir(recibido));
    NombreRespaldo = "MIESCUELA";
    MinutosRespaldo = 1;
    ASSERT_TRUE(EscribirConfiguracion(ConfigDocumento)); // doc.CFG as it was received
    NombreRespaldo = "RESPALDO";
    MinutosRespaldo = 10;
    ASSERT_TRUE(Abrir(recibido));
    EXPECT_EQ(NombreRespaldo, "RESPALDO");
    ahora += 601;
    ComprobarRespaldo(RelojDeRespaldo, false);
    EXPECT_EQ(LeerBytes(mia), "la escuela del usuario");
    EXPECT_TRUE(fs::is_regular_file(UnirRuta(CarpetaPrograma, "RESPALDO.DAT")));

    // No: the user's file stays, the backups go beside it, and the bar says where.
    NombreRespaldo = "MIESCUELA";
    MinutosRespaldo = 1;
    InterfazDePrueba().Esperar("MIESCUELA.DAT no es una copia de respaldo de este programa. \xC2\xBFSustituirlo", IDNO);
    tic();
    EXPECT_NE(Utf8DeLatin1(InterfazDePrueba().Mensajes().back().texto).find(aparte), std::string::npos);
    EXPECT_EQ(LeerBytes(mia), "la escuela del usuario");
    ASSERT_TRUE(fs::is_regular_file(aparte));
    EXPECT_EQ(Utf8DeLatin1(InterfazDePrueba().Estados().back()), "Copia de respaldo salvada en " + aparte);
    fs::remove(aparte);
    tic();
    tic();
    EXPECT_EQ(InterfazDePrueba().Mensajes().size(), 1u);
    EXPECT_TRUE(fs::is_regular_file(aparte));
    EXPECT_EQ(LeerBytes(mia), "la escuela del usuario");
    // What a command said it did stays in the bar.
    EscribirEstadoFijo("Horario salvado en doc.dat");
    tic();
    EscribirEstado("");
    EXPECT_EQ(InterfazDePrueba().Estados().back(), "Horario salvado en doc.dat");

    // Yes: replaced, and then the program's own; a file of the user's put there is asked about again.
    const std::string otra = UnirRuta(CarpetaPrograma, "OTRA.DAT");
    std::ofstream(otra) << "otra del usuario";
    NombreRespaldo = "OTRA";
    InterfazDePrueba().Esperar("OTRA.DAT no es una copia de respaldo", IDYES);
    tic();
    EXPECT_NE(LeerBytes(otra), "otra del usuario");
    tic();
    EXPECT_EQ(InterfazDePrueba().Mensajes().size(), 2u);
    fs::remove(otra);
    std::ofstream(otra) << "otra vez del usuario";
    InterfazDePrueba().Esperar("OTRA.DAT no es una copia de respaldo", IDNO);
    tic();
    EXPECT_EQ(LeerBytes(otra), "otra vez del usuario");
}

// Beside a file at the backup's name that is not the program's, the backups
// go under a free name: nothing there, or the program's own copy. A link, a
// FIFO, a folder or a file of the user's is passed over and stays as it is.
// The answer is kept with the record, so a new start does not ask again, and
// the name the question gave stays the backups' name: turned into a link or
// a FIFO (even during the copy) it is refused and told, into a file of the
// user's it is kept and told.
TEST_F(EstadosTest, UnNombreLibreNoEsUnEnlaceNiUnaFifo) {
    RespaldoCadaMinuto();
    const std::string curso = Escribir(EscuelaPequena(), "curso.dat");
    ASSERT_TRUE(Abrir(curso));
    const std::string respaldo = UnirRuta(CarpetaPrograma, "RESPALDO.DAT");
    const std::string uno = UnirRuta(CarpetaPrograma, "RESPALDO_1.DAT");
    const std::string dos = UnirRuta(CarpetaPrograma, "RESPALDO_2.DAT");
    const std::string delUsuario = UnirRuta(documentos_, "del-usuario.dat");
    // Compared whole, not printed: a backup written over them is a whole database.
    auto intacto = [&] {
        EXPECT_TRUE(LeerBytes(respaldo) == "de otra escuela") << respaldo << " overwritten";
        EXPECT_TRUE(LeerBytes(delUsuario) == "del usuario") << delUsuario << " overwritten";
    };
    auto poner = [&](const std::string& ruta, const std::string& clase) {
        fs::remove_all(ruta);
        if (clase == "enlace")
            fs::create_symlink(delUsuario, ruta);
        else if (clase == "FIFO")
            ASSERT_EQ(::mkfifo(ruta.c_str(), 0600), 0);
        else if (clase == "carpeta")
            fs::create_directory(ruta);
        else
            std::ofstream(ruta) << "del usuario";
    };
    std::ofstream(respaldo) << "de otra escuela";
    std::ofstream(delUsuario) << "del usuario";
    for (const std::string clase : {"enlace", "FIFO", "carpeta", "archivo"}) {
        SCOPED_TRACE(clase);
        fs::remove(RutaRegistroRespaldos());
        fs::remove(dos);
        OlvidarRespaldos();
        ASSERT_NO_FATAL_FAILURE(poner(uno, clase));
        InterfazDePrueba().Esperar(
            respaldo +
                " no es una copia de respaldo de este programa. \xC2\xBFSustituirlo por la "
                "copia de respaldo?\n\nSi responde No, la copia de respaldo se salvar\xC3\xA1 en " +
                dos + ".",
            IDNO);
        Tic();
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dos)));
        EXPECT_EQ(Utf8DeLatin1(InterfazDePrueba().Estados().back()), "Copia de respaldo salvada en " + dos);
        EXPECT_EQ(clase == "enlace", fs::is_symlink(uno));
        EXPECT_EQ(clase == "FIFO", fs::is_fifo(fs::symlink_status(uno)));
        intacto();
    }

    // A new start: no question, the backups still go to the name it gave.
    OlvidarRespaldos();
    fs::remove(dos);
    Tic();
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dos)));
    EXPECT_EQ(InterfazDePrueba().Pendientes(), 0u);

    for (const std::string clase : {"enlace", "FIFO", "archivo"}) {
        SCOPED_TRACE(clase);
        ASSERT_NO_FATAL_FAILURE(poner(dos, clase));
        InterfazDePrueba().Esperar(
            clase == "enlace" ? "No se ha podido salvar el horario en " + dos + ".\nes un enlace simb\xC3\xB3lico"
            : clase == "FIFO"
                ? dos + ": es una FIFO"
                : "La copia de respaldo no se ha hecho: " + dos + " no es una copia de respaldo de este programa");
        Tic();
        Tic();
        EXPECT_EQ(InterfazDePrueba().Pendientes(), 0u);
        EXPECT_EQ(clase == "enlace", fs::is_symlink(dos));
        EXPECT_EQ(clase == "FIFO", fs::is_fifo(fs::symlink_status(dos)));
        intacto();
        // Free again, the backups go on there.
        fs::remove(dos);
        Tic();
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dos)));
    }

    // A link put at the name while the copy is written is not followed either.
    AntesDelRenombrado = [&](const std::string& destino) {
        if (destino == dos) poner(dos, "enlace");
    };
    InterfazDePrueba().Esperar(dos + ": es un enlace simb\xC3\xB3lico");
    Tic();
    AntesDelRenombrado = nullptr;
    EXPECT_TRUE(fs::is_symlink(dos));
    intacto();
}

// A file of the user's moved onto the backup's name while the copy is renamed
// there is put back, not deleted, and the backup that could not be made is
// told; the next backup asks about that file as about any file of the user's.
TEST_F(EstadosTest, UnArchivoPuestoEnElRespaldoMientrasSeRenombraSeQueda) {
    RespaldoCadaMinuto();
    const std::string curso = Escribir(EscuelaPequena(), "curso.dat");
    ASSERT_TRUE(Abrir(curso));
    const std::string respaldo = UnirRuta(CarpetaPrograma, "RESPALDO.DAT");
    const std::string mio = UnirRuta(CarpetaPrograma, "mio.dat");
    Tic();
    ASSERT_TRUE(fs::is_regular_file(respaldo));
    std::ofstream(mio) << "del usuario";
    AntesDelRenombrado = [&](const std::string& destino) {
        if (destino == respaldo) fs::rename(mio, respaldo);
    };
    InterfazDePrueba().Esperar("No se ha podido salvar el horario en " + respaldo + ".\nNo se puede escribir " +
                               respaldo +
                               ": otro programa ha puesto o cambiado el archivo mientras se escrib\xC3\xAD"
                               "a; se ha dejado como est\xC3\xA1");
    Tic();
    AntesDelRenombrado = nullptr;
    EXPECT_EQ(InterfazDePrueba().Pendientes(), 0u);
    EXPECT_EQ(LeerBytes(respaldo), "del usuario");
    for (const auto& e : fs::directory_iterator(CarpetaPrograma))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
    InterfazDePrueba().Esperar("RESPALDO.DAT no es una copia de respaldo de este programa", IDNO);
    Tic();
    EXPECT_EQ(LeerBytes(respaldo), "del usuario");
    EXPECT_TRUE(fs::is_regular_file(UnirRuta(CarpetaPrograma, "RESPALDO_1.DAT")));
}

// The backup replaces only the file it was allowed to: a file another
// program puts at the name after the look (here while the user is asked
// about the one there before) is not the one the user said Yes to, and
// stays.
TEST_F(EstadosTest, UnArchivoPuestoEnElRespaldoTrasAceptarloSeQueda) {
    RespaldoCadaMinuto();
    const std::string curso = Escribir(EscuelaPequena(), "curso.dat");
    ASSERT_TRUE(Abrir(curso));
    const std::string respaldo = UnirRuta(CarpetaPrograma, "RESPALDO.DAT");
    const std::string otro = UnirRuta(CarpetaPrograma, "otro.dat");
    std::ofstream(respaldo) << "del usuario";
    std::ofstream(otro) << "de otro programa";
    InterfazDePrueba().Esperar("RESPALDO.DAT no es una copia de respaldo", IDYES, [&] { fs::rename(otro, respaldo); });
    InterfazDePrueba().Esperar("otro programa ha puesto o cambiado el archivo mientras se escrib\xC3\xAD"
                               "a; se ha dejado como est\xC3\xA1");
    Tic();
    EXPECT_EQ(InterfazDePrueba().Pendientes(), 0u);
    EXPECT_EQ(LeerBytes(respaldo), "de otro programa");
    for (const auto& e : fs::directory_iterator(CarpetaPrograma))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
}

// The record of the backups is the program's own file: a link there is never
// followed and what it names stays as it was; a link or a FIFO there is told
// once, with the reason, and the backups of this run are still known as the
// program's own (none is asked about).
TEST_F(EstadosTest, ElRegistroDeRespaldosNoSigueEnlaces) {
    long long ahora = 1000;
    SegundosActuales = [&] { return ahora; };
    MinutosRespaldo = 1;
    const std::string curso = Escribir(EscuelaPequena(), "curso.dat");
    const std::string registro = RutaRegistroRespaldos();
    const std::string respaldo = UnirRuta(CarpetaPrograma, "RESPALDO.DAT");
    const std::string victima = UnirRuta(documentos_, "victima.txt");
    ASSERT_TRUE(Abrir(curso));
    for (const char* clase : {"enlace", "FIFO"}) {
        SCOPED_TRACE(clase);
        // A backup recorded as it should be first; then none is there.
        fs::remove(registro);
        ahora += 61;
        ComprobarRespaldo(RelojDeRespaldo, false);
        ASSERT_TRUE(fs::is_regular_file(fs::symlink_status(registro)));
        fs::remove(registro);
        fs::remove(respaldo);
        std::ofstream(victima) << "del usuario";
        const bool enlace = std::string(clase) == "enlace";
        if (enlace)
            fs::create_symlink(victima, registro);
        else
            ASSERT_EQ(::mkfifo(registro.c_str(), 0600), 0);
        InterfazDePrueba().Esperar("No se ha podido anotar la copia de respaldo en " + registro +
                                   (enlace ? ": es un enlace simb\xC3\xB3lico" : ": es una FIFO"));
        for (int k = 0; k < 3; ++k) {
            ahora += 61;
            ComprobarRespaldo(RelojDeRespaldo, false);
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(respaldo))) << k;
        }
        EXPECT_EQ(InterfazDePrueba().Pendientes(), 0u);
        EXPECT_EQ(LeerBytes(victima), "del usuario");
        EXPECT_EQ(enlace, fs::is_symlink(registro));
        EXPECT_EQ(!enlace, fs::is_fifo(fs::symlink_status(registro)));
    }
    fs::remove(registro);
    // Once the record can be written the backup is known there, private to the user.
    ahora += 61;
    ComprobarRespaldo(RelojDeRespaldo, false);
    ASSERT_TRUE(fs::is_regular_file(fs::symlink_status(registro)));
    EXPECT_NE(LeerBytes(registro).find(respaldo), std::string::npos);
    EXPECT_EQ(fs::status(registro).permissions() & (fs::perms::group_all | fs::perms::others_all), fs::perms::none);
}

// A backup that cannot be written says so once, and again only after one
// has succeeded; a link at the backup's name is refused, its target untouched.
TEST_F(EstadosTest, UnRespaldoFallidoSeDiceUnaVezHastaQueVuelvaABienSalir) {
    RespaldoCadaMinuto();
    const std::string curso = Escribir(EscuelaPequena(), "curso.dat");
    ASSERT_TRUE(Abrir(curso));
    const std::string respaldo = UnirRuta(CarpetaPrograma, "RESPALDO.DAT");
    ASSERT_EQ(::mkfifo(respaldo.c_str(), 0600), 0);
    InterfazDePrueba().Esperar("es una FIFO");
    Tic();
    EXPECT_EQ(InterfazDePrueba().Pendientes(), 0u);
    Tic();
    Tic();
    EXPECT_TRUE(fs::is_fifo(respaldo));
    fs::remove(respaldo);
    Tic();
    EXPECT_TRUE(fs::is_regular_file(respaldo));
    fs::remove(respaldo);
    // A link to a user's file: refused, told again after the success.
    const std::string delUsuario = UnirRuta(documentos_, "del-usuario.DAT");
    std::ofstream(delUsuario) << "del usuario";
    fs::create_symlink(delUsuario, respaldo);
    InterfazDePrueba().Esperar("es un enlace simb\xC3\xB3lico");
    Tic();
    Tic();
    EXPECT_EQ(LeerBytes(delUsuario), "del usuario");
    EXPECT_EQ(InterfazDePrueba().Mensajes().size(), 2u);
}

} // namespace
