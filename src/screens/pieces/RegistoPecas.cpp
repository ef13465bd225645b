/*
 * Holds the write side of the piece screen: a process-wide label printer slot, a reader that turns
 * a row's column texts into a LinhaPeca, the screen's refusal checks, and RegistoPecas's writes.
 * GravarRegisto and ConcluirTudo each pass Gravar two callbacks, one that places the work in line
 * and one that does the action. Gravar builds an engine on the terminal's pieces table and runs
 * the placing only when docEstado is -1, then the action, all in one transaction.
 */
#include "RegistoPecas.h"

#include "ListaPecas.h"

#include "base/MV2004RotinasBase.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "production/ClsProdItens.h"

namespace {

// Until the terminal installs the text-listing engine, a label cannot be printed.
class SemImpressora final : public ImpressoraEtiquetas
{
public:
    bool Imprimir(Connection &, const EtiquetaPeca &etiqueta, QString &mensagem) override
    {
        // The text ends with a carriage return and the missing model in parentheses, so the
        // operator sees which listing was asked for.
        mensagem = QStringLiteral("Listagem Inválida ou não existente.") + QLatin1Char('\r') + QLatin1Char('(') +
            etiqueta.Modelo + QLatin1Char(')');
        return false;
    }
};

SemImpressora g_semImpressora;
// Null means nothing installed; only the pointer is kept, so an installed printer must stay alive
// while it is installed.
ImpressoraEtiquetas *g_impressora = nullptr;

qint32 inteiro(const QString &texto)
{
    // The value goes through double and the qint32 conversion drops any fraction toward zero (12.7
    // gives 12, -1.5 gives -1).
    return qint32(TextoParaValor(texto).toDouble());
}

} // namespace

ImpressoraEtiquetas::~ImpressoraEtiquetas() = default;

ImpressoraEtiquetas &ImpressoraEtiquetas::Instalada()
{
    return g_impressora ? *g_impressora : g_semImpressora;
}

void ImpressoraEtiquetas::Define(ImpressoraEtiquetas *impressora)
{
    g_impressora = impressora;
}

LinhaPeca LinhaPeca::Ler(const std::function<QString(const QString &)> &coluna)
{
    LinhaPeca l;
    l.IdWPecaLin = inteiro(coluna(QStringLiteral("IdWPecaLin")));
    l.IdWPeca = inteiro(coluna(QStringLiteral("IdWPeca")));
    l.IdGRP = inteiro(coluna(QStringLiteral("IdGrp")));
    l.IdDoc = inteiro(coluna(QStringLiteral("IdDoc")));
    l.IdWPT = inteiro(coluna(QStringLiteral("IdWPT")));
    l.Estado = inteiro(coluna(QStringLiteral("Estado")));
    l.StatusOrdem = inteiro(coluna(QStringLiteral("StatusOrdem")));
    // The quantities keep their full value, unlike the ids and states above, which are truncated.
    l.Qt = TextoParaValor(coluna(QStringLiteral("Qt")));
    l.QtFeito = TextoParaValor(coluna(QStringLiteral("QtFeito")));
    return l;
}

// The table name is worked out once for this connection, and m_db is a reference, so the
// connection must outlive this object.
RegistoPecas::RegistoPecas(Connection &db, qint32 numeroPosto, const ContextoTrabalho &contexto)
    : m_db(db)
    , m_tabelaPecas(ListaPecas::NomeNaLigacao(db, numeroPosto))
    , m_contexto(contexto)
{
}

QString RegistoPecas::RecusaRegisto(const LinhaPeca &linha)
{
    // The checks run in this order, so a line with StatusOrdem 1 and Estado 2 gets the production
    // message, not the done one.
    if (linha.StatusOrdem != 0)
        return QStringLiteral("Encomenda não está em produção!");
    // Only states 2 (done) and 3 (annulled) stop here; -2 to 1 pass.
    if (linha.Estado > 1)
        return QStringLiteral("Linha feita ou anulada. Não pode alterar!");
    if (linha.IdWPecaLin <= 0)
        return QStringLiteral("Linha sem registos ou de Grupo!");
    return {};
}

