// A line replicated into every group of a solved school, and the sessions
// rebuilt: no placed session changes its line, and what the rebuild takes
// out is what it says it took out.
#include "marco_prueba.h"

#include "engine/regenerar.h"
#include "fixtures/documentos_prueba.h"
#include "model/cadenas.h"
#include "model/modelo.h"
#include "platform/tabladatos.h"
#include "shell/documento.h"
#include "support/interfaz_prueba.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

// The places of the placed sessions of each line, sorted.
std::map<int, std::vector<int>> PosicionesPorLinea() {
    std::map<int, std::vector<int>> r;
    for (int s = 0; s <= UltimaSesion; ++s)
        if (LineaReal(ListaSesiones[s]) && ListaSesiones[s].posicion >= 0)
            r[ListaSesiones[s].linea].push_back(ListaSesiones[s].posicion);
    for (auto& [linea, posiciones] : r)
        std::sort(posiciones.begin(), posiciones.end());
    return r;
}

std::string NombreLinea(int l) {
    const RegAsignatura& a = ListaAsignaturas[l];
    return std::string(a.ASIG) + " " + a.GRUP + " " + a.PROF + " " + a.AULA0;
}

class ReplicarYRegenerar : public PruebaMarco {};

// The kept document holds a line whose teacher was changed after its
// sessions were placed: its stored sessions still name the old teacher, so
// they match their own rebuilt line only loosely, as loosely as a new line
// of the same subject matches them.
TEST_F(ReplicarYRegenerar, CadaSesionSigueEnSuLineaYEnSuHueco) {
    const std::string ruta = CopiaDocumentoPrueba("replicar-reorganizar.dat");
    ASSERT_FALSE(ruta.empty());
    AbrirDocumento(ruta);
    ASSERT_EQ(DatosCargados, 1);
    const std::map<int, std::vector<int>> antes = PosicionesPorLinea();
    const int lineasAntes = NumAsignaturas;
    ASSERT_EQ(antes.size(), 253u);

    marco_ = std::make_unique<NucleoMarcoDatos>(0);
    marco_->CambiarPagina(TabAsig);
    TablaDatos& asig = DataMod->TablaAsig;
    ASSERT_TRUE(asig.LocalizarCampos({"ASIG", "GRUP", "PROF", "NHORAS"}, {"BIO", "1A", "TER", "2"}));
    marco_->ReplicarLinea(2);
    ASSERT_GT(NumAsignaturas, lineasAntes);
    marco_->PageControlExit();

    // Nothing comes into conflict: no session is taken out, and none is said to be.
    ASSERT_EQ(Regenerar(), 1);
    EXPECT_TRUE(SesionesQuitadasRegeneracion.empty());
    const std::map<int, std::vector<int>> despues = PosicionesPorLinea();
    for (const auto& [linea, posiciones] : despues)
        EXPECT_TRUE(antes.count(linea)) << NombreLinea(linea) << " got " << posiciones.size() << " placed sessions";
    for (const auto& [linea, posiciones] : antes) {
        const auto it = despues.find(linea);
        EXPECT_EQ(it == despues.end() ? std::vector<int>{} : it->second, posiciones) << NombreLinea(linea);
    }
}

} // namespace
