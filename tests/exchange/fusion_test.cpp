// The merge of two timetables on two documents built for the purpose: the
// combined day, the matching by abbreviation, the renumbered connections,
// the solution of both, and merges that must leave the first copy as it was.

#include "checks/paragen.h"
#include "constructor/constructor_documento.h"
#include "engine/estadogeneracion.h"
#include "engine/generacion.h"
#include "engine/regenerar.h"
#include "exchange/fusion.h"
#include "exchange/programa_prueba.h"
#include "model/condicion.h"
#include "model/modelo.h"
#include "model/modulo.h"
#include "model/servicios.h"
#include "model/textos.h"
#include "platform/archivos.h"
#include "platform/conexion.h"
#include "platform/texto.h"
#include "shell/documento.h"
#include "support/interfaz_prueba.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

void EjecutarEnArchivo(const std::string& ruta, const std::string& sql) {
    ConexionSQLite c(ruta);
    ASSERT_TRUE(c.Abrir());
    ASSERT_TRUE(c.Ejecutar(sql)) << c.UltimoError();
}

class Fusion : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(programa_.Preparar());
        carpeta_ = NuevaCarpetaPrueba("documentos");
    }
    void TearDown() override { programa_.Terminar(); }

    // A school of 5 days x 6 periods: two teachers, two groups, a room, two
    // lines joined by connection `conexion`, and a third line with `otra`.
    std::string Escuela(const std::string& nombre, int conexion, int otra, const std::string& profe2 = "PLO",
                        int maxPrDia = 5, int minPrDia = 2) {
        ConstructorDocumento d;
        d.Cortes({3});
        d.Parametro("maxPrDia", maxPrDia);
        d.Parametro("minPrDia", minPrDia);
        d.NombreAsig("MAT", "Matem\xE1ticas");
        d.NombreAsig("LEN", "Lengua");
        const int p = d.Profesor("PGA", "Garc\355a");
        d.Profesor(profe2, "Otro");
        d.Marcar(d.ProfesorEn(p).CUAD, 0, 1, 1, 'x');
        d.Grupo("1A", "1ESO", "1", "A");
        d.Grupo("1B", "1ESO", "1", "B");
        d.Aula("A1");
        const int l0 = d.Linea("MAT", "1A", "PGA", "A1", "2", "11");
        const int l1 = d.Linea("MAT", "1B", profe2, "A1", "2", "11");
        const int l2 = d.Linea("LEN", "1A", profe2, "", "1", "1");
        d.Conexion(conexion, {l0, l1}, "11");
        d.Conexion(otra, {l2}, "1");
        d.ConstruirSesiones();
        d.Colocar(d.SesionesDeConexion(conexion)[0], d.Franja(0, 0));
        d.Colocar(d.SesionesDeConexion(otra)[0], d.Franja(1, 2));
        const std::string ruta = UnirRuta(carpeta_, nombre);
        std::string error;
        EXPECT_TRUE(d.Escribir(ruta, programa_.Plantilla(), &error)) << error;
        return ruta;
    }

    // A school without connections: MAT 1A PGA in room A1 with a double and a
    // single session, LEN 1A PGA with `len` single sessions; the first of
    // each line's sessions placed, and MAT's second.
    std::string EscuelaSinConexiones(const std::string& nombre, int len = 1) {
        ConstructorDocumento d;
        d.NombreAsig("MAT");
        d.NombreAsig("LEN");
        d.Profesor("PGA");
        d.Grupo("1A", "1ESO", "1", "A");
        d.Aula("A1");
        d.Aula("A2");
        const int mat = d.Linea("MAT", "1A", "PGA", "A1", "3", "21");
        const int lengua = d.Linea("LEN", "1A", "PGA", "", std::to_string(len), std::string(len, '1'));
        d.ConstruirSesiones();
        d.Colocar(d.SesionesDeLinea(mat)[0], d.Franja(0, 0));
        d.Colocar(d.SesionesDeLinea(mat)[1], d.Franja(1, 1));
        d.Colocar(d.SesionesDeLinea(lengua)[0], d.Franja(2, 2));
        const std::string ruta = UnirRuta(carpeta_, nombre);
        std::string error;
        EXPECT_TRUE(d.Escribir(ruta, programa_.Plantilla(), &error)) << error;
        return ruta;
    }

    bool Copiar(const std::string& a, const std::string& b, ParametrosFusion& p) {
        if (!AbrirHorarioFusion(a, 1, p.nHoras1) || !AbrirHorarioFusion(b, 2, p.nHoras2)) return false;
        p.comienzo1 = 1;
        p.comienzo2 = p.nHoras1 + 1;
        p.finalComb = FinalCombinado(p);
        return true;
    }

    long long Valor(const std::string& sql, int copia = 1) {
        ConexionSQLite c(RutaCopiaFusion(copia));
        EXPECT_TRUE(c.Abrir());
        SentenciaSQL s = c.Preparar(sql);
        EXPECT_TRUE(s.Valida()) << s.Error();
        return s.Siguiente() ? s.Entero(0) : -1;
    }
    std::string Texto(const std::string& sql) {
        ConexionSQLite c(RutaCopiaFusion(1));
        EXPECT_TRUE(c.Abrir());
        SentenciaSQL s = c.Preparar(sql);
        return s.Siguiente() ? s.Texto(0) : std::string("(ninguna)");
    }
    void Ejecutar(const std::string& sql, int copia) {
        ConexionSQLite c(RutaCopiaFusion(copia));
        ASSERT_TRUE(c.Abrir());
        ASSERT_TRUE(c.Ejecutar(sql)) << c.UltimoError();
    }
    // The result opened as the program opens it.
    void AbrirResultado() {
        ASSERT_TRUE(ReiniciarBasesTrabajo());
        AbrirDocumento(RutaCopiaFusion(1));
        ASSERT_TRUE(DatosCargados);
    }

    ProgramaPrueba programa_;
    std::string carpeta_;
};

