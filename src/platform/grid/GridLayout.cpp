/*
 * Turns a grid layout (columns, group and sort keys, fonts, colours, styles, print settings) into
 * compact JSON and back, and finds columns by key, index or display position. Reading goes through
 * ObjectReader, which checks each key's type and range, keeps the first failure in one shared
 * message, and returns unread keys so that a later version's attributes survive a load and save. A
 * layout with any failure is refused whole. Saving first reads its own text back; files get UTF-8,
 * storage gets UTF-16 little-endian bytes.
 */
#include "GridLayout.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include "platform/system/RuntimeError.h"
#include "platform/system/RegularFile.h"
#include "platform/system/WholeFile.h"

#include <QSet>

#include <algorithm>
#include <cmath>

namespace {

// Written as the "format" key and required, exactly, on reading.
constexpr auto FormatName = "vorta.grid";
// Limits that keep a hostile or damaged text from being taken: a layout larger than this,
// or a text attribute longer than this, is not one we wrote.
constexpr qsizetype MaxTextBytes = GridLayout::MaxTextLength;
constexpr qsizetype MaxAttributeLength = 32 * 1024;
constexpr int MaxValueItems = 2000;
constexpr int MaxStyles = 200;
// Upper bound, in twips, for every width, height, margin and distance read.
constexpr double MaxTwips = 1.0e6;

QJsonValue VariantToJson(const QVariant &v)
{
    // Every numeric type becomes a JSON number; other non-null values become their text, and null
    // becomes JSON null. JsonToVariant then turns whole numbers into qlonglong, so an Int 5 comes
    // back as qlonglong 5 and a date as a string.
    switch (v.typeId()) {
    case QMetaType::Bool: return v.toBool();
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float: return v.toDouble();
    default: return v.isNull() ? QJsonValue() : QJsonValue(v.toString());
    }
}

QVariant JsonToVariant(const QJsonValue &j)
{
    if (j.isBool())
        return j.toBool();
    if (j.isDouble()) {
        const double d = j.toDouble();
        // Below 2^53, where every whole double converts to qlonglong exactly: 2.0 becomes 2, while
        // 2.5 and 1e16 stay doubles.
        if (std::floor(d) == d && std::fabs(d) < 9.0e15)
            return QVariant(qlonglong(d));
        return d;
    }
    if (j.isString())
        return j.toString();
    // Null, arrays and objects give an invalid QVariant.
    return {};
}

QJsonObject FontToJson(const GridFont &f)
{
    // The same key names that ReadFont reads back.
    return QJsonObject {{"name", f.name},     {"size", f.size},           {"bold", f.bold},
                        {"italic", f.italic}, {"underline", f.underline}, {"strikeout", f.strikeout},
                        {"weight", f.weight}, {"charset", f.charset}};
}

QJsonArray KeysToJson(const QList<GridSortKey> &keys)
{
    QJsonArray a;
    for (const GridSortKey &k : keys)
        a.append(QJsonObject {{"column", k.columnIndex}, {"key", k.columnKey}, {"order", k.order}});
    return a;
}

// Reads one object against the keys it may hold; every failure is remembered and the
// whole layout is refused at the end.
// A NUL or another control character (tab, line feed and carriage return aside) is in no
// key this program writes: a key holding one would pass for a later version's key while
// the column's own attribute went missing. (Texts may hold them; what reaches SQL loses
// them there.)
bool HasControlCharacter(const QString &s)
{
    // DEL (0x7F) counts as a control character as well.
    return std::any_of(s.cbegin(), s.cend(), [](QChar c) {
        return (c.unicode() < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') || c.unicode() == 0x7F;
    });
}

// m_o is a reference, so each caller keeps the object it reads in a named local that outlives the
// reader. All readers of one layout share one error string.
class ObjectReader
{
public:
    ObjectReader(const QJsonObject &o, QString &error, const char *where)
        : m_o(o)
        , m_error(error)
        , m_where(where)
    {
        // A bad key anywhere in the object fails the reader at once, whatever is read from it
        // later.
        for (auto it = m_o.begin(); it != m_o.end(); ++it)
            if (HasControlCharacter(it.key()) && m_error.isEmpty())
                m_error = QStringLiteral("%1 holds a key with a control character").arg(QLatin1String(m_where));
    }

    QString Text(const char *key, const QString &def = {})
    {
        m_known.insert(QLatin1String(key));
        const QJsonValue v = m_o.value(QLatin1String(key));
        if (v.isUndefined())
            return def;
        // The comma operator calls Fail and then returns the default, so reading goes on after a
        // failure.
        if (!v.isString())
            return Fail(key, "is not a text"), def;
        const QString s = v.toString();
        if (s.size() > MaxAttributeLength)
            return Fail(key, "is too long"), def;
        return s;
    }
    double Number(const char *key, double def, double min, double max)
    {
        m_known.insert(QLatin1String(key));
        const QJsonValue v = m_o.value(QLatin1String(key));
        // A missing key gives the default with no range check, so a default outside the range can
        // come back, as a column index of 0 does.
        if (v.isUndefined())
            return def;
        // Only JSON numbers are taken; a number written as text fails here.
        if (!v.isDouble() || !std::isfinite(v.toDouble()) || v.toDouble() < min || v.toDouble() > max)
            return Fail(key, "is out of range"), def;
        return v.toDouble();
    }
    qint64 Whole(const char *key, qint64 def, qint64 min, qint64 max)
    {
        const double d = Number(key, double(def), double(min), double(max));
        // A value in range with a fraction fails: weight 400.5 lies within 0..1000 but gives "is
        // not a whole number" and the default 400.
        if (std::floor(d) != d)
            return Fail(key, "is not a whole number"), def;
        return qint64(d);
    }
    bool Bool(const char *key, bool def)
    {
        m_known.insert(QLatin1String(key));
        const QJsonValue v = m_o.value(QLatin1String(key));
        if (v.isUndefined())
            return def;
        if (!v.isBool())
            return Fail(key, "is not true or false"), def;
        return v.toBool();
    }
    QJsonArray Array(const char *key, int maxCount)
    {
        m_known.insert(QLatin1String(key));
        const QJsonValue v = m_o.value(QLatin1String(key));
        if (v.isUndefined())
            return {};
        if (!v.isArray())
            return Fail(key, "is not a list"), QJsonArray();
        // An over-long list fails and is read as empty, none of its entries taken.
        if (v.toArray().size() > maxCount)
            return Fail(key, "has too many entries"), QJsonArray();
        return v.toArray();
    }
    QJsonObject Object(const char *key)
    {
        m_known.insert(QLatin1String(key));
        const QJsonValue v = m_o.value(QLatin1String(key));
        if (v.isUndefined())
            return {};
        if (!v.isObject())
            return Fail(key, "is not an object"), QJsonObject();
        return v.toObject();
    }
    QJsonValue Raw(const char *key)
    {
        // Marks the key as read with no check of its type; the caller checks what it needs.
        m_known.insert(QLatin1String(key));
        return m_o.value(QLatin1String(key));
    }
    // The keys nobody asked for: a later version's, kept as they are.
    QJsonObject Rest() const
    {
        // Only keys that no accessor has named; it must run after the last read of the object, or
        // keys read later would be kept here too.
        QJsonObject rest;
        for (auto it = m_o.begin(); it != m_o.end(); ++it)
            if (!m_known.contains(it.key()))
                rest.insert(it.key(), it.value());
        return rest;
    }
    void Fail(const char *key, const char *what)
    {
        // The first failure wins; later ones leave the message as it is.
        if (m_error.isEmpty())
            m_error = QStringLiteral("%1.%2 %3").arg(QLatin1String(m_where), QLatin1String(key), QLatin1String(what));
    }

private:
    const QJsonObject &m_o;
    QString &m_error;
    const char *m_where;
    QSet<QString> m_known;
};

GridFont ReadFont(const QJsonObject &o, QString &error)
{
    // A missing font object arrives empty, so every attribute takes its default without failure.
    ObjectReader r(o, error, "font");
    GridFont f;
    f.name = r.Text("name", f.name);
    // Size defaults to GridFont's own value and must lie in 1..500.
    f.size = r.Number("size", f.size, 1, 500);
    f.bold = r.Bool("bold", false);
    f.italic = r.Bool("italic", false);
    f.underline = r.Bool("underline", false);
    f.strikeout = r.Bool("strikeout", false);
    f.weight = int(r.Whole("weight", 400, 0, 1000));
    f.charset = int(r.Whole("charset", 0, 0, 255));
    return f;
}

QList<GridSortKey> ReadKeys(const QJsonArray &a, QString &error)
{
    QList<GridSortKey> keys;
    for (const QJsonValue &v : a) {
        if (!v.isObject()) {
            // This replaces any earlier message instead of keeping the first, and the keys read so
            // far are dropped.
            error = QStringLiteral("a group or sort key is not an object");
            return {};
        }
        const QJsonObject o = v.toObject();
        ObjectReader r(o, error, "key");
        GridSortKey k;
        // A key's column index may be 0, unlike a column's own index, which starts at 1.
        k.columnIndex = int(r.Whole("column", 0, 0, GridLayout::MaxColumns));
        k.columnKey = r.Text("key");
        const qint64 order = r.Whole("order", 1, -1, 1);
        // Whole allows -1..1, so 0 is the one value that passes the range and must still be
        // refused.
        if (order == 0)
            r.Fail("order", "is neither 1 nor -1");
        k.order = int(order);
        keys.append(k);
    }
    return keys;
}

} // namespace

const GridColumnLayout *GridLayout::ColumnByKey(const QString &key) const
{
    // Case-insensitive; the first match in list order is returned.
    for (const GridColumnLayout &c : columns)
        if (c.key.compare(key, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

GridColumnLayout *GridLayout::ColumnByKey(const QString &key)
{
    // The non-const overloads reuse the const search and cast away const on the result, which
    // points into the layout's own columns.
    return const_cast<GridColumnLayout *>(std::as_const(*this).ColumnByKey(key));
}

const GridColumnLayout *GridLayout::ColumnByIndex(int index) const
{
    for (const GridColumnLayout &c : columns)
        if (c.index == index)
            return &c;
    return nullptr;
}

GridColumnLayout *GridLayout::ColumnByIndex(int index)
{
    return const_cast<GridColumnLayout *>(std::as_const(*this).ColumnByIndex(index));
}

const GridColumnLayout *GridLayout::ColumnAtPosition(int position) const
{
    const auto ordered = InDisplayOrder();
    // Positions are 1-based: 1 is the first column shown; 0 or more than the column count gives
    // null.
    if (position < 1 || position > ordered.size())
        return nullptr;
    return ordered.at(position - 1);
}

GridColumnLayout *GridLayout::ColumnAtPosition(int position)
{
    return const_cast<GridColumnLayout *>(std::as_const(*this).ColumnAtPosition(position));
}

QList<const GridColumnLayout *> GridLayout::InIndexOrder() const
{
    QList<const GridColumnLayout *> ordered;
    for (const GridColumnLayout &c : columns)
        ordered.append(&c);
    // Stable, so columns that share an index keep their list order.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const GridColumnLayout *a, const GridColumnLayout *b) { return a->index < b->index; });
    return ordered;
}

QList<const GridColumnLayout *> GridLayout::InDisplayOrder() const
{
    QList<const GridColumnLayout *> ordered;
    ordered.reserve(columns.size());
    for (const GridColumnLayout &c : columns)
        ordered.append(&c);
    std::stable_sort(ordered.begin(), ordered.end(), [](const GridColumnLayout *a, const GridColumnLayout *b) {
        // Ties on position fall back to index: positions {2, 0, 2} with indexes {1, 2, 3} give the
        // order index 2, 1, 3.
        return a->position != b->position ? a->position < b->position : a->index < b->index;
    });
    return ordered;
}

const GridColumnLayout *GridLayout::ColumnOf(const GridSortKey &key) const
{
    // A sort key's column key wins over its index; an empty or unknown key falls back to the
    // index.
    if (!key.columnKey.isEmpty())
        if (const GridColumnLayout *c = ColumnByKey(key.columnKey))
            return c;
    return ColumnByIndex(key.columnIndex);
}

GridColumnLayout &GridLayout::AddColumn(const QString &key, const QString &caption, const QString &dataField,
                                        double widthTwips, GridDataType type)
{
    GridColumnLayout c;
    c.key = key;
    c.caption = caption;
    c.dataField = dataField;
    c.width = widthTwips;
    c.dataType = type;
    // Index and position are both the new count: the third column added gets 3 for each. The
    // returned reference points into columns and holds only until the list next changes.
    c.index = int(columns.size()) + 1;
    c.position = c.index;
    columns.append(c);
    return columns.last();
}

void GridLayout::Renumber()
{
    QList<GridColumnLayout *> ordered;
    for (int i = 0; i < columns.size(); ++i) {
        // Indexes become list order, 1 to n.
        columns[i].index = i + 1;
        ordered.append(&columns[i]);
    }
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const GridColumnLayout *a, const GridColumnLayout *b) { return a->position < b->position; });
    for (int p = 0; p < ordered.size(); ++p)
        ordered[p]->position = p + 1;
}

QString GridLayout::ToText() const
{
    // Starting from extras keeps the keys a later version wrote; each named attribute inserted
    // afterwards replaces any key of the same name.
    QJsonObject root = extras;
    // Keys a later version keeps inside the print settings go back where they came from.
    QJsonObject p = root.take(QStringLiteral("printExtras")).toObject();
    root.insert("format", QLatin1String(FormatName));
    root.insert("version", Version);

    QJsonArray cols;
    for (const GridColumnLayout &c : columns) {
        // Each column's unknown keys are kept the same way.
        QJsonObject o = c.extras;
        o.insert("key", c.key);
        o.insert("index", c.index);
        o.insert("position", c.position);
        o.insert("caption", c.caption);
        o.insert("description", c.description);
        o.insert("width", c.width);
        o.insert("visible", c.visible);
        o.insert("dataField", c.dataField);
        o.insert("dataType", int(c.dataType));
        QJsonArray items;
        for (const GridValueItem &i : c.valueList)
            items.append(QJsonObject {{"text", i.text}, {"value", VariantToJson(i.value)}, {"image", i.imageKey}});
        o.insert("valueList", items);
        o.insert("valueListIcons", c.valueListIcons);
        o.insert("format", c.format);
        o.insert("groupPrefix", c.groupPrefix);
        o.insert("totalFunction", c.totalFunction);
        o.insert("totalFormat", c.totalFormat);
        o.insert("groupFormat", c.groupFormat);
        o.insert("headerAlignment", c.headerAlignment);
        o.insert("textAlignment", c.textAlignment);
        o.insert("filter", c.filterText);
        o.insert("qualifier", c.sqlQualifier);
        o.insert("extraText", c.extraText);
        cols.append(o);
    }
    root.insert("columns", cols);
    root.insert("groups", KeysToJson(groups));
    root.insert("sortKeys", KeysToJson(sortKeys));
    root.insert("frozenColumns", frozenColumns);
    root.insert("cardView", cardView);
    root.insert("totalsRow", totalsRow);
    root.insert("gridLines", gridLines);
    root.insert("headersVisible", headersVisible);
    root.insert("rowHeight", rowHeight);
    root.insert("headerHeight", headerHeight);
    root.insert("headerFont", FontToJson(headerFont));
    root.insert("dataFont", FontToJson(dataFont));
    root.insert("dataColor", dataColor);
    root.insert("headerColor", headerColor);
    root.insert("backColor", backColor);
    root.insert("tag", tag);
    root.insert("gridSetting32", gridSetting32);
    QJsonArray st;
    for (const GridFormatStyle &s : styles)
        st.append(
            QJsonObject {{"name", s.name}, {"backColor", s.backColor}, {"foreColor", s.foreColor}, {"bold", s.bold}});
    root.insert("styles", st);
    // The fixed-size arrays are always written whole: three printer strings, three footers, four
    // page settings.
    p.insert("printerStrings", QJsonArray {print.printerStrings[0], print.printerStrings[1], print.printerStrings[2]});
    p.insert("footerTexts", QJsonArray {print.footerTexts[0], print.footerTexts[1], print.footerTexts[2]});
    p.insert("paperSize", print.paperSize);
    p.insert("orientation", print.orientation);
    p.insert("paperWidth", print.paperWidth);
    p.insert("paperHeight", print.paperHeight);
    p.insert("marginTop", print.marginTop);
    p.insert("marginBottom", print.marginBottom);
    p.insert("marginLeft", print.marginLeft);
    p.insert("marginRight", print.marginRight);
    p.insert("headerDistance", print.headerDistance);
    p.insert("footerDistance", print.footerDistance);
    p.insert("pageSettings",
             QJsonArray {print.pageSettings[0], print.pageSettings[1], print.pageSettings[2], print.pageSettings[3]});
    p.insert("pageSetting32", print.pageSetting32);
    // The print object carries the print settings together with any keys kept from a later
    // version's print object.
    root.insert("print", p);
    // Compact JSON, turned from UTF-8 back into a QString for the caller.
    return QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Compact));
}

