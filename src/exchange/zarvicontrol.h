#pragma once
// The export of teachers to ZarviControl: the XML file with the chosen
// teachers, what each teaches to which group, and every placed session.

#include <string>
#include <vector>

// A row of table Prof with its mark, and a row of table Asig.
struct ProfeZC {
    std::string abrev, nombre;
    bool marcado = true;
};
struct AsigZC {
    std::string prof, grup, asig;
};

// The rows of the working copy's tables, in their stored order.
std::vector<ProfeZC> LeerProfesZC();
std::vector<AsigZC> LeerAsigsZC();

// The XML (Latin-1, one run, no line breaks): the marked teachers but "*"
// with their subject lines that have a group, then every placed session of
// the model that has a teacher. Texts are escaped for XML; halves of a
// period are written with a decimal comma. `profesEscritos` counts the
// teachers written.
std::string XmlZarviControl(const std::vector<ProfeZC>& profes, const std::vector<AsigZC>& asigs,
                            const std::string& curso, const std::string& clave, int& profesEscritos);

// "fiexport" + code + ".xml" of the program folder ("/" in the code becomes "_").
std::string NombreXmlZarviControl(const std::string& codigo);
std::string RutaXmlZarviControl(const std::string& codigo);
// The first password every teacher gets in ZarviControl (setting "ClaveZarviControl").
std::string ClaveInicialZarviControl();
// No "ClaveZarviControl" is set: the teachers get the built-in first password.
bool ClaveInicialPorDefecto();

// The whole export: the file, its upload to the folder "html" of the
// ZarviControl server and the notification. The reply's text (blanks
// trimmed) on success; false with `error` when a step failed (the later ones
// are not taken).
bool ExportarZarviControl(const std::vector<ProfeZC>& profes, const std::string& curso, bool borrarAntiguo,
                          int& profesEscritos, std::string& respuesta, std::string& error);
