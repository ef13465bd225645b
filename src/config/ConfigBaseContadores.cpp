// The configuration's counters (listing sequence number, export number) and the
// accounting connection text.

#include "ConfigBase.h"

#include "base/LeadingNumber.h"
#include "base/MV2004RotinasBaseLigacao.h"
#include "base/MVGlobais.h"
#include "base/Prompter.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "platform/system/RuntimeError.h"

#include <limits>

namespace {

// Runs `trabalho` inside the caller's transaction when one is open, else inside one of its own.
template<typename F>
auto numaTransaccao(Connection &db, F trabalho)
{
    if (db.InTransaction())
        return trabalho();
    Transaction tr(db);
    auto resultado = trabalho();
    tr.Commit();
    return resultado;
}

} // namespace

qint32 ConfigBase::NumSeqMapa(Connection &db, const QString &tabela)
{
    return numaTransaccao(db, [&db, &tabela] {
        // The UPDATE takes the row's write lock first, so a second terminal waits and then
        // raises the number this one stored: both never see the same value.
        const int linhas = db.Execute(QStringLiteral("UPDATE ") + tabela +
                                      QStringLiteral(" SET NumMapa = COALESCE(NumMapa, 0) + 1 WHERE IdConf = 1"));
        if (linhas == 0)
            return qint32(1);
        const QVariant novo =
            db.Scalar(QStringLiteral("SELECT NumMapa FROM ") + tabela + QStringLiteral(" WHERE IdConf = 1"));
        return LeadingInteger<qint32>(novo.toString());
    });
}

qint32 ConfigBase::NumSeqMapa()
{
    try {
        Connection db(DescodificaSenhaLigacao(m_AdoConnection), TempoLigacao);
        db.Open();
        return NumSeqMapa(db);
    } catch (...) {
        Prompter::Current().TouchMessage(QStringLiteral("Número sequêncial da Listagem incorrecto.\r"
                                                        "Contacte o seu revendedor ou os n/ serviços técnicos."),
                                         16, QStringLiteral("Emissão de Mapas"));
        return 0;
    }
}

qint32 ConfigBase::GetNumExport(Connection &db)
{
    const Recordset rs = db.Query(QStringLiteral("SELECT ValueCFG FROM ConfigParam WHERE FieldCFG = 'EXPNUM'"));
    const qint32 v = rs.IsEOF() ? 1 : LeadingInteger<qint32>(rs.Text(QStringLiteral("ValueCFG")));
    m_ExportNum = v;
    return v;
}

bool ConfigBase::PutNumExport(Connection &db)
{
    const qint32 n = m_ExportNum;
    if (n == std::numeric_limits<qint32>::max())
        throw RuntimeError::overflow();
    return db.Execute(QStringLiteral("UPDATE ConfigParam SET ValueCFG = ? WHERE FieldCFG = 'EXPNUM' AND ValueCFG = ?"),
                      {QString::number(n + 1), QString::number(n)}) > 0;
}

qint32 ConfigBase::ProximoNumExport(Connection &db)
{
    const qint32 novo = numaTransaccao(db, [&db] {
        // A no-op update locks the row before it is read, so the read and the write below
        // are one step for every other terminal.
        const int linhas =
            db.Execute(QStringLiteral("UPDATE ConfigParam SET ValueCFG = ValueCFG WHERE FieldCFG = 'EXPNUM'"));
        if (linhas == 0) {
            db.Execute(QStringLiteral("INSERT INTO ConfigParam (FieldCFG, ValueCFG) VALUES ('EXPNUM', '1')"));
            return qint32(1);
        }
        const QVariant actual = db.Scalar(QStringLiteral("SELECT ValueCFG FROM ConfigParam WHERE FieldCFG = 'EXPNUM'"));
        const qint32 n = LeadingInteger<qint32>(actual.toString());
        if (n == std::numeric_limits<qint32>::max())
            throw RuntimeError::overflow();
        db.Execute(QStringLiteral("UPDATE ConfigParam SET ValueCFG = ? WHERE FieldCFG = 'EXPNUM'"),
                   {QString::number(n + 1)});
        return n + 1;
    });
    m_ExportNum = novo;
    return novo;
}

QString ConfigBase::TrocaDataSource(const QString &ligacao, const QString &fonte)
{
    static const QString item = QStringLiteral("DATA SOURCE=");
    const qsizetype p = ligacao.indexOf(item, 0, Qt::CaseInsensitive);
    if (p < 0)
        return {};
    const qsizetype q = ligacao.indexOf(QLatin1Char(';'), p + item.size());
    if (q < 0)
        return {};
    return ligacao.left(p) + QStringLiteral("Data Source=") + fonte + ligacao.mid(q);
}
