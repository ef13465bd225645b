/*
 * Start-up globals; both time-outs start at 120 seconds.
 */
#include "MVGlobais.h"

QString TextoLigacao;
qint32 TempoLigacao = 120;
qint32 TempoComando = 120;
QString FicheiroAjuda;
cls2004MotorSQL MotorSQL;
