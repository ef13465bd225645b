/*
 * Fills a listing context from the terminal's operator, work date, configuration, configuration
 * values and company. Hoje and AppIDInterna keep the struct's defaults, so an invalid Hoje later
 * means the clock's date.
 */
#include "ContextoListagem.h"

#include "base/Cls2004DadosEmpresa.h"
#include "config/ConfigBase.h"
#include "config/cls2004UserTarvo.h"

ContextoListagem ContextoListagemTerminal(const cls2004UserTarvo &operador, const QDate &dataTrabalho,
                                          const ConfigBase &configuracao, const cls2004ListaCfg &valores,
                                          const Cls2004DadosEmpresa &empresa)
{
    ContextoListagem c;
    c.CodigoOperador = operador.CODIGO();
    c.NomeUtilizador = operador.nome();
    c.DataTrabalho = dataTrabalho;
    c.LigacaoCTB = configuracao.LigacaoCTB();
    c.PmcData = configuracao.PmcData();
    c.NomeEmpresa = empresa.AppEmpresa();
    c.Cfg = valores;
    return c;
}
