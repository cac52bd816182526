/*
 * Exercises the text helpers (trimming, bounded copying, wildcard matching, accent removal), a
 * Shell sort, a combination generator and the lookups over the global model lists. ModeloVacio
 * runs before each test, so positions in those lists start again from 0. The lookup tests fill the
 * lists through the Nuevo helpers, keep the returned positions and compare the searches with them.
 * They then change ids, counts and names directly to see how the answers move. NINGUNO and VARIOS
 * are results that name no single position.
 */
#include "fixtures/modelo_prueba.h"
#include "model/textos.h"
#include "platform/texto.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

class Textos : public testing::Test {
protected:
    void SetUp() override { ModeloVacio(); }
};

TEST_F(Textos, Recortes) {
    char a[] = "  ab c  ";
    EXPECT_STREQ(RecortaDerecha(a), "  ab c");
    // Works on the buffer the call above has already cut: the trailing blanks are gone here only
    // because RecortaDerecha shortens the array itself.
    EXPECT_STREQ(RecortaIzquierda(a), "ab c");
    char b[] = "   ";
    EXPECT_STREQ(RecortaDerecha(b), "");
    EXPECT_STREQ(RecortaIzquierda(b), "");
}

TEST_F(Textos, CopiaTextoEnNoPasaDelCampo) {
    char campo[8];
    std::memset(campo, ' ', 7);
    campo[7] = 0;
    CopiaTextoEn(campo, "ab", 2);
    EXPECT_STREQ(campo, "  ab   ");
    // From offset 4 only bytes 4 to 6 are free, so three of the nine characters fit.
    CopiaTextoEn(campo, "123456789", 4);
    EXPECT_STREQ(campo, "  ab123"); // the last byte stays the terminator
    // Offsets 8 and -1 lie outside the field, and both calls must leave it unchanged.
    CopiaTextoEn(campo, "z", 8);
    CopiaTextoEn(campo, "z", -1);
    EXPECT_STREQ(campo, "  ab123");
}

