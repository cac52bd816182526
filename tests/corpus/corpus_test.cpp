// A corpus of hostile documents and side files, written here from one sound
// document: truncations, flipped bytes, out-of-range numbers and wrong types
// in every table, blobs of wrong sizes, ring links anywhere, triggers and
// views, huge sparse files, FIFOs and links to them. Each case runs in a child
// process bounded in time: the document is opened and, when it opens, every
// generation operation runs on it and its result is saved and checked with
// the benchmark's checker. A case fails on a sanitizer report (the child
// dies), on a hang, on a clash in a saved result and on a refusal that says
// nothing. The test command runs a fixed sample of each test's cases that
// covers every class of them; ZARVIS_CORPUS_COMPLETO=1 (tests/corpus/completo.sh)
// runs them all.

#include "constructor/constructor_documento.h"
#include "engine/generacion.h"
#include "fixtures/operaciones_prueba.h"
#include "model/modelo.h"
#include "model/modulo.h"
#include "model/servicios.h"
#include "platform/archivos.h"
#include "platform/conexion.h"
#include "platform/interfaz.h"
#include "platform/texto.h"
#include "shell/documento.h"
#include "support/interfaz_prueba.h"
#include "support/plazo_prueba.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// No window: every question is answered No, every message counted and
// written to the case's output (shown when the case fails).
class InterfazCorpus : public InterfazUsuario {
public:
    int Mensaje(const std::string& texto, const std::string& titulo, int flags) override {
        ++mensajes;
        std::printf("mensaje: %s\n", Utf8DeLatin1(texto).c_str());
        const int botones = flags & MB_TIPOBOTONES;
        return botones == MB_YESNO || botones == MB_YESNOCANCEL ? IDNO : IDOK;
    }
    int mensajes = 0;
};

ConstructorDocumento EscuelaCorpus() {
    ConstructorDocumento d;
    d.Marco(5, 6).Cortes({3});
    for (const char* n : {"MAT", "LEN", "ING", "REL", "VAL", "FRA", "LAT", "EF"})
        d.NombreAsig(n, n);
    for (const char* p : {"ANA", "BEA", "CAR", "DAN", "EVA"})
        d.Profesor(p, p, "Dep", "x@ejemplo.es");
    const int g1 = d.Grupo("1A", "1ESO", "1", "A", 25);
    d.Grupo("1B", "1ESO", "1", "B", 24);
    d.Aula("A1");
    d.Aula("A2");
    const int lab = d.Aula("LAB");
    d.Marcar(d.GrupoEn(g1).CUAD, 4, 5, 5, 'z');
    d.Marcar(d.AulaEn(lab).CUAD, 0, 0, 5, '2');
    const int mat = d.Linea("MAT", "1A", "ANA", "A1", "4", "211");
    d.Linea("MAT", "1B", "ANA", "A2", "3", "111");
    const int len = d.Linea("LEN", "1A", "BEA", "A1", "3", "21");
    d.Linea("ING", "1B", "CAR", "A2", "3", "111");
    const int rel = d.Linea("REL", "1A", "DAN", "A1", "1", "1");
    const int val = d.Linea("VAL", "1A", "EVA", "LAB", "1", "1");
    d.Conexion(1, {rel, val}, "1");
    const int fra = d.Linea("FRA", "1B", "EVA", "A2", "2", "11");
    const int lat = d.Linea("LAT", "1B", "BEA", "LAB", "2", "11");
    d.ConexionFlexible(2, {fra, lat}, {1, 2}, "11");
    d.ConstruirSesiones();
    d.Colocar(d.SesionesDeLinea(mat)[0], d.Franja(0, 0));
    d.Colocar(d.SesionesDeLinea(mat)[1], d.Franja(1, 3));
    d.Colocar(d.SesionesDeLinea(len)[0], d.Franja(2, 1));
    d.Colocar(d.SesionesDeConexion(1)[0], d.Franja(3, 4));
    d.Comentario('P', 0, "Comentario de profesora");
    d.ComentarioSolucion("Soluci\xF3n");
    d.TextoLibre(d.Franja(4, 0), 1, -1, -1, {"Guardia"});
    return d;
}

