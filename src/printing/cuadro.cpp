/*
 * Lays out the compact timetable sheet: one band per teacher, group or room, with the days side by
 * side and columns placed by clock time. InformeCuadro picks the layout and the rows,
 * ConstruirPagina works out the pixel geometry, and Imprimir cuts the columns into page-wide
 * sections and prints the chosen rows once for each. Cabecera and Fila draw relative to the
 * current section, so they depend on the widths, section starts and section index that Imprimir
 * sets first. Two frames, 0 and 1, can have different hours and share the same sheet.
 */
#include "printing/cuadro.h"
#include "platform/texto.h"

#include "checks/asignaclav.h"
#include "model/cadenas.h"
#include "model/idioma.h"
#include "model/textos.h"
#include "printing/horario.h"
#include "solution/edicion.h"
#include "solution/rejilla.h"
#include "solution/textocelda.h"

#include <algorithm>
#include <cstring>
#include <set>

namespace {

constexpr ColorRGB Blanco = 0xFFFFFF;
constexpr ColorRGB Plata = RGBColor(192, 192, 192);
constexpr ColorRGB RojoOscuro = RGBColor(128, 0, 0);

// The measurer's results are in points while the geometry here is kept in pixels; drawing lists go
// back to points by multiplying.
double Px(double puntos) {
    return puntos / PuntosPorPixel;
}

} // namespace

TFormHorarios::TFormHorarios(const MedidorTexto& medidor) : medidor_(medidor) {}

// Frame 1 takes part only when bands are on and it is in use. Frame 0 is left out only in the case
// where frame 1 takes part alone, so there is always at least one frame to draw.
bool TFormHorarios::Participa(int f) const {
    if (f == 1) return usarBandas && MarcoEnUso[1];
    return MarcoEnUso[0] || !MarcoEnUso[1] || !usarBandas;
}

// Computes fonts, heights and column positions for one layout. It keeps a pointer to `reg`, which
// must outlive the form's use, and writes corrected hour limits back into it. Imprimir relies on
// the positions left here.
void TFormHorarios::ConstruirPagina(RegConfCelda& reg, const EstadoVistaImpresion& vista) {
    ConfCelda = &reg;
    vista_ = vista;
    Entidades = ListaDeTipo(Tipo());
    fuenteTextos_ = FuenteDeRanura(reg, RanuraTextos);
    // Text keeps its configured colour only when colour was asked for and the layout is not a
    // draft; otherwise it is black.
    if (!(Eleccion.enColor && !reg.Borrador)) fuenteTextos_.color = 0;
    fuenteFila0_ = FuenteDeRanura(reg, RanuraFila0);
    fuenteColumna0_ = FuenteDeRanura(reg, RanuraColumna0);
    AltoColumna0 = static_cast<float>(Px(medidor_.AltoLinea(fuenteColumna0_)) + 2);
    AltoFila0 = static_cast<float>(Px(medidor_.AltoLinea(fuenteFila0_)) + 2);
    AltoCelda = static_cast<float>(reg.NumLineas * reg.AltoLinea + 4);
    // A width of zero would collapse every column, since the pixels per minute are derived from
    // it; 100 takes its place.
    AnchoColumna = reg.AnchoLinea + 4 == 0 ? 100.0f : static_cast<float>(reg.AnchoLinea + 4);
    // One column width stands for 60 minutes, or for 30 with half hours. A width of 90 gives 1.5
    // pixels per minute, or 3 with half hours.
    PixelesPorMinuto = ((usarMediasHoras ? 1 : 0) + 1) * AnchoColumna / 60.0f;

    // The names column fits the widest name among the entities with ids below VARIOS, with a floor
    // of 10 pixels and 10 more added as a margin.
    double nombres = 10;
    const int cuenta = NumEntidadesDeTipo(Tipo());
    for (int i = 0; i < cuenta; ++i) {
        const RegEntidad& e = Entidades[i];
        if (e.id >= VARIOS) continue;
        nombres = std::max(
            nombres, Px(medidor_.AnchoTexto(fuenteColumna0_, Tipo() == 1 ? TextoFijo(e.NOMBRE) : TextoFijo(e.ABREV))));
    }
    AnchoNombres = static_cast<float>(10 + nombres);

    // The upper limit is settled first because the lower one is then held to it. With 8 hours, a
    // layout asking for 3 to 12 becomes 3 to 8, which is 6 hours.
    if (reg.HoraHasta > nHoras || reg.HoraHasta < 1) reg.HoraHasta = nHoras;
    if (reg.HoraDesde < 1) reg.HoraDesde = 1;
    if (reg.HoraDesde > reg.HoraHasta) reg.HoraDesde = reg.HoraHasta;
    NumHoras = reg.HoraHasta - reg.HoraDesde + 1;

    // Columns by clock time; each day starts ten minutes after the previous one ends.
    for (int f = 0; f < 2; ++f)
        for (int c = 0; c < 280; ++c)
            PosColumna[f][c] = AnchoColumnaImpresa[f][c] = -1;
    // Columns still at -1 after the loops below were never placed, and later code skips them.
    const int paso = Paso(), primera = Primera();
    // Frame 0's first row is the zero point for both frames, so a frame 1 row that starts later is
    // shifted right by the difference in minutes.
    const int base = static_cast<int>(InicioFila(0, primera) * PixelesPorMinuto);
    int izqDia = 0;
    for (int d = 0; d < nDias; ++d) {
        int derDia = 0;
        for (int r = primera; r < 2 * reg.HoraHasta; r += paso)
            for (int f = 0; f < 2; ++f) {
                if (!Participa(f)) continue;
                const int col = Columna(d, r);
                if (col < 0 || col >= 280) continue;
                // At 1.5 pixels per minute with a first row at minute 480, the base is 720 and a
                // row at minute 540 lands at 810 - 720 = 90. On a later day the previous day's
                // right edge is added, and then 15 pixels for the ten-minute gap.
                int pos = static_cast<int>(InicioFila(f, r) * PixelesPorMinuto + izqDia) - base;
                if (d > 0) pos = static_cast<int>(pos + 10 * PixelesPorMinuto);
                PosColumna[f][col] = pos;
                AnchoColumnaImpresa[f][col] = static_cast<int>(DuracionFila(f, r) * PixelesPorMinuto);
                // The edge is the furthest one of either frame, so the next day starts clear of
                // both.
                derDia = std::max(derDia, pos + AnchoColumnaImpresa[f][col]);
            }
        izqDia = derDia;
    }
    fecha_ = FechaImpresion();
}

