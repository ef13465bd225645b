#pragma once

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridLayout.h"

#include <gtest/gtest.h>

#include <QList>
#include <QPair>
#include <QStringList>

// What the system view (ACMV) of a screen makes of a list whose fields are `fields`. A field
// the view does not name keeps its raw name as caption and stays shown, so the view must
// name them all; what it shows must fit an 800 px screen beside the navigation column
// (10000 twips), with a caption on every shown column; and the fields an operator reads
// first carry the given captions.
inline void ExpectSystemViewShows(Connection &db, qint32 idForm, const QStringList &fields,
                                  const QList<QPair<QString, QString>> &captions)
{
    SCOPED_TRACE("screen " + std::to_string(idForm));
    ASSERT_FALSE(fields.isEmpty());
    const QVariant bytes =
        db.Scalar(QStringLiteral("SELECT TxtLayout FROM Layout WHERE IdForm = ? AND CodUsr = 'ACMV'"), {idForm});
    ASSERT_FALSE(bytes.isNull()) << "no system view";
    const auto view = GridLayout::FromText(GridLayout::TextFromBytes(bytes.toByteArray()));
    ASSERT_TRUE(view.has_value());
    QStringList unnamed;
    for (const QString &f : fields)
        if (!view->ColumnByKey(f))
            unnamed << f;
    EXPECT_TRUE(unnamed.isEmpty()) << "shown with raw names: " << unnamed.join(u' ').toStdString();
    double width = 0;
    QStringList shown;
    for (const GridColumnLayout *c : view->InDisplayOrder()) {
        if (!c->visible)
            continue;
        width += c->width;
        shown << c->key + QLatin1Char('=') + c->caption;
        EXPECT_FALSE(c->caption.trimmed().isEmpty()) << c->key.toStdString();
    }
    EXPECT_LE(width, 10000) << shown.join(u' ').toStdString();
    for (const auto &[field, caption] : captions) {
        const GridColumnLayout *c = view->ColumnByKey(field);
        ASSERT_NE(c, nullptr) << field.toStdString();
        EXPECT_TRUE(c->visible) << field.toStdString();
        EXPECT_EQ(c->caption, caption) << field.toStdString();
    }
}
