/*
 * Trims, matches and folds text in place or in bounded copies, and turns abbreviations into record
 * ids and back. The searches clamp the record count to the list's capacity and skip records whose
 * id is NINGUNO or above. Line searches go the other way: each line's stored indices become
 * abbreviations, which are compared with the texts asked for. IndiceAbrevAsig speeds up
 * BuscaAbrevAsig through a thread-local pointer, so the instances of a thread must end there in
 * reverse order of creation.
 */
#include "model/textos.h"

#include "platform/texto.h"

#include <algorithm>
#include <cstring>
#include <string_view>

char* RecortaDerecha(char* texto) {
    if (!texto) return texto;
    std::size_t n = std::strlen(texto);
    // Testing n first keeps an all-blank text from being read before its start.
    while (n > 0 && texto[n - 1] == ' ')
        texto[--n] = 0;
    return texto;
}

char* RecortaIzquierda(char* texto) {
    if (!texto) return texto;
    std::size_t i = 0;
    while (texto[i] == ' ')
        i++;
    // The ranges overlap, hence memmove; the + 1 carries the terminator along. "  ab" has i = 2
    // and moves 3 bytes.
    if (i) std::memmove(texto, texto + i, std::strlen(texto + i) + 1);
    return texto;
}

void CopiaTextoEn(char* destino, std::size_t capacidad, const char* texto, int posicion) {
    if (!destino || !texto || posicion < 0) return;
    // Comparing i + 1 keeps the last byte out of reach and copes with a capacity of 0. With
    // capacity 5 and position 3, "abc" writes only its "a". Old text beyond the copied part stays.
    for (std::size_t i = static_cast<std::size_t>(posicion); *texto && i + 1 < capacidad; i++)
        destino[i] = *texto++;
}

bool CoincideComodin(const char* patron, const char* texto, bool mayusculas) {
    // The zeroed buffers and the size - 1 limit keep both copies terminated; a null pointer counts
    // as the empty text.
    char p[128] = {}, t[128] = {};
    if (patron) std::strncpy(p, patron, sizeof p - 1);
    if (texto) std::strncpy(t, texto, sizeof t - 1);
    if (mayusculas) {
        for (char& c : p)
            c = MayusculaLatin1(c);
        for (char& c : t)
            c = MayusculaLatin1(c);
    }
    if (!std::strcmp(p, t) || !std::strcmp(p, "*")) return true;
    const char* ultima = std::strrchr(p, '*');
    if (!ultima) return false;
    const std::size_t largo = std::strlen(p);
    if (ultima != p) {
        // A star at the end means "begins with".
        std::size_t antes = static_cast<std::size_t>(ultima - p);
        // For "Ma*", antes is 2 and largo 3, so two characters are compared. "a*b" fails because
        // its star is not last, and in "*a*" the first star is compared literally.
        return antes == largo - 1 && !std::strncmp(t, p, antes);
    }
    // A leading star (the only one) means "contains".
    return std::strstr(t, p + 1) != nullptr;
}

// Finds the first index with a gap above it, raises it by one and resets those below to 0, 1, 2...
// With n = 5, {0,1,3} becomes {0,2,3} and returns 3; the last one, {2,3,4}, becomes {0,1,5} and
// returns 0, so elementos must not be used after a result <= 0.
int SiguienteCombinacion(unsigned char* elementos, int n, int k) {
    if (!elementos || k <= 0) return 0;
    int i = 0;
    while (i < k - 1 && elementos[i + 1] == elementos[i] + 1) {
        elementos[i] = static_cast<unsigned char>(i);
        i++;
    }
    elementos[i]++;
    return n - elementos[i];
}

