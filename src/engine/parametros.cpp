/*
 * Holds the generation parameters as globals and converts them between the choices of the
 * conditions dialog, the rows of table ConfGen and the values the engine reads. Several conditions
 * are a pair of levels, and small tables tie a choice number to its pair; the letters N, S, O, A
 * use the same numbering. AplicarCondiciones takes in a whole dialog, while CargarFilaConfGen and
 * FilaConfGenDeParametros load and build a row. ponerEnterasEnMedias is defined elsewhere yet is
 * written here as well.
 */
#include "engine/parametros.h"

#include "engine/estadogeneracion.h"
#include "model/modelo.h"

int TipoGeneracion = 2;
int ModoCombinaciones = 1;
std::int8_t Potencia = 6;
std::uint8_t MostrarCambios = 0;
int TiempoMaxSesion = 20;
int TiempoParada = 0;
int MaxCombinaciones = 5;
int LimiteCombinaciones = 20;
int NumCiclos = 5;
std::uint8_t RespetarProhib = 0;
std::int8_t PreferIni = 0, PreferFin = 0, ContigIni = 0, ContigFin = 0, AlterIni = 0, AlterFin = 0, PonderIni = 0,
            PonderFin = 0;
std::uint8_t MinSesProf = 0;
char AsigPondAlta = '?';
std::uint8_t CambioEdifCortes = 1;
int PesoHuecos = 50, PesoProhib = 20, PesoPrefer = 10, PesoPonder = 5, PesoAlter = 50;
int ConfGenActual = -1;
std::string ResumenCondiciones;

// Repeats the initial values of the definitions above, so a changed default has to be changed in
// both places. ponerEnterasEnMedias keeps its value.
void ParametrosGeneracionPorDefecto() {
    TipoGeneracion = 2;
    ModoCombinaciones = 1;
    Potencia = 6;
    MostrarCambios = 0;
    TiempoMaxSesion = 20;
    TiempoParada = 0;
    MaxCombinaciones = 5;
    LimiteCombinaciones = 20;
    NumCiclos = 5;
    RespetarProhib = 0;
    PreferIni = PreferFin = ContigIni = ContigFin = AlterIni = AlterFin = PonderIni = PonderFin = 0;
    MinSesProf = 0;
    AsigPondAlta = '?';
    CambioEdifCortes = 1;
    PesoHuecos = 50;
    PesoProhib = 20;
    PesoPrefer = 10;
    PesoPonder = 5;
    PesoAlter = 50;
    ConfGenActual = -1;
    ResumenCondiciones.clear();
}

namespace {

struct Par {
    std::int8_t ini, fin;
};

// Level pairs of the choices "No", "Si", "Obligatoria", "Absoluta"; fin -1 = not offered.
constexpr Par kPrefer[] = {{0, 0}, {1, 0}, {1, 1}};
constexpr Par kContig[] = {{0, 0}, {2, 0}, {2, 2}};
// The one table of pairs with a fourth row, which is why NumElecciones gives 4 for this family and
// ParDeLetra accepts "A" for it alone.
constexpr Par kAlter[] = {{0, 0}, {2, 0}, {2, 2}, {3, 3}};
constexpr Par kPonder[] = {{0, 0}, {1, 0}, {1, 1}};

void FijarPar(std::int8_t& ini, std::int8_t& fin, Par p) {
    ini = p.ini;
    fin = p.fin;
}

// The position of a letter is its choice number, so reordering them changes what each child of the
// family selects.
const char kPondAlta[] = {'?', 'P', 'F', 'A'};

} // namespace

const char* NombreFamilia(FamiliaCondicion f) {
    switch (f) {
    case FamiliaCondicion::Prohibiciones:
        return "Prohibiciones";
    case FamiliaCondicion::Preferencias:
        return "Preferencias";
    case FamiliaCondicion::Contiguidad:
        return "Contig\xfc"
               "idad";
    case FamiliaCondicion::Alternancia:
        return "Alternancia";
    case FamiliaCondicion::Ponderacion:
        return "Ponderaci\xf3n";
    case FamiliaCondicion::MostrarCambios:
        return "Mostrar Cambios";
    case FamiliaCondicion::AsigPondAlta:
        return "Asig. con ponderaci\xf3n alta";
    case FamiliaCondicion::SesionesMitadHora:
        return "Sesiones en mitad de una hora";
    case FamiliaCondicion::CambioEdificio:
        return "Cambio de edificio solo en cortes";
    case FamiliaCondicion::MinimoSesiones:
        return "M\xednimo de sesiones por profesor";
    }
    return "";
}

