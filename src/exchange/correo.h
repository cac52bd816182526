#pragma once
// E-mail of timetables without the window: the address check, the account of
// the e-mail settings, the job that lists what is sent, its file for the
// external sender and its messages for SMTP.

#include "exchange/red.h"

#include <string>
#include <vector>

// DireccionCorreoValida (platform/texto.h): one address, nothing a job file
// or a list could read as more.
bool EsEmailValido(const char* texto);
// The administration's addresses: one or more, separated by "," or ";", each valid.
bool EsListaEmailValida(const std::string& texto);

// The account of the configuration tab, texts in Latin-1.
struct CuentaCorreo {
    std::string remitente, smtp, usuario, clave, puerto;
    bool gmail = false, autSegura = false;
};
CuentaCorreo CuentaDeConfigEmail();
void GuardarCuentaEnConfigEmail(const CuentaCorreo& c);
// The leading decimal number of the port text; 0 when there is none.
int PuertoSmtp(const std::string& texto);

// One recipient of a job: the address and the files sent to it ("" for none).
struct DestinoCorreo {
    std::string email, archi1, archi2;
};

// A teacher job (one message per destination) or an administration job (one
// message to the addresses of its single destination).
struct TrabajoCorreo {
    bool administracion = false;
    CuentaCorreo cuenta;
    std::string asunto;
    std::vector<std::string> lineas; // the whole message text
    std::vector<DestinoCorreo> destinos;
};

// The job file's text: CONFIG first, then PROF1... or ADMINISTRACION, with
// the first 20 text lines.
std::string TextoTrabajoCorreo(const TrabajoCorreo& t);
// "CorreoGmail.ini" of the ZTEMP folder, and its write: the file replaces any
// earlier job and only its owner may read it (it holds the password). It goes
// when its sender ends, and at the latest when the program ends, whichever
// way: a return, exit, or a signal that ends it (a kill the program cannot
// see leaves it to the next start, BorrarTrabajoCorreoAnterior).
std::string RutaTrabajoCorreo();
// A value that would break the file's lines (a line break in any text, an
// address that is not one address) refuses the whole job: the key of the
// first such value in `motivo`, and no file.
bool EscribirTrabajoCorreo(const TrabajoCorreo& t, std::string* motivo = nullptr);
// The key of the first value of `t` that may not be written; empty when none.
std::string ValorNoValidoTrabajo(const TrabajoCorreo& t);

// The messages the job sends through SMTP, with every text line.
std::vector<MensajeCorreo> MensajesTrabajo(const TrabajoCorreo& t);
// The SMTP server of the account.
ExtremoRed ServidorSmtp(const CuentaCorreo& c);

// The lines of a text ("\r\n" or "\n"), without a last empty one.
std::vector<std::string> LineasTexto(const std::string& texto);

// Starts the external sender of `programa` ("EnviarGmail.exe") on the job
// file with "importar" and the window identifier, and removes the job file
// once it exits. False, with `motivo`, when it cannot be started; the job
// file is then removed at once.
bool EjecutarEnviarGmail(const std::string& programa, const void* ventana, std::string& motivo);

// The job file a program that ended before its sender left in the program
// folder `carpetaPrograma`; for the start, while no other copy can run there.
void BorrarTrabajoCorreoAnterior(const std::string& carpetaPrograma);

// A PDF of the administration's in the ZTEMP folder: "<nombre>.pdf" ("Prof", "Grup").
std::string RutaPdfCorreo(const std::string& nombre);
// The PDF of one teacher's or group's timetable in the ZTEMP folder, named
// after its kind, its record's number and its abbreviation
// ("Profesor_3_JAV.pdf", "Grupo_1_JAV.pdf"), so that no two attachments of a
// run share a file: neither a teacher and a group of one abbreviation nor
// "A/B" and "A_B" ("/" cannot be part of a file name and becomes "_").
enum class HorarioCorreo { Profesor, Grupo };
std::string RutaPdfCorreo(HorarioCorreo tipo, int registro, const std::string& abrev);
