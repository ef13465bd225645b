/*
 * Implements the logged-in operator. reset builds a blank record, and StatusProp answers rights
 * from the supervisor flag and the rights text. The static seal helpers build the check text that
 * CtrlUsr seals. ConnectarUser reads the document store's user row, deciphers its number and
 * level, verifies the seal over its rights and fills m_arkiv, and on any refusal it puts back the
 * operator's code. GuardaValores and ReporValores snapshot and restore this class's fields
 * alongside the base record and m_arkiv. UserTarvo returns one function-local instance and hooks
 * the error log to it on first use.
 */
#include "cls2004UserTarvo.h"

#include "ClsArkivTabelas.h"
#include "UserErros.h"

#include "base/Cls2001Criptar.h"
#include "base/LeadingNumber.h"
#include "base/MV2004RotinasBase.h"
#include "base/MV2004RotinasBaseMensagens.h"
#include "base/MVGlobais.h"
#include "base/cls2004MotorSQL.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"

#include <algorithm>
#include <array>

namespace {

// The rights that a supervisor does not hold by his level alone.
constexpr std::array<qint32, 7> ExcecoesSupervisor = {313, 329, 330, 340, 370, 371, 399};

// The key of the store users' numbers.
const QString ChaveNumeroArkiv = QStringLiteral("zxqv");

} // namespace

cls2004UserTarvo::cls2004UserTarvo()
{
    reset();
}

void cls2004UserTarvo::reset()
{
    m_r = Registo {};
    // A fresh record's rights text is 500 '0' characters, the same filler DireitosCompletos pads
    // with, though shorter than the 1000 of TamanhoDireitos.
    m_r.propriedades = QString(500, QLatin1Char('0'));
    m_activo = m_alteraPWD = false;
    m_codeErro.clear();
}

void cls2004UserTarvo::LogOff()
{
    reset();
    m_arkiv.LogOff();
}

void cls2004UserTarvo::IniciaLogin()
{
    LogOff();
    m_email.clear();
    m_notas.clear();
}

bool cls2004UserTarvo::GestorArkiv() const
{
    return StatusProp(399) && m_arkiv.GestorArkiv();
}

bool cls2004UserTarvo::StatusProp(qint32 n) const
{
    if (n < 1)
        return false;
    // The supervisor shortcut is tried first. For the seven exceptions the find succeeds and
    // control falls through to the rights text; for example, with n = 399 even a supervisor needs
    // that right set in his own text.
    if (m_r.supervisor &&
        std::find(ExcecoesSupervisor.begin(), ExcecoesSupervisor.end(), n) == ExcecoesSupervisor.end())
        return true;
    return DireitoNoTexto(m_r.propriedades, n);
}

bool cls2004UserTarvo::PropArkiv(qint32 n) const
{
    // Both calls always run, with no short-circuit, so m_arkiv is consulted even without right
    // 399; the result is true only when both hold.
    const bool usa = StatusProp(399);
    const bool arkiv = m_arkiv.PropArkiv(n);
    return usa && arkiv;
}

void cls2004UserTarvo::GuardaValores()
{
    RegistoUtilizador::GuardaValores();
    // Base record first, then this class's four fields, then the store user; ReporValores restores
    // them in the same order.
    m_guardados = {m_email, m_notas, m_activo, m_alteraPWD};
    m_arkiv.GuardaValores();
}

void cls2004UserTarvo::ReporValores()
{
    RegistoUtilizador::ReporValores();
    m_email = m_guardados.email;
    m_notas = m_guardados.notas;
    m_activo = m_guardados.activo;
    m_alteraPWD = m_guardados.alteraPWD;
    m_arkiv.ReporValores();
}

void cls2004UserTarvo::SaveConfigUsr()
{
    try {
        // A connection of its own on TextoLigacao. The UPDATE matches by CodUsr, and a count of
        // zero rows is not checked, so no matching row means nothing is written and no box is
        // shown.
        Connection db(TextoLigacao, TempoLigacao);
        db.Open();
        db.Execute(QStringLiteral("UPDATE Users SET MarginLeft = ?, MarginRight = ?, MarginTop = ?, MarginBottom = ?"
                                  " WHERE CodUsr = ?"),
                   {double(m_r.leftMargin), double(m_r.rightMargin), double(m_r.topMargin), double(m_r.bottomMargin),
                    m_r.codigo});
    } catch (const std::exception &e) {
        MostraErroUser(QStringLiteral("FALHA AO ACTUALIZAR UTILIZADORES"), e);
    }
}

