#include "checks/paragen.h"
#include "engine/parametros.h"
#include "model/modelo.h"
#include "platform/archivos.h"
#include "platform/texto.h"
#include "shell/configuracion.h"
#include "support/interfaz_prueba.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

class Configuracion : public testing::Test {
protected:
    void SetUp() override {
        RestablecerModelo();
        carpeta_ = NuevaCarpetaPrueba("config");
        CarpetaPrograma = carpeta_;
        RutaDocumento = carpeta_ + "/Instituto.dat";
        LeerConfiguracion(ConfigDefecto);
    }
    void TearDown() override { LiberarFuentesConfCeldas(); }

    std::string Archivo(int modo) { return RutaConfiguracion(modo); }
    std::string Contenido(int modo) {
        std::string d;
        EXPECT_TRUE(LeerArchivo(Archivo(modo), d));
        return d;
    }
    void Reescribir(int modo, const std::string& d) { ASSERT_TRUE(EscribirArchivoSeguro(Archivo(modo), d)); }
    static void Poner16(std::string& d, std::size_t off, int v) {
        d[off] = static_cast<char>(v & 0xFF);
        d[off + 1] = static_cast<char>(v >> 8);
    }

    std::string carpeta_;
};

// Settings away from every default, so a lost item shows.
void CambiarTodo() {
    nDias = 6;
    nHoras = 9;
    Corte3 = 4;
    maxPrDia = 7;
    minPrDia = 1;
    MinutosRespaldo = 25.5;
    NombreRespaldo = "COPIA";
    for (int v = 0; v < NumVistas; ++v)
        ModeloCelda[v] = v % 5;
    CarpetaDatos = "/datos/centro/";
    CopiarTexto(TextoAula, "SALA");
    CopiarTexto(IdiomaActual, "Catal\xE0");
    CopiarTexto(PlantillaActual, "ESO");
    CopiarTexto(NombresDias[6], "Dom.");
    CopiarTexto(HorasMarco[1][39].TEXTO, "recreo");
    CopiarTexto(EtiquetasDiaHora[1][6][39], "7-20\xBD");
    FuenteRejillas = FuenteDe("Liberation Serif", 13);
    FuenteRejillas.Estilo = FUENTE_NEGRITA | FUENTE_CURSIVA;
    FuenteRejillas.Color = 0x0000FF;
    ReorganizarAutomat = 0;
    AnchoPanelInfo = 310;
    AltoPanelSol = 222;
    ReservadoConfiguracion = 3;
    PosSplitCursosPl = 600;
    PesoAlter = 90;
    SincroActivo = 0;
    RegConfCelda& r = ConfCeldaDe(4, 3);
    r.CeldaEntidad = 12;
    CopiarTexto(r.CodigoCelda[7], "Edif");
    RegFuente f = FuenteDe("DejaVu Sans", 11);
    f.Estilo = FUENTE_SUBRAYADA;
    CrearFuenteCelda(r, 21, f);
    ListaHistoria[4] = "/datos/centro/instituto.dat";
    CopiarTexto(ConfigEmail->textoProfes, "Adjunto su horario.");
    CopiarTexto(ConfigEmail->bloques[4], "smtp.centro.es");
    CopiarTexto(ConfigEmail->bloques[6], "s3creta");
    ConfigEmail->bloques[6][80] = '5';
    ConfigEmail->bloques[6][89] = '1';
    EstiloActual = 3;
}

