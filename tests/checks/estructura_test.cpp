// Inserting and removing a period or a day: what moves, what is taken out,
// and that a removal undoes an insertion at the same place.

#include "checks/estructura.h"

#include "checks/ganchos.h"
#include "checks/paragen.h"
#include "fixtures/modelo_prueba.h"
#include "model/cadenas.h"
#include "model/modelo.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

class Estructura : public testing::Test {
protected:
    void SetUp() override {
        ModeloVacio();
        GanchosDeComprobaciones().RegenerarTrasEstructura = nullptr;
        nDias = 5;
        nHoras = 6;
        Corte1 = 3;
        Corte2 = 5;
        prof_ = NuevoProfesor("P1");
        grupo_ = NuevoGrupo("G1");
        NuevaAula("A1");
        linea_ = NuevaLinea("MAT", "G1", "P1", "A1");
        // Every cell of the teacher's week carries its own mark.
        for (int f = 0; f < nDias * 2 * nHoras; ++f)
            ListaProfesores[prof_].CUAD[f] = static_cast<char>('A' + f % 26);
        std::memcpy(ListaProfesores[prof_].condicion, "T0250000", 8); // first term: half periods 2 to 5
    }
    void TearDown() override { RestablecerModelo(); }

    int Sesion(int posicion) {
        int s = NuevaSesion(linea_);
        if (posicion >= 0) PonerCadena(s, posicion);
        return s;
    }
    int prof_ = 0, grupo_ = 0, linea_ = 0;
};

TEST_F(Estructura, InsertarHoraMueveTodoLoQueVieneDespues) {
    const std::string antes(ListaProfesores[prof_].CUAD, 60);
    const int s = Sesion(1 * 12 + 6); // day 1, period 3
    const int t = Sesion(1 * 12 + 2); // day 1, period 1: before the insertion
    ListaTextosLibres[7].franja = 4 * 12 + 11;
    InsertarHora(2);
    EXPECT_EQ(nHoras, 7);
    EXPECT_EQ(ListaSesiones[s].posicion, 1 * 14 + 8);
    EXPECT_EQ(ListaSesiones[t].posicion, 1 * 14 + 2);
    EXPECT_EQ(ListaTextosLibres[7].franja, 4 * 14 + 13);
    EXPECT_EQ(Corte1, 4);
    EXPECT_EQ(Corte2, 6);
    // From 2 stays (below 2 x 2), to 5 passes 4: half periods 2 to 7.
    EXPECT_EQ(ListaProfesores[prof_].condicion[2], '2');
    EXPECT_EQ(ListaProfesores[prof_].condicion[3], '7');
    const char* c = ListaProfesores[prof_].CUAD;
    EXPECT_EQ(std::string(c + 14, 4), antes.substr(12, 4)); // day 1, periods 1 and 2
    EXPECT_EQ(std::string(c + 18, 2), "..");                // the new period
    EXPECT_EQ(std::string(c + 20, 8), antes.substr(16, 8));

    EliminarHora(2);
    EXPECT_EQ(nHoras, 6);
    EXPECT_EQ(std::string(ListaProfesores[prof_].CUAD, 60), antes);
    EXPECT_EQ(ListaSesiones[s].posicion, 1 * 12 + 6);
    EXPECT_EQ(ListaTextosLibres[7].franja, 4 * 12 + 11);
    EXPECT_EQ(Corte1, 3);
    EXPECT_EQ(std::string(ListaProfesores[prof_].condicion, 4), "T025");
}

