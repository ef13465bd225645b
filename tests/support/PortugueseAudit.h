#pragma once

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QWidget>

// Whether a window speaks only Portuguese: what it shows, and the English words among it.

// Every text a window shows: its title, labels, buttons, combo entries, the tool tips of its
// widgets and the texts and tool tips of its actions (tool bars, menus). Tokens that hold a
// folder ("/tmp/...") are the machine's, not the window's, and are left out.
inline QStringList TextsOf(QWidget *w)
{
    QStringList out {w->windowTitle(), w->toolTip()};
    for (const QWidget *c : w->findChildren<QWidget *>())
        out << c->toolTip();
    for (const QAction *a : w->findChildren<QAction *>())
        out << a->text() << a->toolTip();
    for (const QLineEdit *e : w->findChildren<QLineEdit *>())
        out << e->placeholderText();
    for (const QLabel *l : w->findChildren<QLabel *>())
        out << l->text();
    for (const QAbstractButton *b : w->findChildren<QAbstractButton *>())
        out << b->text();
    for (const QComboBox *c : w->findChildren<QComboBox *>())
        for (int i = 0; i < c->count(); ++i)
            out << c->itemText(i);
    for (QString &t : out) {
        QStringList words = t.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        words.removeIf([](const QString &word) { return word.contains(u'/'); });
        t = words.join(u' ');
    }
    return out;
}

// The English words of desktop dialogs (the file, print, font and colour dialogs) and of Qt's
// own keys and tool tips, as they would show on a terminal.
inline QStringList EnglishWords(const QStringList &texts)
{
    static const QStringList english = {
        QStringLiteral("export"),     QStringLiteral("to"),          QStringLiteral("format"),
        QStringLiteral("portable"),   QStringLiteral("document"),    QStringLiteral("rich"),
        QStringLiteral("text"),       QStringLiteral("hyper"),       QStringLiteral("language"),
        QStringLiteral("page"),       QStringLiteral("setup"),       QStringLiteral("paper"),
        QStringLiteral("size"),       QStringLiteral("orientation"), QStringLiteral("portrait"),
        QStringLiteral("landscape"),  QStringLiteral("margins"),     QStringLiteral("print"),
        QStringLiteral("printer"),    QStringLiteral("cancel"),      QStringLiteral("ok"),
        QStringLiteral("save"),       QStringLiteral("open"),        QStringLiteral("file"),
        QStringLiteral("name"),       QStringLiteral("folder"),      QStringLiteral("copies"),
        QStringLiteral("source"),     QStringLiteral("left"),        QStringLiteral("right"),
        QStringLiteral("top"),        QStringLiteral("bottom"),      QStringLiteral("options"),
        QStringLiteral("properties"), QStringLiteral("reverse"),     QStringLiteral("close"),
        QStringLiteral("help"),       QStringLiteral("exit"),        QStringLiteral("previous"),
        QStringLiteral("next"),       QStringLiteral("first"),       QStringLiteral("last"),
        QStringLiteral("contents"),   QStringLiteral("undo"),        QStringLiteral("redo"),
        QStringLiteral("cut"),        QStringLiteral("copy"),        QStringLiteral("paste"),
        QStringLiteral("delete"),     QStringLiteral("select"),      QStringLiteral("all"),
        QStringLiteral("show"),       QStringLiteral("yes"),         QStringLiteral("apply"),
        QStringLiteral("scroll"),     QStringLiteral("here"),        QStringLiteral("send"),
        QStringLiteral("cannot"),     QStringLiteral("missing"),     QStringLiteral("install"),
        QStringLiteral("font"),       QStringLiteral("color"),       QStringLiteral("colors"),
        QStringLiteral("colour"),     QStringLiteral("bold"),        QStringLiteral("italic"),
        QStringLiteral("underline"),  QStringLiteral("strikeout"),   QStringLiteral("effects"),
        QStringLiteral("sample"),     QStringLiteral("style"),       QStringLiteral("basic"),
        QStringLiteral("custom"),     QStringLiteral("pick"),        QStringLiteral("screen"),
        QStringLiteral("red"),        QStringLiteral("green"),       QStringLiteral("blue"),
        QStringLiteral("writing"),    QStringLiteral("system"),
    };
    QStringList found;
    for (const QString &t : texts)
        for (const QString &w : t.split(QRegularExpression(QStringLiteral("[^\\p{L}]+")), Qt::SkipEmptyParts))
            if (english.contains(w.toLower()))
                found << w + QStringLiteral(" (in \"") + t + QStringLiteral("\")");
    return found;
}
