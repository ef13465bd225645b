#pragma once

#include "DialogoGrelha.h"

#include "platform/grid/GridLayout.h"

#include <QColor>
#include <QFont>
#include <QList>

#include <functional>
#include <optional>

class GridView;
class MVTecladoIncCtrl;
class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;
class QTableWidgetItem;
class TouchButton;

// " Configurar grelha": the live grid's columns (shown, titles, formats, group prefixes,
// totals, alignments), frozen columns, grid lines, totals row, row and header heights,
// fonts and colours, the two page titles, the print options, and the export and import of
// the whole layout as a ".CFS" file. Works on the live grid: Aplicar writes the settings
// straight back, Cancelar writes nothing. The caller sets `grid`, shows the dialog
// modally and deletes it.
class frm2004VerColunas : public DialogoGrelha
{
    Q_OBJECT

public:
    explicit frm2004VerColunas(QWidget *parent = nullptr);

    GridView *grid = nullptr;
    // The live grid control whose grid-level settings the dialog edits; the callers give
    // the same grid as `grid`, and either one alone names both.
    GridView *Obj = nullptr;
    // In: 1 shows Guardar. Out: 1 after Guardar, 0 after Aplicar or Cancelar.
    qint16 Operacao = 0;

    // The font question (the touch font dialog, through the prompter, with its colour);
    // nothing when cancelled. Tests may replace it.
    struct Fonte
    {
        QFont font;
        qint32 cor; // the stored value (&H00BBGGRR, &H800000nn for a system colour)
        QString titulo; // which of the two fonts is asked, as the dialog's heading
    };
    std::function<std::optional<Fonte>(const Fonte &)> PerguntaFonte;

    // An entry of a property-grid value list: the stored code and the text shown.
    struct ValorLista
    {
        int codigo;
        QString texto;
    };
    static QList<ValorLista> ListaAlinhamentoCab();
    static QList<ValorLista> ListaAlinhamentoConteudo();
    static QList<ValorLista> ListaFuncoes();

    void Form_Load();
    // Builds the property grid on the column table: its ten columns with their value lists,
    // three frozen, one row per listed column.
    void ConfiguraColunas();
    void botao_Click(int index);
    void btSel_Click(int index);
    void btTab_Click();
    void cmdfont_Click(int index);
    void chkGrp_Click(int index);
    void ExportarVista_Click();
    void ImportVista_Click();
    void GetFontesGrid();
    void SEtFontesGrid();
    void MostraFontes();
    // The sample caption of a font: its size rounded half to even, " pt. ", its name.
    static QString LegendaFonte(double size, const QString &name);

    QTableWidget *GridEX1() const { return m_table; }
    QSpinBox *Colunas() const { return m_colunas; }
    QRadioButton *optLinhas(int i) const { return m_linhas[i]; }
    QCheckBox *chkTotal() const { return m_total; }
    QLineEdit *Titulo(int i) const { return m_titulo[i]; }
    QDoubleSpinBox *AltRow() const { return m_altRow; }
    QDoubleSpinBox *AltCol() const { return m_altCol; }
    QCheckBox *chkHeader() const { return m_header; }
    QRadioButton *optOri(int i) const { return m_ori[i]; }
    QCheckBox *chkGrp(int i) const { return m_grp[i]; }
    QCheckBox *chkLin(int i) const { return m_lin[i]; }
    QCheckBox *chkRoda(int i) const { return m_roda[i]; }
    QCheckBox *chkGrelha() const { return m_grelha; }
    QCheckBox *chkIcons() const { return m_icons; }
    QCheckBox *chkLimites() const { return m_limites; }
    QCheckBox *chkResumo() const { return m_resumo; }
    QCheckBox *chkTotais() const { return m_totais; }
    QLabel *lblcurrfont(int i) const { return m_sample[i]; }
    QPlainTextEdit *Text1() const { return m_sql; }
    QTabWidget *Tabs() const { return m_tabs; }
    // The letters keyboard a touch on a title, or on a cell being edited, brings up.
    MVTecladoIncCtrl *Teclado() const { return m_teclado; }
    bool Cartao() const { return m_cartao; }
    TouchButton *botao(int i) const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    struct Linha
    {
        int coluna = 0; // grid column index
        QString descricao;
        int ver = 0;
        QString titulo, formato, prefixo, totais, grupo;
        int funcao = 0, cab = 0, conteudo = 0;
    };
    void leTabela();
    void pintaLinha(int r);
    // The narrowest a column of the table may be, in pixels.
    int LarguraMinima(int coluna) const;
    // The cell of a listed column's setting, in rows or in cards; the description is the
    // card's title.
    QTableWidgetItem *Celula(int linha, int coluna) const;
    QWidget *WidgetCelula(int linha, int coluna) const;
    static bool Listada(const GridColumnLayout &c);

    QList<Linha> m_linhas_;
    QTabWidget *m_tabs;
    MVTecladoIncCtrl *m_teclado = nullptr;
    QTableWidget *m_table;
    bool m_pintaLigada = false;
    TouchButton *m_btTab;
    QSpinBox *m_colunas;
    QRadioButton *m_linhas[4];
    QCheckBox *m_total;
    QLineEdit *m_titulo[2];
    QDoubleSpinBox *m_altRow;
    QDoubleSpinBox *m_altCol;
    QCheckBox *m_header;
    QRadioButton *m_ori[2];
    QCheckBox *m_grp[5];
    QCheckBox *m_lin[5];
    QCheckBox *m_roda[5];
    QCheckBox *m_grelha, *m_icons, *m_limites, *m_resumo, *m_totais;
    QLabel *m_sample[2];
    // The two text colours as the layout stores them (-1: the palette's).
    qint32 m_cor[2] = {-1, -1};
    QPlainTextEdit *m_sql;
    TouchButton *m_aplicar;
    TouchButton *m_guardar;
    TouchButton *m_cancelar;
    bool m_cartao = false;
    bool m_carregado = false;
};
