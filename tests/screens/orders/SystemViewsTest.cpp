/*
 * Opens MONT's order list and the group lists of CORTE and EMBAL on the demo plant. For each, it
 * checks that a system view names the columns the query returns and shows the operator the listed
 * column and caption pairs. The order list query runs once, and its field names serve all three
 * order-list views.
 */
#include "GroupListFixture.h"
#include "SystemViewReading.h"

#include "base/cls2004MotorSQL.h"
#include "screens/orders/ConsultaListaEnc.h"

namespace {

using SystemViewsOfTheOrderLists = DemoPlantTest;

// The order list of a station of each type that has one, and the two group lists.
TEST_P(SystemViewsOfTheOrderLists, NameEveryColumnOfTheListAndShowWhatTheOperatorReads)
{
    FiltroListaEnc f;
    f.tipoPosto = 1;
    f.idPosto = mont;
    f.hoje = today;
    QString sql;
    bool recusada = false;
    const QStringList encomendas =
        ExecutaListaEnc(Db(), f, cls2004MotorSQL::For(Db()), sql, recusada).FieldNames();
    // Views 305005, 305006 and 305007, one for each of station types 1 to 3, are each checked
    // against the type-1 query's field names.
    for (qint32 tipo = 1; tipo <= 3; ++tipo)
        ExpectSystemViewShows(Db(), 305004 + tipo, encomendas,
                              {{"MyState", "Estado"}, {"Designacao", "Documento"}, {"Cliente", "Cliente"},
                               {"DataX", "Entrega"}});

    ParametrosListaGrupos p;
    p.idPosto = corte;
    p.idAss = mont;
    p.mostraGrupo = true;
    p.hoje = today;
    const QList<QPair<QString, QString>> grupos = {
        {"MyState", "Estado"}, {"Designacao", "Designação"}, {"Cliente", "Cliente"}, {"DataX", "Entrega"}};
    ExpectSystemViewShows(Db(), 305001, AbreListaGrupos(Db(), ListaGrupos::Pecas, p).FieldNames(), grupos);
    p.idPosto = embal;
    p.idAss = 0;
    ExpectSystemViewShows(Db(), 305010, AbreListaGrupos(Db(), ListaGrupos::Posicoes, p).FieldNames(), grupos);
}

VORTA_INSTANTIATE_ENGINES(SystemViewsOfTheOrderLists);

} // namespace
