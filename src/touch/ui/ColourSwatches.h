#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class QGridLayout;
class TouchButton;

// A grid of large colour swatches for a gloved finger: the usual colours, and before them the
// colour a choice starts from when it is none of them, kept as it is stored (a system colour
// stays a system colour). A tap chooses a swatch, which shows a tick and a thick frame.
// Colours are the stored values (&H00BBGGRR or &H800000nn). User-interface thread only.
class ColourSwatches : public QWidget
{
    Q_OBJECT

public:
    struct Swatch
    {
        qint32 colour;
        QString name;
    };
    // The usual colours, named in Portuguese: the plain ones, greys, and the light ones a
    // work line's state is shown in.
    static const QList<Swatch> &Usual();

    // `columns` swatches a row, each at least `side` twips square (never under 9 mm).
    ColourSwatches(qint32 current, int columns, double side, QWidget *parent = nullptr);

    // The colour chosen (at first the current one).
    qint32 Chosen() const { return m_swatches.at(m_chosen).colour; }
    QString ChosenName() const { return m_swatches.at(m_chosen).name; }
    QList<Swatch> Swatches() const { return m_swatches; }
    TouchButton *Key(int index) const { return m_keys.at(index); }
    // The key of a stored colour; null when no swatch holds it.
    TouchButton *KeyOf(qint32 colour) const;

signals:
    void chosen(qint32 colour);

private:
    void choose(int index);

    QList<Swatch> m_swatches;
    QList<TouchButton *> m_keys;
    int m_chosen = 0;
};
