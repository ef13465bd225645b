/*
 * The shipping version of the common order list. It adds a shipping-state column and a
 * shipping-date column. It switches between two subsets of orders and builds each load's filter
 * from the terminal configuration and its own period. Choosing an order writes its id, states and
 * the current period into the configuration, then closes with answer 2. The dialog runner and the
 * listing runner are function-local statics: every instance shares them, and they can be replaced.
 */
#include "frmListaEncExp.h"

#include "screens/orders/ui/ListagensTerminal.h"
#include "screens/orders/ui/PadraoListaUi.h"
#include "screens/pieces/ui/PainelPecaPos.h"
#include "screens/orders/ui/frmMudaDados.h"

#include "base/GuardaHandler.h"
#include "base/MV2004RotinasBase.h"
#include "base/MV2004RotinasBaseMensagens.h"
#include "base/MVGlobais.h"
#include "base/cls2004MotorSQL.h"
#include "gridviews/TextoCelula.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridView.h"
#include "platform/ui/TouchButton.h"
#include "terminal/MsgBoxToque.h"
#include "terminal/Principal.h"
#include "terminal/clsCfgVorta.h"
#include "touch/ui/frmMain.h"

#include <QAbstractButton>

namespace {

// Created on first use with ExecutorListagemTerminal(0), then kept for the whole program.
ExecutorListagem &Executor()
{
    static ExecutorListagem corre = ExecutorListagemTerminal(0);
    return corre;
}

// By default a dialog runs modally through exec and returns its result code.
std::function<int(QDialog &)> &Executa()
{
    static std::function<int(QDialog &)> f = [](QDialog &d) { return d.exec(); };
    return f;
}

// The order list's columns with the shipping state after the packing state and the
// shipping date after the issue date.
QList<ListaEncComum::Coluna> ColunasExpedicao(QList<ListaEncComum::Coluna> colunas)
{
    // Inserts after the first column with a matching key; when no column has that key, the new one
    // goes at the end. Example: MyState at index 3 puts StateExp at index 4.
    auto depois = [&](const char *chave, const ListaEncComum::Coluna &nova) {
        for (qsizetype i = 0; i < colunas.size(); ++i) {
            if (qstrcmp(colunas[i].chave, chave) == 0) {
                colunas.insert(i + 1, nova);
                return;
            }
        }
        colunas.append(nova);
    };
    depois("MyState", {"StateExp", "Estado Exp.", 1500, true});
    depois("DataEmissao", {"DtExpedida", "Expedida", 1400});
    return colunas;
}

} // namespace

// An empty function restores the modal exec runner, so the static is never left empty.
void frmListaEncExp::DefineExecutaDialogo(std::function<int(QDialog &)> executa)
{
    Executa() = executa ? std::move(executa) : [](QDialog &d) { return d.exec(); };
}

// An empty runner restores the terminal runner with argument 0.
void frmListaEncExp::DefineListagem(ExecutorListagem corre)
{
    Executor() = corre ? std::move(corre) : ExecutorListagemTerminal(0);
}

const ExecutorListagem &frmListaEncExp::Listagem() const
{
    return Executor();
}

int frmListaEncExp::ExecutaDialogo(QDialog &dialogo) const
{
    return Executa()(dialogo);
}

// Carregar runs before the screen is handed to the loop, so a failed opening throws here.
// Ownership passes from the unique_ptr to the loop screen.
std::unique_ptr<LoopScreen> frmListaEncExp::Cria()
{
    auto ecra = std::make_unique<frmListaEncExp>();
    ecra->Carregar();
    return DialogScreen::Of(ecra.release());
}

frmListaEncExp::frmListaEncExp(QWidget *owner)
    : ListaEncComum(owner, QStringLiteral("Análise de Encomendas - Expedição"), ColunasExpedicao(ColunasComuns()),
                    QString(), {QStringLiteral("POSTO"), QStringLiteral("EXPEDIDAS")})
{
}

// The connection must be opened before the date column is created on it. The period must be set
// before AcabaCarregar, so the first list uses it. A saved period type below 1 gives the default
// period, from 1 January of the working date's year up to the working date.
void frmListaEncExp::Carregar()
{
    const clsCfgVorta &cfg = CfgVorta();
    PintaEcra();
    AbreLigacao();
    CriaColunaDataExp();
    // The period of the last choice of this login comes back with the list.
    if (cfg.TipoDt() < 1) {
        m_tipoDt = 0;
        m_dataInferior = QDate(DataTrabalho.year(), 1, 1);
        m_dataSuperior = DataTrabalho;
    } else {
        DefinePeriodo(cfg.TipoDt(), cfg.DataInferior(), cfg.DataSuperior());
    }
    AcabaCarregar();
}

