#pragma once
// The layout designers' surface without a window: the element slots of a
// cell line or a page header, adding an element and placing it with the next
// press, selecting, removing, and the clamp and snap at the end of a move or
// resize. The cell designer's record is read at a zoom of 1 or 2 and written
// back divided by it; the page designer's at scale 1.

#include "model/confcelda.h"

#include <string>
#include <vector>

// A rectangle of the surface, pixels.
struct RectDisenio {
    int x = 0, y = 0, ancho = 0, alto = 0;
    bool operator==(const RectDisenio&) const = default;
};

// The kind the surface carries while no element waits to be placed.
constexpr int TipoSuperficie = 100;

// Key codes of the arrows, as the last key of a move is recorded.
constexpr int TeclaIzquierda = 37, TeclaArriba = 38, TeclaDerecha = 39, TeclaAbajo = 40;

enum class Ajuste { Mover = 1, Redimensionar = 2 };

// The end of a move or resize of an element with grid step `rejilla`: kept
// inside the surface (an element larger than it sticks out left or at the
// top), then snapped to a grid line by the last arrow key. Step 1 changes
// nothing.
RectDisenio AjustarElemento(RectDisenio e, int anchoSuperficie, int altoSuperficie, int rejilla, int ultimaTecla,
                            Ajuste ajuste);

struct ElementoDisenio {
    int tipo = 0; // 0: a free slot
    bool visible = false;
    RectDisenio rect;
    RegFuente fuente{};
    std::string texto;      // the placeholder shown
    bool autoTamano = true; // free since the last display: sized to its text when added
};

// What the end of a move asks of the designer.
enum class FinAjuste { Nada, Restaurar, Ajustado };

class SuperficieDisenio {
public:
    // `fijos`: the page designer, whose kinds 1 and 2 cannot be moved.
    SuperficieDisenio(int numElementos, bool fijos);

    std::vector<ElementoDisenio> elementos;
    RectDisenio superficie{2, 2, 150, 25};
    int tipoSuperficie = TipoSuperficie; // 0 while an element waits
    int pendiente = -1;                  // slot waiting to be placed
    int tipoActual = -1;                 // kind of the control pressed last
    int seleccionado = -1;               // slot of the selected element
    int ultimaTecla = 0;
    int rejilla = 5; // grid step in use; 1 without snapping
    double zoom = 1; // the cell designer's placed sizes grow with it

    // A kind button: the first hidden slot takes the kind and placeholder,
    // sized to the text, and waits for a press. -1 (and the placement ended)
    // when every slot is in use.
    int Anadir(int tipo, const std::string& texto, int anchoTexto, int altoTexto);
    // A press on element `slot` (-1: the surface) at (x, y) of the surface:
    // places a waiting element there.
    void Pulsar(int slot, int x, int y);
    void TerminarColocacion();
    void Tecla(int codigo) { ultimaTecla = codigo; }
    // The end of a move or resize of the selection (or of the surface).
    FinAjuste FinMovimiento(Ajuste ajuste);
    // Hides the selected element; its slot, or -1 with none selected.
    int Borrar();
    // Whether a kind is an element of this surface (not the surface, not none).
    bool EsElemento(int tipo) const { return tipo >= 1 && tipo <= maxTipo_; }

private:
    bool fijos_;
    int maxTipo_;
};

// The cell designer's 21 item kinds: code, button, caption and placeholder.
struct TipoItemCelda {
    const char* codigo;
    const char* boton;
    const char* titulo; // UTF-8
    const char* texto;  // UTF-8
};
extern const TipoItemCelda TiposCelda[21];
// The kind (1..21) of a stored code, 0 for none.
int TipoCeldaDeCodigo(const char (&codigo)[5]);

// The cell part of a record on the surface at `zoom`: the line's band (150 by
// 25 when below 10) and one element per stored code; fonts from the slots,
// `FuenteTextos` for an empty one.
void MostrarCelda(const RegConfCelda& reg, SuperficieDisenio& s);
// The surface back into the record, divided by the zoom: the line's size,
// each element's code, rectangle and font, "." and the text font for a free slot.
void GuardarCelda(const SuperficieDisenio& s, RegConfCelda& reg);
// The code of a slot set to "." at once (a removal).
void BorrarCodigo(char (&codigo)[5]);

// The page-header designer's 15 element kinds; kinds 1 and 2 have no button.
extern const TipoItemCelda TiposPagina[15];
int TipoPaginaDeCodigo(const char (&codigo)[5]);
// The text a stored header element shows in view `vista` (1..6), Latin-1.
std::string TextoPagina(int tipo, int vista);
// The text an element added by its button shows (UTF-8).
const char* TextoAnadidoPagina(int tipo);
// Logos 1 to 4: opaque grey labels, added 65 by 75.
bool EsLogoPagina(int tipo);

// The page part of a record on the surface: the header area (650 by 100
// when below 10) and one element per stored code, fonts from slots 11 on.
void MostrarPagina(const RegConfCelda& reg, SuperficieDisenio& s, int vista);
// The surface back into the record at scale 1.
void GuardarPagina(const SuperficieDisenio& s, RegConfCelda& reg);
// An element that cannot be moved takes back its stored place and font.
void RestaurarElementoPagina(const RegConfCelda& reg, SuperficieDisenio& s, int slot);
