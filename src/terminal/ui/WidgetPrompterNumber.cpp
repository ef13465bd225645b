// Numeric entry.
#include "WidgetPrompter.h"

#include "config/ConfigBase.h"
#include "touch/ui/frmMain.h"
#include "touch/ui/frmPedidoNum.h"

// Fills the numeric pad from the request and adds the configured quantity format. It then runs the
// pad modally over the main window and copies its four result fields into the answer as they are.
NumberAnswer WidgetPrompter::AskNumber(const NumberRequest &request)
{
    frmPedidoNum dialog(frmMain::Instance());
    dialog.Titulo = request.Titulo;
    dialog.ValorIN = request.ValorIN;
    dialog.SubstituiValorIN = request.SubstituiValorIN;
    dialog.UsoDecimal = request.UsoDecimal;
    dialog.TeclaAnula = request.TeclaAnula;
    dialog.TeclaFeito = request.TeclaFeito;
    dialog.FormatoQuantidade = ConfigGlobal().QuantidadeFormato();
    dialog.exec();

    NumberAnswer answer;
    answer.Valido = dialog.Valido;
    answer.AnularValor = dialog.AnularValor;
    answer.FeitoValor = dialog.FeitoValor;
    answer.ValorOUT = dialog.ValorOUT;
    return answer;
}
