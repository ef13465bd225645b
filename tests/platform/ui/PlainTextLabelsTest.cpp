#include "platform/ui/PlainTextLabels.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// Names from the ERP and typed texts that look like HTML: a heading, a picture read from a
// path (a pipe there once blocked the terminal for ever; a large picture shows it was read),
// an entity and tags.
QStringList MarkedUpTexts(const QString &picture)
{
    return {QStringLiteral("<h1 style=\"color:red\">PARADO</h1>"), QStringLiteral("<img src=\"%1\">").arg(picture),
            QStringLiteral("<b>Silva</b> &amp; <i>Filhos</i>")};
}

TEST(PlainTextLabels, ALabelShowsAMarkedUpTextAsItsCharacters)
{
    InstallPlainTextLabels();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString picture = dir.filePath(QStringLiteral("grande.png"));
    QImage big(600, 600, QImage::Format_RGB32);
    big.fill(Qt::red);
    ASSERT_TRUE(big.save(picture));

    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    QList<QLabel *> labels;
    const QStringList texts = MarkedUpTexts(picture);
    for (const QString &text : texts) {
        // Given its text before it is polished, as the screens do, and also after.
        labels << new QLabel(text, &window);
        layout->addWidget(labels.last());
    }
    auto *later = new QLabel(&window);
    layout->addWidget(later);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    later->setText(texts.first());
    labels << later;

    for (qsizetype i = 0; i < labels.size(); ++i) {
        const QLabel *label = labels.at(i);
        const QString &text = i < texts.size() ? texts.at(i) : texts.first();
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << text.toStdString();
        EXPECT_EQ(label->text(), text);
        // One line of text: no heading, no picture.
        EXPECT_LT(label->sizeHint().height(), 2 * label->fontMetrics().height()) << text.toStdString();
    }

    // A label that asks for rich text on purpose keeps it.
    QLabel rich;
    rich.setTextFormat(Qt::RichText);
    rich.setText(QStringLiteral("<b>x</b>"));
    rich.ensurePolished();
    EXPECT_EQ(rich.textFormat(), Qt::RichText);
}

TEST(PlainTextLabels, AToolTipShowsAMarkedUpTextAsItsCharacters)
{
    InstallPlainTextLabels();
    QWidget window;
    window.resize(200, 100);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QString text = MarkedUpTexts(QStringLiteral("nada.png")).first();
    QToolTip::showText(window.mapToGlobal(QPoint(10, 10)), text, &window);
    QLabel *tip = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->inherits("QTipLabel"))
            tip = qobject_cast<QLabel *>(w);
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->textFormat(), Qt::PlainText);
    EXPECT_EQ(tip->text(), text);
    QToolTip::hideText();
}

} // namespace
