#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QVariant>

#include <array>
#include <optional>

// The whole arrangement of one grid as a value: its columns with every attribute a view
// keeps, groups, sort keys, fonts, colours, heights, format styles and print settings.
// Its text form is a versioned JSON text of our own ("vorta.grid", version 1), the form
// kept in stored views and layout files; where a layout is stored in a byte column it is
// the UTF-16LE bytes of that text. Keys that a later version adds are kept (`extras`), so
// a layout read and written again by this version loses nothing.
//
// Reading is strict: a text that is not ours, is truncated, of a newer version, or holds
// values outside their ranges is refused whole (FromText answers nothing); a layout is
// never taken half. Pure value type; any thread.

// How a column's values are treated when they are compared, filtered and written as SQL.
enum class GridDataType : int {
    Text = 0,
    Boolean = 1, // shown as a check box
    Number = 2,
    Date = 3,
};

struct GridFont
{
    QString name = QStringLiteral("Sans Serif");
    double size = 8.25; // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeout = false;
    int weight = 400;
    int charset = 0;
    bool operator==(const GridFont &) const = default;
};

// One entry of a column's value list: the text shown, the value stored, a picture key.
struct GridValueItem
{
    QString text;
    QVariant value;
    QString imageKey;
    bool operator==(const GridValueItem &) const = default;
};

struct GridColumnLayout
{
    QString key; // the column's identity across versions of a screen
    int index = 0; // 1-based place in the column collection
    int position = 0; // 1-based display position
    QString caption;
    QString description;
    double width = 1200; // twips
    bool visible = true;
    QString dataField; // the recordset field the column shows
    GridDataType dataType = GridDataType::Text;
    QList<GridValueItem> valueList;
    bool valueListIcons = false; // value list shown as pictures instead of texts
    QString format;
    QString groupPrefix;
    int totalFunction = 0; // 0 none, 1 count, 2 sum, 3 average, 4 min, 5 max, 7 count values
    QString totalFormat;
    QString groupFormat;
    int headerAlignment = 0; // 0 left, 1 centred, 2 right
    int textAlignment = 0;
    QString filterText; // the column filter the views turn into SQL
    QString sqlQualifier; // table alias, bracketed expression, or "-"
    QString extraText; // a further text kept for other users of the layout
    QJsonObject extras; // keys of a later version, kept as read
    bool operator==(const GridColumnLayout &) const = default;
};

// A group level or a sort key: the column (by key; the index is the fallback for layouts
// whose key is not found) and the order, 1 ascending or -1 descending.
struct GridSortKey
{
    int columnIndex = 0;
    QString columnKey;
    int order = 1;
    bool operator==(const GridSortKey &) const = default;
};

// A named look that rows and cells take while they are formatted. Colours are stored
// 32-bit values (&H00BBGGRR, &H800000nn system colours); -1 keeps the grid's own.
struct GridFormatStyle
{
    QString name;
    qint32 backColor = -1;
    qint32 foreColor = -1;
    int bold = -1; // -1 as the grid, 0 normal, 1 bold
    bool operator==(const GridFormatStyle &) const = default;
};

struct GridPrintSettings
{
    std::array<QString, 3> printerStrings; // 1 centred title, 2 print options, 3 right title
    std::array<QString, 3> footerTexts;
    int paperSize = 9; // A4
    int orientation = 1; // 1 portrait, 2 landscape
    double paperWidth = 11906; // twips
    double paperHeight = 16838;
    double marginTop = 800;
    double marginBottom = 800;
    double marginLeft = 560;
    double marginRight = 560;
    double headerDistance = 560;
    double footerDistance = 560;
    std::array<qint16, 4> pageSettings {1, 0, 0, 0};
    qint32 pageSetting32 = 0;
    bool operator==(const GridPrintSettings &) const = default;
};

class GridLayout
{
public:
    static constexpr int Version = 1;
    static constexpr int MaxColumns = 500;
    static constexpr int MaxLevels = 4; // group levels and sort keys
    // The longest text the reader takes, in characters, and its stored form in bytes.
    static constexpr qsizetype MaxTextLength = 8 * 1024 * 1024;
    static constexpr qsizetype MaxStoredBytes = 2 * MaxTextLength;

    QList<GridColumnLayout> columns;
    QList<GridSortKey> groups;
    QList<GridSortKey> sortKeys;
    int frozenColumns = 0;
    bool cardView = false;
    int totalsRow = 0; // 2 shows the totals row
    int gridLines = -1; // -1 all, 0 none, 1 vertical, 2 horizontal
    bool headersVisible = true;
    double rowHeight = 450; // twips
    double headerHeight = 450;
    GridFont headerFont;
    GridFont dataFont;
    qint32 dataColor = -1; // -1 the palette's
    qint32 headerColor = -1;
    qint32 backColor = -1;
    QString tag;
    qint32 gridSetting32 = 0;
    QList<GridFormatStyle> styles;
    GridPrintSettings print;
    QJsonObject extras;

    bool operator==(const GridLayout &) const = default;

    // Columns by key (case-insensitive), by collection index and by display position;
    // null when there is none.
    const GridColumnLayout *ColumnByKey(const QString &key) const;
    GridColumnLayout *ColumnByKey(const QString &key);
    const GridColumnLayout *ColumnByIndex(int index) const;
    GridColumnLayout *ColumnByIndex(int index);
    const GridColumnLayout *ColumnAtPosition(int position) const;
    GridColumnLayout *ColumnAtPosition(int position);
    // The columns by collection index.
    QList<const GridColumnLayout *> InIndexOrder() const;
    // The columns in display order (ties by index).
    QList<const GridColumnLayout *> InDisplayOrder() const;
    // The column a group or sort key refers to: by key first, then by index.
    const GridColumnLayout *ColumnOf(const GridSortKey &key) const;

    // Appends a column with the next index and display position.
    GridColumnLayout &AddColumn(const QString &key, const QString &caption, const QString &dataField,
                                double widthTwips = 1200, GridDataType type = GridDataType::Text);

    // Gives every column its index (1..n in list order) and makes positions a permutation
    // of 1..n keeping their order; used after columns are added or removed.
    void Renumber();

    QString ToText() const;
    // The text to store: ToText() when FromText() reads it back, else nothing with `why`
    // (may be null) saying which limit the layout passes ("the view cannot be saved:
    // column.filter is too long"). Every place that stores a layout saves this text.
    std::optional<QString> TextToSave(QString *why = nullptr) const;
    // The bytes that `Layout.TxtLayout` stores (UTF-16LE of TextToSave()); throws
    // RuntimeError with the reason when the layout cannot be saved.
    QByteArray BytesToStore() const;
    // The layout of a text; nothing when the text is not a layout of ours (`why` says why).
    static std::optional<GridLayout> FromText(const QString &text, QString *why = nullptr);

    // Layout files (".CFS"): the text form in UTF-8, written whole or not at all. False with
    // `why` set when the file cannot be written, or cannot be read or is not a layout of
    // ours (the layout is then left as it was).
    bool WriteFile(const QString &path, QString *why = nullptr) const;
    static std::optional<GridLayout> ReadFile(const QString &path, QString *why = nullptr);

    // UTF-16LE bytes of a text, two a character, no terminator, and back. An odd last
    // byte is dropped.
    static QByteArray TextToBytes(const QString &text);
    static QString TextFromBytes(const QByteArray &bytes);
};
