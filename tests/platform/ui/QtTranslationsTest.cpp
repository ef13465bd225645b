#include "platform/ui/QtTranslations.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// The words of Qt's own menus and buttons as Qt writes them before any translation.
const QStringList EnglishWords = {
    QStringLiteral("undo"),  QStringLiteral("redo"),   QStringLiteral("cut"),     QStringLiteral("copy"),
    QStringLiteral("paste"), QStringLiteral("delete"), QStringLiteral("select"),  QStringLiteral("all"),
    QStringLiteral("step"),  QStringLiteral("up"),     QStringLiteral("down"),    QStringLiteral("cancel"),
    QStringLiteral("close"), QStringLiteral("save"),   QStringLiteral("open"),    QStringLiteral("yes"),
    QStringLiteral("no"),    QStringLiteral("apply"),  QStringLiteral("discard"),
};

// Each English word of the texts, with the text it is in; an empty text counts too, as a
// menu entry or a key that shows nothing.
QStringList EnglishIn(const QStringList &texts)
{
    QStringList found;
    for (const QString &text : texts) {
        if (text.isEmpty())
            found << QStringLiteral("(an empty text)");
        for (const QString &word :
             QString(text).remove(u'&').split(QRegularExpression(QStringLiteral("[^\\p{L}]+")), Qt::SkipEmptyParts))
            if (EnglishWords.contains(word.toLower()))
                found << word + QStringLiteral(" in \"") + text + u'"';
    }
    return found;
}

QStringList EntriesOf(const QMenu &menu)
{
    QStringList texts;
    for (const QAction *a : menu.actions())
        if (!a->isSeparator())
            texts << a->text();
    return texts;
}

// The menu a widget opens for the Menu key (or a right tap), read while it is open and then
// closed.
QStringList ContextMenuOf(QWidget &widget)
{
    QStringList texts;
    QTimer::singleShot(0, &widget, [&texts] {
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            texts = EntriesOf(*menu);
            menu->close();
        }
    });
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(5, 5), widget.mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(&widget, &event);
    return texts;
}

// The texts of a text field's, a text box's and a spin box's context menus and of a button
// box's standard keys, which Qt writes itself, reach the operator in Portuguese.
TEST(QtTranslations, QtsOwnMenusAndKeysArePortuguese)
{
    struct Case
    {
        const char *what;
        std::function<QStringList()> texts;
    };
    const Case cases[] = {
        {"a text field's menu",
         [] {
             QLineEdit field(QStringLiteral("texto"));
             return EntriesOf(*std::unique_ptr<QMenu>(field.createStandardContextMenu()));
         }},
        {"a text box's menu",
         [] {
             QTextEdit box(QStringLiteral("texto"));
             return EntriesOf(*std::unique_ptr<QMenu>(box.createStandardContextMenu()));
         }},
        {"a spin box's menu",
         [] {
             QSpinBox spin;
             spin.setRange(0, 10);
             spin.setValue(5);
             spin.show();
             return ContextMenuOf(spin);
         }},
        {"a button box's keys",
         [] {
             QDialogButtonBox keys(QDialogButtonBox::Cancel | QDialogButtonBox::Close | QDialogButtonBox::Save |
                                   QDialogButtonBox::Open | QDialogButtonBox::Yes | QDialogButtonBox::No |
                                   QDialogButtonBox::Apply | QDialogButtonBox::Discard);
             QStringList texts;
             for (const QAbstractButton *b : keys.buttons())
                 texts << b->text();
             return texts;
         }},
    };
    for (const Case &c : cases) {
        const QStringList texts = c.texts();
        EXPECT_FALSE(texts.isEmpty()) << c.what;
        EXPECT_EQ(EnglishIn(texts), QStringList()) << c.what << ": " << texts.join(u'|').toStdString();
    }
}

} // namespace
