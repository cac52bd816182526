/*
 * Lays out the printed timetables of teachers, groups or rooms (Tipo 1, 2 and 3) as bands of text,
 * boxes and images placed on pages. InformeHorarios runs the whole path: it refreshes the derived
 * tables, ConstruirPagina works out the fonts and measures shared by the timetables, and Imprimir
 * goes through the rows of FilasHorario, filling a band for each with RellenarBanda.
 * ConstruirPagina has to come first, because it sets ConfCelda, Entidades and the row geometry the
 * others read. Geometry is kept in pixels, while the text measurer and the cell composer work in
 * points. A row is half a period, and a day has 2 * nHoras of them, up to 40.
 */
#include "printing/horario.h"
#include "platform/texto.h"

#include "checks/asignaclav.h"
#include "checks/comentarios.h"
#include "model/cadenas.h"
#include "model/idioma.h"
#include "model/modulo.h"
#include "model/textos.h"
#include "platform/tabladatos.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cmath>
#include <cstring>
#include <set>

namespace {

constexpr ColorRGB Blanco = 0xFFFFFF;
constexpr ColorRGB Plata = RGBColor(192, 192, 192);
constexpr ColorRGB RojoOscuro = RGBColor(128, 0, 0);

// A pointer and not a value, because the abbreviation search reads its count through one. Kinds
// other than 1 and 2 get the rooms' count.
int* CuentaDeTipo(int tipo) {
    return tipo == 1 ? &NumProfesores : tipo == 2 ? &NumGrupos : &NumAulas;
}

std::string Tncg(const std::string& tur, const std::string& niv, const std::string& cur, const std::string& gru) {
    return tur + " - " + niv + " - " + cur + " - " + gru;
}

// Points to pixels, for what the measurer returns; EscribirLinea multiplies by the same constant
// to go back.
double Px(double puntos) {
    return puntos / PuntosPorPixel;
}

int BuscaEntidad(int tipo, const std::string& abrev) {
    // The search takes its length from this global, so it is set to the count of the same list
    // before each call.
    CuentaBusqueda = CuentaDeTipo(tipo);
    const int i = BuscaAbrev(ListaDeTipo(tipo), abrev.c_str(), -1);
    // Records from VARIOS upwards are not single entities with a timetable of their own here, so
    // they count as not found.
    return i < VARIOS ? i : -1;
}

} // namespace

// Prefers the open database and falls back to the lists in memory when there is no connection or
// the table does not open. Database rows come in the order of the index in use, memory rows by
// abbreviation. An unknown kind gives no rows.
std::vector<FilaHorario> FilasHorario(int tipo) {
    std::vector<FilaHorario> filas;
    if (tipo < 1 || tipo > 3) return filas;
    if (DataMod && DataMod->FDConnection.Abierta()) {
        TablaDatos& modelo = tipo == 1 ? DataMod->TablaProf : tipo == 2 ? DataMod->TablaGrup : DataMod->TablaAula;
        // A table object of its own, so going through the rows does not move the position of the
        // shared one, which only lends its index.
        TablaDatos t(DataMod->FDConnection, tipo == 1 ? "PROF" : tipo == 2 ? "GRUP" : "AULA");
        t.FijarIndice(modelo.Indice().empty() ? "ABREV" : modelo.Indice());
        if (t.Abrir()) {
            for (t.Primero(); !t.Fin(); t.Siguiente()) {
                FilaHorario f;
                f.abrev = t.Campo("ABREV").Texto();
                // The column may be absent. The number then keeps its initial value, and Cabecera
                // prints the row's position when it is not positive.
                if (const CampoDatos* n = t.BuscarCampo("N")) f.numero = static_cast<int>(n->Entero());
                if (tipo == 2) {
                    f.nombre = t.Campo("DESCRIP").Texto();
                    f.tncg = Tncg(t.Campo("TURNO").Texto(), t.Campo("NIVEL").Texto(), t.Campo("CURSO").Texto(),
                                  t.Campo("GRUPO").Texto());
                    f.tutor = t.Campo("TUTOR").Texto();
                } else {
                    f.nombre = t.Campo("NOMBRE").Texto();
                }
                if (tipo == 1) f.depart = t.Campo("DEPART").Texto();
                filas.push_back(std::move(f));
            }
            return filas;
        }
    }
    const RegEntidad* lista = ListaDeTipo(tipo);
    const int cuenta = *CuentaDeTipo(tipo);
    for (int i = 0; lista && i < cuenta; ++i) {
        const RegEntidad& e = lista[i];
        if (e.id >= VARIOS) continue;
        FilaHorario f;
        f.abrev = TextoFijo(e.ABREV);
        f.numero = e.N;
        if (tipo == 2) {
            f.nombre = TextoFijo(e.DESCRIP);
            f.tncg = Tncg(TextoFijo(e.TURNO), TextoFijo(e.NIVEL), TextoFijo(e.CURSO), TextoFijo(e.GRUPO));
            f.tutor = TextoFijo(e.TUTOR);
        } else {
            f.nombre = TextoFijo(e.NOMBRE);
        }
        if (tipo == 1) f.depart = TextoFijo(e.DEPART);
        filas.push_back(std::move(f));
    }
    // The comparison is by bytes, so capitals come before small letters; rows with equal
    // abbreviations keep their list order.
    std::stable_sort(filas.begin(), filas.end(),
                     [](const FilaHorario& a, const FilaHorario& b) { return a.abrev < b.abrev; });
    return filas;
}

