// Times the dataset layer on a lines table of 10,000 rows shaped like Asig:
// bulk write, read back, re-order by two fields, filter, walk, and a
// renumbering pass that edits and posts every row. Run in Release.

#include "platform/tabladatos.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

// Runs TablaDatos and ConexionSQLite through a fixed series of steps on one SQLite table in a
// temporary folder and prints how long each takes. Two table objects share the connection: t
// writes the rows and empties the table at the end, while otra reads, sorts, filters and renumbers
// them. The steps depend on their order, since each works on the rows and settings left by the
// earlier ones. A failed check ends the run through Fallo.
const char* kEsquema =
    "CREATE TABLE Asig (N INTEGER, ID INTEGER, ASIG TEXT(10), NOMASIG TEXT(80), GRUP TEXT(10), PROF TEXT(10), "
    "AULA0 TEXT(10), AULA1 TEXT(10), AULA2 TEXT(10), AULA3 TEXT(10), AULA4 TEXT(10), ACTIV TEXT(10), "
    "EDIFICIO TEXT(1), NALUM TEXT(4), NHORAS TEXT(3), SESI TEXT(28), TIPO TEXT(1), NCON TEXT(3), "
    "SESICON TEXT(28), NCONFLEX TEXT(3), NIVELCON TEXT(2), PREF TEXT(80), CUAD TEXT(400), MARCA INTEGER, "
    "CCONCIERTO TEXT(20), BANDAH TEXT(1), PROFN INTEGER, GRUPN INTEGER, AULAN INTEGER, N2 INTEGER)";

constexpr int kFilas = 10000;

// Times a scope: the constructor starts the clock and the destructor prints, so a step is whatever
// lies between the declaration and the closing brace. Only the label's pointer is kept, so the
// text must outlive the object, as a string literal does.
class Cronometro {
public:
    explicit Cronometro(const char* paso) : paso_(paso), inicio_(std::chrono::steady_clock::now()) {}
    ~Cronometro() {
        double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inicio_).count();
        std::printf("%-44s %9.1f ms\n", paso_, ms);
    }

private:
    const char* paso_;
    std::chrono::steady_clock::time_point inicio_;
};

// std::exit does not destroy main's locals, so the timer of the step that failed prints nothing.
void Fallo(const std::string& que) {
    std::fprintf(stderr, "error: %s\n", que.c_str());
    std::exit(1);
}

// Values derive from the row index, so every run writes the same data. For i = 100 the row gets N
// 101, teacher P100 (700 mod 300), PROFN 110, group G100 and room A10. N2 is the one column not
// written here; the renumbering fills it.
void EscribirLineas(TablaDatos& t) {
    static const char* asignaturas[] = {"MAT", "LEN", "ING", "FIS", "QUI", "HIS", "GEO", "EF", "MUS", "TEC"};
    const std::string cuad(280, '.');
    t.DesactivarControles();
    for (int i = 0; i < kFilas; ++i) {
        if (!t.Anadir()) Fallo(t.UltimoError());
        t.Campo("N").PonerEntero(i + 1);
        t.Campo("ID").PonerEntero(i);
        t.Campo("ASIG").PonerTexto(asignaturas[i % 10]);
        t.Campo("NOMASIG").PonerTexto("Nombre de la asignatura");
        t.Campo("GRUP").PonerTexto("G" + std::to_string(i % 120));
        t.Campo("PROF").PonerTexto("P" + std::to_string((i * 7) % 300));
        t.Campo("AULA0").PonerTexto("A" + std::to_string(i % 90));
        for (const char* c : {"AULA1", "AULA2", "AULA3", "AULA4", "ACTIV", "EDIFICIO", "TIPO", "NCON", "SESICON",
                              "NCONFLEX", "NIVELCON", "PREF", "CCONCIERTO"})
            t.Campo(c).PonerTexto("");
        t.Campo("NALUM").PonerTexto("25");
        t.Campo("NHORAS").PonerTexto("4");
        t.Campo("SESI").PonerTexto("1111");
        t.Campo("CUAD").PonerTexto(cuad);
        t.Campo("MARCA").PonerEntero(0);
        t.Campo("BANDAH").PonerTexto(" ");
        t.Campo("PROFN").PonerEntero((i * 7) % 300 + 10);
        t.Campo("GRUPN").PonerEntero(i % 120 + 10);
        t.Campo("AULAN").PonerEntero(i % 90 + 10);
        if (!t.Grabar()) Fallo(t.UltimoError());
    }
    t.ActivarControles();
}

