#include "AcessoUtilizador.h"

#include "base/Cls2001Criptar.h"
#include "base/MV2004RotinasBase.h"
#include "base/cls2004MotorSQL.h"
#include "config/cls2004UserTarvo.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"

#include <QSet>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>
#include <vector>

namespace {

cls2004MotorSQL motorDe(Connection &db)
{
    cls2004MotorSQL motor = cls2004MotorSQL::For(db);
    return motor;
}

// The user holds every right of `direitos` ("U.Permissoes" has "1" at their positions).
QString temDireitos(const cls2004MotorSQL &motor, const QList<int> &direitos)
{
    return motor.FlagsSet(QStringLiteral("U.Permissoes"), direitos);
}

const QString LigacaoPostos = QStringLiteral(" FROM Users U"
                                             " INNER JOIN WorkUserPT W ON U.IdUsr = W.IdWUser"
                                             " INNER JOIN WorkPT WP ON W.IdWPT = WP.IdWPT"
                                             " WHERE U.ActivoUsr = 1");

// The password stored in a row, deciphered under the code followed by its seal; false when
// the cipher refuses it.
bool decifraSenha(const QString &cifrada, const QString &codigo, const QString &selo, QString &senha)
{
    Cls2001Criptar cripta;
    cripta.DoDescrypta(cifrada, codigo + selo);
    if (!cripta.Valido())
        return false;
    senha = cripta.Texto();
    return true;
}

// The user row of a code, compared without regard to case; an exact match wins where the
// engine keeps two codes that differ only in case.
Recordset linhaUtilizador(Connection &db, const QString &codigo, bool soActivos)
{
    const cls2004MotorSQL motor = motorDe(db);
    Recordset rs = db.Query(
        QStringLiteral("SELECT * FROM Users WHERE ") + (soActivos ? QStringLiteral("ActivoUsr = 1 AND ") : QString()) +
            motor.EqualsNoCase(QStringLiteral("CodUsr"), QStringLiteral("?")) + QStringLiteral(" ORDER BY CodUsr"),
        {codigo});
    for (int i = 0; i < rs.RecordCount(); ++i) {
        rs.Move(i);
        if (rs.Text(QStringLiteral("CodUsr")).trimmed() == codigo) {
            return rs;
        }
    }
    rs.MoveFirst();
    return rs;
}

int inteiroDe(const QString &texto)
{
    bool ok = false;
    const double v = texto.trimmed().toDouble(&ok);
    return ok ? static_cast<int>(std::lround(v)) : 0;
}

} // namespace

QList<QStringList> LotesPostos(const QStringList &postos)
{
    QList<QStringList> lotes;
    for (const QString &p : postos) {
        if (lotes.isEmpty() || lotes.last().size() >= cls2004MotorSQL::MaxBoundList)
            lotes.append(QStringList());
        lotes.last() << TextoComoGravado(p.trimmed());
    }
    return lotes;
}

QList<UtilizadorLista> CarregaUtilizadores(Connection &db, const QStringList &postos)
{
    const cls2004MotorSQL motor = motorDe(db);
    QList<UtilizadorLista> lista;
    QSet<QString> vistos;
    for (const QStringList &lote : LotesPostos(postos)) {
        // Each user once: a link to the stations is asked for with EXISTS, so the rights are
        // read once per user and no link rows are sorted away (DISTINCT over the join costs
        // PostgreSQL a sort of every link of the plant).
        const QString sql = QStringLiteral("SELECT U.CodUsr, U.NomeUsr FROM Users U WHERE U.ActivoUsr = 1 AND ") +
            temDireitos(motor, {DireitoTrabalhaPostos, DireitoListaAcesso}) +
            QStringLiteral(" AND EXISTS (SELECT 1 FROM WorkUserPT W INNER JOIN WorkPT WP ON W.IdWPT = WP.IdWPT"
                           " WHERE W.IdWUser = U.IdUsr AND ") +
            motor.InNoCase(QStringLiteral("WP.CodWPT"), int(lote.size())) + QLatin1Char(')');
        Recordset rs = db.Query(sql, QVariantList(lote.cbegin(), lote.cend()));
        vistos.reserve(vistos.size() + rs.RecordCount());
        const int colCodigo = rs.FieldIndex(QStringLiteral("CodUsr"));
        const int colNome = rs.FieldIndex(QStringLiteral("NomeUsr"));
        for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) {
            const QString codigo = rs.Text(colCodigo).trimmed();
            // A user linked to stations of two slices is listed once.
            if (!vistos.contains(codigo)) {
                vistos.insert(codigo);
                lista.append({codigo, rs.Text(colNome).trimmed()});
            }
        }
    }
    // By code without regard to case, as SQL Server's collation orders it on every engine. Each
    // code is folded once, not at every comparison of the sort.
    std::vector<std::pair<QString, qsizetype>> chaves;
    chaves.reserve(size_t(lista.size()));
    for (qsizetype i = 0; i < lista.size(); ++i)
        chaves.emplace_back(lista.at(i).codigo.toCaseFolded(), i);
    std::stable_sort(chaves.begin(), chaves.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QList<UtilizadorLista> ordenada;
    ordenada.reserve(lista.size());
    for (const auto &chave : chaves)
        ordenada.append(std::move(lista[chave.second]));
    return ordenada;
}

