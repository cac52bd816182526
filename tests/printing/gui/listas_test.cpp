// The print options dialog and the printed lists written to PDF and read
// back as text.

#include "entry/tablapga.h"
#include "fixtures/impresion_prueba.h"
#include "model/modelo.h"
#include "model/modulo.h"
#include "platform/archivos.h"
#include "platform/texto.h"
#include "platform/tabladatos.h"
#include "platform/gui/medidorqt.h"
#include "printing/gui/listas.h"
#include "printing/gui/pintarinforme.h"
#include "shell/configuracion.h"
#include "solution/informes.h"
#include "solution/listados.h"
#include "solution/textocelda.h"
#include "support/esperar_prueba.h"
#include "support/interfaz_prueba.h"
#include "support/kit_ventanas_prueba.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <regex>
#include <set>
#include <string>

namespace {

TEST(FormConfImp, A4VerticalDeEntradaYLoElegidoAlAceptar) {
    TFormConfImp d;
    EXPECT_EQ(d.windowTitle(), "Imprimir en ");
    EXPECT_EQ(d.Papel(), 0);
    EXPECT_EQ(d.Orienta(), 0);
    EXPECT_FALSE(d.Opciones().a3 || d.Opciones().apaisado);
    d.show();
    d.findChild<QRadioButton*>("RGPapel1")->click();
    d.findChild<QRadioButton*>("RGOrienta1")->click();
    EXPECT_TRUE(d.Opciones().a3 && d.Opciones().apaisado);
    d.findChild<QPushButton*>("BOK")->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
}

// The text of a PDF file as pdftotext reads it, in its layout.
std::string TextoPdf(const std::string& ruta) {
    return SalidaDePrograma("pdftotext", {"-layout", QString::fromStdString(ruta), "-"});
}

TEST(ListadoPdf, CadaListaDeDatosLlevaTituloCabecerasYPrimerasFilas) {
    InstitutoColocado escuela;
    ASSERT_TRUE(escuela.Abierto());
    TDataMod& dm = *DataMod;
    const FuenteTexto fuente = FuenteTextoDe(FuenteRejillas);
    MedidorQt medidor;
    const struct {
        TablaDatos* tabla;
        TablaListada tipo;
        const char* titulo;
        const char* cabecera;
        const char* campo; // of the first row
    } casos[] = {
        {&dm.TablaProf, TablaListada::Prof, "Lista de profesores", "Abrev", "ABREV"},
        {&dm.TablaGrup, TablaListada::Grup, "Lista de grupos", "Nivel", "ABREV"},
        {&dm.TablaAula, TablaListada::Aula, "Lista de aulas", "Nombre", "ABREV"},
        {&dm.TablaNomAsg, TablaListada::NomAsg, "Lista de nombres de asignaturas", "Nombre", "NOMBRE"},
        {&dm.TablaAsig, TablaListada::Asig, "Lista de asignaturas", "Aula1", "ASIG"},
    };
    const std::string carpeta = NuevaCarpetaPrueba("pdf");
    for (const auto& c : casos) {
        if (!c.tabla->Abierta()) {
            ASSERT_TRUE(c.tabla->Abrir());
        }
        Listado l = ListadoTabla(*c.tabla, c.tipo, false, AnchoO(medidor, fuente));
        l.fuente = fuente;
        const std::string ruta = UnirRuta(carpeta, std::string(c.titulo) + ".pdf");
        ASSERT_TRUE(EscribirPdf(InformeListado(l, {false, true}, medidor), ruta));
        const std::string texto = TextoPdf(ruta);
        EXPECT_NE(texto.find(c.titulo), std::string::npos) << texto;
        EXPECT_NE(texto.find(c.cabecera), std::string::npos) << c.titulo;
        EXPECT_NE(texto.find("ZarviWin Plus V2"), std::string::npos) << c.titulo;
        for (int fila : {0, 1}) {
            ASSERT_TRUE(c.tabla->IrAFila(fila + 1));
            const std::string valor = c.tabla->Campo(c.campo).TextoUtf8();
            EXPECT_NE(texto.find(valor), std::string::npos) << c.titulo << ": " << valor;
        }
    }
}

// The placed sessions of the sample school: the fourteen heads and the
// first sessions of the table.
TEST(ListadoPdf, ListaDeSesionesColocadas) {
    InstitutoColocado escuela;
    ASSERT_TRUE(escuela.Abierto());
    TablaDatos& t = DataMod->TablaColocadas;
    ASSERT_TRUE(EscribirInformeSesiones(DataMod->FDConnectionTemp, InformeSesiones::Coloc));
    ASSERT_TRUE(t.Abrir());
    ASSERT_FALSE(t.Vacia());
    MedidorQt medidor;
    Listado l = ListadoSesiones(t, "colocadas");
    l.fuente = FuenteTextoDe(FuenteRejillas);
    ASSERT_EQ(l.columnas.size(), 14u);
    ASSERT_EQ(l.filas.size(), static_cast<std::size_t>(t.NumRegistros()));
    const std::string ruta = UnirRuta(NuevaCarpetaPrueba("pdf"), "colocadas.pdf");
    ASSERT_TRUE(EscribirPdf(InformeListado(l, {}, medidor), ruta));
    const std::string texto = TextoPdf(ruta);
    for (const char* c : {"Sesiones colocadas", "Asig.", "Prof.", "Reasig", "Sesiones", "Tipo", "Nivel", "Dia (Hora)"})
        EXPECT_NE(texto.find(c), std::string::npos) << c;
    t.Primero();
    for (const char* campo : {"ASIG", "PROF", "GRUP"})
        EXPECT_NE(texto.find(t.Campo(campo).TextoUtf8()), std::string::npos) << campo;
}

// Teacher availability: three identifying columns, then one slot per day
// and period of the week, the first of each day under the day's name.
TEST(ListadoPdf, DisponibilidadDeProfesoresPorDiasYPeriodos) {
    InstitutoColocado escuela;
    ASSERT_TRUE(escuela.Abierto());
    ASSERT_TRUE(EscribirDisponibilidad(DataMod->FDConnectionTemp, true));
    TablaDatos& t = DataMod->TablaProfDisp;
    ASSERT_TRUE(t.Abrir());
    ASSERT_FALSE(t.Vacia());
    MedidorQt medidor;
    const FuenteTexto fuente = FuenteTextoDe(FuenteRejillas);
    Listado l = ListadoInformeProfesores(t, "profdisp", AnchoO(medidor, fuente));
    l.fuente = fuente;
    ASSERT_EQ(l.columnas.size(), static_cast<std::size_t>(3 + nDias * nHoras));
    EXPECT_EQ(l.columnas[2].titulo, "Nombre");
    EXPECT_EQ(l.columnas[3].titulo, std::string(NombresDias[0]) + "\n1");
    EXPECT_EQ(l.columnas[4].titulo, "2");
    EXPECT_DOUBLE_EQ(l.columnas[4].x - l.columnas[3].x, 8);
    const std::string ruta = UnirRuta(NuevaCarpetaPrueba("pdf"), "disp.pdf");
    ASSERT_TRUE(EscribirPdf(InformeListado(l, {false, true}, medidor), ruta));
    const std::string texto = TextoPdf(ruta);
    EXPECT_NE(texto.find("Disponibilidad de horas de profesores"), std::string::npos);
    EXPECT_NE(texto.find("ZarviWin Plus V1"), std::string::npos);
    t.Primero();
    EXPECT_NE(texto.find(t.Campo(1).TextoUtf8()), std::string::npos);
}

// No two texts of one row of a page overlap, as printed: a one-line text
// from its left as wide as its text, cut at its rect; a wrapped one its rect.
// Neither is a column head (one of `cabezas`) cut.
void SinSolapes(const DocumentoImpreso& doc, const MedidorTexto& medidor, const std::vector<std::string>& cabezas) {
    for (const PaginaImpresa& p : doc.paginas) {
        std::vector<std::pair<RectPuntos, std::string>> textos;
        for (const ElementoDibujo& e : p.lista.elementos) {
            if (e.tipo != TipoElemento::Texto || e.texto.empty()) continue;
            const double propio = medidor.AnchoTexto(p.lista.FuenteDe(e), e.texto);
            RectPuntos r = e.rect;
            if (!e.multilinea) r.der = std::min(r.der, r.izq + propio);
            textos.push_back({r, e.texto});
            if (std::find(cabezas.begin(), cabezas.end(), e.texto) != cabezas.end()) {
                EXPECT_LE(propio, e.rect.Ancho() + 0.5) << "head cut: " << e.texto;
            }
        }
        for (std::size_t i = 0; i < textos.size(); ++i)
            for (std::size_t j = i + 1; j < textos.size(); ++j) {
                const RectPuntos &a = textos[i].first, &b = textos[j].first;
                const bool fila = a.arriba < b.abajo - 0.5 && b.arriba < a.abajo - 0.5;
                EXPECT_FALSE(fila && a.izq < b.der - 0.5 && b.izq < a.der - 0.5)
                    << "'" << textos[i].second << "' on '" << textos[j].second << "'";
            }
    }
}

// No rule of a page runs through a text: a horizontal rule lies above or
// below every text it crosses.
void SinRayasSobreTextos(const DocumentoImpreso& doc) {
    for (const PaginaImpresa& p : doc.paginas)
        for (const ElementoDibujo& r : p.lista.elementos) {
            if (r.tipo != TipoElemento::Linea || std::abs(r.rect.arriba - r.rect.abajo) > 0.01) continue;
            const double y = r.rect.arriba;
            for (const ElementoDibujo& e : p.lista.elementos)
                if (e.tipo == TipoElemento::Texto && !e.texto.empty() && e.rect.izq < r.rect.der &&
                    r.rect.izq < e.rect.der) {
                    EXPECT_FALSE(e.rect.arriba + 0.5 < y && y < e.rect.abajo - 0.5) << "rule through: " << e.texto;
                }
        }
}

// How many times `t` stands in `texto` as a word of its own.
int VecesPalabra(const std::string& texto, const std::string& t) {
    int n = 0;
    for (std::size_t i = texto.find(t); i != std::string::npos; i = texto.find(t, i + 1)) {
        const bool antes = i == 0 || std::isspace(static_cast<unsigned char>(texto[i - 1]));
        const std::size_t fin = i + t.size();
        const bool despues = fin >= texto.size() || std::isspace(static_cast<unsigned char>(texto[fin]));
        n += antes && despues;
    }
    return n;
}

std::vector<std::string> Cabezas(const Listado& l) {
    std::vector<std::string> t;
    for (const ColumnaListado& c : l.columnas)
        t.push_back(c.titulo);
    return t;
}

// The connection and structure listings: title, a heading, its column heads
// and its first line; the structure's last columns only in landscape. Heads
// wider than the room the layout gives them push the later columns right.
TEST(ListadoPdf, ConexionesYEstructura) {
    InstitutoColocado escuela;
    ASSERT_TRUE(escuela.Abierto());
    ConexionSQLite& con = DataMod->FDConnection;
    {
        TablaDatos conex(con, "Conex");
        ASSERT_TRUE(conex.Abrir());
        if (!conex.Localizar("ABREV", "001")) {
            ASSERT_TRUE(conex.Anadir());
            conex.Campo("ABREV").PonerTexto("001");
            ASSERT_TRUE(conex.Grabar());
        }
    }
    MedidorQt medidor;
    const FuenteTexto fuente = FuenteTextoDe(FuenteRejillas);
    const std::string carpeta = NuevaCarpetaPrueba("pdf");
    auto texto = [&](Listado l, OpcionesListado opciones, const char* nombre) {
        l.fuente = fuente;
        const std::string ruta = UnirRuta(carpeta, nombre);
        const DocumentoImpreso doc = InformeListado(l, opciones, medidor);
        SinSolapes(doc, medidor, Cabezas(l));
        EXPECT_TRUE(EscribirPdf(doc, ruta));
        return TextoPdf(ruta);
    };
    const Listado conexiones = ListadoConexiones(con);
    ASSERT_FALSE(conexiones.grupos.empty());
    ASSERT_FALSE(conexiones.grupos[0].filas.empty());
    const std::string c = texto(conexiones, {}, "conex.pdf");
    for (const char* t : {"Conexiónes", "Conexión nº:", "001", "Asig", "Grup", "Sesiones", "ZarviWin Plus V2", "NALUM",
                          "NºH", "TIPO", "ConFlex", "NivCon"})
        EXPECT_NE(c.find(t), std::string::npos) << t << "\n" << c;
    EXPECT_NE(c.find(Utf8DeLatin1(conexiones.grupos[0].filas[0][1])), std::string::npos);

    // On A4 either way every head stands whole and apart, the date and the
    // time apart, the product label whole, and no rule strikes a head.
    const Listado profes = ListadoEstructura(con, TablaListada::Prof, "ABREV");
    ASSERT_FALSE(profes.grupos.empty());
    for (const OpcionesListado opciones : {OpcionesListado{}, OpcionesListado{false, true}}) {
        SCOPED_TRACE(opciones.apaisado ? "apaisado" : "vertical");
        Listado l = profes;
        l.fuente = fuente;
        SinRayasSobreTextos(InformeListado(l, opciones, medidor));
        const std::string t = texto(profes, opciones, opciones.apaisado ? "prof2.pdf" : "prof.pdf");
        for (const char* c : {"Lista de profesores", "Asig.", "Grupo", "Prof.", "Aula", "NºH", "Sesiones", "NALUM",
                              "TIPO", "NCon", "NConFlex", "Nivel", "SesionesCon"})
            EXPECT_GE(VecesPalabra(t, c), 1) << c << "\n" << t;
        EXPECT_NE(t.find("ZarviWin Plus V1"), std::string::npos) << t;
        EXPECT_NE(t.find(Utf8DeLatin1(profes.grupos[0].cabecera[1].texto)), std::string::npos);
        EXPECT_TRUE(std::regex_search(t, std::regex(R"((^|\s)\d\d/\d\d/\d{4}\s+\d\d:\d\d:\d\d(\s|$))"))) << t;
    }
}

// The preference count with the grid's half-period columns hidden: only the
// columns shown on screen are printed, each value once, each day apart.
TEST(ListadoPdf, RecuentoDePreferenciasSinLasColumnasOcultas) {
    MedidorQt medidor;
    std::vector<std::vector<std::string>> celdas(3);
    std::vector<double> anchos{40};
    celdas[0].push_back("");
    celdas[1].push_back("Hora");
    celdas[2].push_back("1");
    const char* dias[] = {"Lunes", "Martes", "Miércoles", "Jueves", "Viernes"};
    for (int d = 0; d < 5; ++d)
        for (int media = 0; media < 2; ++media) {
            celdas[0].push_back(media ? "" : Latin1DeUtf8(dias[d]));
            celdas[1].push_back(media ? "x" + std::to_string(d) : "p" + std::to_string(d));
            celdas[2].push_back((media ? "o" : "v") + std::to_string(10 + d));
            anchos.push_back(media ? 0 : 60);
        }
    Listado l = ListadoRecuentoPref(celdas, anchos);
    l.fuente = FuenteTextoDe(FuenteRejillas);
    const DocumentoImpreso doc = InformeListado(l, {}, medidor);
    SinSolapes(doc, medidor, Cabezas(l));
    const std::string ruta = UnirRuta(NuevaCarpetaPrueba("pdf"), "recuento.pdf");
    ASSERT_TRUE(EscribirPdf(doc, ruta));
    const std::string texto = TextoPdf(ruta);
    for (int d = 0; d < 5; ++d) {
        EXPECT_EQ(VecesPalabra(texto, dias[d]), 1) << dias[d] << "\n" << texto;
        EXPECT_EQ(VecesPalabra(texto, "p" + std::to_string(d)), 1) << texto;
        EXPECT_EQ(VecesPalabra(texto, "v" + std::to_string(10 + d)), 1) << texto;
        EXPECT_EQ(texto.find("x" + std::to_string(d)), std::string::npos) << texto;
        EXPECT_EQ(texto.find("o" + std::to_string(10 + d)), std::string::npos) << texto;
    }
}

// A list wider than the paper is printed smaller, not cut: every column of
// a hundred, the last one's head whole.
TEST(ListadoPdf, UnaListaMasAnchaQueElPapelSeImprimeEntera) {
    MedidorQt medidor;
    Listado l;
    l.titulo = "Ancha";
    l.fuente = FuenteTextoDe(FuenteRejillas);
    std::vector<std::string> fila;
    for (int c = 0; c < 40; ++c) {
        l.columnas.push_back({"C" + std::to_string(c), 5 + 30.0 * c, 30});
        fila.push_back("d" + std::to_string(c));
    }
    l.columnas.back().titulo = "Ultima cabeza";
    l.filas = {fila, fila};
    const DocumentoImpreso doc = InformeListado(l, {}, medidor);
    SinSolapes(doc, medidor, {"Ultima cabeza"});
    const std::string ruta = UnirRuta(NuevaCarpetaPrueba("pdf"), "ancha.pdf");
    ASSERT_TRUE(EscribirPdf(doc, ruta));
    const std::string texto = TextoPdf(ruta);
    for (int c = 0; c + 1 < 40; ++c)
        EXPECT_EQ(VecesPalabra(texto, "C" + std::to_string(c)), 1) << c << "\n" << texto;
    for (int c = 0; c < 40; ++c)
        EXPECT_EQ(VecesPalabra(texto, "d" + std::to_string(c)), 2) << c << "\n" << texto;
    EXPECT_NE(texto.find("Ultima cabeza"), std::string::npos) << texto;
    // Within the paper: no text starts past the printable width.
    const double derecha = (210 - 10) * PuntosPorMilimetro + 0.5;
    for (const PaginaImpresa& p : doc.paginas)
        for (const ElementoDibujo& e : p.lista.elementos)
            if (e.tipo == TipoElemento::Texto) {
                EXPECT_LE(e.rect.der, derecha) << e.texto;
            }
}

// The cross table of the sample school: title, a column head, a row and a cell.
TEST(ListadoPdf, CuadroProfesoresPorGrupos) {
    InstitutoColocado escuela;
    ASSERT_TRUE(escuela.Abierto());
    NucleoPGA t;
    t.MostrarPGA();
    MedidorQt medidor;
    const FuenteTexto fuente = FuenteTextoDe(FuenteRejillas);
    Listado l = ListadoCuadroPGA(t, AnchoO(medidor, fuente));
    l.fuente = fuente;
    const std::string ruta = UnirRuta(NuevaCarpetaPrueba("pdf"), "pga.pdf");
    SinSolapes(InformeListado(l, {}, medidor), medidor, {});
    ASSERT_TRUE(EscribirPdf(InformeListado(l, {}, medidor), ruta));
    const std::string texto = TextoPdf(ruta);
    // The title goes on under itself rather than under the date.
    std::string palabras;
    for (std::size_t i = 0; i < texto.size(); ++i)
        if (!std::isspace(static_cast<unsigned char>(texto[i])) || (!palabras.empty() && palabras.back() != ' '))
            palabras += std::isspace(static_cast<unsigned char>(texto[i])) ? ' ' : texto[i];
    EXPECT_NE(palabras.find("Cuadro de asignaturas por profesor y"), std::string::npos) << texto;
    EXPECT_NE(texto.find(" grupo\n"), std::string::npos) << texto;
    EXPECT_NE(texto.find(t.TituloColumnaPGA(1)), std::string::npos);
    EXPECT_NE(texto.find(t.TituloFilaPGA(1)), std::string::npos);
    for (int c = 1; c <= t.ColumnasPGA(); ++c)
        if (!t.TextoCeldaPGA(1, c).empty()) {
            EXPECT_NE(texto.find(t.TextoCeldaPGA(1, c)), std::string::npos);
            break;
        }
}

// A title too long for the room before the date goes on over a second line,
// with the school's name below it, overlapping nothing.
TEST(ListadoPdf, TituloLargoNoPisaLaFecha) {
    MedidorQt medidor;
    Listado l;
    l.fuente = FuenteTextoDe(FuenteRejillas);
    l.titulo = "Cuadro de profesores por asignatura y grupo del primer y segundo ciclo";
    l.columnas.push_back({"Cabeza", 5, 100});
    l.filas.push_back({"dato"});
    const DocumentoImpreso doc = InformeListado(l, {}, medidor);
    ASSERT_EQ(doc.paginas.size(), 1u);
    SinSolapes(doc, medidor, {"Cabeza"});
    const std::string ruta = UnirRuta(NuevaCarpetaPrueba("pdf"), "largo.pdf");
    ASSERT_TRUE(EscribirPdf(doc, ruta));
    const std::string texto = TextoPdf(ruta);
    for (const char* t : {"Cuadro de profesores", "segundo ciclo", "Cabeza", "dato"})
        EXPECT_NE(texto.find(t), std::string::npos) << t << "\n" << texto;
}

// The words of a PDF file with their heights in points, as pdftotext -bbox
// reads them.
std::vector<std::pair<std::string, double>> PalabrasPdf(const std::string& ruta) {
    const std::string xml = SalidaDePrograma("pdftotext", {"-bbox", QString::fromStdString(ruta), "-"});
    std::vector<std::pair<std::string, double>> palabras;
    const std::regex palabra(
        R"re(<word xMin="[-\d.]+" yMin="([-\d.]+)" xMax="[-\d.]+" yMax="([-\d.]+)">([^<]*)</word>)re");
    for (auto i = std::sregex_iterator(xml.begin(), xml.end(), palabra); i != std::sregex_iterator(); ++i)
        palabras.push_back({(*i)[3].str(), std::stod((*i)[2].str()) - std::stod((*i)[1].str())});
    return palabras;
}

double AlturaMediana(const std::vector<std::pair<std::string, double>>& palabras) {
    std::vector<double> alturas;
    for (const auto& p : palabras)
        alturas.push_back(p.second);
    if (alturas.empty()) return 0;
    std::nth_element(alturas.begin(), alturas.begin() + alturas.size() / 2, alturas.end());
    return alturas[alturas.size() / 2];
}

// The teacher information with the titles the solution window gives its
// columns: each head a word of its own, none run into the next.
TEST(ListadoPdf, InformeDeProfesoresConLasCabezasAparte) {
    InstitutoColocado escuela;
    ASSERT_TRUE(escuela.Abierto());
    ASSERT_TRUE(EscribirInfoProf(DataMod->FDConnectionTemp));
    TablaDatos& t = DataMod->TablaInfoProf;
    ASSERT_TRUE(t.Abrir());
    for (const ColumnaInforme& c : ColumnasInforme(RejillaInforme::InfoProf))
        if (CampoDatos* f = t.BuscarCampo(c.campo)) f->FijarEtiqueta(c.titulo);
    MedidorQt medidor;
    const FuenteTexto fuente = FuenteTextoDe(FuenteRejillas);
    Listado l = ListadoInformeProfesores(t, "infoprof", AnchoO(medidor, fuente));
    l.fuente = fuente;
    const std::string ruta = UnirRuta(NuevaCarpetaPrueba("pdf"), "infoprof.pdf");
    ASSERT_TRUE(EscribirPdf(InformeListado(l, {}, medidor), ruta));
    std::set<std::string> palabras;
    for (const auto& p : PalabrasPdf(ruta))
        palabras.insert(p.first);
    for (const char* cabeza : {"Puestas", "Huecos", "Permanencia", "H.Disp.Exteriores", "Cumple", "Max/Min.Ses.Prof"})
        EXPECT_TRUE(palabras.count(cabeza)) << cabeza;
}

// A list far wider than A4 upright: the options dialog says at what size it
// prints and that it is too small to read, and names the paper that gives
// the largest letter, where the note says no more that it is too small. The
// pages written on either paper have the letters the note told.
TEST(FormConfImp, UnaListaAnchaDiceAQueTamanoSeImprime) {
    InstitutoColocado escuela;
    ASSERT_TRUE(escuela.Abierto());
    TablaDatos& asig = DataMod->TablaAsig;
    if (!asig.Abierta()) {
        ASSERT_TRUE(asig.Abrir());
    }
    MedidorQt medidor;
    const FuenteTexto fuente = FuenteTextoDe(FuenteRejillas);
    auto construir = [&](double anchoO) { return ListadoTabla(asig, TablaListada::Asig, false, anchoO); };
    Listado l = construir(AnchoO(medidor, fuente));
    l.fuente = fuente;
    const OpcionesListado vertical{}, mayor{true, true};
    const double escala = EscalaListado(l, vertical, medidor), escalaMayor = EscalaListado(l, mayor, medidor);
    ASSERT_LT(fuente.puntos * escala, PuntosLegibles) << "the list is not too wide for A4 upright";
    ASSERT_GE(fuente.puntos * escalaMayor, PuntosLegibles);

    QString notaVertical, notaMayor;
    bool previa = false;
    {
        GuionVentanas g;
        auto pulsar = [](const char* nombre) {
            auto* b = Visible<QAbstractButton>(nombre);
            ASSERT_TRUE(b) << nombre;
            // The note takes room of its own, not the choices'.
            EXPECT_GE(b->height(), b->sizeHint().height()) << nombre;
            // On the round mark at the button's left.
            QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(b->height() / 2, b->height() / 2));
        };
        auto nota = [] { return Visible<QLabel>("LEscala") ? Visible<QLabel>("LEscala")->text() : QString(); };
        // The dialog as it opens, its note already there or missing.
        g.Cuando([] { return Visible<QAbstractButton>("RGPapel1"); },
                 [&] {
                     notaVertical = nota();
                     pulsar("RGPapel1");
                     pulsar("RGOrienta1");
                     notaMayor = nota();
                     pulsar("BOK");
                 });
        g.Cuando([] { return Visible("VistaPrevia"); },
                 [&] {
                     previa = true;
                     QMetaObject::invokeMethod(Visible("VistaPrevia"), "reject", Qt::QueuedConnection);
                 });
        QWidget padre;
        EXPECT_TRUE(ImprimirListado(construir, &padre));
        EXPECT_TRUE(g.Terminado()) << "waited for the options dialog, then for the preview";
    }
    EXPECT_TRUE(previa);
    const QString porcentaje = QString::number(std::lround(escala * 100)) + " %";
    EXPECT_TRUE(notaVertical.contains(porcentaje)) << notaVertical.toStdString();
    EXPECT_TRUE(notaVertical.contains(QString::fromUtf8("demasiado pequeña"))) << notaVertical.toStdString();
    EXPECT_TRUE(notaVertical.contains("A3 apaisada")) << notaVertical.toStdString();
    EXPECT_FALSE(notaMayor.contains("demasiado")) << notaMayor.toStdString();

    const std::string carpeta = NuevaCarpetaPrueba("pdf");
    double alturas[2];
    for (int i = 0; i < 2; ++i) {
        const std::string ruta = UnirRuta(carpeta, i ? "a3.pdf" : "a4.pdf");
        ASSERT_TRUE(EscribirPdf(InformeListado(l, i ? mayor : vertical, medidor), ruta));
        alturas[i] = AlturaMediana(PalabrasPdf(ruta));
    }
    EXPECT_GE(alturas[1], PuntosLegibles);
    EXPECT_LT(alturas[0], PuntosLegibles);
    EXPECT_NEAR(alturas[0] / alturas[1], escala / escalaMayor, 0.05);
}

} // namespace
