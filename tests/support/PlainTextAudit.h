#pragma once

#include <QLabel>
#include <QStringList>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>

// Names from the ERP and typed texts that look like HTML: a heading in red, tags with an
// entity, and a picture named by a path.
inline QStringList MarkedUpNames()
{
    return {QStringLiteral("<h1 style=\"color:red\">PARADO</h1>"), QStringLiteral("<b>Silva</b> &amp; <i>Filhos</i>"),
            QStringLiteral("<img src=\"/dev/zero\">")};
}

// Reads the window as its operator would see it: every label of it, once polished (as each
// is before it is first sized or drawn), shows its text as plain text, and each of `texts`
// stands, markup and all, within the text of one of them.
inline void ExpectShownAsTyped(QWidget *window, const QStringList &texts)
{
    window->ensurePolished();
    const QList<QLabel *> labels = window->findChildren<QLabel *>();
    for (const QLabel *l : labels)
        EXPECT_EQ(l->textFormat(), Qt::PlainText) << l->text().toStdString();
    for (const QString &t : texts)
        EXPECT_TRUE(std::any_of(labels.cbegin(), labels.cend(), [&](const QLabel *l) { return l->text().contains(t); }))
            << "no label shows " << t.toStdString();
}
