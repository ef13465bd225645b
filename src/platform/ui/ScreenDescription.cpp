#include "ScreenDescription.h"

#include "TouchButton.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QSaveFile>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace ScreenDescription {

namespace {

constexpr int IntervalMs = 40;
// The finest interval a measurement may ask for (VORTA_SCREEN_DESCRIPTION_MS).
constexpr int FinestIntervalMs = 5;
// Enough rows for any screen at the largest touch scale; a view never shows more.
constexpr int MaxRows = 200;

void putRect(QJsonObject &o, const QRect &r)
{
    o.insert(QStringLiteral("x"), r.x());
    o.insert(QStringLiteral("y"), r.y());
    o.insert(QStringLiteral("w"), r.width());
    o.insert(QStringLiteral("h"), r.height());
}

QRect globalRect(const QWidget *w, const QRect &local)
{
    return QRect(w->mapToGlobal(local.topLeft()), local.size());
}

QString textOf(const QWidget *w)
{
    if (const auto *b = qobject_cast<const TouchButton *>(w)) {
        const QString d = b->descriptionText();
        return d.isEmpty() ? b->text() : b->text() + QLatin1Char('\n') + d;
    }
    if (const auto *b = qobject_cast<const QAbstractButton *>(w))
        return b->text();
    if (const auto *l = qobject_cast<const QLabel *>(w))
        return l->text();
    if (const auto *e = qobject_cast<const QLineEdit *>(w))
        return e->echoMode() == QLineEdit::Normal ? e->text() : QString(e->text().size(), u'*');
    if (const auto *c = qobject_cast<const QComboBox *>(w))
        return c->currentText();
    if (const auto *s = qobject_cast<const QAbstractSpinBox *>(w))
        return s->text();
    return {};
}

bool described(const QWidget *w)
{
    return qobject_cast<const QAbstractButton *>(w) || qobject_cast<const QLabel *>(w) ||
        qobject_cast<const QLineEdit *>(w) || qobject_cast<const QComboBox *>(w) ||
        qobject_cast<const QAbstractSpinBox *>(w) || qobject_cast<const QAbstractItemView *>(w);
}

// The rows the view shows, top to bottom, each with its cells' texts and where it is.
QJsonArray rowsOf(const QAbstractItemView *v)
{
    QJsonArray rows;
    const QAbstractItemModel *m = v->model();
    const QWidget *port = v->viewport();
    if (!m)
        return rows;
    const int columns = m->columnCount();
    QModelIndex i = v->indexAt(QPoint(1, 1));
    // indexAt misses a first row that starts below the top edge (a list's margin).
    for (int y = 1; !i.isValid() && y < port->height() && y < 40; y += 4)
        i = v->indexAt(QPoint(4, y));
    QModelIndex last;
    for (int n = 0; i.isValid() && n < MaxRows; ++n) {
        const QRect r = v->visualRect(i);
        if (r.top() >= port->height())
            break;
        QJsonArray cells;
        for (int c = 0; c < columns; ++c)
            cells.append(m->index(i.row(), c, i.parent()).data(Qt::DisplayRole).toString());
        QJsonObject row;
        row.insert(QStringLiteral("cells"), cells);
        row.insert(QStringLiteral("selected"),
                   v->selectionModel() && v->selectionModel()->isRowSelected(i.row(), i.parent()));
        row.insert(QStringLiteral("current"),
                   v->currentIndex().isValid() && v->currentIndex().row() == i.row() &&
                       v->currentIndex().parent() == i.parent());
        QRect full(0, r.top(), port->width(), r.height());
        putRect(row, globalRect(port, full.intersected(port->rect())));
        rows.append(row);
        last = i;
        // The next row below: a tree's next visible index, else the next row of the model.
        QModelIndex next = v->indexAt(QPoint(r.left() + 1, r.bottom() + 2));
        if (!next.isValid() || next == i) {
            const QModelIndex sibling = m->index(i.row() + 1, 0, i.parent());
            next = sibling.isValid() && v->visualRect(sibling).top() > r.top() ? sibling : QModelIndex();
        }
        i = next;
    }
    return rows;
}

QJsonObject describeWidget(const QWidget *w)
{
    QJsonObject o;
    o.insert(QStringLiteral("class"), QString::fromLatin1(w->metaObject()->className()));
    if (!w->objectName().isEmpty())
        o.insert(QStringLiteral("name"), w->objectName());
    const QString text = textOf(w);
    if (!text.isEmpty())
        o.insert(QStringLiteral("text"), text);
    if (const auto *b = qobject_cast<const TouchButton *>(w); b && !b->tag().isEmpty())
        o.insert(QStringLiteral("tag"), b->tag());
    if (const auto *b = qobject_cast<const QAbstractButton *>(w); b && b->isCheckable())
        o.insert(QStringLiteral("checked"), b->isChecked());
    o.insert(QStringLiteral("enabled"), w->isEnabled());
    if (w->hasFocus())
        o.insert(QStringLiteral("focus"), true);
    putRect(o, globalRect(w, w->rect()));
    if (const auto *v = qobject_cast<const QAbstractItemView *>(w))
        o.insert(QStringLiteral("rows"), rowsOf(v));
    return o;
}

QByteArray g_last;
qint64 g_serial = 0;
qint64 g_input = 0;

// Counts the releases the windows take, before any widget (or the busy hold) sees them.
class InputCounter : public QObject
{
protected:
    bool eventFilter(QObject *receiver, QEvent *event) override
    {
        if ((event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::KeyRelease) &&
            receiver->isWindowType())
            ++g_input;
        return false;
    }
};

} // namespace

