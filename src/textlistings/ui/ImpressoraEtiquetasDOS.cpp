/*
 * Prints a piece label through a text listing. Imprimir copies the label's parameters into a set
 * numbered from 1 and loads the label's model. It then prints at once on the given connection, or
 * opens the print screen filled with the same parameters, context and company data. Context and
 * company are read from the terminal afresh on each call. RegistaImpressoraEtiquetas installs one
 * static printer, the printing policy and the editor opener at start-up.
 */
#include "ImpressoraEtiquetasDOS.h"

#include "frm2004EditorMapas.h"
#include "frm2004ImpDOS.h"

#include "base/Cls2004DadosEmpresa.h"
#include "config/ConfigBase.h"
#include "config/cls2004ListaCfg.h"
#include "config/cls2004UserTarvo.h"
#include "terminal/Principal.h"
#include "terminal/ui/FrmAcesso.h"
#include "textlistings/cls2004ListaDOS.h"

#include "textlistings/SaidaImpressora.h"

#include <QApplication>
#include <QSettings>

ContextoListagem ImpressoraEtiquetasDOS::ContextoTerminal()
{
    return ContextoListagemTerminal(UserTarvo(), DataTrabalho, ConfigGlobal(), ListaCfg(), DadosEmpresa());
}

std::array<QString, 9> ImpressoraEtiquetasDOS::EmpresaTerminal()
{
    const Cls2004DadosEmpresa &d = DadosEmpresa();
    return {d.AppEmpresa(),     d.AppEmpObs(),           d.AppEmpMorada(),        d.AppEmpLocal(), d.AppEmpCPostal(),
            d.AppEmpTelefone(), d.AppEmpCapitalSocial(), d.AppEmpConservatoria(), d.AppEmpNCtr()};
}

bool ImpressoraEtiquetasDOS::Imprimir(Connection &db, const EtiquetaPeca &etiqueta, QString &mensagem)
{
    Cls2004ListaParSql parametros;
    // Parameter numbers start at 1, so the label's first parameter becomes parameter 1.
    for (int i = 0; i < etiqueta.Parametros.size(); ++i)
        parametros.InserirParametro(i + 1, etiqueta.Parametros.at(i));
    cls2004ListaDOS lista(ContextoTerminal());
    if (!lista.LoadFicheiro(etiqueta.Modelo)) {
        // The model's name goes in parentheses on a line of its own after a CR.
        mensagem = QStringLiteral("Listagem Inválida ou não existente.") + QLatin1Char('\r') + QLatin1Char('(') +
            etiqueta.Modelo + QLatin1Char(')');
        return false;
    }
    if (lista.Directa()) {
        lista.Empresa = EmpresaTerminal();
        lista.setParametros(&parametros);
        lista.ImpressaoDirectaListagem(db);
        // The engine has reported the outcome itself.
        return true;
    }
    // The screen is modal, and its outcome does not change the answer, which is true once the
    // model has loaded.
    frm2004ImpDOS ecra(QApplication::activeWindow());
    ecra.Parametros = parametros;
    ecra.NomeFile = etiqueta.Modelo;
    ecra.Contexto = ContextoTerminal();
    ecra.Empresa = EmpresaTerminal();
    ecra.Carregar();
    ecra.exec();
    return true;
}

void RegistaImpressoraEtiquetas()
{
    // A function-local static, so the pointer given to Define stays valid for the rest of the
    // program, and repeated calls install the same object.
    static ImpressoraEtiquetasDOS impressora;
    ImpressoraEtiquetas::Define(&impressora);
    QSettings definicoes;
    definicoes.beginGroup(QStringLiteral("TextListings"));
    PoliticaImpressao politica;
    // A missing AllowedFolders entry gives an empty list.
    politica.PastasPermitidas = definicoes.value(QStringLiteral("AllowedFolders")).toStringList();
    PoliticaImpressao::Define(politica);
    FrmAcesso::DefineEditorListagens(&frm2004EditorMapas::Mostra);
}
