/*
 * Implements a station's order list on top of ListaEncComum. It supplies the list's filter, title,
 * row style and state column, and handles the subset options and the order actions. Three
 * function-local statics hold seams shared by every instance: the order-change dialog, the listing
 * runner and the modal dialog runner. The subset chosen with OpV_Click decides which buttons show
 * and which subset Filtro passes to ExecutaLista. Choosing or finding an order writes the
 * hand-over fields to the configuration and answers the loop with 2.
 */
#include "frmListaEnc.h"

#include "PadraoListaUi.h"

#include "base/GuardaHandler.h"
#include "base/MV2004RotinasBase.h"
#include "base/MV2004RotinasBaseMensagens.h"
#include "base/MVGlobais.h"
#include "base/Prompter.h"
#include "base/cls2004MotorSQL.h"
#include "config/cls2004UserTarvo.h"
#include "gridviews/TextoCelula.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/grid/GridView.h"
#include "platform/system/RuntimeError.h"
#include "platform/ui/TouchButton.h"
#include "production/ClsProdItens.h"
#include "screens/orders/ui/ListagensTerminal.h"
#include "terminal/MsgBoxToque.h"
#include "terminal/Principal.h"
#include "terminal/clsCfgVorta.h"

#include <QAbstractButton>

namespace {

// Empty until DefineMudaDados is called; MudaDadosEncomenda throws while it stays empty.
std::function<void(const frmListaEnc::PedidoMudaDados &)> &MudaDados()
{
    static std::function<void(const frmListaEnc::PedidoMudaDados &)> f;
    return f;
}

ExecutorListagem &Executor()
{
    // A function-local static, so one runner is shared by every list screen and kept between them.
    static ExecutorListagem f = ExecutorListagemTerminal(0);
    return f;
}

std::function<int(QDialog &)> &Executa()
{
    static std::function<int(QDialog &)> f = [](QDialog &d) { return d.exec(); };
    return f;
}

} // namespace

void frmListaEnc::DefineMudaDados(std::function<void(const PedidoMudaDados &)> abre)
{
    MudaDados() = std::move(abre);
}

void frmListaEnc::DefineListagem(std::function<void(const PedidoListagem &)> corre)
{
    // An empty function puts the terminal's runner back rather than leaving no runner.
    Executor() = corre ? std::move(corre) : ExecutorListagemTerminal(0);
}

void frmListaEnc::DefineExecutaDialogo(std::function<int(QDialog &)> executa)
{
    // Likewise, an empty function goes back to a plain exec().
    Executa() = executa ? std::move(executa) : [](QDialog &d) { return d.exec(); };
}

const ExecutorListagem &frmListaEnc::Listagem() const
{
    return Executor();
}

int frmListaEnc::ExecutaDialogo(QDialog &dialogo) const
{
    return Executa()(dialogo);
}

std::unique_ptr<LoopScreen> frmListaEnc::Cria()
{
    // If Carregar throws, the unique_ptr frees the screen and the exception reaches the loop.
    auto ecra = std::make_unique<frmListaEnc>();
    ecra->Carregar();
    return DialogScreen::Of(ecra.release());
}

frmListaEnc::frmListaEnc(QWidget *owner)
    : ListaEncComum(owner, QStringLiteral("Análise de Encomendas"), ColunasComuns(), QStringLiteral("EM LINHA"),
                    {QStringLiteral("POSTO"), QStringLiteral("EM LINHA"), QStringLiteral("FEITAS")})
{
}

void frmListaEnc::Carregar()
{
    PintaEcra();
    AbreLigacao();
    // The default period runs from the first of January of the work date's year up to the work
    // date itself.
    m_tipoDt = 0;
    m_dataInferior = QDate(DataTrabalho.year(), 1, 1);
    m_dataSuperior = DataTrabalho;
    AcabaCarregar();
}

void frmListaEnc::AjustaBarra()
{
    // When the station joins the station and line subsets, the "EM LINHA" option is hidden.
    if (CfgVorta().JuntaPostoLinha())
        m_opv[1]->hide();
}

void frmListaEnc::Botao_Click(int index)
{
    // Button 9, putting an order in line, is the only one handled here; every other index goes to
    // the common screen.
    if (index == 9)
        GuardaHandler(QStringLiteral("LISTA DE ENCOMENDAS"), [this] { ColocaEmLinha(); });
    else
        ListaEncComum::Botao_Click(index);
}