// A lost connection ends the opening. Any other database error is shown, and the opening goes on.
// The result is always false.
bool frmListaEncExp::CriaColunaDataExp()
{
    try {
        AcrescentaColunaDataExp(*m_cn);
    } catch (const DbError &e) {
        if (e.IsConnectionLost())
            throw;
        // The opening goes on; without the column the list's load reports it.
        MostraErro(QStringLiteral("COLUNA DE DATA DE EXPEDIÇÃO"), 0, e.Number(), e.Description());
    }
    return false;
}

// Caption and description are fitted separately, each only when present.
void frmListaEncExp::AjustaBarra()
{
    // A caption wider than its key at this size is set smaller (ALTERAR at 800 x 600).
    for (TouchButton *b : m_botao) {
        if (!b->caption().isEmpty())
            AjustarTextoPecaPos(b, false);
        if (!b->descriptionText().isEmpty())
            AjustarTextoPecaPos(b, true);
    }
}

void frmListaEncExp::Botao_Click(int index)
{
    // Key 8 acts only in the station subset; in the other subset it only explains why. Key 9 is
    // never passed on to the common list.
    if (index == 8 && m_subconjunto != SubconjuntoExp::Posto) {
        GuardaHandler(QStringLiteral("LISTA DE ENCOMENDAS"), [] {
            MostraMensagem(
                QStringLiteral("Escolha a encomenda na lista: as encomendas expedidas não se abrem pelo número."),
                QStringLiteral("Marovell"), 1, 0, frmMain::Instance());
        });
        return;
    }
    if (index != 9) // nothing is put in line from the shipping list
        ListaEncComum::Botao_Click(index);
}

void frmListaEncExp::OpV_Click(int index)
{
    // Only the two subsets exist; any other index is ignored. Key 11 shows only in subset 0, and
    // the list reloads with the new subset.
    if (index < 0 || index > 1)
        return;
    GuardaHandler(QStringLiteral("LISTA DE ENCOMENDAS"), [&] {
        m_opv[index]->setChecked(true);
        m_subconjunto = SubconjuntoExp(index);
        m_botao[9]->hide();
        m_botao[8]->show();
        m_botao[1]->show();
        m_botao[11]->setVisible(index == 0);
        CarregaLista(false);
    });
}