TFormHorario::TFormHorario(const MedidorTexto& medidor) : medidor_(medidor) {}

// At least one frame is in use whatever the flags say: when frame 1 is out, because bands are off
// or it is unmarked, frame 0 is in. With bands on and only frame 1 marked, frame 0 is out.
bool TFormHorario::EnUso(int f) const {
    if (f == 1) return usarBandas && MarcoEnUso[1];
    return MarcoEnUso[0] || !MarcoEnUso[1] || !usarBandas;
}

bool TFormHorario::Impreso(int f) const {
    return EnUso(f) && MarcoVisible[f];
}

// Top of a row inside the band. Both frames are measured from frame 0's first printed row, so
// equal times line up. With a header of 100, a day row of 20, and positions 180 for the row and
// 120 for the first one, the result is 100 + 5 + 20 + 60 = 185.
double TFormHorario::TopeFila(int f, int r) const {
    return ConfCelda->AltoCabecera + 5 + AltoFilaDias + PosFila[f][r] - PosFila[0][Primera()];
}

// Works out everything that does not depend on which entity is printed. The hour range is
// corrected in the record itself, so the caller's layout changes too.
void TFormHorario::ConstruirPagina(RegConfCelda& reg, const EstadoVistaImpresion& vista) {
    ConfCelda = &reg;
    Entidades = ListaDeTipo(Tipo);
    // Time frames printed.
    for (int f = 0; f < 2; ++f) {
        // The view's choice of frames applies to teachers and rooms. For groups Imprimir sets the
        // visible frame again for each timetable.
        MarcoVisible[f] = EnUso(f);
        if (Tipo == 1 && !vista.verMarcoProf[f]) MarcoVisible[f] = false;
        if (Tipo == 3 && !vista.verMarcoAula[f]) MarcoVisible[f] = false;
    }
    // The end is settled before the start, which is then held below it. With 8 periods, a range
    // from 9 to 12 becomes 8 to 8, one period.
    if (reg.HoraHasta > nHoras || reg.HoraHasta < 1) reg.HoraHasta = nHoras;
    if (reg.HoraDesde < 1) reg.HoraDesde = 1;
    if (reg.HoraDesde > reg.HoraHasta) reg.HoraDesde = reg.HoraHasta;
    NumHoras = reg.HoraHasta - reg.HoraDesde + 1;

    fuenteTextos_ = FuenteDeRanura(reg, RanuraTextos);
    // Draft printing turns colour off even when it was asked for.
    if (!(Eleccion.enColor && !reg.Borrador)) fuenteTextos_.color = 0;
    fuenteFila0_ = FuenteDeRanura(reg, RanuraFila0);
    fuenteColumna0_ = FuenteDeRanura(reg, RanuraColumna0);
    fuenteListados_ = FuenteDeRanura(reg, RanuraListados);
    AltoListados = static_cast<float>(Px(medidor_.AltoLinea(fuenteListados_)) + 2);
    // The width of one "O" is the unit for the columns of the subject list in Imprimir.
    AnchoListados = static_cast<float>(Px(medidor_.AnchoTexto(fuenteListados_, "O")));
    AltoColumna0 = static_cast<float>(Px(medidor_.AltoLinea(fuenteColumna0_)) + 2);
    AltoFila0 = static_cast<float>(Px(medidor_.AltoLinea(fuenteFila0_)) + 2);
    AnchoFila0 = static_cast<float>(Px(medidor_.AnchoTexto(fuenteFila0_, "O")));
    // Five lines of 14 pixels give a cell of 74.
    AltoCelda = static_cast<float>(reg.NumLineas * reg.AltoLinea + 4);
    // A column that would come out with no width gets 100 pixels instead.
    AnchoColumna = reg.AnchoLinea + 4 == 0 ? 100.0f : static_cast<float>(reg.AnchoLinea + 4);
    AltoFilaDias = AltoFila0;

    // Row geometry: rows in proportion to their minutes, a nominal period one
    // cell high; a row too short for one line pushes the rest of the day down.
    const int paso = Paso();
    std::memset(PosFila, 0, sizeof PosFila);
    std::memset(AltoFila, 0, sizeof AltoFila);
    // Pixels per minute. With cells of 74, a 60-minute row is 74 high; with half hours the scale
    // doubles, so a 30-minute row is 74 high as well.
    EscalaMinuto = (1 + (usarMediasHoras ? 1 : 0)) * AltoCelda / 60.0f;
    int empuje = 0;
    for (int f = 0; f < 2; ++f) {
        if (!EnUso(f)) continue;
        for (int r = 0; r < 2 * nHoras && r < 40; r += paso) {
            PosFila[f][r] = static_cast<int>(std::lround(InicioFila(f, r) * EscalaMinuto)) + empuje;
            AltoFila[f][r] = static_cast<int>(std::lround(DuracionFila(f, r) * EscalaMinuto));
            if (AltoFila[f][r] < reg.AltoLinea) {
                // A row of 10 pixels with lines of 14 is raised to 14, and the 4 added are carried
                // into the rows that follow so they do not overlap.
                empuje += reg.AltoLinea - AltoFila[f][r];
                AltoFila[f][r] = reg.AltoLinea;
            }
        }
    }
    // Long breaks keep only what is left below a whole hour.
    const int unidad = static_cast<int>(std::lround(EscalaMinuto * 60));
    for (int r = 0; r + paso < 2 * nHoras && r + paso < 40; r += paso) {
        // The smallest gap among the frames in use. Both frames are moved up by the same amount,
        // so neither overlaps its previous row and equal times stay level.
        int hueco = INT32_MAX;
        for (int f = 0; f < 2; ++f)
            if (EnUso(f)) hueco = std::min(hueco, PosFila[f][r + paso] - (PosFila[f][r] + AltoFila[f][r]));
        if (hueco == INT32_MAX || unidad <= 0 || hueco < unidad) continue;
        // Whole hours are taken out and the rest stays: with 74 pixels an hour, a gap of 170 loses
        // 148 and keeps 22.
        const int k = hueco / unidad;
        for (int f = 0; f < 2; ++f)
            if (EnUso(f))
                for (int s = r + paso; s < 2 * nHoras && s < 40; s += paso)
                    PosFila[f][s] -= k * unidad;
    }
    std::memcpy(posBase_, PosFila, sizeof PosFila);
    std::memcpy(altoBase_, AltoFila, sizeof AltoFila);

    const int primera = Primera();
    // Last printed row. Ending at period 6 it is row 10 when rows advance by 2, and row 11 when
    // they advance by 1.
    const int ultima = 2 * reg.HoraHasta - paso;
    AltoRejilla = static_cast<float>(PosFila[0][ultima] + AltoFila[0][ultima] - PosFila[0][primera]);
    if (Impreso(1)) {
        // Frame 1 may finish later than frame 0, and the grid has to reach the later end. It is
        // measured from frame 0's first row, like TopeFila.
        const int fin1 = PosFila[1][ultima] + AltoFila[1][ultima] - PosFila[0][primera];
        if (fin1 > AltoRejilla) AltoRejilla = static_cast<float>(fin1);
    }
    AltoRejilla += 20;

    // Hour column.
    for (int f = 0; f < 2; ++f) {
        // Zero for a frame that is not printed; otherwise the widest hour label, with 10 pixels as
        // the least. When both frames print, their labels stand side by side and the widths add
        // up.
        anchoMarco_[f] = 0;
        if (!Impreso(f)) continue;
        double w = 10;
        for (int r = primera; r <= ultima; r += paso)
            w = std::max(w, Px(medidor_.AnchoTexto(fuenteColumna0_, TextoHoraFila(f, r))));
        anchoMarco_[f] = w;
    }
    if (reg.OcultarColumnaHoras)
        AnchoColumnaHoras = 0;
    else if (Impreso(0) && Impreso(1))
        AnchoColumnaHoras = static_cast<float>(anchoMarco_[0] + anchoMarco_[1] + 4);
    else
        AnchoColumnaHoras = static_cast<float>((Impreso(1) ? anchoMarco_[1] : anchoMarco_[0]) + 4);

    altoBanda_ = reg.AltoCabecera + AltoFilaDias + AltoRejilla;
    // Cells reaching below the band make every timetable start a page.
    DesbordaPagina = false;
    for (int f = 0; f < 2; ++f)
        if (Impreso(f))
            for (int r = primera; r <= ultima; r += paso)
                if (TopeFila(f, r) + AltoFila[f][r] - 1 > altoBanda_) DesbordaPagina = true;
    // Taken once, so the timetables of one print run carry the same date.
    fecha_ = FechaImpresion();
}

