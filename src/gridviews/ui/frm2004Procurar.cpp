/*
 * Searches the grid's rows for a value in one column. The operator picks a column and a condition,
 * then types a value (two for an interval) or picks one from the column's value list. Seguinte or
 * Anterior calls grid->Find from the current row, forward or back. cbField_LostFocus and
 * Operador_LostFocus run on activation and on loss of focus; they set m_lista and m_intervalo,
 * from which AjustaValores decides which value widgets show. A red message appears when a search
 * leaves the current row unchanged.
 */
#include "frm2004Procurar.h"

#include "platform/grid/GridView.h"
#include "platform/ui/TouchButton.h"
#include "platform/ui/Twips.h"
#include "touch/ui/MVTecladoIncCtrl.h"
#include "touch/ui/TecladoCampo.h"
#include "touch/ui/cls2004Keyboard.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// The operator list's texts; Codigos holds, at the same index, the condition code that
// TraduzOperador passes to Find, e.g. item 0 gives 4 and item 8 gives 8.
const char *const Textos[] = {"Maior ou Iqual a ", "Maior do que ", "Menor ou Iqual a ", "Menor do que ",
                              "Iqual a ",          "Diferente de ", "No Intervalo ",     "Fora do Intervalo ",
                              "Contem ",           "Não Contem "};
const int Codigos[] = {4, 2, 5, 3, 0, 1, 6, 7, 8, 9};
} // namespace

frm2004Procurar::frm2004Procurar(QWidget *parent)
    : DialogoGrelha(parent, 10027)
{
    setWindowTitle(QStringLiteral(" Pesquisa"));
    auto *top = new QVBoxLayout(this);
    Cabecalho(top, QStringLiteral(" Pesquisa de valores na lista de dados"));
    auto *campos = new QGridLayout;
    campos->addWidget(new QLabel(QStringLiteral(" Coluna"), this), 0, 0);
    campos->addWidget(new QLabel(QStringLiteral(" Operador"), this), 0, 1);
    campos->addWidget(new QLabel(QStringLiteral(" Valor(es)"), this), 0, 2);
    m_field = new QComboBox(this);
    m_op = new QComboBox(this);
    m_valor = new QLineEdit(this);
    m_limite = new QLineEdit(this);
    m_listaValor = new QComboBox(this);
    m_listaLimite = new QComboBox(this);
    m_a = new QLabel(QStringLiteral("a"), this);
    for (QComboBox *cb : {m_field, m_op, m_listaValor, m_listaLimite}) {
        TouchCombo(cb);
        EnterComoTab(cb);
    }
    for (QLineEdit *le : {m_valor, m_limite}) {
        // The text fields take the combos' height so that the row lines up.
        le->setMinimumHeight(m_field->minimumHeight());
        EnterComoTab(le);
    }
    m_field->setMinimumWidth(Twips::ToPixels(2700));
    m_op->setMinimumWidth(Twips::ToPixels(2700));
    campos->addWidget(m_field, 1, 0);
    campos->addWidget(m_op, 1, 1);
    auto *values = new QHBoxLayout;
    values->addWidget(m_valor, 1);
    values->addWidget(m_listaValor, 1);
    values->addWidget(m_a);
    values->addWidget(m_limite, 1);
    values->addWidget(m_listaLimite, 1);
    campos->addLayout(values, 1, 2);
    campos->setColumnStretch(2, 1);
    top->addLayout(campos);
    m_msg = new QLabel(QStringLiteral("  MANTEVE POSIÇÃO NA LISTA"), this);
    m_msg->setStyleSheet(QStringLiteral("color: #B00000; font-weight: bold;"));
    top->addWidget(m_msg);
    // The values are typed on the on-screen keyboard: a touch terminal has no other.
    top->addWidget(TecladoParaCampos(this, {m_valor, m_limite}), 0, Qt::AlignHCenter);
    Botoes(top, {QStringLiteral("&Seguinte"), QStringLiteral("&Anterior"), QStringLiteral("&Fechar")},
           QStringLiteral("Botao"), [this](int i) { Botao_Click(i); });
    // Choosing a column reloads its value list; choosing an operator shows or hides the limit.
    connect(m_field, &QComboBox::activated, this, [this](int) { cbField_LostFocus(); });
    connect(m_op, &QComboBox::activated, this, [this](int) { Operador_LostFocus(); });
    // Fires on any index change, including those PreencheListaValores makes, so m_valor follows
    // the list. The limit list copies its text only on activation or loss of focus.
    connect(m_listaValor, &QComboBox::currentIndexChanged, this,
            [this](int) { m_valor->setText(m_listaValor->currentText().trimmed()); });
    connect(m_listaLimite, &QComboBox::activated, this,
            [this](int) { m_limite->setText(m_listaLimite->currentText().trimmed()); });
}

