#include "GroupListFixture.h"

#include "base/cls2004MotorSQL.h"
#include "platform/db/Recordset.h"

#include <algorithm>

namespace {

class GroupListQueryTest : public DemoPlantTest
{
protected:
    // What the list of a station shows in a mode: "kind designation state station" rows.
    QStringList Corte(ModoListaGrupos modo, const QString &filter = {}, qint32 associated = -1,
                      const QStringList &columns = {QStringLiteral("DescTipo"), QStringLiteral("Designacao"),
                                                    QStringLiteral("MyState"), QStringLiteral("CodWPT")})
    {
        ParametrosListaGrupos p;
        p.idPosto = corte;
        p.idAss = associated < 0 ? mont : associated;
        p.mostraGrupo = true;
        p.modo = modo;
        p.filtroVista = filter;
        p.hoje = today;
        return BothWays(ListaGrupos::Pecas, p, columns);
    }
    // The rows as the screens open the list (keys read ahead, then bound), checked against the
    // one statement that looks the keys up itself.
    QStringList BothWays(ListaGrupos lista, ParametrosListaGrupos p, const QStringList &columns)
    {
        QVariantList v;
        const cls2004MotorSQL m = cls2004MotorSQL::For(Db());
        const QStringList alone =
            Rows(lista == ListaGrupos::Pecas ? SQLListaGrpEnc(m, p, v) : SQLListaGrpPos(m, p, v), v, columns);
        QString sql;
        const Recordset r = AbreListaGrupos(Db(), lista, p, &sql);
        QStringList opened;
        for (int i = 0; i < r.RecordCount(); ++i) {
            QStringList row;
            for (const QString &c : columns)
                row << Recordset::ToText(r.At(i, r.FieldIndex(c))).trimmed();
            opened << row.join(u' ').trimmed();
        }
        std::sort(opened.begin(), opened.end());
        EXPECT_EQ(opened, alone) << sql.toStdString();
        return opened;
    }
    QStringList Embal(ModoListaGrupos modo, bool groups = true,
                      const QStringList &columns = {QStringLiteral("DescTipo"), QStringLiteral("Designacao"),
                                                    QStringLiteral("MyState"), QStringLiteral("Codigo")})
    {
        ParametrosListaGrupos p;
        p.idPosto = embal;
        p.mostraGrupo = groups;
        p.modo = modo;
        p.hoje = today;
        return BothWays(ListaGrupos::Posicoes, p, columns);
    }
};

// The demo: ENC 2026/1 is cut and assembled at MONT, ENC 2026/2 is cut (and in line at
// MONT), ENC 2026/3 waits in line at CORTE, and ENC 2026/4 and /5 went to production as one
// group, whose pieces are in line at CORTE. CORTE's associated station is MONT.
TEST_P(GroupListQueryTest, CorteListsItsGroupItsOrdersAndTheTwinWorkOfMontInEachMode)
{
    const QString grupo = QStringLiteral("Grupo Lote de portas ");
    EXPECT_EQ(Corte(ModoListaGrupos::Posto),
              (QStringList {QStringLiteral("Encomenda ENC 2026/2 0 MONT"),
                            QStringLiteral("Encomenda ENC 2026/3 0 CORTE"), grupo + QStringLiteral("0 CORTE")}));
    EXPECT_EQ(
        Corte(ModoListaGrupos::EmLinha),
        (QStringList {QStringLiteral("Encomenda ENC 2026/3 -1 MONT"), QStringLiteral("Encomenda ENC 2026/4 -1 MONT"),
                      QStringLiteral("Encomenda ENC 2026/5 -1 MONT")}));
    EXPECT_EQ(
        Corte(ModoListaGrupos::Feitas),
        (QStringList {QStringLiteral("Encomenda ENC 2026/1 2 CORTE"), QStringLiteral("Encomenda ENC 2026/1 2 MONT"),
                      QStringLiteral("Encomenda ENC 2026/2 2 CORTE")}));
    // Without an associated station the list is CORTE's own.
    EXPECT_EQ(Corte(ModoListaGrupos::Posto, {}, 0),
              (QStringList {QStringLiteral("Encomenda ENC 2026/3 0 CORTE"), grupo + QStringLiteral("0 CORTE")}));
}

TEST_P(GroupListQueryTest, EmbalListsTheProductionGroupAndTheSingleOrdersWaitingForIt)
{
    // The shipping demo's orders go through EMBAL alone: one packed in part, two whole.
    EXPECT_EQ(Embal(ModoListaGrupos::Posto), (QStringList {QStringLiteral("Encomenda ENC 2026/6 1")}));
    EXPECT_EQ(Embal(ModoListaGrupos::EmLinha),
              (QStringList {QStringLiteral("Encomenda ENC 2026/1 -1"), QStringLiteral("Encomenda ENC 2026/2 -1"),
                            QStringLiteral("Encomenda ENC 2026/3 -1"),
                            QStringLiteral("Grupo Lote de portas -1 GRP 2026/1")}));
    EXPECT_EQ(Embal(ModoListaGrupos::Feitas),
              (QStringList {QStringLiteral("Encomenda ENC 2026/7 2"), QStringLiteral("Encomenda ENC 2026/8 2")}));
    // Without groups shown, the group's orders are single orders.
    EXPECT_EQ(Embal(ModoListaGrupos::EmLinha, false).size(), 5);
}

// A production group is read only while it has unfinished work at the station: a group of
// finished orders (the station's history) is not counted in POSTO and EM LINHA, while a group
// with unfinished work is counted whole, its finished orders included. FEITAS lists the
// finished group.
TEST_P(GroupListQueryTest, AProductionGroupIsCountedOnlyWhileItHasUnfinishedWork)
{
    const auto documento = [&](int numero) {
        return Db()
            .Scalar(QStringLiteral("SELECT IdDocumento FROM Documento WHERE NumDocumento = ?"), {numero})
            .toInt();
    };
    const qint64 demo =
        Db().Scalar(QStringLiteral("SELECT IdGrupo FROM PrdGrupo WHERE CodGrupo = 'GRP 2026/1'")).toLongLong();
    const qint64 historia =
        Db().InsertReturningId(QStringLiteral("INSERT INTO PrdGrupo (CodGrupo, DescGrupo, ActivoGrupo, ControloData) "
                                              "VALUES ('GRP 2025/9', 'Historia', 1, '2025-01-01')"),
                               {}, QStringLiteral("IdGrupo"));
    // ENC 2026/8, packed at EMBAL, was made in a group of its own.
    Db().Execute(QStringLiteral("UPDATE OrdemProducao SET IdGrupo = ? WHERE IdEntidade = ?"), {historia, documento(8)});
    for (ModoListaGrupos modo : {ModoListaGrupos::Posto, ModoListaGrupos::EmLinha}) {
        ParametrosListaGrupos p;
        p.idPosto = embal;
        p.mostraGrupo = true;
        p.modo = modo;
        LeChavesAbertas(Db(), ListaGrupos::Posicoes, p);
        ASSERT_TRUE(p.gruposAbertos);
        EXPECT_EQ(*p.gruposAbertos, QList<qint64> {demo});
        // Bound, the keys decide what is counted: with none, no group is read at all.
        p.gruposAbertos = QList<qint64> {};
        QVariantList v;
        EXPECT_FALSE(Rows(SQLListaGrpPos(cls2004MotorSQL::For(Db()), p, v), v, {QStringLiteral("DescTipo")})
                         .contains(QStringLiteral("Grupo")));
    }
    EXPECT_EQ(Embal(ModoListaGrupos::EmLinha),
              (QStringList {QStringLiteral("Encomenda ENC 2026/1 -1"), QStringLiteral("Encomenda ENC 2026/2 -1"),
                            QStringLiteral("Encomenda ENC 2026/3 -1"),
                            QStringLiteral("Grupo Lote de portas -1 GRP 2026/1")}));
    EXPECT_EQ(Embal(ModoListaGrupos::Feitas),
              (QStringList {QStringLiteral("Encomenda ENC 2026/7 2"), QStringLiteral("Grupo Historia 2 GRP 2025/9")}));
    // The finished order joins the demo group: the group is now partly done, and in POSTO.
    Db().Execute(QStringLiteral("UPDATE OrdemProducao SET IdGrupo = ? WHERE IdEntidade = ?"), {demo, documento(8)});
    EXPECT_TRUE(Embal(ModoListaGrupos::Posto).contains(QStringLiteral("Grupo Lote de portas 1 GRP 2026/1")));
    EXPECT_FALSE(Embal(ModoListaGrupos::EmLinha).contains(QStringLiteral("Grupo Lote de portas -1 GRP 2026/1")));
}

// The view's condition is applied once, to the whole list: it may name the station columns,
// and it filters the twin rows too.
TEST_P(GroupListQueryTest, TheViewConditionFiltersTheWholeListOnce)
{
    EXPECT_EQ(Corte(ModoListaGrupos::Posto, QStringLiteral("CodWPT = 'MONT'")),
              QStringList {QStringLiteral("Encomenda ENC 2026/2 0 MONT")});
    EXPECT_EQ(
        Corte(ModoListaGrupos::EmLinha, QStringLiteral("Numero >= 4")),
        (QStringList {QStringLiteral("Encomenda ENC 2026/4 -1 MONT"), QStringLiteral("Encomenda ENC 2026/5 -1 MONT")}));
    EXPECT_EQ(Corte(ModoListaGrupos::Posto, QStringLiteral("TipoI = 1")),
              QStringList {QStringLiteral("Grupo Lote de portas 0 CORTE")});
}

// An order's production orders closed five days ago: finished, shown in FEITAS while Dias
// is within DiasVisiveis, styled FEITA; a closed order without an end date counts 0 days.
TEST_P(GroupListQueryTest, ClosedWorkIsListedAsFinishedWithinTheVisibleDays)
{
    const qint32 enc3 = Db().Scalar(QStringLiteral("SELECT IdDocumento FROM Documento WHERE NumDocumento = 3")).toInt();
    Db().Execute(
        QStringLiteral("UPDATE OrdemProducao SET EstadoOrdem = 5, DtFimOrdem = '2026-12-25' WHERE IdEntidade = ?"),
        {enc3});
    struct Case
    {
        qint32 days;
        bool listed;
    };
    for (const Case c : {Case {10, true}, Case {5, true}, Case {4, false}}) {
        ParametrosListaGrupos p;
        p.idPosto = corte;
        p.mostraGrupo = true;
        p.modo = ModoListaGrupos::Feitas;
        p.diasVisiveis = c.days;
        p.hoje = today;
        QVariantList v;
        const QStringList rows = Rows(SQLListaGrpEnc(cls2004MotorSQL::For(Db()), p, v), v,
                                      {QStringLiteral("Designacao"), QStringLiteral("MyState"),
                                       QStringLiteral("StatusOrdem"), QStringLiteral("Dias")});
        EXPECT_EQ(rows.contains(QStringLiteral("ENC 2026/3 2 1 5")), c.listed)
            << c.days << ": " << rows.join(u'|').toStdString();
    }
    Db().Execute(QStringLiteral("UPDATE OrdemProducao SET DtFimOrdem = '' WHERE IdEntidade = ?"), {enc3});
    ParametrosListaGrupos p;
    p.idPosto = corte;
    p.modo = ModoListaGrupos::Feitas;
    p.diasVisiveis = 0;
    p.hoje = today;
    QVariantList v;
    EXPECT_TRUE(Rows(SQLListaGrpEnc(cls2004MotorSQL::For(Db()), p, v), v,
                     {QStringLiteral("Designacao"), QStringLiteral("Dias")})
                    .contains(QStringLiteral("ENC 2026/3 0")));
}

// Only orders and groups with unfinished work at the station are counted in POSTO, but each is
// counted whole: one line still waiting among finished ones makes a group or an order partly
// done, not waiting; with that line finished too it leaves POSTO for FEITAS.
TEST_P(GroupListQueryTest, OneUnfinishedLineKeepsAGroupOrAnOrderListedAndCountedWhole)
{
    const qint32 enc3 = Db().Scalar(QStringLiteral("SELECT IdDocumento FROM Documento WHERE NumDocumento = 3")).toInt();
    auto ultima = [&](const QString &onde) {
        return Db()
            .Scalar(QStringLiteral("SELECT MIN(IdWPecaLin) FROM WorkPecaLinha WHERE IdWPT = ? AND ") + onde, {corte})
            .toInt();
    };
    const qint32 doGrupo = ultima(QStringLiteral("IdGrp > 0"));
    const qint32 daEncomenda = ultima(QStringLiteral("IdDoc = %1").arg(enc3));
    Db().Execute(QStringLiteral("UPDATE WorkPecaLinha SET Estado = 2 WHERE IdWPT = ? AND ( IdGrp > 0 OR IdDoc = ? ) "
                                "AND IdWPecaLin NOT IN ( ?, ? )"),
                 {corte, enc3, doGrupo, daEncomenda});
    Db().Execute(QStringLiteral("UPDATE WorkPecaLinha SET Estado = -2 WHERE IdWPecaLin = ?"), {daEncomenda});
    const QString grupo = QStringLiteral("Grupo Lote de portas ");
    EXPECT_EQ(Corte(ModoListaGrupos::Posto, {}, 0),
              (QStringList {QStringLiteral("Encomenda ENC 2026/3 1 CORTE"), grupo + QStringLiteral("1 CORTE")}));
    Db().Execute(QStringLiteral("UPDATE WorkPecaLinha SET Estado = 2 WHERE IdWPecaLin IN ( ?, ? )"),
                 {doGrupo, daEncomenda});
    EXPECT_TRUE(Corte(ModoListaGrupos::Posto, {}, 0).isEmpty());
    EXPECT_TRUE(Corte(ModoListaGrupos::Feitas, {}, 0).contains(grupo + QStringLiteral("2 CORTE")));
}

// The twin station lists an order by its positions there that have piece lines; a position
// without any (its lines all of no position, IdWPeca 0, as at a pieces-only post) counts no
// more, and one line given back to it lists the order again.
TEST_P(GroupListQueryTest, TheTwinStationCountsOnlyPositionsWithPieceLines)
{
    const qint32 enc2 = Db().Scalar(QStringLiteral("SELECT IdDocumento FROM Documento WHERE NumDocumento = 2")).toInt();
    const QString twin = QStringLiteral("Encomenda ENC 2026/2 0 MONT");
    ASSERT_TRUE(Corte(ModoListaGrupos::Posto).contains(twin));
    const QString positions =
        QStringLiteral("SELECT IdWPeca FROM WorkPeca WHERE IdWPT = %1 AND IdDoc = %2").arg(mont).arg(enc2);
    const qint32 line =
        Db().Scalar(QStringLiteral("SELECT MIN(IdWPecaLin) FROM WorkPecaLinha WHERE IdWPeca IN ( %1 )").arg(positions))
            .toInt();
    const qint32 position =
        Db().Scalar(QStringLiteral("SELECT IdWPeca FROM WorkPecaLinha WHERE IdWPecaLin = ?"), {line}).toInt();
    ASSERT_GT(position, 0);
    Db().Execute(QStringLiteral("UPDATE WorkPecaLinha SET IdWPeca = 0 WHERE IdWPeca IN ( %1 )").arg(positions));
    EXPECT_FALSE(Corte(ModoListaGrupos::Posto).contains(twin));
    Db().Execute(QStringLiteral("UPDATE WorkPecaLinha SET IdWPeca = ? WHERE IdWPecaLin = ?"), {position, line});
    EXPECT_TRUE(Corte(ModoListaGrupos::Posto).contains(twin));
}

// A row's header is part of the row: a group without its PrdGrupo row and an order without
// its Documento row are not listed, at either list and at the twin station; an order without
// its U_Documento row is listed with an empty final client on a station's own rows, and not
// among the twin station's.
TEST_P(GroupListQueryTest, WorkWithoutItsHeaderIsNotListed)
{
    const auto documento = [&](int numero) {
        return Db()
            .Scalar(QStringLiteral("SELECT IdDocumento FROM Documento WHERE NumDocumento = ?"), {numero})
            .toInt();
    };
    auto listaCorte = [&] {
        return Corte(ModoListaGrupos::Posto, {}, -1,
                     {QStringLiteral("DescTipo"), QStringLiteral("Numero"), QStringLiteral("CodWPT"),
                      QStringLiteral("ClienteFinal")});
    };
    auto listaExped = [&] {
        return Embal(ModoListaGrupos::EmLinha, true,
                     {QStringLiteral("DescTipo"), QStringLiteral("Numero"), QStringLiteral("ClienteFinal")});
    };
    const QStringList antes = listaCorte();
    ASSERT_EQ(antes.size(), 3) << antes.join(u'|').toStdString();
    EXPECT_TRUE(antes.contains(QStringLiteral("Grupo 0 CORTE"))) << antes.join(u'|').toStdString();

    Db().Execute(QStringLiteral("DELETE FROM U_Documento WHERE IdDocumento IN ( ?, ? )"), {documento(2), documento(3)});
    EXPECT_EQ(listaCorte(), (QStringList {QStringLiteral("Encomenda 3 CORTE"), QStringLiteral("Grupo 0 CORTE")}));
    EXPECT_TRUE(listaExped().contains(QStringLiteral("Encomenda 2"))) << listaExped().join(u'|').toStdString();

    Db().Execute(QStringLiteral("DELETE FROM Documento WHERE IdDocumento IN ( ?, ?, ? )"),
                 {documento(1), documento(2), documento(3)});
    EXPECT_EQ(listaCorte(), QStringList {QStringLiteral("Grupo 0 CORTE")});
    EXPECT_EQ(listaExped(), QStringList {QStringLiteral("Grupo 0")});

    Db().Execute(QStringLiteral("DELETE FROM PrdGrupo"));
    EXPECT_TRUE(listaCorte().isEmpty()) << listaCorte().join(u'|').toStdString();
    EXPECT_TRUE(listaExped().isEmpty()) << listaExped().join(u'|').toStdString();
}

struct StyleCase
{
    const char *status, *state, *style;
};

class RowStyleTest : public ::testing::TestWithParam<StyleCase>
{
};

TEST_P(RowStyleTest, FollowsTheProductionOrdersThenTheState)
{
    const StyleCase c = GetParam();
    EXPECT_EQ(EstiloLinha(QString::fromLatin1(c.status), QString::fromLatin1(c.state)), QString::fromLatin1(c.style));
}

INSTANTIATE_TEST_SUITE_P(Rows, RowStyleTest,
                         ::testing::Values(StyleCase {"1", "0", "FEITA"}, StyleCase {"1", "1", "FEITA"},
                                           StyleCase {"0", "1", "PARTE"}, StyleCase {"0", "2", "CONCLUIDA"},
                                           StyleCase {"0", "3", "ANULADA"}, StyleCase {"0", "-1", "ABERTA"},
                                           StyleCase {"0", "0", "ABERTA"}, StyleCase {"", "", "ABERTA"}));

TEST(GroupListStates, CaptionsAndStyleSlots)
{
    QStringList captions;
    for (const ValorEstado &v : ValoresEstadoGrupos())
        captions << QStringLiteral("%1 %2").arg(v.valor).arg(v.legenda);
    EXPECT_EQ(
        captions,
        (QStringList {QStringLiteral("-2 Espera"), QStringLiteral("-1 Em Linha"), QStringLiteral("0 Para Execução"),
                      QStringLiteral("1 Parcial"), QStringLiteral("2 Concluida"), QStringLiteral("3 Anulada")}));
    EXPECT_EQ(SlotEstilo(QStringLiteral("FEITA")), 17);
    EXPECT_EQ(SlotEstilo(QStringLiteral("PARTE")), 1);
    EXPECT_EQ(SlotEstilo(QStringLiteral("CONCLUIDA")), 16);
    EXPECT_EQ(SlotEstilo(QStringLiteral("ANULADA")), 2);
    EXPECT_EQ(SlotEstilo(QStringLiteral("ABERTA")), 2);
}

} // namespace

VORTA_INSTANTIATE_ENGINES(GroupListQueryTest);
