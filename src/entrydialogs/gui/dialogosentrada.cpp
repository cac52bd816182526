#include "entrydialogs/gui/dialogosentrada.h"

#include "entry/gui/dialogosentrada.h"
#include "entrydialogs/gui/anadirentidades.h"
#include "entrydialogs/gui/anadirgrupo.h"

#include <cstring>

namespace {

class DialogosEntradaQt : public DialogosEntrada {
public:
    bool Disponible(const char* boton) const override {
        return std::strcmp(boton, "BAnadirProfes") == 0 || std::strcmp(boton, "BAnadirAulas") == 0 ||
               std::strcmp(boton, "BAnadirGrupo") == 0;
    }
    void AnadirAulas(QWidget* duenio) override { EjecutarAnadirEntidades(TipoAnadir::Aulas, duenio); }
    void AnadirProfes(QWidget* duenio) override { EjecutarAnadirEntidades(TipoAnadir::Profesores, duenio); }
    void AnadirGrupo(QWidget* duenio) override { EjecutarAnadirGrupo(duenio); }
};

} // namespace

void InstalarDialogosEntrada(bool instalar) {
    static DialogosEntradaQt dialogos;
    FijarDialogosEntrada(instalar ? &dialogos : nullptr);
}
