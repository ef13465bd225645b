/*
 * Runs a touch file chooser. The constructor builds the body, resolves the request's roots to real
 * paths and opens the start folder. OpenFolder checks the folder against the roots, and Fill then
 * rebuilds the list: an up row, the other roots, the sub-folders and the files matching the chosen
 * kind, each row carrying its path and whether it is a folder. A tap opens a folder or copies a
 * file's name, and Confirm turns the name into a path, asks through the prompter where needed and
 * stores the answer. An event filter on the list drops the bounce of a tap that opened a folder.
 */
#include "TouchFileDialog.h"

#include "MVTecladoIncCtrl.h"
#include "TecladoCampo.h"

#include "platform/ui/TapGuard.h"
#include "platform/ui/TouchButton.h"
#include "platform/ui/Twips.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QListWidget>
#include <QRegularExpression>
#include <QStyle>

#include <algorithm>

namespace {

// Item data roles holding the row's full path and whether it is a folder; Qt::UserRole is the
// first role Qt leaves free.
enum Role { PathRole = Qt::UserRole, FolderRole };

QStringList filterParts(const QString &filter)
{
    return filter.split(QLatin1Char('|'));
}

// A folder as it really is, links followed; "" when it does not exist.
QString realFolder(const QString &folder)
{
    return QFileInfo(folder).canonicalFilePath();
}

// Comparing against folder plus "/" keeps "/dados/ab" from counting as inside "/dados/a".
bool inside(const QString &path, const QString &folder)
{
    return !folder.isEmpty() && (path == folder || path.startsWith(folder + QLatin1Char('/')));
}

} // namespace

QStringList TouchFileDialog::Patterns(const QString &filter, int index)
{
    const QStringList parts = filterParts(filter);
    // An odd trailing part has no pair and is ignored; a filter with no "|" at all has no kinds,
    // and then every file matches.
    const qsizetype kinds = parts.size() / 2;
    if (kinds == 0)
        return {QStringLiteral("*")};
    // Example: for "A|*.a|B|*.b; *.c" and index 2, k is 1, and part 3, "*.b; *.c", splits on
    // semicolons and blanks into {"*.b", "*.c"}; index 0 or 5 gives k 0.
    const qsizetype k = index >= 1 && index <= kinds ? index - 1 : 0;
    QStringList out;
    for (const QString &p :
         parts.at(2 * k + 1).split(QRegularExpression(QStringLiteral("[;\\s]+")), Qt::SkipEmptyParts))
        out << p.trimmed();
    // A kind whose pattern field is blank still lists every file.
    return out.isEmpty() ? QStringList {QStringLiteral("*")} : out;
}

QString TouchFileDialog::StartFolder(const FileDialogRequest &request, const QString &fallbackFolder)
{
    QString folder;
    const QFileInfo proposed(request.FileName);
    // The checks go from the most specific source to the least; a bare name with no "/" leaves the
    // folder to the request or to the fallback.
    if (!request.FileName.isEmpty() && proposed.isDir())
        folder = proposed.absoluteFilePath();
    else if (request.FileName.contains(QLatin1Char('/')))
        folder = proposed.absolutePath();
    else if (!request.InitialFolder.isEmpty())
        folder = request.InitialFolder;
    else
        folder = fallbackFolder;
    // Climbs to the nearest existing parent: "/dados/x/y" with only "/dados" present gives
    // "/dados". The absolute path of the filesystem root is the root itself, so the loop stops
    // there even when nothing exists.
    QString path = QDir::cleanPath(QDir(folder).absolutePath());
    while (!QFileInfo(path).isDir()) {
        const QString up = QFileInfo(path).absolutePath();
        if (up == path)
            break;
        path = up;
    }
    return path;
}

QString TouchFileDialog::ChosenPath(const QString &folder, const QString &name, const QString &defaultExtension)
{
    const QString n = name.trimmed();
    // Any "/" is refused rather than followed, so a typed name never leaves the shown folder;
    // InvalidNameMessage explains this to the operator.
    if (n.isEmpty() || n == QLatin1String(".") || n == QLatin1String("..") || n.contains(QLatin1Char('/')))
        return {};
    QString ext = defaultExtension;
    // "*.pdf", ".pdf" and "pdf" all end up as "pdf".
    ext.remove(QLatin1Char('*'));
    while (ext.startsWith(QLatin1Char('.')))
        ext.remove(0, 1);
    QString file = n;
    // Only a name with no suffix gets the default: with "pdf", "mapa" becomes "mapa.pdf" while
    // "mapa.txt" stays as it is.
    if (!ext.isEmpty() && QFileInfo(n).suffix().isEmpty())
        file += QLatin1Char('.') + ext;
    return QDir(folder).filePath(file);
}