// Reads the day that RellenarDia loaded last, so it is valid only while that day is being drawn. A
// row outside the table gives -1, as an empty one does. For teachers and groups the first index is
// the frame; for rooms it is a layer, and the first session belonging to frame f is looked for.
int TFormHorario::SesionEn(int f, int r) const {
    if (r < 0 || r >= 40) return -1;
    if (Tipo != 3) return sesionesDia_[f][r];
    for (int k = 0; k < CapasAula; ++k) {
        const int s = sesionesDia_[k][r];
        if (s < 0) continue;
        // With a single frame in play the first occupied layer is the answer, whatever frame its
        // session names.
        if (!(usarBandas && EnUso(1))) return s;
        const RegSesion* p = PtrSesion(s);
        if (p && p->marco == f) return s;
    }
    return -1;
}

// The filters have an order: an abbreviation starting with an asterisk is left out, then the
// current entity alone, then a range, then the list, and the department only if the list is empty.
// The first that applies decides, so a range makes the list irrelevant.
bool TFormHorario::PasaFiltros(const FilaHorario& fila) {
    if (!fila.abrev.empty() && fila.abrev[0] == '*') return false;
    const EleccionImpresion& e = Eleccion;
    if (e.soloActual) return fila.abrev == e.abrevActual;
    // The range compares positions in the full row order, not the record numbers printed in the
    // header.
    if (e.desde > 0 && e.hasta > 0) return contador_ >= e.desde && contador_ <= e.hasta;
    if (e.listaAbrev.empty()) {
        if (Tipo == 1 && !e.departamento.empty()) return strcasecmp(fila.depart.c_str(), e.departamento.c_str()) == 0;
        return true;
    }
    // The commas around the abbreviation make it match whole entries: ",MAT,FIS," contains ",FIS,"
    // but not ",FI,". The list therefore needs a comma at both ends.
    return e.listaAbrev.find("," + fila.abrev + ",") != std::string::npos;
}