TEST_F(Textos, CoincideComodin) {
    // A star counts only at one end of the pattern, so "M*s" and "*a*" fail. With mayusculas true,
    // case is ignored, for the Latin-1 pair F1 and D1 too.
    struct Caso {
        const char* patron;
        const char* texto;
        bool mayusculas;
        bool coincide;
    } casos[] = {
        {"Ma*", "Mates", false, true},    {"*at", "Mates", false, true},   {"M*s", "Mates", false, false},
        {"mates", "Mates", false, false}, {"mates", "Mates", true, true},  {"*", "", false, true},
        {"*", "cualquiera", false, true}, {"Mates", "Mates", false, true}, {"Mat", "Mates", false, false},
        {"*AT", "Mates", true, true},     {"\xF1*", "\xD1u", true, true},  {"*a*", "Mates", false, false},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(CoincideComodin(c.patron, c.texto, c.mayusculas), c.coincide) << c.patron << " / " << c.texto;
    std::string largo(300, 'a');
    EXPECT_TRUE(CoincideComodin(largo.c_str(), (largo + "b").c_str(), false)); // both cut to 127
}

TEST_F(Textos, OrdenaShellConSuOrdenParaClavesIguales) {
    // Records 0 for a comparison and 1 for an exchange; a single element must cause neither.
    std::vector<int> llamadas;
    OrdenaShell(
        1,
        [&](int, int) {
            llamadas.push_back(0);
            return 1;
        },
        [&](int, int) { llamadas.push_back(1); });
    EXPECT_TRUE(llamadas.empty());

    // Keys 2 1 1 0 end as 0 1 1 2 with the two 1s exchanged: the sort is not stable,
    // and the orders built on it depend on exactly this.
    std::vector<std::pair<int, char>> v = {{2, 'a'}, {1, 'b'}, {1, 'c'}, {0, 'd'}};
    // The sort sees only positions, so the callbacks must read and exchange the live elements of
    // v.
    OrdenaShell(
        static_cast<int>(v.size()), [&](int i, int j) { return v[i].first - v[j].first; },
        [&](int i, int j) { std::swap(v[i], v[j]); });
    std::string orden;
    for (auto& x : v)
        orden += x.second;
    // A stable sort would give "dbca".
    EXPECT_EQ(orden, "dcba");

    std::vector<int> w = {5, 3, 9, 1, 7, 2, 8, 2, 0, 6, 4};
    OrdenaShell(
        static_cast<int>(w.size()), [&](int i, int j) { return w[i] - w[j]; },
        [&](int i, int j) { std::swap(w[i], w[j]); });
    EXPECT_TRUE(std::is_sorted(w.begin(), w.end()));
}

TEST_F(Textos, SiguienteCombinacionRecorreTodas) {
    unsigned char e[2] = {0, 1};
    std::vector<std::string> vistas = {"01"};
    // The caller supplies the first combination; each positive result means e holds the next one.
    while (SiguienteCombinacion(e, 4, 2) > 0)
        vistas.push_back({char('0' + e[0]), char('0' + e[1])});
    // Order goes by the highest element: 12 comes before 03 because pairs without 3 come first.
    EXPECT_EQ(vistas, (std::vector<std::string>{"01", "02", "12", "03", "13", "23"}));
}

TEST_F(Textos, BuscaAbrev) {
    NuevoProfesor("P1");
    int p2 = NuevoProfesor("P2");
    NuevoProfesor("Q1");
    // BuscaAbrev takes no length: the count it obeys is the one this pointer designates.
    CuentaBusqueda = &NumProfesores;
    // An excepto of -1 leaves nobody out. A starred pattern gives VARIOS even when one teacher
    // fits, as "Q*" does with Q1.
    struct Caso {
        const char* abrev;
        int excepto;
        int esperado;
    } casos[] = {
        {"P2", -1, p2},     {"", -1, NINGUNO},   {"Z", -1, NINGUNO}, {"*", -1, VARIOS},
        {"Q*", -1, VARIOS}, {"p2", -1, NINGUNO}, {"P2", p2, VARIOS}, // only itself: no real id
    };
    for (const Caso& c : casos)
        EXPECT_EQ(BuscaAbrev(ListaProfesores, c.abrev, c.excepto), c.esperado) << c.abrev;
    // Free slots and the count bound the search.
    ListaProfesores[p2].id = NINGUNO;
    EXPECT_EQ(BuscaAbrev(ListaProfesores, "P2", -1), NINGUNO);
    // Only position 0 is searched now, and Q1 sits at 2.
    NumProfesores = 1;
    EXPECT_EQ(BuscaAbrev(ListaProfesores, "Q1", -1), NINGUNO);
    NumProfesores = 5000; // a damaged count does not read past the array
    EXPECT_EQ(BuscaAbrev(ListaProfesores, "Q1", -1), 2);
    EXPECT_EQ(BuscaAbrev(ListaProfesores, "Q1", -1), 2);
}

TEST_F(Textos, BuscaAbrevAsig) {
    NuevoNombreAsig("MAT");
    int len = NuevoNombreAsig("LEN");
    const int otraLen = NuevoNombreAsig("LEN"), libre = NuevoNombreAsig("HIS");
    // The text HIS stays in the slot, but its id marks it free, so the searches must skip it.
    ListaNombresAsig[libre].id = NINGUNO;
    // The same answers with and without the index of a bulk lookup: the first
    // name in use, the next one when the first is left out.
    for (const bool conIndice : {false, true}) {
        SCOPED_TRACE(conIndice ? "with the index" : "without");
        std::optional<IndiceAbrevAsig> indice;
        if (conIndice) indice.emplace();
        EXPECT_EQ(BuscaAbrevAsig("LEN", -1), len);
        EXPECT_EQ(BuscaAbrevAsig("LEN", len), otraLen);
        EXPECT_EQ(BuscaAbrevAsig("LEN", otraLen), len);
        EXPECT_EQ(BuscaAbrevAsig("HIS", -1), NINGUNO);
        EXPECT_EQ(BuscaAbrevAsig("", -1), NINGUNO);
        // Unlike in BuscaAbrev, a star here is no wildcard.
        EXPECT_EQ(BuscaAbrevAsig("*", -1), NINGUNO);
    }
    // Gone with its scope: a name renamed afterwards is found as it is.
    CopiarTexto(ListaNombresAsig[len].ABREV, "ING");
    EXPECT_EQ(BuscaAbrevAsig("ING", -1), len);
    EXPECT_EQ(BuscaAbrevAsig("LEN", -1), otraLen);
}

TEST_F(Textos, BuscaAsignatura) {
    NuevoNombreAsig("MAT");
    NuevoGrupo("1A");
    NuevoProfesor("P1");
    int sinProf = NuevaLinea("MAT", "1A", "");
    int conProf = NuevaLinea("MAT", "1A", "P1");
    // The "*" teacher makes this line answer for P9, who was never created.
    int indet = NuevaLinea("MAT", "", "*");
    ListaAsignaturas[indet].NCON = 4;
    struct Caso {
        const char *asig, *grup, *prof;
        int esperado;
    } casos[] = {
        {"MAT", "1A", "", sinProf},   {"MAT", "1A", "P1", conProf}, {"MAT", "", "P9", indet},
        {"MAT", "1B", "P1", NINGUNO}, {"LEN", "1A", "", NINGUNO},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(BuscaAsignatura(c.asig, c.grup, c.prof), c.esperado) << c.asig << c.grup << c.prof;
    ListaAsignaturas[sinProf].id = NINGUNO;
    EXPECT_EQ(BuscaAsignatura("MAT", "1A", ""), NINGUNO);

    ListaAsignaturas[conProf].indProfesor = VARIOS; // "*" fits any teacher
    EXPECT_EQ(BuscaAsignaturaConex("MAT", "", "P1", 4), indet);
    // With sinProf freed above, conProf is the only 1A line left, so the search falls back to it
    // outside connection 4.
    EXPECT_EQ(BuscaAsignaturaConex("MAT", "1A", "P1", 4), conProf); // none in the connection
}

TEST_F(Textos, QuitaAcentos) {
    // The literal is split because a hex escape takes every hex digit after it: "\xF1and" would
    // read the a as part of the number.
    char t[] = "\xC1rbol \xF1"
               "and\xFA \xE7"
               "a/b:c@d\x80"
               "e\xBF"
               "f?";
    EXPECT_STREQ(QuitaAcentos(t), "Arbol nandu ca-b-c-d-e-f-");
    char u[] = "\xE0\xE8\xEC\xF2\xF9\xC4\xCB\xCF\xD6\xDC\xE2\xDB\xAA\xBA!\xA1|#$~%&\xAC'()=[]+*{},;<>";
    EXPECT_STREQ(QuitaAcentos(u), "aeiouAEIOUaU-------------------------");
}

} // namespace
