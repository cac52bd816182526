#pragma once
// Name resolution and the derived tables of the model: per-line auxiliary
// records, connection line lists and cell tables, time-of-day minutes of the
// two time frames and the table of overlapping half periods.

// Lines naming each connection number (as NCON or NCONFLEX), 0 to 999.
extern int NumLineasConexion[1000];

// Does its work only while ClavesPendientes is set. 1 when done or nothing
// to do; 0 after a memory failure or a connection with too many lines.
int AsignaClav();
// The derived tables up to date: the intervals of the day and AsignaClav,
// while ClavesPendientes says the model changed under them. Whatever uses
// them (the checks, the preparation, the engine, printing, the windows) calls
// this at its entry; whatever changes the model only sets ClavesPendientes.
// AsignaClav's answer.
int ActualizarTablasDerivadas();
// Releases ListaAuxAsig.
void LiberarAuxAsig();

struct RegHoraMarco;
// A half period's start ("hh:mm", a blank or other character read as 0) and
// length (its leading digits; 55 when none) in minutes, as the preparation
// reads them into inicioMinutos and duracionMinutos.
int MinutosInicioFranja(const RegHoraMarco& h);
int MinutosDuracionFranja(const RegHoraMarco& h);

// Whether half period franjaB of frame marcoB overlaps franjaA of marcoA.
bool SuperponenFranjas(int marcoA, int franjaA, int marcoB, int franjaB);
// Whether sesion placed at posicion overlaps, within the day, the position of otra.
bool SuperponeSesion(int sesion, int otra, int posicion);
// Whether two placed sessions are at the same time of the same day.
bool CoincidenSesiones(int a, int b);
