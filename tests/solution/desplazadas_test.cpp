// "Poner desplazadas (Generar)" after two hand moves on a saved document:
// what the user placed by hand stays unless the user lets it move, the
// message counts every session the run moved, and the backup copy written
// at the run's end holds what the saved document holds.

#include "engine/cambios.h"
#include "engine/combinaciones.h"
#include "engine/ganchos.h"
#include "engine/generacion.h"
#include "engine/parametros.h"
#include "model/modelo.h"
#include "platform/archivos.h"
#include "platform/texto.h"
#include "shell/documento.h"
#include "shell/documento_prueba.h"
#include "solution/comandos.h"
#include "solution/edicion.h"
#include "support/interfaz_prueba.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Desplazadas = PruebaDocumento;

// One group; REL may stand only in Monday's first two periods. HIS is moved
// by hand into the first, then MAT onto REL in the second: REL fits nowhere
// without moving one of the two.
ConstructorDocumento EscuelaConUnHueco() {
    ConstructorDocumento d;
    d.Marco(5, 6);
    for (const char* a : {"HIS", "REL", "MAT"})
        d.NombreAsig(a);
    for (const char* p : {"T1", "T2", "T3"})
        d.Profesor(p);
    d.Grupo("G", "1ESO", "1", "A");
    const int his = d.Linea("HIS", "G", "T1", "", "1", "1");
    const int rel = d.Linea("REL", "G", "T2", "", "1", "1");
    const int mat = d.Linea("MAT", "G", "T3", "", "1", "1");
    for (int dia = 0; dia < 5; ++dia)
        d.Marcar(d.LineaEn(rel).CUAD, dia, 0, 5, 'z');
    d.Marcar(d.LineaEn(rel).CUAD, 0, 0, 1, '.');
    d.ConstruirSesiones();
    d.Colocar(d.SesionesDeLinea(rel)[0], d.Franja(0, 1));
    d.Colocar(d.SesionesDeLinea(his)[0], d.Franja(2, 0));
    d.Colocar(d.SesionesDeLinea(mat)[0], d.Franja(3, 0));
    return d;
}

int Donde(const char* asig) {
    for (int i = 0; i <= UltimaSesion; ++i)
        if (ListaSesiones[i].linea >= 0 && ListaSesiones[i].linea < MaxAsignaturas &&
            std::string(ListaAsignaturas[ListaSesiones[i].linea].ASIG) == asig)
            return ListaSesiones[i].posicion;
    return -2;
}

TEST_F(Desplazadas, LoPuestoAManoSeQuedaYLaCopiaEsLaDelDocumento) {
    for (const int respuesta : {IDNO, IDYES}) {
        SCOPED_TRACE(respuesta == IDYES ? "si" : "no");
        const std::string ruta = Escribir(EscuelaConUnHueco(), "hueco.dat");
        ASSERT_TRUE(Abrir(ruta));
        const std::size_t estadosAntes = InterfazDePrueba().Estados().size();
        Potencia = 2; // the search may lift what stands in its way
        const int D = 2 * nHoras, g = 0;
        ASSERT_STREQ(ListaGrupos[g].ABREV, "G");
        // A change that displaces a session asks for the run; any other is applied.
        GanchosDeMotor().DialogoVerCambios = [](DatosVerCambios&) {
            return TablaCombinaciones[COMB_APLICAR].numMovimientos > 1 ? 6 : 1;
        };
        EdicionEnCurso = ContextoEdicion{ListaGrupos, g, 0, 2};
        ASSERT_EQ(SoltarEnCelda(ListaGrupos, g, 2, 0, 0, 0), 0);
        ASSERT_EQ(Donde("HIS"), 0);
        InterfazDePrueba().Esperar("Sesiones desplazadas: 1. Colocadas de nuevo: 0. Sin colocar: 1.", respuesta);
        if (respuesta == IDYES)
            InterfazDePrueba().Esperar(
                "Sesiones desplazadas: 1. Colocadas de nuevo: 1. Sin colocar: 0. Otras sesiones movidas: 1.");
        EXPECT_EQ(SoltarEnCelda(ListaGrupos, g, 3, 0, 0, 2), 6);

        EXPECT_EQ(InterfazDePrueba().Pendientes(), 0u);
        if (respuesta == IDNO) {
            EXPECT_EQ(Donde("HIS"), 0);
            EXPECT_EQ(Donde("MAT"), 2);
            EXPECT_LT(Donde("REL"), 0);
        } else {
            EXPECT_GE(Donde("REL"), 0);
            EXPECT_LT(Donde("REL"), D);
            EXPECT_NE(Donde("HIS") == 0, Donde("MAT") == 2) << "one of the two moved for it";
        }
        for (int i = 0; i <= UltimaSesion; ++i)
            EXPECT_FALSE(ListaSesiones[i].estado & ESTADO_FIJA) << i;
        // The backup copy says what it is; nothing says the document was saved.
        const std::string respaldo = UnirRuta(CarpetaPrograma, "RESPALDO.DAT");
        // As the user reads them.
        std::vector<std::string> estados;
        for (const std::string& e : InterfazDePrueba().Estados())
            estados.push_back(Utf8DeLatin1(e));
        for (std::size_t k = estadosAntes; k < estados.size(); ++k)
            EXPECT_EQ(estados[k].find("Horario salvado"), std::string::npos) << estados[k];
        EXPECT_NE(std::find(estados.begin() + estadosAntes, estados.end(), "Copia de respaldo salvada en " + respaldo),
                  estados.end());
        // Saved after the run: its backup copy holds the same sessions.
        ASSERT_TRUE(SalvarDocumento());
        ASSERT_TRUE(ExisteArchivo(respaldo));
        EXPECT_EQ(VolcarTabla(respaldo, "SOL"), VolcarTabla(ruta, "SOL"));
        GanchosDeMotor().DialogoVerCambios = nullptr;
    }
}

} // namespace