// One hostile case: how to make its files from the sound document.
struct Caso {
    std::string nombre;
    // Damages the document at `ruta` (a copy of the sound one).
    std::function<void(const std::string& ruta)> danar;
    // The classes it stands for (a table, a value, a size); the sample
    // holds at least one case of each.
    std::vector<std::string> clases = {};
};

bool CorpusCompleto() {
    const char* v = std::getenv("ZARVIS_CORPUS_COMPLETO");
    return v && std::string(v) == "1";
}

// A fixed sample of `casos`: in an order drawn from a fixed seed, each case
// that brings a class not yet held, then more until there are `minimo`;
// in the cases' own order.
std::vector<Caso> Muestra(const std::vector<Caso>& casos, std::size_t minimo) {
    std::vector<std::size_t> orden(casos.size());
    for (std::size_t k = 0; k < orden.size(); ++k)
        orden[k] = k;
    std::mt19937 azar(63);
    for (std::size_t k = orden.size(); k > 1; --k)
        std::swap(orden[k - 1], orden[azar() % k]);
    std::vector<bool> elegido(casos.size());
    std::set<std::string> vistas;
    std::size_t n = 0;
    for (std::size_t k : orden) {
        bool nueva = false;
        for (const std::string& c : casos[k].clases)
            nueva = vistas.insert(c).second || nueva;
        if (nueva) elegido[k] = true, ++n;
    }
    for (std::size_t k : orden)
        if (n < minimo && !elegido[k]) elegido[k] = true, ++n;
    std::vector<Caso> r;
    for (std::size_t k = 0; k < casos.size(); ++k)
        if (elegido[k]) r.push_back(casos[k]);
    return r;
}

class Corpus : public ::testing::Test {
protected:
    // Once, after the test's start values (the model's arrays) are in place.
    void SetUp() override {
        RestablecerModelo();
        if (sano_) return;
        carpeta_ = new std::string(NuevaCarpetaPrueba("corpus"));
        programa_ = new std::string(*carpeta_ + "/programa");
        std::string error;
        ASSERT_TRUE(PrepararCarpetaPrograma(*programa_, CarpetaSuministrada(), error)) << error;
        sano_ = new std::string(*carpeta_ + "/sano.dat");
        ASSERT_TRUE(EscuelaCorpus().Escribir(*sano_, UnirRuta(CarpetaSuministrada(), "dbrefer/zarvis.db"), &error))
            << error;
        InicializarDatos();
        BorrarSolucion(true);
    }

