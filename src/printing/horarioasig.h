#pragma once
// The timetable of one subject: its placed sessions written into the scratch
// table horarioasig (one row per period, or half period, one column per day)
// and the landscape report of that table, Monday to Friday.

#include "platform/medidas.h"
#include "printing/pagina.h"

#include <string>

// Fills horarioasig with the sessions of the subject name whose abbreviation
// is abrev (Latin-1). False, with the table untouched, for an empty or
// unknown abbreviation or without a scratch database. maxSesionesCelda: the
// most sessions found in one day and row.
bool RellenarHorarioAsig(const std::string& abrev, int& maxSesionesCelda);

// The report of horarioasig: title TextoHorario + " - " + textoAsignatura.
DocumentoImpreso InformeHorarioAsig(const std::string& textoAsignatura, int maxSesionesCelda,
                                    const MedidorTexto& medidor);
