/*
 * Checks the tab-separated text that timetables and overviews put on the clipboard, and the
 * reading of numbers typed in its dialog. The fixture sets up two teachers, a cell layout and a
 * context that points to that layout and lists the teachers' ids. Each test adjusts the options,
 * the context or the layout and compares the complete text, so every tab and line break counts.
 */
#include "checks/paragen.h"
#include "engine/motor_prueba.h"
#include "model/cadenas.h"
#include "solution/portapapeles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

class Portapapeles : public testing::Test {
protected:
    void SetUp() override {
        MotorVacio();
        nDias = 5;
        nHoras = 6;
        usarMediasHoras = 0;
        const char* dias[] = {"Lunes", "Martes", "Mi\xE9rcoles", "Jueves", "Viernes"};
        for (int d = 0; d < 5; ++d)
            std::strcpy(NombresDias[d], dias[d]);
        // conf is declared without an initializer, so it is cleared before single fields are set.
        std::memset(&conf, 0, sizeof conf);
        // A "." item prints nothing; a test overwrites the items it wants to see.
        for (auto& c : conf.CodigoCelda)
            std::strcpy(c, ".");
        conf.NumLineas = 1;
        conf.HoraDesde = 1;
        conf.HoraHasta = 2;
        p1 = Profesor("P1");
        p2 = Profesor("P2");
        ctx.vista = 1;
        ctx.conf = &conf;
        ctx.entidad = p1;
        ctx.ids = {ListaProfesores[p1].id, ListaProfesores[p2].id};
    }
    void TearDown() override { LiberarMotor(); }

    RegConfCelda conf;
    ContextoPortapapeles ctx;
    int p1 = 0, p2 = 0;
};

TEST_F(Portapapeles, MarcasYCeldasVaciasDeUnProfesor) {
    OpcionesPortapapeles o;
    o.soloActual = true;
    // The block is a start mark, one row per hour from 1 to 2, an end mark and a blank row. Four
    // tabs separate the five days.
    EXPECT_EQ(TextoHorariosPortapapeles(ctx, o), "ZINICIO\t\t\t\t\n"
                                                 "\t\t\t\t\n"
                                                 "\t\t\t\t\n"
                                                 "ZFIN\t\t\t\t\n"
                                                 "\t\t\t\t\n");
    o.soloActual = false;
    // No teacher has this abbreviation, so only the closing blank row is left.
    o.lista = "P9";
    EXPECT_EQ(TextoHorariosPortapapeles(ctx, o), "\t\t\t\t\n") << "nothing selected";
}

TEST_F(Portapapeles, EncabezadosYTextoDeSesion) {
    NuevoGrupo("1A");
    const int l = Linea("MAT", "1A", "P1");
    const int s = Cadena(l);
    Colocar(s, 1 * nHoras * 2 + 2); // Tuesday, second period
    std::strcpy(conf.CodigoCelda[0], "as4");
    std::strcpy(conf.CodigoCelda[1], "Gr");
    std::strcpy(HorasMarco[0][0].TEXTO, "1\xAA");
    // Texts are stored per half-hour slot, so the second hour is at index 2.
    std::strcpy(HorasMarco[0][2].TEXTO, "2\xAA");
    OpcionesPortapapeles o;
    o.marcas = false;
    o.dias = true;
    o.horas = true;
    // The range counts from 1 along ctx.ids, so 1 to 1 selects P1 alone.
    o.desde = 1;
    o.hasta = 1;
    const std::string mat = "MAT        1A        \t"; // each item padded to 10, then a blank
    // The hour column comes first, hence the tab that opens the header. The final tab of mat is
    // cut off because the literal after it brings its own.
    EXPECT_EQ(TextoHorariosPortapapeles(ctx, o), "\tLunes\tMartes\tMi\xE9rcoles\tJueves\tViernes\n"
                                                 "1\xAA\t\t\t\t\t\n"
                                                 "2\xAA\t\t" +
                                                     mat.substr(0, mat.size() - 1) +
                                                     "\t\t\t\n"
                                                     "\t\t\t\t\n");
    ctx.vista = 4;
    // With one hour per day the session in Tuesday's second hour falls outside, so its row shows
    // no text.
    conf.HoraHasta = 1;
    o.horas = false;
    EXPECT_EQ(TextoCuadroPortapapeles(ctx, o), "\tLunes\tMartes\tMi\xE9rcoles\tJueves\tViernes\n"
                                               "\t\t\t\t\t\t\n")
        << "the teacher's name (empty) then one cell per day and hour";
    o.desde = 2;
    o.hasta = 0;
    // P1's name is empty, so this letter tells the two rows apart.
    ListaProfesores[p2].NOMBRE[0] = 'B';
    EXPECT_EQ(TextoCuadroPortapapeles(ctx, o), "\tLunes\tMartes\tMi\xE9rcoles\tJueves\tViernes\n"
                                               "\t\t\t\t\t\t\n"
                                               "B\t\t\t\t\t\t\n")
        << "from the second with no end: every timetable";
    // With an end given, the range 2 to 2 applies and P1's row disappears.
    o.hasta = 2;
    EXPECT_EQ(TextoCuadroPortapapeles(ctx, o), "\tLunes\tMartes\tMi\xE9rcoles\tJueves\tViernes\n"
                                               "B\t\t\t\t\t\t\n");
}

TEST_F(Portapapeles, NumerosDelDialogo) {
    // The whole text must be digits: a leading blank or a trailing letter gives 0. So does
    // 9999999999, which does not fit in a 32-bit int.
    struct Caso {
        const char* texto;
        int valor;
    } casos[] = {{"", 0}, {"12", 12}, {"1a", 0}, {" 3", 0}, {"9999999999", 0}};
    for (const Caso& c : casos)
        EXPECT_EQ(NumeroPortapapeles(c.texto), c.valor) << c.texto;
}

} // namespace
