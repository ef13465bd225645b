#pragma once

#include "cls2004MotorSQL.h"

#include <QString>

// Globals of the start-up that every part of the terminal reads.

// The connection string of the ERP database for the whole run (password restored).
extern QString TextoLigacao;
// Connection and command time-outs in seconds given to every connection the system opens.
extern qint32 TempoLigacao;
extern qint32 TempoComando;
// Full path of the program's help (set by the start-up as its first step).
extern QString FicheiroAjuda;
// The one SQL dialect object of the run; SQLEngine 0 until the start-up calls Iniciar.
extern cls2004MotorSQL MotorSQL;
