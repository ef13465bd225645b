// People and equipment time on a phase of a production order: real time recorded on the
// phase's people and equipment lines, and taken off again.

#include "clsMoveStockProducao.h"
#include "ProducaoSql.h"

#include "platform/db/Connection.h"

#include <QDate>

using namespace ProducaoSql;
using namespace StockSql;

namespace {

// The time a line holds after taking the bound time off, never below nothing.
QString chegaPara(const QString &coluna)
{
    // The match needs the column to hold at least the bound time, both rounded to 4 places. With
    // TempoReal 1.5 and a request of 2, no row matches and the caller reports a failure.
    return QStringLiteral(" AND ") + R4(coluna) + QStringLiteral(" >= ") + R4(QStringLiteral("?"));
}

} // namespace

// Returns true, with the message set, only for a negative time; zero passes. Callers check it
// before ComErroProducao, so a refusal never reaches that wrapper.
bool clsMoveStockProducao::recusaTempoNegativo(Currency Tempo)
{
    // A negative time would take real time off while claiming to record it (and add it
    // while claiming to take it off).
    if (Tempo >= Currency())
        return false;
    m_MsgErro = QStringLiteral("O tempo não pode ser negativo.");
    return true;
}

// Records a person's real time on an order phase, plus the equipment's when IdEquip is positive.
// It first sets the working line's order, phase and date (as yyyy-MM-dd), since
// RegistarEntradaProducao works from m_Linha and m_DATA. Each step runs only if the one before it
// succeeded.
bool clsMoveStockProducao::ActualizarRecursosPessoa(qint32 IdPessoa, qint32 IdOrdem, qint32 IdFase, const QDate &Data,
                                                    qint32 IdEquip, Currency Tempo)
{
    LinhaStock &lin = m_Linha;
    if (recusaTempoNegativo(Tempo))
        return false;
    return ComErroProducao(QStringLiteral("Inicio da Actualização de Recursos Humanos"), 8001, [&] {
        lin.Entidade = IdOrdem;
        lin.FaseControlo = IdFase;
        m_DATA = Data.toString(QStringLiteral("yyyy-MM-dd"));
        bool entrou = false;
        if (!RegistarEntradaProducao(lin, entrou))
            return false;
        if (!ActualizaTempoPessoa(IdPessoa, Tempo))
            return false;
        return IdEquip <= 0 || ActualizaTempoEquipamento(IdEquip, Tempo);
    });
}

// Adds time to the phase's line of kind 1 for this resource, or inserts that line when none
// exists. zeraTemporarios is spliced in right before TempoReal, so it must be empty or end with a
// comma.
bool clsMoveStockProducao::ActualizaTempoLinha(const QString &tabela, const QString &tipo, const QString &chave,
                                               qint32 IdRecurso, const QString &zeraTemporarios, Currency Tempo)
{
    LinhaStock &lin = m_Linha;
    Connection &db = *m_AdoST;
    const QVariant fase = Chave(lin.FaseControlo), recurso = Chave(IdRecurso), tempo = Quantia(Tempo);
    // The phase is claimed first, so that two terminals recording the first time of one
    // person never both find no line and insert two, nor number two lines alike.
    db.Execute(QStringLiteral("UPDATE OrdemFase SET IdFase = IdFase WHERE IdFase = ?"), {fase});
    // The bound values are time, phase and resource, in the order of the placeholders. Any
    // positive count means an existing line took the time.
    if (db.Execute(QStringLiteral(" UPDATE ") + tabela + QStringLiteral(" SET ") + zeraTemporarios +
                       QStringLiteral(" TempoReal = TempoReal + ? WHERE IdFase = ? AND ") + chave +
                       QStringLiteral(" = ? AND ") + tipo + QStringLiteral(" = 1 "),
                   {tempo, fase, recurso}) > 0)
        return true;
    // The new line's key and time are bound bare: PostgreSQL types them by the columns they
    // go into.
    const cls2004MotorSQL d = Motor(db);
    const int inseridas = db.Execute(
        QStringLiteral("INSERT INTO ") + tabela + QStringLiteral(" (IdFase, NumFase, NumLinha, ") + tipo +
            QStringLiteral(", ") + chave +
            QStringLiteral(", TempoReal, ControloData, ControloUser, Registo) SELECT OFA.IdFase, OFA.NumFase, "
                           "COALESCE(MAX(OFP.NumLinha), 0) + 1, 1, ?, ?, ") +
            d.ServerDateText() + QStringLiteral(", 'SYS', ") + d.ServerDateText() +
            QStringLiteral(" FROM OrdemFase AS OFA LEFT JOIN ") + tabela +
            QStringLiteral(" AS OFP ON OFA.IdFase = OFP.IdFase WHERE OFA.IdFase = ?") +
            QStringLiteral(" GROUP BY OFA.IdFase, OFA.NumFase"),
        {recurso, tempo, fase});
    if (inseridas == 1)
        return true;
    m_MsgErro = QStringLiteral("Falha ao registar nova linha de tempo na fase");
    return false;
}

