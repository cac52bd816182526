#include "printing/disenador.h"

#include <cstring>

namespace {

// From a value strictly between two grid lines to the line the key points at;
// other keys, values on a line, negative ones and those past 1000 lines stay.
int Encajar(int valor, int g, int tecla, int haciaAtras, int haciaDelante) {
    if (tecla != haciaAtras && tecla != haciaDelante) return valor;
    if (valor < 0 || valor >= 1000 * g || valor % g == 0) return valor;
    const int k = valor / g;
    return tecla == haciaAtras ? k * g : (k + 1) * g;
}

} // namespace

RectDisenio AjustarElemento(RectDisenio e, int anchoSuperficie, int altoSuperficie, int g, int tecla, Ajuste ajuste) {
    if (g <= 1) return e;
    if (e.x < 0) e.x = 0;
    if (e.y < 0) e.y = 0;
    if (e.x + e.ancho > anchoSuperficie) e.x = anchoSuperficie - e.ancho;
    if (e.y + e.alto > altoSuperficie) e.y = altoSuperficie - e.alto;
    if (ajuste == Ajuste::Mover) {
        e.x = Encajar(e.x, g, tecla, TeclaIzquierda, TeclaDerecha);
        e.y = Encajar(e.y, g, tecla, TeclaArriba, TeclaAbajo);
    } else {
        e.ancho = Encajar(e.x + e.ancho, g, tecla, TeclaIzquierda, TeclaDerecha) - e.x;
        e.alto = Encajar(e.y + e.alto, g, tecla, TeclaArriba, TeclaAbajo) - e.y;
    }
    return e;
}

SuperficieDisenio::SuperficieDisenio(int numElementos, bool fijos)
    : elementos(static_cast<std::size_t>(numElementos)), fijos_(fijos), maxTipo_(fijos ? 15 : 21) {}

int SuperficieDisenio::Anadir(int tipo, const std::string& texto, int anchoTexto, int altoTexto) {
    for (std::size_t i = 0; i < elementos.size(); ++i) {
        ElementoDisenio& e = elementos[i];
        if (e.visible) continue;
        // A slot free since the last display takes its text's size; one
        // freed by a removal keeps the size it had.
        if (e.autoTamano) e.rect.ancho = anchoTexto, e.rect.alto = altoTexto;
        e.tipo = tipo;
        e.texto = texto;
        pendiente = static_cast<int>(i);
        tipoSuperficie = 0;
        return pendiente;
    }
    TerminarColocacion();
    return -1;
}

void SuperficieDisenio::Pulsar(int slot, int x, int y) {
    const bool elemento = slot >= 0 && slot < static_cast<int>(elementos.size());
    tipoActual = elemento ? elementos[static_cast<std::size_t>(slot)].tipo : tipoSuperficie;
    if (pendiente >= 0) {
        ElementoDisenio& e = elementos[static_cast<std::size_t>(pendiente)];
        e.rect.x = x;
        e.rect.y = y;
        e.rect.ancho = static_cast<int>(e.rect.ancho * zoom);
        e.rect.alto = static_cast<int>(e.rect.alto * zoom);
        e.visible = true;
        e.autoTamano = false;
        TerminarColocacion();
        return;
    }
    if (elemento) seleccionado = slot;
}

void SuperficieDisenio::TerminarColocacion() {
    pendiente = -1;
    tipoActual = 0;
    tipoSuperficie = TipoSuperficie;
}

FinAjuste SuperficieDisenio::FinMovimiento(Ajuste ajuste) {
    if (fijos_ && (tipoActual == 1 || tipoActual == 2)) return FinAjuste::Restaurar;
    if (rejilla <= 1) return FinAjuste::Nada;
    if (tipoActual == TipoSuperficie) {
        if (superficie.x < 0) superficie.x = 0;
        if (superficie.y < 0) superficie.y = 0;
        return FinAjuste::Ajustado;
    }
    if (tipoActual < 0 || tipoActual > 21) return FinAjuste::Nada;
    if (seleccionado < 0 || seleccionado >= static_cast<int>(elementos.size())) return FinAjuste::Ajustado;
    ElementoDisenio& e = elementos[static_cast<std::size_t>(seleccionado)];
    e.rect = AjustarElemento(e.rect, superficie.ancho, superficie.alto, rejilla, ultimaTecla, ajuste);
    return FinAjuste::Ajustado;
}

int SuperficieDisenio::Borrar() {
    if (!EsElemento(tipoActual) || seleccionado < 0 || seleccionado >= static_cast<int>(elementos.size())) return -1;
    ElementoDisenio& e = elementos[static_cast<std::size_t>(seleccionado)];
    if (!e.visible) return -1;
    e.visible = false;
    return seleccionado;
}

