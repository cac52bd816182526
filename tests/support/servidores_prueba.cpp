/*
 * Runs small SMTP, HTTP and FTP servers on loopback sockets, each with one thread that serves its
 * connections one after another. The thread accepts a connection, hands it to the virtual Atender
 * of the concrete server and closes it when Atender returns. Atender reads commands with
 * LeerLinea, answers with EscribirTodo and records what it saw under the server's mutex, while the
 * test thread sets replies and takes copies of the records under the same mutex. Records are
 * stored before the final reply is sent, so a client that has its answer can count on finding
 * them.
 */
#include "support/servidores_prueba.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <tuple>

namespace {

// Atomic because the thread of each server increments it, and no mutex is common to them.
std::atomic<int> contador{0};

// Opens a listening socket on loopback and puts its port in `puerto`. On failure it returns -1 and
// leaves `puerto` as it was.
int Escuchar(int& puerto) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return -1;
    int si = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &si, sizeof si);
    sockaddr_in dir{};
    dir.sin_family = AF_INET;
    dir.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t largo = sizeof dir;
    // The port in `dir` is still 0 here, so bind lets the system pick a free one, and getsockname
    // then writes the chosen port back into `dir`.
    if (bind(fd, reinterpret_cast<sockaddr*>(&dir), sizeof dir) != 0 || listen(fd, 8) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&dir), &largo) != 0) {
        close(fd);
        return -1;
    }
    puerto = ntohs(dir.sin_port);
    return fd;
}

// Accepts one connection, waiting at most `ms`.
int Aceptar(int escucha, int ms) {
    pollfd p{escucha, POLLIN, 0};
    if (poll(&p, 1, ms) <= 0) return -1;
    return accept(escucha, nullptr, nullptr);
}

// Gathers six bits per character and emits a byte whenever eight are there. "AGE" gives 0, 6, 4:
// after two characters 12 bits hold 6, and 6 >> 4 is byte 0; after the third, 388 >> 2 is 97, "a".
// Characters outside the table, such as the "=" padding, are skipped.
std::string Decodificar64(const std::string& s) {
    static const std::string tabla = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string r;
    int bits = 0, valor = 0;
    for (char c : s) {
        const auto p = tabla.find(c);
        if (p == std::string::npos) continue;
        valor = (valor << 6) | static_cast<int>(p);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            // `valor` is never cleared, so the mask drops the bits of bytes already emitted.
            r += static_cast<char>((valor >> bits) & 0xFF);
        }
    }
    return r;
}

std::string Mayusculas(std::string s) {
    // The cast to unsigned char is needed because toupper is undefined for negative char values.
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Cuts at the first space only, so `resto` keeps its own spaces and case: "mail FROM:<a@b>" gives
// "MAIL" and "FROM:<a@b>". Without a space the whole line is the command and `resto` is empty.
void Dividir(const std::string& linea, std::string& orden, std::string& resto) {
    const auto p = linea.find(' ');
    orden = Mayusculas(linea.substr(0, p));
    resto = p == std::string::npos ? "" : linea.substr(p + 1);
}

// "FROM:<a@b> SIZE=10" gives "a@b", and the empty sender "<>" gives "". Text without a bracket
// pair comes back whole.
std::string Direccion(const std::string& s) {
    const auto a = s.find('<'), b = s.find('>');
    return a != std::string::npos && b != std::string::npos && b > a ? s.substr(a + 1, b - a - 1) : s;
}

} // namespace

ServidorPrueba::ServidorPrueba() {
    escucha_ = Escuchar(puerto_);
}

ServidorPrueba::~ServidorPrueba() {
    // A derived destructor has normally called Parar already; this second call then finds the
    // thread joined and the descriptor at -1, and does nothing more.
    Parar();
}

// Not called from the base constructor, because the thread calls Atender, which is pure virtual
// there and uses members of the derived class.
void ServidorPrueba::Arrancar() {
    hilo_ = std::thread([this] {
        while (!parar_) {
            // The short wait lets the loop look at `parar_` again about every 50 ms when no client
            // comes.
            const int c = Aceptar(escucha_, 50);
            if (c < 0) continue;
            Atender(c);
            close(c);
        }
    });
}

void ServidorPrueba::Parar() {
    parar_ = true;
    // The join comes before the close, so the thread never polls a descriptor that is closed or
    // reused. It also waits for a connection in progress until its Atender returns.
    if (hilo_.joinable()) hilo_.join();
    if (escucha_ >= 0) close(escucha_);
    escucha_ = -1;
}

int ServidorPrueba::Secuencia() {
    // Incremented before use, so the first event gets 1 and the default 0 of the records means not
    // numbered.
    return ++contador;
}