// Finds where the current section begins: the leftmost starting column among the frames that take
// part, with its position in `posicion`. Frames can have different numbers of sections, so one
// that has run out is passed over. When none has this section the result is -1 and callers draw no
// columns.
int TFormHorarios::OrigenColumna(int& posicion) const {
    int mejor = -1;
    posicion = 0;
    for (int f = 0; f < 2; ++f) {
        if (!Participa(f) || seccion_ >= static_cast<int>(InicioSeccion[f].size())) continue;
        const int c = InicioSeccion[f][seccion_];
        if (mejor < 0 || PosColumna[f][c] < posicion) {
            mejor = c;
            posicion = PosColumna[f][c];
        }
    }
    return mejor;
}

// Draws the page elements where the layout puts them, then the day and hour labels of the current
// section.
void TFormHorarios::Cabecera(Banda& b, int pagina) {
    const RegConfCelda& reg = *ConfCelda;
    b.alto = altoCabecera_;
    // These record whether the layout placed the program name and the centre's name; each one
    // missing is printed at a fixed place after the loop.
    bool zvr = false, cen = false;
    const std::string titulo = TextoFijo(TextoHorario) + " x " +
                               (Tipo() == 1   ? TextoFijo(TextoProfesor)
                                : Tipo() == 2 ? TextoFijo(TextoGrupo)
                                              : TextoFijo(TextoAula));
    for (int k = 0; k < NumElementosPagina; ++k) {
        // A code can fill its five bytes without a NUL, so its length is bounded.
        const std::string codigo(reg.CodigoPagina[k], strnlen(reg.CodigoPagina[k], 5));
        const RectElemento& r = reg.RectPagina[k];
        FuenteTexto f = FuenteDeRanura(reg, RanuraPagina0 + k);
        const double x = r.Izq + 5, h = r.Abajo - r.Arriba;
        // A label takes its text's width: the element gives its place and font.
        auto etiqueta = [&](const std::string& texto, const ColorRGB* fondo = nullptr) {
            b.Texto(x, r.Arriba, AnchoEtiqueta(medidor_, f, texto, x, anchoUtil_), h, texto, f, fondo);
        };
        if (codigo == "ZVR") {
            zvr = true;
            etiqueta("ZarviWin Plus V2");
        } else if (codigo == "Cen") {
            cen = true;
            etiqueta(TextoFijo(NombreCentro));
        } else if (codigo == "Tit") {
            etiqueta(titulo);
        } else if (codigo == "Pag") {
            const ColorRGB blanco = Blanco;
            etiqueta("P.: " + std::to_string(pagina), &blanco);
        } else if (codigo == "Fech") {
            f.negrita = true;
            etiqueta(fecha_);
        } else if (codigo.size() == 4 && codigo.compare(0, 3, "Log") == 0 && codigo[3] >= '1' && codigo[3] <= '4') {
            // The code's fourth character picks the image: "Log2" loads "logo2".
            b.Imagen(x, r.Arriba, r.Der - r.Izq, h, RutaImagenPrograma(std::string("logo") + codigo[3]));
        }
    }
    if (!zvr) {
        const FuenteTexto f{"Arial", 8};
        b.Texto(75, 0, AnchoEtiqueta(medidor_, f, "ZarviWin Plus V2", 75, anchoUtil_), 18, "ZarviWin Plus V2", f);
    }
    if (!cen) {
        const FuenteTexto f{"Arial", 10};
        b.Texto(195, 0, AnchoEtiqueta(medidor_, f, TextoFijo(NombreCentro), 195, anchoUtil_), 18,
                TextoFijo(NombreCentro), f);
    }

    // Day and hour labels of the columns this section shows.
    int origenPos = 0;
    const int origen = OrigenColumna(origenPos);
    if (origen < 0) return;
    const bool dos = usarBandas && Participa(1);
    const ColorRGB fondo = reg.Borrador ? Blanco : Plata;
    // Labels are stacked up from the bottom of the header. With two frames the days sit three rows
    // up, frame 0's hours two and frame 1's one; with a single frame the days sit two rows up and
    // the hours one.
    const double H = altoCabecera_;
    const int paso = Paso(), primera = Primera();
    for (int d = 0; d < nDias; ++d)
        for (int r = primera; r < 2 * reg.HoraHasta; r += paso) {
            const int col = Columna(d, r);
            // Columns before the origin were shown by earlier sections. Those that would pass the
            // right edge are dropped by the width tests below.
            if (col < origen) continue;
            if (PosColumna[0][col] >= 0 && Participa(0)) {
                // Positions run across the whole sheet, so the section's origin is taken off: a
                // column at 615 in a section starting at 600, with names 80 wide, is drawn at 95.
                const double x = PosColumna[0][col] + AnchoNombres - origenPos;
                const double w = AnchoColumnaImpresa[0][col] - 1;
                if (x >= AnchoNombres && x + w <= anchoUtil_)
                    b.Texto(x, H - (dos ? 3 : 2) * AltoFila0 - 2, w, AltoFila0 - 4, " " + TextoFijo(NombresDias[d]),
                            fuenteTextos_, &fondo);
            }
            for (int f = 0; f < 2; ++f) {
                if (!Participa(f) || PosColumna[f][col] < 0) continue;
                const double x = PosColumna[f][col] + AnchoNombres - origenPos;
                const double w = AnchoColumnaImpresa[f][col] - 1;
                if (x < AnchoNombres || x + w > anchoUtil_) continue;
                FuenteTexto fuente = fuenteTextos_;
                if (f == 1 && Eleccion.enColor && !reg.Borrador) fuente.color = RojoOscuro;
                b.Texto(x, H - (dos ? (2 - f) : 1) * AltoFila0 - 2, w, AltoFila0 - 4, TextoHoraFila(f, r), fuente,
                        &fondo);
            }
        }
}