DocumentoImpreso TFormHorario::Imprimir(const std::vector<FilaHorario>& filas) {
    DocumentoImpreso doc;
    doc.titulo = "Horarios";
    const PapelInforme papel = PapelDe(*ConfCelda);
    Maquetador m(doc, papel);
    anchoUtil_ = m.AnchoUtil();
    contador_ = 0;
    for (const FilaHorario& fila : filas) {
        Entidad = BuscaEntidad(Tipo, fila.abrev);
        // Counted before the filters, so rows left out still take a position and a range of 3 to 5
        // means the third to fifth rows of the list.
        ++contador_;
        if (Entidad < 0 || !PasaFiltros(fila)) continue;
        if (ConfCelda->AnadirLista) ConstruirListaAsignaturas();
        // A group's timetable shows its own time frame.
        if (Tipo == 2 && usarBandas && EnUso(1)) {
            // Replaces the visible frames for this group alone; each group passing here sets both
            // flags, so nothing carries over from the one before.
            const int propio = Entidades[Entidad].marco == 1 ? 1 : 0;
            MarcoVisible[0] = propio == 0;
            MarcoVisible[1] = propio == 1;
        }
        CuadroMarcas(Entidades[Entidad], marcas_);
        Banda b;
        b.alto = altoBanda_;
        RellenarBanda(b, fila);
        if (ConfCelda->UnSoloHorario || DesbordaPagina) m.NuevaPagina();
        // The page is known only once the band's height is, because the band may go to the next
        // one. That is why the page number is added here, after RellenarBanda, and not in
        // Cabecera.
        const int pagina = m.PaginaPara(m.AltoColocado(b));
        for (int k = 0; k < NumElementosPagina; ++k)
            if (std::strcmp(ConfCelda->CodigoPagina[k], "Pag") == 0) {
                const RectElemento& r = ConfCelda->RectPagina[k];
                b.Texto(r.Izq + 5, r.Arriba, std::min<double>(r.Der - r.Izq, anchoUtil_ - r.Izq - 5),
                        r.Abajo - r.Arriba, "P.: " + std::to_string(pagina),
                        FuenteDeRanura(*ConfCelda, RanuraPagina0 + k));
            }
        m.Colocar(b);

        // Below the timetable: the comment, then the subject list.
        const double ancho = std::min<double>(anchoUtil_, 7 * AnchoColumna + AnchoColumnaHoras + 4);
        if (ConfCelda->AnadirComentarios) {
            Banda c;
            c.alto = 6 * AltoListados + 4;
            std::string texto = LeeComentario(Entidades, Entidad) ? std::string(BufferComentario) : std::string();
            while (!texto.empty() && texto.back() == ' ')
                texto.pop_back();
            // A blank stands in for a missing comment, and the band of six lines is placed either
            // way, so the space under the timetable stays the same.
            if (texto.empty()) texto = " ";
            c.Texto(0, 2, std::max(ancho, anchoUtil_), 6 * AltoListados, texto, fuenteListados_, nullptr, true);
            m.Colocar(c);
        }
        if (ConfCelda->AnadirLista) {
            // Start and width of each column in units of one "O". With an "O" of 6 pixels the
            // third column starts at 84 and is 150 wide; the width is cut where the printable area
            // ends.
            const double col[4][2] = {{0, 7}, {7, 7}, {14, 25}, {39, 30}};
            for (std::size_t i = 0; i < listaAbrevAsig_.size(); ++i) {
                Banda l;
                l.alto = AltoListados;
                const std::string* textos[4] = {&listaAbrevAsig_[i], &listaGrupoAsig_[i], &listaNombreAsig_[i],
                                                &listaProfAsig_[i]};
                for (int k = 0; k < 4; ++k) {
                    const double x = col[k][0] * AnchoListados;
                    const double w = std::min(col[k][1] * AnchoListados, anchoUtil_ - x);
                    l.Texto(x, 2, w, AltoListados, *textos[k], fuenteListados_);
                }
                m.Colocar(l);
            }
        }
    }
    return doc;
}

