/*
 * Runs HTTP POSTs, FTP uploads, downloads and deletions, and SMTP mail through libcurl's easy
 * interface. Each operation checks its input, takes a new handle from NuevoCurl, sets the URL and
 * options on it and runs it through Realizar. On failure FalloDe gathers curl's result code, the
 * server's reply code and the connection data, and DescribirFalloRed turns them into one Spanish
 * sentence. Nothing is kept between calls except the library's one-time start. Handles, lists,
 * mime trees and files are held by unique_ptr, so an early return frees them.
 */
#include "exchange/red.h"

#include "model/idioma.h"
#include "platform/archivos.h"
#include "platform/texto.h"

#include <curl/curl.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <mutex>

namespace {

// 1,048,576 bytes, the most that Acumular gathers of one reply, so an endless answer cannot fill
// the memory.
constexpr std::size_t LimiteRespuesta = 1u << 20;

// curl_global_init has to run before a handle is made; call_once keeps it to one run even when
// several threads arrive together. NuevoCurl and CodificarUrl, which make the handles, both call
// this first.
void IniciarCurl() {
    static std::once_flag una;
    std::call_once(una, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct CerrarCurl {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct CerrarLista {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};
struct CerrarMime {
    void operator()(curl_mime* m) const { curl_mime_free(m); }
};
// unique_ptr skips its deleter for a null pointer, which matters here because fclose does not
// accept null after a failed fopen.
struct CerrarArchivo {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using Curl = std::unique_ptr<CURL, CerrarCurl>;
using Lista = std::unique_ptr<curl_slist, CerrarLista>;
using Mime = std::unique_ptr<curl_mime, CerrarMime>;
using Archivo = std::unique_ptr<std::FILE, CerrarArchivo>;

// curl_slist_append copies the text and returns the head of the list, or null when memory runs
// out, with the old list left as it was. Ownership therefore changes hands only on success. The
// release must come before the reset: the head returned is usually the same pointer, and reset
// alone would free the list just extended.
void Anadir(Lista& lista, const std::string& linea) {
    curl_slist* nueva = curl_slist_append(lista.get(), linea.c_str());
    if (nueva) {
        (void)lista.release();
        lista.reset(nueva);
    }
}

// A handle with the limits every operation keeps. Its error buffer is never
// set: the library's words are English and may quote what was sent.
Curl NuevoCurl(const ExtremoRed& e) {
    IniciarCurl();
    Curl c(curl_easy_init());
    // The null handle goes back to the caller, which answers with SinBiblioteca.
    if (!c) return c;
    // Keeps curl from using signals for its time-outs, as they would disturb the other threads of
    // a program.
    curl_easy_setopt(c.get(), CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c.get(), CURLOPT_CONNECTTIMEOUT, SegundosConexion);
    // Less than 1 byte per second during SegundosSinDatos ends the transfer; a slow one that still
    // moves may go on as far as this limit is concerned.
    curl_easy_setopt(c.get(), CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c.get(), CURLOPT_LOW_SPEED_TIME, SegundosSinDatos);
    // Either part is enough, so a user with an empty password is still sent. With neither, curl
    // follows its own default, which for FTP is the anonymous account.
    if (!e.usuario.empty() || !e.clave.empty()) {
        curl_easy_setopt(c.get(), CURLOPT_USERNAME, e.usuario.c_str());
        curl_easy_setopt(c.get(), CURLOPT_PASSWORD, e.clave.c_str());
    }
    return c;
}

std::string Base(const ExtremoRed& e, const char* esquema) {
    // Without a port the scheme's own is used.
    std::string url = std::string(esquema) + "://" + e.host;
    return e.puerto > 0 ? url + ":" + std::to_string(e.puerto) : url;
}

// The port a connection goes to: the configured one, else the scheme's.
int PuertoEfectivo(const ExtremoRed& e, ProtocoloRed p) {
    if (e.puerto > 0) return e.puerto;
    // For mail without a port this is 25, in step with EnviarCorreosSmtp, which uses "smtps" only
    // for an explicit 465.
    return p == ProtocoloRed::Http ? 80 : p == ProtocoloRed::Ftp ? 21 : 25;
}

// The values fill the placeholders of whatever text TextoIdioma gives back for the key, so they
// must keep the order and kind of the %s and %d in the sentence.
std::string Frase(const char* clave, const char* texto, ArgumentosMensaje valores) {
    return FormatearTexto(TextoIdioma(clave, texto), valores);
}

// The handle could not be made: nothing was sent.
FalloRed SinBiblioteca() {
    return {"No se ha podido preparar la conexi\xF3n de red.", true};
}

// Three signs show that the server was reached: an earlier message on this handle, a connection
// opened during this transfer, or a reply code. curl counts only new connections, so a second mail
// over an open session reports 0, and conectadoAntes is what keeps its failure from being told as
// a failure to connect.
FalloRed FalloDe(CURL* c, CURLcode r, ProtocoloRed p, const ExtremoRed& e, bool conectadoAntes) {
    ResultadoRed x;
    x.codigo = r;
    long conexiones = 0, sistema = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &x.respuesta);
    curl_easy_getinfo(c, CURLINFO_NUM_CONNECTS, &conexiones);
    curl_easy_getinfo(c, CURLINFO_OS_ERRNO, &sistema);
    x.conectado = conectadoAntes || conexiones > 0 || x.respuesta > 0;
    x.errorSistema = static_cast<int>(sistema);
    return DescribirFalloRed(x, p, e);
}

// Writes `error` only on failure; after a success it still holds what the caller had in it.
bool Realizar(CURL* c, ProtocoloRed p, const ExtremoRed& e, FalloRed& error, bool conectadoAntes = false) {
    const CURLcode r = curl_easy_perform(c);
    if (r == CURLE_OK) return true;
    error = FalloDe(c, r, p, e, conectadoAntes);
    return false;
}

// curl's write callback. Returning less than the size offered makes curl stop with
// CURLE_WRITE_ERROR, which is how the limit is enforced: with 1,048,000 bytes held, a piece of
// 1,000 would make 1,049,000, over 1,048,576, and is refused whole.
std::size_t Acumular(char* datos, std::size_t t, std::size_t n, void* destino) {
    auto* s = static_cast<std::string*>(destino);
    if (s->size() + t * n > LimiteRespuesta) return 0;
    s->append(datos, t * n);
    return t * n;
}

// An unconfigured server is told as such, not as curl's malformed URL.
bool SinServidor(const ExtremoRed& e, FalloRed& error) {
    if (!e.host.empty()) return false;
    error = {"No est\xE1 configurado el servidor", true};
    return true;
}

// The remote name must stay a single name: a slash or a dot name would point to another folder
// than the one the caller means.
bool NombreRemotoValido(const std::string& n, FalloRed& error) {
    if (!n.empty() && n.find('/') == std::string::npos && n != "." && n != "..") return true;
    error = {"Nombre de archivo remoto no v\xE1lido"};
    return false;
}

// Three bytes become four characters of six bits each, with '=' for the missing ones: "a" gives
// "YQ==", "ab" gives "YWI=" and "abc" gives "YWJj". The casts to unsigned char keep bytes above
// 127 from spreading their sign over the higher bits.
std::string Base64(std::string_view datos) {
    static const char* tabla = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string s;
    for (std::size_t i = 0; i < datos.size(); i += 3) {
        unsigned v = static_cast<unsigned char>(datos[i]) << 16;
        if (i + 1 < datos.size()) v |= static_cast<unsigned char>(datos[i + 1]) << 8;
        if (i + 2 < datos.size()) v |= static_cast<unsigned char>(datos[i + 2]);
        s += tabla[(v >> 18) & 63];
        s += tabla[(v >> 12) & 63];
        s += i + 1 < datos.size() ? tabla[(v >> 6) & 63] : '=';
        s += i + 2 < datos.size() ? tabla[v & 63] : '=';
    }
    return s;
}

// A header value in UTF-8, as an encoded word when it is not plain ASCII.
std::string ValorCabecera(const std::string& latin1) {
    bool ascii = true;
    for (unsigned char ch : latin1)
        ascii = ascii && ch >= 32 && ch < 127;
    // The subject "Año" is the UTF-8 bytes 41 C3 B1 6F and becomes "=?UTF-8?B?QcOxbw==?=".
    return ascii ? latin1 : "=?UTF-8?B?" + Base64(Utf8DeLatin1(latin1)) + "?=";
}

// Built from fixed English names because the mail format demands them, whereas strftime would
// follow the program's locale. The tables start at Sunday and January as tm_wday and tm_mon do,
// and gmtime_r gives the UTC time that "+0000" declares.
std::string FechaCorreo() {
    static const char* dias[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* meses[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::time_t ahora = std::time(nullptr);
    std::tm t{};
    gmtime_r(&ahora, &t);
    char buf[64];
    std::snprintf(buf, sizeof buf, "Date: %s, %02d %s %04d %02d:%02d:%02d +0000", dias[t.tm_wday % 7], t.tm_mday,
                  meses[t.tm_mon % 12], t.tm_year + 1900, t.tm_hour, t.tm_min, t.tm_sec);
    return buf;
}

// A Latin-1 header field with no line break, so no value can add a header.
std::string SinSaltos(std::string s) {
    for (char& ch : s)
        if (ch == '\r' || ch == '\n') ch = ' ';
    return s;
}

} // namespace

// The checks go in order: connection never made, result codes that are clear by themselves, reply
// codes of the mail and FTP dialogue, and last the general codes. The order matters: a mail
// refused with 550 can arrive as CURLE_SEND_ERROR and would be told as a cut connection if the
// last switch came earlier.
FalloRed DescribirFalloRed(const ResultadoRed& x, ProtocoloRed p, const ExtremoRed& e) {
    // The host as configured, without an account written before it.
    std::string host = Latin1DeUtf8(e.host);
    // rfind takes the last '@', so "u@x@servidor" also leaves just "servidor".
    if (const auto arroba = host.rfind('@'); arroba != std::string::npos) host.erase(0, arroba + 1);
    const auto r = static_cast<CURLcode>(x.codigo);
    const long respuesta = x.respuesta;
    const bool ftp = p == ProtocoloRed::Ftp, smtp = p == ProtocoloRed::Smtp;
    const auto acceso = [&] {
        return Frase("SRedAcceso",
                     "El servidor %s no admite el usuario o la contrase\xF1"
                     "a configurados.",
                     {host});
    };
    // Only this branch sets sinConexion. Some codes, such as CURLE_COULDNT_CONNECT and the
    // time-out, appear again further down with another meaning once the server has been reached.
    if (!x.conectado) {
        std::string t;
        switch (r) {
        case CURLE_COULDNT_RESOLVE_HOST:
            t = Frase("SRedSinNombre", "No se encuentra el servidor %s.", {host});
            break;
        case CURLE_COULDNT_RESOLVE_PROXY:
            t = Frase("SRedSinProxy", "No se encuentra el servidor proxy del sistema.", {});
            break;
        case CURLE_COULDNT_CONNECT:
            // ECONNREFUSED means that a machine answered but does not take connections on that
            // port; other errors are told as no answer.
            t = x.errorSistema == ECONNREFUSED
                    ? Frase("SRedRechaza", "El servidor %s rechaza la conexi\xF3n en el puerto %d.",
                            {host, PuertoEfectivo(e, p)})
                    : Frase("SRedNoResponde", "El servidor %s no responde en el puerto %d.",
                            {host, PuertoEfectivo(e, p)});
            break;
        // No connection was made, so the limit that ran out is the one for connecting, and its 15
        // seconds are the ones named.
        case CURLE_OPERATION_TIMEDOUT:
            t = Frase("SRedSinRespuesta", "El servidor %s no ha contestado en %d segundos.",
                      {host, static_cast<int>(SegundosConexion)});
            break;
        case CURLE_URL_MALFORMAT:
        case CURLE_UNSUPPORTED_PROTOCOL:
            t = Frase("SRedNombreMalo", "El nombre del servidor %s no es v\xE1lido.", {host});
            break;
        default:
            t = Frase("SRedNoConecta",
                      "No se ha podido conectar con el servidor %s (c\xF3"
                      "digo %d).",
                      {host, x.codigo});
        }
        return {t, true};
    }
    switch (r) {
    case CURLE_LOGIN_DENIED:
    case CURLE_AUTH_ERROR:
        return {acceso()};
    // Comes from CURLOPT_FAILONERROR in PeticionPost. 401 is the server asking for an account and
    // 407 a proxy doing so; others, such as 404, are shown by number.
    case CURLE_HTTP_RETURNED_ERROR:
        if (respuesta == 401 || respuesta == 407) return {acceso()};
        return {Frase("SRedErrorHttp", "El servidor %s ha contestado con el error %d.", {host, respuesta})};
    case CURLE_REMOTE_ACCESS_DENIED:
        // 530 is FTP's "not logged in", so the account is to blame and not the folder's
        // permissions.
        if (respuesta == 530) return {acceso()};
        return {
            Frase("SRedSinPermiso", "El servidor %s no permite el acceso a la carpeta o al archivo pedidos.", {host})};
    case CURLE_REMOTE_FILE_NOT_FOUND:
        return {Frase("SRedSinArchivo", "El archivo pedido no est\xE1 en el servidor %s.", {host})};
    case CURLE_FTP_COULDNT_RETR_FILE:
        return {Frase("SRedNoEntrega", "El servidor %s no ha entregado el archivo pedido.", {host})};
    case CURLE_UPLOAD_FAILED:
        if (respuesta == 530) return {acceso()};
        return {Frase("SRedNoAcepta", "El servidor %s no ha aceptado el archivo enviado.", {host})};
    case CURLE_QUOTE_ERROR:
        // The only command sent apart is the deletion.
        return {Frase("SRedNoBorra", "El servidor %s no ha borrado el archivo.", {host})};
    case CURLE_COULDNT_CONNECT:
    case CURLE_FTP_ACCEPT_FAILED:
    case CURLE_FTP_ACCEPT_TIMEOUT:
    case CURLE_FTP_WEIRD_PASV_REPLY:
    case CURLE_FTP_WEIRD_227_FORMAT:
    case CURLE_FTP_CANT_GET_HOST:
        // Connected already: what failed is the transfer's own connection.
        return {Frase("SRedDatos", "No se ha podido abrir la conexi\xF3n de datos con el servidor %s.", {host})};
    case CURLE_OPERATION_TIMEDOUT:
        return {Frase("SRedTiempo", "El servidor %s ha tardado demasiado en responder.", {host})};
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        return {Frase("SRedCertificado", "El certificado del servidor %s no es v\xE1lido.", {host})};
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_USE_SSL_FAILED:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_SHUTDOWN_FAILED:
        return {Frase("SRedSegura", "No se ha podido establecer una conexi\xF3n segura con el servidor %s.", {host})};
    // Codes that say little by themselves go on to the reply-code checks below.
    default:
        break;
    }
    // A refusal in the mail dialogue comes as a failed send with the server's code.
    if (smtp && (respuesta == 530 || respuesta == 535)) return {acceso()};
    // Covers both temporary (4xx) and permanent (5xx) refusals: a reply of 550 is told as
    // "respuesta 550".
    if (smtp && respuesta >= 400)
        return {
            Frase("SRedCorreoRechazado", "El servidor %s ha rechazado el correo (respuesta %d).", {host, respuesta})};
    if (ftp && respuesta == 530) return {acceso()};
    switch (r) {
    case CURLE_GOT_NOTHING:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_PARTIAL_FILE:
        return {Frase("SRedCortada", "Se ha cortado la comunicaci\xF3n con el servidor %s.", {host})};
    case CURLE_WEIRD_SERVER_REPLY:
        return {Frase("SRedRespuestaRara", "La respuesta del servidor %s no es v\xE1lida.", {host})};
    // Besides a failed write to disk, a reply that goes over LimiteRespuesta ends here, as
    // Acumular then returns 0.
    case CURLE_WRITE_ERROR:
        return {Frase("SRedEscritura", "No se ha podido guardar lo recibido del servidor %s.", {host})};
    case CURLE_READ_ERROR:
        return {Frase("SRedLectura",
                      "No se ha podido leer lo que se env\xED"
                      "a al servidor %s.",
                      {host})};
    default:
        return {Frase("SRedFallo",
                      "Ha fallado la comunicaci\xF3n con el servidor %s (c\xF3"
                      "digo %d).",
                      {host, x.codigo})};
    }
}

// Letters, digits and "-._~" stay as they are and other bytes become %XX, the slash included: "a
// b/c" gives "a%20b%2Fc". Pass single values or path parts, not whole paths. An empty string is
// also what comes back when curl cannot make the handle or the text.
std::string CodificarUrl(const std::string& valor) {
    IniciarCurl();
    Curl c(curl_easy_init());
    if (!c) return {};
    char* t = curl_easy_escape(c.get(), valor.data(), static_cast<int>(valor.size()));
    std::string s = t ? t : "";
    curl_free(t);
    return s;
}

bool PeticionPost(const ExtremoRed& extremo, const std::string& ruta, std::string* respuesta, FalloRed& error) {
    if (SinServidor(extremo, error)) return false;
    Curl c = NuevoCurl(extremo);
    if (!c) return error = SinBiblioteca(), false;
    const std::string url = Base(extremo, "http") + ruta;
    std::string descarte;
    Lista cabeceras;
    Anadir(cabeceras, "Content-Type: application/x-www-form-urlencoded");
    // A header name with nothing after the colon tells curl to leave out the Accept header it
    // would add by itself.
    Anadir(cabeceras, "Accept:");
    curl_easy_setopt(c.get(), CURLOPT_URL, url.c_str());
    curl_easy_setopt(c.get(), CURLOPT_PROTOCOLS_STR, "http");
    curl_easy_setopt(c.get(), CURLOPT_POST, 1L);
    // Without a body given here curl would take one from its read callback, by default standard
    // input. The explicit size 0 makes it an empty POST.
    curl_easy_setopt(c.get(), CURLOPT_POSTFIELDS, "");
    curl_easy_setopt(c.get(), CURLOPT_POSTFIELDSIZE, 0L);
    curl_easy_setopt(c.get(), CURLOPT_USERAGENT, "Agente");
    curl_easy_setopt(c.get(), CURLOPT_HTTPHEADER, cabeceras.get());
    // Without this a reply of 400 or more would count as success, with the error page as its
    // answer.
    curl_easy_setopt(c.get(), CURLOPT_FAILONERROR, 1L);
    // 4 * 15 = 60 seconds for the whole request, connecting included. FTP and mail set no such
    // total, since their length depends on the files.
    curl_easy_setopt(c.get(), CURLOPT_TIMEOUT, 4 * SegundosConexion);
    curl_easy_setopt(c.get(), CURLOPT_WRITEFUNCTION, Acumular);
    // Acumular needs a string in every case, so an unwanted reply is gathered in `descarte` and
    // dropped on return.
    curl_easy_setopt(c.get(), CURLOPT_WRITEDATA, respuesta ? respuesta : &descarte);
    // Lets curl pick among the methods the server offers instead of sending basic authentication
    // straight away.
    if (!extremo.usuario.empty()) curl_easy_setopt(c.get(), CURLOPT_HTTPAUTH, CURLAUTH_ANY);
    // Acumular appends, so an earlier reply must go first. After a failure the string may hold
    // part of an answer.
    if (respuesta) respuesta->clear();
    return Realizar(c.get(), ProtocoloRed::Http, extremo, error);
}

bool SubirFtp(const ExtremoRed& extremo, const std::string& carpeta, const std::string& local,
              const std::string& remoto, FalloRed& error) {
    if (SinServidor(extremo, error)) return false;
    if (!NombreRemotoValido(remoto, error)) return false;
    Archivo f(std::fopen(local.c_str(), "rb"));
    std::error_code ec;
    // The error_code form reports a missing file through `ec` instead of throwing; the next check
    // covers both the open and the size.
    const auto tamano = std::filesystem::file_size(local, ec);
    if (!f || ec) return error = {"No se puede leer " + TextoDeRuta(local)}, false;
    Curl c = NuevoCurl(extremo);
    if (!c) return error = SinBiblioteca(), false;
    std::string url = Base(extremo, "ftp") + "/";
    // The folder and the name are encoded apart so that the slash between them stays a separator:
    // "html" and "a b.xml" give "/html/a%20b.xml".
    if (!carpeta.empty()) url += CodificarUrl(carpeta) + "/";
    url += CodificarUrl(remoto);
    curl_easy_setopt(c.get(), CURLOPT_URL, url.c_str());
    curl_easy_setopt(c.get(), CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(c.get(), CURLOPT_IPRESOLVE, CURL_IPRESOLVE_V4);
    curl_easy_setopt(c.get(), CURLOPT_UPLOAD, 1L);
    // No read callback is set, so curl reads this FILE with fread; it must stay open until
    // Realizar returns.
    curl_easy_setopt(c.get(), CURLOPT_READDATA, f.get());
    // curl_easy_setopt is variadic and converts nothing, so the size must be passed as exactly
    // curl_off_t.
    curl_easy_setopt(c.get(), CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(tamano));
    return Realizar(c.get(), ProtocoloRed::Ftp, extremo, error);
}

// Downloads into `local` plus ".parcial" and renames it at the end, so a transfer that fails
// leaves an existing `local` untouched.
bool BajarFtp(const ExtremoRed& extremo, const std::string& remoto, const std::string& local, FalloRed& error) {
    if (SinServidor(extremo, error)) return false;
    if (!NombreRemotoValido(remoto, error)) return false;
    const std::string temporal = local + ".parcial";
    bool ok = false;
    {
        Archivo f(std::fopen(temporal.c_str(), "wb"));
        if (!f) return error = {"No se puede escribir " + TextoDeRuta(local)}, false;
        Curl c = NuevoCurl(extremo);
        if (!c) return error = SinBiblioteca(), false;
        const std::string url = Base(extremo, "ftp") + "/" + CodificarUrl(remoto);
        curl_easy_setopt(c.get(), CURLOPT_URL, url.c_str());
        curl_easy_setopt(c.get(), CURLOPT_PROTOCOLS_STR, "ftp");
        curl_easy_setopt(c.get(), CURLOPT_IPRESOLVE, CURL_IPRESOLVE_V4);
        curl_easy_setopt(c.get(), CURLOPT_WRITEDATA, f.get());
        ok = Realizar(c.get(), ProtocoloRed::Ftp, extremo, error);
        // Bytes may still wait in stdio's buffer, so a full disk can show only here. The && keeps
        // the message Realizar gave when the transfer had already failed.
        if (std::fflush(f.get()) != 0) ok = ok && (error = {"No se puede escribir " + TextoDeRuta(local)}, false);
    }
    std::error_code ec;
    // The block above has closed the file by now. Both names are in the same folder, so the rename
    // replaces an older `local` in one step.
    if (ok) std::filesystem::rename(temporal, local, ec);
    if (!ok || ec) {
        // remove overwrites `ec`, so the next line goes by `ok`: if it is still true, the rename
        // was what failed.
        std::filesystem::remove(temporal, ec);
        if (ok) error = {"No se puede escribir " + TextoDeRuta(local)};
        return false;
    }
    return true;
}

bool BorrarFtp(const ExtremoRed& extremo, const std::string& remoto, FalloRed& error) {
    if (SinServidor(extremo, error)) return false;
    if (!NombreRemotoValido(remoto, error)) return false;
    Curl c = NuevoCurl(extremo);
    if (!c) return error = SinBiblioteca(), false;
    Lista ordenes;
    Anadir(ordenes, "DELE " + remoto);
    const std::string url = Base(extremo, "ftp") + "/";
    curl_easy_setopt(c.get(), CURLOPT_URL, url.c_str());
    curl_easy_setopt(c.get(), CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(c.get(), CURLOPT_IPRESOLVE, CURL_IPRESOLVE_V4);
    // No listing or file is asked for; the session exists only to carry the command.
    curl_easy_setopt(c.get(), CURLOPT_NOBODY, 1L);
    // curl sends these commands after the login, and a refusal comes back as CURLE_QUOTE_ERROR,
    // told as a file not deleted. The list is not copied and must outlive Realizar.
    curl_easy_setopt(c.get(), CURLOPT_QUOTE, ordenes.get());
    return Realizar(c.get(), ProtocoloRed::Ftp, extremo, error);
}

// One handle serves every message, which lets curl keep the session open between them. If the
// second of three is refused, `enviados` is 1 and the third is not tried, so the count is also the
// index of the message that failed. An empty list returns true without connecting.
bool EnviarCorreosSmtp(const ExtremoRed& servidor, const std::string& remitente,
                       const std::vector<MensajeCorreo>& mensajes, int& enviados, FalloRed& error) {
    enviados = 0;
    if (SinServidor(servidor, error)) return false;
    Curl c = NuevoCurl(servidor);
    if (!c) return error = SinBiblioteca(), false;
    const std::string url = Base(servidor, servidor.puerto == 465 ? "smtps" : "smtp");
    curl_easy_setopt(c.get(), CURLOPT_URL, url.c_str());
    curl_easy_setopt(c.get(), CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    // STARTTLS whenever the server offers it; a plain session otherwise.
    curl_easy_setopt(c.get(), CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_TRY));
    const std::string desde = "<" + SinSaltos(remitente) + ">";
    curl_easy_setopt(c.get(), CURLOPT_MAIL_FROM, desde.c_str());
    for (const MensajeCorreo& m : mensajes) {
        // Checked before anything of this message goes out; the messages before it have already
        // been sent.
        for (const std::string& a : m.adjuntos)
            if (!ExisteArchivo(a)) return error = {"No se encuentra el archivo " + TextoDeRuta(a)}, false;
        // The recipients are needed twice: `destinos` is the envelope the server delivers by, and
        // `para` the To header that readers see.
        Lista destinos, cabeceras;
        std::string para;
        for (const std::string& d : m.destinatarios) {
            Anadir(destinos, "<" + SinSaltos(d) + ">");
            para += (para.empty() ? "" : ", ") + SinSaltos(d);
        }
        Anadir(cabeceras, FechaCorreo());
        Anadir(cabeceras, "From: " + SinSaltos(remitente));
        Anadir(cabeceras, "To: " + para);
        // Line breaks are replaced before encoding, so a break alone does not turn a plain subject
        // into an encoded word.
        Anadir(cabeceras, "Subject: " + ValorCabecera(SinSaltos(m.asunto)));
        Mime mime(curl_mime_init(c.get()));
        std::string cuerpo;
        for (const std::string& l : m.lineas)
            cuerpo += Utf8DeLatin1(l) + "\r\n";
        curl_mimepart* texto = curl_mime_addpart(mime.get());
        // curl copies the bytes here, unlike the lists and the mime tree set below.
        curl_mime_data(texto, cuerpo.c_str(), cuerpo.size());
        curl_mime_type(texto, "text/plain; charset=UTF-8");
        curl_mime_encoder(texto, "quoted-printable");
        for (const std::string& a : m.adjuntos) {
            curl_mimepart* p = curl_mime_addpart(mime.get());
            // Only the path is taken now; the file is read while sending, so it must still be
            // there when Realizar runs.
            curl_mime_filedata(p, a.c_str());
            curl_mime_type(p, "application/pdf");
            curl_mime_encoder(p, "base64");
        }
        curl_easy_setopt(c.get(), CURLOPT_MAIL_RCPT, destinos.get());
        curl_easy_setopt(c.get(), CURLOPT_HTTPHEADER, cabeceras.get());
        curl_easy_setopt(c.get(), CURLOPT_MIMEPOST, mime.get());
        // After a message has gone the session is open: a later failure is no failure to connect.
        const bool ok = Realizar(c.get(), ProtocoloRed::Smtp, servidor, error, enviados > 0);
        // curl holds bare pointers to these three, and their owners free them at the end of this
        // turn. Clearing them keeps the handle from pointing to freed memory.
        curl_easy_setopt(c.get(), CURLOPT_MAIL_RCPT, nullptr);
        curl_easy_setopt(c.get(), CURLOPT_HTTPHEADER, nullptr);
        curl_easy_setopt(c.get(), CURLOPT_MIMEPOST, nullptr);
        if (!ok) return false;
        ++enviados;
    }
    return true;
}