QString cls2004UserTarvo::DireitosCompletos(const QString &permissoes)
{
    // Example: " 101 " trims to "101", gains 1000 zeros, and left(1000) keeps "101" followed by
    // 997 zeros. A text longer than 1000 is cut to its first 1000 characters.
    return QString(permissoes.trimmed() + QString(TamanhoDireitos, QLatin1Char('0'))).left(TamanhoDireitos);
}

QString cls2004UserTarvo::TextoControlo(bool activo, bool alteraPwd, const QString &permissoes)
{
    // Example: active, may not change password, rights "1" gives "10" + "1" + 999 zeros, 1002
    // characters in all.
    return QLatin1String(activo ? "1" : "0") + QLatin1String(alteraPwd ? "1" : "0") + DireitosCompletos(permissoes);
}

QString cls2004UserTarvo::SeloControlo(const QString &codigo, const QString &textoControlo)
{
    Cls2001Criptar cripta;
    cripta.DoEncrypta(textoControlo, codigo);
    // Callers get an empty text rather than an exception when enciphering fails.
    return cripta.Valido() ? cripta.CodigoSeguranca() : QString();
}

QString cls2004UserTarvo::CarregadadosUser(Recordset &row, QString &check)
{
    QString direitos;
    try {
        direitos = DireitosCompletos(row.Text(QStringLiteral("Permissoes")));
        // check receives the padded rights before any flag is read. If a later column throws,
        // check is left holding only the rights and not the full check text; if Permissoes itself
        // throws, check keeps its old value and the result is empty.
        check = direitos;
        m_activo = LeadingNumberIsOne(row.Text(QStringLiteral("ActivoUsr")));
        m_alteraPWD = LeadingNumberIsOne(row.Text(QStringLiteral("LivrePwdUsr")));
        m_email = row.Text(QStringLiteral("EmailUsr")).trimmed();
        m_notas = row.Text(QStringLiteral("ObsUsr")).trimmed();
        // The same text TextoControlo(m_activo, m_alteraPWD, direitos) would give, built inline
        // from the rights that are already padded.
        check = QLatin1String(m_activo ? "1" : "0") + QLatin1String(m_alteraPWD ? "1" : "0") + direitos;
    } catch (const std::exception &) {
        // An older database lacks a column: the operator works on as active, and is told.
        m_activo = true;
        m_alteraPWD = false;
        m_email.clear();
        m_notas.clear();
        MostraMensagem(QStringLiteral("Tem de Actualizar a Base de Dados"), QStringLiteral("Marovell"), 1, 0);
    }
    return direitos;
}

bool cls2004UserTarvo::ReconverterTabelaUsers(Connection &db)
{
    cls2004MotorSQL motor = cls2004MotorSQL::For(db);

    Transaction trans(db);
    // AlterColumnType may return an empty statement, and then no ALTER is run for the width.
    if (const QString alarga =
            motor.AlterColumnType(QStringLiteral("Users"), QStringLiteral("Permissoes"), ColumnType::Text, TamanhoDireitos);
        !alarga.isEmpty())
        db.Execute(alarga);
    // Probed, not provoked: a failing ADD would abort the transaction on PostgreSQL.
    if (!motor.ColumnExists(db, QStringLiteral("Users"), QStringLiteral("CtrlUsr"))) {
        db.Execute(QStringLiteral("ALTER TABLE Users ADD CtrlUsr ") + motor.ColumnTypeName(ColumnType::Text, 10) +
                   QStringLiteral(" NULL"));
    }
    // zeros is spliced into the statement as text. Concat appends it to every row's Permissoes,
    // and Substring from 1 keeps the first 1000 characters; for example, a stored "11" becomes
    // "11" followed by 998 zeros. Unlike DireitosCompletos, nothing is trimmed first.
    const QString zeros = TextoSQL(QString(TamanhoDireitos, QLatin1Char('0')));
    // Every seal is emptied because the padded rights no longer match the text the old seals were
    // made from.
    db.Execute(QStringLiteral("UPDATE Users SET CtrlUsr = '', Permissoes = ") +
               motor.Substring(motor.Concat({QStringLiteral("Permissoes"), zeros}), QStringLiteral("1"),
                               QString::number(TamanhoDireitos)));
    trans.Commit();
    return true;
}

