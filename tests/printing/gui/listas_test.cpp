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
#include "solution/listados.h"
#include "solution/textocelda.h"
#include "support/interfaz_prueba.h"

#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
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
    std::string texto;
    const std::string orden = "pdftotext -layout '" + ruta + "' -";
    if (FILE* f = popen(orden.c_str(), "r")) {
        char bufer[4096];
        for (std::size_t n; (n = fread(bufer, 1, sizeof bufer, f)) > 0;)
            texto.append(bufer, n);
        pclose(f);
    }
    return texto;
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

    const Listado profes = ListadoEstructura(con, TablaListada::Prof, "ABREV");
    ASSERT_FALSE(profes.grupos.empty());
    const std::string vertical = texto(profes, {}, "prof.pdf");
    const std::string apaisado = texto(profes, {false, true}, "prof2.pdf");
    for (const char* t : {"Lista de profesores", "Asig.", "Grupo", "Prof.", "Aula", "ZarviWin Plus V1"})
        EXPECT_NE(vertical.find(t), std::string::npos) << t;
    EXPECT_NE(vertical.find(Utf8DeLatin1(profes.grupos[0].cabecera[1].texto)), std::string::npos);
    EXPECT_EQ(vertical.find("NConFlex"), std::string::npos);
    for (const char* t : {"NºH", "NALUM", "TIPO", "NCon", "NConFlex", "Nivel", "SesionesCon"})
        EXPECT_NE(apaisado.find(t), std::string::npos) << t << "\n" << apaisado;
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

} // namespace