QString TouchFileDialog::InvalidNameMessage(const QString &name, const QString &folder)
{
    const QString aviso = QStringLiteral("Indique um nome de ficheiro válido.");
    // An empty name gets the short notice only; any other refusal also names the target folder, in
    // the system's separators.
    if (name.trimmed().isEmpty())
        return aviso;
    return aviso +
        QStringLiteral("\nEscreva só o nome do ficheiro, sem pasta (sem \"/\" nem \"..\"): o ficheiro fica na "
                       "pasta %1. Para outra pasta, escolha-a na lista.")
            .arg(QDir::toNativeSeparators(folder));
}

TouchFileDialog::TouchFileDialog(const FileDialogRequest &request, const QString &fallbackFolder, QWidget *parent)
    : TouchDialog(parent,
                  !request.Title.isEmpty() ? request.Title
                      : request.Save       ? QStringLiteral("GRAVAR FICHEIRO")
                                           : QStringLiteral("ABRIR FICHEIRO"),
                  request.Save ? QStringLiteral("GRAVAR") : QStringLiteral("ABRIR"))
    , m_request(request)
    , m_where(new QLabel(this))
    , m_list(MakeList())
    , m_name(new QLineEdit(this))
{
    m_where->setObjectName(QStringLiteral("Pasta"));
    m_where->setWordWrap(true);
    m_list->setObjectName(QStringLiteral("Ficheiros"));
    m_name->setObjectName(QStringLiteral("Nome"));
    Body()->addWidget(m_where);
    Body()->addWidget(m_list, 1);

    const QStringList parts = filterParts(request.Filter);
    if (parts.size() / 2 > 1) {
        m_kinds = new QComboBox(this);
        m_kinds->setObjectName(QStringLiteral("Tipos"));
        for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
            m_kinds->addItem(parts.at(i).trimmed());
        const int index = request.FilterIndex >= 1 && request.FilterIndex <= m_kinds->count() ? request.FilterIndex : 1;
        m_kinds->setCurrentIndex(index - 1);
        connect(m_kinds, &QComboBox::currentIndexChanged, this, [this] { Fill(); });
        Body()->addWidget(m_kinds);
    }

    auto *linha = new QHBoxLayout;
    linha->addWidget(new QLabel(QStringLiteral("Nome:"), this));
    linha->addWidget(m_name, 1);
    Body()->addLayout(linha);

    const QFileInfo proposed(request.FileName);
    // A wildcard name such as "*.pdf" is a pattern rather than a proposed name, so the field stays
    // empty.
    if (!request.FileName.isEmpty() && !proposed.isDir() && !proposed.fileName().contains(QLatin1Char('*')))
        m_name->setText(proposed.fileName());

    // A name is typed only where a file that does not exist yet may be chosen.
    if (request.Save || !request.MustExist) {
        // Both the keyboard's ENTER and the field's own Enter run Confirm, so typing a name and
        // pressing ENTER chooses it.
        m_keyboard = TecladoParaCampo(this, m_name, [this] { Confirm(); });
        Body()->addWidget(m_keyboard, 0, Qt::AlignHCenter);
    } else {
        // Read-only, the field only shows the name of the tapped file; its Enter still confirms.
        m_name->setReadOnly(true);
        connect(m_name, &QLineEdit::returnPressed, this, [this] { Confirm(); });
    }
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) { Tapped(item); });
    // Watched for the press and release time stamps that the bounce guard in eventFilter needs.
    m_list->viewport()->installEventFilter(this);

    // Roots that do not resolve are dropped; if none remain, the dialog has no bounds.
    for (const QString &root : request.Roots)
        if (const QString real = realFolder(root); !real.isEmpty())
            m_roots << real;
    const QString start = StartFolder(request, fallbackFolder);
    // A start folder outside every root gives way to the first root.
    OpenFolder(m_roots.isEmpty() || Allowed(start) ? start : m_roots.first());
}

bool TouchFileDialog::Allowed(const QString &folder) const
{
    if (m_roots.isEmpty())
        return true;
    const QString real = realFolder(folder);
    return std::any_of(m_roots.cbegin(), m_roots.cend(), [&](const QString &root) { return inside(real, root); });
}

void TouchFileDialog::OpenFolder(const QString &folder)
{
    // A folder outside the roots (a link among the files leading elsewhere) does not open.
    if (!Allowed(folder))
        return;
    m_folder = QDir(folder).absolutePath();
    m_where->setText(QStringLiteral("Pasta: ") + QDir::toNativeSeparators(m_folder));
    Fill();
}

