/*
 * Keeps listing definitions in the Listagens table and moves them to and from files. Gravar and
 * Importar both go through one row writer, which updates by number and inserts only when no row
 * changed. It runs in its own transaction unless the caller already holds one. Ler and Exportar
 * read the stored text back into a store or a file. LerPermitida and Escolhiveis read only
 * listings open to everyone or granted to the operator. Before writing, an import checks the
 * file's size, that the definition opens, and that its layout is whole.
 */
#include "ListagensGuardadas.h"

#include "cls2004ListaObjSeccao.h"
#include "cls2004ListaProp.h"

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/system/RegularFile.h"
#include "platform/system/SystemErrorText.h"

#include "base/MV2004RotinasBase.h"

#include <QSaveFile>

#include <cerrno>

namespace ListagensGuardadas {

namespace {

// A definition file carries its report's pictures as text; none a plant makes comes near.
constexpr qint64 MaxDefinicaoBytes = 64 * 1024 * 1024;

// Sets the reason only when the caller asked for one, and answers false so that a check can fail
// in one statement.
bool recusa(QString *erro, const QString &motivo)
{
    if (erro)
        *erro = motivo;
    return false;
}

void escrever(Connection &db, const cls2004ListaProp &d, const QString &texto)
{
    // The same values serve both statements: seven columns, then the number, which is UPDATE's
    // WHERE value and INSERT's NumListagem.
    const QVariantList valores {d.Titulo.trimmed(),
                                d.DATA.toString(QStringLiteral("yyyy-MM-dd")),
                                texto,
                                d.NomeMenu.trimmed(),
                                d.Menu,
                                d.Versao.trimmed(),
                                d.Referente.trimmed(),
                                d.Numero};
    // A positive count means the row existed and was replaced; nothing more is done.
    if (db.Execute(QStringLiteral("UPDATE Listagens SET DescListagem = ?, DataListagem = ?, ConfListagem = ?, "
                                  "NomeMenuListagem = ?, MenuListagem = ?, VersaoListagem = ?, RefListagem = ? "
                                  "WHERE NumListagem = ?"),
                   valores) > 0)
        return;
    db.Execute(QStringLiteral(
                   "INSERT INTO Listagens (DescListagem, DataListagem, ConfListagem, NomeMenuListagem, "
                   "MenuListagem, VersaoListagem, RefListagem, NumListagem, TemListagem, TodosListagem, "
                   "FormListagem, ImpressoraListagem, SQLListagem) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 1, 1, 0, '', '')"),
               valores);
}

// Whether the store holds a whole report: none at all (the report's own plain layout), or
// the eleven sections, then objects, each column with its dimension record and each object
// in one of the sections. A cut file (sections missing, an object without its records)
// would replace a good listing with one that prints something else.
bool desenhoInteiro(const ArmazemListagem &a, QString *erro)
{
    const qsizetype n = a.Colunas.size();
    // An empty store counts as whole.
    if (n == 0)
        return true;
    if (n < 11)
        return recusa(erro, QStringLiteral("A definição não está inteira: tem %1 das 11 secções do relatório.").arg(n));
    for (qsizetype i = 0; i < n; ++i) {
        const QMap<QString, QString> &p = a.Colunas.at(i).propriedades;
        const bool medidas = p.contains(QLatin1String(PropriedadeColuna::PrefixoGrupo));
        bool seccao = true;
        // Columns from the twelfth on are objects, and their section must read as a whole number
        // from 0 to 10. " 5 " passes, while "12" or "" fails.
        if (i >= 11) {
            bool numero = false;
            const int s = p.value(QLatin1String(PropriedadeColuna::FormatoGrupo)).trimmed().toInt(&numero);
            seccao = numero && s >= 0 && s <= 10;
        }
        // A section is named by its number (index 2 gives 3) and an object by its key. The text
        // says the section is missing when the measures exist, and the measures otherwise.
        if (!medidas || !seccao)
            return recusa(erro, QStringLiteral("A definição não está inteira: a %1 %2 não tem %3.")
                                    .arg(i < 11 ? QStringLiteral("secção") : QStringLiteral("coluna"),
                                         i < 11 ? QString::number(i + 1) : a.Colunas.at(i).chave,
                                         medidas ? QStringLiteral("secção do relatório")
                                                 : QStringLiteral("as suas medidas")));
    }
    return true;
}

} // namespace

bool Gravar(Connection &db, cls2004ListaProp &definicao, const ArmazemListagem &base, QString *erro)
{
    // Number and title are checked before the store or the database is touched, so a refusal
    // writes nothing.
    if (definicao.Numero < 1)
        return recusa(erro, QStringLiteral("Número de listagem inválido."));
    if (definicao.Titulo.trimmed().isEmpty())
        return recusa(erro, QStringLiteral("A listagem não tem título."));
    // The caller's base store is copied, so saving the definition's data leaves it unchanged.
    ArmazemListagem armazem = base;
    definicao.SaveDadosListagem(armazem, QStringLiteral("LISTAGENS"));
    const QString texto = armazem.ParaTexto();
    // Inside a caller's transaction the write joins it and the caller commits it.
    if (db.InTransaction()) {
        escrever(db, definicao, texto);
    } else {
        Transaction t(db);
        escrever(db, definicao, texto);
        t.Commit();
    }
    return true;
}

std::optional<ArmazemListagem> Ler(Connection &db, qint32 numero, QString *erro)
{
    const Recordset rs = db.Query(QStringLiteral("SELECT ConfListagem FROM Listagens WHERE NumListagem = ?"), {numero});
    // An unknown number is refused here; a text that does not parse is left to DeTexto, which gets
    // erro.
    if (rs.IsEOF()) {
        recusa(erro, QStringLiteral("Listagem Nº %1 não existe no sistema.").arg(numero));
        return std::nullopt;
    }
    return ArmazemListagem::DeTexto(rs.Text(QStringLiteral("ConfListagem")), erro);
}

bool Exportar(Connection &db, qint32 numero, const QString &ficheiro, QString *erro)
{
    const auto armazem = Ler(db, numero, erro);
    if (!armazem)
        return false;
    QSaveFile f(ficheiro);
    const auto falha = [&] {
        // errno is taken first, before building the message can change it. It is cleared before
        // each step so that an older value is not reported.
        const int sistema = errno;
        return recusa(erro,
                      QStringLiteral("Não foi possível escrever %1: %2").arg(ficheiro, SystemErrorText(sistema, f)));
    };
    errno = 0;
    if (!f.open(QIODevice::WriteOnly))
        return falha();
    // Written as UTF-8, the encoding Importar reads back; the target file is only replaced when
    // commit succeeds.
    f.write(armazem->ParaTexto().toUtf8());
    errno = 0;
    if (!f.commit())
        return falha();
    return true;
}

qint32 Importar(Connection &db, const QString &ficheiro, const ContextoListagem &contexto, bool substituir,
                QString *erro)
{
    QByteArray bytes;
    QString porque;
    // The file is read only up to MaxDefinicaoBytes, 64 MiB.
    if (!ReadRegularFile(ficheiro, MaxDefinicaoBytes, bytes, &porque)) {
        recusa(erro, QStringLiteral("Não foi possível ler %1").arg(porque));
        return 0;
    }
    auto armazem = ArmazemListagem::DeTexto(QString::fromUtf8(bytes), erro);
    if (!armazem)
        return 0;
    cls2004ListaProp definicao(contexto);
    // The stored text goes in as it came: a load of a copy only checks that it opens.
    ArmazemListagem copia = *armazem;
    // Loading the copy takes number, title and version from the file; a definition marked as an
    // older version is refused like one that does not load.
    if (!definicao.LoadDadosListagem(copia) || definicao.OldVersao) {
        recusa(erro, QStringLiteral("A definição não abre nesta instalação: %1").arg(definicao.MSG()));
        return 0;
    }
    if (definicao.Numero < 1 || definicao.Titulo.trimmed().isEmpty()) {
        recusa(erro, QStringLiteral("A definição não tem número ou título."));
        return 0;
    }
    if (!desenhoInteiro(*armazem, erro))
        return 0;
    const auto importar = [&] {
        // The count runs in the same transaction as the write.
        const bool existe =
            db.Scalar(QStringLiteral("SELECT COUNT(*) FROM Listagens WHERE NumListagem = ?"), {definicao.Numero})
                .toLongLong() > 0;
        // Without substituir an existing number is refused; with it, the writer's UPDATE replaces
        // that row.
        if (existe && !substituir)
            return recusa(erro, QStringLiteral("A listagem Nº %1 já existe; só é substituída quando pedido (--replace).")
                                    .arg(definicao.Numero));
        escrever(db, definicao, armazem->ParaTexto());
        return true;
    };
    if (db.InTransaction()) {
        if (!importar())
            return 0;
    } else {
        Transaction t(db);
        if (!importar())
            return 0;
        t.Commit();
    }
    // 0 stands for every refusal, since a stored number is at least 1.
    return definicao.Numero;
}

namespace {
// The operator's right, in the stored form of user codes ("'" kept as "´").
const char *const Permitidas =
    "( TodosListagem = 1 OR NumListagem IN ( SELECT NumListagem FROM UserLista WHERE CodUser = ? ) )";
} // namespace

std::optional<ListagemPermitida> LerPermitida(Connection &db, qint32 numero, const QString &operador)
{
    const Recordset r = db.Query(QStringLiteral("SELECT NumListagem, DescListagem, ConfListagem, ImpressoraListagem, "
                                                "TemListagem FROM Listagens WHERE ") +
                                     QLatin1String(Permitidas) + QStringLiteral(" AND NumListagem = ?"),
                                 {TextoComoGravado(operador), numero});
    // No row means either no such listing or one not open to this operator.
    if (r.IsEOF())
        return std::nullopt;
    ListagemPermitida l;
    l.numero = numero;
    l.titulo = r.Text(QStringLiteral("DescListagem")).trimmed();
    l.definicao = r.Text(QStringLiteral("ConfListagem"));
    l.impressora = r.Text(QStringLiteral("ImpressoraListagem")).trimmed();
    l.tipo = qint16(r.Int(QStringLiteral("TemListagem")));
    return l;
}

QList<std::pair<qint32, QString>> Escolhiveis(Connection &db, const QString &operador, const QList<qint32> &numeros)
{
    QList<std::pair<qint32, QString>> lista;
    // Without numbers no query runs, which also avoids an empty "IN ( )".
    if (numeros.isEmpty())
        return lista;
    QStringList marcas;
    QVariantList valores {TextoComoGravado(operador)};
    // Numbers 3 and 7 give "IN ( ?, ? )" with the values operator, 3, 7.
    for (qint32 n : numeros) {
        marcas << QStringLiteral("?");
        valores << n;
    }
    const Recordset r = db.Query(QStringLiteral("SELECT NumListagem, DescListagem FROM Listagens WHERE ") +
                                     QLatin1String(Permitidas) + QStringLiteral(" AND NumListagem IN ( ") +
                                     marcas.join(QStringLiteral(", ")) + QStringLiteral(" ) ORDER BY NumListagem"),
                                 valores);
    // Numbers not found or not permitted are absent, and the rest come in ascending order.
    for (int i = 0; i < r.RecordCount(); ++i)
        lista.append({qint32(r.At(i, 0).toLongLong()), Recordset::ToText(r.At(i, 1)).trimmed()});
    return lista;
}

} // namespace ListagensGuardadas