// These counts bound the indexes into the tables above, so they must change together with the
// tables.
int NumElecciones(FamiliaCondicion f) {
    switch (f) {
    case FamiliaCondicion::Preferencias:
    case FamiliaCondicion::Contiguidad:
    case FamiliaCondicion::Ponderacion:
        return 3;
    case FamiliaCondicion::Alternancia:
    case FamiliaCondicion::AsigPondAlta:
        return 4;
    default:
        return 2;
    }
}

int EleccionActual(FamiliaCondicion f) {
    switch (f) {
    case FamiliaCondicion::Prohibiciones:
        return RespetarProhib ? 1 : 0;
    case FamiliaCondicion::Preferencias: {
        // The sum is the choice number: (0, 0) gives 0, (1, 0) gives 1 and (1, 1) gives 2.
        int v = PreferIni + PreferFin;
        return v >= 0 && v <= 2 ? v : 0;
    }
    case FamiliaCondicion::Ponderacion: {
        int v = PonderIni + PonderFin;
        return v >= 0 && v <= 2 ? v : 0;
    }
    case FamiliaCondicion::Alternancia:
        // The levels here go up to 3, so their sum would not be the row; the pair is looked up
        // instead, and (2, 2) gives 2.
        for (int i = 0; i < 4; ++i)
            if (AlterIni == kAlter[i].ini && AlterFin == kAlter[i].fin) return i;
        return 0;
    case FamiliaCondicion::Contiguidad:
        if (ContigIni == 0 && ContigFin == 0) return 0;
        // Choice 1 is accepted in several forms: besides (2, 0) from the table there is the (2, 1)
        // that AplicarEleccion sets for moves, and a first level of 6.
        if ((ContigIni == 2 || ContigIni == 6) && (ContigFin == 0 || ContigFin == 1)) return 1;
        if (ContigIni == 2 && ContigFin == 2) return 2;
        return 0;
    case FamiliaCondicion::MostrarCambios:
        return MostrarCambios ? 1 : 0;
    case FamiliaCondicion::AsigPondAlta:
        for (int i = 0; i < 4; ++i)
            if (AsigPondAlta == kPondAlta[i]) return i;
        return 0;
    case FamiliaCondicion::SesionesMitadHora:
        return ponerEnterasEnMedias ? 1 : 0;
    case FamiliaCondicion::CambioEdificio:
        return CambioEdifCortes ? 1 : 0;
    case FamiliaCondicion::MinimoSesiones:
        return MinSesProf ? 1 : 0;
    }
    return 0;
}

void AplicarEleccion(FamiliaCondicion f, int e, bool mover) {
    if (e < 0 || e >= NumElecciones(f)) return;
    switch (f) {
    case FamiliaCondicion::Prohibiciones:
        RespetarProhib = static_cast<std::uint8_t>(e);
        break;
    case FamiliaCondicion::Preferencias:
        FijarPar(PreferIni, PreferFin, kPrefer[e]);
        break;
    case FamiliaCondicion::Contiguidad:
        FijarPar(ContigIni, ContigFin, kContig[e]);
        // For moves the pair (2, 0) becomes (2, 1), which EleccionActual still reads as choice 1.
        if (e == 1 && mover) ContigFin = 1;
        break;
    case FamiliaCondicion::Alternancia:
        FijarPar(AlterIni, AlterFin, kAlter[e]);
        break;
    case FamiliaCondicion::Ponderacion:
        FijarPar(PonderIni, PonderFin, kPonder[e]);
        break;
    case FamiliaCondicion::MostrarCambios:
        MostrarCambios = static_cast<std::uint8_t>(e);
        break;
    case FamiliaCondicion::AsigPondAlta:
        AsigPondAlta = kPondAlta[e];
        break;
    case FamiliaCondicion::SesionesMitadHora:
        ponerEnterasEnMedias = e;
        break;
    case FamiliaCondicion::CambioEdificio:
        CambioEdifCortes = static_cast<std::uint8_t>(e);
        break;
    case FamiliaCondicion::MinimoSesiones:
        MinSesProf = static_cast<std::uint8_t>(e);
        break;
    }
}

