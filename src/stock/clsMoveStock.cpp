/*
 * Implements the core of the stock poster: the program-wide factory that decides whether callers
 * get a plain poster or one with the production side, the refusal of production lines on a plain
 * poster, and the rule that turns entity kind, stock operation and requisition kind into a
 * movement kind. Each change to those three inputs recomputes ModoMovimento and rebuilds the
 * prepared commands, because the line-movements query embeds that kind for production orders. The
 * file also keeps the per-line result list, the list of processed origin documents, the error
 * handler shared by every routine and the optional progress-bar helpers.
 */
#include "clsMoveStock.h"

#include "base/MV2004RotinasBase.h"
#include "config/ConfigBase.h"
#include "config/Tarvo2004Rotinas.h"

// With QtWarningMsg as the default, only warnings and above from this category are emitted unless
// logging rules enable more.
Q_LOGGING_CATEGORY(lcStock, "vorta.stock", QtWarningMsg)

clsMoveStock::clsMoveStock(Connection &AdoST, const ContextoTrabalho &contexto)
    : m_AdoST(&AdoST)
    , m_Contexto(contexto)
{
}

clsMoveStock::~clsMoveStock() = default;

// --- The production side's seam -------------------------------------------------------------

namespace {

// A function-local static is built on first use, so it exists whatever order the program's static
// objects start in; Novo and DefineFabrica share this one factory.
clsMoveStock::Fabrica &fabricaInstalada()
{
    static clsMoveStock::Fabrica fabrica;
    return fabrica;
}

} // namespace

std::unique_ptr<clsMoveStock> clsMoveStock::Novo(Connection &AdoST, const ContextoTrabalho &contexto)
{
    // A std::function converts to true only when it holds a target, so an empty factory falls
    // through to the plain poster.
    if (fabricaInstalada())
        return fabricaInstalada()(AdoST, contexto);
    return std::make_unique<clsMoveStock>(AdoST, contexto);
}

void clsMoveStock::DefineFabrica(Fabrica fabrica)
{
    // Moving in an empty function clears the installed factory, and Novo then makes plain posters
    // again.
    fabricaInstalada() = std::move(fabrica);
}

bool clsMoveStock::SemLadoProducao()
{
    // A program that posts production documents installs the production side at start-up;
    // reaching this is a program without it, and the line is refused whole.
    m_MsgErro = QStringLiteral("Lançamentos de produção indisponíveis neste programa.");
    // With CancelarTudo set, ActualizaStock and LimpaMovStock report failure even if later steps
    // succeed.
    m_CancelarTudo = true;
    return false;
}

// The four production postings of the base class ignore the line and refuse it; only a subclass
// that overrides them posts anything.
bool clsMoveStock::LancaEntradaProducao(LinhaStock &)
{
    return SemLadoProducao();
}

bool clsMoveStock::LancaSaidaProducao(LinhaStock &)
{
    return SemLadoProducao();
}

bool clsMoveStock::AnulaEntradaProducao(LinhaStock &)
{
    return SemLadoProducao();
}

bool clsMoveStock::AnulaSaidaProducao(LinhaStock &)
{
    return SemLadoProducao();
}

QString clsMoveStock::Utilizador() const
{
    return TextoSQL(m_Contexto.Operador);
}

bool clsMoveStock::ReservaDatas() const
{
    return ConfigGlobal().ReservaData();
}

// --- Movement kind --------------------------------------------------------------------------

