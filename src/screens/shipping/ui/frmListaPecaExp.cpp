#include "frmListaPecaExp.h"

#include "screens/pieces/ui/frmListaDesenhos.h"
#include "screens/pieces/ui/frmPecasEdit.h"

#include "base/GuardaHandler.h"
#include "base/MV2004RotinasBase.h"
#include "base/MV2004RotinasBaseMensagens.h"
#include "base/MVGlobais.h"
#include "base/Prompter.h"
#include "config/ClsArkivEditSys.h"
#include "config/ClsArkivTabelas.h"
#include "config/cls2004UserTarvo.h"
#include "gridviews/cls2004ViewGrelha.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridView.h"
#include "platform/system/ProgramFolder.h"
#include "platform/ui/OleColor.h"
#include "platform/ui/TouchButton.h"
#include "platform/ui/Twips.h"
#include "screens/orders/ui/PadraoListaUi.h"
#include "screens/pieces/ListaDesenhos.h"
#include "screens/shipping/ListaPecaExpListas.h"
#include "terminal/MsgBoxToque.h"
#include "terminal/Principal.h"
#include "terminal/clsCfgVorta.h"
#include "terminal/ui/PintaBotoes.h"
#include "touch/ui/MVFundoStar.h"
#include "touch/ui/frmMain.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>

namespace {

const QString Marovell = QStringLiteral("Marovell");
const QString SemPermissao = QStringLiteral("NÃO TEM PERMISSÃO PARA ESTA OPERAÇÃO");
const QString ContextoCarga = QStringLiteral("FALHA AO CARREGAR LISTA DE PEÇAS");

ExecutorListagem &Listagem()
{
    static ExecutorListagem corre;
    return corre;
}

void ValoresColuna(GridColumnLayout &c, const QList<QPair<int, QString>> &valores)
{
    c.valueList.clear();
    for (const auto &[valor, texto] : valores)
        c.valueList.append(GridValueItem {texto, valor, QString()});
}

} // namespace

frmListaPecaExp::frmListaPecaExp(QWidget *owner)
    : LoopDialog(owner ? owner : frmMain::Instance(), Qt::Dialog | Qt::FramelessWindowHint)
{
    setWindowTitle(QStringLiteral("EXPEDIÇÃO"));
    m_painel = PainelPecaPos::Constroi(
        this, [this](int i) { Toque(i); }, [this](int i) { Executar(ContextoCarga, [&] { OpcaoClick(i); }); });
    m_painel.grid1->installEventFilter(this);
    // No pieces level: its panel's keys never show.
    m_painel.botao[11]->hide();
    m_painel.botao[12]->hide();

    m_timer1.setSingleShot(true);
    m_timer1.setInterval(50);
    connect(&m_timer1, &QTimer::timeout, this,
            [this] { GuardaHandler(QStringLiteral("TIMER: LISTA DADOS"), [&] { Timer1Tick(); }); });

    PadraoListaUi::Ecra posicoes;
    posicoes.ecra = this;
    posicoes.barra = m_painel.frcab;
    posicoes.grelha = m_painel.grid1;
    posicoes.idForm = IdFormPosicoes + CfgVorta().Tipo();
    posicoes.tipoPintura = 1;
    posicoes.carregaLista = [this](bool aplicarVista) { CarregarPosicoes(aplicarVista); };
    posicoes.sair = [this] { Fechar(); };
    posicoes.temporizadores = {&m_timer1};
    posicoes.contexto = ContextoCarga;
    m_padrao = new PadraoListaUi(posicoes);
    m_vistaPosicoes = &m_padrao->Vistas().Controlador();
    for (QWidget *l : {static_cast<QWidget *>(m_painel.lblTitulo0), static_cast<QWidget *>(m_painel.lblEnc),
                       static_cast<QWidget *>(m_painel.lblEntrega), static_cast<QWidget *>(m_painel.lblCliente),
                       static_cast<QWidget *>(m_painel.lblClienteFinal)})
        m_padrao->LigaEtiqueta(l);
}

frmListaPecaExp::~frmListaPecaExp()
{
    m_timer1.stop();
    try {
        if (m_editorDocumentos)
            m_editorDocumentos->RemoveAllFiles();
        if (m_cn)
            m_cn->Close();
    } catch (...) {
        // Closing is of no further consequence.
    }
}