void ReiniciarCondicionesRapidas(int tipo) {
    PreferIni = PreferFin = ContigIni = ContigFin = AlterIni = AlterFin = PonderIni = PonderFin = 0;
    // Kind 3 differs from the others just in respecting prohibitions.
    RespetarProhib = tipo == 3 ? 1 : 0;
    MostrarCambios = 0;
    AsigPondAlta = '?';
    ponerEnterasEnMedias = 0;
    CambioEdifCortes = 0;
    MinSesProf = 0;
}

void AplicarCondiciones(const ValoresCondiciones& v, Operacion operacion) {
    // While RepasoEnCurso is set the dialog's depth is ignored and 1 is used.
    Potencia = static_cast<std::int8_t>(RepasoEnCurso.load() ? 1 : v.potencia);
    ResumenCondiciones.clear();
    TiempoMaxSesion = v.tiempoMaxSesion < 0 ? 0 : (v.tiempoMaxSesion > 3659 ? 3659 : v.tiempoMaxSesion);
    MaxCombinaciones = v.maxCombinaciones;
    NumCiclos = v.numCiclos < 0 ? 0 : v.numCiclos;
    TiempoParada = v.tiempoParada < 0 ? 0 : v.tiempoParada;
    TipoGeneracion = v.tipoGeneracion;
    // The array has alternation at 3 and weighting at 4, unlike the order in which the variables
    // are declared.
    PesoHuecos = v.pesos[0];
    PesoProhib = v.pesos[1];
    PesoPrefer = v.pesos[2];
    PesoAlter = v.pesos[3];
    PesoPonder = v.pesos[4];
    ModoCombinaciones = TipoGeneracion == 1 ? 1 : 0;
    // 250 becomes 5 and 0 becomes 200. LimiteCombinaciones is copied after both corrections, so
    // that the tree reads the corrected number.
    if (MaxCombinaciones > 200) MaxCombinaciones = 5;
    if (MaxCombinaciones == 0) MaxCombinaciones = 200;
    LimiteCombinaciones = MaxCombinaciones;

    if (TipoGeneracion == 1) {
        const int pesos[5] = {PesoHuecos, PesoProhib, PesoPrefer, PesoAlter, PesoPonder};
        for (int i = 0; i < 5; ++i)
            ResumenCondiciones += v.etiquetasPesos[i] + ": " + std::to_string(pesos[i]) + "\n";
    }
    bool mover = EsOperacionMover(operacion);
    for (int i = 0; i < NumFamiliasCondicion; ++i) {
        // A family without a ticked child keeps its parameters and adds no line to the summary.
        if (v.eleccion[i] < 0) continue;
        auto f = static_cast<FamiliaCondicion>(i);
        AplicarEleccion(f, v.eleccion[i], mover);
        // Without half periods in use the choice can't apply, so it is switched off again right
        // after being set.
        if (f == FamiliaCondicion::SesionesMitadHora && !usarMediasHoras) ponerEnterasEnMedias = 0;
        ResumenCondiciones += v.textoFamilia[i] + "\n";
    }
    // Reviewing changes works only in combination mode.
    if (MostrarCambios) {
        // Decided after the loop because the loop may have just set MostrarCambios; this overrides
        // the kind chosen in the dialog.
        ModoCombinaciones = 1;
        TipoGeneracion = 1;
    }
}

namespace {

// Finds the pair for a stored letter by its position among N, S, O and A. With "O" for Alternancia
// the index is 2 and the pair (2, 2). A letter past the family's rows, such as "A" for
// Preferencias, leaves ini and fin untouched and returns false.
bool ParDeLetra(const std::string& letra, FamiliaCondicion f, std::int8_t& ini, std::int8_t& fin) {
    const Par* tabla = nullptr;
    int n = 0;
    switch (f) {
    case FamiliaCondicion::Preferencias:
        tabla = kPrefer;
        n = 3;
        break;
    case FamiliaCondicion::Contiguidad:
        tabla = kContig;
        n = 3;
        break;
    case FamiliaCondicion::Alternancia:
        tabla = kAlter;
        n = 4;
        break;
    case FamiliaCondicion::Ponderacion:
        tabla = kPonder;
        n = 3;
        break;
    default:
        return false;
    }
    static const char* kLetras[] = {"N", "S", "O", "A"};
    for (int i = 0; i < n; ++i)
        if (letra == kLetras[i]) {
            FijarPar(ini, fin, tabla[i]);
            return true;
        }
    return false;
}

} // namespace

