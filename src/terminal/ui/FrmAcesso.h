#pragma once

#include "DialogScreen.h"

#include <QRectF>
#include <QSizeF>
#include <QString>

#include <functional>
#include <memory>

class Connection;
class ListaUtilizadoresModel;
class MVTecladoIncCtrl;
class QLabel;
class QLineEdit;
class QListView;
class QTimer;
class TouchButton;

// The access screen: the first screen of every pass of the main loop. At each load it
// replaces the global terminal configuration, rereads CFGVORTA.txt, opens its connection
// (LigaServidor), loads the terminal's stations and the operators listed at them, and takes
// the server's date as work date while none is set. The operator picks a name or types a
// code, types the password on the on-screen keyboard and touches OK.
//
// Answer (also left in CfgVorta().StatusSaida()): 1 work at the one station, 2 choose a
// station, -1 quit or restart. When LigaServidor announces a restart (while loading or at the
// login check) the screen leaves with -1 at once, the restart request standing. Function keys: F3 configuration editor, F4 work date, F5 listing
// editor, F6 password change (each after a login check with right 444), F11 move the main
// window, F12 exit choice. Esc and the window's close do nothing: the screen has no control
// box. Owns its connection. Every handler runs inside GuardaHandler.
// User-interface thread only.
class FrmAcesso : public LoopDialog
{
    Q_OBJECT

public:
    explicit FrmAcesso(QWidget *parent = nullptr);
    ~FrmAcesso() override;

    static constexpr qint32 BackColor = 0x000040C0; // red 192, green 64, blue 0
    static constexpr double RowHeight = 850; // user list rows, twips

    // --- Layout, twips ------------------------------------------------------------------------
    struct Arrangement
    {
        QRectF ref; // FrRef in the form
        QRectF lista, in; // frLista and frIn in FrRef
        QRectF teclado, barra; // keyboard and status bar in FrRef
        // Inside frLista
        QRectF cabecalhoLista, grelha, nav[4];
        // Inside frIn
        QRectF cabecalhoUser, senha;
        // Inside FrSenha
        QRectF lblCod, codigo, lblSenha, visor, ok, menu, nome;
    };
    // The screen laid out for an inner size of the form and the keyboard's outer size; the
    // OK button covers MENU's place when there is no MENU.
    static Arrangement Arrange(const QSizeF &inner, const QSizeF &teclado, bool menu);

    // The load steps (replaces the global configuration, connects, loads, sets the work
    // date). Run by the factory right after construction so that a failure reaches the main
    // loop; run at the first show otherwise. Throws what the server-date query throws.
    void Carregar();
    // The screen's set-up within the load: keyboard colours, empty entry boxes, the
    // connection, stations, user list and work date (IniciaAcesso), the status bar, the MENU
    // button shown only with MenuOutros (OK covering its place otherwise), the layout.
    void ConfigInicial();
    // The value of a column ("CodUsr", "NomeUsr") in the user list's current row as text;
    // "" without a current row or for any other column.
    QString ValorColunaUtilizador(const QString &coluna) const;

    // The login check; true when access is granted. Refusals are shown.
    bool ValidaUtilizador(bool testaPostos);
    // OK (Bt 4) and the keyboard's Return.
    void Confirma();
    // A function key (Qt key code); true when handled.
    bool TeclaFuncao(int key);
    // Picks row `row` of the user list (as a touch on it does).
    void EscolheLinha(int row);

    // The listing editor (F5), installed by main() (the text listings sit above the terminal);
    // without one a touch notice says it is not available.
    static QString TextoEditorIndisponivel();
    using AbreEditor = std::function<void(QWidget *dono, Connection *ligacao)>;
    static void DefineEditorListagens(AbreEditor abre);

    // --- Controls, by the screen's names ------------------------------------------------------
    QLineEdit *EcrCodigo() const { return m_codigo; }
    QLineEdit *Visor() const { return m_visor; }
    QListView *GridUser() const { return m_grid; }
    ListaUtilizadoresModel *Utilizadores() const { return m_model; }
    MVTecladoIncCtrl *Teclado() const { return m_teclado; }
    TouchButton *Bt(int i) const { return m_bt[i]; }
    QLabel *InfoBarra(int panel) const { return panel == 1 ? m_barra1 : m_barra2; }
    QWidget *CampoActivo() const { return m_campoActivo; }
    Connection *AdoCn() const { return m_cn.get(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void reject() override;

private:
    void build();
    void layoutScreen();
    void IniciaAcesso();
    void CarregaUtilizadores();
    void RealcaCampoActivo();
    void MostraEstadoPostos();
    void FechaAcesso();
    void SairParaReiniciar();
    void toqueBotao(int i);
    void navega(const QString &tag);
    void caracter(const QString &c);
    void teclaDown(int keyCode);
    void anula();
    void AbreConfiguracao();
    void MudaDataTrabalho();
    void AbreEditorListagens();
    void MudaSenha();
    void PedidoSaida();
    void AbreMenu();

    std::unique_ptr<Connection> m_cn;
    bool m_loaded = false;
    QWidget *m_campoActivo = nullptr;
    bool m_codigoActivo = true;
    bool m_enterMudouCampo = false;
    QString m_mensagemAcesso;

    QWidget *m_ref = nullptr;
    QWidget *m_lista = nullptr;
    QWidget *m_in = nullptr;
    QWidget *m_senha = nullptr;
    QLabel *m_cabecalhoLista = nullptr;
    QLabel *m_cabecalhoUser = nullptr;
    QListView *m_grid = nullptr;
    ListaUtilizadoresModel *m_model = nullptr;
    QLabel *m_lblCod = nullptr;
    QLabel *m_lblSenha = nullptr;
    QLabel *m_nome = nullptr;
    QLineEdit *m_codigo = nullptr;
    QLineEdit *m_visor = nullptr;
    TouchButton *m_bt[6] = {};
    MVTecladoIncCtrl *m_teclado = nullptr;
    QWidget *m_barra = nullptr;
    QLabel *m_barra1 = nullptr;
    QLabel *m_barra2 = nullptr;
    QTimer *m_timer = nullptr;
};