void frmListaPecaExp::Carregar()
{
    const clsCfgVorta &cfg = CfgVorta();
    m_ecraPronto = false;
    CoresPecaPos(this, cfg.Cor(12), cfg.TextoCor(12));
    if (frmMain *main = frmMain::Instance())
        main->PosicionarForm(this);
    m_cn = std::make_unique<Connection>(TextoLigacao, TempoLigacao);
    m_cn->Open();
    // This station's items of the order, before anything is listed.
    if (PrepararExpedicao(*m_cn, cfg.DocID(), cfg.ID(), cfg.Tipo(), cfg.EmbalagemPostoID()) ==
        PreparacaoExp::SemEmbalagem)
        MostraMensagem(TextoSemEmbalagem(), Marovell, 1, 0);
    m_editorDocumentos = std::make_unique<ClsArkivEditSys>();
    m_editorDocumentos->setDirTmp(ProgramFolder::Path());
    m_editorDocumentos->setTArkiv(&ArkivTabelas());
    PreparaEcra();
    // The positions list with the station's first stored view, or in the grid's own
    // arrangement without one.
    m_padrao->IniciaVistas(m_cn.get(), cfg.CODIGO(), QString());
    QString codigo = cfg.CODIGO();
    bool especial = false;
    m_vistaPosicoes->ActivarVista(codigo, especial);
    if (m_painel.grid1->Rows().FieldNames().isEmpty())
        CarregarPosicoes(true);
    m_ecraPronto = true;
    Redimensionar();
}

void frmListaPecaExp::PreparaEcra()
{
    const clsCfgVorta &cfg = CfgVorta();
    m_padrao->PreparaBotoes(QList<TouchButton *>(m_painel.botao.begin(), m_painel.botao.end()));
    // No filter button among this screen's view tools.
    if (TouchButton *filtro = m_padrao->btVistas(4))
        filtro->hide();
    m_painel.Pinta(cfg);
    m_mapaEspecial = cfg.MapaEspNumero() > 0 ? 1 : 0;
    m_painel.botao[19]->setDescriptionText(cfg.MapaEspDesign());
    // The positions level is the only one.
    const bool aberto = cfg.DocAberto();
    switch (cfg.Tipo()) {
    case 1:
        for (int i : {0, 1, 13})
            m_painel.botao[i]->hide();
        m_painel.botao[9]->show();
        m_painel.botao[10]->show();
        break;
    case 2:
    case 3:
        for (int i : {0, 1, 13})
            m_painel.botao[i]->setVisible(aberto);
        m_painel.botao[9]->setVisible(cfg.Tipo() == 3);
        m_painel.botao[10]->show();
        break;
    default: break;
    }
    m_painel.opV[0]->setChecked(true);
    m_opcaoLista = 0;
    m_idLinhaActual = 0;
}

void frmListaPecaExp::resizeEvent(QResizeEvent *event)
{
    LoopDialog::resizeEvent(event);
    Redimensionar();
}

void frmListaPecaExp::Redimensionar()
{
    const std::optional<LayoutPecaPos> medida = PainelPecaPos::Medir(this, m_mapaEspecial);
    if (!medida)
        return;
    const LayoutPecaPos &l = *medida;
    m_painel.Dispor(l);
    m_painel.DisporVistas(l, {m_padrao});
    if (CfgVorta().Tipo() == 1)
        m_painel.botao[15]->setVisible(UserTarvo().StatusProp(454));
}

void frmListaPecaExp::Executar(const QString &contexto, const std::function<void()> &trabalho)
{
    if (m_ocupado)
        return;
    m_ocupado = true;
    GuardaHandler(contexto, trabalho);
    m_ocupado = false;
}