QString RegistoPecas::RecusaCorreccao(const LinhaPeca &linha)
{
    if (linha.StatusOrdem != 0)
        return QStringLiteral("Encomenda não está em produção!");
    // A correction needs at least one registration: Estado 1 (partial) or higher.
    if (linha.Estado < 1)
        return QStringLiteral("Linha sem registos associados!");
    return {};
}

QString RegistoPecas::RecusaEtiqueta(const LinhaPeca &linha)
{
    if (linha.Estado < 1)
        return QStringLiteral("Linha sem trabalhos realizados!");
    return {};
}

bool RegistoPecas::PodeAnular(const LinhaPeca &linha)
{
    // The same three conditions as RecusaRegisto, answered as a flag so a multi-line pass can skip
    // lines without a message.
    return linha.StatusOrdem == 0 && linha.Estado <= 1 && linha.IdWPecaLin > 0;
}

bool RegistoPecas::Gravar(qint16 &docEstado, const std::function<bool(ClsProdItens &)> &colocar,
                          const std::function<bool(ClsProdItens &)> &accao)
{
    // The piece screen gives the engine its pieces table only: a piece registration never
    // writes the position copy, which is the position screen's.
    ClsProdItens motor(m_db, m_contexto, {.TabelaProduto = {}, .TabelaPecas = m_tabelaPecas});
    motor.setEventos(m_eventos);
    Transaction t(m_db);
    // Read before the transaction, because docEstado itself changes only after the commit.
    const bool colocar1 = docEstado == -1;
    // Short-circuit: if the placing fails, the action never runs. When docEstado is not -1, only
    // the action runs.
    if ((colocar1 && !colocar(motor)) || !accao(motor)) {
        // The engine's text is copied before the rollback.
        m_mensagem = motor.Mensagem();
        t.Rollback();
        return false;
    }
    t.Commit();
    // Only what was committed is in line: a rolled-back placing leaves the order waiting.
    if (colocar1)
        docEstado = 1;
    return true;
}

bool RegistoPecas::GravarRegisto(const LinhaPeca &linha, Currency quantidade, qint16 operacao, qint16 tipo,
                                 qint16 &docEstado)
{
    return Gravar(
        docEstado,
        [&](ClsProdItens &m) {
            // A line that belongs to a group is put in line by its group; otherwise it is put in
            // line by its order.
            return linha.IdGRP > 0 ? m.ColocarGrupoPecasLinha(linha.IdGRP, linha.IdWPT, tipo)
                                   : m.ColocarEncomendaLinha(linha.IdDoc, linha.IdWPT, tipo);
        },
        [&](ClsProdItens &m) {
            return m.RegistarPecaPeca(linha.IdWPeca, linha.IdGRP, linha.IdDoc, linha.IdWPT, linha.IdWPecaLin, operacao,
                                      quantidade, -1);
        });
}

bool RegistoPecas::ConcluirTudo(qint32 docId, bool grupo, qint32 idWPT, qint16 tipo, qint16 &docEstado)
{
    return Gravar(
        docEstado,
        [&](ClsProdItens &m) {
            return grupo ? m.ColocarGrupoPecasLinha(docId, idWPT, tipo) : m.ColocarEncomendaLinha(docId, idWPT, tipo);
        },
        [&](ClsProdItens &m) { return m.ConcluirTodasPecas(grupo ? docId : 0, grupo ? 0 : docId, 0, idWPT); });
}

EtiquetaPeca RegistoPecas::Etiqueta(const QString &modelo, const LinhaPeca &linha, const QDate &dataTrabalho)
{
    return {modelo, {linha.IdWPecaLin, linha.IdGRP, linha.IdDoc, dataTrabalho.toString(QStringLiteral("yyyy-MM-dd"))}};
}