std::optional<GridLayout> GridLayout::FromText(const QString &text, QString *why)
{
    QString error;
    auto refuse = [&](const QString &reason) -> std::optional<GridLayout> {
        if (why)
            *why = reason;
        return std::nullopt;
    };
    // Checks run from cheapest to dearest: empty, size, JSON syntax, format name, version, then
    // every attribute.
    if (text.trimmed().isEmpty())
        return refuse(QStringLiteral("empty"));
    // The limit is counted in UTF-16 code units of the text, before any parsing.
    if (text.size() > MaxTextBytes)
        return refuse(QStringLiteral("too large"));
    QJsonParseError perr;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &perr);
    if (perr.error != QJsonParseError::NoError || !doc.isObject())
        return refuse(QStringLiteral("not a layout of this program"));
    const QJsonObject root = doc.object();
    if (root.value("format").toString() != QLatin1String(FormatName))
        return refuse(QStringLiteral("not a layout of this program"));
    const QJsonValue ver = root.value("version");
    // The version must be a whole number of at least 1; one above this program's Version is
    // refused with its value in the reason.
    if (!ver.isDouble() || ver.toDouble() != std::floor(ver.toDouble()) || ver.toDouble() < 1)
        return refuse(QStringLiteral("no version"));
    if (ver.toDouble() > Version)
        return refuse(QStringLiteral("a later version (%1)").arg(ver.toDouble()));

    GridLayout l;
    ObjectReader r(root, error, "layout");
    // Named here so that format and version are not kept among the layout's unknown keys.
    r.Raw("format");
    r.Raw("version");
    const QJsonArray cols = r.Array("columns", MaxColumns);
    // Indexes already seen, so that a second column with the same index is refused.
    QSet<int> indexes;
    for (const QJsonValue &cv : cols) {
        if (!cv.isObject())
            return refuse(QStringLiteral("a column is not an object"));
        const QJsonObject co = cv.toObject();
        ObjectReader c(co, error, "column");
        GridColumnLayout col;
        col.key = c.Text("key");
        // The index must be 1..MaxColumns; a missing one comes back as 0, caught below.
        col.index = int(c.Whole("index", 0, 1, MaxColumns));
        // Position may be 0.
        col.position = int(c.Whole("position", 0, 0, MaxColumns));
        col.caption = c.Text("caption");
        col.description = c.Text("description");
        col.width = c.Number("width", 1200, 0, MaxTwips);
        col.visible = c.Bool("visible", true);
        col.dataField = c.Text("dataField");
        // dataType accepts only 0 to 3, so the cast holds a value the reader allowed.
        col.dataType = GridDataType(c.Whole("dataType", 0, 0, 3));
        for (const QJsonValue &iv : c.Array("valueList", MaxValueItems)) {
            if (!iv.isObject())
                return refuse(QStringLiteral("a value-list entry is not an object"));
            const QJsonObject io = iv.toObject();
            ObjectReader ir(io, error, "valueList");
            GridValueItem item;
            item.text = ir.Text("text");
            const QJsonValue value = ir.Raw("value");
            // An array or object value would read as an invalid QVariant and be lost, so it fails.
            if (value.isArray() || value.isObject())
                ir.Fail("value", "is not a plain value");
            item.value = JsonToVariant(value);
            item.imageKey = ir.Text("image");
            col.valueList.append(item);
        }
        col.valueListIcons = c.Bool("valueListIcons", false);
        col.format = c.Text("format");
        col.groupPrefix = c.Text("groupPrefix");
        col.totalFunction = int(c.Whole("totalFunction", 0, 0, 7));
        col.totalFormat = c.Text("totalFormat");
        col.groupFormat = c.Text("groupFormat");
        col.headerAlignment = int(c.Whole("headerAlignment", 0, 0, 2));
        col.textAlignment = int(c.Whole("textAlignment", 0, 0, 2));
        col.filterText = c.Text("filter");
        col.sqlQualifier = c.Text("qualifier");
        col.extraText = c.Text("extraText");
        // Comes after every read of the column so that only unread keys are kept; the Fail calls
        // below name keys but do not mark them read.
        col.extras = c.Rest();
        // 0 here means the index was missing or already failed its range.
        if (col.index == 0)
            c.Fail("index", "is missing");
        if (indexes.contains(col.index))
            c.Fail("index", "is repeated");
        indexes.insert(col.index);
        l.columns.append(col);
    }
    // A missing list reads as empty, and ReadKeys returns no keys for it.
    l.groups = ReadKeys(r.Array("groups", MaxLevels), error);
    l.sortKeys = ReadKeys(r.Array("sortKeys", MaxLevels), error);
    l.frozenColumns = int(r.Whole("frozenColumns", 0, 0, MaxColumns));
    l.cardView = r.Bool("cardView", false);
    l.totalsRow = int(r.Whole("totalsRow", 0, 0, 2));
    // gridLines ranges from -1, its default, to 2.
    l.gridLines = int(r.Whole("gridLines", -1, -1, 2));
    l.headersVisible = r.Bool("headersVisible", true);
    l.rowHeight = r.Number("rowHeight", 450, 0, MaxTwips);
    l.headerHeight = r.Number("headerHeight", 450, 0, MaxTwips);
    l.headerFont = ReadFont(r.Object("headerFont"), error);
    l.dataFont = ReadFont(r.Object("dataFont"), error);
    // Colours take the whole 32-bit range; the default is -1.
    l.dataColor = qint32(r.Whole("dataColor", -1, INT32_MIN, INT32_MAX));
    l.headerColor = qint32(r.Whole("headerColor", -1, INT32_MIN, INT32_MAX));
    l.backColor = qint32(r.Whole("backColor", -1, INT32_MIN, INT32_MAX));
    l.tag = r.Text("tag");
    l.gridSetting32 = qint32(r.Whole("gridSetting32", 0, INT32_MIN, INT32_MAX));
    for (const QJsonValue &sv : r.Array("styles", MaxStyles)) {
        // An entry that is not an object reads as an empty object, so that style takes its
        // defaults.
        const QJsonObject so = sv.toObject();
        ObjectReader sr(so, error, "style");
        GridFormatStyle s;
        s.name = sr.Text("name");
        s.backColor = qint32(sr.Whole("backColor", -1, INT32_MIN, INT32_MAX));
        s.foreColor = qint32(sr.Whole("foreColor", -1, INT32_MIN, INT32_MAX));
        // bold is -1, 0 or 1, and -1 by default.
        s.bold = int(sr.Whole("bold", -1, -1, 1));
        l.styles.append(s);
    }
    const QJsonObject po = r.Object("print");
    ObjectReader pr(po, error, "print");
    // Up to three entries; with fewer, the rest keep GridLayout's own values.
    auto three = [&](const char *key, std::array<QString, 3> &out) {
        const QJsonArray a = pr.Array(key, 3);
        for (int i = 0; i < a.size(); ++i) {
            if (!a.at(i).isString() || a.at(i).toString().size() > MaxAttributeLength)
                pr.Fail(key, "holds a value that is not a text");
            out[size_t(i)] = a.at(i).toString();
        }
    };
    three("printerStrings", l.print.printerStrings);
    three("footerTexts", l.print.footerTexts);
    // These defaults apply only when the key is missing.
    l.print.paperSize = int(pr.Whole("paperSize", 9, 0, 1000));
    l.print.orientation = int(pr.Whole("orientation", 1, 1, 2));
    // Missing sizes, margins and distances keep the values GridLayout starts with.
    l.print.paperWidth = pr.Number("paperWidth", l.print.paperWidth, 0, MaxTwips);
    l.print.paperHeight = pr.Number("paperHeight", l.print.paperHeight, 0, MaxTwips);
    l.print.marginTop = pr.Number("marginTop", l.print.marginTop, 0, MaxTwips);
    l.print.marginBottom = pr.Number("marginBottom", l.print.marginBottom, 0, MaxTwips);
    l.print.marginLeft = pr.Number("marginLeft", l.print.marginLeft, 0, MaxTwips);
    l.print.marginRight = pr.Number("marginRight", l.print.marginRight, 0, MaxTwips);
    l.print.headerDistance = pr.Number("headerDistance", l.print.headerDistance, 0, MaxTwips);
    l.print.footerDistance = pr.Number("footerDistance", l.print.footerDistance, 0, MaxTwips);
    const QJsonArray ps = pr.Array("pageSettings", 4);
    for (int i = 0; i < ps.size(); ++i) {
        // A non-number reads as 1e9, outside the 16-bit range, and the isDouble check refuses it
        // in any case; a failed entry leaves that setting at its default.
        const double d = ps.at(i).toDouble(1.0e9);
        if (!ps.at(i).isDouble() || d != std::floor(d) || d < INT16_MIN || d > INT16_MAX)
            pr.Fail("pageSettings", "holds a value out of range");
        else
            l.print.pageSettings[size_t(i)] = qint16(d);
    }
    l.print.pageSetting32 = qint32(pr.Whole("pageSetting32", 0, INT32_MIN, INT32_MAX));
    // Read after every layout key, so only unknown ones are kept. The print object's unknown keys
    // go under printExtras, which ToText moves back into print.
    l.extras = r.Rest();
    if (!pr.Rest().isEmpty())
        l.extras.insert(QStringLiteral("printExtras"), pr.Rest());
    // A failure in any reader refuses the layout, with the first failure as the reason.
    if (!error.isEmpty())
        return refuse(error);
    return l;
}