bool clsMoveStockProducao::ActualizaTempoPessoa(qint32 IdPessoa, Currency Tempo)
{
    // A person's line also has its temporary quantity cleared, not only its temporary time.
    return ComErroProducao(QStringLiteral("Falha ao actualizar Fase de R.Humanos"), 8002, [&] {
        return ActualizaTempoLinha(QStringLiteral("OrdemFase_Pessoa"), QStringLiteral("TipoPessoa"),
                                   QStringLiteral("IdPessoa"), IdPessoa,
                                   QStringLiteral("TempoTmp = 0, QuantidadeTmp = 0,"), Tempo);
    });
}

bool clsMoveStockProducao::ActualizaTempoEquipamento(qint32 IdEquip, Currency Tempo)
{
    return ComErroProducao(QStringLiteral("Falha ao actualizar Fase de Equipamento"), 8003, [&] {
        // An equipment line only has TempoTmp, which is cleared before the real time is added.
        return ActualizaTempoLinha(QStringLiteral("OrdemFase_Equip"), QStringLiteral("TipoEquip"),
                                   QStringLiteral("IdEquip"), IdEquip, QStringLiteral("TempoTmp = 0,"), Tempo);
    });
}

// Takes a person's real time back off a phase, and the equipment's when IdEquip is positive. The
// phase must still be in production.
bool clsMoveStockProducao::AnularRecursosPessoa(qint32 IdOrdem, qint32 IdFase, qint32 IdPessoa, qint32 IdEquip,
                                                Currency Tempo)
{
    if (recusaTempoNegativo(Tempo))
        return false;
    return ComErroProducao(QStringLiteral("Falha ao anular recursos humanos."), 7104, [&] {
        if (!VerificaOrdemFaseEmProducao(IdOrdem, IdFase))
            return false;
        Connection &db = *m_AdoST;
        const QString linha = QStringLiteral(" WHERE IdFase = ? AND IdPessoa = ? AND TipoPessoa = 1");
        // The time is bound twice, once for the subtraction and once for the guard, which follows
        // the two keys in the text.
        const QVariant fase = Chave(IdFase), pessoa = Chave(IdPessoa), tempo = Quantia(Tempo);
        // More time than the line holds is not taken off: real time never goes below zero.
        if (db.Execute(QStringLiteral(" UPDATE OrdemFase_Pessoa SET TempoTmp = 0, QuantidadeTmp = 0, TempoReal = "
                                      "TempoReal - ?") +
                           linha + chegaPara(QStringLiteral("TempoReal")),
                       {tempo, fase, pessoa, tempo}) == 0) {
            m_MsgErro = QStringLiteral("FALHA AO ACTUALIZAR A LINHA DE RECURSOS HUMANOS");
            return false;
        }
        // A line left with every figure at zero is removed. A failed or empty delete does not fail
        // the undo.
        db.Execute(QStringLiteral(" DELETE FROM OrdemFase_Pessoa") + linha +
                       QStringLiteral(" AND Quantidade = 0 AND Tempo = 0 AND QuantidadeReal = 0 AND ") +
                       R4(QStringLiteral("TempoReal")) + QStringLiteral(" = 0"),
                   {fase, pessoa});
        if (IdEquip <= 0)
            return true;
        return AnularRecursosEquipamentos(IdFase, IdEquip, Tempo);
    });
}

// Same as the person undo, on OrdemFase_Equip. It does not check the phase state itself;
// AnularRecursosPessoa does that before calling it.
bool clsMoveStockProducao::AnularRecursosEquipamentos(qint32 IdFase, qint32 &IdEquip, Currency &Tempo)
{
    if (recusaTempoNegativo(Tempo))
        return false;
    return ComErroProducao(QStringLiteral("Falha ao anular dados equipamentos."), 7105, [&] {
        Connection &db = *m_AdoST;
        const QString linha = QStringLiteral(" WHERE IdFase = ? AND IdEquip = ? AND TipoEquip = 1");
        const QVariant fase = Chave(IdFase), equip = Chave(IdEquip), tempo = Quantia(Tempo);
        if (db.Execute(QStringLiteral(" UPDATE OrdemFase_Equip SET TempoTmp = 0, TempoReal = TempoReal - ?") + linha +
                           chegaPara(QStringLiteral("TempoReal")),
                       {tempo, fase, equip, tempo}) == 0) {
            m_MsgErro = QStringLiteral("FALHA AO ACTUALIZAR A LINHA DE EQUIPAMENTOS");
            return false;
        }
        // Here a line is removed when its rounded real time and its planned Tempo are both zero.
        db.Execute(QStringLiteral(" DELETE FROM OrdemFase_Equip") + linha + QStringLiteral(" AND ") +
                       R4(QStringLiteral("TempoReal")) + QStringLiteral(" = 0 AND Tempo = 0"),
                   {fase, equip});
        return true;
    });
}
