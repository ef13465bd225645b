/*
 * Edits up to four keys of the grid, either sort keys or groups (in frm2004Agrupar), in rows of a
 * column list plus an Ascendente/Descendente pair. Form_Load fills every row with the same columns
 * and shows the keys in force. Aplicar clears those keys and adds one key per chosen row through
 * the virtual Limpa, Acrescenta and Fim. The group dialog overrides these to work on groups and to
 * set Ok.
 */
#include "frm2004Ordenar.h"

#include "platform/grid/GridView.h"
#include "platform/ui/TouchButton.h"
#include "platform/ui/Twips.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
// Item 0 of every row; a row left on it adds no key.
const QString Nenhum = QStringLiteral("(Nenhum)");
}

frm2004Ordenar::frm2004Ordenar(QWidget *parent)
    : frm2004Ordenar(parent, false)
{
}

frm2004Ordenar::frm2004Ordenar(QWidget *parent, bool grupos)
    : DialogoGrelha(parent, grupos ? 10032 : 10031)
{
    setWindowTitle(grupos ? QStringLiteral("Definir Grupos") : QStringLiteral("Ordenar Colunas"));
    auto *top = new QVBoxLayout(this);
    Cabecalho(top,
              grupos ? QStringLiteral("Definir Grupos na Lista de Dados")
                     : QStringLiteral("Ordenação de Colunas na Grelha"));
    for (int i = 0; i < 4; ++i) {
        auto *frame = new QGroupBox(i == 0 ? (grupos ? QStringLiteral("Agrupar por") : QStringLiteral("Ordenar por"))
                                           : QStringLiteral("Depois por"),
                                    this);
        auto *row = new QHBoxLayout(frame);
        auto *cb = new QComboBox(frame);
        cb->setEditable(false);
        TouchCombo(cb);
        cb->setMinimumWidth(Twips::ToPixels(3000));
        auto *asc = new QRadioButton(QStringLiteral("Ascendente"), frame);
        auto *desc = new QRadioButton(QStringLiteral("Descendente"), frame);
        asc->setChecked(true);
        row->addWidget(cb, 1);
        row->addWidget(asc);
        row->addWidget(desc);
        EnterComoTab(cb);
        EnterComoTab(asc);
        EnterComoTab(desc);
        m_cb << cb;
        // Two buttons per row: index 2*i is Ascendente and 2*i+1 is Descendente.
        m_opt << asc << desc;
        m_frame << frame;
        top->addWidget(frame);
    }
    Botoes(top, {QStringLiteral("&Aplicar"), QStringLiteral("Cancelar"), QStringLiteral("Limpar")},
           QStringLiteral("botao"), [this](int i) { Botao_Click(i); });
}

void frm2004Ordenar::showEvent(QShowEvent *event)
{
    // Runs only on the first show, after the caller has set grid.
    if (!m_carregado)
        Form_Load();
    DialogoGrelha::showEvent(event);
}

QList<GridSortKey> frm2004Ordenar::Chaves() const
{
    return grid->SortKeys();
}

void frm2004Ordenar::Limpa()
{
    grid->ClearSortKeys();
}

bool frm2004Ordenar::Acrescenta(int columnIndex, int order, int position)
{
    return grid->AddSortKey(columnIndex, order, position);
}

void frm2004Ordenar::Fim(bool aplicado)
{
    aplicado ? accept() : reject();
}

void frm2004Ordenar::Form_Load()
{
    m_carregado = true;
    // Without a grid the rows stay empty; m_carregado is already set, so a later show does not
    // retry.
    if (!grid)
        return;
    for (QComboBox *cb : m_cb) {
        cb->clear();
        cb->addItem(Nenhum);
    }
    const GridLayout l = grid->CurrentLayout();
    // Display order; equal positions keep their index order.
    for (const GridColumnLayout *c : l.InDisplayOrder())
        if (Listada(*c))
            for (QComboBox *cb : m_cb)
                cb->addItem(c->caption);
    // Every row is reset to (Nenhum) and ascending before the keys in force are shown.
    for (int i = 0; i < 4; ++i) {
        m_cb[i]->setCurrentIndex(0);
        m_opt[2 * i]->setChecked(true);
    }
    const QList<GridSortKey> keys = Chaves();
    // Only the first four keys are shown; order 1 checks Ascendente and any other value checks
    // Descendente.
    for (int v = 0; v < std::min<int>(int(keys.size()), 4); ++v) {
        const GridSortKey &k = keys.at(v);
        // A key on a column that is not listed leaves its row at "(Nenhum)" but still
        // shows its direction.
        if (const GridColumnLayout *c = l.ColumnOf(k); c && Listada(*c)) {
            const int item = m_cb[v]->findText(c->caption, Qt::MatchExactly | Qt::MatchCaseSensitive);
            // Item 0 is (Nenhum), so only a real column is chosen here.
            if (item > 0)
                m_cb[v]->setCurrentIndex(item);
        }
        m_opt[2 * v + (k.order == 1 ? 0 : 1)]->setChecked(true);
    }
}

int frm2004Ordenar::IndiceColuna(int item, int row) const
{
    // An out-of-range row or no grid gives 0.
    if (row < 0 || row >= m_cb.size() || !grid)
        return 0;
    return IndiceTitulo(grid, m_cb[row]->itemText(item));
}

void frm2004Ordenar::Botao_Click(int index)
{
    switch (index) {
    case 0: {
        Limpa();
        // Positions count only chosen rows: with rows 1 and 3 chosen, the keys go to positions 1
        // and 2.
        int p = 0;
        for (int i = 0; i < 4; ++i) {
            if (m_cb[i]->currentIndex() <= 0)
                continue;
            ++p; // a refused key still takes its place
            // Ascendente sends order 1 and Descendente sends -1.
            Acrescenta(IndiceColuna(m_cb[i]->currentIndex(), i), m_opt[2 * i]->isChecked() ? 1 : -1, p);
        }
        Fim(true);
        break;
    }
    case 1: Fim(false); break;
    case 2:
        for (QComboBox *cb : m_cb)
            cb->setCurrentIndex(0);
        break;
    default: break;
    }
}

frm2004Agrupar::frm2004Agrupar(QWidget *parent)
    : frm2004Ordenar(parent, true)
{
}

bool frm2004Agrupar::Listada(const GridColumnLayout &c) const
{
    // Hidden columns qualify too, as long as they have a width and a non-blank caption.
    return c.width > 0 && !c.caption.trimmed().isEmpty();
}

QList<GridSortKey> frm2004Agrupar::Chaves() const
{
    return grid->Groups();
}

void frm2004Agrupar::Limpa()
{
    grid->ClearGroups();
}

bool frm2004Agrupar::Acrescenta(int columnIndex, int order, int position)
{
    return grid->AddGroup(columnIndex, order, position);
}

void frm2004Agrupar::Fim(bool aplicado)
{
    // Ok is set before the dialog closes, so the caller can read it once the modal show returns.
    Ok = aplicado;
    aplicado ? accept() : reject();
}
