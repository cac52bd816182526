#include "marco_prueba.h"

#include "model/modelo.h"
#include "model/servicios.h"
#include "platform/archivos.h"
#include "platform/tabladatos.h"
#include "platform/texto.h"
#include "support/interfaz_prueba.h"

void PruebaMarco::SetUp() {
    RestablecerModelo();
    const std::string programa = NuevaCarpetaPrueba("programa");
    std::string error;
    ASSERT_TRUE(PrepararCarpetaPrograma(programa, CarpetaSuministrada(), error)) << error;
    CopiarTexto(CarpetaPrograma, programa);
    modulo_ = std::make_unique<TDataMod>(programa);
    ASSERT_TRUE(ReiniciarBasesTrabajo());
}

void PruebaMarco::TearDown() {
    marco_.reset();
    modulo_.reset();
    RestablecerModelo();
}

void PruebaMarco::Abrir(const ConstructorDocumento& d) {
    d.CargarEnModelo();
    DatosCargados = 1;
    marco_ = std::make_unique<NucleoMarcoDatos>(0);
}

std::vector<std::string> PruebaMarco::Filas(const std::string& tabla, const std::vector<std::string>& columnas) {
    TablaDatos t(DataMod->FDConnection, tabla, "N");
    std::vector<std::string> filas;
    if (!t.Abrir()) return filas;
    for (t.Primero(); !t.Fin(); t.Siguiente()) {
        std::string f;
        for (const std::string& c : columnas)
            f += (f.empty() ? "" : "|") + Utf8DeLatin1(t.Campo(c).Texto());
        filas.push_back(f);
    }
    return filas;
}

ConstructorDocumento EscuelaMarco() {
    ConstructorDocumento d;
    d.NombreAsig("MAT", "Matem\xE1ticas");
    d.NombreAsig("LEN", "Lengua");
    d.Profesor("ANA", "Ana Ruiz");
    d.Profesor("LUIS", "Luis G\xF3mez");
    d.Profesor("EVA", "Eva Sol");
    d.Grupo("1A", "1ESO", "1", "A");
    d.Grupo("1B", "1ESO", "1", "B");
    d.Aula("A1");
    d.Aula("A2");
    d.Linea("MAT", "1A", "ANA", "A1", "3", "111");
    d.Linea("MAT", "1B", "ANA", "A2", "3", "111");
    d.Linea("LEN", "1A", "LUIS", "A1", "2", "11");
    d.Linea("LEN", "1B", "EVA", "A1 A2", "2", "11");
    return d;
}
