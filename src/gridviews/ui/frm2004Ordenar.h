#pragma once

#include "DialogoGrelha.h"

#include "platform/grid/GridLayout.h"

#include <QList>

class GridView;
class QComboBox;
class QGroupBox;
class QRadioButton;

// "Ordenar Colunas": up to four sort keys of the live grid, each ascending or descending.
// The caller sets `grid`, shows the dialog modally and deletes it; Aplicar replaces the
// grid's sort keys at once, Cancelar touches nothing, Limpar (also Esc) empties the rows
// and keeps the dialog open. The group dialog is its twin on the grid's groups.
class frm2004Ordenar : public DialogoGrelha
{
    Q_OBJECT

public:
    explicit frm2004Ordenar(QWidget *parent = nullptr);

    GridView *grid = nullptr;

    // Fills the rows from the grid; the caller runs it after setting `grid` (show does).
    void Form_Load();
    void Botao_Click(int index);
    // Index of the first column (by index order) whose caption is the text of that item of
    // that row's list, compared exactly; 0 when none.
    int IndiceColuna(int item, int row) const;

    QComboBox *cbField(int i) const { return m_cb.at(i); }
    QRadioButton *OptOrd(int i) const { return m_opt.at(i); }
    QGroupBox *FrCampo(int i) const { return m_frame.at(i); }

protected:
    frm2004Ordenar(QWidget *parent, bool grupos);
    void showEvent(QShowEvent *event) override;
    void Escape() override { Botao_Click(2); }
    // The columns a row may choose, and the keys in force; what Aplicar writes.
    virtual bool Listada(const GridColumnLayout &c) const { return c.visible; }
    virtual QList<GridSortKey> Chaves() const;
    virtual void Limpa();
    virtual bool Acrescenta(int columnIndex, int order, int position);
    virtual void Fim(bool aplicado);

    bool m_carregado = false;

private:
    QList<QComboBox *> m_cb;
    QList<QRadioButton *> m_opt;
    QList<QGroupBox *> m_frame;
};

// "Definir Grupos": the twin on the grid's groups; lists every column with a width and a
// caption (hidden ones too) and reports Ok.
class frm2004Agrupar : public frm2004Ordenar
{
    Q_OBJECT

public:
    explicit frm2004Agrupar(QWidget *parent = nullptr);
    bool Ok = false;

protected:
    bool Listada(const GridColumnLayout &c) const override;
    QList<GridSortKey> Chaves() const override;
    void Limpa() override;
    bool Acrescenta(int columnIndex, int order, int position) override;
    void Fim(bool aplicado) override;
};
