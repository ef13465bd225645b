/*
 * Validates and writes new operator rows in Users, and seeds the demo operators. CriaUtilizador
 * normalises the code, checks every field against its column width and against the characters the
 * cipher can hold, and builds the full rights text and the row seal. It then enciphers password
 * and level with Cls2001Criptar before a single INSERT. A duplicate code is caught by a
 * case-insensitive count before the insert and, if the insert fails, by the same count again. The
 * second overload and SeedDemoUsers both end in the first overload, and TextoDireitos builds the
 * rights texts they pass.
 */
#include "CriaUtilizador.h"

#include "cls2004UserTarvo.h"

#include "base/Cls2001Criptar.h"
#include "base/CriptarComum.h"
#include "base/MV2004RotinasBase.h"
#include "base/cls2004MotorSQL.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"

#include <QRegularExpression>

namespace {

// Upper bounds, checked against the trimmed input.
constexpr int TamanhoCodigo = 10;
constexpr int TamanhoSenha = 9;
constexpr int TamanhoNome = 50; // Users.NomeUsr

// The cipher works on Windows-1252 codes: a character outside it would be stored as "?",
// so two different codes would get the same seal and password key. Control characters
// cannot be typed at the terminal.
bool guardavel(const QString &texto)
{
    for (const QChar c : texto) {
        if (c.category() == QChar::Other_Control)
            return false;
    }
    return CriptarComum::IsAnsi(texto);
}

QString textoJaExiste(const QString &codigo)
{
    return QStringLiteral("Já existe um utilizador com o código %1.").arg(codigo);
}

// Lets each check end with return recusa(...): the message goes to erro only when the caller
// passed one, and the result is always false.
bool recusa(QString *erro, const QString &texto)
{
    if (erro)
        *erro = texto;
    return false;
}

} // namespace

// Starts from TamanhoDireitos zeros and sets character n-1 for each right n. Numbers outside
// 1..TamanhoDireitos are skipped, and a repeated number changes nothing. Example: {2, 5} gives
// "01001" followed by zeros.
QString TextoDireitos(std::initializer_list<int> direitos)
{
    QString texto(cls2004UserTarvo::TamanhoDireitos, QLatin1Char('0'));
    for (int n : direitos) {
        if (n >= 1 && n <= cls2004UserTarvo::TamanhoDireitos)
            texto[n - 1] = QLatin1Char('1');
    }
    return texto;
}