TEST(FusionDia, PosicionesYCuadrosEnElDiaCombinado) {
    // Starts 1 and 7 of two 6-period days: a day of 12 periods.
    const ParametrosFusion p{6, 6, 1, 7, 0};
    EXPECT_EQ(ComienzoCombinado(p), 1);
    EXPECT_EQ(FinalCombinado(p), 12);
    EXPECT_EQ(RecolocarPosicion(2, 6, 7, 12), 14);      // Monday, period 2 of the second
    EXPECT_EQ(RecolocarPosicion(12 + 3, 6, 1, 12), 27); // Tuesday of the first
    EXPECT_EQ(RecolocarPosicion(-1, 6, 1, 12), -1);
    // A day ending at period 24 keeps 20: what lies beyond is lost.
    EXPECT_EQ(RecolocarPosicion(10, 6, 19, 20), -1);
    EXPECT_EQ(RecolocarPosicion(2, 6, 19, 20), 38);
    std::string cuadro(60, '.');
    cuadro[2] = 'x';
    cuadro[12 + 11] = 'p';
    const std::string nuevo = RecolocarCuadro(cuadro, 5, 6, 7, 6, 12);
    EXPECT_EQ(nuevo.size(), 280u);
    EXPECT_EQ(nuevo[14], 'x');
    EXPECT_EQ(nuevo[24 + 23], 'p');
    EXPECT_EQ(nuevo[2], '.');
    // A sixth day the 5-day timetable does not have stays free.
    EXPECT_EQ(RecolocarCuadro(cuadro, 5, 6, 1, 6, 12).substr(5 * 24, 24), std::string(24, '.'));
}