char LetraEleccion(FamiliaCondicion f) {
    static const char kLetras[] = {'N', 'S', 'O', 'A'};
    if (f == FamiliaCondicion::Prohibiciones) return RespetarProhib ? 'S' : 'N';
    // The mask holds the index within the four letters. A contiguity of (2, 1) is choice 1 and
    // gives 'S', which loads back as (2, 0).
    return kLetras[EleccionActual(f) & 3];
}

void CargarFilaConfGen(const FilaConfGen& fila) {
    TipoGeneracion = fila.tipogen;
    ConfGenActual = fila.n;
    PesoHuecos = fila.huecos;
    PesoProhib = fila.prohib;
    PesoPrefer = fila.prefer;
    PesoAlter = fila.alter;
    PesoPonder = fila.ponder;
    Potencia = static_cast<std::int8_t>(fila.potencia);
    MostrarCambios = static_cast<std::uint8_t>(fila.mostrarcamb);
    TiempoMaxSesion = fila.tiemposesion;
    TiempoParada = fila.tiempoparada;
    MaxCombinaciones = fila.maxcombi;
    if (fila.numciclos) NumCiclos = *fila.numciclos;
    // Only a single character found in the choice table is taken; other text keeps the current
    // letter.
    if (fila.asigpondalta.size() == 1)
        for (char c : kPondAlta)
            if (fila.asigpondalta[0] == c) AsigPondAlta = c;
    ponerEnterasEnMedias = fila.sesimedhora;
    CambioEdifCortes = static_cast<std::uint8_t>(fila.cambioedifcortes);
    MinSesProf = static_cast<std::uint8_t>(fila.minsesprof);
    // Any text but "N" turns prohibitions on, an empty one included.
    RespetarProhib = fila.gnprohib != "N" ? 1 : 0;
    // The returned value is not looked at: an unknown letter keeps the pair that was in force
    // before the load.
    ParDeLetra(fila.gnprefer, FamiliaCondicion::Preferencias, PreferIni, PreferFin);
    ParDeLetra(fila.gnponder, FamiliaCondicion::Ponderacion, PonderIni, PonderFin);
    ParDeLetra(fila.gncontig, FamiliaCondicion::Contiguidad, ContigIni, ContigFin);
    ParDeLetra(fila.gnalter, FamiliaCondicion::Alternancia, AlterIni, AlterFin);
    if (MostrarCambios) ModoCombinaciones = 1;
}

// The reverse of CargarFilaConfGen. The letters come from the current level pairs, so a pair that
// matches no choice is saved as "N".
FilaConfGen FilaConfGenDeParametros(int n, const std::string& descrip, bool conNumCiclos) {
    FilaConfGen f;
    f.n = n;
    f.descrip = descrip;
    f.tipogen = TipoGeneracion;
    f.huecos = PesoHuecos;
    f.prohib = PesoProhib;
    f.prefer = PesoPrefer;
    f.alter = PesoAlter;
    f.ponder = PesoPonder;
    f.potencia = Potencia;
    f.mostrarcamb = MostrarCambios;
    f.tiemposesion = TiempoMaxSesion;
    f.tiempoparada = TiempoParada;
    f.maxcombi = MaxCombinaciones;
    // With conNumCiclos false the value stays absent, and loading such a row leaves NumCiclos
    // alone.
    if (conNumCiclos) f.numciclos = NumCiclos;
    f.asigpondalta = std::string(1, AsigPondAlta);
    f.sesimedhora = ponerEnterasEnMedias;
    f.cambioedifcortes = CambioEdifCortes;
    f.minsesprof = MinSesProf;
    f.gnprohib = std::string(1, LetraEleccion(FamiliaCondicion::Prohibiciones));
    f.gnprefer = std::string(1, LetraEleccion(FamiliaCondicion::Preferencias));
    f.gnponder = std::string(1, LetraEleccion(FamiliaCondicion::Ponderacion));
    f.gncontig = std::string(1, LetraEleccion(FamiliaCondicion::Contiguidad));
    f.gnalter = std::string(1, LetraEleccion(FamiliaCondicion::Alternancia));
    return f;
}
