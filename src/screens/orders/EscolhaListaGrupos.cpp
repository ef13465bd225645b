/*
 * Turns a chosen row of the group lists, or an order number typed at the station, into an
 * EntregaLista and copies it onto the terminal's configuration, and puts an order or group in
 * line. EntregaDaLinha reads a row's cells through a column reader, while ProcuraEncomendaPosto
 * queries the station's open work for one order number and fills `recusa` when none or several
 * match. AplicaEntrega writes either result into clsCfgVorta. ColocarEmLinhaLista runs the
 * put-in-line step of ClsProdItens inside a transaction and commits only when that step reports
 * success.
 */
#include "EscolhaListaGrupos.h"

#include "base/LeadingNumber.h"
#include "base/cls2004MotorSQL.h"
#include "gridviews/TextoCelula.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "production/ClsProdItens.h"
#include "terminal/clsCfgVorta.h"

namespace {

// Any exception from LeadingNumber yields 0, which callers read as no key or state 0.
qint64 numero(const QString &texto)
{
    try {
        return qint64(LeadingNumber(texto));
    } catch (...) {
        // A cell that is no number: no row.
        return 0;
    }
}

// Pads to at least six digits: 42 gives "000042", while 1234567 stays whole.
QString seisDigitos(qint64 n)
{
    return QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0'));
}

} // namespace

// The final client is written only when the entry asks for it, and the twin flag only when it is
// set; otherwise the configuration keeps its previous values.
void AplicaEntrega(clsCfgVorta &cfg, const EntregaLista &e)
{
    cfg.setGrupo(e.grupo);
    cfg.setDocID(e.docID);
    cfg.setDocNumero(e.docNumero);
    cfg.setDocSemana(e.docSemana);
    cfg.setDocCliente(e.docCliente);
    cfg.setDocEntrega(e.docEntrega);
    if (e.escreveClienteFinal)
        cfg.setDocClienteFinal(e.docClienteFinal);
    cfg.setDocEstado(e.docEstado);
    cfg.setDocAberto(e.docAberto);
    if (e.gemeo)
        cfg.setGemeo(*e.gemeo);
}

std::optional<EntregaLista> EntregaDaLinha(const LeitorColuna &valor, qint32 idAss)
{
    EntregaLista e;
    // TipoI 1 marks a group row, keyed by IdGrp; any other row is an order keyed by IdDoc.
    e.grupo = numero(valor(QStringLiteral("TipoI"))) == 1;
    const qint64 id = numero(valor(e.grupo ? QStringLiteral("IdGrp") : QStringLiteral("IdDoc")));
    // A missing or unreadable key gives 0, so the row yields no entry.
    if (id <= 0)
        return std::nullopt;
    e.docID = qint32(id);
    e.docNumero = e.grupo ? QStringLiteral("-X-") : seisDigitos(numero(valor(QStringLiteral("Numero"))));
    e.docSemana = valor(QStringLiteral("Semana")).trimmed();
    e.docCliente = valor(QStringLiteral("Cliente")).trimmed();
    e.docEntrega = TextoCelula(valor(QStringLiteral("DataX")).trimmed(), QString());
    e.docClienteFinal = valor(QStringLiteral("ClienteFinal")).trimmed();
    e.docEstado = qint16(numero(valor(QStringLiteral("MyState"))));
    // The order counts as open only when StatusOrdem reads 0.
    e.docAberto = numero(valor(QStringLiteral("StatusOrdem"))) == 0;
    // Only with an associated station: an order row whose IDP equals idAss (e.g. idAss 7, IDP 7)
    // is a twin.
    if (idAss > 0)
        e.gemeo = !e.grupo && numero(valor(QStringLiteral("IDP"))) == idAss;
    return e;
}

bool LinhaDePostoInexistente(const LeitorColuna &valor, qint32 idAss)
{
    // True for an order row of the associated station whose station code came back blank.
    return idAss > 0 && numero(valor(QStringLiteral("TipoI"))) != 1 && numero(valor(QStringLiteral("IDP"))) == idAss &&
        valor(QStringLiteral("CodWPT")).trimmed().isEmpty();
}

QString TextoPostoAssociadoInexistente()
{
    return QStringLiteral("O posto associado a este posto não existe: não é possível trabalhar esta encomenda.");
}

QString TextoEncomendaInexistente()
{
    return QStringLiteral("Documento não existe ou não pode ser editado.");
}

QString TextoEncomendaAmbigua(qint32 numero)
{
    return QStringLiteral("Há mais do que uma encomenda com o número %1 neste posto. Escolha-a na lista.").arg(numero);
}