// Lets the system pick a free port by listening on it, then closes the listener. Gives 0 if no
// listener could be opened.
int PuertoCerrado() {
    int puerto = 0;
    const int fd = Escuchar(puerto);
    if (fd >= 0) close(fd);
    return puerto;
}

// Reads one byte at a time so that nothing past the newline is taken: the HTTP body is read
// straight from the socket afterwards. The 10 s limit applies to each byte, not to the line.
// Returns false on timeout, error or a closed connection.
bool LeerLinea(int fd, std::string& linea) {
    linea.clear();
    char c;
    while (true) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 10000) <= 0) return false;
        if (read(fd, &c, 1) != 1) return false;
        if (c == '\n') break;
        linea += c;
    }
    if (!linea.empty() && linea.back() == '\r') linea.pop_back();
    return true;
}

void EscribirTodo(int fd, const std::string& datos) {
    std::size_t hecho = 0;
    while (hecho < datos.size()) {
        // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a write to a
        // closed connection into an error; otherwise SIGPIPE would by default end the whole test
        // program.
        const ssize_t n = send(fd, datos.data() + hecho, datos.size() - hecho, MSG_NOSIGNAL);
        if (n <= 0) return;
        hecho += static_cast<std::size_t>(n);
    }
}

// ---------------------------------------------------------------------------

std::vector<CorreoRecibido> SumideroSmtp::Correos() const {
    std::lock_guard<std::mutex> l(mutex_);
    return correos_;
}

std::vector<std::string> SumideroSmtp::Autenticaciones() const {
    std::lock_guard<std::mutex> l(mutex_);
    return autenticaciones_;
}

void SumideroSmtp::RechazarAutenticacion() {
    std::lock_guard<std::mutex> l(mutex_);
    rechazarAutenticacion_ = true;
}

void SumideroSmtp::RechazarDestinatario(const std::string& direccion) {
    std::lock_guard<std::mutex> l(mutex_);
    // Compared exactly, case included, with what stands between the angle brackets of RCPT, so it
    // must be the bare address.
    rechazados_.push_back(direccion);
}

void SumideroSmtp::Atender(int c) {
    EscribirTodo(c, "220 sumidero ESMTP\r\n");
    CorreoRecibido actual;
    std::string linea, orden, resto;
    while (LeerLinea(c, linea)) {
        Dividir(linea, orden, resto);
        if (orden == "EHLO") {
            // "250-" marks a line that more lines follow; the last one needs "250 " with a space,
            // or the client would keep waiting.
            EscribirTodo(c, "250-sumidero\r\n250-AUTH PLAIN\r\n250 SIZE 100000000\r\n");
        } else if (orden == "HELO" || orden == "NOOP") {
            EscribirTodo(c, "250 ok\r\n");
        } else if (orden == "AUTH") {
            std::string mecanismo, dato;
            Dividir(resto, mecanismo, dato);
            // The client may send its credentials on the AUTH line itself or wait for the 334
            // prompt and send them on the next line. Both end up in `dato`.
            if (dato.empty()) {
                EscribirTodo(c, "334 \r\n");
                if (!LeerLinea(c, dato)) return;
            }
            std::lock_guard<std::mutex> l(mutex_);
            // Recorded before the verdict, so refused logins are listed too.
            autenticaciones_.push_back(Decodificar64(dato));
            EscribirTodo(c, rechazarAutenticacion_ ? "535 5.7.8 Authentication credentials invalid\r\n" : "235 ok\r\n");
        } else if (orden == "MAIL") {
            // Starts from an empty message, so a second mail on the same connection does not
            // inherit recipients or text.
            actual = {};
            actual.remitente = Direccion(resto);
            EscribirTodo(c, "250 ok\r\n");
        } else if (orden == "RCPT") {
            std::lock_guard<std::mutex> l(mutex_);
            if (std::find(rechazados_.begin(), rechazados_.end(), Direccion(resto)) != rechazados_.end()) {
                EscribirTodo(c, "550 5.1.1 Mailbox unavailable\r\n");
                // Only this recipient is left out; those accepted before stay in the message.
                continue;
            }
            actual.destinatarios.push_back(Direccion(resto));
            EscribirTodo(c, "250 ok\r\n");
        } else if (orden == "DATA") {
            EscribirTodo(c, "354 adelante\r\n");
            // A lone "." ends the message. SMTP senders double a dot that starts a line, so "..x"
            // is stored as ".x". Each line is kept with "\n" in place of its CRLF.
            while (LeerLinea(c, linea) && linea != ".")
                actual.datos += (linea.rfind("..", 0) == 0 ? linea.substr(1) : linea) + "\n";
            {
                std::lock_guard<std::mutex> l(mutex_);
                actual.secuencia = Secuencia();
                correos_.push_back(actual);
            }
            EscribirTodo(c, "250 guardado\r\n");
        } else if (orden == "RSET") {
            EscribirTodo(c, "250 ok\r\n");
        } else if (orden == "QUIT") {
            EscribirTodo(c, "221 adios\r\n");
            return;
        } else {
            EscribirTodo(c, "502 no\r\n");
        }
    }
}