int BuscaAbrev(const RegEntidad* lista, const char* abrev, int excepto) {
    // A single cap on the count serves all three kinds of list only while their capacities are
    // equal.
    static_assert(MaxProfesores == MaxGrupos && MaxGrupos == MaxAulas);
    if (!lista || !abrev || !*abrev) return NINGUNO;
    int cuenta = CuentaBusqueda ? *CuentaBusqueda : 0;
    if (cuenta > MaxProfesores) cuenta = MaxProfesores;
    for (int i = 0; i < cuenta; i++)
        if (i != excepto && lista[i].id < NINGUNO && !std::strcmp(lista[i].ABREV, abrev)) return lista[i].id;
    // Exact names go first, so a pattern counts only when no other record bears that very text.
    // This pass does not skip excepto: its own abbreviation, if nobody else has it, gives VARIOS.
    for (int i = 0; i < cuenta; i++)
        if (lista[i].id < NINGUNO && CoincideComodin(abrev, lista[i].ABREV, false)) return VARIOS;
    return NINGUNO;
}

namespace {
thread_local IndiceAbrevAsig* indiceAbrevAsig = nullptr;
} // namespace

// Saves the index that was active, so a nested one hands back to it when destroyed.
IndiceAbrevAsig::IndiceAbrevAsig() : anterior_(indiceAbrevAsig) {
    const int cuenta = ListaNombresAsig ? (NumNombresAsig < MaxNombresAsig ? NumNombresAsig : MaxNombresAsig) : 0;
    primero_.reserve(cuenta > 0 ? cuenta : 0);
    for (int i = 0; i < cuenta; i++)
        if (ListaNombresAsig[i].id < NINGUNO && ListaNombresAsig[i].ABREV[0])
            primero_.emplace(ListaNombresAsig[i].ABREV, i); // the first stays
    indiceAbrevAsig = this;
}

IndiceAbrevAsig::~IndiceAbrevAsig() {
    indiceAbrevAsig = anterior_;
}

// abrev must not be null, since the lookup builds a std::string from it; BuscaAbrevAsig checks
// that beforehand.
int IndiceAbrevAsig::Primero(const char* abrev) const {
    const auto i = primero_.find(abrev);
    return i == primero_.end() ? -1 : i->second;
}

int BuscaAbrevAsig(const char* abrev, int excepto) {
    if (!abrev || !*abrev || !ListaNombresAsig) return NINGUNO;
    if (indiceAbrevAsig) {
        const int i = indiceAbrevAsig->Primero(abrev);
        // The index holds every name in use when it was made, so a miss needs no search.
        if (i < 0) return NINGUNO;
        if (i != excepto) return ListaNombresAsig[i].id;
        // The first is the one left out: the search below finds the next.
    }
    const int cuenta = NumNombresAsig < MaxNombresAsig ? NumNombresAsig : MaxNombresAsig;
    for (int i = 0; i < cuenta; i++)
        if (i != excepto && ListaNombresAsig[i].id < NINGUNO && !std::strcmp(ListaNombresAsig[i].ABREV, abrev))
            return ListaNombresAsig[i].id;
    return NINGUNO;
}

namespace {

// An unresolved index fits only the empty text; a resolved one its record's
// abbreviation; an index beyond the capacity ("*") any text.
bool Encaja(int indice, int capacidad, const char* abrevRegistro, const char* texto) {
    if (indice == NINGUNO) return !texto || !*texto;
    if (indice < 0 || indice >= capacidad) return true;
    return !std::strcmp(abrevRegistro, texto ? texto : "");
}

bool LineaEncaja(const RegAsignatura& a, const char* asig, const char* grup, const char* prof) {
    // Abrev gives an empty text for an index outside the list, and Encaja settles those cases
    // before comparing. The temporary strings live until the whole expression ends.
    return Encaja(a.indNombreAsig, MaxNombresAsig, Abrev(ListaNombresAsig, MaxNombresAsig, a.indNombreAsig).c_str(),
                  asig) &&
           Encaja(a.indGrupo, MaxGrupos, Abrev(ListaGrupos, MaxGrupos, a.indGrupo).c_str(), grup) &&
           Encaja(a.indProfesor, MaxProfesores, Abrev(ListaProfesores, MaxProfesores, a.indProfesor).c_str(), prof);
}

// Returns the first fitting line in list order; conexion counts only when conConexion is set.
int BuscarLineaAsig(const char* asig, const char* grup, const char* prof, bool conConexion, int conexion) {
    if (!ListaAsignaturas) return NINGUNO;
    const int cuenta = NumAsignaturas < MaxAsignaturas ? NumAsignaturas : MaxAsignaturas;
    for (int i = 0; i < cuenta; i++) {
        const RegAsignatura& a = ListaAsignaturas[i];
        if (a.id >= NINGUNO || (conConexion && a.NCON != conexion)) continue;
        if (LineaEncaja(a, asig, grup, prof)) return a.id;
    }
    return NINGUNO;
}

} // namespace

