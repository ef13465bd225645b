#pragma once

#include "listings/Cls2004ListaParSql.h"
#include "listings/ContextoListagem.h"

#include <QList>
#include <QString>

class QWidget;

// The touch prompts of a listing's placeholders on the text listing print screen: the listing
// engine's prompts (one input per distinct type and label, suggested values from the
// parameters) install themselves here. Without them the screen builds no inputs and prints
// with the suggested values, as a direct print does.
class PerguntasListagemDOS
{
public:
    virtual ~PerguntasListagemDOS();
    // Builds the inputs of the placeholders of `sql` (configuration tokens already replaced)
    // inside `area`, in ring order; none when the SQL has no placeholder.
    virtual QList<QWidget *> Criar(QWidget *area, const QString &sql, const Cls2004ListaParSql &parametros,
                                   const ContextoListagem &contexto) = 0;
    // The SQL with every placeholder replaced by its input's value and the label tokens filled.
    virtual QString ConstruirSQLFinal(const QString &sql) = 0;

    // The installed factory; null when none.
    using Fabrica = PerguntasListagemDOS *(*)();
    static Fabrica Instalada();
    static void Define(Fabrica fabrica);
};
