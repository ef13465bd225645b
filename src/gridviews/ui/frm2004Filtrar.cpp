/*
 * Runs a grid's filter dialog: four condition rows, each a column, an operator and a value or
 * range, with rows 2 to 4 joined to the previous one by E or Ou and switched on by their Activo
 * box. On the first show Form_Load fills every row's column and operator lists from the grid's
 * current layout, then CarregaFiltros rebuilds the rows from the columns' filter texts. Aplicar
 * checks the typed values, clears every column's filter text and writes one encoded condition per
 * active row through ApplyLayout; Limpar only clears; Cancelar rejects. Columns with a value list
 * show drop-downs whose item data is copied into the hidden text boxes.
 */
#include "frm2004Filtrar.h"

#include "gridviews/FiltroColuna.h"
#include "gridviews/cls2004ViewGrelha.h"

#include "base/GuardaHandler.h"
#include "base/MV2004RotinasBase.h"
#include "platform/grid/GridView.h"
#include "platform/ui/TouchButton.h"
#include "platform/ui/Twips.h"
#include "terminal/MsgBoxToque.h"
#include "touch/ui/MVTecladoIncCtrl.h"
#include "touch/ui/TecladoCampo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// A column is offered only when its width is above 0, its caption is not blank and its SQL
// qualifier is not a lone "-".
bool Oferecida(const GridColumnLayout &c)
{
    return c.width > 0 && !c.caption.trimmed().isEmpty() && c.sqlQualifier.trimmed() != QLatin1String("-");
}

} // namespace

frm2004Filtrar::frm2004Filtrar(QWidget *parent)
    : DialogoGrelha(parent, 10029)
{
    setWindowTitle(QStringLiteral("Definição do filtro"));
    auto *top = new QVBoxLayout(this);
    Cabecalho(top, QStringLiteral("Definir filtro a aplicar na grelha"));
    // Row 0 is the first condition and has only a label; rows 1 to 3 get an Activo box and the
    // E/Ou choice, with E checked by default.
    for (int i = 0; i < 4; ++i) {
        Linha r;
        auto *line = new QHBoxLayout;
        if (i == 0) {
            auto *start = new QLabel(QStringLiteral(" Começar por"), this);
            line->addWidget(start);
        } else {
            auto *conn = new QWidget(this);
            auto *cl = new QHBoxLayout(conn);
            cl->setContentsMargins(0, 0, 0, 0);
            r.activo = new QCheckBox(QStringLiteral("Activo"), conn);
            r.e = new QRadioButton(QStringLiteral("E"), conn);
            r.ou = new QRadioButton(QStringLiteral("Ou"), conn);
            r.e->setChecked(true);
            cl->addWidget(r.activo);
            cl->addWidget(r.e);
            cl->addWidget(r.ou);
            // Capturing i makes each row's handlers act on their own row.
            connect(r.activo, &QCheckBox::clicked, this, [this, i] { Check1_Click(i); });
            EnterComoTab(r.activo);
            EnterComoTab(r.e);
            EnterComoTab(r.ou);
            line->addWidget(conn);
        }
        r.frame = new QGroupBox(this);
        auto *fl = new QHBoxLayout(r.frame);
        r.field = new QComboBox(r.frame);
        r.op = new QComboBox(r.frame);
        r.valor = new QLineEdit(r.frame);
        r.limite = new QLineEdit(r.frame);
        r.listaValor = new QComboBox(r.frame);
        r.listaLimite = new QComboBox(r.frame);
        r.a = new QLabel(QStringLiteral("a"), r.frame);
        for (QComboBox *cb : {r.field, r.op, r.listaValor, r.listaLimite}) {
            TouchCombo(cb);
            EnterComoTab(cb);
        }
        for (QLineEdit *le : {r.valor, r.limite}) {
            // The text boxes take the height that TouchCombo has just given the combos.
            le->setMinimumHeight(r.field->minimumHeight());
            EnterComoTab(le);
        }
        r.field->setMinimumWidth(Twips::ToPixels(2250));
        r.op->setMinimumWidth(Twips::ToPixels(2250));
        fl->addWidget(r.field);
        fl->addWidget(r.op);
        fl->addWidget(r.valor, 1);
        fl->addWidget(r.listaValor, 1);
        fl->addWidget(r.a);
        fl->addWidget(r.limite, 1);
        fl->addWidget(r.listaLimite, 1);
        line->addWidget(r.frame, 1);
        top->addLayout(line);
        connect(r.op, &QComboBox::activated, this, [this, i](int) { Operador_Click(i); });
        connect(r.field, &QComboBox::activated, this, [this, i](int) { cbField_LostFocus(i); });
        connect(r.listaValor, &QComboBox::activated, this, [this, i](int) { ListaValor_Click(i); });
        connect(r.listaLimite, &QComboBox::activated, this, [this, i](int) { ListaLimite_Click(i); });
        m_rows.append(r);
    }
    // The values are typed on the on-screen keyboard: a touch terminal has no other.
    QList<QLineEdit *> campos;
    for (const Linha &r : std::as_const(m_rows))
        campos << r.valor << r.limite;
    top->addWidget(TecladoParaCampos(this, campos), 0, Qt::AlignHCenter);
    // The button indices 0, 1 and 2 (Aplicar, Limpar, Cancelar) are the ones Botao_Click branches
    // on.
    Botoes(top, {QStringLiteral("&Aplicar"), QStringLiteral("&Limpar"), QStringLiteral("Cancelar")},
           QStringLiteral("Botao"), [this](int i) { Botao_Click(i); });
}