TEST(FusionDia, CortesDeAmbosHorarios) {
    struct Caso {
        std::array<int, 6> primero, segundo;
        int comienzo1, comienzo2, horas;
        std::array<int, 6> esperado;
    };
    const Caso casos[] = {
        {{3}, {3}, 1, 7, 12, {3, 9}},
        // Each timetable's cuts follow its own start; the result is in order.
        {{2, 4}, {1}, 4, 1, 9, {1, 5, 7}},
        // A cut past the combined day stops at its end; one both bring counts once.
        {{3}, {5}, 1, 4, 7, {3, 7}},
        {{6}, {3}, 1, 4, 8, {6}},
        {{}, {}, 1, 7, 12, {}},
        // Only six fit: the earliest are kept.
        {{1, 2, 3, 4}, {1, 2, 3, 4}, 1, 5, 8, {1, 2, 3, 4, 5, 6}},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(CortesCombinados(c.primero.data(), c.segundo.data(), c.comienzo1, c.comienzo2, c.horas), c.esperado)
            << c.primero[0] << " " << c.segundo[0] << " " << c.comienzo2;
}

TEST(FusionDia, CondicionesSiguenAlComienzo) {
    struct Caso {
        const char* texto;
        int comienzo, horas;
        const char* esperado;
    };
    const Caso casos[] = {
        // Day, every-day and day-count terms move by 6 periods; kept intervals and alternation do not.
        {"x(1,2),Lp(\xBD,2),2o(0,1)\r\nB(2),Alt", 7, 12, "x(7,8),Lp(6\xBD,8),2o(6,7)\r\nB(2),Alt"},
        {"I(1,2)(3,4)", 7, 12, "I(7,8)(9,10)"},
        // What would lie beyond the combined day stops at its end.
        {"x(1,2),M.(2,3)", 19, 20, "x(19,20),M.(20,20)"},
        // Starting at 1 nothing moves; a text that compiles to nothing stays as it was.
        {"x(1,2)", 1, 12, "x(1,2)"},
        {"q(1,2)", 7, 12, "q(1,2)"},
        {"", 7, 12, ""},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(RecolocarCondicion(c.texto, c.comienzo, 5, c.horas), c.esperado) << c.texto;
}

TEST_F(Fusion, UnHorarioConSigoMismo) {
    const std::string a = Escuela("A.dat", 1, 2);
    ParametrosFusion p;
    ASSERT_TRUE(Copiar(a, a, p));
    EXPECT_EQ(p.nHoras1, 6);
    MapasFusion m;
    ASSERT_EQ(UnirHorarios(p, &m), 1);
    EXPECT_EQ(Valor("SELECT nHoras FROM CONFIG"), 12);
    EXPECT_EQ(Valor("SELECT nDias FROM CONFIG"), 5);
    // Both breaks stay: the first's after period 3, the second's after its period 3, now 9.
    EXPECT_EQ(Valor("SELECT Corte1 FROM CONFIG"), 3);
    EXPECT_EQ(Valor("SELECT Corte2 FROM CONFIG"), 9);
    EXPECT_EQ(Valor("SELECT Corte3 FROM CONFIG"), 0);
    // Every name is found; the lines, each in a connection, come again with theirs.
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM Prof"), 2);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM Asig"), 6);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM NomAsg"), 2);
    EXPECT_EQ(m.prof[1], 1);
    // The connection comes again under a new number; the solution twice.
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM CONEX"), 2 * Valor("SELECT COUNT(*) FROM CONEX", 2));
    EXPECT_EQ(m.conex[1], 3);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM SOL"), 2 * Valor("SELECT COUNT(*) FROM SOL", 2));
    // The teacher's mark of Monday, period 2 holds in each timetable's periods: 2 and 8.
    EXPECT_EQ(Texto("SELECT substr(CUAD, 1, 24) FROM Prof WHERE ABREV='PGA'"),
              std::string("..xx") + std::string(10, '.') + "xx" + std::string(8, '.'));
    AbrirResultado();
    EXPECT_EQ(nHoras, 12);
    const int n = UltimaSesion + 1;
    ASSERT_EQ(n % 2, 0);
    // Each session of the second copy sits 12 half periods after its twin, on its line's twin.
    for (int k = 0; k < n / 2; ++k) {
        const RegSesion& s1 = ListaSesiones[k];
        const RegSesion& s2 = ListaSesiones[k + n / 2];
        EXPECT_EQ(s2.linea, s1.linea + 3);
        if (s1.posicion >= 0) {
            EXPECT_EQ(s2.posicion, s1.posicion + 12);
        }
        EXPECT_EQ(s2.siguiente, s1.siguiente + n / 2);
    }
    // The twins of the sessions of connections 1 and 2 name connections 3 and 4.
    for (int k = 0; k < n / 2; ++k)
        if (ListaSesiones[k].conexion != NINGUNO) {
            EXPECT_EQ(ListaSesiones[k + n / 2].conexion, ListaSesiones[k].conexion + 2);
        }
    // A rebuild of the sessions (the solution window's automatic reorganisation) gives every one back.
    const int colocadas = ContarSesiones().colocadas;
    ASSERT_EQ(Regenerar(), 1);
    EXPECT_EQ(UltimaSesion + 1, n);
    EXPECT_EQ(ContarSesiones().colocadas, colocadas);
}