TEST_F(Estructura, LoQueCaeEnLoQuitadoSeQuita) {
    struct Caso {
        const char* nombre;
        void (*operacion)(int);
        int posicion;
        int sesion;   // old slot of a placed session
        int esperada; // its slot afterwards, -1 lifted
    };
    const Caso casos[] = {
        {"hora en la hora quitada", EliminarHora, 2, 2 * 12 + 4, -1},
        {"hora en su segunda mitad", EliminarHora, 2, 2 * 12 + 5, -1},
        {"hora despues", EliminarHora, 2, 2 * 12 + 6, 2 * 10 + 4},
        {"dia quitado", EliminarDia, 2, 2 * 12 + 3, -1},
        {"dia despues", EliminarDia, 2, 3 * 12 + 3, 2 * 12 + 3},
        {"dia insertado antes", InsertarDia, 0, 4 * 12 + 1, 5 * 12 + 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        SetUp();
        const int s = Sesion(c.sesion);
        ListaTextosLibres[0].franja = static_cast<int16_t>(c.sesion);
        c.operacion(c.posicion);
        EXPECT_EQ(ListaSesiones[s].posicion, c.esperada);
        EXPECT_EQ(ListaTextosLibres[0].franja, c.esperada);
        RestablecerModelo();
    }
}

TEST_F(Estructura, PosicionesQueNoSePuedenServirNoCambianNada) {
    const std::string antes(ListaProfesores[prof_].CUAD, 60);
    EliminarHora(6); // the extra last item of the list
    EliminarDia(5);
    nDias = 7;
    InsertarDia(0);
    EXPECT_EQ(nDias, 7);
    nDias = 5;
    nHoras = 20;
    InsertarHora(0);
    EXPECT_EQ(nHoras, 20);
    nHoras = 6;
    EXPECT_EQ(std::string(ListaProfesores[prof_].CUAD, 60), antes);
    EXPECT_EQ(Corte1, 3);
}

// A new week is a change of the document's data: leaving it asks first. A
// position the week cannot take changes nothing and marks nothing.
TEST_F(Estructura, CambiarLaSemanaModificaElDocumento) {
    const std::pair<const char*, void (*)(int)> ordenes[] = {{"InsertarHora", InsertarHora},
                                                             {"EliminarHora", EliminarHora},
                                                             {"InsertarDia", InsertarDia},
                                                             {"EliminarDia", EliminarDia}};
    for (const auto& [nombre, orden] : ordenes) {
        DatosModificados = 0;
        orden(9);
        EXPECT_EQ(DatosModificados, 0) << nombre;
        orden(1);
        EXPECT_EQ(DatosModificados, 1) << nombre;
    }
}

// A block of three periods whose middle part starts at the new period is
// split into single periods before the positions move.
TEST_F(Estructura, UnBloqueCortadoSeDisgrega) {
    const int a = NuevaSesion(linea_, 2, 0, 3), b = NuevaSesion(linea_, 2, 1, 3), c = NuevaSesion(linea_, 2, 2, 3);
    Anillar({a, b, c});
    PonerCadena(a, 2);
    ASSERT_EQ(ListaSesiones[b].posicion, 4);
    InsertarHora(2);
    for (int s : {a, b, c}) {
        EXPECT_EQ(ListaSesiones[s].siguiente, s);
        EXPECT_EQ(ListaSesiones[s].disgregada, 1);
        EXPECT_EQ(ListaSesiones[s].partes, 1);
    }
    EXPECT_EQ(ListaSesiones[a].posicion, 2);
    EXPECT_EQ(ListaSesiones[b].posicion, 6);
    EXPECT_EQ(ListaSesiones[c].posicion, 8);
}

// The slot records stay where they are: the period an insertion brings to the
// end of the day starts right after the one before it and lasts as long,
// unless its own record already follows; a start past midnight is left.
TEST_F(Estructura, LaHoraNuevaEmpiezaTrasLaAnterior) {
    auto poner = [](int m, int s, int inicio, int dura) {
        char hora[32];
        std::snprintf(hora, sizeof hora, "%02d:%02d", inicio / 60, inicio % 60);
        PonerHoraMarco(HorasMarco[m][s], hora);
        PonerDuraMarco(HorasMarco[m][s], std::to_string(dura));
    };
    auto leer = [](int m, int s) { return std::string(HorasMarco[m][s].HORA) + "/" + HorasMarco[m][s].DURA; };
    struct Caso {
        const char* nombre;
        bool medias;
        int sexta;            // start of period 6 in frame 0, minutes
        int septima;          // start of the record of period 7, minutes
        const char* esperada; // period 7 of frame 0 afterwards
        const char* media;    // its second half afterwards
        const char* marco1;   // period 7 of frame 1 afterwards
    };
    const Caso casos[] = {
        {"un registro de madrugada", false, 815, 360, "14:30/55", "06:30/30", "14:45/55"},
        {"un registro que ya sigue", false, 815, 900, "15:00/60", "06:30/30", "14:45/55"},
        {"con medias horas", true, 815, 360, "14:30/30", "15:00/25", "14:45/30"},
        {"pasada la medianoche", false, 1410, 360, "06:00/60", "06:30/30", "14:45/55"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        SetUp();
        usarMediasHoras = c.medias;
        // Periods of 55 minutes from 08:30, a break before the fourth, halves of
        // 30 and 25 minutes; frame 1 a quarter of an hour later. Beyond them, the
        // records a document holds when it does not store them.
        const int inicios[] = {510, 565, 620, 705, 760, c.sexta};
        for (int m = 0; m < NumMarcos; ++m) {
            for (int h = 0; h < 6; ++h) {
                const int inicio = m == 1 ? 525 + 55 * h + (h >= 3 ? 30 : 0) : inicios[h];
                poner(m, 2 * h, inicio, c.medias ? 30 : 55);
                poner(m, 2 * h + 1, inicio + 30, 25);
            }
            poner(m, 12, m == 0 ? c.septima : 390, 60);
            poner(m, 13, m == 0 ? 390 : 405, 30);
        }
        std::vector<std::string> antes;
        for (int s = 0; s < 12; ++s)
            antes.push_back(leer(0, s) + " " + leer(1, s));

        InsertarHora(0);
        ASSERT_EQ(nHoras, 7);
        EXPECT_EQ(leer(0, 12), c.esperada);
        EXPECT_EQ(leer(0, 13), c.media);
        EXPECT_EQ(leer(1, 12), c.marco1);
        for (int s = 0; s < 12; ++s)
            EXPECT_EQ(leer(0, s) + " " + leer(1, s), antes[s]) << s;
        RestablecerModelo();
    }
}

} // namespace