// Goes through the layout's page slots and lets the code in each decide what is printed. A code
// not listed here prints nothing, and "Pag" is left to Imprimir, which knows the page.
void TFormHorario::Cabecera(Banda& b, const FilaHorario& fila) {
    const RegConfCelda& reg = *ConfCelda;
    bool zvr = false, cen = false;
    auto etiqueta = [&](int k, const std::string& texto) {
        const RectElemento& r = reg.RectPagina[k];
        // A label takes its text's width: the element gives its place and font.
        const double x = r.Izq + 5;
        const FuenteTexto f = FuenteDeRanura(reg, RanuraPagina0 + k);
        b.Texto(x, r.Arriba, AnchoEtiqueta(medidor_, f, texto, x, anchoUtil_), std::max(r.Abajo - r.Arriba, 1), texto,
                f);
    };
    std::string titulo = TextoFijo(TextoHorario) + " - " +
                         (Tipo == 1   ? TextoFijo(TextoProfesor)
                          : Tipo == 2 ? TextoFijo(TextoGrupo)
                                      : TextoFijo(TextoAula));
    for (int k = 0; k < NumElementosPagina; ++k) {
        const std::string codigo = TextoFijo(reg.CodigoPagina[k], 5);
        if (codigo == "ZVR") {
            zvr = true;
            etiqueta(k, "ZarviWin Plus V2");
        } else if (codigo == "Cen") {
            cen = true;
            FuenteTexto f = FuenteDeRanura(reg, RanuraPagina0 + k);
            // Set before the text is measured, since bold letters are wider and the label would
            // otherwise come out too narrow.
            f.negrita = true;
            const RectElemento& r = reg.RectPagina[k];
            b.Texto(r.Izq + 5, r.Arriba, AnchoEtiqueta(medidor_, f, TextoFijo(NombreCentro), r.Izq + 5, anchoUtil_),
                    r.Abajo - r.Arriba, TextoFijo(NombreCentro), f);
        } else if (codigo == "Tit") {
            etiqueta(k, titulo);
        } else if (codigo == "Num") {
            // The record's own number, as the data-entry window shows it,
            // whatever order the rows are printed in.
            etiqueta(k, "N\xba " + std::to_string(fila.numero > 0 ? fila.numero : contador_));
        } else if (codigo == "Abr") {
            etiqueta(k, fila.abrev);
        } else if (codigo == "Nom") {
            etiqueta(k, fila.nombre);
        } else if (codigo == "TNCG") {
            if (Tipo == 2) etiqueta(k, fila.tncg);
        } else if (codigo == "Dep") {
            if (Tipo == 1) etiqueta(k, TextoIdiomaSeccion("Datos", "LDeparProf", "Departamento:") + " " + fila.depart);
        } else if (codigo == "Tut") {
            if (Tipo == 2) {
                std::string texto = TextoIdioma("STutor", "Tutor:");
                // The row holds the tutor's abbreviation, so the name is looked up among the
                // teachers. With no match the caption prints alone.
                const int t = BuscaEntidad(1, fila.tutor);
                if (t >= 0) texto += " " + TextoFijo(ListaProfesores[t].NOMBRE);
                etiqueta(k, texto);
            }
        } else if (codigo.size() == 4 && codigo.compare(0, 3, "Log") == 0 && codigo[3] >= '1' && codigo[3] <= '4') {
            const RectElemento& r = reg.RectPagina[k];
            b.Imagen(r.Izq + 5, r.Arriba, r.Der - r.Izq, r.Abajo - r.Arriba,
                     RutaImagenPrograma(std::string("logo") + codigo[3]));
        } else if (codigo == "Fech") {
            FuenteTexto f = FuenteDeRanura(reg, RanuraPagina0 + k);
            f.negrita = true;
            const RectElemento& r = reg.RectPagina[k];
            b.Texto(r.Izq + 5, r.Arriba, AnchoEtiqueta(medidor_, f, fecha_, r.Izq + 5, anchoUtil_), r.Abajo - r.Arriba,
                    fecha_, f);
        }
    }
    // The product label and the school's name print at their places without an element.
    if (!zvr) {
        const FuenteTexto f{"Arial", 8};
        b.Texto(75, 0, AnchoEtiqueta(medidor_, f, "ZarviWin Plus V2", 75, anchoUtil_), 18, "ZarviWin Plus V2", f);
    }
    if (!cen) {
        FuenteTexto f = fuenteTextos_;
        f.negrita = true;
        b.Texto(195, 0, AnchoEtiqueta(medidor_, f, TextoFijo(NombreCentro), 195, anchoUtil_), 18,
                TextoFijo(NombreCentro), f);
    }
}

// The order matters: AjustarAlturas may change the rows and the band's height, so it runs before
// the hour labels and the days, which take their positions from TopeFila.
void TFormHorario::RellenarBanda(Banda& b, const FilaHorario& fila) {
    const RegConfCelda& reg = *ConfCelda;
    Cabecera(b, fila);
    const ColorRGB fondoDias = reg.Borrador ? Blanco : Plata;
    // Day names, cut to the column.
    for (int d = 0; d < nDias; ++d) {
        std::string nombre = " " + TextoFijo(NombresDias[d]);
        // Drops one character at a time from the end until the name fits; the leading blank is
        // kept even in a very narrow column.
        while (nombre.size() > 1 && Px(medidor_.AnchoTexto(fuenteTextos_, nombre)) > AnchoColumna - 3)
            nombre.pop_back();
        b.Texto(d * AnchoColumna + AnchoColumnaHoras + 2, reg.AltoCabecera + 0.2 * AltoFilaDias, AnchoColumna - 3,
                AltoFila0, nombre, fuenteFila0_, &fondoDias);
    }
    // Only with a single frame, because AjustarAlturas recalculates the rows of frame 0 and
    // nothing else.
    if (reg.AjustarCeldas && !(usarBandas && EnUso(1))) {
        AjustarAlturas();
        const int ultimaFila = 2 * reg.HoraHasta - Paso();
        b.alto = reg.AltoCabecera + 5 + AltoFilaDias + PosFila[0][ultimaFila] + AltoFila[0][ultimaFila] -
                 PosFila[0][Primera()] + 10;
    }
    const bool color = Eleccion.enColor && !reg.Borrador;
    if (Eleccion.enColor) {
        const ColorRGB fondo = reg.Borrador || reg.OcultarColumnaHoras ? Blanco : Plata;
        // An empty text with a background, used to paint the hour column behind the labels that
        // follow.
        b.Texto(1, reg.AltoCabecera + 5 + AltoFilaDias, AnchoColumnaHoras - 1, AltoRejilla, "", fuenteTextos_, &fondo);
    }
    // Hour labels.
    const int paso = Paso(), primera = Primera(), ultima = 2 * reg.HoraHasta - paso;
    if (!reg.OcultarColumnaHoras)
        for (int f = 0; f < 2; ++f) {
            if (!Impreso(f)) continue;
            FuenteTexto fuente = fuenteColumna0_;
            if (f == 1 && color) fuente.color = RojoOscuro;
            // With both frames printed, the second one's labels start past the first one's width:
            // 30 pixels wide puts them at 32.
            const double x = (f == 1 && Impreso(0)) ? anchoMarco_[0] + 2 : 2;
            for (int r = primera; r <= ultima; r += paso)
                b.Texto(x, TopeFila(f, r), anchoMarco_[f] + 2, AltoColumna0, TextoHoraFila(f, r), fuente);
        }
    for (int d = 0; d < nDias; ++d)
        RellenarDia(b, d);
}

