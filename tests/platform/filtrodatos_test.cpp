/*
 * Checks which rows a FiltroDatos lets through when it is set on a TablaDatos. The fixture fills a
 * fresh database for each of its tests with nine rows whose texts would upset careless quoting,
 * wildcards or letter case. The tests then set filters, switch filtering on and compare the N
 * values in view order. The last test needs no database and looks only at the filter's
 * description, fields and emptiness.
 */
#include "platform/filtrodatos.h"

#include "datos_prueba.h"

namespace {

// Rows: N, PROF, AULA0, AULA1, AULAN. Texts are Latin-1.
struct FilaFiltro {
    int n;
    const char* prof; // null: NULL
    const char* aula0;
    const char* aula1;
    int aulan;
};

// The expected lists below depend on these exact rows. 4 and 5 differ only in case, accent
// included; 6 has an empty PROF and 7 a NULL one; 3 is the only row with both rooms filled and the
// only one with a nonzero AULAN.
const std::vector<FilaFiltro> kFilas = {
    {1, "O'Neil", "A1", "", 0},   {2, "50%", "", "A1", 0},
    {3, "A*", "A1", "B2", 29998}, {4, "Jos\xe9", "B2", "", 0},
    {5, "JOS\xc9", "", "", 0},    {6, "", "A1", "", 0},
    {7, nullptr, "", "", 0},      {8, "'; DROP TABLE Asig; --", "", "", 0},
    {9, "MAT", "C3", "", 0},
};

class FiltrosConDatos : public testing::Test {
protected:
    void SetUp() override {
        ruta_ = NuevaBase("filtro");
        con_.FijarRuta(ruta_);
        tabla_ = std::make_unique<TablaDatos>(con_, "asig", "N");
        ASSERT_TRUE(tabla_->Abrir()) << tabla_->UltimoError();
        for (const FilaFiltro& f : kFilas) {
            ASSERT_TRUE(tabla_->Anadir());
            tabla_->Campo("N").PonerEntero(f.n);
            // A field left unset is stored as NULL, which is how row 7 differs from row 6.
            if (f.prof) tabla_->Campo("PROF").PonerTexto(f.prof);
            tabla_->Campo("AULA0").PonerTexto(f.aula0);
            tabla_->Campo("AULA1").PonerTexto(f.aula1);
            tabla_->Campo("AULAN").PonerEntero(f.aulan);
            ASSERT_TRUE(tabla_->Grabar()) << tabla_->UltimoError();
        }
    }
    std::string ruta_;
    ConexionSQLite con_;
    // Declared after con_ so that it is destroyed first, while the connection it was built on
    // still exists.
    std::unique_ptr<TablaDatos> tabla_;
};

// The filter of a room's lines: the room in exactly one of the room columns.
FiltroDatos FiltroAula(const std::string& aula) {
    // For "A1" the first branch passes rows 1 and 6 and the second passes row 2. Row 3 has A1 too,
    // but its AULA1 holds B2, so neither branch takes it.
    return FiltroDatos::Alguno({
        FiltroDatos::Todos({FiltroDatos::Igual("AULA0", aula), FiltroDatos::Igual("AULA1", "")}),
        FiltroDatos::Todos({FiltroDatos::Igual("AULA0", ""), FiltroDatos::Igual("AULA1", aula)}),
    });
}

struct CasoFiltro {
    const char* nombre;
    FiltroDatos filtro;
    std::vector<int> esperados;
};

TEST_F(FiltrosConDatos, CadaCasoDejaPasarSusFilas) {
    // Igual takes % and * literally; in Como only % is a wildcard here, so "%*" finds just the
    // text ending in an asterisk. Without the ignore-case flag "%O%" passes 1, 5 and 8 (the O of
    // DROP) but not 4, whose o is small. With it, \xe9 must match \xc9, which SQLite's built-in
    // NOCASE would not do, as it folds ASCII only. Empty and NULL count as the same in Igual with
    // "" and in EsNulo. In YConGrupoO, AULA0 passes 1, 3 and 6, and the PROF group then drops 1.
    const std::vector<CasoFiltro> casos = {
        {"ComillaEsUnCaracter", FiltroDatos::Igual("PROF", "O'Neil"), {1}},
        {"PorcientoLiteralEnIgual", FiltroDatos::Igual("PROF", "50%"), {2}},
        {"AsteriscoLiteralEnIgual", FiltroDatos::Igual("PROF", "A*"), {3}},
        {"Latin1Exacto", FiltroDatos::Igual("PROF", "Jos\xe9"), {4}},
        {"Latin1SinMayusculas", FiltroDatos::Igual("prof", "jos\xe9", true), {4, 5}},
        {"VacioCoincideConNulo", FiltroDatos::Igual("PROF", ""), {6, 7}},
        {"EsNulo", FiltroDatos::EsNulo("PROF"), {6, 7}},
        {"NoEsNulo", FiltroDatos::NoEsNulo("PROF"), {1, 2, 3, 4, 5, 8, 9}},
        {"PatronPorciento", FiltroDatos::Como("PROF", "%O%"), {1, 5, 8}},
        {"PatronConAsteriscoLiteral", FiltroDatos::Como("PROF", "%*"), {3}},
        {"PatronSinMayusculas", FiltroDatos::Como("PROF", "j%", true), {4, 5}},
        {"EmpiezaPor", FiltroDatos::EmpiezaPor("PROF", "'"), {8}},
        {"InyeccionEsSoloTexto", FiltroDatos::Igual("PROF", "'; DROP TABLE Asig; --"), {8}},
        {"NumeroComoTexto", FiltroDatos::Igual("AULAN", "29998"), {3}},
        {"Distinto", FiltroDatos::Distinto("AULAN", "0"), {3}},
        {"GrupoOConY", FiltroAula("A1"), {1, 2, 6}},
        {"YConGrupoO",
         FiltroDatos::Igual("AULA0", "A1").Y(FiltroDatos::Igual("PROF", "A*").O(FiltroDatos::Igual("PROF", ""))),
         {3, 6}},
        {"Vacio", FiltroDatos(), {1, 2, 3, 4, 5, 6, 7, 8, 9}},
    };
    for (const CasoFiltro& c : casos) {
        SCOPED_TRACE(c.nombre);
        ASSERT_TRUE(tabla_->FijarFiltro(c.filtro)) << tabla_->UltimoError();
        ASSERT_TRUE(tabla_->FijarFiltrado(true));
        EXPECT_EQ(Numeros(*tabla_), c.esperados);
        EXPECT_EQ(tabla_->NumRegistros(), static_cast<int>(c.esperados.size()));
        // Switched off again so that the next case sets its filter on an unfiltered table.
        ASSERT_TRUE(tabla_->FijarFiltrado(false));
    }
    // Nothing reached SQL: the table and its rows are intact.
    TablaDatos otra(con_, "Asig");
    ASSERT_TRUE(otra.Abrir()) << otra.UltimoError();
    EXPECT_EQ(otra.NumRegistros(), static_cast<int>(kFilas.size()));
}

TEST_F(FiltrosConDatos, FiltroYEstadoSeFijanEnCualquierOrden) {
    // Filtering switched on with no filter set passes all nine rows; the filter set afterwards
    // takes effect at once, without a second switch.
    ASSERT_TRUE(tabla_->FijarFiltrado(true));
    EXPECT_EQ(tabla_->NumRegistros(), 9);
    ASSERT_TRUE(tabla_->FijarFiltro(FiltroDatos::Igual("AULA0", "A1")));
    EXPECT_EQ(Numeros(*tabla_), (std::vector<int>{1, 3, 6}));
    // A filter set on a closed table applies when it opens.
    tabla_->Cerrar();
    // Both the filter and its active state were set before the close and have to survive it.
    ASSERT_TRUE(tabla_->Abrir());
    EXPECT_EQ(Numeros(*tabla_), (std::vector<int>{1, 3, 6}));
}

TEST_F(FiltrosConDatos, CampoDesconocidoEsUnErrorNoSql) {
    tabla_->FijarFiltrado(true);
    // Pasted into SQL, this name would close the condition and add another. It is looked up as a
    // field name instead, so it fails as unknown.
    EXPECT_FALSE(tabla_->FijarFiltro(FiltroDatos::Igual("PROF) OR (1", "x")));
    EXPECT_NE(tabla_->UltimoError().find("No existe el campo"), std::string::npos);
    EXPECT_EQ(tabla_->NumRegistros(), 9); // the previous (empty) filter stays
}

TEST(FiltroDatos, DescripcionLegible) {
    FiltroDatos f =
        FiltroDatos::Igual("PROF", "O'Neil").Y(FiltroDatos::EsNulo("AULA0").O(FiltroDatos::Como("ASIG", "M%")));
    // The OR group keeps its parentheses inside the AND, and the quote in the value is doubled as
    // in SQL.
    EXPECT_EQ(f.Descripcion(), "PROF='O''Neil' AND (AULA0 IS NULL OR ASIG LIKE 'M%')");
    EXPECT_EQ(f.Campos(), (std::vector<std::string>{"PROF", "AULA0", "ASIG"}));
    // Empty parts add no condition, so joining two of them is still an empty filter.
    EXPECT_TRUE(FiltroDatos::Todos({FiltroDatos(), FiltroDatos()}).Vacio());
}

} // namespace
