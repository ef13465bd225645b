#include "DialogGlyphs.h"

#include <QFile>

static void InitDialogGlyphs()
{
    // Resources of a static library are only linked in when something names them.
    Q_INIT_RESOURCE(dialog_glyphs);
}

namespace DialogGlyphs {

QIcon Glyph(const QString &name)
{
    static const bool initialised = (InitDialogGlyphs(), true);
    Q_UNUSED(initialised);
    const QString path = QStringLiteral(":/touchdialog/dialog_glyphs/%1.svg").arg(name);
    if (!QFile::exists(path))
        return {};
    return QIcon(path);
}

} // namespace DialogGlyphs
