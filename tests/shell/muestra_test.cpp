// The sample school supplied with the program opens and passes the checks.

#include "documento_prueba.h"

#include "checks/comprobar.h"
#include "checks/error.h"
#include "model/modelo.h"
#include "platform/archivos.h"
#include "platform/texto.h"
#include "support/interfaz_prueba.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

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
        for (int f = 0; f < nDias * nHoras * 2; ++f) marcas += ListaProfesores[p].CUAD[f] != '.';
    EXPECT_GT(marcas, 0);

    ComprobacionActiva = 1;
    EXPECT_EQ(ComprobarTodo(), 0);
    for (const RegError& e : LeerErrores())
        if (e.LINEA >= 0) ADD_FAILURE() << e.TABLA << " " << e.LINEA << " " << Utf8DeLatin1(e.TEXTO);
}

}  // namespace