// Each timetable brings its own clock: the second's periods follow the
// first's with their own lengths and breaks, and the result passes the
// general-parameters check as it opens.
TEST_F(Fusion, ElMarcoDelResultadoPasaSuPropiaComprobacion) {
    auto escuela = [&](const std::string& nombre) {
        ConstructorDocumento d;
        const char* horas[] = {"08:00", "09:00", "10:00", "11:30", "12:30", "13:30"};
        for (int k = 0; k < 6; ++k)
            d.Hora(0, 2 * k, horas[k], "55");
        d.EtiquetaCelda(0, 0, 2, "Lunes segunda");
        d.NombreAsig("MAT");
        d.Profesor("PGA");
        d.Grupo("1A", "1ESO", "1", "A");
        d.Linea("MAT", "1A", "PGA", "", "1", "1");
        d.ConstruirSesiones();
        const std::string ruta = UnirRuta(carpeta_, nombre);
        std::string error;
        EXPECT_TRUE(d.Escribir(ruta, programa_.Plantilla(), &error)) << error;
        return ruta;
    };
    const std::string a = escuela("A.dat"), b = escuela("B.dat");
    struct Caso {
        int comienzo1, comienzo2, horas;
        std::vector<std::string> esperadas; // start of every period of the combined day
    };
    const Caso casos[] = {
        {1,
         7,
         12,
         {"08:00", "09:00", "10:00", "11:30", "12:30", "13:30", "14:25", "15:25", "16:25", "17:55", "18:55", "19:55"}},
        // Both at period 1: the first's frame as it was.
        {1, 1, 6, {"08:00", "09:00", "10:00", "11:30", "12:30", "13:30"}},
        // Periods 7 and 8 belong to neither: an hour each between the two.
        {1,
         9,
         14,
         {"08:00", "09:00", "10:00", "11:30", "12:30", "13:30", "14:25", "15:25", "16:25", "17:25", "18:25", "19:55",
          "20:55", "21:55"}},
        // The second first: the first's periods come after it.
        {7,
         1,
         12,
         {"08:00", "09:00", "10:00", "11:30", "12:30", "13:30", "14:25", "15:25", "16:25", "17:55", "18:55", "19:55"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.comienzo1 << "-" << c.comienzo2);
        ParametrosFusion p;
        ASSERT_TRUE(Copiar(a, b, p));
        p.comienzo1 = c.comienzo1;
        p.comienzo2 = c.comienzo2;
        p.finalComb = FinalCombinado(p);
        ASSERT_EQ(UnirHorarios(p), 1);
        AbrirResultado();
        ASSERT_EQ(nHoras, c.horas);
        for (int k = 0; k < nHoras; ++k) {
            EXPECT_EQ(std::string(HorasMarco[0][2 * k].HORA), c.esperadas[static_cast<std::size_t>(k)]) << k + 1;
            EXPECT_EQ(std::string(HorasMarco[0][2 * k].N), std::to_string(k + 1));
            EXPECT_EQ(std::string(EtiquetasDiaHora[0][4][2 * k]), "5-" + std::to_string(k + 1));
        }
        // Each timetable's own label moves with its period.
        EXPECT_EQ(std::string(EtiquetasDiaHora[0][0][2 * (c.comienzo1 - 1) + 2]), "Lunes segunda");
        ValoresParaGen v = ValoresActuales();
        EXPECT_EQ(AceptarParametros(v), PARAGEN_ACEPTADO);
        EXPECT_FALSE(HayErrores);
    }
}

// Half periods of the first only: the combined day has none, so each of the
// first's periods is read from its first half and the second follows it.
TEST_F(Fusion, ElMarcoConMediasHorasSoloEnElPrimero) {
    auto escuela = [&](const std::string& nombre, bool medias) {
        ConstructorDocumento d;
        d.Marco(5, 6, medias);
        for (int f = 0; f < 12; f += medias ? 1 : 2) {
            char hora[16];
            std::snprintf(hora, sizeof hora, "%02d:%02d", 8 + f / 2, f % 2 ? 30 : 0);
            d.Hora(0, f, hora, medias ? "30" : "55");
        }
        d.NombreAsig("MAT");
        d.Profesor("PGA");
        const std::string ruta = UnirRuta(carpeta_, nombre);
        std::string error;
        EXPECT_TRUE(d.Escribir(ruta, programa_.Plantilla(), &error)) << error;
        return ruta;
    };
    ParametrosFusion p;
    ASSERT_TRUE(Copiar(escuela("A.dat", true), escuela("B.dat", false), p));
    ASSERT_EQ(UnirHorarios(p), 1);
    EXPECT_EQ(Valor("SELECT usarMediasHoras FROM CONFIG"), 0);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM Horat1"), 12);
    AbrirResultado();
    EXPECT_EQ(std::string(HorasMarco[0][10].HORA), "13:00");
    EXPECT_EQ(std::string(HorasMarco[0][12].HORA), "13:30");
    EXPECT_EQ(std::string(HorasMarco[0][22].HORA), "18:30");
    ValoresParaGen v = ValoresActuales();
    EXPECT_EQ(AceptarParametros(v), PARAGEN_ACEPTADO);
    EXPECT_FALSE(HayErrores);
}

TEST_F(Fusion, ConexionesRenumeradasYParametros) {
    // The first uses 1 and 2, the second 2 and 3.
    const std::string a = Escuela("A.dat", 1, 2, "PLO", 5, 2);
    const std::string b = Escuela("B.dat", 2, 3, "PRU", 6, 1);
    ParametrosFusion p;
    ASSERT_TRUE(Copiar(a, b, p));
    Ejecutar("UPDATE CONFIG SET usarMediasHoras=1, usarBandas=0", 1);
    Ejecutar("UPDATE CONFIG SET usarMediasHoras=0, usarBandas=1", 2);
    MapasFusion m;
    ASSERT_EQ(UnirHorarios(p, &m), 1);
    EXPECT_EQ(m.conex[2], 3);
    EXPECT_EQ(m.conex[3], 4);
    EXPECT_EQ(Valor("SELECT maxPrDia FROM CONFIG"), 6);
    EXPECT_EQ(Valor("SELECT minPrDia FROM CONFIG"), 1);
    EXPECT_EQ(Valor("SELECT usarMediasHoras FROM CONFIG"), 0);
    EXPECT_EQ(Valor("SELECT usarBandas FROM CONFIG"), 1);
    // PGA is common; PRU new after the first's highest id; its lines follow their connections.
    EXPECT_EQ(m.prof[0], 0);
    EXPECT_EQ(m.prof[1], 2);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM Prof WHERE ABREV = 'PRU'"), 1);
    EXPECT_EQ(Texto("SELECT NCON FROM Asig WHERE PROF='PRU' AND ASIG='LEN'"), "4");
    EXPECT_EQ(Texto("SELECT NCON FROM Asig WHERE PROF='PRU' AND ASIG='MAT'"), "3");
    // The line both have (MAT 1A PGA) is in a connection in each, and a line holds
    // one connection's sessions: the second's comes as a line of its own, in its connection.
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM Asig WHERE ASIG='MAT' AND GRUP='1A' AND PROF='PGA'"), 2);
    EXPECT_EQ(Texto("SELECT NCON FROM Asig WHERE ASIG='MAT' AND GRUP='1A' AND PROF='PGA' ORDER BY ID DESC"), "3");
    AbrirResultado();
    std::set<int> lineas;
    int sesiones = 0;
    for (int k = 0; k <= UltimaSesion; ++k) {
        const RegAsignatura* a = PtrAsig(ListaSesiones[k].linea);
        if (a && std::string(a->ASIG) == "MAT" && std::string(a->GRUP) == "1A" && std::string(a->PROF) == "PGA") {
            ++sesiones;
            lineas.insert(ListaSesiones[k].linea);
        }
    }
    EXPECT_EQ(sesiones, 4);
    EXPECT_EQ(lineas.size(), 2u);
    EXPECT_EQ(NumProfesores, 3);
}

// A line both timetables have, in no connection, is one line of the result
// that defines the sessions of both; one whose sessions it could not define
// as they were comes as a line of its own. Either way a rebuild of the
// sessions (the solution window's automatic reorganisation) gives back
// every placed session of both.
TEST_F(Fusion, UnaLineaDeAmbosDefineLasSesionesDeAmbos) {
    struct Caso {
        const char* nombre;
        int len1, len2; // LEN's sessions in each timetable
        const char* sql2;
        long long lineas;
        const char* horasMat;
        const char* sesionesMat;
    };
    const Caso casos[] = {
        // The second's mark on its Monday, period 6 lands on period 12 of the combined grid.
        {"iguales", 1, 1, "UPDATE Asig SET CUAD = substr(CUAD, 1, 10) || 'xx' || substr(CUAD, 13) WHERE ASIG = 'MAT'",
         2, "6", "2121"},
        {"otra aula", 1, 1, "UPDATE Asig SET AULA0 = 'A2' WHERE ASIG = 'MAT'", 3, "3", "21"},
        {"otras condiciones", 1, 1, "UPDATE Asig SET PREF = 'x(1,2)' WHERE ASIG = 'MAT'", 3, "3", "21"},
        {"mas de 14 sesiones", 8, 7, "", 3, "6", "2121"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const std::string a = EscuelaSinConexiones("A.dat", c.len1);
        const std::string b = EscuelaSinConexiones("B.dat", c.len2);
        ParametrosFusion p;
        ASSERT_TRUE(Copiar(a, b, p));
        if (*c.sql2) {
            ASSERT_NO_FATAL_FAILURE(Ejecutar(c.sql2, 2));
        }
        ASSERT_EQ(UnirHorarios(p), 1);
        EXPECT_EQ(Valor("SELECT COUNT(*) FROM Asig"), c.lineas);
        EXPECT_EQ(Texto("SELECT NHORAS FROM Asig WHERE ASIG = 'MAT' ORDER BY ID"), c.horasMat);
        EXPECT_EQ(Texto("SELECT SESI FROM Asig WHERE ASIG = 'MAT' ORDER BY ID"), c.sesionesMat);
        if (c.lineas == 2) {
            EXPECT_EQ(Texto("SELECT substr(CUAD, 1, 24) FROM Asig WHERE ASIG = 'MAT'"), std::string(22, '.') + "xx");
        }
        ASSERT_NO_FATAL_FAILURE(AbrirResultado());
        const CuentaSesiones antes = ContarSesiones();
        EXPECT_EQ(antes.total, 2 * 2 + c.len1 + c.len2);
        EXPECT_EQ(antes.colocadas, 6);
        ASSERT_EQ(Regenerar(), 1);
        const CuentaSesiones despues = ContarSesiones();
        EXPECT_EQ(despues.total, antes.total);
        EXPECT_EQ(despues.colocadas, 6);
        std::filesystem::remove(a);
        std::filesystem::remove(b);
    }
}

// The fault as met: two solved copies of the sample school merged. Every
// session of both stays placed through a rebuild of the sessions, a save,
// a reopen and another rebuild.
TEST_F(Fusion, LaMuestraResueltaConSuCopiaConservaTodasLasSesiones) {
    const std::string a = UnirRuta(carpeta_, "uno.dat"), b = UnirRuta(carpeta_, "dos.dat");
    std::filesystem::copy_file(UnirRuta(programa_.carpeta, "ejemplos/instituto.dat"), a);
    AbrirDocumento(a);
    ASSERT_TRUE(DatosCargados);
    InterfazDePrueba().Esperar("HACER COMPROBACIONES", IDNO);
    GenerarOperacion(Operacion::PonerTodas);
    const CuentaSesiones resuelta = ContarSesiones();
    ASSERT_GT(resuelta.colocadas, 400);
    // Records: a session of several periods is one record per period.
    const int todos = UltimaSesion + 1;
    int registros = 0;
    for (int k = 0; k <= UltimaSesion; ++k)
        registros += ListaSesiones[k].posicion >= 0;
    ASSERT_TRUE(SalvarDocumento());
    std::filesystem::copy_file(a, b);

    ParametrosFusion p;
    ASSERT_TRUE(Copiar(a, b, p));
    ASSERT_EQ(UnirHorarios(p), 1);
    ASSERT_NO_FATAL_FAILURE(AbrirResultado());
    auto comprobar = [&](const char* paso) {
        SCOPED_TRACE(paso);
        const CuentaSesiones c = ContarSesiones();
        EXPECT_EQ(c.total, 2 * resuelta.total);
        EXPECT_EQ(c.colocadas, 2 * resuelta.colocadas);
        // The second copy's sessions stand in the second half of the day.
        int tarde = 0;
        for (int k = 0; k <= UltimaSesion; ++k)
            if (ListaSesiones[k].posicion >= 0 && ListaSesiones[k].posicion % (2 * nHoras) >= nHoras) ++tarde;
        EXPECT_EQ(tarde, registros);
    };
    comprobar("abierto");
    ASSERT_EQ(Regenerar(), 1);
    comprobar("regenerado");
    const std::string combinado = UnirRuta(carpeta_, "combinado.dat");
    ASSERT_TRUE(SalvarDocumento(combinado.c_str()));
    {
        ConexionSQLite c(combinado);
        ASSERT_TRUE(c.Abrir());
        SentenciaSQL s = c.Preparar("SELECT COUNT(*) FROM SOL");
        ASSERT_TRUE(s.Siguiente());
        EXPECT_EQ(s.Entero(0), 2 * todos);
    }
    ASSERT_TRUE(ReiniciarBasesTrabajo());
    AbrirDocumento(combinado);
    ASSERT_TRUE(DatosCargados);
    ASSERT_EQ(Regenerar(), 1);
    comprobar("salvado, abierto y regenerado");
}

TEST_F(Fusion, LasCondicionesDelSegundoSiguenASuComienzo) {
    const std::string a = Escuela("A.dat", 1, 2);
    const std::string b = Escuela("B.dat", 2, 3, "PRU");
    ParametrosFusion p;
    ASSERT_TRUE(Copiar(a, b, p));
    ASSERT_EQ(p.comienzo2, 7);
    Ejecutar("UPDATE Prof SET PREF='Lx(1,2)' WHERE ABREV='PGA'", 1);
    for (const char* tabla : {"Prof", "Grup"})
        Ejecutar(std::string("UPDATE ") + tabla + " SET PREF='Lx(1,2)'", 2);
    Ejecutar("UPDATE Asig SET PREF='p(0,1)' WHERE PROF='PRU'", 2);
    ASSERT_EQ(UnirHorarios(p), 1);
    // The first's rows keep theirs; a row added from the second moves with its grid.
    EXPECT_EQ(Texto("SELECT PREF FROM Prof WHERE ABREV='PGA'"), "Lx(1,2)");
    EXPECT_EQ(Texto("SELECT PREF FROM Prof WHERE ABREV='PRU'"), "Lx(7,8)");
    EXPECT_EQ(Texto("SELECT PREF FROM Grup WHERE ABREV='1A'"), "");
    EXPECT_EQ(Texto("SELECT PREF FROM Asig WHERE PROF='PRU' AND ASIG='LEN'"), "p(6,7)");
    AbrirResultado();
    CuentaBusqueda = &NumProfesores;
    const int pru = BuscaAbrev(ListaProfesores, "PRU", -1);
    ASSERT_GE(pru, 0);
    char cuadro[FranjasPorMarco + 1] = {};
    std::memset(cuadro, '.', FranjasPorMarco);
    CondicionACuadro(cuadro, ListaProfesores[pru].condicion, true);
    // Monday, period 7 of the combined day: the second timetable's period 1.
    EXPECT_EQ(std::string(cuadro, 16), std::string(14, '.') + "xx");
}

TEST_F(Fusion, AbreviaturasRepetidasDanUnaFila) {
    const std::string a = Escuela("A.dat", 1, 2);
    const std::string b = Escuela("B.dat", 1, 2, "PNU");
    ParametrosFusion p;
    ASSERT_TRUE(Copiar(a, b, p));
    // Two teachers of the second named alike.
    Ejecutar("UPDATE Prof SET ABREV='PNU' WHERE ABREV='PGA'", 2);
    MapasFusion m;
    ASSERT_EQ(UnirHorarios(p, &m), 1);
    EXPECT_EQ(m.prof[0], m.prof[1]);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM Prof WHERE ABREV='PNU'"), 1);
}

TEST_F(Fusion, UnFalloAMitadOFueraDeCapacidadDejaLaPrimeraCopiaComoEstaba) {
    const std::string a = Escuela("A.dat", 1, 2);
    const std::string b = Escuela("B.dat", 2, 3, "PRU");
    ParametrosFusion p;
    ASSERT_TRUE(Copiar(a, b, p));
    Ejecutar("DROP TABLE Asig", 2);
    // The table is named, not an SQL error.
    InterfazDePrueba().Esperar("No se han podido combinar los horarios.\nFalta la tabla ASIG del segundo horario.");
    EXPECT_EQ(UnirHorarios(p), 0);
    EXPECT_EQ(Valor("SELECT nHoras FROM CONFIG"), 6);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM Prof"), 2);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM CONEX"), 2);

    // A new teacher after id 999 would not fit the model.
    ASSERT_TRUE(Copiar(a, b, p));
    Ejecutar("UPDATE Prof SET ID=999 WHERE ABREV='PLO'", 1);
    InterfazDePrueba().Esperar("no cabe");
    EXPECT_EQ(UnirHorarios(p), 0);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM Prof"), 2);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM SOL"), Valor("SELECT COUNT(*) FROM SOL", 2));
}

