/*
 * Runs a touch font dialog made of a family list, a size spin box, four toggle keys for bold,
 * italic, underline and strikeout, colour swatches and a sample label. Choice builds the current
 * FontChoice from the widgets on top of the starting font. Every change of family, size, toggle or
 * colour redraws the sample from that choice, and Confirm stores it before accepting. A tap on the
 * size field opens the prompter's number pad through GuardaHandler, and a value within range goes
 * back into the spin box.
 */
#include "TouchFontDialog.h"

#include "ColourSwatches.h"
#include "MVVisto3D.h"

#include "base/Currency.h"
#include "base/GuardaHandler.h"
#include "platform/ui/OleColor.h"
#include "platform/ui/TouchSpinBox.h"
#include "platform/ui/Twips.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The size range kept both by the spin box and by the number pad's answer.
constexpr int MenorTamanho = 6;
constexpr int MaiorTamanho = 72;
// The sample grows with the size up to this, so that it stays inside the dialog.
constexpr double MaiorAmostra = 24;

} // namespace

// Drops blank names and case-insensitive duplicates, keeping the first spelling, then sorts
// without regard to case; a current family that is not installed goes first, so the start is never
// lost. Example: {"arial", "Arial", "Courier"} with current "Tahoma" gives {"Tahoma", "arial",
// "Courier"}.
QStringList TouchFontDialog::Families(const QStringList &installed, const QString &current)
{
    QStringList out;
    for (const QString &f : installed) {
        if (!f.trimmed().isEmpty() && !out.contains(f, Qt::CaseInsensitive))
            out << f;
    }
    std::sort(out.begin(), out.end(),
              [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    if (!current.trimmed().isEmpty() && !out.contains(current, Qt::CaseInsensitive))
        out.prepend(current);
    return out;
}

QStringList TouchFontDialog::InstalledFamilies()
{
    QStringList out;
    // Families that the font database marks as private are left out of the list.
    for (const QString &f : QFontDatabase::families(QFontDatabase::Latin)) {
        if (!QFontDatabase::isPrivateFamily(f))
            out << f;
    }
    return out;
}

TouchFontDialog::TouchFontDialog(const FontRequest &request, QWidget *parent)
    : TouchDialog(parent, request.Title.isEmpty() ? QStringLiteral("TIPO DE LETRA") : request.Title,
                  QStringLiteral("CONFIRMAR"))
    , m_start(request.Font)
    , m_families(MakeList())
    , m_size(new TouchSpinBox(this))
    , m_bold(new MVVisto3D(this))
    , m_italic(new MVVisto3D(this))
    , m_underline(new MVVisto3D(this))
    , m_strikeout(new MVVisto3D(this))
    , m_colours(new ColourSwatches(request.Font.Colour, 13, 1.1 * Twips::MinTouchTarget, this))
    , m_sample(new QLabel(QStringLiteral("AaBbÇç 0123"), this))
{
    m_families->setObjectName(QStringLiteral("TiposDeLetra"));
    // Some families have names longer than the list is wide: such a row grows to the lines
    // its name needs, instead of ending in an ellipsis that hides which family it is.
    m_families->setUniformItemSizes(false);
    m_families->setWordWrap(true);
    m_families->setTextElideMode(Qt::ElideNone);
    const QStringList familias = Families(InstalledFamilies(), m_start.Name);
    m_families->addItems(familias);
    // Selects the starting family whatever its case; a blank start name matches no row, since
    // Families drops blank names.
    for (int i = 0; i < familias.size(); ++i) {
        if (familias.at(i).compare(m_start.Name, Qt::CaseInsensitive) == 0)
            m_families->setCurrentRow(i);
    }
    auto *esquerda = new QVBoxLayout;
    esquerda->addWidget(new QLabel(QStringLiteral("Tipo de letra:"), this));
    esquerda->addWidget(m_families, 1);

    const int alto = Twips::ToPixels(Twips::MinTouchTarget);
    m_size->setObjectName(QStringLiteral("Tamanho"));
    m_size->setRange(MenorTamanho, MaiorTamanho);
    // A fractional start size is rounded only for display; Choice keeps the start size until the
    // operator changes the size.
    m_size->setValue(int(Currency::RoundHalfEven(m_start.Size)));
    m_size->setMinimumSize(Twips::ToPixels(2400), alto);
    auto *direita = new QVBoxLayout;
    direita->addWidget(new QLabel(QStringLiteral("Tamanho:"), this));
    direita->addWidget(m_size);
    auto *efeitos = new QGridLayout;
    const struct
    {
        MVVisto3D *tecla;
        const char *nome;
        const char *legenda;
        bool valor;
    } teclas[] = {
        {m_bold, "Negrito", "Negrito", m_start.Bold},
        {m_italic, "Italico", "Itálico", m_start.Italic},
        {m_underline, "Sublinhado", "Sublinhado", m_start.Underline},
        {m_strikeout, "Riscado", "Riscado", m_start.Strikeout},
    };
    // The keys fill a 2 by 2 grid, with i / 2 as the row and i % 2 as the column, so bold and
    // italic share the first row.
    for (int i = 0; i < 4; ++i) {
        MVVisto3D *t = teclas[i].tecla;
        t->setObjectName(QString::fromLatin1(teclas[i].nome));
        t->setCaption(QString::fromUtf8(teclas[i].legenda));
        t->setValue(teclas[i].valor ? 1 : 0);
        t->setMinimumSize(Twips::ToPixels(QSizeF(2700, 720)));
        // A toggle stores nothing here; ShowSample reads the keys' values through Choice.
        connect(t, &MVVisto3D::Click, this, [this] { ShowSample(); });
        efeitos->addWidget(t, i / 2, i % 2);
    }
    direita->addLayout(efeitos);
    direita->addStretch(1);

    auto *cima = new QHBoxLayout;
    cima->addLayout(esquerda, 1);
    cima->addLayout(direita);
    Body()->addLayout(cima, 1);

    m_colours->setObjectName(QStringLiteral("Cores"));
    Body()->addWidget(new QLabel(QStringLiteral("Cor do texto:"), this));
    Body()->addWidget(m_colours);

    m_sample->setObjectName(QStringLiteral("Amostra"));
    m_sample->setAlignment(Qt::AlignCenter);
    m_sample->setFixedHeight(Twips::ToPixels(960));
    Body()->addWidget(m_sample);

    // Room for the families' names beside the keys; the dialog never grows past the window it
    // opens over.
    resize(Twips::ToPixels(QSizeF(11400, 8400)));

    connect(m_families, &QListWidget::currentRowChanged, this, [this] { ShowSample(); });
    // Connected after the start value is set, so m_sizeTouched turns true only on a later change.
    connect(m_size, &TouchSpinBox::valueChanged, this, [this] {
        m_sizeTouched = true;
        ShowSample();
    });
    connect(m_size, &TouchSpinBox::fieldTapped, this,
            [this] { GuardaHandler(QStringLiteral("TAMANHO DA LETRA"), [this] { AskSize(); }); });
    connect(m_colours, &ColourSwatches::chosen, this, [this] { ShowSample(); });
    // Draws the sample once for the starting choice, since no signal has fired yet.
    ShowSample();
}

FontChoice TouchFontDialog::Choice() const
{
    FontChoice c = m_start;
    // With no row selected, the start's family is kept.
    if (const QListWidgetItem *item = m_families->currentItem())
        c.Name = item->text();
    if (m_sizeTouched)
        c.Size = m_size->value();
    c.Bold = m_bold->Value() == 1;
    c.Italic = m_italic->Value() == 1;
    c.Underline = m_underline->Value() == 1;
    c.Strikeout = m_strikeout->Value() == 1;
    c.Colour = m_colours->Chosen();
    return c;
}

void TouchFontDialog::ShowSample()
{
    const FontChoice c = Choice();
    QFont f(c.Name);
    // The sample is capped: a 72-point choice is drawn at 24 points, yet Choice still answers 72.
    f.setPointSizeF(std::min(c.Size, MaiorAmostra));
    f.setBold(c.Bold);
    f.setItalic(c.Italic);
    f.setUnderline(c.Underline);
    f.setStrikeOut(c.Strikeout);
    m_sample->setFont(f);
    // On white, as the grid's rows are.
    m_sample->setStyleSheet(QStringLiteral("QLabel { color: %1; background: white; border: 1px solid gray; }")
                                .arg(OleColor::ToColor(c.Colour, palette()).name()));
}

void TouchFontDialog::AskSize()
{
    NumberRequest pedido;
    pedido.Titulo = QStringLiteral("TAMANHO DA LETRA");
    pedido.ValorIN = QString::number(m_size->value());
    pedido.SubstituiValorIN = true;
    const NumberAnswer r = Prompter::Current().AskNumber(pedido);
    // A reply that is not Valido, or that carries AnularValor or FeitoValor, leaves the size as it
    // was.
    if (!r.Valido || r.AnularValor || r.FeitoValor)
        return;
    // Rounding comes before the range check, so 72.4 becomes 72 and is taken while 5.4 becomes 5
    // and is refused; text that is not a number reads as 0 and is refused too.
    const double v = Currency::RoundHalfEven(r.ValorOUT.toDouble());
    if (v < MenorTamanho || v > MaiorTamanho) {
        Prompter::Current().TouchMessage(
            QStringLiteral("O tamanho da letra vai de %1 a %2 pontos.").arg(MenorTamanho).arg(MaiorTamanho), 48,
            windowTitle());
        return;
    }
    m_size->setValue(int(v));
}

void TouchFontDialog::Confirm()
{
    m_answer = {true, Choice()};
    accept();
}