void ComprobarDocumento() {
    EXPECT_EQ(nDias, 6);
    EXPECT_EQ(nHoras, 9);
    EXPECT_EQ(Corte3, 4);
    EXPECT_EQ(maxPrDia, 7);
    EXPECT_EQ(minPrDia, 1);
    for (int v = 0; v < NumVistas; ++v)
        EXPECT_EQ(ModeloCelda[v], v % 5) << "vista " << v + 1;
    EXPECT_STREQ(TextoAula, "SALA");
    EXPECT_STREQ(PlantillaActual, "ESO");
    EXPECT_STREQ(NombresDias[6], "Dom.");
    EXPECT_STREQ(HorasMarco[1][39].TEXTO, "recreo");
    EXPECT_STREQ(EtiquetasDiaHora[1][6][39], "7-20\xBD");
    RegFuente rej = FuenteDe("Liberation Serif", 13);
    rej.Estilo = FUENTE_NEGRITA | FUENTE_CURSIVA;
    rej.Color = 0x0000FF;
    EXPECT_TRUE(FuenteRejillas == rej);
    EXPECT_EQ(ReorganizarAutomat, 0);
    EXPECT_EQ(AnchoPanelInfo, 310);
    EXPECT_EQ(AltoPanelSol, 222);
    EXPECT_EQ(AltoPanelSolNormal, 222);
    EXPECT_EQ(ReservadoConfiguracion, 3);
    EXPECT_EQ(PosSplitCursosPl, 600);
    EXPECT_EQ(PesoAlter, 90);
    EXPECT_EQ(SincroActivo, 0);
    const RegConfCelda& r = ConfCeldaDe(4, 3);
    EXPECT_EQ(r.CeldaEntidad, 12);
    EXPECT_STREQ(r.CodigoCelda[7], "Edif");
    EXPECT_EQ(r.Entidades, EntidadesProfesores);
    RegFuente f = FuenteDe("DejaVu Sans", 11);
    f.Estilo = FUENTE_SUBRAYADA;
    ASSERT_NE(FuenteCelda(r, 21), nullptr);
    EXPECT_TRUE(*FuenteCelda(r, 21) == f);
    EXPECT_STREQ(FuenteCelda(r, 22)->Nombre, "Arial");
}

TEST_F(Configuracion, ProgramaIdaYVuelta) {
    CambiarTodo();
    ASSERT_TRUE(EscribirConfiguracion(ConfigPrograma));
    EXPECT_EQ(fs::file_size(Archivo(ConfigPrograma)), TamanoConfigPrograma);
    LeerConfiguracion(ConfigDefecto);
    std::memset(ConfigEmail, 0, sizeof *ConfigEmail);
    EstiloActual = 14;
    LeerConfiguracion(ConfigPrograma);
    ComprobarDocumento();
    EXPECT_DOUBLE_EQ(MinutosRespaldo, 25.5);
    EXPECT_EQ(NombreRespaldo, "COPIA");
    EXPECT_STREQ(IdiomaActual, "Catal\xE0");
    EXPECT_EQ(ListaHistoria[4], "/datos/centro/instituto.dat");
    EXPECT_STREQ(ConfigEmail->textoProfes, "Adjunto su horario.");
    EXPECT_STREQ(ConfigEmail->bloques[4], "smtp.centro.es");
    EXPECT_STREQ(ConfigEmail->bloques[6], "s3creta");
    EXPECT_EQ(ConfigEmail->bloques[6][80], '5');
    EXPECT_EQ(ConfigEmail->bloques[6][89], '1');
    EXPECT_EQ(EstiloActual, 3);
}

