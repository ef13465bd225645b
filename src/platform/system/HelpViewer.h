#pragma once

#include <QString>
#include <QUrl>

#include <functional>

// The program's help: a folder of HTML pages, one page per context number, named
// "<number>.html", beside an index page. A help file name names that folder or any page in
// it (usually the index). Pages open in the desktop's browser; the program does not wait.
namespace HelpViewer {

// The page that shows the topic: "<folder>/<contextId>.html" when it exists; else the help
// file itself (a folder gives its "index.html"). Context numbers below 1 give the help file
// itself. An empty help file name gives an empty path.
QString TopicPage(const QString &helpFile, qint32 contextId);

// Opens the topic page; false when there is no page to open or the opener refused it.
bool ShowTopic(const QString &helpFile, qint32 contextId);

// Replaces the opener (tests; a windowed program may install QDesktopServices::openUrl);
// an empty function restores the default, which starts "xdg-open" with the URL as its one
// argument (no shell).
void SetOpener(std::function<bool(const QUrl &)> opener);

} // namespace HelpViewer