void frmListaPecaExp::Toque(int index)
{
    Executar(QStringLiteral("FALHA NA OPERAÇÃO"), [&] {
        const bool supervisor = UserTarvo().Supervisor();
        switch (index) {
        case 0:
            if (supervisor || UserTarvo().StatusProp(446))
                OpcaoEditar();
            else
                MostraMensagem(SemPermissao, Marovell, 1, 0);
            break;
        case 1:
            if (supervisor || UserTarvo().StatusProp(445))
                OpcaoRegistar();
            else
                MostraMensagem(SemPermissao, Marovell, 1, 0);
            break;
        case 2: Fechar(); break;
        case 3:
            m_painel.grid1->setFocus();
            m_painel.grid1->MoveNext();
            break;
        case 4:
            m_painel.grid1->setFocus();
            m_painel.grid1->MovePrevious();
            break;
        case 5:
            m_painel.grid1->setFocus();
            m_painel.grid1->MoveFirst();
            break;
        case 6:
            m_painel.grid1->setFocus();
            m_painel.grid1->MoveLast();
            break;
        case 7:
        case 8: {
            m_painel.grid1->setFocus();
            QKeyEvent tecla(QEvent::KeyPress, index == 7 ? Qt::Key_Left : Qt::Key_Right, Qt::NoModifier);
            QCoreApplication::sendEvent(m_painel.grid1, &tecla);
            break;
        }
        case 10: VisualizaEncomenda(); break;
        case 13: OpcaoTudo(); break;
        case 14: VerNotas(); break;
        case 16:
            m_painel.grid1->setFocus();
            m_painel.grid1->collapseAll();
            break;
        case 17:
            m_painel.grid1->setFocus();
            m_painel.grid1->expandAll();
            break;
        case 18: VerDesenhos(); break;
        case 19: ImprimirMapaEspecial(); break;
        // 9 opens the pieces of a position, 11 and 12 move between positions of the pieces
        // level, 15 selects piece lines: the shipping screen has no pieces level.
        default: break;
        }
    });
}

void frmListaPecaExp::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        Executar(QStringLiteral("FECHAR"), [&] { Fechar(); });
        return;
    }
    if (event->key() == Qt::Key_F5) {
        Executar(ContextoCarga, [&] { RecarregarPosicoes(); });
        return;
    }
    LoopDialog::keyPressEvent(event);
}

bool frmListaPecaExp::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && watched == m_painel.grid1) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_F12)
            return true;
        if (key == Qt::Key_Escape) {
            Executar(QStringLiteral("FECHAR"), [&] { Fechar(); });
            return true;
        }
    }
    return LoopDialog::eventFilter(watched, event);
}

void frmListaPecaExp::reject()
{
    Fechar();
}

void frmListaPecaExp::Fechar()
{
    if (m_editorDocumentos)
        m_editorDocumentos->RemoveAllFiles();
    m_timer1.stop();
    Responde(0);
}

void frmListaPecaExp::OpcaoClick(int i)
{
    m_opcaoLista = qint16(i);
    if (m_ecraPronto)
        CarregarPosicoes(false);
}

void frmListaPecaExp::RecarregarPosicoes()
{
    CarregarPosicoes(false);
}

