#include "ListagensTerminal.h"

#include "base/Cls2004DadosEmpresa.h"
#include "base/MV2004RotinasBaseMensagens.h"
#include "config/ConfigBase.h"
#include "config/cls2004ListaCfg.h"
#include "config/cls2004UserTarvo.h"
#include "listings/ListagensGuardadas.h"
#include "listings/ui/frmSelMapa.h"
#include "terminal/MsgBoxToque.h"
#include "terminal/Principal.h"
#include "terminal/clsCfgVorta.h"

namespace {

ContextoListagem Contexto()
{
    return ContextoListagemTerminal(UserTarvo(), DataTrabalho, ConfigGlobal(), ListaCfg(), DadosEmpresa());
}

DadosImpressaoListagem Dados()
{
    DadosImpressaoListagem d;
    d.CodigoUtilizador = UserTarvo().CODIGO();
    d.NomeUtilizador = UserTarvo().nome();
    d.DataTrabalho = DataTrabalho;
    const Cls2004DadosEmpresa &e = DadosEmpresa();
    d.Empresa = {{QStringLiteral("E"), e.AppEmpresa()},           {QStringLiteral("M"), e.AppEmpMorada()},
                 {QStringLiteral("T"), e.AppEmpTelefone()},       {QStringLiteral("L"), e.AppEmpLocal()},
                 {QStringLiteral("C"), e.AppEmpCPostal()},        {QStringLiteral("NC"), e.AppEmpNCtr()},
                 {QStringLiteral("NS"), e.AppEmpNSS()},           {QStringLiteral("CS"), e.AppEmpCapitalSocial()},
                 {QStringLiteral("CO"), e.AppEmpConservatoria()}, {QStringLiteral("ES"), e.AppEmpObs()},
                 {QStringLiteral("LC"), e.AppTitulo()},           {QStringLiteral("LI"), e.AppTitular()}};
    for (int i = 1; i <= 5; ++i)
        d.ParametroBIG[i] = ConfigGlobal().ParametroBIG(i);
    d.DirImagens = ConfigGlobal().DirImagens();
    return d;
}

Cls2004ListaParSql Parametros(const QVariantList &valores)
{
    Cls2004ListaParSql p;
    for (qsizetype i = 0; i < valores.size(); ++i)
        p.InserirParametro(qint32(i + 1), valores.at(i));
    return p;
}

} // namespace

bool CorreListagemTerminal(QWidget *owner, Connection *cn, qint32 numero, const QVariantList &parametros, bool escolher,
                           qint16 localUso, const QString &nomeMapa)
{
    const clsCfgVorta &cfg = CfgVorta();
    const int tamanho = localUso == 0 ? cfg.TamanhoEC() : cfg.TamanhoDT();
    if (escolher && tamanho > 0) {
        frmSelMapa s(owner);
        s.AdoCn = cn;
        s.Parametros = Parametros(parametros);
        s.LocalUso = localUso;
        s.NomeMapa = nomeMapa;
        s.NumMapa = numero;
        for (int i = 1; i <= tamanho; ++i)
            s.Numeros << (localUso == 0 ? cfg.ListagemEC(i) : cfg.ListagemDT(i));
        s.Contexto = Contexto();
        s.Dados = Dados();
        s.exec();
        return true;
    }
    const std::optional<ListagensGuardadas::ListagemPermitida> l =
        cn ? ListagensGuardadas::LerPermitida(*cn, numero, UserTarvo().CODIGO()) : std::nullopt;
    if (!l) {
        MsgBoxToque(QStringLiteral("LISTAGEM Nº %1 NÃO EXISTE OU NÃO TEM AUTORIZAÇÃO").arg(numero), 0, QString());
        return false;
    }
    PedidoCorrerListagem p;
    p.owner = owner;
    p.adoCn = cn;
    p.numero = numero;
    p.tipo = l->tipo;
    p.definicao = l->definicao;
    p.impressora = l->impressora;
    p.parametros = Parametros(parametros);
    p.contexto = Contexto();
    p.dados = Dados();
    CorrerListagem(p);
    return true;
}