// ---------------------------------------------------------------------------

void ServidorHttpPrueba::Responder(const std::string& ruta, const std::string& cuerpo, int estado) {
    std::lock_guard<std::mutex> l(mutex_);
    // A later call for the same path replaces the earlier reply.
    respuestas_[ruta] = {cuerpo, estado};
}

std::vector<PeticionRecibida> ServidorHttpPrueba::Peticiones() const {
    std::lock_guard<std::mutex> l(mutex_);
    return peticiones_;
}

// Serves one request per connection: the reply announces "Connection: close", and the accept loop
// closes the socket on return.
void ServidorHttpPrueba::Atender(int c) {
    PeticionRecibida p;
    std::string linea;
    if (!LeerLinea(c, linea)) return;
    // The target lies between the first and the last space: in "GET /a?b=1 HTTP/1.1" they are at 3
    // and 10, which gives the six characters "/a?b=1". A line with fewer than two spaces is
    // dropped without a reply.
    const auto a = linea.find(' '), b = linea.rfind(' ');
    if (a == std::string::npos || b <= a) return;
    p.metodo = linea.substr(0, a);
    p.ruta = linea.substr(a + 1, b - a - 1);
    while (LeerLinea(c, linea) && !linea.empty()) {
        const auto dp = linea.find(':');
        if (dp == std::string::npos) continue;
        std::string nombre = linea.substr(0, dp), valor = linea.substr(dp + 1);
        for (char& ch : nombre)
            ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        // For a value of blanks only, the search gives npos and erase empties the string.
        valor.erase(0, valor.find_first_not_of(' '));
        p.cabeceras[nombre] = valor;
    }
    const long largo = p.cabeceras.count("content-length") ? std::stol(p.cabeceras["content-length"]) : 0;
    p.cuerpo.resize(static_cast<std::size_t>(std::max(0L, largo)));
    // read may return less than asked for, so it repeats until the announced length is there or
    // the connection ends.
    for (std::size_t hecho = 0; hecho < p.cuerpo.size();) {
        const ssize_t n = read(c, p.cuerpo.data() + hecho, p.cuerpo.size() - hecho);
        if (n <= 0) break;
        hecho += static_cast<std::size_t>(n);
    }
    std::string cuerpo;
    int estado = 200;
    {
        std::lock_guard<std::mutex> l(mutex_);
        p.secuencia = Secuencia();
        // Looked up without the query, though the record keeps it. With no "?" find gives npos and
        // the whole path is used.
        const auto r = respuestas_.find(p.ruta.substr(0, p.ruta.find('?')));
        if (r != respuestas_.end()) std::tie(cuerpo, estado) = r->second;
        peticiones_.push_back(p);
    }
    EscribirTodo(c, "HTTP/1.1 " + std::to_string(estado) + (estado == 200 ? " OK" : " Error") +
                        "\r\nContent-Type: text/html\r\nConnection: close\r\nContent-Length: " +
                        std::to_string(cuerpo.size()) + "\r\n\r\n" + cuerpo);
}

// ---------------------------------------------------------------------------

void ServidorFtpPrueba::PonerArchivo(const std::string& ruta, const std::string& datos) {
    std::lock_guard<std::mutex> l(mutex_);
    // The key must have no leading slash, since Atender strips those from the names it looks up.
    archivos_[ruta] = datos;
}

void ServidorFtpPrueba::CrearCarpeta(const std::string& carpeta) {
    std::lock_guard<std::mutex> l(mutex_);
    carpetas_.push_back(carpeta);
}

std::map<std::string, std::string> ServidorFtpPrueba::Archivos() const {
    std::lock_guard<std::mutex> l(mutex_);
    return archivos_;
}

std::vector<OrdenFtp> ServidorFtpPrueba::Ordenes() const {
    std::lock_guard<std::mutex> l(mutex_);
    return ordenes_;
}

void ServidorFtpPrueba::RechazarEntrada() {
    std::lock_guard<std::mutex> l(mutex_);
    rechazarEntrada_ = true;
}

