#pragma once

#include "screens/orders/PadraoLista.h"
#include "screens/orders/ui/ListagemEcra.h"
#include "terminal/ui/DialogScreen.h"

#include <QDate>
#include <QList>
#include <QVariant>

#include <array>
#include <functional>
#include <memory>

class Connection;
class GridView;
struct GridColumnLayout;
class GridLayout;
class MVFundoStar;
class PadraoListaUi;
class QAbstractButton;
class QDialog;
class QFrame;
class QLabel;
class QTimer;
class Recordset;
class TouchButton;

// What the order list of a station and the shipping order list share: one screen of orders
// with the same widgets, keys, buttons, refresh, period and client filters, search, printing
// and listings, differing only in the query behind the grid, its subsets, the state columns
// and what a choice hands over. Each list derives from it and supplies those.
//
// Owns its connection, opened by the derived list's Carregar(), which throws when it cannot
// (the loop then reports the lost connection). Every handler runs inside GuardaHandler: an
// error rolls back what it began, shows the error box and leaves the screen usable.
// User-interface thread only.
class ListaEncComum : public LoopDialog
{
    Q_OBJECT

public:
    ~ListaEncComum() override;

    static constexpr int NumBotoes = 16;
    static QString TagBotao(int index);
    // A grid column: key (also the field), caption, design width in twips (0 hidden), kind.
    struct Coluna
    {
        const char *chave;
        const char *legenda;
        double largura;
        bool numero = false;
    };
    // The columns both lists show, in their order.
    static QList<Coluna> ColunasComuns();

    // The grid-view form id of a station type.
    static qint32 IdFormulario(qint16 tipo, bool personalizaVistas);

    // --- Handlers (public for the tests).
    virtual void Botao_Click(int index);
    // A tap on a subset of the list.
    virtual void OpV_Click(int index) = 0;
    void Timer_Act_Tick();
    void Timer1_Tick();
    void CarregaLista(bool aplicarVista);
    void Actualizar();
    // The value of a column of the grid's current row; "" without row or column.
    QVariant ValorColuna(const QString &nome) const;

    // The choice for the work screen, by the row or by the order's number.
    virtual void SeleccionaEncomenda() = 0;
    virtual void VaiParaEncomenda() = 0;
    virtual void MudaDadosEncomenda() = 0;
    virtual void VisualizaEncomenda() = 0;
    void ApontaEncomenda();
    void MostraStatusEncomenda();
    void ImprimeLista();
    void ImprimeGrelha();
    void EscolhePeriodo();
    void FiltraCliente();

    // --- What the tests look at.
    GridView *GridEX1() const { return m_grelha; }
    TouchButton *Botao(int index) const { return m_botao[size_t(index)]; }
    QAbstractButton *OpV(int index) const { return m_opv.value(index); }
    QTimer *Timer_Act() const { return m_timerAct; }
    QTimer *Timer1() const { return m_timer1; }
    PadraoListaUi *Padrao() const { return m_padrao; }
    QLabel *LblMsg(int index) const { return m_lblMsg[index]; }
    QString SQL() const { return m_sql; }
    Connection *Ligacao() const { return m_cn.get(); }
    qint16 TipoDt() const { return m_tipoDt; }
    QDate DataInferior() const { return m_dataInferior; }
    QDate DataSuperior() const { return m_dataSuperior; }
    void DefinePeriodo(qint16 tipo, const QDate &inferior, const QDate &superior);

    // The parameter list of a listing run from this screen: the order, this station, the
    // period, its kind, the view's filter and the list query.
    virtual QVariantList ParametrosListagem() const;
    // ActivaListagem: the listing run through ListagemEcra::Activa (row read once, refusals,
    // run window). False with the touch message when not found or not allowed.
    bool ActivaListagem(qint32 numero);

protected:
    // `legendaEmLinha` is the caption of button 9 ("GET"); `opcoes` the subsets' captions.
    ListaEncComum(QWidget *owner, const QString &titulo, const QList<Coluna> &colunas, const QString &legendaEmLinha,
                  const QStringList &opcoes);

    // --- What each list supplies.
    // The list's query for the current subset, filters and view; `sql` the text it ran.
    virtual Recordset ExecutaLista(QString &sql, bool &recusada) = 0;
    virtual QString TituloLista() const = 0;
    // The row's style name, from the row's fields.
    virtual QString EstiloLinha(const std::function<QVariant(const char *)> &valor) const = 0;
    // The state columns' captions and value lists, after each load.
    virtual void AjustaColunasEstado(GridLayout &layout) const = 0;
    virtual const ExecutorListagem &Listagem() const = 0;
    virtual int ExecutaDialogo(QDialog &dialogo) const = 0;
    // After the layout placed the keys: what the list changes in the bottom bar.
    virtual void AjustaBarra() { }

    // What both loads share: before the connection, the colours and styles; after it, the
    // views, the buttons, the refresh and the layout.
    void PintaEcra();
    void AcabaCarregar();
    virtual void Sair();
    void SairPrograma();
    // What both exits share: the search and view forgotten, nothing to re-find, the answer.
    void Sai(qint16 statusSaida);
    void Fechar();
    void AbreLigacao();
    void MostraEstrela(bool visivel);
    qint32 PedeNumeroEncomenda();
    // The hand-over fields both lists write from the chosen row.
    void EscreveEscolha(qint32 id);
    QWidget *Dono();

    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void reject() override;

    std::unique_ptr<Connection> m_cn;
    QFrame *m_frDados;
    QFrame *m_frFicha;
    QLabel *m_lblTitulo;
    QLabel *m_lblMsg[2];
    GridView *m_grelha;
    QFrame *m_frBotoes;
    TouchButton *m_frOpV;
    std::array<TouchButton *, NumBotoes> m_botao {};
    QList<QAbstractButton *> m_opv;
    MVFundoStar *m_estrela;
    QTimer *m_timerAct;
    QTimer *m_timer1;
    PadraoListaUi *m_padrao = nullptr;
    ContadorRefresh m_contador;
    qint16 m_tipoDt = 0;
    QDate m_dataInferior;
    QDate m_dataSuperior;
    QString m_sql;

private:
    void PreparaBotoes();
    void Redimensionar();

    bool m_vistaRecusadaDita = false;
};
