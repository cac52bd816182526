/*
 * Gives each test its own program folder, working databases and data module, then offers a way to
 * fill the tables from a built document and read them back as text. SetUp must run first: Cargar
 * writes from the model it loaded just before, and Filas reads through the connection of the
 * global data module.
 */
#include "support/tablas_prueba.h"

#include "checks/tablasdocumento.h"
#include "model/modelo.h"
#include "model/servicios.h"
#include "platform/archivos.h"
#include "platform/tabladatos.h"
#include "platform/texto.h"
#include "support/interfaz_prueba.h"

void PruebaTablas::SetUp() {
    // The model is global, so whatever an earlier test left there is dropped before the folder and
    // module are made.
    RestablecerModelo();
    programa_ = NuevaCarpetaPrueba("programa");
    std::string error;
    ASSERT_TRUE(PrepararCarpetaPrograma(programa_, CarpetaSuministrada(), error)) << error;
    CarpetaPrograma = programa_;
    modulo_ = std::make_unique<TDataMod>(programa_);
    ASSERT_TRUE(ReiniciarBasesTrabajo());
}

void PruebaTablas::TearDown() {
    modulo_.reset();
    RestablecerModelo();
}

void PruebaTablas::Cargar(const ConstructorDocumento& d) {
    d.CargarEnModelo();
    DatosCargados = 1;
    EscribirTablaNomAsg();
    EscribirTablaProf();
    EscribirTablaGrup();
    EscribirTablaAula();
    EscribirTablaAsig();
}

std::vector<std::string> PruebaTablas::Filas(const std::string& tabla, const std::vector<std::string>& columnas,
                                             const std::string& indice) {
    TablaDatos t(DataMod->FDConnection, tabla, indice);
    std::vector<std::string> filas;
    // A table that does not open gives the same empty list as one without rows.
    if (!t.Abrir()) return filas;
    for (t.Primero(); !t.Fin(); t.Siguiente()) {
        std::string f;
        for (const std::string& c : columnas)
            f += (f.empty() ? "" : "|") + Utf8DeLatin1(t.Campo(c).Texto());
        filas.push_back(f);
    }
    return filas;
}