ResultadoLogin ValidaLogin(Connection &db, const QString &codigoTeclado, const QString &senhaTeclada, bool testaPostos,
                           const QStringList &postos, cls2004UserTarvo &user, QString &mensagem)
{
    mensagem.clear();
    user.IniciaLogin();
    // The code is looked up, and the password key built, as the literal routines store it:
    // every "'" typed is "´" in the table and in the key.
    const QString codigo = TextoComoGravado(codigoTeclado.trimmed().toUpper());
    if (codigo.isEmpty()) {
        mensagem = QStringLiteral("Tem de Indicar o código de utilizador!");
        return ResultadoLogin::SemCodigo;
    }
    mensagem = QStringLiteral("Utilizador não existe ou sem permissão.");
    Recordset rs = linhaUtilizador(db, codigo, true);
    if (rs.IsEmpty())
        return ResultadoLogin::Recusado;

    const QString codigoGuardado = rs.Text(QStringLiteral("CodUsr")).trimmed();
    const QString selo = rs.Text(QStringLiteral("CtrlUsr")).trimmed();
    QString senhaGuardada;
    if (!decifraSenha(rs.Text(QStringLiteral("PasswordUsr")), codigo, selo, senhaGuardada))
        return ResultadoLogin::Recusado;
    if (senhaGuardada.toUpper() != senhaTeclada.trimmed().toUpper()) {
        mensagem = QStringLiteral("Senha ou Utilizador inválido.");
        return ResultadoLogin::Recusado;
    }

    user.setCODIGO(codigoGuardado);
    user.setNome(rs.Text(QStringLiteral("NomeUsr")).trimmed());
    Cls2001Criptar cripta;
    cripta.DoDescrypta(rs.Text(QStringLiteral("NivelUsr")).trimmed(), codigoGuardado);
    // A level that does not decipher gives no level flags, as an empty level code does.
    user.Permissao(cripta.Valido() ? cripta.Texto() : QString());
    QString controlo;
    user.setPropriedades(user.CarregadadosUser(rs, controlo));

    if (!selo.isEmpty() && selo != cls2004UserTarvo::SeloControlo(codigoGuardado, controlo)) {
        mensagem = QStringLiteral("PERMISÕES DO UTILIZADOR FORAM MANIPULADAS!");
        return ResultadoLogin::Recusado;
    }

    if (testaPostos)
        return ValidaAcessoPostos(db, codigoGuardado, postos, mensagem) ? ResultadoLogin::Aceite
                                                                        : ResultadoLogin::Recusado;
    if (user.StatusProp(DireitoFerramentas)) {
        mensagem.clear();
        return ResultadoLogin::Aceite;
    }
    mensagem = QStringLiteral("Não tem permissões para esta operação");
    return ResultadoLogin::Recusado;
}

bool ValidaAcessoPostos(Connection &db, const QString &codigo, const QStringList &postos, QString &mensagem)
{
    // The user's stations come back (a handful of rows) and are matched here against the
    // terminal's, without regard to case: the statement's text and its one value are the
    // same whatever the number of stations the terminal lists, and nothing of that list
    // travels at a login.
    const cls2004MotorSQL motor = motorDe(db);
    QSet<QString> doTerminal;
    for (const QString &p : postos)
        doTerminal.insert(TextoComoGravado(p.trimmed()).toCaseFolded());
    if (!doTerminal.isEmpty()) {
        Recordset rs = db.Query(QStringLiteral("SELECT WP.CodWPT") + LigacaoPostos + QStringLiteral(" AND ") +
                                    temDireitos(motor, {DireitoTrabalhaPostos}) + QStringLiteral(" AND ") +
                                    motor.EqualsNoCase(QStringLiteral("U.CodUsr"), QStringLiteral("?")),
                                {TextoComoGravado(codigo.trimmed())});
        for (; !rs.IsEOF(); rs.MoveNext()) {
            if (doTerminal.contains(rs.Text(QStringLiteral("CodWPT")).toCaseFolded())) {
                mensagem.clear();
                return true;
            }
        }
    }
    mensagem = QStringLiteral("Utilizador sem permissão de acesso.");
    return false;
}

bool AcessoPosto(Connection &db, const QString &posto, const QString &codigo)
{
    const cls2004MotorSQL motor = motorDe(db);
    const QString sql = QStringLiteral("SELECT COUNT(*)") + LigacaoPostos + QStringLiteral(" AND ") +
        motor.EqualsNoCase(QStringLiteral("WP.CodWPT"), QStringLiteral("?")) + QStringLiteral(" AND ") +
        motor.EqualsNoCase(QStringLiteral("U.CodUsr"), QStringLiteral("?"));
    return db.Scalar(sql, {TextoComoGravado(posto.trimmed()), TextoComoGravado(codigo.trimmed())}).toLongLong() > 0;
}

