// The sample school supplied with the program opens, passes the checks and
// asks nobody for more time than the week has.

#include "documento_prueba.h"

#include "checks/apila.h"
#include "checks/asignaclav.h"
#include "checks/comprobar.h"
#include "checks/error.h"
#include "checks/numerar.h"
#include "model/cuadros.h"
#include "model/modelo.h"
#include "platform/archivos.h"
#include "platform/texto.h"
#include "support/interfaz_prueba.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <tuple>

namespace {

using Muestra = PruebaDocumento;

TEST_F(Muestra, ElInstitutoDeEjemploSeAbreYPasaLasComprobaciones) {
    const std::string ruta = UnirRuta(documentos_, "instituto.dat");
    std::filesystem::copy_file(UnirRuta(programa_, "ejemplos/instituto.dat"), ruta);
    ASSERT_TRUE(Abrir(ruta));

    EXPECT_EQ(NumProfesores, 30);
    EXPECT_EQ(NumGrupos, 12);
    EXPECT_GE(NumAulas, 15);
    EXPECT_GE(NumAsignaturas, 250);
    EXPECT_LE(NumAsignaturas, 350);
    std::set<int> normales, flexibles;
    for (int i = 0; i < NumAsignaturas; ++i) {
        const RegAsignatura& a = ListaAsignaturas[i];
        if (a.NCON != NINGUNO) normales.insert(a.NCON);
        if (a.NCONFLEX != NINGUNO) flexibles.insert(a.NCONFLEX);
    }
    EXPECT_FALSE(normales.empty());
    EXPECT_FALSE(flexibles.empty());
    int marcas = 0;
    for (int p = 0; p < NumProfesores; ++p)
        for (int f = 0; f < nDias * nHoras * 2; ++f)
            marcas += ListaProfesores[p].CUAD[f] != '.';
    EXPECT_GT(marcas, 0);

    ComprobacionActiva = 1;
    EXPECT_EQ(ComprobarTodo(), 0);
    for (const RegError& e : LeerErrores())
        if (e.LINEA >= 0) ADD_FAILURE() << e.TABLA << " " << e.LINEA << " " << Utf8DeLatin1(e.TEXTO);
}

// Every group of the sample is taught the whole week, so one room or teacher
// over-asked leaves sessions that no search can place. The demand is read off
// the rings the preparation builds: the sessions of one column of a ring are
// placed at once and take a shared teacher, group or room only once.
TEST_F(Muestra, NingunProfesorGrupoNiAulaPideMasHorasDeLasQueTieneLaSemana) {
    const std::string ruta = UnirRuta(documentos_, "instituto.dat");
    std::filesystem::copy_file(UnirRuta(programa_, "ejemplos/instituto.dat"), ruta);
    ASSERT_TRUE(Abrir(ruta));
    ComprobacionActiva = 1;
    ASSERT_EQ(ComprobarTodo(), 0);
    PreguntarComprobar = 0; // no advisory tests before the difficulty order
    ClavesPendientes = 1;
    ASSERT_EQ(AsignaClav(), 1);
    ClavesPendientes = 0;
    ASSERT_EQ(Numerar(), 1);
    ASSERT_EQ(Apila(), 1);

    enum Tipo { Profesor, Grupo, Aula };
    std::set<std::tuple<int, int, Tipo, int>> usos; // ring, column, kind, index
    std::map<std::pair<Tipo, int>, int> demanda;    // half periods
    std::vector<bool> visto(UltimaSesion + 1);
    for (int i = 0; i <= UltimaSesion; ++i) {
        if (visto[i]) continue;
        for (int s = i; !visto[s]; s = ListaSesiones[s].siguiente) {
            visto[s] = true;
            const RegSesion& x = ListaSesiones[s];
            if (x.linea < 0 || x.linea >= MaxAsignaturas) continue;
            for (const auto& [tipo, indice] : {std::pair{Profesor, x.profesor}, {Grupo, x.grupo}, {Aula, x.aula}})
                if (indice >= 0 && indice < VARIOS && usos.insert({i, x.columna, tipo, indice}).second)
                    demanda[{tipo, indice}] += x.duracion;
        }
    }
    ASSERT_FALSE(demanda.empty());
    for (const auto& [clave, medias] : demanda) {
        const auto& [tipo, indice] = clave;
        const RegEntidad& e = tipo == Profesor ? ListaProfesores[indice]
                              : tipo == Grupo  ? ListaGrupos[indice]
                                               : ListaAulas[indice];
        EXPECT_LE(medias, CuentaDisponibles(e.CUAD, nullptr)) << (tipo == Profesor ? "profesor "
                                                                  : tipo == Grupo  ? "grupo "
                                                                                   : "aula ")
                                                              << e.ABREV;
    }
}

} // namespace
