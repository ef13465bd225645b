#include "CriaUtilizador.h"

#include "cls2004UserTarvo.h"

#include "base/Cls2001Criptar.h"
#include "base/cls2004MotorSQL.h"
#include "platform/db/Connection.h"

#include <QRegularExpression>

namespace {

constexpr int TamanhoCodigo = 10;
constexpr int TamanhoSenha = 9;

bool recusa(QString *erro, const QString &texto)
{
    if (erro)
        *erro = texto;
    return false;
}

} // namespace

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
    const QString codigo = u.codigo.trimmed().toUpper();
    const QString senha = u.senha.trimmed();
    if (codigo.isEmpty())
        return recusa(erro, QStringLiteral("Tem de Indicar o código de utilizador!"));
    if (codigo.size() > TamanhoCodigo || codigo.contains(QRegularExpression(QStringLiteral("\\s"))))
        return recusa(erro, QStringLiteral("O código de utilizador tem de ter até %1 caracteres, sem espaços.")
                                .arg(TamanhoCodigo));
    // The access screen takes at most nine characters of password.
    if (senha.isEmpty() || senha.size() > TamanhoSenha)
        return recusa(erro, QStringLiteral("A senha tem de ter de 1 a %1 caracteres.").arg(TamanhoSenha));
    if (u.nivel < 0 || u.nivel > 999)
        return recusa(erro, QStringLiteral("O nível tem de estar entre 0 e 999."));
    const QString direitos = u.direitos.trimmed();
    if (direitos.size() > cls2004UserTarvo::TamanhoDireitos
        || direitos.contains(QRegularExpression(QStringLiteral("[^01]"))))
        return recusa(erro, QStringLiteral("As permissões são um texto de até %1 caracteres \"0\" e \"1\".")
                                .arg(cls2004UserTarvo::TamanhoDireitos));

    const QString permissoes = cls2004UserTarvo::DireitosCompletos(direitos);
    const QString ctrl = cls2004UserTarvo::SeloControlo(
        codigo, cls2004UserTarvo::TextoControlo(u.activo, u.alteraSenha, permissoes));

    Cls2001Criptar cripta;
    cripta.DoEncrypta(senha, codigo + ctrl);
    if (!cripta.Valido() || ctrl.isEmpty())
        return recusa(erro, QStringLiteral("Não foi possível cifrar a senha: %1").arg(cripta.Erro()));
    const QString senhaCifrada = cripta.Cripta();
    cripta.DoEncrypta(QString::number(u.nivel), codigo);
    if (!cripta.Valido())
        return recusa(erro, QStringLiteral("Não foi possível cifrar o nível: %1").arg(cripta.Erro()));
    const QString nivelCifrado = cripta.Cripta();

    cls2004MotorSQL motor = cls2004MotorSQL::For(db);
    const QVariant existe = db.Scalar(QStringLiteral("SELECT COUNT(*) FROM Users WHERE ")
                                          + motor.EqualsNoCase(QStringLiteral("CodUsr"), QStringLiteral("?")),
                                      {codigo});
    if (existe.toInt() > 0)
        return recusa(erro, QStringLiteral("Já existe um utilizador com o código %1.").arg(codigo));

    // One statement: the row is written whole or not at all.
    db.Execute(QStringLiteral("INSERT INTO Users (CodUsr, NomeUsr, PasswordUsr, NivelUsr, CtrlUsr, Permissoes,"
                              " ActivoUsr, LivrePwdUsr, EmailUsr, ObsUsr, MarginLeft, MarginRight, MarginTop,"
                              " MarginBottom) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {codigo, u.nome.trimmed(), senhaCifrada, nivelCifrado, ctrl, permissoes, u.activo ? 1 : 0,
                u.alteraSenha ? 1 : 0, u.email.trimmed(), u.notas.trimmed(), double(cls2004UserTarvo::MargemInicial),
                double(cls2004UserTarvo::MargemInicial), double(cls2004UserTarvo::MargemInicial),
                double(cls2004UserTarvo::MargemInicial)});
    if (erro)
        erro->clear();
    return true;
}

bool CriaUtilizador(Connection &db, const QString &codigo, const QString &nome, const QString &senha, int nivel,
                    const QString &direitos, bool activo, QString *erro)
{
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
        CriaUtilizador(db, QString::fromLatin1(d.codigo), QString::fromLatin1(d.nome), senha, d.nivel, d.direitos,
                       true, &erro);
    }
}