clsMoveStock::RegraModo clsMoveStock::DeterminaModoMovimento(qint16 tipoEntidade, qint16 operacao, qint16 requisicao)
{
    // Unmatched combinations keep the default -1. Example: supplier (2), operation 5, requisition
    // 2 falls to the default branch and gives 12 + 2 = 14; requisition 4 or more gives 0;
    // requisition 0 gives -1.
    RegraModo r;
    switch (tipoEntidade) {
    case 0: // internal document
        switch (operacao) {
        case 0: r.modo = 2; break;
        case 3: r.modo = 8; break;
        case 4: r.modo = 9; break;
        case 10: r.modo = 5; break;
        case 12: r.modo = 12; break;
        case 13: r.modo = 7; break;
        default: r.modo = -1; break;
        }
        break;
    case 1: // customer
        switch (operacao) {
        case 0: r.modo = 6; break;
        case 10: r.modo = 4; break;
        case 12: r.modo = 10; break;
        case 16: r.modo = 16; break;
        default: r.modo = -1; break;
        }
        break;
    case 2: // supplier
        switch (operacao) {
        case 0: r.modo = 1; break;
        case 10: r.modo = 3; break;
        case 12: r.modo = 11; break;
        case 16: r.modo = 16; break;
        default:
            if (requisicao >= 1 && requisicao <= 3)
                r.modo = static_cast<qint16>(12 + requisicao);
            else
                r.modo = requisicao >= 4 ? 0 : -1;
            break;
        }
        break;
    case 3: // warehouse: transfers
        // Unlike the other entity kinds, a warehouse never yields -1: operation 4 gives 9 and
        // every other operation gives 0.
        r.modo = operacao == 4 ? 9 : 0;
        break;
    case 4: // production order
    case 5: // works
        switch (operacao) {
        case 0:
        case 10:
            // Operation 0 gives 2 and operation 10 gives 5, the same kinds as an internal
            // document, but ActExi is cleared, and for works (5) ActQt and ActValor are also
            // switched on.
            r.modo = operacao == 0 ? 2 : 5;
            r.limpaActExi = true;
            r.ligaQtValor = tipoEntidade == 5;
            break;
        case 12: r.modo = 12; break;
        default: r.modo = -1; break;
        }
        break;
    default: r.modo = -1; break;
    }
    return r;
}

void clsMoveStock::aplicaModoMovimento()
{
    // All three stored values are used, so a setter's result depends on the values the other two
    // setters left.
    const RegraModo r = DeterminaModoMovimento(m_TipoEntidade, m_Operacao, m_Requisicao);
    m_ModoMovimento = r.modo;
    if (r.limpaActExi)
        m_ActExi = false;
    if (r.ligaQtValor) {
        m_ActQt = true;
        m_ActValor = true;
    }
    // The movements query includes ModoMovimento for entity kind 4, so the commands must be
    // rebuilt after every recomputation.
    PrepararComandos();
}

void clsMoveStock::setTipoEntidade(qint16 v)
{
    m_TipoEntidade = v;
    aplicaModoMovimento();
}

void clsMoveStock::setOperacao(qint16 v)
{
    m_Operacao = v;
    aplicaModoMovimento();
}

void clsMoveStock::setRequisicao(qint16 v)
{
    m_Requisicao = v;
    aplicaModoMovimento();
}

// --- Per-line result list -------------------------------------------------------------------

void clsMoveStock::LimparLinhasErro()
{
    m_ErrosLinhas.clear();
    m_nLinhasErro = 0;
}

void clsMoveStock::ReadValoresErros(qint16 iLinha, qint16 &nLin, qint32 &IdLin, qint16 &iErro) const
{
    // Both the counter and the list size are checked, because nLinhasErro is a settable property
    // that may differ from the list. An out-of-range index leaves the outputs unchanged.
    if (iLinha < 1 || iLinha > m_nLinhasErro || iLinha > m_ErrosLinhas.size())
        return;
    const LinhaErro &l = m_ErrosLinhas.at(iLinha - 1);
    nLin = l.NumLinha;
    IdLin = l.IdLinha;
    iErro = l.Flag;
}

void clsMoveStock::LoadValoresErros(qint16 nLin, qint32 IdLin, qint16 iErro)
{
    // Rows are appended without a duplicate check; the counter advances with the list.
    m_ErrosLinhas.append({nLin, IdLin, iErro});
    ++m_nLinhasErro;
}

