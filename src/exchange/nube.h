#pragma once
// Cloud storage of documents at the maker's web service: the list of the
// school's files, and a document saved, fetched or deleted as a zip archive
// holding the document (".dat") and its settings file (".cfg"). Local copies
// live in the folder "nube" of the program folder.

#include "exchange/red.h"

#include <string>
#include <string_view>
#include <vector>

constexpr int MaxArchivosNube = 20;

struct ArchivoNube {
    std::string nombre; // without folder and extension
    std::string fecha;  // as the service wrote it
};

// The list reply: 10 bytes skipped, then entries of a 19-character date, 5
// ignored characters, the file's name and "<br" with 3 more characters; it
// ends at a byte below "0" or above 127, or where no "<br" follows. Only
// ".zip" names are kept, at most MaxArchivosNube.
std::vector<ArchivoNube> LeerListaNube(std::string_view respuesta);

// A typed name as the cloud keeps it: accents folded, lower case, "_" for
// every blank, without folder and extension. `plegado` receives the folded
// text before the rest, which the name field shows.
std::string NombreNube(const std::string& texto, std::string* plegado = nullptr);

std::string CarpetaNube();

// A zip with each file stored under its own name; false with `error`.
bool CrearZipNube(const std::string& zip, const std::vector<std::string>& archivos, std::string& error);
// What the entries of a cloud archive may inflate to, all together: far
// beyond any school's document, far below what would fill the memory.
constexpr unsigned long long LimiteEntradaNube = 256ull << 20;
// The entries of a cloud archive: the document and its settings file, with
// room for a few more; more is no archive of the service.
constexpr int MaxEntradasNube = 8;
// Extracts every entry into `carpeta`. An archive of more than
// MaxEntradasNube entries, with an entry that is not a plain file name
// ("../x", "a/b", "/x"), whose entries declare more than `limite` together,
// that inflates past it all the same or that does not inflate whole is
// refused: nothing is written.
bool ExtraerZipNube(const std::string& zip, const std::string& carpeta, std::vector<std::string>& extraidos,
                    std::string& error, unsigned long long limite = LimiteEntradaNube);
// A file that can be opened as a document: a regular SQLite file within the
// size limit holding the document's tables.
bool ComprobarDocumentoNube(const std::string& ruta, std::string& error);

// The requests and transfers of the window. A failure says whether the
// service was never reached or what failed after reaching it (an error
// reply, a transfer, an archive that is no document).
bool ListarNube(std::vector<ArchivoNube>& archivos, FalloRed& error);
// Saves the open document as "nube/<nombre>.dat" (its settings beside), packs
// both into "<nombre>.zip", uploads and registers it. The open document
// keeps its path and stays as modified as it was, unless it is that copy.
// False with `error` empty when the save itself failed (it told the user).
bool SalvarEnNube(const std::string& nombre, FalloRed& error);
// Asks for the archive, downloads and extracts it and checks the document;
// `rutaDat` is then the document to open. The transfer copy stays on the
// server until BorrarTransferenciaNube.
bool BajarDeNube(const std::string& nombre, std::string& rutaDat, FalloRed& error);
bool BorrarTransferenciaNube(const std::string& nombre, FalloRed& error);
bool BorrarDeNube(const std::string& nombre, FalloRed& error);
