#pragma once

#include "platform/ui/TouchComboBox.h"

#include <QDialog>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

class Connection;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QTabWidget;
class QWidget;
class MVTecladoIncCtrl;
class TouchButton;
class TouchSpinBox;
class clsCfgVorta;

// The terminal configuration editor ("Configurações do Posto de Recolha"): a supervisor edits
// the work stations this terminal serves, the 18 colour slots, the behaviour switches, the
// print models and the listing numbers of a clsCfgVorta.
//
// Entry point for the access screen (F3): frmCFGRecolha::Mostra(adoCn, owner). Or create it,
// set AdoCn, exec() it and read Aplicado.
//
// The edits live in the controls until "Aplicar", which puts every value into the object,
// writes CFGVORTA.txt through the object's writer and reloads the stations from WorkPT
// through AdoCn (both report their own failures with the error box; the dialog closes all
// the same). "Cancel", Esc or closing the window leave the object and the file untouched.
// The object and the connection are not owned and must outlive the dialog.
// User-interface thread only.
class frmCFGRecolha : public QDialog
{
    Q_OBJECT

public:
    explicit frmCFGRecolha(QWidget *owner = nullptr);
    frmCFGRecolha(clsCfgVorta &cfg, QWidget *owner);

    // The caller's open connection (the station combos read WorkPT through it and the
    // stations are reloaded through it on "Aplicar"). May be null: the combos stay empty.
    Connection *AdoCn = nullptr;
    // True after "Aplicar".
    bool Aplicado = false;

    // Shows the editor over the main window on the global configuration; true when the
    // operator applied (the caller then refreshes itself).
    static bool Mostra(Connection *adoCn, QWidget *owner = nullptr);

    static constexpr int HelpTopic = 10006;

    // The active work stations (WorkPT.ActivoWPT = 1) by code, as the station combos list
    // them. Throws DbError.
    static QList<TouchComboBox::Choice> PostosActivos(Connection &cn);

    // The line of a listing number in a listing list: "Nº " and the number in six digits.
    static QString LinhaMapa(qint32 numero);

    // --- Layout, in twips --------------------------------------------------------------------
    struct Arrangement
    {
        QSizeF client;
        QRectF tabs;
        QRectF panel; // the station panel; the rects below are inside it
        QRectF heading, help, list, remove, add, combo;
        QRectF ok, cancel;
    };
    static Arrangement Arrange();

    // Rows of the given heights stacked from the top of `area` with `gap` between them, each
    // as wide as the area.
    static QList<QRectF> StackRows(const QRectF &area, const QList<double> &heights, double gap);
    // A row split into a caption on the left and a field of `fieldWidth` on the right.
    struct RowSplit
    {
        QRectF caption;
        QRectF field;
    };
    static RowSplit SplitRow(const QRectF &row, double fieldWidth, double gap = 120);

    // The colour tab: each colour heading and slot label placed in two columns of a page of
    // that size. `slot` is 0 for a heading, else the slot (1 to 18) the label edits.
    struct ColourCell
    {
        QString text;
        int slot = 0;
        QRectF rect;
    };
    static QList<ColourCell> ArrangeColours(const QSizeF &page);

    // The Mapas tab: the two lists with their check boxes and the middle column.
    struct ListingArrangement
    {
        QRectF check[2];
        QRectF list[2];
        QRectF remove, number, add;
    };
    static ListingArrangement ArrangeListings(const QSizeF &page);