void frmListaPecaExp::CarregarPosicoes(bool aplicarVista)
{
    const clsCfgVorta &cfg = CfgVorta();
    const QString filtro = m_vistaPosicoes ? m_vistaPosicoes->SQLFiltro() : QString();
    const QString layout = m_painel.grid1->LayoutString();
    for (;;) {
        try {
            if (!m_cn->IsOpen())
                m_cn->Open();
            PedidoPosicoesExp p;
            p.tabela = cfg.NomeTabelaProduto();
            p.docId = cfg.DocID();
            p.tipo = cfg.Tipo();
            p.idPosto = cfg.ID();
            p.tipoEmbalagem = cfg.EmbalagemPostoTipo();
            p.idEmbalagem = cfg.EmbalagemPostoID();
            p.opcao = OpcaoLista(m_opcaoLista);
            p.filtroVista = filtro;
            const Recordset linhas = CarregarTabelaPosicoesExp(*m_cn, p);
            m_painel.lblTitulo0->clear();
            GridLayout l = m_painel.grid1->CurrentLayout();
            l.columns.clear();
            l.rowHeight = 1000;
            int pos = 0;
            for (const QString &campo : linhas.FieldNames())
                l.AddColumn(campo, campo, campo, 1200).position = ++pos;
            // Each column in turn moved to its place, pushing the one there to the right: the
            // grid starts with IdProd (hidden), StateEmb, Estado, Notas, Posicao, IdWPT and
            // IdDoc (hidden), then the other columns in the table's order.
            const std::tuple<const char *, const char *, const char *, int> colunas[] = {
                {"IdProd", "", "", 1},
                {"IdDoc", "", "", 2},
                {"IdWPT", "", "", 2},
                {"Posicao", "Posicao", "Posição na Encomenda", 2},
                {"Notas", "Descritivo", "Descritivo na Encomenda", 2},
                {"Estado", "Expedição", "Estado da Posição na Expedição", 2},
                {"StateEmb", "Embalagem.", "Estado da Posição na Embalagem", 2}};
            for (const auto &[chave, titulo, dica, para] : colunas) {
                GridColumnLayout *c = l.ColumnByKey(QString::fromLatin1(chave));
                if (!c)
                    continue;
                c->caption = QString::fromUtf8(titulo);
                c->description = QString::fromUtf8(dica);
                c->visible = c->caption.size() > 0;
                c->width = c->visible ? 850 : 0;
                const int de = c->position;
                for (GridColumnLayout &o : l.columns) {
                    if (de > para && o.position >= para && o.position < de)
                        ++o.position;
                    else if (de < para && o.position > de && o.position <= para)
                        --o.position;
                }
                c->position = para;
            }
            if (GridColumnLayout *c = l.ColumnByKey(QStringLiteral("Estado")))
                ValoresColuna(*c, ValoresExpedicao());
            if (GridColumnLayout *c = l.ColumnByKey(QStringLiteral("StateEmb")))
                ValoresColuna(*c, ValoresEmbalagem());
            m_painel.grid1->ApplyLayout(l);
            m_painel.grid1->SetRecordset(linhas);
            if (m_vistaPosicoes && m_vistaPosicoes->Activa()) {
                if (!aplicarVista)
                    m_vistaPosicoes->setStringLayout(layout);
                m_vistaPosicoes->ConfiguraGrelha();
            } else if (m_vistaPosicoes) {
                m_vistaPosicoes->setStringLayout(m_painel.grid1->LayoutString());
            }
            for (const auto &[nome, slot] : {std::pair {"ABERTO", 6}, std::pair {"ANULADO", 7},
                                             std::pair {"PARCIAL", 5}, std::pair {"CONCLUIDO", 4}})
                m_painel.grid1->AddFormatStyle({QString::fromLatin1(nome), cfg.Cor(slot), cfg.TextoCor(slot), -1});
            GridView *g = m_painel.grid1;
            m_painel.grid1->SetStyleHandler([g](int linha, GridTreeModel::RowStyle &estilo) {
                const Recordset &rs = g->Rows();
                const int col = rs.FieldIndex(QStringLiteral("Estado"));
                if (col >= 0 && linha >= 0 && linha < rs.RecordCount())
                    estilo.row = EstiloPosicaoExp(rs.At(linha, col));
            });
            m_timer1.start();
            return;
        } catch (const DbError &e) {
            if (e.IsConnectionLost())
                throw;
            // Again until the operator chooses TERMINAR, which ends the load and leaves the
            // screen open on what it had.
            if (MostraErro(ContextoCarga, 1, e.Number(), e.Description()))
                return;
        }
    }
}

void frmListaPecaExp::Timer1Tick()
{
    m_timer1.stop();
    m_painel.grid1->MoveFirst();
    if (m_idLinhaActual > 0) {
        if (GridColumnLayout *c = m_painel.grid1->ColumnByKey(QStringLiteral("IdLinha")))
            m_painel.grid1->Find(c->index, 0, m_idLinhaActual, {}, 0, 1);
    }
}

QString frmListaPecaExp::ValorColuna(const QString &coluna) const
{
    if (m_painel.grid1->CurrentRow() <= 0 || m_painel.grid1->Rows().FieldIndex(coluna) < 0)
        return {};
    return Recordset::ToText(
        m_painel.grid1->Rows().At(m_painel.grid1->Model()->SourceRowOfDataRow(m_painel.grid1->CurrentRow() - 1),
                                  m_painel.grid1->Rows().FieldIndex(coluna)));
}

// --- Registration -------------------------------------------------------------------------------

ContextoEcraExp frmListaPecaExp::Contexto() const
{
    const clsCfgVorta &cfg = CfgVorta();
    ContextoEcraExp c;
    c.base.cn = m_cn.get();
    c.base.tabelaPecas = cfg.NomeTabelaPecas();
    c.base.tabelaProduto = cfg.NomeTabelaProduto();
    c.base.tipo = cfg.Tipo();
    c.base.idPosto = cfg.ID();
    c.base.docId = cfg.DocID();
    c.base.trabalho = ContextoTrabalhoTerminal();
    c.base.progresso = m_painel.estrela1;
    c.idEmbalagem = cfg.EmbalagemPostoID();
    c.tipoEmbalagem = cfg.EmbalagemPostoTipo();
    return c;
}

void frmListaPecaExp::Mostra(const ResultadoTrabalho &r)
{
    if (!r.feito)
        MsgBoxToque(r.mensagem, 16, QString());
}

void frmListaPecaExp::ActualizarLinhaPosicao()
{
    try {
        const int actual = m_painel.grid1->CurrentRow();
        m_painel.grid1->SetRecordset(LerPosicoes(*m_cn, CfgVorta().NomeTabelaProduto()));
        m_painel.grid1->SetCurrentRow(actual);
    } catch (const DbError &e) {
        if (e.IsConnectionLost())
            throw;
        MostraErro(QStringLiteral("ACTUALIZAR LINHA - POSICAO"), 0, e.Number(), e.Description());
    }
}

