#pragma once

#include "screens/orders/ConsultaListaGrupos.h"
#include "screens/orders/PadraoLista.h"
#include "terminal/ui/DialogScreen.h"

#include <QFont>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

class Connection;
class GridView;
class MVFundoStar;
class PadraoListaUi;
class QLabel;
class QPrinter;
class QTimer;
class TouchButton;
class QFrame;

// The frame, list and commands the two group lists share: frmListaGrpPos (type-3 stations
// with groups shown; production groups and single orders) and frmListaGrpEnc (type-0
// stations; piece groups, single orders and the orders of the associated station for twin
// work). The screen is built on the list-screen pattern (PadraoListaUi). It ends with
// StatusSaida 2 after a row was chosen (the hand-over fields of CfgVorta written) or 0 (Sair).
//
// Every handler runs inside GuardaHandler; every question goes through the Prompter.
// User-interface thread only.
class ListaGruposEcra : public LoopDialog
{
    Q_OBJECT

public:
    enum class Tipo { Posicoes, Pecas };

    ListaGruposEcra(Tipo tipo, QWidget *parent = nullptr);
    ~ListaGruposEcra() override;

    // Form_Load: colours, the screen's connection (AbreLigacao; a failure throws to the
    // main loop), the stored views and the first load of the list.
    void Carrega();

    // The list (CarregaLista with the view argument) and its reload keeping the current row.
    void CarregaLista(bool novaVista);
    void Actualizar();
    // The current row's value of a column, as text; "" without a row or column.
    QString ValorColuna(const QString &coluna) const;

    // The commands.
    void SeleccionaEncomenda();
    void VaiParaEncomenda();
    void ApontaEncomenda();
    void VisualizaEncomenda();
    // The stored listing `num`, when the operator may run it, with the current row's group
    // (bGrupo) or order as parameter 1 and the station as parameter 2; false when refused.
    bool ActivaListagem(qint32 num, bool bGrupo);
    void ColocaEmLinha();
    void MudaDadosEncomenda();
    void MostraStatusEncomenda();
    void Sair();
    qint32 PedeNumeroEncomenda();
    void Timer_Act_Timer();
    void Timer1_Timer();

    // The grid's page-footer event while it prints: footer text 3 becomes "Pag. n/m".
    void GridEX1_PrintPageFooter(int pagina, int paginas);
    // Prints the list as its grid shows it, each page's footer through GridEX1_PrintPageFooter;
    // answers the pages printed (0 when the printer would not start).
    int ImprimeGrelha(QPrinter &printer);
    // Ctrl+P: the list on the terminal's default printer; without one, a message says so.
    void ImprimeGrelhaPredefinida();

    // The option pad: selects a mode as a click on it does.
    void OpV_Click(ModoListaGrupos modo);
    ModoListaGrupos Modo() const { return m_modo; }

    GridView *Grelha() const { return m_grelha; }
    TouchButton *Botao(int i) const { return m_botoes.value(i); }
    Connection *Ligacao() const { return m_cn.get(); }
    QString SqlLista() const { return m_sql; }
    qint32 IdFormVistas() const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void Redimensionar();
    void Botao_Click(int i);
    void Fechar();
    void Entrega(const struct EntregaLista &e);
    bool TrabalhoDisponivel(bool gemeo);
    void DefineColunas();
    ParametrosListaGrupos Parametros() const;

    Tipo m_tipo;
    ModoListaGrupos m_modo = ModoListaGrupos::Posto;
    std::unique_ptr<Connection> m_cn;
    QString m_sql;
    QFrame *m_fundo;
    QLabel *m_titulo;
    QLabel *m_msg0;
    QLabel *m_msg1;
    GridView *m_grelha;
    QFrame *m_frBotoes;
    QFrame *m_frOpV;
    QList<TouchButton *> m_opv;
    QFont m_letraOpcoes; // the options' design font; Redimensionar fits them from it
    QList<TouchButton *> m_botoes;
    MVFundoStar *m_estrela;
    QTimer *m_timerAct;
    QTimer *m_timer1;
    PadraoListaUi *m_padrao;
    ContadorRefresh m_contador;
    int m_falhas = 0;
};