// Draws one entity's band: its name, then for each day, row and frame a box with its marks,
// sessions and free text. Sessions are first copied from the entity's occupation into `sesiones_`,
// which the rest of the method reads.
void TFormHorarios::Fila(Banda& b, int entidad) {
    const RegConfCelda& reg = *ConfCelda;
    const RegEntidad& e = Entidades[entidad];
    const ColorRGB fondoNombre = reg.Borrador ? Blanco : Plata;
    b.Texto(0, 2, AnchoNombres - 4, AltoColumna0, Tipo() == 1 ? TextoFijo(e.NOMBRE) : TextoFijo(e.ABREV), fuenteTextos_,
            &fondoNombre);

    // The array is a member reused for each entity, so it must be emptied first. Room layers that
    // receive nothing below depend on the -1.
    for (auto& capa : sesiones_)
        for (auto& dia : capa)
            std::fill(std::begin(dia), std::end(dia), -1);
    for (int d = 0; d < nDias && d < 7; ++d)
        for (int h = 0; h < 2 * nHoras && h < 40; ++h) {
            const int slot = d * nHoras * 2 + h;
            if (Tipo() == 3) {
                // Occupied room layers are packed to the front: sessions in layers 0 and 2 end up
                // in 0 and 1. The index therefore no longer tells the original layer, and a
                // session's frame must be read from the session itself.
                int k = 0;
                for (int c = 0; c < CapasAula; ++c)
                    if (e.ocupacion[c * FranjasPorMarco + slot] >= 0)
                        sesiones_[k++][d][h] = e.ocupacion[c * FranjasPorMarco + slot];
            } else {
                // For teachers and groups the layer is the frame: the first block of the
                // occupation belongs to frame 0 and the second to frame 1.
                sesiones_[0][d][h] = e.ocupacion[slot];
                sesiones_[1][d][h] = e.ocupacion[FranjasPorMarco + slot];
            }
        }

    int origenPos = 0;
    const int origen = OrigenColumna(origenPos);
    if (origen < 0) return;
    const bool dos = usarBandas && Participa(1);
    const int paso = Paso(), primera = Primera(), ultima = 2 * reg.HoraHasta - paso;
    const Trazo trazo = !reg.DibujarLineas ? Trazo::Ninguno : reg.Borrador ? Trazo::Punteado : Trazo::Solido;
    // Any frame value other than 1 counts as frame 0; -1 means there is no session.
    auto marco = [](int s) {
        const RegSesion* p = PtrSesion(s);
        return p ? (p->marco == 1 ? 1 : 0) : -1;
    };
    // The session of frame f at a row (first layer holding one for rooms with two frames).
    auto sesionEn = [&](int f, int d, int r) {
        // Rows outside the table read as empty, which lets callers ask for a neighbouring row.
        if (r < 0 || r >= 40) return -1;
        // With a single row of hours everything comes from the first layer, and frame 1 reads as
        // empty.
        if (!dos) return f == 0 ? sesiones_[0][d][r] : -1;
        if (Tipo() != 3) return sesiones_[f][d][r];
        for (int k = 0; k < CapasAula; ++k)
            if (sesiones_[k][d][r] >= 0 && marco(sesiones_[k][d][r]) == f) return sesiones_[k][d][r];
        return -1;
    };
    // The context refers to this array, and the day loop refills it, so it must stay in scope
    // until the last cell is composed.
    int fila0[40];
    ContextoCelda c;
    c.conf = ConfCelda;
    c.tipo = Tipo();
    c.entidad = entidad;
    char marcas[LargoCuadro];
    CuadroMarcas(e, marcas);
    c.marcas = marcas;
    c.sesionesDia = fila0;
    c.color = Eleccion.enColor && !reg.Borrador;
    c.destino = DestinoCelda::Papel;
    c.margenIzq = -2 * PuntosPorPixel;

    for (int d = 0; d < nDias && d < 7; ++d) {
        // Rows past the day's hours are set to -1, so a count of consecutive rows stops at the end
        // of the day.
        for (int r = 0; r < 40; ++r)
            fila0[r] = r < 2 * nHoras ? sesiones_[0][d][r] : -1;
        for (int r = primera; r <= ultima; r += paso)
            for (int f = 0; f < 2; ++f) {
                if (!Participa(f)) continue;
                const int col = Columna(d, r);
                if (col < 0 || col >= 280 || PosColumna[f][col] < 0) continue;
                const int slot = d * nHoras * 2 + r;
                int t = BuscarTextoEnCelda(d, r, Entidades, entidad);
                // Remembers that the cell has a free text even when the next line drops it. With
                // two frames only group sheets print that text, but the choice of marks further
                // down still depends on it.
                const int t1 = t;
                if (dos && Tipo() != 2) t = -1;
                const int tf = t >= 0 ? MarcoDeTexto(ListaTextosLibres[t]) : 0;
                const int s = sesionEn(f, d, r);
                const double x = PosColumna[f][col] + AnchoNombres - origenPos;
                double w = AnchoColumnaImpresa[f][col] - 1;
                // Leaves out columns that belong to an earlier section or start beyond the page.
                if (x > anchoUtil_ || x < AnchoNombres) continue;
                const RegSesion* ps = PtrSesion(s);
                // Unless the layout repeats the session in each cell, a session lasting several
                // rows becomes one wide box, drawn from its first row.
                if (ps && !reg.RepetirEnCadaCelda) {
                    // A continuation row is skipped when the row before holds an equivalent chain,
                    // because that row's box already covers it. The first column of a section is
                    // exempt: its earlier part was left on another page, so the box has to start
                    // again here.
                    if (ps->parte != 0 && x != AnchoNombres && r - paso >= primera) {
                        const int previa = sesionEn(f, d, r - paso);
                        if (previa >= 0 && CadenasEquivalentes(s, previa, slot, slot - paso, Entidades, entidad))
                            continue;
                    }
                    if (ps->parte == 0 || x == AnchoNombres) {
                        int anterior = s;
                        // Widens the box row by row until a gap, a new first part, a chain that is
                        // not equivalent or the page edge.
                        for (int rr = r + paso; rr <= ultima; rr += paso) {
                            const int s2 = sesionEn(f, d, rr);
                            const RegSesion* p2 = PtrSesion(s2);
                            const int c2 = Columna(d, rr);
                            if (!p2 || p2->parte == 0 ||
                                !CadenasEquivalentes(anterior, s2, d * nHoras * 2 + rr - paso, d * nHoras * 2 + rr,
                                                     Entidades, entidad))
                                break;
                            // The width runs from the left of the first column to the right of the
                            // last: columns at 0 and 90, each 90 wide, give 90 + 90 - 0 - 1 = 179.
                            const double ancho =
                                PosColumna[f][c2] + AnchoColumnaImpresa[f][c2] - PosColumna[f][col] - 1;
                            if (x + ancho > anchoUtil_) break;
                            w = ancho;
                            // Each row is compared with its neighbour, not with the first one, so
                            // session numbers may change along the chain.
                            anterior = s2;
                        }
                    }
                }
                if (x + w > anchoUtil_) continue;
                const bool textoAqui = t >= 0 && tf == f;
                // With one frame the cell's marks are always composed, even under a session. With
                // two they depend on what both frames hold at this row.
                bool marcar = false;
                if (!dos) {
                    marcar = true;
                } else if (s < 0 && !textoAqui) {
                    const int s1 = sesionEn(1, d, r);
                    // Frame 0 shows the marks when neither frame has a session and there is no
                    // free text, or when frame 1 has a session, there is a free text and the row
                    // does not overlap frame 1.
                    if (f == 0 && ((s1 < 0 && t1 < 0) || (s1 >= 0 && t1 >= 0 && !SeSolapaConMarco1(r))))
                        marcar = true;
                    else if (f == 1 && s1 < 0 && t1 < 0 && !SeSolapaConMarco0(r)) {
                        // An unoccupied frame 1 row that overlaps nothing in frame 0 gets an empty
                        // box without marks, so its hour still shows on the sheet.
                        b.Caja(x, 1, w, AltoCelda - 1, Blanco, true, trazo, RojoOscuro);
                        continue;
                    }
                }
                if (s < 0 && !textoAqui && !marcar) continue;
                const ColorRGB pluma = f == 1 ? RojoOscuro : 0;
                b.Caja(x, 1, w, AltoCelda - 1, Blanco, true, trazo, pluma);
                const RectPuntos caja{x * PuntosPorPixel, 1 * PuntosPorPixel, (x + w) * PuntosPorPixel,
                                      AltoCelda * PuntosPorPixel};
                auto lineaEn = [&](int n) {
                    const double tope = 2 + n * reg.AltoLinea;
                    return RectPuntos{(x + 2) * PuntosPorPixel, tope * PuntosPorPixel, (x + w - 2) * PuntosPorPixel,
                                      (tope + reg.AltoLinea) * PuntosPorPixel};
                };
                ListaDibujo lista;
                if (marcar && (!dos || s < 0)) ComponerTextoCelda(lista, c, lineaEn(0), caja, -1, d, r, 0);
                int linea = 0, ocultas = 0;
                if (s >= 0) {
                    // For groups, sesionEn already gives the one session of this frame. Teachers
                    // and rooms go through the layers, and the frame test keeps only the sessions
                    // that belong in this box.
                    const int capas = Tipo() == 2 ? 1 : CapasAula;
                    bool parar = false;
                    std::set<int> vistas; // a ring in several room layers is listed once
                    for (int k = 0; k < capas; ++k) {
                        const int s0 = Tipo() == 2 ? sesionEn(f, d, r) : sesiones_[k][d][r];
                        if (s0 < 0 || marco(s0) != f) continue;
                        if (Tipo() == 1 && dos && !vista_.verMarcoProf[f]) continue;
                        if (Tipo() == 3 && dos && !vista_.verMarcoAula[f]) continue;
                        for (const int i : SesionesDeCelda(s0, slot, Tipo(), entidad)) {
                            // A session met again in another layer is neither drawn twice nor
                            // counted as hidden.
                            if (!vistas.insert(i).second) continue;
                            // Sessions beyond the available lines are still counted: five written
                            // one per line into a cell of 3 lines leave 2 hidden.
                            if (parar || linea >= reg.NumLineas) {
                                ++ocultas;
                                continue;
                            }
                            const int res = ComponerTextoCelda(lista, c, lineaEn(linea), caja, i, d, r, linea);
                            // Only a written line advances the counter, so a session that gives
                            // nothing leaves its line to the next one.
                            if (res == TEXTO_TERMINAR) parar = true;
                            if (res == TEXTO_ESCRITO) ++linea;
                        }
                    }
                }
                // Teacher sheets that accumulate groups get no hidden-session mark, whatever the
                // count.
                if (!(Tipo() == 1 && reg.AcumularGrupos)) MarcarSesionesOcultas(lista, caja, ocultas);
                b.Anadir(lista);
                if (textoAqui) {
                    const RegTextoLibre& tl = ListaTextosLibres[t];
                    // The free text takes the lines left below the sessions. An empty line of it
                    // still uses up its place, which keeps the text's own spacing.
                    for (int k = 0; k < 5 && linea < reg.NumLineas; ++k, ++linea) {
                        const std::string texto(tl.lineas[k], strnlen(tl.lineas[k], k == 4 ? 25 : 26));
                        if (!texto.empty())
                            b.Texto(x + 2, 2 + linea * reg.AltoLinea, w - 4, reg.AltoLinea, texto,
                                    FuenteTexto{fuenteTextos_.nombre, fuenteTextos_.puntos, false, false, false, 0});
                    }
                }
            }
    }
}

