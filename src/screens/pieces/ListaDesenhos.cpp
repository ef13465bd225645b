/*
 * Builds SQL that gathers drawing ids from a position (WorkPeca, Pos 1) and from its piece lines
 * (WorkPecaLinha, Pos 0) at a station. The list query joins those ids to the store's drawings
 * table, and the probe only checks whether any id exists. ObterDesenho fetches one drawing through
 * the document editor and writes it to a temporary PDF named by the id.
 */
#include "ListaDesenhos.h"

#include "config/ClsArkivEditSys.h"
#include "platform/db/Connection.h"

#include <QDir>

QString ListaDesenhos::SQLOrigens(qint32 linhaId, qint32 idWPT)
{
    const QString linha = QString::number(linhaId);
    const QString posto = QString::number(idWPT);
    // UNION drops duplicate rows, so a drawing repeated on piece lines with the same Ctr appears
    // once. A piece line needs an id above 0, while the position's own row is kept whatever its id
    // and is filtered by the outer queries.
    return QStringLiteral("SELECT 1 AS Pos, IdGlin, Ctr  FROM WorkPeca  WHERE IdLinha = ") + linha +
        QStringLiteral(" AND IdWPT = ") + posto +
        QStringLiteral(" UNION  SELECT 0 AS Pos, L.IdGlin, L.Ctr  FROM WorkPeca AS W "
                       " INNER JOIN WorkPecaLinha AS L ON W.IdWPeca = L.IdWPeca  WHERE W.IdLinha = ") +
        linha + QStringLiteral(" AND W.IdWPT = ") + posto + QStringLiteral(" AND L.IdGlin > 0  ");
}

QString ListaDesenhos::SQLLista(qint32 linhaId, qint32 idWPT, const QString &desenhos, const QString &filtro)
{
    QString sql = QStringLiteral("SELECT X.IdGLin, X.Pos, D.NomeGLin, D.ObsGLin  FROM ( SELECT * FROM ( ") +
        SQLOrigens(linhaId, idWPT) + QStringLiteral(") AS A  WHERE IdGLin > 0 ) AS X  INNER JOIN ") + desenhos +
        QStringLiteral(" AS D ON X.IdGlin = D.IdGLin   ");
    // A blank or whitespace-only filter adds no WHERE clause, and any other text is appended
    // exactly as given.
    if (!filtro.trimmed().isEmpty())
        sql += QStringLiteral(" WHERE ") + filtro;
    return sql;
}

bool ListaDesenhos::TemDesenhos(Connection &db, qint32 linhaId, qint32 idWPT)
{
    // A single row with a drawing id above 0 is enough to answer true.
    return !db.Query(QStringLiteral("SELECT * FROM (") + SQLOrigens(linhaId, idWPT) +
                     QStringLiteral(") AS X WHERE IdGLin > 0 "))
                .IsEmpty();
}

QString ListaDesenhos::FicheiroTemporario(const ClsArkivEditSys &editor, qint32 id)
{
    // The name depends only on the id, so fetching the same drawing again uses the same path.
    return QDir(editor.DirTmp()).filePath(QStringLiteral("DOC_TMP_%1.pdf").arg(id));
}

bool ListaDesenhos::ObterDesenho(ClsArkivEditSys &editor, Connection &db, qint32 id, QString &ficheiro,
                                 QString &mensagem)
{
    // An id of 0 or less never reaches the store.
    if (id <= 0) {
        mensagem = QStringLiteral("Não existe desenho para mostrar.");
        return false;
    }
    ficheiro = FicheiroTemporario(editor, id);
    QByteArray bytes;
    // The fetch runs before the write, and the write is skipped when the fetch fails. Either
    // failure returns the editor's own message.
    if (!editor.GetDocumento(db, ClsArkivEditSys::TipoDesenho, id, bytes, false, false) ||
        !editor.EditarDocumento(true, true, ficheiro, bytes, false, true, false)) {
        mensagem = editor.Mensagem();
        return false;
    }
    return true;
}