TEST_F(Fusion, ArchivosQueNoSonHorarios) {
    int horas = 0;
    InterfazDePrueba().Esperar("Imposible abrir archivo. ()");
    EXPECT_EQ(AbrirHorarioFusion("", 1, horas), 0);
    const std::string otro = UnirRuta(carpeta_, "texto.dat");
    ASSERT_TRUE(EscribirArchivoSeguro(otro, "ZARVIS-VG.00 5 6"));
    InterfazDePrueba().Esperar("incompatible");
    EXPECT_EQ(AbrirHorarioFusion(otro, 2, horas), 0);
}

// Each input is checked as opening checks a document, and read into the
// program's own tables: a definition it brings never reaches the merge, a
// damaged one is refused with what is wrong, and a start past the day is
// refused before any arithmetic on it.
TEST_F(Fusion, LasEntradasSeCompruebanComoAlAbrirYSeLeenEnLasTablasPropias) {
    const std::string a = Escuela("A.dat", 1, 2);
    const std::string b = Escuela("B.dat", 2, 3, "PRU");
    const struct {
        const char* nombre;
        const char* sql;
        const char* aviso;
    } danos[] = {
        {"sesiones de un byte", "UPDATE SOL SET sesion = x'00'", "sesiones de tama\xC3\xB1o err\xC3\xB3neo"},
        {"sin tabla CONEX", "DROP TABLE CONEX", "falta la tabla CONEX"},
        {"sin tabla SOL", "DROP TABLE SOL", "falta la tabla SOL"},
        {"sesiones sin entidades", "DELETE FROM Prof; DELETE FROM Grup; DELETE FROM Aula", "sesiones sin asignaturas"},
    };
    int horas = 0;
    for (const auto& d : danos) {
        SCOPED_TRACE(d.nombre);
        const std::string danado = UnirRuta(carpeta_, "danado.dat");
        std::filesystem::copy_file(b, danado, std::filesystem::copy_options::overwrite_existing);
        EjecutarEnArchivo(danado, d.sql);
        InterfazDePrueba().Esperar(std::string("Archivo defectuoso (") + danado + ")\n" + d.aviso);
        EXPECT_EQ(AbrirHorarioFusion(danado, 2, horas), 0);
        EXPECT_FALSE(std::filesystem::exists(RutaCopiaFusion(2)));
    }
    // A column default of megabytes in the first document's table is not the program's.
    const std::string pesado = UnirRuta(carpeta_, "pesado.dat");
    std::filesystem::copy_file(a, pesado);
    EjecutarEnArchivo(
        pesado, "CREATE TABLE P2 AS SELECT * FROM Prof; DROP TABLE Prof; CREATE TABLE Prof (N INTEGER, ID "
                "INTEGER, ABREV TEXT, NOMBRE TEXT, MAXHDIA INTEGER, MINHDIA INTEGER, DEPART TEXT, EMAIL TEXT, "
                "BANDAH TEXT, PREF TEXT, CUAD TEXT, relleno BLOB DEFAULT (zeroblob(2000000))); INSERT INTO Prof "
                "(N, ID, ABREV, NOMBRE, MAXHDIA, MINHDIA, DEPART, EMAIL, BANDAH, PREF, CUAD) SELECT N, ID, ABREV, "
                "NOMBRE, MAXHDIA, MINHDIA, DEPART, EMAIL, BANDAH, PREF, CUAD FROM P2; DROP TABLE P2");
    ParametrosFusion p;
    ASSERT_TRUE(Copiar(pesado, b, p));
    ASSERT_EQ(UnirHorarios(p), 1);
    EXPECT_LT(std::filesystem::file_size(RutaCopiaFusion(1)), 2000000u);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM pragma_table_info('Prof') WHERE name = 'relleno'"), 0);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM Prof WHERE ABREV = 'PRU'"), 1);

    // A start a field may hold but no day has.
    ASSERT_TRUE(Copiar(a, b, p));
    for (const int comienzo : {2147483647, MaxHoras + 1}) {
        p.comienzo2 = comienzo;
        p.finalComb = FinalCombinado(p);
        EXPECT_GT(p.finalComb, 0);
        InterfazDePrueba().Esperar("La hora de comienzo debe estar entre 1 y 20");
        EXPECT_EQ(UnirHorarios(p), 0);
        EXPECT_EQ(Valor("SELECT nHoras FROM CONFIG"), 6);
    }
}

} // namespace
