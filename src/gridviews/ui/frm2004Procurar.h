#pragma once

#include "DialogoGrelha.h"

class GridView;
class QComboBox;
class QLabel;
class QLineEdit;

// " Pesquisa": moves the grid's current row to the next or previous row whose value in a
// chosen column meets a condition (the grid's own find). Shows "  MANTEVE POSIÇÃO NA
// LISTA" when the current row did not move. Changes no data and no view.
class frm2004Procurar : public DialogoGrelha
{
    Q_OBJECT

public:
    explicit frm2004Procurar(QWidget *parent = nullptr);

    GridView *grid = nullptr;

    void Form_Load();
    void Botao_Click(int index);
    void cbField_LostFocus();
    void Operador_LostFocus();
    // Operator list index to the grid's condition code; any other index gives 0.
    static int TraduzOperador(int index);
    int IndiceColuna(const QString &caption) const;
    void PreencheListaValores(int entry);
    void AjustaValores();

    QComboBox *cbField() const { return m_field; }
    QComboBox *Operador() const { return m_op; }
    QLineEdit *txtValor() const { return m_valor; }
    QLineEdit *txtLimite() const { return m_limite; }
    QComboBox *ListaValor() const { return m_listaValor; }
    QComboBox *ListaLimite() const { return m_listaLimite; }
    QLabel *MSG() const { return m_msg; }

protected:
    void showEvent(QShowEvent *event) override;
    // Leaving the column list fills the value lists; leaving the operator list lays out.
    bool eventFilter(QObject *watched, QEvent *event) override;
    void Escape() override { Botao_Click(2); }

private:
    QComboBox *m_field;
    QComboBox *m_op;
    QLineEdit *m_valor;
    QLineEdit *m_limite;
    QComboBox *m_listaValor;
    QComboBox *m_listaLimite;
    QLabel *m_a;
    QLabel *m_msg;
    bool m_lista = false;
    bool m_intervalo = false;
    bool m_preseleccao = false;
    bool m_carregado = false;
};
