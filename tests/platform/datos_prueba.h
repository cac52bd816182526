#pragma once
// Small databases built by code for the dataset layer's tests.

#include "platform/archivos.h"
#include "platform/tabladatos.h"
#include "support/interfaz_prueba.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

// The id of a process that has ended, as a write killed half-way leaves in its temporary names.
inline long PidTerminado() {
    const pid_t hijo = ::fork();
    if (hijo == 0) ::_exit(0);
    ::waitpid(hijo, nullptr, 0);
    return hijo;
}

// A lines table shaped like the document's, with a few columns.
inline const char* EsquemaLineas() {
    return "CREATE TABLE Asig (N INTEGER, ID INTEGER, ASIG TEXT(10), PROF TEXT(10), GRUP TEXT(10), "
           "AULA0 TEXT(10), AULA1 TEXT(10), AULAN INTEGER, CUAD BLOB, NOTA TEXT(20) NOT NULL DEFAULT '')";
}

// A fresh database file in its own folder with the lines table.
inline std::string NuevaBase(const std::string& nombre, const char* esquema = EsquemaLineas()) {
    std::string ruta = UnirRuta(NuevaCarpetaPrueba(nombre), "datos.db");
    ConexionSQLite c(ruta);
    EXPECT_TRUE(c.Abrir(true)) << c.UltimoError();
    EXPECT_TRUE(c.Ejecutar(esquema)) << c.UltimoError();
    return ruta;
}

struct LineaPrueba {
    int n;
    const char* asig;
    const char* prof;
    const char* grup;
};

// Appends lines through a cursor (N, ID = N - 1, ASIG, PROF, GRUP).
inline void AnadirLineas(TablaDatos& t, const std::vector<LineaPrueba>& lineas) {
    for (const LineaPrueba& l : lineas) {
        ASSERT_TRUE(t.Anadir()) << t.UltimoError();
        t.Campo("N").PonerEntero(l.n);
        t.Campo("ID").PonerEntero(l.n - 1);
        t.Campo("ASIG").PonerTexto(l.asig);
        if (l.prof) t.Campo("PROF").PonerTexto(l.prof);
        t.Campo("GRUP").PonerTexto(l.grup);
        ASSERT_TRUE(t.Grabar()) << t.UltimoError();
    }
}

// Five lines of two subjects written in two cases, three teachers and two groups.
inline const std::vector<LineaPrueba>& CincoLineas() {
    static const std::vector<LineaPrueba> lineas{{1, "MAT", "P1", "1A"},
                                                 {2, "LEN", "P2", "1A"},
                                                 {3, "MAT", "P2", "1B"},
                                                 {4, "ING", "P1", "1B"},
                                                 {5, "mat", "P3", "1A"}};
    return lineas;
}

// The column N of the rows in view order.
inline std::vector<int> Numeros(TablaDatos& t) {
    std::vector<int> r;
    for (int i = 0; i < t.NumFilasVista(); ++i)
        r.push_back(static_cast<int>(t.ValorEn(i, t.Campo("N").Posicion()).Entero()));
    return r;
}

// A cursor on the lines table of a fresh database (named after the test
// suite) that holds the five lines.
class TablaCincoLineas : public testing::Test {
protected:
    void SetUp() override {
        con_.FijarRuta(NuevaBase(testing::UnitTest::GetInstance()->current_test_info()->test_suite_name()));
        t_ = std::make_unique<TablaDatos>(con_, "Asig", "N");
        ASSERT_TRUE(t_->Abrir()) << t_->UltimoError();
        AnadirLineas(*t_, CincoLineas());
    }
    ConexionSQLite con_;
    std::unique_ptr<TablaDatos> t_;
};