void TouchFileDialog::Fill()
{
    m_list->clear();
    QDir d(m_folder);
    const QIcon pasta = style()->standardIcon(QStyle::SP_DirIcon);
    const QIcon ficheiro = style()->standardIcon(QStyle::SP_FileIcon);
    const auto add = [this](const QIcon &icon, const QString &text, const QString &path, bool isFolder) {
        auto *item = new QListWidgetItem(icon, text, m_list);
        item->setData(PathRole, path);
        item->setData(FolderRole, isFolder);
    };
    // Compared as a real path, so a root reached through a link still counts as a root.
    const bool atRoot = m_roots.contains(realFolder(m_folder));
    // The up row is left out at a filesystem root and at any of the request's roots, so going up
    // never leaves them; at a root, the other roots take its place.
    if (!d.isRoot() && (m_roots.isEmpty() || !atRoot))
        add(style()->standardIcon(QStyle::SP_FileDialogToParent), QStringLiteral("Pasta acima"),
            QFileInfo(m_folder).absolutePath(), true);
    // From one root the others are a tap away.
    if (atRoot)
        for (const QString &root : std::as_const(m_roots))
            if (root != realFolder(m_folder))
                add(style()->standardIcon(QStyle::SP_DriveHDIcon), QDir::toNativeSeparators(root), root, true);
    const QFileInfoList pastas =
        d.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase | QDir::LocaleAware);
    for (const QFileInfo &f : pastas)
        add(pasta, f.fileName(), f.absoluteFilePath(), true);
    // The combo box counts kinds from 0 and Patterns from 1. Without a combo box the request's
    // index is passed as it is, and Patterns falls back to the first kind when that index is out
    // of range.
    const QStringList padroes =
        Patterns(m_request.Filter, m_kinds ? m_kinds->currentIndex() + 1 : m_request.FilterIndex);
    // "*.PDF" finds "mapa.pdf" too, as on the plant's Windows machines.
    d.setNameFilters(padroes);
    // Folders were listed before the name filters were set, so sub-folders show whatever kind is
    // chosen.
    const QFileInfoList ficheiros = d.entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase | QDir::LocaleAware);
    for (const QFileInfo &f : ficheiros)
        add(ficheiro, f.fileName(), f.absoluteFilePath(), false);
}

void TouchFileDialog::Tapped(QListWidgetItem *item)
{
    if (!item)
        return;
    const QString path = item->data(PathRole).toString();
    if (item->data(FolderRole).toBool()) {
        // m_lastRelease is this tap's own release, recorded by eventFilter before the list handled
        // it; a press that follows within the bounce interval is dropped.
        m_opened = true;
        m_openedAt = m_lastRelease;
        OpenFolder(path);
    } else
        m_name->setText(QFileInfo(path).fileName());
}

bool TouchFileDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list->viewport()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            const quint64 t = static_cast<QInputEvent *>(event)->timestamp();
            // A press at or after the opening release, and within TapGuard::DefaultBounceMs of it,
            // starts a dropped touch. The t >= m_openedAt test keeps an older time stamp from
            // wrapping the unsigned difference.
            m_dropping = m_opened && t >= m_openedAt && t - m_openedAt < quint64(TapGuard::DefaultBounceMs);
            if (m_dropping)
                return true;
            break;
        }
        case QEvent::MouseMove:
            // The moves and the release of a dropped touch are swallowed too, so the list never
            // receives half a touch.
            if (m_dropping)
                return true;
            break;
        case QEvent::MouseButtonRelease:
            if (m_dropping) {
                m_dropping = false;
                return true;
            }
            // Only releases that were not dropped are recorded, so a bounce never becomes the
            // reference for the next tap.
            m_lastRelease = static_cast<QInputEvent *>(event)->timestamp();
            break;
        default: break;
        }
    }
    return TouchDialog::eventFilter(watched, event);
}

void TouchFileDialog::Confirm()
{
    const QString path = ChosenPath(m_folder, m_name->text(), m_request.DefaultExtension);
    if (path.isEmpty()) {
        Prompter::Current().TouchMessage(InvalidNameMessage(m_name->text(), m_folder), 48, QString());
        return;
    }
    const QFileInfo info(path);
    // A typed name that is a sub-folder opens that folder instead of being chosen, and the field
    // is cleared for the file's name.
    if (info.isDir()) {
        m_name->clear();
        OpenFolder(path);
        return;
    }
    // The file is replaced only when the prompter answers 6; any other answer leaves the dialog
    // open.
    if (m_request.Save && m_request.OverwritePrompt && info.exists()) {
        const int r = Prompter::Current().TouchMessage(
            QStringLiteral("O ficheiro %1 já existe.\nDeseja substituí-lo?").arg(info.fileName()), 4 + 32, QString());
        if (r != 6)
            return;
    }
    // Only an open that requires the file to exist refuses a missing one; a save, or an open
    // without that requirement, may name a new file.
    if (!m_request.Save && m_request.MustExist && !info.exists()) {
        Prompter::Current().TouchMessage(QStringLiteral("O ficheiro %1 não existe.").arg(info.fileName()), 48,
                                         QString());
        return;
    }
    FileDialogAnswer a;
    a.Ok = true;
    a.Path = path;
    a.FileTitle = info.fileName();
    // Without a kinds box the answer's filter index is 1, whatever index the request gave.
    a.FilterIndex = m_kinds ? m_kinds->currentIndex() + 1 : 1;
    m_answer = a;
    accept();
}