qint16 clsMoveStock::GetLinhaUltimoErro() const
{
    // Scans backwards from the smaller of the counter and the list size. Example: with flags 0, 3,
    // 0 it returns the NumLinha of the second row.
    for (qsizetype i = qMin<qsizetype>(m_nLinhasErro, m_ErrosLinhas.size()); i >= 1; --i) {
        if (m_ErrosLinhas.at(i - 1).Flag != 0)
            return m_ErrosLinhas.at(i - 1).NumLinha;
    }
    return 0;
}

// --- Processed origin documents -------------------------------------------------------------

void clsMoveStock::PrepararProcessamento()
{
    // Starts a new batch of origin documents and rebinds the commands to the current connection.
    m_DocsOrigemProcessados.clear();
    PrepararComandos();
}

void clsMoveStock::AddProcessamento(qint32 nDoc)
{
    // Duplicates are dropped while the order of first appearance is kept: adding 7, 3, 7 gives "7,
    // 3".
    if (!m_DocsOrigemProcessados.contains(nDoc))
        m_DocsOrigemProcessados.append(nDoc);
}

QString clsMoveStock::ListaDocProcessados() const
{
    QStringList ids;
    ids.reserve(m_DocsOrigemProcessados.size());
    for (qint32 id : m_DocsOrigemProcessados)
        ids.append(QString::number(id));
    return ids.join(QStringLiteral(", "));
}

// --- Prepared commands ----------------------------------------------------------------------

void clsMoveStock::PrepararComandos()
{
    // Every command is marked prepared and bound to m_AdoST, the connection the object was built
    // on.
    const auto prepara = [&](Command &cmd, const QString &sql) {
        cmd.setCommandText(sql);
        cmd.setPrepared(true);
        cmd.setActiveConnection(m_AdoST);
    };
    // Assigning ControloUser to itself changes no value but still addresses the single row of this
    // product and warehouse.
    prepara(m_CmdExisteArmProd,
            QStringLiteral("UPDATE ") + TbArmProd + QStringLiteral(" SET ControloUser = ControloUser ") +
                QStringLiteral(" WHERE IdProduto = ? AND IdArmazem = ? "));
    prepara(m_CmdProcessamentosLinha,
            QStringLiteral(" SELECT BaseProc.*, BaseDoc.IdTipoDoc, ") +
                QStringLiteral(" LinP.IdArmazemLinhaDoc, DtLimiteEncLinhaDoc as DataReserva ") +
                QStringLiteral(" FROM ( ") + TbProcessa + QStringLiteral(" AS BaseProc ") +
                QStringLiteral(" LEFT JOIN ") + TbDocumento +
                QStringLiteral(" AS BaseDoc ON BaseProc.IdDocOrigem = BaseDoc.IdDocumento ) ") +
                QStringLiteral(" LEFT JOIN ") + TbLinhaDocumento +
                QStringLiteral(" AS LinP ON BaseProc.IdLinOrigem = LinP.IdLinhaDoc ") +
                QStringLiteral(" WHERE IdLinDestino = ? "));
    // OpStock packs both type columns into one number: movement 1 with stock type 2 gives 12.
    prepara(m_CmdOperacaoTipoDoc,
            QStringLiteral(" SELECT (10 * BaseTipo.TipoMovDoc + BaseTipo.TipoStockDoc ) AS OpStock, "
                           "ServicoTipoDoc As Requisicao ") +
                QStringLiteral(" FROM ") + TbTipoDocumento + QStringLiteral(" AS BaseTipo ") +
                QStringLiteral(" WHERE IdTipoDoc = ? "));
    QString movimentos = QStringLiteral(" SELECT * FROM ") + TbMovimento +
        QStringLiteral(" WHERE ( IdLinDocQtMov = ? ") + QStringLiteral(" OR IdLinDocValMov = ?  ) ");
    // Only production orders narrow the query to the current movement kind; other entity kinds
    // read every movement of the line.
    if (m_TipoEntidade == 4)
        movimentos += QStringLiteral(" AND TipoOpMov = ") + QString::number(m_ModoMovimento);
    movimentos += QStringLiteral(" ORDER BY IdProduto ");
    prepara(m_CmdMovimentosLinha, movimentos);
    // Selects the movements of this line, warehouse, product and entity that have not yet been
    // valued (IdLinDocValMov is 0).
    prepara(m_CmdMovimentoPorValorizar,
            QStringLiteral(" SELECT IdMov, (QtInMov + QtOutMov) AS QtMov, (ValInMov + ValOutMov) as ValorMov ") +
                QStringLiteral(" FROM ") + TbMovimento +
                QStringLiteral(" WHERE IdLinDocQtMov = ? AND IdArmazemMov = ? ") +
                QStringLiteral(" AND IdProduto = ? AND IdLinDocValMov = 0 AND IdEntidade = ? ") +
                QStringLiteral(" ORDER BY IdLinDocQtMov "));
    // The production side addresses each line by its key and shares a quantity over the
    // lines of one product and warehouse in key order.
    prepara(m_CmdFaseEntrada,
            QStringLiteral("SELECT Qt, QtReal, Origem, IdFaseIn ") + QStringLiteral(" FROM OrdemFase_In ") +
                QStringLiteral(" WHERE IdFase = ? AND Idproduto = ? AND IdArmazem = ? ") +
                QStringLiteral(" AND ABS(NCatfaseIn) = 0 AND ABS(OffStFaseIN) = 0  ") +
                QStringLiteral(" ORDER BY IdFaseIn "));
}

