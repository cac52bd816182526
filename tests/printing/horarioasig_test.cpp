// The subject timetable's scratch table and report on the sample school.

#include "fixtures/impresion_prueba.h"
#include "model/modelo.h"
#include "model/modulo.h"
#include "platform/tabladatos.h"
#include "printing/horarioasig.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks the scratch table "horarioasig" for one subject against the sessions in memory, then the
// report printed from it. The expected count of placed sessions is taken from ListaSesiones before
// RellenarHorarioAsig fills the table; LeerHorarioAsig then reads the rows back through DataMod's
// temporary connection, so an InstitutoColocado must be open first.
struct FilaAsig {
    int n, hora;
    std::string dias[7];
};

std::vector<FilaAsig> LeerHorarioAsig() {
    std::vector<FilaAsig> r;
    TablaDatos t(DataMod->FDConnectionTemp, "horarioasig", "N");
    // A table that does not open gives no rows, so the caller's row count is what fails.
    if (!t.Abrir()) return r;
    for (t.Primero(); !t.Fin(); t.Siguiente()) {
        FilaAsig f{static_cast<int>(t.Campo("N").Entero()), static_cast<int>(t.Campo("Hora").Entero()), {}};
        for (int d = 0; d < 7; ++d)
            f.dias[d] = t.Campo("Dia" + std::to_string(d + 1)).Texto();
        r.push_back(f);
    }
    return r;
}

TEST(HorarioAsig, UnaFilaPorPeriodoYUnaEntradaPorSesion) {
    InstitutoColocado escuela;
    ASSERT_TRUE(escuela.Abierto());
    const std::string abrev(ListaNombresAsig[0].ABREV);
    int colocadas = 0, primera = -1;
    for (int i = 0; i <= UltimaSesion; ++i) {
        const RegSesion& s = ListaSesiones[i];
        // Index 0 matches the abbreviation taken from ListaNombresAsig[0]; a negative position
        // means the session is not placed.
        if (s.nombreAsig != 0 || s.posicion < 0) continue;
        ++colocadas;
        if (primera < 0) primera = i;
    }
    ASSERT_GT(colocadas, 0);
    int maximo = -1;
    ASSERT_TRUE(RellenarHorarioAsig(abrev, maximo));
    const std::vector<FilaAsig> filas = LeerHorarioAsig();
    ASSERT_EQ(static_cast<int>(filas.size()), nHoras);
    int entradas = 0;
    for (int k = 0; k < nHoras; ++k) {
        EXPECT_EQ(filas[k].n, 2 * k);
        EXPECT_EQ(filas[k].hora, k + 1);
        // Each entry ends in CR LF, so counting those pairs over all days counts sessions.
        for (const std::string& d : filas[k].dias)
            for (std::size_t p = 0; (p = d.find("\r\n", p)) != std::string::npos; p += 2)
                ++entradas;
    }
    EXPECT_EQ(entradas, colocadas);
    EXPECT_GE(maximo, 1);
    const RegSesion& s = ListaSesiones[primera];
    const std::string profesor(ListaProfesores[ProfesorEfectivo(s)].NOMBRE);
    // Positions run day by day, two per period: with nHoras = 6, position 27 is day 2, half 3,
    // hence row 1.
    const int dia = s.posicion / (2 * nHoras), media = s.posicion % (2 * nHoras);
    EXPECT_NE(filas[media / 2].dias[dia].find(profesor + " ("), std::string::npos);

    // An unknown abbreviation leaves the table as it was.
    EXPECT_FALSE(RellenarHorarioAsig("NOEXISTE", maximo));
    EXPECT_FALSE(RellenarHorarioAsig("", maximo));
    EXPECT_EQ(LeerHorarioAsig().size(), filas.size());

    MedidorFijo medidor;
    const DocumentoImpreso doc = InformeHorarioAsig(abrev, maximo, medidor);
    ASSERT_EQ(doc.paginas.size(), 1u);
    EXPECT_GT(doc.paginas[0].ancho, doc.paginas[0].alto); // landscape
}

} // namespace