bool cls2004UserTarvo::ConnectarUser(const QString &ligacao, const QString &bdArkiv)
{
    m_arkiv.Iniciar();
    m_codeErro.clear();
    // c holds the operator's code from before the store's number replaces m_r.codigo further down;
    // recusa and the query both use it.
    const QString c = m_r.codigo;
    const auto recusa = [&](const char *codigo) {
        m_codeErro = QLatin1String(codigo);
        // The global operator's code is stamped on every row written; it must not keep a
        // half-checked store code.
        m_r.codigo = c;
        m_arkiv.Iniciar();
        return false;
    };

    try {
        Connection db(ligacao, TempoLigacao);
        db.Open();
        cls2004MotorSQL motor = cls2004MotorSQL::For(db);
        ClsArkivTabelas tabelas(&motor);
        tabelas.setBD(bdArkiv);
        ClsArkivTabelas::LigaArkiv(db, bdArkiv);

        // Looks the row up by the original code, compared without regard to case, with the code
        // bound as a parameter.
        Recordset rs = db.Query(QStringLiteral("SELECT U.* FROM ") + tabelas.User() + QStringLiteral(" AS U WHERE ") +
                                    motor.EqualsNoCase(QStringLiteral("U.CodUsr"), QStringLiteral("?")),
                                {c});
        if (rs.IsEOF())
            return recusa("#??#");

        Cls2001Criptar cripta;
        // NumUsr is deciphered with the fixed key. Its text, trimmed and upper-cased, becomes the
        // key for checking the rest of the row and the operator's code from then on.
        cripta.DoDescrypta(rs.Text(QStringLiteral("NumUsr")).trimmed(), ChaveNumeroArkiv);
        if (!cripta.Valido())
            return recusa("#NI#");
        m_r.codigo = cripta.Texto().trimmed().toUpper();

        const QString ctrl = rs.Text(QStringLiteral("CtrlUsr")).trimmed();
        const QString permissoes = rs.Text(QStringLiteral("Permissoes")).trimmed();
        // The trimmed Permissoes enciphered with the new code must give exactly the stored
        // CtrlUsr. Rights changed without a new seal are refused with #CS#.
        cripta.DoEncrypta(permissoes, m_r.codigo);
        if (!cripta.Valido())
            return recusa("#CV#");
        if (ctrl != cripta.CodigoSeguranca())
            return recusa("#CS#");

        m_arkiv.setPropriedades(permissoes);
        m_arkiv.setCODIGO(m_r.codigo);
        // The store user takes the global operator's name, not a column of this row.
        m_arkiv.setNome(m_r.nome);
        // The level is deciphered with the new code as key. A value that Permissao rejects throws,
        // and the catch below turns that into #ER# with the error box.
        cripta.DoDescrypta(rs.Text(QStringLiteral("NivelUsr")).trimmed(), m_r.codigo);
        if (!cripta.Valido())
            return recusa("#NI#");
        m_arkiv.Permissao(cripta.Texto());
        return true;
    } catch (const std::exception &e) {
        // recusa runs before the box, so the code and the store user are already restored while
        // the box is shown.
        recusa("#ER#");
        MostraErroUser(QStringLiteral("FALHA AO VERIFICAR AUTORIZAÇÃO PARA ARKIVO"), e);
        return false;
    }
}

namespace {

void instalaNoLog()
{
    // The lambda looks the operator up on every call instead of capturing it, so the log always
    // reads the code current at the time of writing.
    DefineCodigoUtilizadorLog([] { return UserTarvo().CODIGO(); });
}

} // namespace

cls2004UserTarvo &UserTarvo()
{
    static cls2004UserTarvo instance;
    // Function-local statics are initialised in declaration order on the first pass, so the comma
    // expression runs instalaNoLog exactly once, after instance is fully built.
    static const bool noLog = (instalaNoLog(), true);
    Q_UNUSED(noLog);
    return instance;
}
