/*
 * Finds the help page for a context number and opens it through a replaceable opener, which is
 * xdg-open by default. TopicPage picks the path, and ShowTopic checks that the page exists before
 * opening it.
 */
#include "HelpViewer.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace {
std::function<bool(const QUrl &)> &opener()
{
    static std::function<bool(const QUrl &)> s;
    return s;
}

bool openWithDesktop(const QUrl &url)
{
    return QProcess::startDetached(QStringLiteral("xdg-open"), {url.toString()});
}
} // namespace

namespace HelpViewer {

QString TopicPage(const QString &helpFile, qint32 contextId)
{
    if (helpFile.isEmpty())
        return {};
    const QFileInfo help(helpFile);
    // A folder is its own page folder; a page names the folder it lies in.
    const QDir folder = help.isDir() ? QDir(help.absoluteFilePath()) : help.absoluteDir();
    if (contextId >= 1) {
        const QString topic = folder.filePath(QString::number(contextId) + QStringLiteral(".html"));
        if (QFileInfo::exists(topic))
            return topic;
    }
    // Example: a help folder "help", context 12 and no 12.html give help/index.html.
    return help.isDir() ? folder.filePath(QStringLiteral("index.html")) : help.absoluteFilePath();
}

bool ShowTopic(const QString &helpFile, qint32 contextId)
{
    const QString page = TopicPage(helpFile, contextId);
    if (page.isEmpty() || !QFileInfo::exists(page))
        return false;
    const QUrl url = QUrl::fromLocalFile(page);
    return opener() ? opener()(url) : openWithDesktop(url);
}

void SetOpener(std::function<bool(const QUrl &)> o)
{
    opener() = std::move(o);
}

} // namespace HelpViewer
