#pragma once

#include "config/cls2004ListaCfg.h"

#include <QDate>
#include <QString>

// What a listing run needs to know of the terminal that asks for it. The caller fills it
// (the work screens from their work context); the listing engine never reads the
// terminal's globals.
struct ContextoListagem
{
    // The logged-in operator's code; part of temporary-table names.
    QString CodigoOperador;
    // The business date: the date of need of the requirements rows.
    QDate DataTrabalho;
    // Today's date for date placeholders left empty; invalid means Clock::Today().
    QDate Hoje;
    // The ERP configuration's link to the accounting database ("[[CTB]]").
    QString LigacaoCTB;
    // The average-cost lock date, "yyyy-MM-dd" ("PMC" in a date placeholder).
    QString PmcData = QStringLiteral("1900-01-01");
    // The company name and the logged-in user's name: the author data of a new definition.
    QString NomeEmpresa;
    QString NomeUtilizador;
    // The application's internal number; part of the keys of a definition's sealed records.
    qint32 AppIDInterna = 24;
    // The captions and decimals of the configuration tokens ("#ProdutoST1#" ...).
    cls2004ListaCfg Cfg;
};