int BuscaAsignatura(const char* asig, const char* grup, const char* prof) {
    return BuscarLineaAsig(asig, grup, prof, false, 0);
}

int BuscaAsignaturaConex(const char* asig, const char* grup, const char* prof, int conexion) {
    int l = BuscarLineaAsig(asig, grup, prof, true, conexion);
    // Without a fitting line in that connection, a line of any connection will do.
    return l != NINGUNO ? l : BuscaAsignatura(asig, grup, prof);
}

// Position k of De becomes position k of A, one byte for one, so the length never changes and both
// tables must grow together. "/" is replaced too: pass a file name, not a path.
char* QuitaAcentos(char* texto) {
    // Latin-1 bytes, and the plain character each becomes.
    static constexpr std::string_view De = "\xE1\xE9\xED\xF3\xFA\xC1\xC9\xCD\xD3\xDA"
                                           "\xE4\xEB\xEF\xF6\xFC\xC4\xCB\xCF\xD6\xDC"
                                           "\xE2\xEA\xEE\xF4\xFB\xC2\xCA\xCE\xD4\xDB"
                                           "\xE0\xE8\xEC\xF2\xF9\xC0\xC8\xCC\xD2\xD9"
                                           "\xF1\xD1\xE7\xC7"
                                           "\xAA\xBA!\xA1|#$~%&\xAC/')(=?\xBF][+*}{,;><:@\x80";
    static constexpr std::string_view A = "aeiouAEIOU"
                                          "aeiouAEIOU"
                                          "aeiouAEIOU"
                                          "aeiouAEIOU"
                                          "nNcC"
                                          "-------------------------------";
    static_assert(De.size() == A.size());
    if (!texto) return texto;
    for (char* p = texto; *p; p++) {
        std::size_t k = De.find(*p);
        if (k != std::string_view::npos) *p = A[k];
    }
    return texto;
}

std::string AbrevEnUso(const RegEntidad* lista, int capacidad, int i) {
    // The cast only satisfies EntidadEnUso's parameter; the record is just read here.
    const RegEntidad* e = EntidadEnUso(const_cast<RegEntidad*>(lista), capacidad, i);
    return e ? std::string(e->ABREV, strnlen(e->ABREV, sizeof e->ABREV)) : std::string();
}
std::string AbrevProf(int i) {
    return AbrevEnUso(ListaProfesores, MaxProfesores, i);
}
std::string AbrevGrup(int i) {
    return AbrevEnUso(ListaGrupos, MaxGrupos, i);
}
std::string AbrevAula(int i) {
    return AbrevEnUso(ListaAulas, MaxAulas, i);
}
std::string AbrevAsig(int i) {
    return Abrev(ListaNombresAsig, std::min(NumNombresAsig, MaxNombresAsig), i);
}

std::string Recortado(std::string_view texto) {
    const std::size_t a = texto.find_first_not_of(' ');
    // An all-blank text must leave here, because substr would throw on npos.
    if (a == std::string_view::npos) return {};
    return std::string(texto.substr(a, texto.find_last_not_of(' ') - a + 1));
}