// Both the list load and the number search use this filter, so they see the same orders.
FiltroListaEncExp frmListaEncExp::Filtro() const
{
    const clsCfgVorta &cfg = CfgVorta();
    FiltroListaEncExp f;
    f.idPosto = cfg.ID();
    f.idEmbalagem = cfg.EmbalagemPostoID();
    f.tipoEmbalagem = cfg.EmbalagemPostoTipo();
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

// ExecutaListaEncExp fills sql with the text it ran and sets recusada.
Recordset frmListaEncExp::ExecutaLista(QString &sql, bool &recusada)
{
    return ExecutaListaEncExp(*m_cn, Filtro(), cls2004MotorSQL::For(*m_cn), sql, recusada);
}

QString frmListaEncExp::TituloLista() const
{
    return TituloListaEncExp(m_subconjunto);
}

// The row style comes from the shipping state, the delay and the days since change.
QString frmListaEncExp::EstiloLinha(const std::function<QVariant(const char *)> &valor) const
{
    return EstiloLinhaEncExp(valor("StateExp"), valor("Atraso"), valor("DiasMod"));
}

// MyState shows the packing values and StateExp the shipping values. Each value list is cleared
// first, so a repeated adjustment does not duplicate entries.
void frmListaEncExp::AjustaColunasEstado(GridLayout &layout) const
{
    if (GridColumnLayout *c = layout.ColumnByKey(QStringLiteral("MyState"))) {
        c->caption = QStringLiteral("Estado");
        c->visible = true;
        DefineValoresEstado(*c);
    }
    if (GridColumnLayout *c = layout.ColumnByKey(QStringLiteral("StateExp"))) {
        c->caption = QStringLiteral("Estado Exp.");
        c->visible = true;
        c->valueList.clear();
        for (const auto &[valor, texto] : ValoresEstadoExpedicao())
            c->valueList.append(GridValueItem {texto, valor, QString()});
    }
}

void frmListaEncExp::DefineValoresEstado(GridColumnLayout &coluna)
{
    coluna.valueList.clear();
    for (const auto &[valor, texto] : ValoresEstadoEmbalagem())
        coluna.valueList.append(GridValueItem {texto, valor, QString()});
}

// A period type of -1 makes the next Carregar take its default-period branch.
void frmListaEncExp::Sair()
{
    // The next list starts with the default period.
    CfgVorta().setTipoDt(-1);
    ListaEncComum::Sair();
}

// MyState becomes EmbalagemPostoStatus, which EscolhaRegistar reads to refuse an order with
// nothing packed. The period is saved, so the list reopens on it.
void frmListaEncExp::SeleccionaEncomenda()
{
    const qint32 id = qint32(ValorColuna(QStringLiteral("IdDoc")).toLongLong());
    // Nothing chosen (an empty list) hands nothing over.
    if (id <= 0)
        return;
    EscreveEscolha(id);
    clsCfgVorta &cfg = CfgVorta();
    cfg.setDocEstado(qint16(ValorColuna(QStringLiteral("StateExp")).toInt()));
    cfg.setDocAberto(true);
    cfg.setEmbalagemPostoStatus(qint16(ValorColuna(QStringLiteral("MyState")).toInt()));
    cfg.setTipoDt(m_tipoDt);
    cfg.setDataInferior(m_dataInferior);
    cfg.setDataSuperior(m_dataSuperior);
    Fechar();
    Responde(2);
}

// Works only in the station subset. A number of 0 reports that the order is not found; a negative
// number returns silently.
void frmListaEncExp::VaiParaEncomenda()
{
    if (m_subconjunto != SubconjuntoExp::Posto)
        return;
    const qint32 numero = PedeNumeroEncomenda();
    if (numero < 1) {
        if (numero == 0)
            MsgBoxToque(QStringLiteral("Documento não existe ou não pode ser editado."), 0, QString());
        return;
    }
    GuardaHandler(QStringLiteral("EDITAR DA ENCOMENDA"), [&] {
        EncomendaExp e;
        // Exactly one match opens the order; several send the user to the list; none reports not
        // found.
        const int n = ProcuraEncomendaExp(*m_cn, Filtro(), numero, e);
        if (n != 1) {
            MsgBoxToque(n > 1 ? QStringLiteral("Há mais de um documento com esse número: escolha-o na lista.")
                              : QStringLiteral("Documento não existe ou não pode ser editado."),
                        0, QString());
            return;
        }
        clsCfgVorta &c = CfgVorta();
        c.setGrupo(false);
        c.setDocID(e.idDoc);
        // The number is padded to six digits, so 42 becomes "000042".
        c.setDocNumero(QStringLiteral("%1").arg(e.numero, 6, 10, QLatin1Char('0')));
        c.setDocSemana(e.semana.trimmed());
        c.setDocCliente(e.cliente.trimmed());
        c.setDocClienteFinal(e.clienteFinal.trimmed());
        c.setDocEntrega(TextoCelula(e.dataX.trimmed(), QString()));
        c.setDocEstado(e.stateExp);
        c.setEmbalagemPostoStatus(e.myState);
        c.setDocAberto(true);
        Fechar();
        Responde(2);
    });
}

// The timers stay paused while the pause object lives, which covers the dialog. A blank delivery
// date opens the dialog on the working date. The list refreshes afterwards, to show any change.
void frmListaEncExp::MudaDadosEncomenda()
{
    PausaTemporizadores pausa({m_timerAct});
    const qint32 id = qint32(ValorColuna(QStringLiteral("IdDoc")).toLongLong());
    if (id <= 0) {
        MostraMensagem(QStringLiteral("Encomenda não seleccionada"), QStringLiteral("Marovell"), 1, 0, this);
        return;
    }
    frmMudaDados d(Dono());
    d.AdoCn = m_cn.get();
    d.DocEncID = id;
    d.InfoEncomenda = ValorColuna(QStringLiteral("Designacao")).toString().trimmed();
    const QString entrega = ValorColuna(QStringLiteral("DataX")).toString();
    d.DataCargaEnc = entrega.trimmed().isEmpty() ? DataTrabalho : TextoParaData(entrega);
    d.PrioID = qint32(ValorColuna(QStringLiteral("IdWPrio")).toLongLong());
    d.Carrega();
    ExecutaDialogo(d);
    m_grelha->setFocus();
    Actualizar();
}

// The packing station's id follows the common parameters.
QVariantList frmListaEncExp::ParametrosListagem() const
{
    QVariantList p = ListaEncComum::ParametrosListagem();
    p.append(CfgVorta().EmbalagemPostoID());
    return p;
}

void frmListaEncExp::VisualizaEncomenda()
{
    PausaTemporizadores pausa({m_timerAct});
    const clsCfgVorta &cfg = CfgVorta();
    // Without a configured report, the report number is 240010 plus the station type; for example,
    // type 3 gives 240013.
    ActivaListagem(cfg.MapaEncomenda() < 1 ? 240010 + cfg.Tipo() : cfg.MapaEncomenda());
    m_grelha->setFocus();
}