QByteArray Describe()
{
    QJsonArray windows;
    const QWidget *active =
        QApplication::activeModalWidget() ? QApplication::activeModalWidget() : QApplication::activeWindow();
    for (const QWidget *top : QApplication::topLevelWidgets()) {
        // A window not yet on the display would take no touch: it is described once exposed.
        if (!top->isVisible() || !top->windowHandle() || !top->windowHandle()->isExposed())
            continue;
        QJsonObject win;
        win.insert(QStringLiteral("title"), top->windowTitle());
        win.insert(QStringLiteral("class"), QString::fromLatin1(top->metaObject()->className()));
        win.insert(QStringLiteral("modal"), top->isModal());
        win.insert(QStringLiteral("active"), top == active);
        // Busy work holds the window's input (the touch controls' overlay): a touch now is dropped.
        win.insert(QStringLiteral("held"), top->property("inputHeld").toBool());
        putRect(win, QRect(top->mapToGlobal(QPoint(0, 0)), top->size()));
        QJsonArray widgets;
        for (const QWidget *w : top->findChildren<QWidget *>()) {
            if (!w->isVisible() || !described(w) || w->window() != top)
                continue;
            // The parts of a view (scroll bars, header, viewport) are the view's own business.
            widgets.append(describeWidget(w));
        }
        win.insert(QStringLiteral("widgets"), widgets);
        windows.append(win);
    }
    QJsonObject root;
    root.insert(QStringLiteral("windows"), windows);
    root.insert(QStringLiteral("input"), g_input);
    root.insert(QStringLiteral("dropped"), qApp->property("inputDropped").toLongLong());
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

void ArmFromEnvironment()
{
    const QString file = qEnvironmentVariable("VORTA_SCREEN_DESCRIPTION");
    if (file.isEmpty())
        return;
    qApp->installEventFilter(new InputCounter);
    auto *timer = new QTimer(qApp);
    // A measurement of how soon the screen shows a change asks for a finer look.
    bool given = false;
    const int interval = qEnvironmentVariableIntValue("VORTA_SCREEN_DESCRIPTION_MS", &given);
    timer->setInterval(given ? std::max(FinestIntervalMs, interval) : IntervalMs);
    QObject::connect(timer, &QTimer::timeout, qApp, [file] {
        const QByteArray now = Describe();
        if (now == g_last)
            return;
        g_last = now;
        QJsonObject root = QJsonDocument::fromJson(now).object();
        root.insert(QStringLiteral("serial"), ++g_serial);
        root.insert(QStringLiteral("msecs"), QDateTime::currentMSecsSinceEpoch());
        QSaveFile out(file);
        if (out.open(QIODevice::WriteOnly)) {
            out.write(QJsonDocument(root).toJson(QJsonDocument::Compact));
            out.commit();
        }
    });
    timer->start();
}

} // namespace ScreenDescription
