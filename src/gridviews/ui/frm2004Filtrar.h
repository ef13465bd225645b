#pragma once

#include "DialogoGrelha.h"

#include <QList>

class GridView;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;

// "Definição do filtro": up to four conditions on the grid's columns, joined by E or Ou,
// written into the filter texts of the columns they concern (the views controller makes
// SQL of them). The caller sets `grid`, shows the dialog modally, reads `Ok` and, when
// true, stores the grid's layout in its controller and reloads its list.
class frm2004Filtrar : public DialogoGrelha
{
    Q_OBJECT

public:
    explicit frm2004Filtrar(QWidget *parent = nullptr);

    GridView *grid = nullptr;
    bool Ok = false;

    void Form_Load();
    void Botao_Click(int index);
    void cbField_LostFocus(int i);
    void Operador_Click(int i);
    void ListaValor_Click(int i);
    void ListaLimite_Click(int i);
    void Check1_Click(int i);

    int IndiceColuna(const QString &caption) const;
    int IndiceCampo(const QString &caption) const;
    int IndiceValor(int i, const QVariant &value) const;
    void PreencheListaValores(int entry, int i);
    void AjustaValores(int i);
    void GravaFiltroLinha(int i);
    // False, after telling the operator and putting the focus on the value, when a used
    // row's value or limit cannot filter its column (not a number, not a date).
    bool ValoresValidos();
    void CarregaFiltros();
    void ActivaLinha(int i);
    void DesactivaLinha(int i);

    // The row's controls, for the screens' tests.
    QComboBox *cbField(int i) const { return m_rows[i].field; }
    QComboBox *Operador(int i) const { return m_rows[i].op; }
    QLineEdit *txtValor(int i) const { return m_rows[i].valor; }
    QLineEdit *txtLimite(int i) const { return m_rows[i].limite; }
    QComboBox *ListaValor(int i) const { return m_rows[i].listaValor; }
    QComboBox *ListaLimite(int i) const { return m_rows[i].listaLimite; }
    QCheckBox *Check1(int i) const { return m_rows[i].activo; }
    QRadioButton *Option1(int k) const;
    bool bLista(int i) const { return m_rows[i].lista; }

protected:
    void showEvent(QShowEvent *event) override;
    // Leaving a row's column list or operator list lays the row out again.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Linha
    {
        QGroupBox *frame = nullptr;
        QComboBox *field = nullptr;
        QComboBox *op = nullptr;
        QLineEdit *valor = nullptr;
        QLineEdit *limite = nullptr;
        QComboBox *listaValor = nullptr;
        QComboBox *listaLimite = nullptr;
        QLabel *a = nullptr;
        QRadioButton *e = nullptr;
        QRadioButton *ou = nullptr;
        QCheckBox *activo = nullptr;
        bool lista = false;
    };
    QList<Linha> m_rows;
    bool m_carregado = false;
};