    // Runs the sample of `todos` (all of them for the whole corpus), each case
    // in a child process of its own, two at a time, within the bound of a
    // wait: one that outruns it is taken as hung. The sample has a bound of
    // its own, below ctest's limit, should many cases hang; no child
    // outlives the test program.
    void Ejecutar(const std::vector<Caso>& todos, std::size_t minimo = SIZE_MAX) {
        const std::vector<Caso> casos = CorpusCompleto() ? todos : Muestra(todos, minimo);
        struct Hijo {
            pid_t pid;
            std::string nombre, salida;
            Plazo plazo;
        };
        std::vector<Hijo> vivos;
        std::size_t siguiente = 0;
        auto terminar = [&](Hijo& h, int estado, bool colgado) {
            std::string texto;
            LeerArchivo(h.salida, texto, 1 << 20);
            if (colgado)
                ADD_FAILURE() << h.nombre << ": " << h.plazo.Motivo() << "\n" << texto;
            else if (!WIFEXITED(estado) || WEXITSTATUS(estado) != 0)
                ADD_FAILURE() << h.nombre << ": "
                              << (WIFSIGNALED(estado) ? "se\xC3\261al " + std::to_string(WTERMSIG(estado))
                                                      : "estado " + std::to_string(WEXITSTATUS(estado)))
                              << "\n"
                              << texto;
        };
        const pid_t padre = ::getpid();
        bool fallo = false;
        // Starts cases while fewer than two run, and takes those that ended
        // or outran their bound; true once every case has ended.
        auto ronda = [&] {
            while (!fallo && vivos.size() < 2 && siguiente < casos.size()) {
                const Caso& c = casos[siguiente++];
                const std::string dir = *carpeta_ + "/caso" + std::to_string(contador_++);
                fs::create_directories(dir);
                const std::string ruta = dir + "/hostil.dat";
                fs::copy_file(*sano_, ruta);
                c.danar(ruta);
                const std::string salida = dir + "/salida.txt";
                std::fflush(nullptr);
                const pid_t pid = ::fork();
                if (pid < 0) {
                    ADD_FAILURE() << c.nombre << ": no process for the case";
                    fallo = true;
                    break;
                }
                if (pid == 0) {
                    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
                    if (::getppid() != padre) ::_exit(1);
                    const int fd = ::open(salida.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
                    ::dup2(fd, 1);
                    ::dup2(fd, 2);
                    const int r = Caso_(dir, ruta);
                    std::fflush(nullptr);
                    ::_exit(r);
                }
                vivos.push_back({pid, c.nombre, salida, Plazo("the case " + c.nombre + " to end", SegundosEspera)});
            }
            for (std::size_t k = 0; k < vivos.size();) {
                int estado = 0;
                const pid_t r = ::waitpid(vivos[k].pid, &estado, WNOHANG);
                const bool vencido = r == 0 && vivos[k].plazo.Vencido();
                if (r == 0 && !vencido) {
                    ++k;
                    continue;
                }
                if (vencido) {
                    ::kill(vivos[k].pid, SIGKILL);
                    ::waitpid(vivos[k].pid, &estado, 0);
                }
                terminar(vivos[k], estado, vencido);
                vivos.erase(vivos.begin() + static_cast<long>(k));
            }
            return vivos.empty() && (fallo || siguiente == casos.size());
        };
        // The whole corpus may take each case's bound, two at a time.
        const int segundos = CorpusCompleto() ? static_cast<int>(casos.size()) * SegundosEspera : SegundosEsperaLarga;
        if (LlegaSinEventos(ronda, "the sample's cases to end", segundos)) return;
        std::string quedan;
        for (Hijo& h : vivos) {
            ::kill(h.pid, SIGKILL);
            ::waitpid(h.pid, nullptr, 0);
            quedan += " " + h.nombre;
        }
        ADD_FAILURE() << Plazo("the sample's cases to end", segundos).Motivo() << " Running:" << quedan
                      << "; not started: " << casos.size() - siguiente << ".";
    }

    // The child: open the document and, when it opens, run every operation on it.
    static int Caso_(const std::string& dir, const std::string& ruta) {
        InterfazCorpus interfaz;
        FijarInterfaz(&interfaz);
        NombreRespaldo = "RESPALDO";
        EsperaCopiaBak = 0;
        std::string error;
        const std::string programa = dir + "/programa";
        if (!PrepararCarpetaPrograma(programa, CarpetaSuministrada(), error)) return 10;
        CarpetaPrograma = programa;
        TDataMod propio(programa);
        if (!ReiniciarBasesTrabajo()) return 11;
        AbrirDocumento(ruta);
        if (!DatosCargados) {
            if (interfaz.mensajes == 0) {
                std::printf("rechazado sin mensaje\n");
                return 4;
            }
            return 0;
        }
        PrepararOperacionesSinVentana();
        for (int i = 1; i <= static_cast<int>(Operacion::Optimizar); ++i) {
            const auto op = static_cast<Operacion>(i);
            EjecutarOperacionSinVentana(op);
            int colocadas = 0;
            for (int k = 0; k <= UltimaSesion; ++k)
                colocadas += ListaSesiones[k].posicion >= 0;
            std::printf("%s: %d de %d colocadas\n", NombreOperacion(op), colocadas, UltimaSesion + 1);
            for (const std::string& f : FallosDelResultado(dir + "/resultado.dat")) {
                // Only what two things in one place, or outside the week, would be.
                if (f.find("dos veces") == std::string::npos && f.find("capacidad") == std::string::npos &&
                    f.find("fuera de la semana") == std::string::npos && f.find("no se pudo") == std::string::npos)
                    continue;
                std::printf("%s: %s\n", NombreOperacion(op), f.c_str());
                return 3;
            }
        }
        return 0;
    }

    static std::string* carpeta_;
    static std::string* programa_;
    static std::string* sano_;
    static int contador_;
};

std::string* Corpus::carpeta_ = nullptr;
std::string* Corpus::programa_ = nullptr;
std::string* Corpus::sano_ = nullptr;
int Corpus::contador_ = 0;

void Sql(const std::string& ruta, const std::string& sql) {
    ConexionSQLite con(ruta);
    if (con.Abrir()) con.Ejecutar(sql);
}

std::vector<std::pair<std::string, std::vector<ColumnaSQL>>> Esquema(const std::string& ruta) {
    ConexionSQLite con(ruta);
    std::vector<std::pair<std::string, std::vector<ColumnaSQL>>> r;
    if (!con.Abrir()) return r;
    for (const std::string& t : con.Tablas())
        r.emplace_back(t, con.Columnas(t));
    return r;
}

// A link at `ruta` to a FIFO made beside it: the case's own folder, never /dev.
void EnlaceAFifo(const std::string& ruta) {
    const std::string fifo = ruta + ".fifo";
    ::mkfifo(fifo.c_str(), 0600);
    fs::create_symlink(NombreDeRuta(fifo), ruta);
}

long long Tamano(const std::string& ruta) {
    std::error_code ec;
    return static_cast<long long>(fs::file_size(ruta, ec));
}

TEST_F(Corpus, DocumentosTruncados) {
    std::vector<Caso> casos;
    const long long n = Tamano(*sano_);
    for (long long corte : {0LL, 5LL, 16LL, 99LL, 100LL, 1000LL, 1024LL, 4095LL, 4096LL, 4097LL, n / 3, n / 2, n - 4097,
                            n - 4096, n - 1000, n - 1})
        casos.push_back({"truncado en " + std::to_string(corte),
                         [corte](const std::string& r) { fs::resize_file(r, static_cast<std::uintmax_t>(corte)); }});
    Ejecutar(casos);
}

TEST_F(Corpus, BytesVolteados) {
    std::vector<Caso> casos;
    for (int semilla = 1; semilla <= 24; ++semilla)
        casos.push_back({"bytes volteados, semilla " + std::to_string(semilla), [semilla](const std::string& r) {
                             std::string d;
                             LeerArchivo(r, d);
                             std::mt19937 azar(static_cast<unsigned>(semilla));
                             // The header's first 100 bytes stay: the damage is in the pages.
                             for (int k = 0; k < 6; ++k) {
                                 const std::size_t i = 100 + azar() % (d.size() - 100);
                                 d[i] = static_cast<char>(d[i] ^ (1u << (azar() % 8)));
                             }
                             EscribirArchivoSeguro(r, d);
                         }});
    Ejecutar(casos, 6);
}

TEST_F(Corpus, NumerosFueraDeRangoEnCadaTabla) {
    std::vector<Caso> casos;
    for (const auto& [tabla, columnas] : Esquema(*sano_)) {
        for (const char* valor : {"-1", "2147483647", "32767", "-9223372036854775808"}) {
            std::string sets;
            for (const ColumnaSQL& c : columnas) {
                const std::string t = MayusculasLatin1(c.tipo);
                if (t.find("CHAR") != std::string::npos || t.find("TEXT") != std::string::npos ||
                    t.find("BLOB") != std::string::npos)
                    continue;
                sets += (sets.empty() ? "" : ",") + IdentificadorSQL(c.nombre) + "=" + valor;
            }
            if (sets.empty()) continue;
            const std::string sql = "UPDATE " + IdentificadorSQL(tabla) + " SET " + sets;
            casos.push_back({tabla + " = " + valor,
                             [sql](const std::string& r) { Sql(r, sql); },
                             {"tabla " + tabla, std::string("valor ") + valor}});
        }
    }
    Ejecutar(casos, 0);
}

TEST_F(Corpus, TiposErroneosEnCadaTabla) {
    std::vector<Caso> casos;
    for (const auto& [tabla, columnas] : Esquema(*sano_)) {
        for (const char* valor : {"'texto'", "x'00ff00ff'", "NULL", "1.5e300"}) {
            std::string sets;
            for (const ColumnaSQL& c : columnas)
                sets += (sets.empty() ? "" : ",") + IdentificadorSQL(c.nombre) + "=" + valor;
            const std::string sql = "UPDATE " + IdentificadorSQL(tabla) + " SET " + sets;
            casos.push_back({tabla + " = " + valor,
                             [sql](const std::string& r) { Sql(r, sql); },
                             {"tabla " + tabla, std::string("valor ") + valor}});
        }
    }
    Ejecutar(casos, 0);
}

TEST_F(Corpus, BlobsDeTamanoErroneo) {
    std::vector<Caso> casos;
    const struct {
        const char* tabla;
        const char* columna;
    } blobs[] = {{"SOL", "sesion"}, {"CONEX", "MATSES"}, {"Textocel", "texto"}};
    for (const auto& b : blobs)
        for (const char* largo : {"0", "1", "103", "105", "129", "131", "300000"}) {
            const std::string sql = std::string("UPDATE ") + b.tabla + " SET " + b.columna + "=zeroblob(" + largo +
                                    ") WHERE rowid IN (SELECT rowid FROM " + b.tabla + " LIMIT 2)";
            casos.push_back({std::string(b.tabla) + "." + b.columna + " de " + largo + " bytes",
                             [sql](const std::string& r) { Sql(r, sql); },
                             {std::string(b.tabla) + "." + b.columna, std::string("largo ") + largo}});
        }
    // A cell table shorter than its rows and columns say, and one far longer.
    casos.push_back({"MATSES corto",
                     [](const std::string& r) { Sql(r, "UPDATE CONEX SET MATSES=substr(MATSES,1,length(MATSES)-30)"); },
                     {"MATSES corto"}});
    casos.push_back({"NFIL y NCOL enormes",
                     [](const std::string& r) { Sql(r, "UPDATE CONEX SET NFIL=200, NCOL=60"); },
                     {"NFIL y NCOL"}});
    Ejecutar(casos, 0);
}

TEST_F(Corpus, AnillosAlAzar) {
    std::vector<Caso> casos;
    for (int semilla = 1; semilla <= 12; ++semilla)
        casos.push_back({"anillos al azar, semilla " + std::to_string(semilla), [semilla](const std::string& r) {
                             ConexionSQLite con(r);
                             if (!con.Abrir()) return;
                             std::vector<std::pair<long long, std::string>> filas;
                             SentenciaSQL s = con.Preparar("SELECT top, sesion FROM SOL");
                             while (s.Siguiente())
                                 filas.emplace_back(s.Entero(0), s.Blob(1));
                             std::mt19937 azar(static_cast<unsigned>(semilla));
                             SentenciaSQL u = con.Preparar("UPDATE SOL SET sesion=?1 WHERE top=?2");
                             for (auto& [top, b] : filas) {
                                 if (b.size() != 104) continue;
                                 // Links anywhere, positions and parts here and there.
                                 const int sig = static_cast<int>(azar() % filas.size());
                                 for (int k = 0; k < 4; ++k)
                                     b[52 + k] = static_cast<char>((sig >> (8 * k)) & 0xFF);
                                 if (azar() % 3 == 0) {
                                     const int pos = static_cast<int>(azar() % 70) - 5;
                                     for (int k = 0; k < 4; ++k)
                                         b[60 + k] = static_cast<char>((pos >> (8 * k)) & 0xFF);
                                 }
                                 if (azar() % 4 == 0) b[76 + azar() % 6] = static_cast<char>(azar());
                                 u.VincularBlob(1, b.data(), b.size());
                                 u.VincularEntero(2, top);
                                 u.Ejecutar();
                             }
                         }});
    Ejecutar(casos, 4);
}

TEST_F(Corpus, DisparadoresYVistas) {
    const std::vector<Caso> casos = {
        {"disparador que ignora las sesiones",
         [](const std::string& r) {
             Sql(r, "CREATE TRIGGER t1 BEFORE INSERT ON SOL BEGIN SELECT RAISE(IGNORE); END");
         }},
        {"disparador que aborta al borrar",
         [](const std::string& r) {
             Sql(r, "CREATE TRIGGER t2 BEFORE DELETE ON CONFIG BEGIN SELECT RAISE(ABORT,'no'); END");
         }},
        {"vista recursiva en lugar de Asig",
         [](const std::string& r) {
             Sql(r, "DROP TABLE Asig; CREATE VIEW Asig AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 "
                    "FROM n) SELECT i AS ID FROM n");
         }},
        {"vista recursiva en lugar de CONFIG",
         [](const std::string& r) {
             Sql(r, "DROP TABLE CONFIG; CREATE VIEW CONFIG AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT "
                    "i+1 FROM n) SELECT i AS nDias, i AS nHoras FROM n");
         }},
        {"vista de m\xC3\xA1s", [](const std::string& r) { Sql(r, "CREATE VIEW extra AS SELECT * FROM SOL"); }},
        {"\xC3\xADndice con expresi\xC3\xB3n",
         [](const std::string& r) { Sql(r, "CREATE INDEX i1 ON SOL (top / (top - top))"); }},
        {"SOL con un valor por defecto enorme y columnas de m\xC3\xA1s",
         [](const std::string& r) {
             Sql(r, "CREATE TABLE S2 (top INTEGER, sesion BLOB, pad BLOB DEFAULT (zeroblob(200000))); INSERT INTO S2 "
                    "(top, sesion, pad) SELECT top, sesion, NULL FROM SOL; DROP TABLE SOL; ALTER TABLE S2 RENAME TO "
                    "SOL");
         }},
        {"documento en modo WAL", [](const std::string& r) { Sql(r, "PRAGMA journal_mode=WAL"); }},
    };
    Ejecutar(casos);
}

TEST_F(Corpus, ArchivosEnormesYLaterales) {
    const std::vector<Caso> casos = {
        {"disperso de 3 GiB", [](const std::string& r) { fs::resize_file(r, 3ULL << 30); }},
        {"disperso de 256 MiB", [](const std::string& r) { fs::resize_file(r, 256ULL << 20); }},
        {"configuraci\xC3\xB3n del documento como FIFO",
         [](const std::string& r) { ::mkfifo((r.substr(0, r.size() - 4) + ".CFG").c_str(), 0600); }},
        {"configuraci\xC3\xB3n del documento como enlace a una FIFO",
         [](const std::string& r) { EnlaceAFifo(r.substr(0, r.size() - 4) + ".CFG"); }},
        {"diario del documento como FIFO", [](const std::string& r) { ::mkfifo((r + "-journal").c_str(), 0600); }},
        {"WAL del documento como FIFO", [](const std::string& r) { ::mkfifo((r + "-wal").c_str(), 0600); }},
        {"memoria compartida del documento como enlace a una FIFO",
         [](const std::string& r) { EnlaceAFifo(r + "-shm"); }},
        {"documento como FIFO",
         [](const std::string& r) {
             fs::remove(r);
             ::mkfifo(r.c_str(), 0600);
         }},
        {"documento como enlace a una FIFO",
         [](const std::string& r) {
             fs::remove(r);
             EnlaceAFifo(r);
         }},
        {"documento como carpeta",
         [](const std::string& r) {
             fs::remove(r);
             fs::create_directory(r);
         }},
    };
    Ejecutar(casos);
}

} // namespace
