#pragma once
// Stand-ins of the remote services on 127.0.0.1: an SMTP sink that keeps
// every message, an HTTP server that records every request, and an FTP
// server with passive transfers over files kept in memory. Each listens on a
// port of its own from its creation and stops when it goes. Every recorded
// event carries a number from one counter shared by all, so a test can tell
// the order of events across servers.

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class ServidorPrueba {
public:
    ServidorPrueba();
    virtual ~ServidorPrueba();
    ServidorPrueba(const ServidorPrueba&) = delete;
    ServidorPrueba& operator=(const ServidorPrueba&) = delete;
    int Puerto() const { return puerto_; }

protected:
    // Starts accepting; call at the end of the derived constructor.
    void Arrancar();
    // Stops accepting and waits; call at the start of the derived destructor.
    void Parar();
    virtual void Atender(int conexion) = 0;
    static int Secuencia();
    mutable std::mutex mutex_;

private:
    int escucha_ = -1;
    int puerto_ = 0;
    std::atomic<bool> parar_{false};
    std::thread hilo_;
};

// A port on 127.0.0.1 where nothing listens.
int PuertoCerrado();

// Line-by-line reading and writing on a socket.
bool LeerLinea(int fd, std::string& linea);
void EscribirTodo(int fd, const std::string& datos);

struct CorreoRecibido {
    int secuencia = 0;
    std::string remitente;
    std::vector<std::string> destinatarios;
    std::string datos; // the message as sent, headers and body
};

class SumideroSmtp : public ServidorPrueba {
public:
    SumideroSmtp() { Arrancar(); }
    ~SumideroSmtp() override { Parar(); }
    std::vector<CorreoRecibido> Correos() const;
    // The decoded "AUTH PLAIN" answers received ("\0user\0password").
    std::vector<std::string> Autenticaciones() const;
    // From now on every login is refused (535), and mail to `direccion` (550).
    void RechazarAutenticacion();
    void RechazarDestinatario(const std::string& direccion);

protected:
    void Atender(int conexion) override;

private:
    std::vector<CorreoRecibido> correos_;
    std::vector<std::string> autenticaciones_;
    bool rechazarAutenticacion_ = false;
    std::vector<std::string> rechazados_;
};

struct PeticionRecibida {
    int secuencia = 0;
    std::string metodo, ruta;                     // ruta with its query
    std::map<std::string, std::string> cabeceras; // names in lower case
    std::string cuerpo;
};

class ServidorHttpPrueba : public ServidorPrueba {
public:
    ServidorHttpPrueba() { Arrancar(); }
    ~ServidorHttpPrueba() override { Parar(); }
    // The reply body for requests whose path (without query) is `ruta`, with
    // the HTTP status `estado`; others get "" and 200.
    void Responder(const std::string& ruta, const std::string& cuerpo, int estado = 200);
    std::vector<PeticionRecibida> Peticiones() const;

protected:
    void Atender(int conexion) override;

private:
    std::map<std::string, std::pair<std::string, int>> respuestas_;
    std::vector<PeticionRecibida> peticiones_;
};

struct OrdenFtp {
    int secuencia = 0;
    std::string orden; // the command line as received
};

class ServidorFtpPrueba : public ServidorPrueba {
public:
    ServidorFtpPrueba() { Arrancar(); }
    ~ServidorFtpPrueba() override { Parar(); }
    // Files by path from the root ("a.zip", "html/b.xml"); folders are made by naming them.
    void PonerArchivo(const std::string& ruta, const std::string& datos);
    void CrearCarpeta(const std::string& carpeta);
    std::map<std::string, std::string> Archivos() const;
    std::vector<OrdenFtp> Ordenes() const;
    // From now on every login is refused (530).
    void RechazarEntrada();

protected:
    void Atender(int conexion) override;

private:
    bool rechazarEntrada_ = false;
    std::map<std::string, std::string> archivos_;
    std::vector<std::string> carpetas_;
    std::vector<OrdenFtp> ordenes_;
};
