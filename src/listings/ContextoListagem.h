#pragma once

#include "config/cls2004ListaCfg.h"

#include <QDate>
#include <QString>

class Cls2004DadosEmpresa;
class ConfigBase;
class cls2004UserTarvo;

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

// The context of a listing that the terminal runs (from a screen, the listing chooser or
// the label printer): the operator, the work date, the company, and the ERP configuration's
// values (the link to the accounting database for "[[CTB]]", the average-cost lock date,
// the captions and decimals of the configuration tokens). Every place that runs a listing
// at the terminal takes its context from here, so none of them can leave a value out.
// The caller hands the run's instances (UserTarvo(), ConfigGlobal(), ListaCfg(),
// DadosEmpresa()). Never fails.
ContextoListagem ContextoListagemTerminal(const cls2004UserTarvo &operador, const QDate &dataTrabalho,
                                          const ConfigBase &configuracao, const cls2004ListaCfg &valores,
                                          const Cls2004DadosEmpresa &empresa);