void frmListaPecaExp::OpcaoRegistar()
{
    const EscolhaExp e = EscolhaRegistar(CfgVorta().EmbalagemPostoStatus(), CfgVorta().Tipo());
    if (e.accao == AccaoExp::Recusa)
        MostraMensagem(e.mensagem, Marovell, 1, 0);
    else if (e.accao == AccaoExp::RegistarProduto)
        RegistarProduto();
    // A type-1 station registers piece lines, which the shipping screen never lists.
}

void frmListaPecaExp::OpcaoEditar()
{
    if (EscolhaEditar(CfgVorta().EmbalagemPostoTipo()).accao == AccaoExp::CorrigirFeitos)
        MsgBoxToque(QStringLiteral("Linha sem registos associados!"), 0, QString());
    else
        CorrigirFeitosProduto();
}

void frmListaPecaExp::OpcaoTudo()
{
    const EscolhaExp e = EscolhaTudo(CfgVorta().EmbalagemPostoTipo(), CfgVorta().EmbalagemPostoStatus());
    if (e.accao == AccaoExp::Recusa)
        MostraMensagem(e.mensagem, Marovell, 1, 0);
    else
        ConcluirEncomenda(e.accao == AccaoExp::ConcluirTudo);
}

void frmListaPecaExp::RegistarProduto()
{
    BusyScope ocupado(*m_painel.estrela1, false, false, false);
    const qint32 estado = NumeroDoTexto(ValorColuna(QStringLiteral("Estado")));
    const QString recusa = RecusaAntesDoRegisto(estado, TextoParaValor(ValorColuna(QStringLiteral("QtFeitoEmb"))));
    if (!recusa.isEmpty()) {
        // A line done or annulled is told by the touch message box, as on the position screen.
        if (estado >= 2)
            MsgBoxToque(recusa, 0, QString());
        else
            MostraMensagem(recusa, Marovell, 1, 0);
        return;
    }
    const qint32 idLinha = NumeroDoTexto(ValorColuna(QStringLiteral("IdLinha")));
    const qint32 idWPeca = NumeroDoTexto(ValorColuna(QStringLiteral("IdWPeca")));
    const Currency feito = TextoParaValor(ValorColuna(QStringLiteral("Qtfeito")));
    const Currency falta = TextoParaValor(ValorColuna(QStringLiteral("QT"))) - feito;
    const Currency embalado = TextoParaValor(ValorColuna(QStringLiteral("QtFeitoEmb")));
    NumberRequest pedido;
    pedido.Titulo = QStringLiteral("Produtos Feitos");
    pedido.TeclaAnula = false;
    pedido.TeclaFeito = true;
    pedido.UsoDecimal = true;
    pedido.ValorIN = QStringLiteral("0");
    const NumberAnswer resposta = Prompter::Current().AskNumber(pedido);
    if (!resposta.Valido)
        return;
    const Currency q = resposta.FeitoValor ? falta : resposta.ValorOUT;
    const QString acima = RecusaQuantidade(feito, q, embalado);
    if (!acima.isEmpty()) {
        MostraMensagem(acima, Marovell, 1, 0);
        return;
    }
    const ResultadoTrabalho r = GravarRegistoExpedicao(Contexto(), idLinha, idWPeca, q, 1);
    Mostra(r);
    if (r.feito) {
        m_idLinhaActual = idLinha;
        ActualizarLinhaPosicao();
    }
}

void frmListaPecaExp::CorrigirFeitosProduto()
{
    if (NumeroDoTexto(ValorColuna(QStringLiteral("Estado"))) < 1) {
        MsgBoxToque(QStringLiteral("Linha sem registos associados!"), 0, QString());
        return;
    }
    const clsCfgVorta &cfg = CfgVorta();
    frmPecasEdit dialogo(this);
    dialogo.AdoCn = m_cn.get();
    dialogo.TipoTab = 1;
    dialogo.WptID = cfg.ID();
    dialogo.Especial = true;
    dialogo.TabelaPecas = cfg.NomeTabelaPecas();
    dialogo.TabelaProduto = cfg.NomeTabelaProduto();
    dialogo.TabID = NumeroDoTexto(ValorColuna(QStringLiteral("IdWPeca")));
    dialogo.DocID = NumeroDoTexto(ValorColuna(QStringLiteral("IdDoc")));
    dialogo.LinID = NumeroDoTexto(ValorColuna(QStringLiteral("IdLinha")));
    frmPecasEdit::Executa(dialogo);
    if (dialogo.alterado) {
        m_idLinhaActual = dialogo.LinID;
        CarregarPosicoes(false);
    }
}