void frmListaEnc::OpV_Click(int index)
{
    // There are only three subset options; any other index is ignored.
    if (index < 0 || index > 2)
        return;
    GuardaHandler(QStringLiteral("LISTA DE ENCOMENDAS"), [&] {
        m_opv[index]->setChecked(true);
        m_subconjunto = SubconjuntoEnc(index);
        // Button visibility by subset: 9 shows only in EM LINHA, 8 and 1 in POSTO and FEITAS, and
        // 11 in POSTO and EM LINHA. The list then reloads.
        const bool posto = index == 0, linha = index == 1, feitas = index == 2;
        m_botao[9]->setVisible(linha);
        m_botao[8]->setVisible(posto || feitas);
        m_botao[1]->setVisible(posto || feitas);
        m_botao[11]->setVisible(posto || linha);
        CarregaLista(false);
    });
}

FiltroListaEnc frmListaEnc::Filtro() const
{
    // The station identity and its settings come from the configuration; the subset and the period
    // come from this screen.
    const clsCfgVorta &cfg = CfgVorta();
    FiltroListaEnc f;
    f.tipoPosto = cfg.Tipo();
    f.idPosto = cfg.ID();
    f.subconjunto = m_subconjunto;
    f.juntaPostoLinha = cfg.JuntaPostoLinha();
    f.diasVisiveis = cfg.DiasVisiveis();
    f.filtroVista = m_padrao->Vistas().SQLFiltro();
    f.tipoPesquisa = cfg.LastTipoPesquisa();
    f.pesquisa = cfg.LastPesquisa();
    f.tipoDt = m_tipoDt;
    f.dataInferior = m_dataInferior;
    f.dataSuperior = m_dataSuperior;
    return f;
}

Recordset frmListaEnc::ExecutaLista(QString &sql, bool &recusada)
{
    return ExecutaListaEnc(*m_cn, Filtro(), cls2004MotorSQL::For(*m_cn), sql, recusada);
}

QString frmListaEnc::TituloLista() const
{
    return TituloListaEnc(m_subconjunto, m_tipoDt, m_dataInferior, m_dataSuperior);
}

QString frmListaEnc::EstiloLinha(const std::function<QVariant(const char *)> &valor) const
{
    return EstiloLinhaEnc(valor("MyState"), valor("StatusOrdem"), valor("Atraso"), valor("DiasMod"));
}

void frmListaEnc::AjustaColunasEstado(GridLayout &layout) const
{
    // The state column is adjusted only when the layout has a MyState column.
    if (GridColumnLayout *c = layout.ColumnByKey(QStringLiteral("MyState"))) {
        c->caption = QStringLiteral("Estado");
        c->visible = true;
        DefineValoresEstado(*c);
    }
}

void frmListaEnc::DefineValoresEstado(GridColumnLayout &coluna)
{
    // The list is cleared first, so repeated calls do not duplicate the entries.
    coluna.valueList.clear();
    for (const auto &[valor, texto] : ValoresEstado())
        coluna.valueList.append(GridValueItem {texto, valor, QString()});
}

void frmListaEnc::SeleccionaEncomenda()
{
    // A missing or non-numeric IdDoc converts to 0 and stops here.
    const qint32 id = qint32(ValorColuna(QStringLiteral("IdDoc")).toLongLong());
    // Nothing chosen (an empty list) hands nothing over.
    if (id <= 0)
        return;
    EscreveEscolha(id);
    clsCfgVorta &cfg = CfgVorta();
    cfg.setDocEstado(qint16(ValorColuna(QStringLiteral("MyState")).toInt()));
    // The order counts as open only when StatusOrdem is 0.
    cfg.setDocAberto(ValorColuna(QStringLiteral("StatusOrdem")).toInt() == 0);
    Fechar();
    // 2 tells the main loop that an order was chosen and the hand-over fields are written.
    Responde(2);
}
void frmListaEnc::VaiParaEncomenda()
{
    // Orders in the FEITAS subset cannot be looked up by number.
    if (m_subconjunto == SubconjuntoEnc::Feitas)
        return;
    // The pad left, 0 typed, or no whole order number: nothing is looked up.
    const qint32 numero = PedeNumeroEncomenda();
    if (numero < 1)
        return;
    GuardaHandler(QStringLiteral("EDITAR DA ENCOMENDA"), [&] {
        const clsCfgVorta &cfg = CfgVorta();
        EncomendaEncontrada e;
        const int n = ProcuraEncomendaPosto(*m_cn, cfg.Tipo(), cfg.ID(), cfg.JuntaPostoLinha(), numero, e);
        // n is the number of matches; only exactly one goes on, and zero or several each get their
        // own message.
        if (n != 1) {
            MsgBoxToque(n > 1 ? QStringLiteral("Há mais de um documento com esse número: escolha-o na lista.")
                              : QStringLiteral("Documento não existe ou não pode ser editado."),
                        0, QString());
            return;
        }
        clsCfgVorta &c = CfgVorta();
        c.setGrupo(false);
        c.setDocID(e.idDoc);
        // The number is padded to six digits: 42 becomes "000042".
        c.setDocNumero(QStringLiteral("%1").arg(e.numero, 6, 10, QLatin1Char('0')));
        c.setDocSemana(e.semana.trimmed());
        c.setDocCliente(e.cliente.trimmed());
        c.setDocClienteFinal(e.clienteFinal.trimmed());
        c.setDocEntrega(TextoCelula(e.dataX.trimmed(), QString()));
        c.setDocEstado(e.myState);
        c.setDocAberto(true);
        Fechar();
        Responde(2);
    });
}

