#pragma once

#include <QDate>
#include <QDialog>
#include <QList>
#include <QString>

#include <optional>

class Connection;
class GridView;
class PadraoListaUi;
class QFrame;
class QLabel;
class QTimer;
class TouchButton;

// The order data change dialog: the order's production priority (a row of WorkPrio, chosen
// in a grid with stored views under 304099, owner "PRIO") and its delivery date. OK saves
// through GravarAlteracoes, in one transaction; SAIR closes without writing. The caller sets
// the public fields, calls Carrega() and shows it modally, then reloads its own list.
class frmMudaDados : public QDialog
{
    Q_OBJECT

public:
    explicit frmMudaDados(QWidget *parent = nullptr);
    ~frmMudaDados() override;

    Connection *AdoCn = nullptr; // the caller's connection
    qint32 DocEncID = 0;
    qint32 PrioID = 0;
    QDate DataCargaEnc;
    QString InfoEncomenda;

    // Form_Load: colours, the views (the one named "PRIO" kept in force), the list, PreparaEcra.
    void Carrega();
    void CarregaLista();
    QString ValorColuna(const QString &coluna) const;
    // Saves; false with the text to show in `mensagem`.
    bool GravarAlteracoes(QString &mensagem);
    void EscolheData();
    void Botao_Click(int i);

    QDate EcrData() const { return m_data; }
    void setEcrData(const QDate &d);
    GridView *Grelha() const { return m_grelha; }
    TouchButton *Botao(int i) const { return m_botoes.value(i); }
    // True once the operator made a row current himself: a touch on it, the move buttons, or
    // the keyboard's arrows in the grid.
    bool Escolheu() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void PreparaEcra();
    void Timer1_Timer();

    QFrame *m_base;
    QList<QLabel *> m_titulos;
    QLabel *m_ecrData;
    GridView *m_grelha;
    QList<TouchButton *> m_botoes;
    QTimer *m_timer1;
    PadraoListaUi *m_padrao;
    QDate m_data;
    bool m_escolheu = false;
    bool m_posicionando = false;
};