// --- Error handler --------------------------------------------------------------------------

void clsMoveStock::RegistaErroStock(qint16 numero, const QString &descricao)
{
    // The number is zero-padded to four digits, so step 37 reads "Nº 0037"; QChar(13) separates
    // the three parts.
    m_MsgErro = QStringLiteral("Falha ao processar Stock.") + QChar(13) + u'(' + descricao + u')' + QChar(13) +
        QStringLiteral("Processo de Actualização Stock Nº ") +
        QStringLiteral("%1").arg(numero, 4, 10, QLatin1Char('0'));
    m_Erro = numero;
    m_CancelarTudo = true;
    // noquote logs the description without the quotes QDebug would add around a QString.
    qCWarning(lcStock).noquote() << "Stock posting failed, step" << numero << ":" << descricao;
}

// --- Progress bar ---------------------------------------------------------------------------

bool clsMoveStock::AvancaBarra(qint16 passo)
{
    // Without a bar every helper returns false and changes nothing, so callers can call them
    // unconditionally.
    if (m_ObjBarra == nullptr)
        return false;
    // Moves the bar relative to its current value; nothing here clamps it to the maximum.
    m_ObjBarra->setValue(m_ObjBarra->Value() + passo);
    return true;
}

bool clsMoveStock::IniciaBarra(qint32 maximo)
{
    if (m_ObjBarra == nullptr)
        return false;
    // The minimum and value are reset before the new maximum is set, so a bar reused from an
    // earlier run starts again at 0.
    m_ObjBarra->setMin(0);
    m_ObjBarra->setValue(0);
    m_ObjBarra->setMax(maximo);
    m_ObjBarra->setVisible(true);
    return true;
}

bool clsMoveStock::MaximoBarra(qint32 maximo)
{
    if (m_ObjBarra == nullptr)
        return false;
    m_ObjBarra->setMax(maximo);
    return true;
}

bool clsMoveStock::FechaBarra()
{
    if (m_ObjBarra == nullptr)
        return false;
    // Only hides the bar; its limits and value stay until the next IniciaBarra.
    m_ObjBarra->setVisible(false);
    return true;
}
