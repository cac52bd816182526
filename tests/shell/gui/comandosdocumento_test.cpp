/*
 * Drives the document commands through the actions of a real TMainForm: opening, saving, and
 * closing with unsaved changes. Each test writes a small document with ConstructorDocumento, hands
 * its path to InterfazDePrueba as the file answer, and triggers the menu action. Results are read
 * from the window and from the globals DatosCargados and DatosModificados, which outlive a single
 * test.
 */
#include "fixtures/constructor/constructor_documento.h"
#include "model/modelo.h"
#include "model/modulo.h"
#include "platform/archivos.h"
#include "platform/texto.h"
#include "shell/documento.h"
#include "shell/gui/comandosdocumento.h"
#include "shell/gui/mainform.h"
#include "support/interfaz_prueba.h"

#include <QAction>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace {

class ComandosDocumento : public testing::Test {
protected:
    void SetUp() override {
        carpeta_ = NuevaCarpetaPrueba("programa");
        std::string error;
        ASSERT_TRUE(PrepararCarpetaPrograma(carpeta_, CarpetaSuministrada(), error)) << error;
        modulo_ = std::make_unique<TDataMod>(carpeta_);
        ventana_ = std::make_unique<TMainForm>();
        ASSERT_TRUE(ventana_->FormCreate(carpeta_));
        ConectarComandosDocumento(*ventana_);
        actual_ = std::filesystem::current_path();
        // The working directory is moved away from both the program and the document folders, so a
        // command that relied on a relative path would miss its files. It belongs to the whole
        // process, hence the saved value that TearDown restores.
        std::filesystem::current_path(NuevaCarpetaPrueba("actual"));
    }
    void TearDown() override {
        std::filesystem::current_path(actual_);
        // The commands are disconnected while the window they were connected to still exists.
        DesconectarComandosDocumento();
        // The next test starts without the document this one opened.
        RestablecerModelo();
        // Reverse of the order in SetUp: the window goes before the data module it was created
        // after.
        ventana_.reset();
        modulo_.reset();
    }

    std::string carpeta_;
    std::filesystem::path actual_;
    std::unique_ptr<TDataMod> modulo_;
    std::unique_ptr<TMainForm> ventana_;
};

TEST_F(ComandosDocumento, AbrirYSalvarDesdeLosMenus) {
    for (const char* n : {"MNuevosDatos", "MNuevosdatos0", "MAbrirDatos", "MAbrirDatos0"})
        EXPECT_TRUE(ventana_->Accion(n)->isEnabled()) << n;

    ConstructorDocumento d;
    d.NombreAsig("MAT");
    d.Profesor("P1");
    d.Grupo("1A");
    d.Aula("A1");
    d.Linea("MAT", "1A", "P1", "A1", "2", "11");
    const std::string ruta = UnirRuta(NuevaCarpetaPrueba("documentos"), "curso.dat");
    ASSERT_TRUE(d.Escribir(ruta, UnirRuta(CarpetaSuministrada(), "dbrefer/zarvis.db")));

    // The answer must be in place before trigger(), which runs the connected slots before it
    // returns.
    InterfazDePrueba().ResponderArchivo(ruta);
    ventana_->Accion("MAbrirDatos")->trigger();
    EXPECT_EQ(DatosCargados, 1);
    EXPECT_TRUE(ventana_->windowTitle().endsWith("curso"));
    // The save commands appear with the document.
    for (const char* n : {"MSalvarDatos", "MSalvarDatosComo"})
        EXPECT_TRUE(ventana_->Accion(n)->isEnabled()) << n;

    ventana_->Accion("MSalvarDatos")->trigger();
    EXPECT_EQ(DatosModificados, 0);
    // Saving over the existing curso.dat must leave a curso.BAK in the same folder.
    EXPECT_TRUE(std::filesystem::exists(UnirRuta(std::filesystem::path(ruta).parent_path().string(), "curso.BAK")));
}

// Closing with "Yes" to the save question: a save that fails keeps the window
// open with the changes still in memory; "No" afterwards closes it.
TEST_F(ComandosDocumento, CierreConSalvadoFallidoNoPierdeLosCambios) {
    ConstructorDocumento d;
    d.NombreAsig("MAT");
    d.Profesor("P1");
    d.Grupo("1A");
    d.Aula("A1");
    d.Linea("MAT", "1A", "P1", "A1", "2", "11");
    const std::string carpeta = NuevaCarpetaPrueba("perdida");
    const std::string ruta = UnirRuta(carpeta, "curso.dat");
    ASSERT_TRUE(d.Escribir(ruta, UnirRuta(CarpetaSuministrada(), "dbrefer/zarvis.db")));
    InterfazDePrueba().ResponderArchivo(ruta);
    ventana_->Accion("MAbrirDatos")->trigger();
    ASSERT_EQ(DatosCargados, 1);
    // Raised by hand in place of an edit, so that closing has changes to ask about.
    DatosModificados = 1;
    // The document's folder is gone: the save cannot write anything.
    std::filesystem::remove_all(carpeta);

    ventana_->show();
    InterfazDePrueba().Esperar("Archivo actual (curso) ha sido modificado", IDYES);
    // One close() brings both messages: the question, answered with IDYES, then the notice that
    // the save failed.
    InterfazDePrueba().Esperar("No se ha podido salvar el horario");
    EXPECT_FALSE(ventana_->close());
    EXPECT_EQ(DatosCargados, 1);
    EXPECT_EQ(DatosModificados, 1);

    // The failed save left DatosModificados at 1, so the second close asks again.
    InterfazDePrueba().Esperar("Archivo actual (curso) ha sido modificado", IDNO);
    EXPECT_TRUE(ventana_->close());
}

} // namespace
