#pragma once

#include <QComboBox>
#include <QList>
#include <QString>

// A drop-down list of coded choices for a gloved finger: tall rows, each showing the code in a
// column of its own and the description beside it. Its value is the chosen code, "" while
// nothing is chosen. The list is given by the owner (it knows where the choices come from).
// User-interface thread only.
class TouchComboBox : public QComboBox
{
    Q_OBJECT

public:
    struct Choice
    {
        QString code;
        QString description;
    };

    explicit TouchComboBox(QWidget *parent = nullptr);

    // Replaces the choices; nothing is chosen afterwards.
    void setChoices(const QList<Choice> &choices);
    QList<Choice> choices() const;

    // The chosen code, "" with no choice.
    QString value() const;
    // Chooses the entry with that code (exactly, else without regard to case and trimmed);
    // "" or an unknown code leaves nothing chosen.
    void setValue(const QString &code);
    // True when an entry of the list is chosen.
    bool hasValidChoice() const;

    // Width of the code column, pixels (default 850 twips at the design scale).
    int codeColumnWidth() const { return m_codeWidth; }
    void setCodeColumnWidth(int pixels);
    // Height of a row of the open list, pixels.
    int rowHeight() const { return m_rowHeight; }
    void setRowHeight(int pixels);

    // Index of the choice with that code: exact match first, then trimmed without regard
    // to case; -1 when none. A pure function, checked without widgets.
    static int IndexOf(const QList<Choice> &choices, const QString &code);

private:
    int m_codeWidth = 57;
    int m_rowHeight = 44;
};