void frmListaPecaExp::ConcluirEncomenda(bool pecas)
{
    m_painel.grid1->setEnabled(false);
    {
        BusyScope ocupado(*m_painel.estrela1, true, true, true);
        AuthorizationRequest pedido;
        pedido.VerVisto = false;
        pedido.Titulo = pecas ? QStringLiteral("TODAS AS PEÇAS NA LISTA ESTÃO FEITAS?")
                              : QStringLiteral("TODAS AS LINHAS DA ENCOMENDA ESTÃO FEITAS?");
        pedido.AdoCn = m_cn.get();
        pedido.PedeAutorizacao = !UserTarvo().StatusProp(447);
        pedido.Autorizacao = 447;
        if (Prompter::Current().Authorize(pedido).Confirmou) {
            const ResultadoTrabalho r = ConcluirExpedicao(Contexto());
            Mostra(r);
            if (r.feito)
                CarregarPosicoes(false);
        }
    }
    m_painel.grid1->setEnabled(true);
}

// --- Listings, notes, drawings --------------------------------------------------------------------

QVariantList frmListaPecaExp::ParametrosListagem() const
{
    // The packing station, not this one: a listing reports the work this station ships.
    return {double(NumeroDoTexto(ValorColuna(QStringLiteral("IdDoc")))), CfgVorta().EmbalagemPostoID(),
            double(NumeroDoTexto(ValorColuna(QStringLiteral("IdLinha"))))};
}

void frmListaPecaExp::VisualizaEncomenda()
{
    // Always the order map itself, of the packing station's type: no chooser of detail maps.
    qint32 num = CfgVorta().MapaEncomenda();
    if (num <= 0)
        num = 240010 + CfgVorta().EmbalagemPostoTipo();
    ActivaListagem(num);
}

void frmListaPecaExp::ImprimirMapaEspecial()
{
    if (CfgVorta().MapaEspNumero() > 0)
        ActivaListagem(CfgVorta().MapaEspNumero());
    else
        MostraMensagem(QStringLiteral("Mapa mal configurado. Verifique o nº indicado."), Marovell, 4, 0);
}

bool frmListaPecaExp::ActivaListagem(qint32 num, QVariantList parametros)
{
    PedidoListagem p;
    p.owner = this;
    p.adoCn = m_cn.get();
    p.numero = num;
    p.parametros = parametros.isEmpty() ? ParametrosListagem() : parametros;
    return ListagemEcra::Activa(p, Listagem());
}

void frmListaPecaExp::CallListagem(const PedidoListagem &pedido)
{
    ListagemEcra::Call(pedido, Listagem());
}

void frmListaPecaExp::DefineListagem(ExecutorListagem corre)
{
    Listagem() = std::move(corre);
}

void frmListaPecaExp::VerNotas()
{
    Prompter::Current().ShowText(ValorColuna(QStringLiteral("Notas")), 2, CfgVorta().Cor(12));
}

void frmListaPecaExp::VerDesenhos()
{
    BusyScope ocupado(*m_painel.estrela1, false, false, false);
    const qint32 linha = NumeroDoTexto(ValorColuna(QStringLiteral("IdLinha")));
    if (linha <= 0) {
        MostraMensagem(QStringLiteral("Não tem posição seleccionada"), Marovell, 2, 0);
        return;
    }
    // The packing station's items of the position and their piece lines hold the drawings.
    if (!ListaDesenhos::TemDesenhos(*m_cn, linha, CfgVorta().EmbalagemPostoID()))
        MostraMensagem(QStringLiteral("Posição sem desenhos associados"), Marovell, 2, 0);
    else
        ListarDesenhos(linha);
}

void frmListaPecaExp::MostrarDesenho(qint32 id)
{
    MostrarDesenhoPecaPos(this, *m_editorDocumentos, *m_cn, id);
}

void frmListaPecaExp::ListarDesenhos(qint32 linha)
{
    ListarDesenhosPecaPos(this, m_editorDocumentos.get(), linha);
}

void frmListaPecaExp::ImprimirGemeo()
{
    MsgBoxToque(QStringLiteral("Linha sem trabalhos realizados!"), 0, QString());
}