std::optional<EntregaLista> ProcuraEncomendaPosto(Connection &db, const ParametrosListaGrupos &p, bool pecas,
                                                  qint32 numeroEnc, QString &recusa)
{
    // Item states 0 and 1 count as open, and -1 (waiting in line) too under JUNT.
    const QString estados = QStringLiteral(" AND W.Estado IN ( 0, 1") +
        (p.juntaPostoLinha ? QStringLiteral(", -1") : QString()) + QStringLiteral(" ) ");
    QString itens;
    // Piece lines of type 0 outside any group (IdGrp 0); position work of type 3, and under GRUP
    // only orders not gathered in a production group.
    if (pecas)
        itens = QStringLiteral(" FROM WorkPecaLinha AS W INNER JOIN OrdemProducao AS P "
                               " ON ( P.TipoDestOrdem = 2 AND W.IdDoc = P.IdEntidade ) "
                               " WHERE W.IdWPT = ? AND W.Tipo = 0 AND W.IdGrp = 0 ");
    else
        itens = QStringLiteral(" FROM WorkPeca AS W INNER JOIN OrdemProducao AS P "
                               " ON ( P.TipoDestOrdem = 2 AND W.IdDoc = P.IdEntidade ) "
                               " WHERE W.IdWPT = ? AND W.Tipo = 3 ") +
            (p.mostraGrupo ? QStringLiteral(" AND P.IdGrupo = 0 ") : QString());
    // The inner query keeps one row per order with unfinished items at the station, MyState being
    // its highest item state; the outer one matches the document number. The values bind in this
    // order: station, then number.
    const QString sql =
        QStringLiteral(" SELECT F.IdDoc, F.MyState, D.TxtNumDocumento AS Designacao, D.DataCarga AS DataX, "
                       " D.RefIntDocumento AS Semana, D.NomeCliente AS Cliente, D.NumDocumento AS Numero, "
                       " U.NomeSubCli AS ClienteFinal FROM ( SELECT W.IdDoc, MAX(W.Estado) AS MyState ") +
        itens + estados +
        QStringLiteral(" AND P.EstadoOrdem IN ( 1, 3 ) GROUP BY W.IdDoc ) AS F "
                       " INNER JOIN Documento AS D ON F.IdDoc = D.IdDocumento "
                       " LEFT JOIN U_Documento AS U ON D.IdDocumento = U.IdDocumento "
                       " WHERE D.NumDocumento = ? ");
    Recordset r = db.Query(sql, {p.idPosto, numeroEnc});
    if (r.IsEOF()) {
        recusa = TextoEncomendaInexistente();
        return std::nullopt;
    }
    // Several documents can share a number at one station; the user must pick from the list.
    if (r.RecordCount() > 1) {
        recusa = TextoEncomendaAmbigua(numeroEnc);
        return std::nullopt;
    }
    EntregaLista e;
    e.grupo = false;
    e.docID = qint32(r.Int(QStringLiteral("IdDoc")));
    e.docNumero = seisDigitos(r.Int(QStringLiteral("Numero")));
    e.docSemana = r.Text(QStringLiteral("Semana")).trimmed();
    e.docCliente = r.Text(QStringLiteral("Cliente")).trimmed();
    e.docEntrega = TextoCelula(r.Value(QStringLiteral("DataX")), QString()).trimmed();
    e.docClienteFinal = r.Text(QStringLiteral("ClienteFinal")).trimmed();
    // The position list does not hand its final client over on a look-up.
    e.escreveClienteFinal = pecas;
    e.docEstado = qint16(r.Int(QStringLiteral("MyState")));
    // Set without reading StatusOrdem, since the query keeps only production orders in state 1 or
    // 3.
    e.docAberto = true;
    return e;
}

bool ColocarEmLinhaLista(Connection &db, const ContextoTrabalho &contexto, bool grupo, bool grupoPosicao, qint32 id,
                         qint32 idPosto, qint16 tipo, QString &mensagem)
{
    try {
        ClsProdItens motor(db, contexto);
        Transaction t(db);
        // An order, a position group (grupoPosicao) or a piece group; the commit below runs only
        // when the chosen call succeeds.
        const bool feito = !grupo ? motor.ColocarEncomendaLinha(id, idPosto, tipo)
            : grupoPosicao        ? motor.ColocarGrupoPosicaoLinha(id, idPosto, tipo)
                                  : motor.ColocarGrupoPecasLinha(id, idPosto, tipo);
        if (!feito) {
            mensagem = motor.Mensagem();
            return false;
        }
        t.Commit();
        return true;
    } catch (const DbError &e) {
        // A lost connection is the main loop's restart, not a refusal.
        if (e.IsConnectionLost())
            throw;
        // Any other database error becomes the refusal text.
        mensagem = e.Text();
        return false;
    }
}