bool frm2004Procurar::eventFilter(QObject *watched, QEvent *event)
{
    // Losing focus repeats what activation does, so a choice made without activating still takes
    // effect.
    if (event->type() == QEvent::FocusOut) {
        if (watched == m_field)
            cbField_LostFocus();
        else if (watched == m_op)
            Operador_LostFocus();
        else if (watched == m_listaLimite)
            m_limite->setText(m_listaLimite->currentText().trimmed());
    }
    return DialogoGrelha::eventFilter(watched, event);
}

void frm2004Procurar::showEvent(QShowEvent *event)
{
    if (!m_carregado)
        Form_Load();
    DialogoGrelha::showEvent(event);
    // Only when Form_Load found the grid's current column; the zero-delay timer runs after the
    // show has finished, so the focus lands on a visible widget.
    if (m_preseleccao)
        QTimer::singleShot(0, this, [this] {
            // The column is chosen: the operator list stays on "Contem " and the value waits.
            cbField_LostFocus();
            (m_lista ? static_cast<QWidget *>(m_listaValor) : m_valor)->setFocus();
        });
}

int frm2004Procurar::TraduzOperador(int index)
{
    // An index outside the list, e.g. -1 for an empty list, gives code 0.
    return index >= 0 && index < 10 ? Codigos[index] : 0;
}

int frm2004Procurar::IndiceColuna(const QString &caption) const
{
    return IndiceTitulo(grid, caption);
}

void frm2004Procurar::Form_Load()
{
    m_carregado = true;
    m_field->clear();
    QString lembrada;
    if (grid) {
        const GridLayout l = grid->CurrentLayout();
        const int actual = grid->CurrentColumnIndex();
        // Visible columns only, in display order; the caption of the grid's current column is
        // remembered.
        for (const GridColumnLayout *c : l.InDisplayOrder()) {
            if (!c->visible)
                continue;
            m_field->addItem(c->caption);
            if (c->index == actual)
                lembrada = c->caption;
        }
    }
    // With no grid or a blank caption, the first column is chosen and nothing is preselected.
    if (lembrada.trimmed().isEmpty()) {
        m_field->setCurrentIndex(0);
    } else {
        m_field->setCurrentIndex(m_field->findText(lembrada, Qt::MatchExactly | Qt::MatchCaseSensitive));
        m_preseleccao = true;
    }
    m_op->clear();
    for (const char *t : Textos)
        m_op->addItem(QString::fromUtf8(t));
    // Starts on item 8, Contem, which gives code 8.
    m_op->setCurrentIndex(8);
    m_valor->clear();
    m_limite->clear();
    // Starts with the single text field: no list and no interval.
    m_lista = false;
    m_intervalo = false;
    AjustaValores();
    m_msg->hide();
}

void frm2004Procurar::PreencheListaValores(int entry)
{
    // Needs grid set; the column is found again by the caption of that list entry.
    const GridLayout l = grid->CurrentLayout();
    const GridColumnLayout *c = l.ColumnByIndex(IndiceColuna(m_field->itemText(entry)));
    // A column with no value list keeps the old list contents, but they are hidden because m_lista
    // turns false.
    if (c && !c->valueList.isEmpty()) {
        m_listaValor->clear();
        m_listaLimite->clear();
        for (const GridValueItem &item : c->valueList) {
            m_listaValor->addItem(item.text);
            m_listaLimite->addItem(item.text);
        }
        // Selecting the first item copies it into m_valor through the currentIndexChanged
        // connection.
        m_listaValor->setCurrentIndex(0);
        m_listaLimite->setCurrentIndex(0);
        m_lista = true;
    } else {
        m_lista = false;
    }
    AjustaValores();
}

void frm2004Procurar::AjustaValores()
{
    // Either the text fields or the lists show; the limit and the "a" show only for an interval.
    m_valor->setVisible(!m_lista);
    m_listaValor->setVisible(m_lista);
    m_limite->setVisible(!m_lista && m_intervalo);
    m_listaLimite->setVisible(m_lista && m_intervalo);
    m_a->setVisible(m_intervalo);
}

void frm2004Procurar::cbField_LostFocus()
{
    PreencheListaValores(m_field->currentIndex());
}

void frm2004Procurar::Operador_LostFocus()
{
    // Items 6 and 7 are the two interval operators.
    m_intervalo = m_op->currentIndex() == 6 || m_op->currentIndex() == 7;
    AjustaValores();
}

void frm2004Procurar::Botao_Click(int index)
{
    if (index == 2) {
        accept();
        return;
    }
    // Without a grid the search buttons do nothing.
    if (!grid)
        return;
    const int coluna = IndiceColuna(m_field->currentText());
    const int condicao = TraduzOperador(m_op->currentIndex());
    // Values come from the lists when the column has one, otherwise from the typed fields.
    const QString valor = m_lista ? m_listaValor->currentText() : m_valor->text();
    const QString limite = m_lista ? m_listaLimite->currentText() : m_limite->text();
    const int antes = grid->CurrentRow();
    // Seguinte searches forward (1) and Anterior backward (-1), starting from the current row.
    grid->Find(coluna, condicao, valor, limite, antes, index == 0 ? 1 : -1);
    // Shown whenever the current row is the same after Find.
    m_msg->setVisible(grid->CurrentRow() == antes);
}