    // --- The controls (named as the screen names them) ---------------------------------------
    QTabWidget *SSTab1() const { return m_tabs; }
    QWidget *frEcrTab(int i) const { return m_frames[i]; }
    QListWidget *EcrList() const { return m_ecrList; }
    TouchComboBox *EcrCombo() const { return m_ecrCombo; }
    TouchComboBox *EcrCbEmb() const { return m_ecrCbEmb; }
    TouchButton *BtOp(int i) const { return m_btOp[i]; }
    TouchButton *OKButton() const { return m_ok; }
    TouchButton *CancelButton() const { return m_cancel; }
    TouchButton *imgHelp() const { return m_help; }
    TouchSpinBox *EcrValor(int i) const { return m_ecrValor[i]; }
    TouchSpinBox *EditNum() const { return m_editNum; }
    QLineEdit *EcrTxt(int i) const { return m_ecrTxt[i]; }
    // The letters keyboard a touch on a text field brings up (hidden until then).
    MVTecladoIncCtrl *Teclado() const { return m_teclado; }
    QLabel *CorSel(int i) const;
    QListWidget *EcrMapa(int i) const { return m_ecrMapa[i]; }
    QCheckBox *ChkEdit(int i) const { return m_chkEdit[i]; }
    QCheckBox *ChkAutoImp() const { return m_chkAutoImp; }
    QCheckBox *ChkGrupo() const { return m_chkGrupo; }
    QCheckBox *chkOutros() const { return m_chkOutros; }
    QCheckBox *chkJunta() const { return m_chkJunta; }
    QCheckBox *ChkAutoImpG() const { return m_chkAutoImpG; }
    QCheckBox *chkVistas() const { return m_chkVistas; }
    QCheckBox *chkImpLista() const { return m_chkImpLista; }
    QCheckBox *chkFiltroCli() const { return m_chkFiltroCli; }
    QCheckBox *chkExpedicao() const { return m_chkExpedicao; }

    // The stored colours a slot label shows (&H00BBGGRR or &H800000nn).
    qint32 CorFundo(int i) const;
    qint32 CorTexto(int i) const;

    // The load steps (run once, when the dialog is first shown; tests may call it earlier).
    void CarregaConfiguracao();

    void AdicionaPosto();
    void RemovePosto();
    void AdicionaMapa();
    void RemoveMapa();
    void Aplicar();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    void arrangePages();
    void carregaCombo(TouchComboBox *combo);
    void escolheLista(int i);
    QListWidget *listaEscolhida() const;
    void mudaSeparador(int index);
    void escolheCor(int i, bool fundo);
    void pedeNumero(TouchSpinBox *campo, const QString &titulo);

    clsCfgVorta &m_cfg;
    bool m_loaded = false;
    int m_tabActual = -1;

    QTabWidget *m_tabs = nullptr;
    QWidget *m_frames[5] = {};
    QWidget *m_panel = nullptr;
    QLabel *m_heading = nullptr;
    QListWidget *m_ecrList = nullptr;
    TouchComboBox *m_ecrCombo = nullptr;
    TouchComboBox *m_ecrCbEmb = nullptr;
    TouchButton *m_btOp[4] = {};
    TouchButton *m_ok = nullptr;
    TouchButton *m_cancel = nullptr;
    TouchButton *m_help = nullptr;
    TouchSpinBox *m_ecrValor[7] = {};
    TouchSpinBox *m_editNum = nullptr;
    QLineEdit *m_ecrTxt[3] = {};
    MVTecladoIncCtrl *m_teclado = nullptr;
    QList<QLabel *> m_corSel;
    QList<QLabel *> m_colourHeadings;
    QListWidget *m_ecrMapa[2] = {};
    QCheckBox *m_chkEdit[2] = {};
    QCheckBox *m_chkAutoImp = nullptr;
    QCheckBox *m_chkGrupo = nullptr;
    QCheckBox *m_chkOutros = nullptr;
    QCheckBox *m_chkJunta = nullptr;
    QCheckBox *m_chkAutoImpG = nullptr;
    QCheckBox *m_chkVistas = nullptr;
    QCheckBox *m_chkImpLista = nullptr;
    QCheckBox *m_chkFiltroCli = nullptr;
    QCheckBox *m_chkExpedicao = nullptr;
    QLabel *m_colourHint = nullptr;
    // A row of the Configuração, Especiais and Expedição pages: a caption (or a heading, or a
    // check box across the row) and an optional field on the right; placed by arrangePages().
    struct PageRow
    {
        double height = 0;
        QWidget *caption = nullptr;
        QWidget *field = nullptr;
        double fieldWidth = 0;
    };
    QList<PageRow> m_rows[4];
};
