#pragma once
// The network side of data exchange, over libcurl: short HTTP POSTs to the
// web services, passive binary FTP transfers, and mail through SMTP. Every
// operation has a connection time-out and a limit on a stalled transfer, and
// reports its failure in Spanish, as text that never holds a password.

#include <string>
#include <vector>

// One remote end: host, port and account.
struct ExtremoRed {
    std::string host;
    int puerto = 0;
    std::string usuario;
    std::string clave;
};

// Seconds allowed to connect, and to a transfer that moves no byte.
constexpr long SegundosConexion = 15;
constexpr long SegundosSinDatos = 30;

// A failed operation: what failed, a Latin-1 sentence for the user built from
// the host, the port and the codes only (never the library's English words,
// never a password), and whether the server was never reached (none
// configured, its name not found, the connection refused or timed out), as
// against a failure after connecting (login refused, an error reply, a
// transfer cut).
struct FalloRed {
    std::string texto;
    bool sinConexion = false;
};

enum class ProtocoloRed { Http, Ftp, Smtp };

// How one operation ended, as the library tells it: its result code (a
// CURLcode), the server's last reply code (0 when none came), whether a
// connection to the server was made, and the system's error number of the
// last connection attempt (0 when none).
struct ResultadoRed {
    int codigo = 0;
    long respuesta = 0;
    bool conectado = false;
    int errorSistema = 0;
};

// The failure of one operation on `extremo`, told in Spanish.
FalloRed DescribirFalloRed(const ResultadoRed& resultado, ProtocoloRed protocolo, const ExtremoRed& extremo);

// POST to `ruta` (path and query, already encoded) with an empty body, the
// form content type and the agent "Agente", bypassing caches. `respuesta`,
// when given, receives the reply's bytes. False, with `error`, when the
// request could not be made or the server answered with an HTTP error.
bool PeticionPost(const ExtremoRed& extremo, const std::string& ruta, std::string* respuesta, FalloRed& error);

// `valor` percent-encoded for a query string.
std::string CodificarUrl(const std::string& valor);

// FTP in passive binary mode. `carpeta` is relative to the account's starting
// folder ("" for that folder itself); remote names are single file names.
bool SubirFtp(const ExtremoRed& extremo, const std::string& carpeta, const std::string& local,
              const std::string& remoto, FalloRed& error);
bool BajarFtp(const ExtremoRed& extremo, const std::string& remoto, const std::string& local, FalloRed& error);
bool BorrarFtp(const ExtremoRed& extremo, const std::string& remoto, FalloRed& error);

// One mail message: recipients, subject and body lines in Latin-1, and the
// paths of the files to attach.
struct MensajeCorreo {
    std::vector<std::string> destinatarios;
    std::string asunto;
    std::vector<std::string> lineas;
    std::vector<std::string> adjuntos;
};

// Sends the messages in order over one SMTP session from `remitente`,
// authenticating when the account has a user, and switching to TLS when the
// server offers it (port 465 is TLS from the start). Stops at the first
// failure, with `error` saying what failed; `enviados` counts the messages
// the server accepted.
bool EnviarCorreosSmtp(const ExtremoRed& servidor, const std::string& remitente,
                       const std::vector<MensajeCorreo>& mensajes, int& enviados, FalloRed& error);