// Gives each row the height its fullest day needs for the current entity, with one line as the
// least and NumLineas as the most. If the days hold 1, 3 and 2 entries and lines are 14 pixels,
// the row is 3 * 14 + 4 = 46 high. Rows are stacked from the first of the day, not the first
// printed; TopeFila takes off the difference.
void TFormHorario::AjustarAlturas() {
    const RegConfCelda& reg = *ConfCelda;
    const int paso = Paso();
    int total = 0;
    for (int r = 0; r < 2 * reg.HoraHasta && r < 40; r += paso) {
        int necesarias = 1;
        for (int d = 0; d < nDias; ++d) {
            // Days follow one another in the occupation table: with 8 periods, row 5 of day 2 is
            // at 2 * 16 + 5 = 37.
            const int slot = d * nHoras * 2 + r;
            int entradas = 0;
            const int capas = Tipo == 3 ? CapasAula : 1;
            std::set<int> vistas;
            for (int c = 0; c < capas; ++c) {
                const int s0 = Entidades[Entidad].ocupacion[c * FranjasPorMarco + slot];
                if (s0 < 0) continue;
                RecorrerCadena(s0, [&](int i) {
                    const RegSesion& s = ListaSesiones[i];
                    const int propia = Tipo == 1 ? ProfesorEfectivo(s) : Tipo == 2 ? GrupoEfectivo(s) : AulaEfectiva(s);
                    // A chain can hold sessions of other slots or entities, and a room's layers
                    // can lead to the same session twice. Only those belonging here count, each
                    // once.
                    if (s.posicion == slot && propia == Entidad && vistas.insert(i).second) ++entradas;
                });
            }
            const int t = BuscarTextoEnCelda(d, r, Entidades, Entidad);
            if (t >= 0)
                for (const auto& l : ListaTextosLibres[t].lineas)
                    if (l[0]) ++entradas;
            necesarias = std::max(necesarias, entradas);
        }
        const int lineas = std::min(reg.NumLineas, necesarias);
        PosFila[0][r] = total;
        AltoFila[0][r] = reg.AltoLinea * lineas + 4;
        total += AltoFila[0][r];
    }
}

// Composes one line of a cell in points and adds it to the band. The result tells RellenarDia
// whether the line was used, and whether to stop writing in this cell. It relies on
// sesionesMarco0_ holding the same day.
int TFormHorario::EscribirLinea(Banda& b, double izq, double arriba, double abajo, int linea, int sesion, int fila,
                                int dia) {
    const RegConfCelda& reg = *ConfCelda;
    ContextoCelda c;
    c.conf = ConfCelda;
    c.tipo = Tipo;
    c.entidad = Entidad;
    c.marcas = marcas_;
    c.sesionesDia = sesionesMarco0_;
    c.color = Eleccion.enColor && !reg.Borrador;
    c.destino = DestinoCelda::Papel;
    // Items are placed from the cell's left edge; the line starts 3 pixels inside it.
    c.margenIzq = -3 * PuntosPorPixel;
    const double tope = arriba + 2 + linea * reg.AltoLinea;
    const RectPuntos rLinea{(izq + 3) * PuntosPorPixel, tope * PuntosPorPixel,
                            (izq + AnchoColumna - 4) * PuntosPorPixel, (tope + reg.AltoLinea - 1) * PuntosPorPixel};
    const RectPuntos caja{izq * PuntosPorPixel, arriba * PuntosPorPixel, (izq + AnchoColumna - 2) * PuntosPorPixel,
                          abajo * PuntosPorPixel};
    ListaDibujo lista;
    const int res = ComponerTextoCelda(lista, c, rLinea, caja, sesion, dia, fila, linea);
    b.Anadir(lista);
    return res;
}

