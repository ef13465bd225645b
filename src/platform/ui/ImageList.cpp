/*
 * Keeps icons in a hash under NormalKey-normalised keys, and every lookup normalises the same way.
 */
#include "ImageList.h"

#include <algorithm>

void ImageList::Add(const QString &key, const QIcon &icon)
{
    m_icons.insert(NormalKey(key), icon);
}

bool ImageList::Contains(const QString &key) const
{
    return m_icons.contains(NormalKey(key));
}

QIcon ImageList::Icon(const QString &key) const
{
    return m_icons.value(NormalKey(key));
}

QPixmap ImageList::Pixmap(const QString &key, const QSize &size) const
{
    // One hash lookup; the pixmap is rendered at the requested size.
    const auto it = m_icons.constFind(NormalKey(key));
    return it == m_icons.constEnd() ? QPixmap() : it->pixmap(size);
}

QStringList ImageList::Keys() const
{
    // QHash order is arbitrary, so the keys are sorted for a stable result.
    QStringList keys = m_icons.keys();
    std::sort(keys.begin(), keys.end());
    return keys;
}
