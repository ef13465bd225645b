#include "TouchDriver.h"

#include "TestPace.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QDateTime>
#include <QThread>

#include <xcb/xtest.h>

#include <cstdlib>

namespace {

// How often a wait looks at the screen again.
constexpr int PollMs = 15;
// How long the program may take to take a touch on a quiet machine: the user-interface
// thread may be at work.
constexpr int TakeMs = 30000;
// How long the second touch of a double tap may take to reach the program.
constexpr int SettleMs = 2000;

xcb_window_t rootOf(xcb_connection_t *c)
{
    return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

// Waits until the server has handled what was sent before.
void sync(xcb_connection_t *c)
{
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

bool sameText(const QString &a, const QString &b)
{
    return a.trimmed() == b.trimmed();
}

} // namespace

TouchDriver::TouchDriver(const PrivateDisplay &display, QString descriptionFile)
    : m_x(display.Connect())
    , m_file(std::move(descriptionFile))
{
}

bool TouchDriver::IsConnected() const
{
    return m_x && !xcb_connection_has_error(m_x.get());
}

TouchDriver::Taken TouchDriver::taken()
{
    Refresh();
    return {m_screen.value(QStringLiteral("input")).toInteger(), m_screen.value(QStringLiteral("dropped")).toInteger()};
}

bool TouchDriver::tookSince(const Taken &before, int touches, bool heldIsTaken)
{
    if (!WaitFor(
            [&](const QJsonObject &s) {
                return s.value(QStringLiteral("input")).toInteger() >= before.input + touches;
            },
            TakeMs))
        return false;
    return heldIsTaken || m_screen.value(QStringLiteral("dropped")).toInteger() == before.dropped;
}

bool TouchDriver::Tap(const QPoint &at, int holdMs)
{
    // A touch dropped as the bounce of a window that had just closed did nothing: it is
    // made again, as a finger would, until the program takes one or the bound runs out.
    const QDeadlineTimer deadline(PacedMs(TakeMs));
    for (;;) {
        const Taken before = taken();
        press(at, holdMs);
        if (tookSince(before, 1))
            return true;
        if (m_screen.value(QStringLiteral("dropped")).toInteger() == before.dropped || deadline.hasExpired())
            return false;
    }
}

void TouchDriver::press(const QPoint &at, int holdMs)
{
    xcb_connection_t *c = m_x.get();
    const xcb_window_t root = rootOf(c);
    xcb_test_fake_input(c, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root, qint16(at.x()), qint16(at.y()), 0);
    xcb_test_fake_input(c, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, root, 0, 0, 0);
    sync(c);
    // A finger rests on the glass for a moment; the program sees the press before the release.
    QThread::msleep(holdMs);
    xcb_test_fake_input(c, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, root, 0, 0, 0);
    sync(c);
    m_lastRelease = QDateTime::currentMSecsSinceEpoch();
}

bool TouchDriver::DoubleTap(const QPoint &at, int gapMs)
{
    const Taken before = taken();
    press(at, 10);
    QThread::msleep(std::max(0, gapMs - 10));
    press(at, 10);
    // The second touch is meant to do nothing: held back, or sent to a window that the
    // dialog the first one opened now blocks (which takes nothing), it does not count.
    if (!tookSince(before, 1, true))
        return false;
    // It may still wait in the program's queue behind the work the first one started: the
    // next touch is made once it was dealt with (or a moment passed in which it did not come,
    // gone with the window it was sent to), so that its fate is not read as the next one's.
    waitUntil([&](const QJsonObject &s) { return s.value(QStringLiteral("input")).toInteger() >= before.input + 2; },
              QDeadlineTimer(PacedMs(SettleMs)));
    return true;
}

quint8 TouchDriver::keycodeOf(quint32 keysym) const
{
    xcb_connection_t *c = m_x.get();
    const xcb_setup_t *setup = xcb_get_setup(c);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    xcb_get_keyboard_mapping_reply_t *map =
        xcb_get_keyboard_mapping_reply(c, xcb_get_keyboard_mapping(c, setup->min_keycode, quint8(count)), nullptr);
    if (!map)
        return 0;
    const xcb_keysym_t *syms = xcb_get_keyboard_mapping_keysyms(map);
    quint8 found = 0;
    for (int k = 0; k < count && !found; ++k) {
        if (syms[k * map->keysyms_per_keycode] == keysym)
            found = quint8(setup->min_keycode + k);
    }
    std::free(map);
    return found;
}

void TouchDriver::Key(quint32 keysym)
{
    xcb_connection_t *c = m_x.get();
    const quint8 code = keycodeOf(keysym);
    if (!code)
        return;
    xcb_test_fake_input(c, XCB_KEY_PRESS, code, XCB_CURRENT_TIME, rootOf(c), 0, 0, 0);
    xcb_test_fake_input(c, XCB_KEY_RELEASE, code, XCB_CURRENT_TIME, rootOf(c), 0, 0, 0);
    sync(c);
}

bool TouchDriver::Refresh()
{
    QFile f(m_file);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QJsonDocument d = QJsonDocument::fromJson(f.readAll());
    if (!d.isObject())
        return false;
    m_screen = d.object();
    return true;
}

bool TouchDriver::WaitFor(const std::function<bool(const QJsonObject &)> &ready, int ms)
{
    return waitUntil(ready, QDeadlineTimer(PacedMs(ms)));
}

bool TouchDriver::waitUntil(const std::function<bool(const QJsonObject &)> &ready, const QDeadlineTimer &deadline)
{
    for (;;) {
        if (Refresh() && ready(m_screen))
            return true;
        if (deadline.hasExpired())
            return false;
        QThread::msleep(PollMs);
    }
}

QJsonObject TouchDriver::TopWindow(const QJsonObject &screen)
{
    const QJsonArray windows = screen.value(QStringLiteral("windows")).toArray();
    QJsonObject top;
    for (const QJsonValue &w : windows) {
        const QJsonObject o = w.toObject();
        if (o.value(QStringLiteral("active")).toBool())
            return o;
        if (top.isEmpty() || o.value(QStringLiteral("modal")).toBool())
            top = o;
    }
    return top;
}

bool TouchDriver::WaitForWindow(const QString &title, int ms)
{
    return WaitFor([&](const QJsonObject &s) { return TopTitle(s) == title; }, ms);
}

bool TouchDriver::TakesInput(const QJsonObject &screen)
{
    return !TopWindow(screen).value(QStringLiteral("held")).toBool();
}

QRect TouchDriver::RectOf(const QJsonObject &o)
{
    return QRect(o.value(QStringLiteral("x")).toInt(), o.value(QStringLiteral("y")).toInt(),
                 o.value(QStringLiteral("w")).toInt(), o.value(QStringLiteral("h")).toInt());
}

std::optional<QJsonObject> TouchDriver::FindWidget(const QJsonObject &window, const QString &text,
                                                   const QString &className, bool captionOnly)
{
    const QJsonArray all = window.value(QStringLiteral("widgets")).toArray();
    // A caption or description first, then an object name, then a tag: keys carry their
    // class as tag ("1", "3"), which must not take the place of the key captioned so.
    const QStringList keys = captionOnly
        ? QStringList {QStringLiteral("text")}
        : QStringList {QStringLiteral("text"), QStringLiteral("name"), QStringLiteral("tag")};
    for (const QString &key : keys) {
        for (const QJsonValue &v : all) {
            const QJsonObject w = v.toObject();
            if (!w.value(QStringLiteral("enabled")).toBool() || w.value(QStringLiteral("w")).toInt() <= 0)
                continue;
            if (!className.isEmpty() && w.value(QStringLiteral("class")).toString() != className)
                continue;
            const QStringList lines = w.value(key).toString().split(u'\n');
            if (std::any_of(lines.cbegin(), lines.cend(), [&](const QString &l) { return sameText(l, text); }))
                return w;
        }
    }
    return std::nullopt;
}

std::optional<QJsonObject> TouchDriver::FindRow(const QJsonObject &window, const QStringList &cells)
{
    for (const QJsonValue &v : window.value(QStringLiteral("widgets")).toArray()) {
        for (const QJsonValue &r : v.toObject().value(QStringLiteral("rows")).toArray()) {
            const QJsonObject row = r.toObject();
            QStringList texts;
            for (const QJsonValue &c : row.value(QStringLiteral("cells")).toArray())
                texts << c.toString().trimmed();
            const bool all = std::all_of(cells.cbegin(), cells.cend(), [&](const QString &want) {
                return std::any_of(texts.cbegin(), texts.cend(), [&](const QString &t) { return sameText(t, want); });
            });
            if (all && RectOf(row).height() > 0)
                return row;
        }
    }
    return std::nullopt;
}

bool TouchDriver::tapWhenShown(const std::function<std::optional<QPoint>(const QJsonObject &)> &find, int ms)
{
    const QDeadlineTimer deadline(PacedMs(ms));
    for (;;) {
        std::optional<QPoint> at;
        if (!waitUntil([&](const QJsonObject &s) { return TakesInput(s) && (at = find(TopWindow(s))).has_value(); },
                       deadline))
            return false;
        const Taken before = taken();
        press(*at, 40);
        if (tookSince(before, 1))
            return true;
        // Held back by work that began after the screen was read, or dropped as the bounce of
        // a window that had just closed: the screen showed no change for it, and the touch is
        // made again once it takes input. A touch neither taken nor dropped is a failure.
        const bool counted = m_screen.value(QStringLiteral("input")).toInteger() >= before.input + 1;
        const bool dropped = m_screen.value(QStringLiteral("dropped")).toInteger() > before.dropped;
        if ((!counted && !dropped) || deadline.hasExpired())
            return false;
    }
}

bool TouchDriver::TapWidget(const QString &text, const QString &className, int ms, bool captionOnly)
{
    return tapWhenShown(
        [&](const QJsonObject &window) -> std::optional<QPoint> {
            if (const auto w = FindWidget(window, text, className, captionOnly))
                return RectOf(*w).center();
            return std::nullopt;
        },
        ms);
}

bool TouchDriver::TapRow(const QStringList &cells, double xFraction, int ms)
{
    return tapWhenShown(
        [&](const QJsonObject &window) -> std::optional<QPoint> {
            if (const auto row = FindRow(window, cells)) {
                const QRect r = RectOf(*row);
                return QPoint(r.left() + int(r.width() * xFraction), r.center().y());
            }
            return std::nullopt;
        },
        ms);
}

bool TouchDriver::SaveScreenshot(const QString &file) const
{
    xcb_connection_t *c = m_x.get();
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    xcb_get_image_reply_t *img =
        xcb_get_image_reply(c,
                            xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root, 0, 0, screen->width_in_pixels,
                                          screen->height_in_pixels, ~0u),
                            nullptr);
    if (!img)
        return false;
    bool saved = false;
    if (img->depth == 24 || img->depth == 32) {
        const QImage shot(xcb_get_image_data(img), screen->width_in_pixels, screen->height_in_pixels,
                          QImage::Format_RGB32);
        // The program's windows, without the empty display around them.
        QRect shown;
        for (const QJsonValue &w : m_screen.value(QStringLiteral("windows")).toArray())
            shown |= RectOf(w.toObject());
        shown &= shot.rect();
        saved = shot.copy(shown.isEmpty() ? shot.rect() : shown).save(file);
    }
    std::free(img);
    return saved;
}

QString TouchDriver::Explain() const
{
    const QJsonObject top = TopWindow(m_screen);
    QString out = QStringLiteral("window on top: \"%1\"\n").arg(top.value(QStringLiteral("title")).toString());
    for (const QJsonValue &v : top.value(QStringLiteral("widgets")).toArray()) {
        const QJsonObject w = v.toObject();
        out += QStringLiteral("  %1 \"%2\"%3\n")
                   .arg(w.value(QStringLiteral("class")).toString(),
                        w.value(QStringLiteral("text")).toString().simplified(),
                        w.value(QStringLiteral("enabled")).toBool() ? QString() : QStringLiteral(" (disabled)"));
        for (const QJsonValue &r : w.value(QStringLiteral("rows")).toArray()) {
            QStringList cells;
            for (const QJsonValue &c : r.toObject().value(QStringLiteral("cells")).toArray())
                cells << c.toString();
            out += QStringLiteral("    | %1\n").arg(cells.join(QStringLiteral(" | ")));
        }
    }
    return out;
}