// Prints the entities of `filas`, in that order, once for each section, starting a new page per
// section. ConstruirPagina must have run before, as the column positions and row heights come from
// it.
DocumentoImpreso TFormHorarios::Imprimir(const std::vector<int>& filas) {
    DocumentoImpreso doc;
    doc.titulo = "Horarios";
    PapelInforme papel = PapelDe(*ConfCelda);
    // The sheet does its own splitting across the page's full useful width, so the paper's column
    // setting is overridden.
    papel.columnas = 1;
    Maquetador m(doc, papel);
    // Set before any drawing, because the header and the rows test each column against this width.
    anchoUtil_ = m.AnchoUtil();
    altoCabecera_ = ConfCelda->AltoCabecera + (Vista == VistaProfes ? 3 : 4) * AltoFila0;

    // Sections: a column that would end beyond the page starts the next one.
    const double disponible = static_cast<int>(anchoUtil_ - AnchoNombres);
    NumSecciones = 1;
    for (int f = 0; f < 2; ++f) {
        InicioSeccion[f].clear();
        if (!Participa(f)) continue;
        // Each frame is cut on its own, and a section starts at the first column that no longer
        // fits. With 400 pixels available and columns 90 wide at 0, 90, 180, 270 and 360, the last
        // ends at 450 and opens a second section.
        int inicio = -1;
        for (int c = 0; c < 280; ++c) {
            if (PosColumna[f][c] < 0) continue;
            if (inicio < 0 || (PosColumna[f][c] + AnchoColumnaImpresa[f][c] > PosColumna[f][inicio] + disponible &&
                               c != inicio && InicioSeccion[f].size() < 200)) {
                inicio = c;
                InicioSeccion[f].push_back(c);
            }
        }
        // The frame with more sections decides the number of passes. It is at least 1, so a page
        // comes out even when no column was placed.
        NumSecciones = std::max(NumSecciones, static_cast<int>(InicioSeccion[f].size()));
    }
    m.FijarCabecera([this](Banda& b, int pagina) { Cabecera(b, pagina); });
    // The loop counter is a member because Cabecera and Fila find their origin through it.
    for (seccion_ = 0; seccion_ < NumSecciones; ++seccion_) {
        m.NuevaPagina();
        const EleccionImpresion& e = Eleccion;
        int contador = 0;
        for (int entidad : filas) {
            // Counted before any row is skipped, so the from and to limits refer to positions in
            // `filas` and not to rows printed.
            ++contador;
            if (entidad < 0 || !Entidades || Entidades[entidad].id >= VARIOS) continue;
            const std::string abrev = TextoFijo(Entidades[entidad].ABREV);
            bool imprimir;
            // The first choice given wins: a range of positions, then a list of abbreviations,
            // then a department for teachers, else everything. The list is searched with commas on
            // both sides, so "A" is found in ",A,B," but not in ",AB,".
            if (e.desde > 0 && e.hasta > 0)
                imprimir = contador >= e.desde && contador <= e.hasta;
            else if (!e.listaAbrev.empty())
                imprimir = e.listaAbrev.find("," + abrev + ",") != std::string::npos;
            else if (Vista == VistaProfes && !e.departamento.empty())
                imprimir = strcasecmp(TextoFijo(Entidades[entidad].DEPART).c_str(), e.departamento.c_str()) == 0;
            else
                imprimir = true;
            if (!imprimir) continue;
            Banda b;
            b.alto = AltoCelda + 3;
            Fila(b, entidad);
            m.Colocar(b);
        }
    }
    return doc;
}

