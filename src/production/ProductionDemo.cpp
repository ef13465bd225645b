#include "ProductionDemo.h"

#include "ClsProdItens.h"

#include "config/ArkivDemo.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "platform/system/RuntimeError.h"

#include <QStringList>

#include <functional>

namespace {

qint32 idDe(Connection &db, const QString &sql, const QVariantList &valores)
{
    return db.Scalar(sql, valores).toInt();
}

qint32 inserir(Connection &db, const QString &sql, const QVariantList &valores, const QString &chave)
{
    return qint32(db.InsertReturningId(sql, valores, chave));
}

qint32 produto(Connection &db, const QString &ref, const QString &desc, int produzido)
{
    const qint32 id = idDe(db, QStringLiteral("SELECT IdProduto FROM Produto WHERE RefProduto = ?"), {ref});
    if (id > 0) {
        db.Execute(QStringLiteral("UPDATE Produto SET TipoProdProduto = ? WHERE IdProduto = ?"), {produzido, id});
        return id;
    }
    return inserir(db,
                   QStringLiteral("INSERT INTO Produto (RefProduto, DescProduto, TipoProdProduto) VALUES (?, ?, ?)"),
                   {ref, desc, produzido}, QStringLiteral("IdProduto"));
}

qint32 rota(Connection &db, const QString &nome, const QStringList &postos)
{
    const qint32 id =
        inserir(db, QStringLiteral("INSERT INTO WorkFL (DescWFL) VALUES (?)"), {nome}, QStringLiteral("IdWFL"));
    int ordem = 0;
    for (const QString &codigo : postos) {
        const qint32 posto = idDe(db, QStringLiteral("SELECT IdWPT FROM WorkPT WHERE CodWPT = ?"), {codigo});
        if (posto <= 0)
            throw RuntimeError(RuntimeError::InvalidProcedureCall,
                               QStringLiteral("Posto de demonstração em falta: ") + codigo);
        db.Execute(QStringLiteral("INSERT INTO WorkFLPT (IdWFL, IdWPT, OrdWFLPT, NotasWFLPT) VALUES (?, ?, ?, '')"),
                   {id, posto, ++ordem});
    }
    return id;
}

struct PecaDemo
{
    int peca; // 1-based, into the demo's piece types
    double qt, comp, larg;
};

qint32 posto(Connection &db, const char *codigo)
{
    return idDe(db, QStringLiteral("SELECT IdWPT FROM WorkPT WHERE CodWPT = ?"), {QString::fromLatin1(codigo)});
}

// Work partly done: ENC 2026/1 is cut and its wardrobe assembled (MONT still has the chest
// of drawers to do); ENC 2026/2 has the first panels of one piece cut; ENC 2026/3 waits
// untouched at CORTE.
void RegistarTrabalhoFeito(Connection &db, ContextoTrabalho contexto, const QList<qint32> &encomendas,
                           const QList<qint32> &roupeiros)
{
    const qint32 corte = posto(db, "CORTE");
    const qint32 mont = posto(db, "MONT");
    // The history shows who registered: the demo's supervisor.
    contexto.Operador = QStringLiteral("SUP");
    RegistarDemo(db, contexto, [&](ClsProdItens &m) { return m.ConcluirTodasPecas(0, encomendas[0], 0, corte); });
    const qint32 posicao =
        idDe(db, QStringLiteral("SELECT IdWPeca FROM WorkPeca WHERE IdDoc = ? AND IdLinha = ? AND IdWPT = ?"),
             {encomendas[0], roupeiros[0], mont});
    RegistarDemo(db, contexto, [&](ClsProdItens &m) {
        return m.RegistarPoduto(encomendas[0], roupeiros[0], mont, posicao, 1, Currency(1.0), -1);
    });
    const qint32 peca =
        idDe(db, QStringLiteral("SELECT MIN(IdWPecaLin) FROM WorkPecaLinha WHERE IdDoc = ? AND IdWPT = ?"),
             {encomendas[1], corte});
    RegistarDemo(db, contexto, [&](ClsProdItens &m) {
        return m.RegistarPecaPeca(0, 0, encomendas[1], corte, peca, 1, Currency(2.0), -1);
    });
}

} // namespace

