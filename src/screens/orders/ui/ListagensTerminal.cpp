/*
 * Turns a screen's listing request into a call on the terminal's listing engine: either the map
 * chooser, filled with the listing numbers configured for the kind of screen, or the run window.
 * Both paths get the same context and print data, built afresh from the operator, work date,
 * global configuration and company details on each call. The screen's parameters are renumbered
 * from 1 on both paths.
 */
#include "ListagensTerminal.h"

#include "base/Cls2004DadosEmpresa.h"
#include "base/MV2004RotinasBaseMensagens.h"
#include "config/ConfigBase.h"
#include "config/cls2004ListaCfg.h"
#include "config/cls2004UserTarvo.h"
#include "listings/ui/frmSelMapa.h"
#include "terminal/Principal.h"
#include "terminal/clsCfgVorta.h"

namespace {

ContextoListagem Contexto()
{
    return ContextoListagemTerminal(UserTarvo(), DataTrabalho, ConfigGlobal(), ListaCfg(), DadosEmpresa());
}

// Everything is read at call time, so a change of operator or work date shows in the next listing
// run. The company fields are keyed by short codes, and ParametroBIG indexes 1 to 5 are copied.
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

// Position i of the screen's list becomes parameter i+1. For example, {group, station} gives
// parameter 1 the group and parameter 2 the station.
Cls2004ListaParSql Parametros(const QVariantList &valores)
{
    Cls2004ListaParSql p;
    for (qsizetype i = 0; i < valores.size(); ++i)
        p.InserirParametro(qint32(i + 1), valores.at(i));
    return p;
}

} // namespace

void CorreListagemTerminal(const PedidoListagemEcra &pedido, qint16 localUso)
{
    if (pedido.escolher) {
        const clsCfgVorta &cfg = CfgVorta();
        // localUso 0 uses the EC size and the ListagemEC entries, and any other value uses the DT
        // ones. So an EC size of 3 adds ListagemEC(1) to ListagemEC(3) to the chooser's numbers.
        const int tamanho = localUso == 0 ? cfg.TamanhoEC() : cfg.TamanhoDT();
        frmSelMapa s(pedido.owner);
        s.AdoCn = pedido.adoCn;
        s.Parametros = Parametros(pedido.parametros);
        s.LocalUso = localUso;
        s.NomeMapa = pedido.nomeMapa.isEmpty() ? QStringLiteral("VISUALIZAR ENCOMENDA") : pedido.nomeMapa;
        s.NumMapa = pedido.numero;
        for (int i = 1; i <= tamanho; ++i)
            s.Numeros << (localUso == 0 ? cfg.ListagemEC(i) : cfg.ListagemDT(i));
        s.Contexto = Contexto();
        s.Dados = Dados();
        // The chooser runs modally, and the path returns when it closes. Neither the run window
        // below nor the request's definicao, impressora and autoVer are used on this path.
        s.exec();
        return;
    }
    PedidoCorrerListagem p;
    p.owner = pedido.owner;
    p.adoCn = pedido.adoCn;
    p.numero = pedido.numero;
    p.definicao = pedido.definicao;
    p.impressora = pedido.impressora;
    p.parametros = Parametros(pedido.parametros);
    p.autoVer = pedido.autoVer;
    p.contexto = Contexto();
    p.dados = Dados();
    AbreJanelaListagem(p);
}

ExecutorListagem ExecutorListagemTerminal(qint16 localUso)
{
    // localUso is captured by value, so the returned executor keeps working after the caller has
    // returned.
    return [localUso](const PedidoListagemEcra &pedido) { CorreListagemTerminal(pedido, localUso); };
}