// Prints the compact sheet for one view, or returns an empty document when the view is not one of
// the timetable kinds.
DocumentoImpreso InformeCuadro(int vista, const EleccionImpresion& eleccion, const EstadoVistaImpresion& estado,
                               const MedidorTexto& medidor) {
    if (vista < VistaProfes || vista > VistaAulas) return {};
    ActualizarTablasDerivadas(); // the frames in use and their minutes
    // Taken by reference, so the hour limits that ConstruirPagina corrects stay corrected in the
    // stored layout.
    RegConfCelda& reg = ConfCeldaDe(vista, ModeloCelda[vista - 1]);
    TFormHorarios form(medidor);
    form.Vista = vista;
    form.Eleccion = eleccion;
    const int tipo = vista - 3;
    // This global pointer is not put back afterwards: it keeps pointing at the count of the kind
    // printed last.
    CuentaBusqueda = tipo == 1 ? &NumProfesores : tipo == 2 ? &NumGrupos : &NumAulas;
    form.ConstruirPagina(reg, estado);
    std::vector<int> filas;
    // The grid's rows when they are of this kind; else the data-entry order.
    if (NumFilasCuadro > 0 && estado.vista == vista) {
        // At most the first 1000 grid rows are taken, in the order the grid shows them.
        for (int i = 0; i < NumFilasCuadro && i < 1000; ++i)
            filas.push_back(EntidadDeFila[i]);
    } else {
        for (const FilaHorario& f : FilasHorario(tipo)) {
            const int i = BuscaAbrev(ListaDeTipo(tipo), f.abrev.c_str(), -1);
            // Abbreviations whose search gives VARIOS or more are dropped here; a negative index
            // would be passed over later by Imprimir.
            if (i < VARIOS) filas.push_back(i);
        }
    }
    return form.Imprimir(filas);
}