bool ValidaAutorizacao(Connection &db, const QString &codigoTeclado, const QString &senha, qint16 direito,
                       cls2004UserTarvo &user)
{
    try {
        const QString codigo = TextoComoGravado(codigoTeclado.trimmed());
        if (codigo.isEmpty())
            return false;
        Recordset rs = linhaUtilizador(db, codigo, true);
        if (rs.IsEmpty())
            return false;
        const QString selo = rs.Text(QStringLiteral("CtrlUsr")).trimmed();
        QString senhaGuardada;
        if (!decifraSenha(rs.Text(QStringLiteral("PasswordUsr")), codigo, selo, senhaGuardada))
            return false;
        if (senhaGuardada.toUpper() != senha.trimmed().toUpper())
            return false;
        Cls2001Criptar cripta;
        cripta.DoDescrypta(rs.Text(QStringLiteral("NivelUsr")).trimmed(), codigo);
        if (!cripta.Valido())
            return false;
        // The same seal test as the login: rights written around the ERP do not authorise.
        const QString controlo = cls2004UserTarvo::TextoControlo(inteiroDe(rs.Text(QStringLiteral("ActivoUsr"))) == 1,
                                                                 inteiroDe(rs.Text(QStringLiteral("LivrePwdUsr"))) == 1,
                                                                 rs.Text(QStringLiteral("Permissoes")));
        if (!selo.isEmpty() && selo != cls2004UserTarvo::SeloControlo(codigo, controlo))
            return false;
        user.LogOff();
        user.setCODIGO(codigo);
        user.setNome(rs.Text(QStringLiteral("NomeUsr")).trimmed());
        user.Permissao(cripta.Texto());
        user.setPropriedades(rs.Text(QStringLiteral("Permissoes")).trimmed());
        return user.StatusProp(direito);
    } catch (const std::exception &) {
        return false;
    }
}

bool GravaNovaSenha(Connection &db, const QString &codigo, const QString &senhaActual, const QString &nova,
                    const QString &confirmacao, QString &mensagem)
{
    const QString novaLimpa = nova.trimmed();
    // The access screen's password box takes nine characters: a longer password could never
    // be typed back.
    if (novaLimpa.isEmpty() || novaLimpa.size() > TamanhoMaximoSenha) {
        mensagem = QStringLiteral("Senha inválida ou não permitida");
        return false;
    }
    const QString codigoLimpo = TextoComoGravado(codigo.trimmed());
    try {
        Recordset rs = linhaUtilizador(db, codigoLimpo, false);
        if (rs.IsEmpty()) {
            mensagem = QStringLiteral("Utilizador não existe ou é inválido!?");
            return false;
        }
        const QString codigoGuardado = rs.Text(QStringLiteral("CodUsr")).trimmed();
        const QString selo = rs.Text(QStringLiteral("CtrlUsr")).trimmed();
        // Without a seal the new password would be enciphered under a key the login never
        // builds; such a user's password is changed where the seal is written, in the ERP.
        if (selo.isEmpty()) {
            mensagem = QStringLiteral("Utilizador sem código de controlo: altere a senha na gestão de utilizadores.");
            return false;
        }
        QString senhaGuardada;
        if (!decifraSenha(rs.Text(QStringLiteral("PasswordUsr")), codigoLimpo, selo, senhaGuardada)) {
            mensagem = QStringLiteral("Os Dados da senha foram adulterados!");
            return false;
        }
        if (senhaGuardada.toUpper() != senhaActual.toUpper()) {
            mensagem = QStringLiteral("Alteração inválida");
            return false;
        }
        if (novaLimpa.toUpper() != confirmacao.trimmed().toUpper()) {
            mensagem = QStringLiteral("Nova senha não está correcta!");
            return false;
        }
        const QString controlo = cls2004UserTarvo::TextoControlo(inteiroDe(rs.Text(QStringLiteral("ActivoUsr"))) == 1,
                                                                 inteiroDe(rs.Text(QStringLiteral("LivrePwdUsr"))) == 1,
                                                                 rs.Text(QStringLiteral("Permissoes")));
        // The login deciphers under the stored seal: a seal that no longer matches the row
        // would leave a password nobody can use.
        if (cls2004UserTarvo::SeloControlo(codigoGuardado, controlo) != selo) {
            mensagem = QStringLiteral("Os Dados da senha foram adulterados!");
            return false;
        }
        Cls2001Criptar cripta;
        cripta.DoEncrypta(novaLimpa, codigoGuardado + selo);
        if (!cripta.Valido()) {
            mensagem = QStringLiteral("Senha inválida ou não permitida");
            return false;
        }
        const int n = db.Execute(QStringLiteral("UPDATE Users SET PasswordUsr = ? WHERE CodUsr = ?"),
                                 {cripta.Cripta(), rs.Text(QStringLiteral("CodUsr"))});
        if (n < 1) {
            mensagem = QStringLiteral("Utilizador não existe ou é inválido!?");
            return false;
        }
        mensagem.clear();
        return true;
    } catch (const DbError &e) {
        mensagem = QStringLiteral("ERRO SQL: ") + e.Description();
        return false;
    } catch (const std::exception &e) {
        mensagem = QStringLiteral("ERRO SQL: ") + QString::fromLocal8Bit(e.what());
        return false;
    }
}