QByteArray GridLayout::TextToBytes(const QString &text)
{
    QByteArray bytes;
    // Two bytes per UTF-16 code unit, low byte first: 'A' (0x0041) becomes 41 00.
    bytes.resize(text.size() * 2);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text.at(i).unicode();
        bytes[2 * i] = char(u & 0xFF);
        bytes[2 * i + 1] = char(u >> 8);
    }
    return bytes;
}

QString GridLayout::TextFromBytes(const QByteArray &bytes)
{
    QString text;
    // Half the byte count, rounded down, so an odd last byte is not read; each pair rebuilds one
    // code unit, low byte first.
    text.resize(bytes.size() / 2);
    for (qsizetype i = 0; i < text.size(); ++i)
        text[i] = QChar(char16_t(quint8(bytes[2 * i]) | (quint8(bytes[2 * i + 1]) << 8)));
    return text;
}

std::optional<QString> GridLayout::TextToSave(QString *why) const
{
    // The reader's limits are the one rule: a layout is saved only in a form that the
    // next load takes, so a saved arrangement is never lost at that load.
    QString text = ToText();
    QString reason;
    if (!FromText(text, &reason)) {
        if (why)
            *why = QStringLiteral("the view cannot be saved: %1").arg(reason);
        return std::nullopt;
    }
    return text;
}

QByteArray GridLayout::BytesToStore() const
{
    QString why;
    const std::optional<QString> text = TextToSave(&why);
    // Throws RuntimeError with the reader's reason when the layout would not load back.
    if (!text)
        throw RuntimeError(RuntimeError::InvalidProcedureCall, why);
    // Storage gets UTF-16 little-endian bytes, while files hold UTF-8.
    return TextToBytes(*text);
}

bool GridLayout::WriteFile(const QString &path, QString *why) const
{
    const std::optional<QString> text = TextToSave(why);
    if (!text) {
        // The reason is prefixed with the path.
        if (why)
            *why = path + QStringLiteral(": ") + *why;
        return false;
    }
    return WriteWholeFile(path, text->toUtf8(), why);
}

std::optional<GridLayout> GridLayout::ReadFile(const QString &path, QString *why)
{
    QByteArray bytes;
    // Passes MaxTextBytes to ReadRegularFile as its limit; the bytes are decoded as UTF-8 and then
    // held to the same checks as any other text.
    if (!ReadRegularFile(path, MaxTextBytes, bytes, why))
        return std::nullopt;
    return FromText(QString::fromUtf8(bytes), why);
}