QRadioButton *frm2004Filtrar::Option1(int k) const
{
    // k runs over the E/Ou pairs of rows 1 to 3: k 0 and 1 are row 1's E and Ou, and k 4 is row
    // 3's E.
    const Linha &r = m_rows[k / 2 + 1];
    return k % 2 == 0 ? r.e : r.ou;
}

bool frm2004Filtrar::eventFilter(QObject *watched, QEvent *event)
{
    // Leaving a combo does what activating it does, so a choice changed without activation still
    // updates its row.
    if (event->type() == QEvent::FocusOut)
        for (int i = 0; i < m_rows.size(); ++i) {
            if (watched == m_rows[i].field)
                cbField_LostFocus(i);
            else if (watched == m_rows[i].op)
                Operador_Click(i);
            else if (watched == m_rows[i].listaValor)
                ListaValor_Click(i);
            else if (watched == m_rows[i].listaLimite)
                ListaLimite_Click(i);
        }
    // The base filter still gets the event, so Enter keeps acting as Tab on these widgets.
    return DialogoGrelha::eventFilter(watched, event);
}

void frm2004Filtrar::showEvent(QShowEvent *event)
{
    // Form_Load runs once, before the base show fits the fields.
    if (!m_carregado)
        Form_Load();
    DialogoGrelha::showEvent(event);
}

void frm2004Filtrar::Form_Load()
{
    m_carregado = true;
    // The load runs inside GuardaHandler under this text; the throws below end it there.
    GuardaHandler(QStringLiteral("LISTA DE CAMPOS NÃO DEFINIDA"), [&] {
        if (!grid)
            throw std::runtime_error("no grid");
        const GridLayout l = grid->CurrentLayout();
        for (int i = 0; i < 4; ++i) {
            Linha &r = m_rows[i];
            r.field->clear();
            // Every row lists the same columns in the same order, which lets IndiceCampo search
            // row 0 only.
            for (const GridColumnLayout *c : l.InIndexOrder())
                if (Oferecida(*c))
                    r.field->addItem(c->caption);
            if (r.field->count() == 0)
                throw std::runtime_error("no column to offer");
            r.field->setCurrentIndex(0);
            r.op->clear();
            // Operators are added in index order, so a combo position is the operator number that
            // Codifica stores and CarregaFiltros reads back.
            for (int op = 0; op < FiltroColuna::NumOperadores; ++op)
                r.op->addItem(FiltroColuna::TextoOperador(op));
            r.op->setCurrentIndex(0);
            r.valor->clear();
            r.limite->clear();
            AjustaValores(i);
            // Rows 1 to 3 start unchecked and disabled until a stored filter or the user turns
            // them on.
            if (i > 0) {
                r.activo->setChecked(false);
                DesactivaLinha(i);
            }
        }
        // The stored filters are read only after all four rows are reset.
        CarregaFiltros();
    });
}