bool CriaUtilizador(Connection &db, const NovoUtilizador &u, QString *erro)
{
    // Stored as the ERP's literal routines store it ("'" as "´"): the login looks the typed
    // code up, and builds the password key, in that form.
    const QString codigo = TextoComoGravado(u.codigo.trimmed().toUpper());
    const QString senha = u.senha.trimmed();
    // Emptiness is tested after trimming, so a code made only of blanks is refused here.
    if (codigo.isEmpty())
        return recusa(erro, QStringLiteral("Tem de Indicar o código de utilizador!"));
    // The length is taken after the code is converted for storage. \s catches blanks inside the
    // code, which trimming leaves in place.
    if (codigo.size() > TamanhoCodigo || codigo.contains(QRegularExpression(QStringLiteral("\\s"))))
        return recusa(
            erro,
            QStringLiteral("O código de utilizador tem de ter até %1 caracteres, sem espaços.").arg(TamanhoCodigo));
    if (!guardavel(codigo))
        return recusa(erro,
                      QStringLiteral("O código de utilizador só pode ter caracteres do alfabeto ocidental "
                                     "(Windows-1252), sem caracteres de controlo."));
    const QString nome = u.nome.trimmed();
    if (nome.size() > TamanhoNome)
        return recusa(erro, QStringLiteral("O nome tem de ter até %1 caracteres.").arg(TamanhoNome));
    if (!guardavel(nome))
        return recusa(erro,
                      QStringLiteral("O nome só pode ter caracteres do alfabeto ocidental (Windows-1252), "
                                     "sem caracteres de controlo."));
    // The character set is checked before the length, so a bad character is reported even when the
    // length is also wrong.
    if (!guardavel(senha))
        return recusa(erro,
                      QStringLiteral("A senha só pode ter caracteres do alfabeto ocidental (Windows-1252), "
                                     "sem caracteres de controlo."));
    // The access screen takes at most nine characters of password.
    if (senha.isEmpty() || senha.size() > TamanhoSenha)
        return recusa(erro, QStringLiteral("A senha tem de ter de 1 a %1 caracteres.").arg(TamanhoSenha));
    // At most three digits, because LerNivel reads the hundreds, tens and units digits as separate
    // flags.
    if (u.nivel < 0 || u.nivel > 999)
        return recusa(erro, QStringLiteral("O nível tem de estar entre 0 e 999."));
    // An empty rights text passes both tests below.
    const QString direitos = u.direitos.trimmed();
    if (direitos.size() > cls2004UserTarvo::TamanhoDireitos ||
        direitos.contains(QRegularExpression(QStringLiteral("[^01]"))))
        return recusa(erro,
                      QStringLiteral("As permissões são um texto de até %1 caracteres \"0\" e \"1\".")
                          .arg(cls2004UserTarvo::TamanhoDireitos));

    // The seal is built from the same active flag, password flag and full rights text that the
    // INSERT writes. The row's CtrlUsr therefore matches its stored columns.
    const QString permissoes = cls2004UserTarvo::DireitosCompletos(direitos);
    const QString ctrl =
        cls2004UserTarvo::SeloControlo(codigo, cls2004UserTarvo::TextoControlo(u.activo, u.alteraSenha, permissoes));

    Cls2001Criptar cripta;
    // The password key includes the seal, so the seal must exist first. An empty seal is refused
    // below, since the key would then be the code alone.
    cripta.DoEncrypta(senha, codigo + ctrl);
    if (!cripta.Valido() || ctrl.isEmpty())
        return recusa(erro, QStringLiteral("Não foi possível cifrar a senha: %1").arg(cripta.Erro()));
    // Read before the next DoEncrypta, which reuses the same object for the level and replaces
    // Cripta().
    const QString senhaCifrada = cripta.Cripta();
    // The level is enciphered as its decimal text, for example 100 as "100", under the code alone.
    cripta.DoEncrypta(QString::number(u.nivel), codigo);
    if (!cripta.Valido())
        return recusa(erro, QStringLiteral("Não foi possível cifrar o nível: %1").arg(cripta.Erro()));
    const QString nivelCifrado = cripta.Cripta();

    cls2004MotorSQL motor = cls2004MotorSQL::For(db);
    // EqualsNoCase makes the lookup ignore case, so an existing "sup" blocks "SUP". The code is
    // bound to the placeholder, not spliced into the text.
    const QString jaExisteSql = QStringLiteral("SELECT COUNT(*) FROM Users WHERE ") +
        motor.EqualsNoCase(QStringLiteral("CodUsr"), QStringLiteral("?"));
    if (db.Scalar(jaExisteSql, {codigo}).toInt() > 0)
        return recusa(erro, textoJaExiste(codigo));

    // One statement: the row is written whole or not at all. The unique index on the code
    // decides between two administrators adding the same code at once; the loser is told
    // the code exists, whatever words its engine used.
    try {
        db.Execute(QStringLiteral("INSERT INTO Users (CodUsr, NomeUsr, PasswordUsr, NivelUsr, CtrlUsr, Permissoes,"
                                  " ActivoUsr, LivrePwdUsr, EmailUsr, ObsUsr, MarginLeft, MarginRight, MarginTop,"
                                  " MarginBottom) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   {codigo, nome, senhaCifrada, nivelCifrado, ctrl, permissoes, u.activo ? 1 : 0, u.alteraSenha ? 1 : 0,
                    u.email.trimmed(), u.notas.trimmed(), double(cls2004UserTarvo::MargemInicial),
                    double(cls2004UserTarvo::MargemInicial), double(cls2004UserTarvo::MargemInicial),
                    double(cls2004UserTarvo::MargemInicial)});
    } catch (const DbError &) {
        // Only a failure explained by a code that now exists becomes a refusal. Inside an open
        // transaction no second query is run, and the DbError goes on to the caller, as it does
        // when the code is still free.
        if (!db.InTransaction() && db.Scalar(jaExisteSql, {codigo}).toInt() > 0)
            return recusa(erro, textoJaExiste(codigo));
        throw;
    }
    // A message left from an earlier call is cleared, so a true result never comes with stale
    // text.
    if (erro)
        erro->clear();
    return true;
}

bool CriaUtilizador(Connection &db, const QString &codigo, const QString &nome, const QString &senha, int nivel,
                    const QString &direitos, bool activo, QString *erro)
{
    // Email, notes and alteraSenha keep NovoUtilizador's defaults: empty texts and true.
    NovoUtilizador u;
    u.codigo = codigo;
    u.nome = nome;
    u.senha = senha;
    u.nivel = nivel;
    u.direitos = direitos;
    u.activo = activo;
    return CriaUtilizador(db, u, erro);
}

void SeedDemoUsers(Connection &db)
{
    const QString senha = QStringLiteral("1234");
    // The operator rights text is built once and copied into both operator entries.
    const QString operador = TextoDireitos({443, 445, 446, 452, 454});
    struct Demo
    {
        const char *codigo, *nome;
        int nivel;
        QString direitos;
    };
    const Demo demos[] = {
        {"SUP", "Supervisor", 100, TextoDireitos({443, 452})},
        {"ANA", "Ana", 0, operador},
        {"RUI", "Rui", 0, operador},
    };
    for (const Demo &d : demos) {
        QString erro;
        // A refusal here can only be a code that exists already: keep that row.
        CriaUtilizador(db, QString::fromLatin1(d.codigo), QString::fromLatin1(d.nome), senha, d.nivel, d.direitos, true,
                       &erro);
    }
}
