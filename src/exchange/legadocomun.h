#pragma once
// What the legacy readers share: the bytes of a record, the file's cursor,
// the checks that keep read values inside the model, and the entry points of
// the readers of each version. Only the files of the legacy reader include it.

#include "model/modelo.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace legado {

using Byte = unsigned char;

constexpr int LargoComentarioLegado = 1200;
constexpr int ColorMaximoLegado = 0x1000000;

enum class Fallo { Ninguno, Abrir, Incompatible, NoCabe, Defectuoso, Memoria };
// The entity list a record belongs to.
enum class Clase { Grupo, Profesor, Aula };

inline int16_t I16(const Byte* r, int o) {
    return static_cast<int16_t>(static_cast<uint16_t>(r[o] | (r[o + 1] << 8)));
}
inline int32_t I32(const Byte* r, int o) {
    return static_cast<int32_t>(static_cast<uint32_t>(r[o]) | static_cast<uint32_t>(r[o + 1]) << 8 |
                                static_cast<uint32_t>(r[o + 2]) << 16 | static_cast<uint32_t>(r[o + 3]) << 24);
}
// A stored text: up to its first NUL, never beyond its field nor the destination.
void Texto(char* destino, std::size_t capacidad, const Byte* r, int o, int ancho);
template <std::size_t N> void Texto(char (&destino)[N], const Byte* r, int o, int ancho) {
    Texto(destino, N, r, o, ancho);
}

// The whole file in memory, read through a cursor that never passes its end.
class Lector {
public:
    explicit Lector(std::string datos) : d_(std::move(datos)) {}
    // The next n bytes, or null (and the reader spoilt) when the file ends first.
    const Byte* Registro(std::size_t n) {
        if (!bien_ || d_.size() - pos_ < n) {
            bien_ = false;
            return nullptr;
        }
        const Byte* p = reinterpret_cast<const Byte*>(d_.data()) + pos_;
        pos_ += n;
        return p;
    }
    bool Token(std::string& t) {
        t.clear();
        while (pos_ < d_.size() && EsBlanco(d_[pos_]))
            ++pos_;
        while (pos_ < d_.size() && !EsBlanco(d_[pos_]) && t.size() < 64)
            t += d_[pos_++];
        return !t.empty() && (pos_ >= d_.size() || EsBlanco(d_[pos_]));
    }
    // A decimal integer token within int32.
    bool Numero(long long& v) {
        std::string t;
        if (!Token(t) || t.size() > 11) return false;
        std::size_t k = t[0] == '-' || t[0] == '+' ? 1 : 0;
        if (k == t.size()) return false;
        v = 0;
        for (; k < t.size(); ++k) {
            if (t[k] < '0' || t[k] > '9') return false;
            v = v * 10 + (t[k] - '0');
        }
        if (t[0] == '-') v = -v;
        return v >= INT32_MIN && v <= INT32_MAX;
    }
    bool Bien() const { return bien_; }
    bool Fin() const { return pos_ >= d_.size(); }

private:
    static bool EsBlanco(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }
    std::string d_;
    std::size_t pos_ = 0;
    bool bien_ = true;
};

bool LeerEntero(Lector& l, int& v);
bool FirmaValida(const char* firma, char minima);
// The version letter of the document being read.
char Letra();

// Values read from a file, kept inside the model.
void SanearCondicion(CodigoCondicion& c);
void SanearCuadro(char* cuadro, bool aula);
void CerrarTextosGrupo(RegEntidad& g);
void GrupoDeAbreviatura(RegEntidad& g);
void VaciarEntidad(RegEntidad& e, int id, int marco);
void ColoresConexion(RegConexion& c, int n, int fondo, int estilo, int fuente);
void ColoresNombre(RegNombreAsig& a, int n);
int16_t Conexion(int v);
int16_t NivelConexion(int v);
int IdGuardado(int32_t id, int slot);
int Referencia(int32_t v, int capacidad);
void AnotarDepartamentos(bool guionSiVacia);
void OpcionesDeLineas();
void SanearTextoLibre(RegTextoLibre& t);
void ColocarSesiones();

void MostrarFallo(Fallo f, const char* memoria);
void ModeloVacio();
bool LeerArchivoLegado(const std::string& ruta, std::string& datos);
void Gancho(const std::function<void()>& f);
void FinLectura();
Fallo ComprobarSemana();

// Versions 2 to G (legadohastag.cpp): the header's fields, then the blocks.
Fallo LeerCabeceraHastaG(Lector& l);
Fallo LeerHastaG(Lector& l);
// Versions H and later (legadodesdeh.cpp).
Fallo LeerCabeceraDesdeH(Lector& l);
Fallo LeerDesdeH(Lector& l, const std::string& ruta);

} // namespace legado