void frm2004Filtrar::CarregaFiltros()
{
    const GridLayout l = grid->CurrentLayout();
    for (const GridColumnLayout *c : l.InIndexOrder()) {
        if (!Oferecida(*c))
            continue;
        FiltroColuna::Condicao f;
        // Columns whose filter text cannot be read are skipped.
        if (!FiltroColuna::Le(c->filterText, f))
            continue;
        // A row number outside 1 to 4 or an unknown operator throws, ending the load inside
        // Form_Load's GuardaHandler.
        if (f.n < 1 || f.n > 4 || f.op < 0 || f.op >= FiltroColuna::NumOperadores)
            throw std::out_of_range("filter text");
        // f.n counts rows from 1: n 3 fills m_rows[2].
        const int i = f.n - 1;
        Linha &r = m_rows[i];
        if (f.n > 1)
            ActivaLinha(i);
        // IndiceCampo counts from 1, so 1 is subtracted; a caption not in the list gives 0 - 1 =
        // -1 and leaves no column selected.
        r.field->setCurrentIndex(IndiceCampo(c->caption) - 1);
        r.op->setCurrentIndex(f.op);
        AjustaValores(i);
        // This refills the drop-downs for the chosen column and sets r.lista.
        PreencheListaValores(r.field->currentIndex(), i);
        if (r.lista) {
            // IndiceValor gives 0 for no match, and std::max turns that into the first item rather
            // than -1.
            r.listaValor->setCurrentIndex(std::max(0, IndiceValor(i, f.valor) - 1));
            r.listaLimite->setCurrentIndex(std::max(0, IndiceValor(i, f.limite) - 1));
            // With lists, the boxes take the chosen items' data, trimmed, not the stored filter
            // text.
            r.valor->setText(r.listaValor->currentData().toString().trimmed());
            r.limite->setText(r.listaLimite->currentData().toString().trimmed());
        } else {
            r.valor->setText(f.valor);
            r.limite->setText(f.limite);
        }
        // Connector 1 checks Ou; any other value checks E.
        if (f.n > 1) {
            r.activo->setChecked(true);
            (f.conn == 1 ? r.ou : r.e)->setChecked(true);
        }
    }
}

int frm2004Filtrar::IndiceColuna(const QString &caption) const
{
    return IndiceTitulo(grid, caption);
}

int frm2004Filtrar::IndiceCampo(const QString &caption) const
{
    // Returns the position counted from 1, and 0 when the caption is not in the list.
    const int i = m_rows[0].field->findText(caption, Qt::MatchExactly | Qt::MatchCaseSensitive);
    return i + 1;
}

int frm2004Filtrar::IndiceValor(int i, const QVariant &value) const
{
    const QComboBox *lista = m_rows[i].listaValor;
    for (int k = 0; k < lista->count(); ++k) {
        bool a = false, b = false;
        // An item matches when both sides parse as equal numbers, such as item "5" and value " 5.0
        // ", or when their texts are exactly equal.
        const double x = lista->itemData(k).toString().toDouble(&a);
        const double y = value.toString().trimmed().toDouble(&b);
        if ((a && b && x == y) || lista->itemData(k).toString() == value.toString())
            return k + 1;
    }
    return 0;
}

void frm2004Filtrar::PreencheListaValores(int entry, int i)
{
    Linha &r = m_rows[i];
    const GridLayout l = grid->CurrentLayout();
    // entry is a position in the column list, turned into its caption and then into the grid's
    // column index.
    const GridColumnLayout *c = l.ColumnByIndex(IndiceColuna(r.field->itemText(entry)));
    // Without a value list the row keeps typed text boxes and its drop-downs are left as they
    // were.
    if (c && !c->valueList.isEmpty()) {
        r.listaValor->clear();
        r.listaLimite->clear();
        for (const GridValueItem &item : c->valueList) {
            const qint32 v = qint32(item.value.toLongLong());
            r.listaValor->addItem(item.text, v);
            r.listaLimite->addItem(item.text, v);
        }
        r.listaValor->setCurrentIndex(0);
        r.listaLimite->setCurrentIndex(0);
        // Copies the first item's data into the hidden text boxes, so a value exists even if no
        // item is picked.
        ListaValor_Click(i);
        ListaLimite_Click(i);
        r.lista = true;
    } else {
        r.lista = false;
    }
    AjustaValores(i);
}

void frm2004Filtrar::AjustaValores(int i)
{
    Linha &r = m_rows[i];
    const int op = r.op->currentIndex();
    // Operators 0 and 8 take a range and show the "a" label and the second box or list; operator
    // 3, for example, shows only the first value.
    const bool intervalo = op == 0 || op == 8;
    r.valor->setVisible(!r.lista);
    r.limite->setVisible(!r.lista && intervalo);
    r.listaValor->setVisible(r.lista);
    r.listaLimite->setVisible(r.lista && intervalo);
    r.a->setVisible(intervalo);
}

void frm2004Filtrar::cbField_LostFocus(int i)
{
    PreencheListaValores(m_rows[i].field->currentIndex(), i);
}

void frm2004Filtrar::Operador_Click(int i)
{
    AjustaValores(i);
}

void frm2004Filtrar::ListaValor_Click(int i)
{
    // With an empty list the index is -1 and the text box is left as it is.
    if (m_rows[i].listaValor->currentIndex() >= 0)
        m_rows[i].valor->setText(m_rows[i].listaValor->currentData().toString().trimmed());
}

