// Adding rooms and teachers: the scratch copy, numbered blocks that skip the
// abbreviations in use, and the confirmation that updates or appends.
#include "support/tablas_prueba.h"

#include "checks/tablasdocumento.h"
#include "entrydialogs/anadirentidades.h"
#include "model/modelo.h"
#include "platform/tabladatos.h"

#include <gtest/gtest.h>

namespace {

class AnadirEntidades : public PruebaTablas {};

// Walks the whole table and leaves the cursor past the last row, so a caller that then wants to
// edit must move to its row first. The result keeps the table's own order, with rows added later
// at the end.
std::vector<std::string> Abreviaturas(TablaDatos& t) {
    std::vector<std::string> r;
    for (t.Primero(); !t.Fin(); t.Siguiente())
        r.push_back(t.Campo("ABREV").Texto());
    return r;
}

TEST_F(AnadirEntidades, BloquesDeAulasSaltanLasAbreviaturasEnUsoYSeEscribenConHuecosLibres) {
    ConstructorDocumento d;
    d.Aula("Au03", "Taller", 20, "B");
    d.Aula("Au01", "Sala");
    Cargar(d);
    ASSERT_TRUE(AbrirAnadirEntidades(TipoAnadir::Aulas));
    TablaDatos& t = TablaTemporal(TipoAnadir::Aulas);
    // The copy is in abbreviation order.
    EXPECT_EQ(Abreviaturas(t), (std::vector<std::string>{"Au01", "Au03"}));

    BloqueEntidades b;
    b.numero = 3;
    b.abrev = "Au";
    b.nombre = "Aula";
    b.edificio = "C";
    b.maxAlum = 25;
    // Numbering looks for free numbers from 01 in the scratch table, which also holds the rows of
    // earlier blocks: with Au01 and Au03 present, three rooms become Au02, Au04 and Au05, and the
    // next two Au06 and Au07.
    EXPECT_EQ(AnadirBloque(TipoAnadir::Aulas, b), 3);
    b.numero = 2;
    EXPECT_EQ(AnadirBloque(TipoAnadir::Aulas, b), 2);
    EXPECT_EQ(Abreviaturas(t), (std::vector<std::string>{"Au01", "Au03", "Au02", "Au04", "Au05", "Au06", "Au07"}));
    b.numero = 0;
    EXPECT_EQ(AnadirBloque(TipoAnadir::Aulas, b), 0);

    // Au01 is changed in the grid: its row is updated, not doubled.
    t.Primero();
    ASSERT_TRUE(t.Editar());
    t.Campo("NOMBRE").PonerTexto("Sala grande");
    ASSERT_TRUE(t.Grabar());
    // The count covers updated and appended rows alike: two that were there and five new ones.
    EXPECT_EQ(ConfirmarAnadirEntidades(TipoAnadir::Aulas), 7);
    // Existing rooms keep their ID and N. New ones take the free IDs 2 to 6, and their N goes up
    // in tens with the row's place: the third row gets 30, the seventh 70. The number in a name is
    // the one in its abbreviation, so Au04 is "Aula 4" although it was the second room added.
    EXPECT_EQ(Filas("Aula", {"ABREV", "NOMBRE", "EDIFICIO", "MAXALUM", "ID", "N"}, "ABREV"),
              (std::vector<std::string>{"Au01|Sala grande||0|1|2", "Au02|Aula 2|C|25|2|30", "Au03|Taller|B|20|0|1",
                                        "Au04|Aula 4|C|25|3|40", "Au05|Aula 5|C|25|4|50", "Au06|Aula 6|C|25|5|60",
                                        "Au07|Aula 7|C|25|6|70"}));
    LeerTablaAula();
    EXPECT_EQ(NumAulas, 7);
    EXPECT_STREQ(ListaAulas[6].ABREV, "Au07");
}

TEST_F(AnadirEntidades, FilasEscritasUnaAUnaNoDuplicanLasExistentes) {
    ConstructorDocumento d;
    d.Aula("A12", "Laboratorio");
    Cargar(d);
    ASSERT_TRUE(AbrirAnadirEntidades(TipoAnadir::Aulas));
    TablaDatos& t = TablaTemporal(TipoAnadir::Aulas);
    // A12 is typed again although the copy already holds it. Rows are matched by abbreviation on
    // confirming, so the typed name replaces "Laboratorio" while the room keeps ID 0, and the four
    // others take IDs 1 to 4.
    for (const char* a : {"A10", "A11", "A12", "A13", "A14"}) {
        ASSERT_TRUE(t.Anadir());
        t.Campo("ABREV").PonerTexto(a);
        t.Campo("NOMBRE").PonerTexto(std::string("Aula ") + a);
        ASSERT_TRUE(t.Grabar());
    }
    ConfirmarAnadirEntidades(TipoAnadir::Aulas);
    EXPECT_EQ(Filas("Aula", {"ABREV", "NOMBRE", "ID"}, "ABREV"),
              (std::vector<std::string>{"A10|Aula A10|1", "A11|Aula A11|2", "A12|Aula A12|0", "A13|Aula A13|3",
                                        "A14|Aula A14|4"}));
}

TEST_F(AnadirEntidades, UnaTablaConUnaFilaSinNombreSeVaciaAlAbrir) {
    ConstructorDocumento d;
    d.Aula("X");
    Cargar(d);
    // The only room has an abbreviation but no name. Opening empties both the scratch copy and the
    // Aula table itself, before anything is confirmed.
    ASSERT_TRUE(AbrirAnadirEntidades(TipoAnadir::Aulas));
    EXPECT_TRUE(TablaTemporal(TipoAnadir::Aulas).Vacia());
    EXPECT_TRUE(Filas("Aula", {"ABREV"}).empty());
}

TEST_F(AnadirEntidades, ProfesoresDeUnDepartamentoSeNumeranDeDiezEnDiez) {
    ConstructorDocumento d;
    d.Profesor("ANA", "Ana Ruiz", "Lengua");
    d.Profesor("LUIS", "Luis Sol", "Lengua");
    Cargar(d);
    // These two limits are what the new teachers must show in MAXHDIA and MINHDIA.
    maxPrDia = 6;
    minPrDia = 1;
    std::string depart;
    // The callback holds a reference to the local text, so it sees the later assignment; it has to
    // be removed before that text goes out of scope.
    InstalarDepartamentoProfTemp([&depart] { return depart; });
    ASSERT_TRUE(AbrirAnadirEntidades(TipoAnadir::Profesores));
    // An empty department box adds no nameless department.
    EXPECT_TRUE(Filas("Depart", {"DEP"}, "DEP").empty());
    depart = "Matem\xE1ticas";
    BloqueEntidades b;
    b.numero = 3;
    b.abrev = "Ma";
    b.nombre = "Profesor Matem\xE1ticas";
    b.depart = depart;
    EXPECT_EQ(AnadirBloque(TipoAnadir::Profesores, b), 3);
    QuitarDepartamentoProfTemp();
    // The department is already in its table before the teachers are confirmed. The text went in
    // with the single byte E1 for the accented letter and is compared here as UTF-8.
    EXPECT_EQ(Filas("Depart", {"DEP"}, "DEP"), (std::vector<std::string>{"Matemáticas"}));
    ConfirmarAnadirEntidades(TipoAnadir::Profesores);
    const std::vector<std::string> filas =
        Filas("Prof", {"ABREV", "NOMBRE", "DEPART", "MAXHDIA", "MINHDIA", "ID", "N"}, "ABREV");
    ASSERT_EQ(filas.size(), 5u);
    // After two rows, new teachers take N 30, 40, 50 and the free slots 2, 3, 4.
    EXPECT_EQ(std::vector<std::string>(filas.begin() + 2, filas.end()),
              (std::vector<std::string>{"Ma01|Profesor Matemáticas 1|Matemáticas|6|1|2|30",
                                        "Ma02|Profesor Matemáticas 2|Matemáticas|6|1|3|40",
                                        "Ma03|Profesor Matemáticas 3|Matemáticas|6|1|4|50"}));
    // Twenty characters reach just past the department, so the hour limits of the older teacher
    // are not compared.
    EXPECT_EQ(filas[0].substr(0, 20), "ANA|Ana Ruiz|Lengua|");
}

TEST_F(AnadirEntidades, UnPrefijoLargoNoCortaLasAbreviaturas) {
    Cargar(ConstructorDocumento{});
    ASSERT_TRUE(AbrirAnadirEntidades(TipoAnadir::Aulas));
    BloqueEntidades b;
    b.numero = 3;
    b.abrev = "Laborator";
    // Nine letters and two digits make eleven characters: the whole block is refused rather than
    // shortened. Seven letters and two digits make nine, which fit.
    EXPECT_EQ(AnadirBloque(TipoAnadir::Aulas, b), 0);
    b.abrev = "Laborat";
    EXPECT_EQ(AnadirBloque(TipoAnadir::Aulas, b), 3);
    EXPECT_EQ(Abreviaturas(TablaTemporal(TipoAnadir::Aulas)),
              (std::vector<std::string>{"Laborat01", "Laborat02", "Laborat03"}));
}

} // namespace