// Adds up the text lengths of all fields in the rows the table currently shows, and leaves it past
// the last one.
long Recorrer(TablaDatos& t) {
    long suma = 0;
    for (t.Primero(); !t.Fin(); t.Siguiente())
        for (int c = 0; c < t.NumCampos(); ++c)
            suma += static_cast<long>(t.Campo(c).Texto().size());
    return suma;
}

} // namespace

int main() {
    char plantilla[] = "/tmp/zarvis-bench-XXXXXX";
    // mkdtemp replaces the X's in place, so the template has to be a writable array.
    if (!mkdtemp(plantilla)) Fallo("no temporary folder");
    std::string ruta = std::string(plantilla) + "/zarvis.db";
    ConexionSQLite con(ruta);
    if (!con.Abrir(true) || !con.Ejecutar(kEsquema)) Fallo(con.UltimoError());
    TablaDatos t(con, "Asig", "N");
    if (!t.Abrir()) Fallo(t.UltimoError());
    std::printf("%d rows shaped like Asig, %d columns\n", kFilas, t.NumCampos());
    {
        Cronometro c("bulk write (one transaction)");
        // Declared after the timer and so destroyed before it: both the commit and the
        // transaction's end count in the time.
        TransaccionSQLite tr(con);
        EscribirLineas(t);
        if (!tr.Confirmar()) Fallo(con.UltimoError());
    }
    TablaDatos otra(con, "Asig", "N");
    long suma = 0;
    {
        Cronometro c("read back (open a second cursor)");
        if (!otra.Abrir() || otra.NumRegistros() != kFilas) Fallo("read back: " + otra.UltimoError());
    }
    {
        Cronometro c("walk reading every field");
        suma += Recorrer(otra);
    }
    {
        Cronometro c("re-order by PROF;ASIG:D");
        if (!otra.FijarIndice("PROF;ASIG:D")) Fallo(otra.UltimoError());
    }
    {
        Cronometro c("filter PROF='P7' OR GRUP LIKE 'G1%'");
        // The pattern takes G1, G10 to G19 and G100 to G119, 31 of the 120 groups. P7 comes up at
        // i = 1, 301, 601 and so on, 34 rows, of which 17 are in G1 already.
        otra.FijarFiltro(FiltroDatos::Igual("PROF", "P7").O(FiltroDatos::Como("GRUP", "G1%")));
        if (!otra.FijarFiltrado(true)) Fallo(otra.UltimoError());
    }
    std::printf("  (%d rows pass the filter)\n", otra.NumRegistros());
    {
        Cronometro c("walk the filtered rows reading every field");
        suma += Recorrer(otra);
    }
    {
        Cronometro c("renumber: edit and post every row (transaction)");
        // Without the filter the loop reaches all the rows again, not just those that passed.
        otra.FijarFiltrado(false);
        TransaccionSQLite tr(con);
        otra.DesactivarControles();
        int i = 0;
        // There is no Grabar in the loop: it relies on Siguiente to post the edited row before
        // moving on.
        for (otra.Primero(); !otra.Fin(); otra.Siguiente()) {
            otra.Editar();
            otra.Campo("N2").PonerEntero(++i);
        }
        otra.ActivarControles();
        // A table still in edit state here means that a row was not posted, so it counts as a
        // failure even before the commit is tried.
        if (otra.Estado() != EstadoTabla::Navegacion || !tr.Confirmar()) Fallo(otra.UltimoError());
    }
    {
        Cronometro c("renumber 1,000 rows, each post its own commit");
        // No transaction surrounds this loop, which is what sets its cost per row apart from the
        // step above.
        otra.DesactivarControles();
        int i = 0;
        for (otra.Primero(); !otra.Fin() && i < 1000; otra.Siguiente()) {
            otra.Editar();
            otra.Campo("N2").PonerEntero(++i);
        }
        otra.Grabar();
        otra.ActivarControles();
    }
    {
        Cronometro c("empty the table (DELETE FROM)");
        if (!t.Vaciar()) Fallo(t.UltimoError());
    }
    // Printing the sum keeps the results of the walks in use.
    std::printf("(checksum %ld)\n", suma);
    con.Cerrar();
    // rmdir removes only an empty folder, so the database file goes first.
    std::remove(ruta.c_str());
    rmdir(plantilla);
    return 0;
}