void ServidorFtpPrueba::Atender(int c) {
    EscribirTodo(c, "220 ftp de prueba\r\n");
    std::string carpeta; // "" is the root
    int pasivo = -1;
    auto cerrarPasivo = [&] {
        if (pasivo >= 0) close(pasivo);
        pasivo = -1;
    };
    // Turns a name from a command into a key of `archivos_`: "b.xml" in folder "html" gives
    // "html/b.xml", and "/a.zip" at the root gives "a.zip".
    auto ruta = [&](std::string nombre) {
        while (!nombre.empty() && nombre[0] == '/')
            nombre.erase(0, 1);
        return carpeta.empty() ? nombre : carpeta + "/" + nombre;
    };
    std::string linea, orden, resto;
    while (LeerLinea(c, linea)) {
        Dividir(linea, orden, resto);
        {
            // This lock has to end before the branches below, which take the same non-recursive
            // mutex again.
            std::lock_guard<std::mutex> l(mutex_);
            ordenes_.push_back({Secuencia(), linea});
        }
        if (orden == "USER") {
            EscribirTodo(c, "331 clave\r\n");
        } else if (orden == "PASS") {
            std::lock_guard<std::mutex> l(mutex_);
            EscribirTodo(c, rechazarEntrada_ ? "530 Login incorrect.\r\n" : "230 dentro\r\n");
        } else if (orden == "PWD") {
            EscribirTodo(c, "257 \"/\"\r\n");
        } else if (orden == "CWD") {
            std::string destino = resto;
            while (!destino.empty() && destino[0] == '/')
                destino.erase(0, 1);
            std::lock_guard<std::mutex> l(mutex_);
            // The target is taken from the root, not from the current folder, and must be one
            // given to CrearCarpeta; a folder that only appears in a file's path does not count.
            if (destino.empty() || std::find(carpetas_.begin(), carpetas_.end(), destino) != carpetas_.end()) {
                carpeta = destino;
                EscribirTodo(c, "250 ok\r\n");
            } else {
                EscribirTodo(c, "550 no existe\r\n");
            }
        } else if (orden == "TYPE") {
            EscribirTodo(c, "200 ok\r\n");
        } else if (orden == "EPSV" || orden == "PASV") {
            // Each passive command opens a fresh listener, so one left from an unused earlier
            // command is closed first.
            cerrarPasivo();
            int puerto = 0;
            pasivo = Escuchar(puerto);
            char buf[128];
            // PASV sends the port as two bytes: 50000 goes out as 195,80, since 195 * 256 + 80 =
            // 50000. EPSV sends it whole.
            if (orden == "EPSV")
                std::snprintf(buf, sizeof buf, "229 Entering Extended Passive Mode (|||%d|)\r\n", puerto);
            else
                std::snprintf(buf, sizeof buf, "227 Entering Passive Mode (127,0,0,1,%d,%d)\r\n", puerto / 256,
                              puerto % 256);
            EscribirTodo(c, buf);
        } else if (orden == "STOR") {
            EscribirTodo(c, "150 adelante\r\n");
            const int d = Aceptar(pasivo, 10000);
            std::string datos;
            char buf[8192];
            // The client marks the end of the file by closing the data connection, which makes
            // read return 0.
            for (ssize_t n; d >= 0 && (n = read(d, buf, sizeof buf)) > 0;)
                datos.append(buf, static_cast<std::size_t>(n));
            if (d >= 0) close(d);
            cerrarPasivo();
            {
                std::lock_guard<std::mutex> l(mutex_);
                archivos_[ruta(resto)] = datos;
            }
            EscribirTodo(c, "226 hecho\r\n");
        } else if (orden == "SIZE" || orden == "RETR" || orden == "DELE" || orden == "MDTM") {
            std::string datos;
            bool existe;
            {
                // The content is copied under the lock, so the transfer below does not keep the
                // test thread waiting for the mutex.
                std::lock_guard<std::mutex> l(mutex_);
                const auto it = archivos_.find(ruta(resto));
                existe = it != archivos_.end();
                if (existe) datos = it->second;
                if (existe && orden == "DELE") archivos_.erase(it);
            }
            // MDTM is refused even for a file that exists, as no dates are kept.
            if (!existe || orden == "MDTM") {
                EscribirTodo(c, "550 no existe\r\n");
            } else if (orden == "SIZE") {
                EscribirTodo(c, "213 " + std::to_string(datos.size()) + "\r\n");
            } else if (orden == "DELE") {
                EscribirTodo(c, "250 borrado\r\n");
            } else {
                EscribirTodo(c, "150 adelante\r\n");
                const int d = Aceptar(pasivo, 10000);
                if (d >= 0) {
                    EscribirTodo(d, datos);
                    // Closing the data connection tells the client that the file is complete; the
                    // 226 follows on the control connection.
                    close(d);
                }
                cerrarPasivo();
                EscribirTodo(c, "226 hecho\r\n");
            }
        } else if (orden == "QUIT") {
            EscribirTodo(c, "221 adios\r\n");
            break;
        } else {
            EscribirTodo(c, "502 no\r\n");
        }
    }
    // Covers a client that leaves after EPSV or PASV without making a transfer.
    cerrarPasivo();
}