void TFormHorario::RellenarDia(Banda& b, int d) {
    const RegConfCelda& reg = *ConfCelda;
    const RegEntidad& e = Entidades[Entidad];
    const int paso = Paso(), primera = Primera(), ultima = 2 * reg.HoraHasta - paso;
    const bool dosMarcos = usarBandas && EnUso(1);
    // Emptied for each day, because only occupied layers are written below and SesionEn takes -1
    // as free.
    for (auto& capa : sesionesDia_)
        std::fill(std::begin(capa), std::end(capa), -1);
    for (int r = 0; r < 2 * nHoras && r < 40; ++r) {
        const int slot = d * nHoras * 2 + r;
        if (Tipo == 3) {
            // Occupied layers are moved to the front: -1, 7, 9 is stored as 7, 9, -1. The first
            // index then no longer tells the original layer.
            int k = 0;
            for (int c = 0; c < CapasAula; ++c)
                if (e.ocupacion[c * FranjasPorMarco + slot] >= 0)
                    sesionesDia_[k++][r] = e.ocupacion[c * FranjasPorMarco + slot];
        } else {
            sesionesDia_[0][r] = e.ocupacion[slot];
            sesionesDia_[1][r] = e.ocupacion[FranjasPorMarco + slot];
        }
    }
    for (int r = 0; r < 40; ++r)
        sesionesMarco0_[r] = r >= 2 * nHoras ? -1 : Tipo == 3 ? sesionesDia_[0][r] : e.ocupacion[d * nHoras * 2 + r];
    const double izq = d * AnchoColumna + AnchoColumnaHoras + 2;
    const Trazo trazo = !reg.DibujarLineas ? Trazo::Ninguno : reg.Borrador ? Trazo::Punteado : Trazo::Solido;

    for (int r = primera; r <= ultima; r += paso)
        for (int f = 0; f < (dosMarcos ? 2 : 1); ++f) {
            const int slot = d * nHoras * 2 + r;
            int t = BuscarTextoEnCelda(d, r, Entidades, Entidad);
            int tf = t >= 0 ? MarcoDeTexto(ListaTextosLibres[t]) : 0;
            // A text in a frame that is not printed is dropped here, so the cell can still be
            // drawn as an empty one. Groups keep it.
            if (t >= 0 && dosMarcos && Tipo != 2 && !Impreso(tf)) t = -1;
            const bool textoAqui = t >= 0 && tf == f;
            const int s = SesionEn(f, r);
            const double tope = TopeFila(f, r);
            double alto = AltoFila[f][r] - 1;
            const ColorRGB pluma = f == 1 ? RojoOscuro : 0;
            if (s < 0 && !textoAqui) {
                // Decides which frame draws the box of a free cell, so that two frames do not
                // paint over each other. Frame 0 gives way to an overlapping session of frame 1,
                // and frame 1 draws a free box only where it does not overlap a printed frame 0.
                bool marcar;
                if (!dosMarcos)
                    marcar = true;
                else if (Tipo == 2)
                    marcar = Impreso(f);
                else if (f == 0)
                    marcar = Impreso(0) && !(Impreso(1) && SesionEn(1, r) >= 0 && SeSolapaConMarco1(r));
                else
                    marcar = Impreso(1) && (!Impreso(0) || !SeSolapaConMarco0(r));
                // A text found at this point belongs to the other frame, so no empty box is drawn
                // over its place.
                if (!marcar || t >= 0) continue;
                b.Caja(izq, tope, AnchoColumna - 2, alto, Blanco, true, trazo, pluma);
                EscribirLinea(b, izq, tope, tope + alto, 0, -1, r, d);
                continue;
            }
            if (!Impreso(f)) continue;
            const RegSesion* ps = PtrSesion(s);
            if (ps && !reg.RepetirEnCadaCelda) {
                // A later part of a session is skipped when the row above holds an equivalent
                // chain, since that box already reaches down here. On the first printed row there
                // is nothing above, and the part gets its own box.
                if (ps->parte != 0 && r - paso >= primera) {
                    const int previa = SesionEn(f, r - paso);
                    if (previa >= 0 && CadenasEquivalentes(s, previa, slot, slot - paso, Entidades, Entidad)) continue;
                }
                if (ps->parte == 0) {
                    // The first part stretches its box over the parts that follow, gaps included,
                    // until one is missing, starts anew or differs. Two rows 74 high at 100 and
                    // 174 end at 248, so the box is 147 high.
                    double fondo = tope + AltoFila[f][r];
                    for (int rr = r + paso; rr <= ultima && rr < 40; rr += paso) {
                        const int s2 = SesionEn(f, rr);
                        const RegSesion* p2 = PtrSesion(s2);
                        if (!p2 || p2->parte == 0 ||
                            !CadenasEquivalentes(s, s2, slot, d * nHoras * 2 + rr, Entidades, Entidad))
                            break;
                        fondo = TopeFila(f, rr) + AltoFila[f][rr];
                    }
                    alto = fondo - tope - 1;
                }
            }
            // Drawn before the text, as its white background would cover anything written earlier.
            b.Caja(izq, tope, AnchoColumna - 2, alto, Blanco, true, trazo, pluma);
            const double abajo = tope + alto;
            int linea = 0, ocultas = 0;
            bool parar = false;
            // Shared by the layers of a room, so a session reachable from several of them is
            // written once.
            std::set<int> escritas;
            const int capas = Tipo == 3 ? CapasAula : 1;
            for (int c = 0; c < capas; ++c) {
                const int s0 = Tipo == 3 ? sesionesDia_[c][r] : s;
                if (s0 < 0) continue;
                if (Tipo == 3 && dosMarcos) {
                    const RegSesion* p0 = PtrSesion(s0);
                    // With two frames, a room's layers mix sessions of both; those of the other
                    // frame are written in its own cell.
                    if (!p0 || p0->marco != f) continue;
                }
                // In the order the screen lists them, so both leave out the same ones.
                for (const int i : SesionesDeCelda(s0, slot, Tipo, Entidad)) {
                    if (!escritas.insert(i).second) continue;
                    // Once the lines are used up the rest are only counted: five sessions of one
                    // line each in a cell of three lines leave 2 hidden, which the mark below the
                    // loop shows.
                    if (parar || linea >= reg.NumLineas) {
                        ++ocultas;
                        continue;
                    }
                    const int res = EscribirLinea(b, izq, tope, abajo, linea, i, r, d);
                    if (res == TEXTO_TERMINAR) parar = true;
                    // Only a written line moves on. After a result that wrote nothing, the next
                    // session tries the same line.
                    if (res == TEXTO_ESCRITO) ++linea;
                }
            }
            if (!(Tipo == 1 && reg.AcumularGrupos)) {
                ListaDibujo marca;
                MarcarSesionesOcultas(marca,
                                      {izq * PuntosPorPixel, tope * PuntosPorPixel,
                                       (izq + AnchoColumna - 2) * PuntosPorPixel, abajo * PuntosPorPixel},
                                      ocultas);
                b.Anadir(marca);
            }
            if (textoAqui) {
                const RegTextoLibre& tl = ListaTextosLibres[t];
                // The free text takes the lines the sessions left over. A blank line in it still
                // uses up its place, which keeps the user's spacing, and what does not fit is not
                // printed.
                for (int k = 0; k < 5 && linea < reg.NumLineas; ++k, ++linea) {
                    const std::string texto = TextoFijo(tl.lineas[k], k == 4 ? 25 : 26);
                    if (texto.empty()) continue;
                    b.Texto(izq + 3, tope + 2 + linea * reg.AltoLinea, AnchoColumna - 7, reg.AltoLinea - 1, texto,
                            FuenteTexto{fuenteTextos_.nombre, fuenteTextos_.puntos, false, false, false, 0});
                }
            }
        }
}