void frm2004Filtrar::ListaLimite_Click(int i)
{
    if (m_rows[i].listaLimite->currentIndex() >= 0)
        m_rows[i].limite->setText(m_rows[i].listaLimite->currentData().toString().trimmed());
}

void frm2004Filtrar::Check1_Click(int i)
{
    m_rows[i].activo->isChecked() ? ActivaLinha(i) : DesactivaLinha(i);
}

void frm2004Filtrar::ActivaLinha(int i)
{
    Linha &r = m_rows[i];
    // Only the connector and the condition frame change; the Activo box stays enabled so the row
    // can be turned back on.
    for (QWidget *w : std::initializer_list<QWidget *> {r.e, r.ou, r.frame})
        if (w)
            w->setEnabled(true);
}

void frm2004Filtrar::DesactivaLinha(int i)
{
    Linha &r = m_rows[i];
    for (QWidget *w : std::initializer_list<QWidget *> {r.e, r.ou, r.frame})
        if (w)
            w->setEnabled(false);
}

void frm2004Filtrar::GravaFiltroLinha(int i)
{
    Linha &r = m_rows[i];
    // Rows 2 to 4 write nothing while unchecked; row 0 always writes.
    if (i > 0 && !r.activo->isChecked())
        return;
    // Each row reads the layout after the previous row applied it, so earlier conditions are kept,
    // and two rows on the same column leave only the later row's text.
    GridLayout l = grid->CurrentLayout();
    GridColumnLayout *c = l.ColumnByIndex(IndiceColuna(r.field->currentText()));
    if (!c)
        return;
    // Connector -1 for the first row, 1 for Ou and 0 for E, the values CarregaFiltros reads back.
    const int conn = i == 0 ? -1 : (r.ou->isChecked() ? 1 : 0);
    // The row number from 1, the operator index, both texts and the connector are encoded; the
    // second text is passed even when the operator takes no range.
    c->filterText = FiltroColuna::Codifica(i + 1, r.op->currentIndex(), r.valor->text(), r.limite->text(), conn);
    grid->ApplyLayout(l);
}

bool frm2004Filtrar::ValoresValidos()
{
    const GridLayout l = grid->CurrentLayout();
    for (int i = 0; i < int(m_rows.size()); ++i) {
        const Linha &r = m_rows.at(i);
        // Unchecked rows and rows with value lists are not checked, since list values come from
        // the items' data.
        if ((i > 0 && !r.activo->isChecked()) || r.lista)
            continue;
        const GridColumnLayout *c = l.ColumnByIndex(IndiceColuna(r.field->currentText()));
        const int op = r.op->currentIndex();
        // Operators 1 and 9, and rows whose column is not found, are exempt from the check.
        if (!c || op == 1 || op == 9)
            continue;
        const bool intervalo = op == 0 || op == 8;
        for (QLineEdit *campo : {r.valor, r.limite}) {
            const QString texto = campo->text().trimmed();
            // An empty box, the second box when the operator takes no range, and a text
            // ValorFiltroAceite accepts for the column's data type all pass.
            if (texto.isEmpty() || (campo == r.limite && !intervalo) ||
                cls2004ViewGrelha::ValorFiltroAceite(texto, int(c->dataType)))
                continue;
            // The message asks for a date on date columns and for a number on every other type.
            const QString falta = c->dataType == GridDataType::Date ? QStringLiteral("uma data válida")
                                                                    : QStringLiteral("um número válido");
            MsgBoxToque(QStringLiteral("\"%1\" não é %2 para a coluna %3.").arg(texto, falta, c->caption.trimmed()), 48,
                        windowTitle());
            // The first rejected box gets the focus with its text selected, and the dialog stays
            // open.
            campo->setFocus();
            campo->selectAll();
            return false;
        }
    }
    return true;
}

void frm2004Filtrar::Botao_Click(int index)
{
    // A value that cannot filter its column would drop the condition and show every row.
    if (index == 0 && !ValoresValidos())
        return;
    // Aplicar and Limpar both clear the filter text of every column, including columns the lists
    // never offer.
    if (index == 0 || index == 1) {
        GridLayout l = grid->CurrentLayout();
        for (GridColumnLayout &c : l.columns)
            c.filterText.clear();
        grid->ApplyLayout(l);
        // Only Aplicar writes the rows back, each row applying the layout itself.
        if (index == 0)
            for (int i = 0; i < 4; ++i)
                GravaFiltroLinha(i);
        // Ok is true after Limpar as well, since the grid's filters were cleared.
        Ok = true;
        accept();
        return;
    }
    // Cancelar leaves the grid's layout as it was.
    Ok = false;
    reject();
}