const TipoItemCelda TiposCelda[21] = {
    {"Pref", "BPreferencias", "Preferencias", "PREF"},
    {"As4", "BAbrevAsig", "Asignatura (Abrev)", "ASIG"},
    {"As8", "BAbrevLargaAsig", "Asignatura (Abrev. larga)", "ASIGNAT"},
    {"As40", "BNombreAsig", "Asignatura (nombre)", "ASIGNATURA"},
    {"Pr4", "BAbrevProf", "Profesor (Abrev)", "PROF"},
    {"Pr40", "BNombreProf", "Profesor (Nombre)", "NOMBRE PROFESOR"},
    {"Dep", "BDepartamento", "Departamento", "DEPARTAMENTO"},
    {"Gr", "BGrupoInterno", "Grupo (Nombre interno)", "GRUPO"},
    {"Tur", "BTurno", "Turno", "TUR"},
    {"Niv", "BNivel", "Nivel", "NIV"},
    {"Cur", "BCurso", "Curso", "CUR"},
    {"Gru", "BGrupo", "Grupo", "GRU"},
    {"Au4", "BAbrevAula", "Aula (Abrev)", "AULA"},
    {"Au40", "BNombreAula", "Aula (Nombre)", "NOMBRE AULA"},
    {"Edif", "BEdificio", "Edificio", "EDIFICIO"},
    {"Con", "BConexion", "Conexión", "CONEXION"},
    {"Hora", "BHoraInicio", "Hora de inicio", "HORA DE INICIO"},
    {"Dura", "BDuracion", "Duración de la sesión", "DURACION DE LA SESION"},
    {"NAI", "BNumAlum", "Número de alumnos", "NUMERO DE ALUMNOS"},
    {"DG", "BDescripGrup", "Descripción del grupo", "DESCRIPCIÓN DEL GRUPO"},
    {"HorD", "BHora", "Hora", "HORA"},
};

int TipoCeldaDeCodigo(const char (&codigo)[5]) {
    const std::string c(codigo, strnlen(codigo, sizeof codigo));
    for (int t = 0; t < 21; ++t)
        if (c == TiposCelda[t].codigo) return t + 1;
    return 0;
}

void BorrarCodigo(char (&codigo)[5]) {
    std::memset(codigo, 0, sizeof codigo);
    codigo[0] = '.';
}

namespace {

RegFuente FuenteDeRanura(const RegConfCelda& reg, int ranura) {
    if (const RegFuente* f = FuenteCelda(reg, ranura)) return *f;
    if (const RegFuente* f = FuenteCelda(reg, RanuraTextos)) return *f;
    return FuenteNueva();
}

int Dividir(int valor, double zoom) {
    return static_cast<int>(valor / zoom); // toward zero
}

} // namespace

void MostrarCelda(const RegConfCelda& reg, SuperficieDisenio& s) {
    const double z = s.zoom;
    s.superficie = {2, 2, static_cast<int>((reg.AnchoLinea < 10 ? 150 : reg.AnchoLinea) * z),
                    static_cast<int>((reg.AltoLinea < 10 ? 25 : reg.AltoLinea) * z)};
    for (int i = 0; i < NumElementosCelda && i < static_cast<int>(s.elementos.size()); ++i) {
        ElementoDisenio& e = s.elementos[static_cast<std::size_t>(i)];
        e = ElementoDisenio{};
        e.fuente = FuenteDeRanura(reg, i);
        const int tipo = TipoCeldaDeCodigo(reg.CodigoCelda[i]);
        if (tipo == 0) continue;
        const RectElemento& r = reg.RectCelda[i];
        e.tipo = tipo;
        e.texto = TiposCelda[tipo - 1].texto;
        e.visible = true;
        e.autoTamano = false;
        e.rect = {static_cast<int>(r.Izq * z), static_cast<int>(r.Arriba * z), static_cast<int>((r.Der - r.Izq) * z),
                  static_cast<int>((r.Abajo - r.Arriba) * z)};
    }
}

void GuardarCelda(const SuperficieDisenio& s, RegConfCelda& reg) {
    const double z = s.zoom;
    reg.AltoLinea = Dividir(s.superficie.alto, z);
    reg.AnchoLinea = Dividir(s.superficie.ancho, z);
    const RegFuente textos = FuenteDeRanura(reg, RanuraTextos);
    for (int i = 0; i < NumElementosCelda && i < static_cast<int>(s.elementos.size()); ++i) {
        const ElementoDisenio& e = s.elementos[static_cast<std::size_t>(i)];
        if (!e.visible || e.tipo < 1 || e.tipo > 21) {
            BorrarCodigo(reg.CodigoCelda[i]);
            CrearFuenteCelda(reg, i, textos);
            continue;
        }
        std::memset(reg.CodigoCelda[i], 0, sizeof reg.CodigoCelda[i]);
        std::strncpy(reg.CodigoCelda[i], TiposCelda[e.tipo - 1].codigo, sizeof reg.CodigoCelda[i] - 1);
        reg.RectCelda[i] = {Dividir(e.rect.x, z), Dividir(e.rect.y, z), Dividir(e.rect.x + e.rect.ancho, z),
                            Dividir(e.rect.y + e.rect.alto, z)};
        CrearFuenteCelda(reg, i, e.fuente);
    }
}