// Collects the subjects of the current entity for the list under its timetable, at most 200. The
// four lists run in parallel, so every subject adds an entry to each, empty where there is nothing
// to show.
int TFormHorario::ConstruirListaAsignaturas() {
    listaAbrevAsig_.clear();
    listaNombreAsig_.clear();
    listaGrupoAsig_.clear();
    listaProfAsig_.clear();
    struct Visto {
        int linea, asig, prof, grupo;
    };
    std::vector<Visto> vistos;
    for (int i = 0; i <= UltimaSesion && listaAbrevAsig_.size() < 200; ++i) {
        const RegSesion* s = PtrSesion(i);
        if (!s || !PtrAsig(s->linea) || ListaAsignaturas[s->linea].id >= VARIOS) continue;
        const int g = GrupoEfectivo(*s), a = AulaEfectiva(*s), p = ProfesorEfectivo(*s);
        const int propia = Tipo == 1 ? p : Tipo == 2 ? g : a;
        if (propia != Entidad || propia < 0) continue;
        const bool repetida = std::any_of(vistos.begin(), vistos.end(), [&](const Visto& v) {
            // Sessions of the same line are one entry, and so are different lines that share
            // subject, teacher and group. The room is not compared, so a subject taught in two
            // rooms appears once.
            return v.linea == s->linea || (v.asig == s->nombreAsig && v.prof == p && v.grupo == g);
        });
        if (repetida) continue;
        vistos.push_back({s->linea, s->nombreAsig, p, g});
        const bool asig = s->nombreAsig >= 0 && s->nombreAsig < MaxNombresAsig;
        listaAbrevAsig_.push_back(asig ? TextoFijo(ListaNombresAsig[s->nombreAsig].ABREV) : std::string());
        listaNombreAsig_.push_back(asig ? TextoFijo(ListaNombresAsig[s->nombreAsig].NOMBRE) : std::string());
        // The column that would repeat the timetable's own owner stays empty: the group on a
        // group's list, the teacher on a teacher's.
        listaGrupoAsig_.push_back(Tipo != 2 && g >= 0 ? TextoFijo(ListaGrupos[g].ABREV) : std::string());
        listaProfAsig_.push_back(Tipo != 1 && p >= 0 ? TextoFijo(ListaProfesores[p].NOMBRE) : std::string());
    }
    return static_cast<int>(listaAbrevAsig_.size());
}

DocumentoImpreso InformeHorarios(int tipo, const EleccionImpresion& eleccion, const EstadoVistaImpresion& vista,
                                 const MedidorTexto& medidor) {
    if (tipo < 1 || tipo > 3) return {};
    ActualizarTablasDerivadas(); // the frames in use and their minutes
    // A reference to the stored record of the model chosen for this kind, so the hour limits
    // corrected by ConstruirPagina remain after printing.
    RegConfCelda& reg = ConfCeldaDe(tipo, ModeloCelda[tipo - 1]);
    TFormHorario form(medidor);
    form.Tipo = tipo;
    form.Eleccion = eleccion;
    form.ConstruirPagina(reg, vista);
    return form.Imprimir(FilasHorario(tipo));
}