TEST_F(Configuracion, LaClaveNoVaEnElArchivo) {
    CambiarTodo();
    ASSERT_TRUE(EscribirConfiguracion(ConfigPrograma));
    std::string d = Contenido(ConfigPrograma);
    EXPECT_EQ(d.find("s3creta"), std::string::npos);
    for (int i = 0; i < 80; ++i)
        ASSERT_EQ(d[116358 + i], '\0');
    EXPECT_EQ(d[116358 + 80], '5');
    struct stat st {};
    ASSERT_EQ(::stat(RutaClaveCorreo().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // A file written before the password moved out still gives it back.
    fs::remove(RutaClaveCorreo());
    std::memcpy(&d[116358], "antigua", 7);
    Reescribir(ConfigPrograma, d);
    LeerConfiguracion(ConfigPrograma);
    EXPECT_STREQ(ConfigEmail->bloques[6], "antigua");
}

// The password is kept in its own file: a settings file that cannot be used,
// or one written before the mail settings existed, does not cost it at the next write.
TEST_F(Configuracion, UnArchivoInservibleNoBorraLaClave) {
    for (bool corto : {false, true}) {
        CopiarTexto(ConfigEmail->bloques[6], "s3creta");
        ASSERT_TRUE(EscribirConfiguracion(ConfigPrograma));
        Reescribir(ConfigPrograma, corto ? Contenido(ConfigPrograma).substr(0, 1000) : "no es un archivo de ajustes");
        std::memset(ConfigEmail, 0, sizeof *ConfigEmail); // the next start
        LeerConfiguracion(ConfigPrograma);
        EXPECT_STREQ(ConfigEmail->bloques[6], "s3creta");
        ASSERT_TRUE(EscribirConfiguracion(ConfigPrograma));
        std::string clave;
        EXPECT_TRUE(LeerArchivo(RutaClaveCorreo(), clave));
        EXPECT_EQ(clave, "s3creta");
    }
}

TEST_F(Configuracion, DocumentoIdaYVueltaSinDatosDelPrograma) {
    CambiarTodo();
    ASSERT_TRUE(EscribirConfiguracion(ConfigDocumento));
    EXPECT_EQ(Archivo(ConfigDocumento), carpeta_ + "/Instituto.CFG");
    EXPECT_EQ(fs::file_size(Archivo(ConfigDocumento)), TamanoConfigDocumento);
    LeerConfiguracion(ConfigDefecto);
    CarpetaDatos = "/otra/";
    CopiarTexto(IdiomaActual, "Euskara");
    NombreRespaldo = "PROPIO";
    MinutosRespaldo = 7;
    LeerConfiguracion(ConfigDocumento);
    ComprobarDocumento();
    EXPECT_EQ(CarpetaDatos, "/otra/");
    EXPECT_STREQ(IdiomaActual, "Euskara");
    // The backup's name and interval are the program's: a document's file
    // (here one received with another school's name in it) never sets them,
    // so they never reach the program's own file either.
    EXPECT_EQ(NombreRespaldo, "PROPIO");
    EXPECT_DOUBLE_EQ(MinutosRespaldo, 7.0);
    ASSERT_TRUE(EscribirConfiguracion(ConfigPrograma));
    LeerConfiguracion(ConfigPrograma);
    EXPECT_EQ(NombreRespaldo, "PROPIO");
    EXPECT_DOUBLE_EQ(MinutosRespaldo, 7.0);
}

TEST_F(Configuracion, OrdenDeLasCapasYDeLosModelos) {
    for (int v = 0; v < NumVistas; ++v)
        ModeloCelda[v] = v % 5; // teacher 0, group 1, room 2, teachers 3, groups 4
    ASSERT_TRUE(EscribirConfiguracion(ConfigDocumento));
    std::string d = Contenido(ConfigDocumento);
    EXPECT_EQ(d.compare(0, 14, std::string("ZARVIS-VX.00E\0", 14)), 0);
    // The first stored layout is the group view's model 0, the third the teacher view's.
    EXPECT_STREQ(d.c_str() + 20 + 70 + 7 * 5, "TNCG");
    EXPECT_STREQ(d.c_str() + 20 + 2 * 3132 + 70 + 8 * 5, "Dep");
    const int esperados[] = {0, 1, 2, 4, 3, 0}; // teacher, group, room, groups, teachers, rooms
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(d[94264 + 2 * i], esperados[i]) << i;
    EXPECT_EQ(d.compare(94244, 4, std::string("\x05\0\x06\0", 4)), 0);
}

TEST_F(Configuracion, ValoresFueraDeRango) {
    ASSERT_TRUE(EscribirConfiguracion(ConfigPrograma));
    std::string d = Contenido(ConfigPrograma);
    struct Caso {
        double minutos;
        double esperado;
    };
    for (Caso c : {Caso{0.5, 1.0}, Caso{250000.0, 100000.0}, Caso{42.0, 42.0}}) {
        std::memcpy(&d[94236], &c.minutos, 8);
        d[93980] = '\0';                         // empty backup name
        Poner16(d, 94244 + 2, 65535);            // nHoras
        Poner16(d, 94264, 9);                    // teacher view's model
        std::memset(&d[20 + 3132 * 2], 0xFF, 4); // lines per cell of a layout
        Reescribir(ConfigPrograma, d);
        LeerConfiguracion(ConfigPrograma);
        EXPECT_DOUBLE_EQ(MinutosRespaldo, c.esperado);
        EXPECT_EQ(NombreRespaldo, "RESPALDO");
        EXPECT_EQ(nHoras, MaxHoras);
        EXPECT_EQ(ModeloCelda[0], NumModelos - 1);
        EXPECT_EQ(ConfCeldaDe(1, 0).NumLineas, 1);
    }
    // A text field without its terminator is cut inside its field.
    std::memset(&d[94441], 'x', 41);
    Reescribir(ConfigPrograma, d);
    LeerConfiguracion(ConfigPrograma);
    EXPECT_EQ(std::strlen(IdiomaActual), 40u);
}

TEST_F(Configuracion, ArchivoCortoConservaLoQueFalta) {
    CambiarTodo();
    ASSERT_TRUE(EscribirConfiguracion(ConfigDocumento));
    std::string d = Contenido(ConfigDocumento);
    LeerConfiguracion(ConfigDefecto);
    nDias = 7;
    NombreRespaldo = "PREVIO";
    Reescribir(ConfigDocumento, d.substr(0, 93980 + 100)); // ends inside the backup name
    LeerConfiguracion(ConfigDocumento);
    EXPECT_EQ(ConfCeldaDe(4, 3).CeldaEntidad, 12);
    EXPECT_EQ(NombreRespaldo, "PREVIO");
    EXPECT_EQ(nDias, 7);
}

TEST_F(Configuracion, PanelesFueraDeLaVentana) {
    struct Caso {
        int ancho, alto, esperadoAncho, esperadoAlto;
    };
    for (Caso c : {Caso{0, 0, 524, 350}, Caso{1024, 700, 524, 350}, Caso{200, 100, 200, 100}}) {
        AnchoPanelInfo = c.ancho;
        AltoPanelSol = c.alto;
        AjustarTamanosPaneles(1024, 700);
        EXPECT_EQ(AnchoPanelInfo, c.esperadoAncho);
        EXPECT_EQ(AltoPanelSol, c.esperadoAlto);
    }
}

TEST_F(Configuracion, CabeceraDesconocidaSeApartaSinBorrar) {
    CambiarTodo();
    ASSERT_TRUE(EscribirConfiguracion(ConfigPrograma));
    ASSERT_TRUE(EscribirConfiguracion(ConfigDocumento));
    std::string d = Contenido(ConfigDocumento);
    d[7] = 'A'; // "ZARVIS-AX."
    Reescribir(ConfigDocumento, d);
    LeerConfiguracion(ConfigDocumento);
    EXPECT_FALSE(fs::exists(carpeta_ + "/Instituto.CFG"));
    EXPECT_TRUE(fs::exists(carpeta_ + "/Instituto.CFG.invalido"));
    EXPECT_EQ(nHoras, 6);
    EXPECT_EQ(ModeloCelda[3], 0);
    // The program's own settings survive a damaged document file.
    EXPECT_STREQ(IdiomaActual, "Catal\xE0");
    EXPECT_EQ(ListaHistoria[4], "/datos/centro/instituto.dat");
    EXPECT_EQ(CarpetaDatos, "/datos/centro/");

    std::string p = Contenido(ConfigPrograma);
    p.replace(0, 10, "OTRA COSA ");
    Reescribir(ConfigPrograma, p);
    LeerConfiguracion(ConfigPrograma);
    EXPECT_TRUE(fs::exists(carpeta_ + "/ZARVIWIN.CFG.invalido"));
    EXPECT_STREQ(IdiomaActual, "Castellano");
    EXPECT_EQ(nHoras, 6);
}

TEST_F(Configuracion, FirmasAntiguasYFuentesSinColor) {
    CambiarTodo();
    ASSERT_TRUE(EscribirConfiguracion(ConfigDocumento));
    std::string d = Contenido(ConfigDocumento);
    d.replace(0, 10, "ZARVIS-VS.");
    // The font block of slot 21 of the teachers view's model 3 gets colour 0.
    std::size_t capa = 20 + (3 * 6 + 3) * 3132;
    std::memset(&d[capa + 956 + (14 + 10) * 64], 0, 4);
    Reescribir(ConfigDocumento, d);
    LeerConfiguracion(ConfigDefecto);
    LeerConfiguracion(ConfigDocumento);
    EXPECT_EQ(nHoras, 9);
    EXPECT_TRUE(*FuenteCelda(ConfCeldaDe(4, 3), 21) == FuenteNueva());
}

TEST_F(Configuracion, Defectos) {
    EXPECT_STREQ(IdiomaActual, "Castellano");
    EXPECT_STREQ(HorasMarco[0][3].N, "2\xBD");
    EXPECT_STREQ(HorasMarco[0][3].HORA, "01:30");
    EXPECT_EQ(HorasMarco[0][3].largoHORA, 5);
    EXPECT_STREQ(HorasMarco[1][2].HORA, "01:30");
    EXPECT_STREQ(HorasMarco[1][3].HORA, "01:45");
    EXPECT_STREQ(HorasMarco[1][3].DURA, "30");
    EXPECT_STREQ(EtiquetasDiaHora[0][2][5], "3-3\xBD");
    EXPECT_STREQ(NombresDias[2], "MIERCOLES");
    EXPECT_EQ(PesoHuecos, 50);
    EXPECT_DOUBLE_EQ(MinutosRespaldo, 10.0);
    EXPECT_EQ(NombreRespaldo, "RESPALDO");
    EXPECT_EQ(AltoPanelSol, 5);
}

// A path longer than its stored field is written empty, never cut: cut short
// it would read back as another folder or file. One that fits comes back
// whole. The data folder's field is written for the file's layout but never
// read back: the folder is kept whole in "zarviwin.ini".
TEST_F(Configuracion, UnaRutaQueNoCabeEnSuCampoSeGuardaVacia) {
    struct Caso {
        std::string carpeta, reciente;
        bool caben;
    };
    const Caso casos[] = {
        {"/" + std::string(79, 'c'), "/" + std::string(254, 'h') + ".dat", true},
        {"/" + std::string(80, 'c'), "/" + std::string(300, 'h') + ".dat", false},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.carpeta.size());
        LeerConfiguracion(ConfigDefecto);
        CarpetaDatos = k.carpeta;
        ListaHistoria[3] = k.reciente;
        ListaHistoria[4] = "/d/b.dat";
        ASSERT_TRUE(EscribirConfiguracion(ConfigPrograma));
        EXPECT_EQ(fs::file_size(Archivo(ConfigPrograma)), TamanoConfigPrograma);
        EXPECT_EQ(ListaHistoria[3], k.reciente);
        const std::string d = Contenido(ConfigPrograma);
        EXPECT_EQ(std::string(d.c_str() + 94276), k.caben ? k.carpeta : "");
        CarpetaDatos = "/otra";
        LeerConfiguracion(ConfigPrograma);
        EXPECT_EQ(CarpetaDatos, "/otra");
        EXPECT_EQ(ListaHistoria[3], k.caben ? k.reciente : "");
        EXPECT_EQ(ListaHistoria[4], "/d/b.dat");
    }
}

// The backup's name is a file name in UTF-8; one an older version kept in
// Latin-1 is read as the name the user typed, and written in UTF-8 from then on.
TEST_F(Configuracion, ElNombreDeLaCopiaEnLatin1SeLeeEnUtf8) {
    const struct {
        const char* guardado;
        const char* leido;
    } casos[] = {
        {"Copia_a\xF1o \xC1rea", "Copia_a\xC3\xB1o \xC3\x81rea"},
        {"Copia_a\xC3\xB1o", "Copia_a\xC3\xB1o"},
        {"Copia \xE2\x82\xAC", "Copia \xE2\x82\xAC"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.guardado);
        LeerConfiguracion(ConfigDefecto);
        NombreRespaldo = c.guardado;
        ASSERT_TRUE(EscribirConfiguracion(ConfigPrograma));
        LeerConfiguracion(ConfigPrograma);
        EXPECT_EQ(NombreRespaldo, c.leido);
    }
}

TEST_F(Configuracion, HistoriaTrasLeer) {
    const char* a = "/d/a.dat";
    const char* b = "/d/b.dat";
    const char* c = "/d/c.dat";
    struct Caso {
        const char* antes[6];
        const char* despues[5];
    };
    const Caso casos[] = {
        // No newer entry: the list stays as stored.
        {{"", "", a, b, c, ""}, {"", "", a, b, c}},
        // Entry 5 becomes the newest and leaves no copy behind; the entries
        // keep their order, with no gap left between them.
        {{"", a, "/D/B.DAT", c, "", b}, {"", "", a, c, b}},
        // A full list keeps its four newest.
        {{a, c, "/d/d.dat", "/d/e.dat", "/d/f.dat", b}, {c, "/d/d.dat", "/d/e.dat", "/d/f.dat", b}},
    };
    for (const auto& k : casos) {
        for (int i = 0; i < 6; ++i)
            ListaHistoria[i] = k.antes[i];
        OrdenarHistoria();
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(ListaHistoria[i], k.despues[i]) << i;
        // Passed on once: written back, it would come first again at every start.
        EXPECT_EQ(ListaHistoria[5], "");
    }
}

} // namespace
