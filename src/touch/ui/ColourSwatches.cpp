/*
 * Builds a grid of swatch buttons from the usual colours, with the starting colour put first when
 * it is not among them. m_swatches and m_keys run in parallel, so one index names both a colour
 * and its key. choose marks one key and emits chosen with that colour.
 */
#include "ColourSwatches.h"

#include "platform/ui/OleColor.h"
#include "platform/ui/TouchButton.h"
#include "platform/ui/Twips.h"

#include <QGridLayout>

#include <algorithm>

namespace {

using OleColor::Rgb;

// A mark that shows on the swatch's own colour.
QColor Contrast(const QColor &face)
{
    // Example: white has lightness 1.0 and gets a black tick, while navy is dark and gets a white
    // one.
    return face.lightnessF() > 0.55 ? QColor(Qt::black) : QColor(Qt::white);
}

} // namespace

const QList<ColourSwatches::Swatch> &ColourSwatches::Usual()
{
    // Built once on first call and shared by every instance.
    static const QList<Swatch> usual = {
        {Rgb(0, 0, 0), QStringLiteral("Preto")},
        {Rgb(64, 64, 64), QStringLiteral("Cinzento escuro")},
        {Rgb(128, 128, 128), QStringLiteral("Cinzento")},
        {Rgb(200, 200, 200), QStringLiteral("Cinzento claro")},
        {Rgb(236, 236, 236), QStringLiteral("Cinzento muito claro")},
        {Rgb(255, 255, 255), QStringLiteral("Branco")},
        {Rgb(110, 0, 0), QStringLiteral("Grená")},
        {Rgb(128, 64, 0), QStringLiteral("Castanho")},
        {Rgb(255, 0, 0), QStringLiteral("Vermelho")},
        {Rgb(255, 128, 0), QStringLiteral("Laranja")},
        {Rgb(255, 220, 120), QStringLiteral("Âmbar")},
        {Rgb(255, 255, 0), QStringLiteral("Amarelo")},
        {Rgb(255, 255, 192), QStringLiteral("Amarelo claro")},
        {Rgb(0, 100, 0), QStringLiteral("Verde escuro")},
        {Rgb(0, 176, 0), QStringLiteral("Verde")},
        {Rgb(150, 230, 150), QStringLiteral("Verde claro")},
        {Rgb(0, 128, 128), QStringLiteral("Azul petróleo")},
        {Rgb(0, 255, 255), QStringLiteral("Ciano")},
        {Rgb(170, 210, 255), QStringLiteral("Azul claro")},
        {Rgb(0, 0, 255), QStringLiteral("Azul")},
        {Rgb(0, 0, 128), QStringLiteral("Azul marinho")},
        {Rgb(128, 0, 128), QStringLiteral("Roxo")},
        {Rgb(255, 0, 255), QStringLiteral("Magenta")},
        {Rgb(255, 192, 203), QStringLiteral("Rosa")},
    };
    return usual;
}

ColourSwatches::ColourSwatches(qint32 current, int columns, double side, QWidget *parent)
    : QWidget(parent)
    , m_swatches(Usual())
{
    // Matching is by the stored value alone, so a system colour counts as absent even when it
    // looks like a usual colour.
    const auto found = std::find_if(m_swatches.cbegin(), m_swatches.cend(),
                                    [current](const Swatch &s) { return s.colour == current; });
    if (found == m_swatches.cend()) {
        // Prepending makes the starting colour index 0 and shifts every usual swatch by one.
        m_swatches.prepend({current, QStringLiteral("Cor actual")});
        m_chosen = 0;
    } else {
        m_chosen = int(found - m_swatches.cbegin());
    }

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    const int gap = Twips::ToPixels(60);
    grid->setSpacing(gap);
    // A side smaller than the minimum touch target is raised to it.
    const int pixels = std::max(Twips::ToPixels(side), Twips::ToPixels(Twips::MinTouchTarget));
    // A count below 1 becomes 1, which also keeps the division below safe. With 25 swatches and 5
    // columns, index 24 lands at row 4, column 4.
    columns = std::max(1, columns);
    for (int i = 0; i < m_swatches.size(); ++i) {
        const Swatch &s = m_swatches.at(i);
        auto *key = new TouchButton(this);
        key->setObjectName(QStringLiteral("Cor%1").arg(i));
        key->setToolTip(s.name);
        key->setAccessibleName(s.name);
        // Resolving against this widget's palette lets a stored system colour show as a real
        // colour.
        const QColor face = OleColor::ToColor(s.colour, palette());
        key->setFaceColor(face);
        key->setTextColor(Contrast(face));
        key->setBorderColor(Contrast(face));
        key->setDepth(2);
        key->setMinimumSize(pixels, pixels);
        key->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        // The captured index stays valid because the swatch list does not change after
        // construction.
        connect(key, &TouchButton::clicked, this, [this, i] { choose(i); });
        grid->addWidget(key, i / columns, i % columns);
        m_keys << key;
    }
    // chosen is emitted here once, during construction.
    choose(m_chosen);
}

TouchButton *ColourSwatches::KeyOf(qint32 colour) const
{
    // Returns the first key whose stored colour matches.
    for (int i = 0; i < m_swatches.size(); ++i) {
        if (m_swatches.at(i).colour == colour)
            return m_keys.at(i);
    }
    return nullptr;
}

void ColourSwatches::choose(int index)
{
    m_chosen = index;
    // The frame is an eighth of the minimum touch target, but never thinner than 3 pixels.
    const int frame = std::max(3, Twips::ToPixels(Twips::MinTouchTarget) / 8);
    for (int i = 0; i < m_keys.size(); ++i) {
        TouchButton *key = m_keys.at(i);
        const bool mine = i == index;
        key->setText(mine ? QStringLiteral("\u2713") : QString());
        key->setBorderVisible(mine);
        key->setBorderWidth(mine ? frame : 0);
    }
    // Emits even when the same swatch is tapped again.
    emit chosen(Chosen());
}
