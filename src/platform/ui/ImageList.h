#pragma once

#include <QHash>
#include <QIcon>
#include <QPixmap>
#include <QString>
#include <QStringList>

// Pictures by key, in place of the image lists of the bought controls. Keys are kept and
// looked up in upper case, so "visto" and "VISTO" are one entry. A value type; copies share
// the pictures.
class ImageList
{
public:
    // Adds or replaces the picture under the key (taken trimmed, in upper case).
    void Add(const QString &key, const QIcon &icon);
    bool Contains(const QString &key) const;
    // The picture under the key; a null icon when there is none.
    QIcon Icon(const QString &key) const;
    // The picture drawn at `size` device-independent pixels; a null pixmap when there is none.
    QPixmap Pixmap(const QString &key, const QSize &size) const;
    QStringList Keys() const;
    int Count() const { return int(m_icons.size()); }

    static QString NormalKey(const QString &key) { return key.trimmed().toUpper(); }

private:
    QHash<QString, QIcon> m_icons;
};