void frmListaEnc::ColocaEmLinha()
{
    PausaTemporizadores pausa({m_timerAct});
    const qint32 id = qint32(ValorColuna(QStringLiteral("IdDoc")).toLongLong());
    if (id <= 0)
        return;
    // The guard restores the star and the grid on every exit, including the early returns and
    // exceptions.
    struct Inactiva
    {
        frmListaEnc *ecra;
        ~Inactiva()
        {
            ecra->MostraEstrela(false);
            ecra->m_grelha->setEnabled(true);
        }
    } inactiva {this};
    m_grelha->setEnabled(false);
    MostraEstrela(true);
    const cls2004UserTarvo &u = UserTarvo();
    AuthorizationRequest pedido;
    pedido.Titulo = QStringLiteral("COLOCAR ENCOMENDA EM LINHA?");
    pedido.AdoCn = m_cn.get();
    // Authorisation is asked for only when the user lacks property 449, the same number the
    // request names.
    pedido.PedeAutorizacao = !u.StatusProp(449);
    pedido.Autorizacao = 449;
    if (!Prompter::Current().Authorize(pedido).Confirmou)
        return;
    const clsCfgVorta &cfg = CfgVorta();
    ClsProdItens motor(*m_cn, ContextoTrabalhoTerminal());
    {
        // Rolled back by its destructor when the engine refuses or anything throws.
        Transaction t(*m_cn);
        // When the engine refuses, the transaction is rolled back and the engine's message is
        // shown.
        if (!motor.ColocarEncomendaLinha(id, cfg.ID(), cfg.Tipo())) {
            t.Rollback();
            MostraMensagem(motor.Mensagem(), QStringLiteral("Colocar encomenda em Linha"), 4, 0, this);
            return;
        }
        t.Commit();
    }
    // Only what was committed is remembered: the reload finds the order at the station.
    CfgVorta().setDocID(id);
    // Switching to the POSTO subset reloads the list.
    OpV_Click(0);
}

void frmListaEnc::MudaDadosEncomenda()
{
    PausaTemporizadores pausa({m_timerAct});
    const qint32 id = qint32(ValorColuna(QStringLiteral("IdDoc")).toLongLong());
    if (id <= 0) {
        MostraMensagem(QStringLiteral("Encomenda não seleccionada"), QStringLiteral("Marovell"), 1, 0, this);
        return;
    }
    PedidoMudaDados p;
    p.owner = Dono();
    p.adoCn = m_cn.get();
    p.docEncID = id;
    p.infoEncomenda = ValorColuna(QStringLiteral("Designacao")).toString().trimmed();
    const QString entrega = ValorColuna(QStringLiteral("DataX")).toString();
    // An empty delivery date becomes today's date; any other text is converted with TextoParaData.
    p.dataCargaEnc = entrega.trimmed().isEmpty() ? QDate::currentDate() : TextoParaData(entrega);
    p.prioID = qint32(ValorColuna(QStringLiteral("IdWPrio")).toLongLong());
    if (!MudaDados())
        throw RuntimeError(RuntimeError::InvalidProcedureCall, QStringLiteral("frmMudaDados"));
    MudaDados()(p);
    m_grelha->setFocus();
    // The list reloads whether or not the dialog changed anything.
    Actualizar();
}

void frmListaEnc::VisualizaEncomenda()
{
    PausaTemporizadores pausa({m_timerAct});
    const clsCfgVorta &cfg = CfgVorta();
    // A MapaEncomenda below 1 falls back to 240010 plus the station type: type 2 gives 240012.
    const qint32 numero = cfg.MapaEncomenda() < 1 ? 240010 + cfg.Tipo() : cfg.MapaEncomenda();
    // With TamanhoEC above 0 the listing goes through the runner with a chooser; otherwise
    // ActivaListagem runs it directly.
    if (cfg.TamanhoEC() > 0) {
        PedidoListagem p;
        p.owner = this;
        p.adoCn = m_cn.get();
        p.numero = numero;
        p.parametros = ParametrosListagem();
        p.escolher = true;
        ListagemEcra::Corre(p, Listagem());
    } else {
        ActivaListagem(numero);
    }
    m_grelha->setFocus();
}