void SeedDemoProduction(Connection &db, const ContextoTrabalho &contexto)
{
    const qint32 mdf = produto(db, QStringLiteral("MDF19"), QStringLiteral("Painel MDF 19 mm"), 0);
    const qint32 puxador = produto(db, QStringLiteral("PUX128"), QStringLiteral("Puxador 128 mm"), 0);
    const qint32 roupeiro = produto(db, QStringLiteral("ROUP2P"), QStringLiteral("Roupeiro 2 portas"), 1);
    const qint32 comoda = produto(db, QStringLiteral("COM4G"), QStringLiteral("Cómoda 4 gavetas"), 1);
    // Production ends at EMBAL, where the order is concluded and posted to stock. EXPED is
    // the shipping station only: its items are made from EMBAL's when it first opens an
    // order and say what was shipped, so no route of production may pass through it.
    const qint32 lacado =
        rota(db, QStringLiteral("Lacado"),
             {QStringLiteral("CORTE"), QStringLiteral("MONT"), QStringLiteral("TEMP"), QStringLiteral("EMBAL")});
    const qint32 pecas =
        rota(db, QStringLiteral("Têmpera de peças"),
             {QStringLiteral("CORTE"), QStringLiteral("MONT"), QStringLiteral("TEMPP"), QStringLiteral("EMBAL")});
    const qint32 prioridade = inserir(
        db,
        QStringLiteral("INSERT INTO WorkPrio (CodWPrio, DescWPrio, OrdWPrio, NumWPrio) VALUES ('N', 'Normal', 1, 1)"),
        {}, QStringLiteral("IdWPrio"));

    // The piece types the cut lists name; the piece lists of the stations show their codes.
    QList<qint32> tipos;
    const char *const tiposPeca[][2] = {
        {"LAT", "Lateral"}, {"TAMPO", "Tampo / base"}, {"PORTA", "Porta"}, {"FRENTE", "Frente de gaveta"}};
    for (const auto &t : tiposPeca)
        tipos << inserir(db, QStringLiteral("INSERT INTO TabPrdPeca (CodPeca, DescPeca) VALUES (?, ?)"),
                         {QString::fromLatin1(t[0]), QString::fromLatin1(t[1])}, QStringLiteral("IdPeca"));

    // The wardrobe's workshop drawing: its production orders carry it, so every position of a
    // wardrobe lists it at its stations (the drawings list of the position screens).
    const qint32 desenhoRoupeiro = SeedDemoDesenho(db);

    QList<qint32> encomendas, roupeiros;
    const PecaDemo corpo[] = {{1, 2, 2000, 580}, {2, 2, 900, 580}, {3, 4, 1960, 445}};
    const PecaDemo gavetas[] = {{1, 2, 800, 450}, {4, 8, 740, 160}};
    // Orders 4 and 5 are made together as one production group (grupo above 0), sent as a
    // group: their production orders carry the group, their pieces at CORTE form a piece group.
    auto novaEncomenda = [&](int n, qint32 grupo) {
        const qint32 enc =
            inserir(db,
                    QStringLiteral("INSERT INTO Documento (NumDocumento, TxtNumDocumento, RefIntDocumento, "
                                   "NomeCliente, DataCarga, JaProcDoc) VALUES (?, ?, 'S52', ?, ?, 0)"),
                    {n, QStringLiteral("ENC 2026/%1").arg(n), QStringLiteral("Cliente de demonstração %1").arg(n),
                     QStringLiteral("2026-12-%1").arg(20 + n)},
                    QStringLiteral("IdDocumento"));
        auto linha = [&](int num, qint32 prod, const QString &desc, double qt, qint32 posto) {
            return inserir(
                db,
                QStringLiteral("INSERT INTO LinhaDocumento (IdDocumento, NumLinhaDoc, IdProduto, DesProduto, "
                               "QuantLinhaDoc, IdCCustoLinhaDoc) VALUES (?, ?, ?, ?, ?, ?)"),
                {enc, num, prod, desc, qt, posto}, QStringLiteral("IdLinhaDoc"));
        };
        auto ordem = [&](qint32 idLinha, qint32 prod, qint32 idRota, const auto &lista, qint32 desenho) {
            const qint32 op =
                inserir(db,
                        QStringLiteral("INSERT INTO OrdemProducao (CodOrdem, TipoDestOrdem, IdEntidade, IdLinhaDoc, "
                                       "IdProduto, EstadoOrdem, StatusOrdem, IdWFL, SetWorkOrdem, IdGrupo, IdGLin) "
                                       "VALUES (?, 2, ?, ?, ?, 1, 0, ?, 1, ?, ?)"),
                        {QStringLiteral("OP %1/%2").arg(n).arg(idLinha), enc, idLinha, prod, idRota, grupo, desenho},
                        QStringLiteral("IdOrdem"));
            if (grupo > 0)
                db.Execute(QStringLiteral("INSERT INTO PrdGrupoDetail (IdGrupo, IdOrdem) VALUES (?, ?)"), {grupo, op});
            const qint32 fase =
                inserir(db,
                        QStringLiteral("INSERT INTO OrdemFase (IdOrdem, NumFase, DescFase, SituacaoFase) "
                                       "VALUES (?, 1, 'Corte e montagem', 1)"),
                        {op}, QStringLiteral("IdFase"));
            // What the phase makes, into the finished-goods warehouse: a phase enters
            // production with its planned outputs.
            db.Execute(QStringLiteral(
                           "INSERT INTO OrdemFase_Out (IdFase, NumFase, NumLinha, IdProduto, IdArmazem, Qt) "
                           "VALUES (?, 1, 1, ?, 2, (SELECT QuantLinhaDoc FROM LinhaDocumento WHERE IdLinhaDoc = ?))"),
                       {fase, prod, idLinha});
            for (const PecaDemo &p : lista)
                db.Execute(
                    QStringLiteral(
                        "INSERT INTO OrdemFase_In (IdFase, IdProduto, IdPeca, TipoFaseIN, QtuFaseIN, CompFaseIn, "
                        "LargFaseIn, AltuFaseIn, tCFaseIn, OrC1FaseIn, ObsIN) VALUES (?, ?, ?, 1, ?, ?, ?, 19, 2, 1, "
                        "'')"),
                    {fase, mdf, tipos.at(p.peca - 1), p.qt * n, p.comp, p.larg});
        };
        const qint32 l1 = linha(1, roupeiro, QStringLiteral("Roupeiro 2 portas"), n, 0);
        linha(2, 0, QStringLiteral("Lacado branco mate"), 0, 0);
        const qint32 l3 = linha(3, comoda, QStringLiteral("Cómoda 4 gavetas"), 1, 0);
        linha(4, puxador, QStringLiteral("Puxador 128 mm"), 4 * n, 0);
        ordem(l1, roupeiro, lacado, corpo, desenhoRoupeiro);
        ordem(l3, comoda, pecas, gavetas, 0);
        return std::pair {enc, l1};
    };
    auto enviar = [&](const std::function<bool(ClsProdItens &)> &envio) {
        ClsProdItens motor(db, contexto);
        if (!envio(motor))
            throw RuntimeError(RuntimeError::InvalidProcedureCall, motor.Mensagem());
    };
    for (int n = 1; n <= 3; ++n) {
        Transaction t(db);
        const auto [enc, l1] = novaEncomenda(n, 0);
        enviar([&, id = enc](ClsProdItens &m) { return m.ColocarEncomenda(id, prioridade, true); });
        t.Commit();
        encomendas << enc;
        roupeiros << l1;
    }
    {
        Transaction t(db);
        const qint32 grupo =
            inserir(db,
                    QStringLiteral("INSERT INTO PrdGrupo (CodGrupo, DescGrupo, ActivoGrupo, ControloData) "
                                   "VALUES ('GRP 2026/1', 'Lote de portas', 1, '2026-12-28')"),
                    {}, QStringLiteral("IdGrupo"));
        novaEncomenda(4, grupo);
        novaEncomenda(5, grupo);
        enviar([&](ClsProdItens &m) { return m.ColocarGrupo(grupo, prioridade); });
        t.Commit();
    }
    RegistarTrabalhoFeito(db, contexto, encomendas, roupeiros);
}

// One registration of an operator at a station, in its own transaction as the work screens
// do it; a refusal stops the seeding with the engine's text.
void RegistarDemo(Connection &db, const ContextoTrabalho &contexto, const std::function<bool(ClsProdItens &)> &accao)
{
    Transaction t(db);
    ClsProdItens motor(db, contexto);
    if (!accao(motor))
        throw RuntimeError(RuntimeError::InvalidProcedureCall, motor.Mensagem());
    t.Commit();
}
